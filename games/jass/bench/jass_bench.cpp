// Speed of the Jass computer player: whole matches on the headless driver at
// each skill, with the decisions per second of processor time spent deciding
// and the slowest single decision.
#include <benchmark/benchmark.h>

#include "games/jass/jass.h"
#include "testsupport/decisionbench.h"

namespace {

// A call may also wait (the trump choice takes its time), so calls exceed decisions.
void BM_JassWholeMatches(benchmark::State& state) {
  kt::DriverOptions o;
  o.kind = gkJass;
  for (int s = 1; s <= 4; ++s) o.skills[s] = int(state.range(0));
  benchTimedWholeMatches(state, gkJass, o);
}
BENCHMARK(BM_JassWholeMatches)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
