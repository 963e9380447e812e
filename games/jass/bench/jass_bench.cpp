// Speed of the Jass computer player: whole matches on the headless driver at
// each skill, with the decisions per second of processor time spent deciding
// and the slowest single decision.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "app/builtgames.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "games/jass/jass.h"
#include "table/headlesstable.h"

namespace {

void BM_JassWholeMatches(benchmark::State& state) {
  for (int k = 0; k < kGameKindCount; ++k) unregisterGameModule(k);
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TGameModule* m = gameModule(gkJass);
  const auto decide = m->computerMove;
  double slowest = 0, deciding = 0;
  int64_t calls = 0, decisions = 0;
  m->computerMove = [&] {
    // Processor time of this thread: other work on the machine does not count.
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    decide();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    const double us = double(b.tv_sec - a.tv_sec) * 1e6 + double(b.tv_nsec - a.tv_nsec) / 1e3;
    slowest = std::max(slowest, us);
    deciding += us;
    ++calls;
  };
  kt::DriverOptions o;
  o.kind = gkJass;
  for (int s = 1; s <= 4; ++s) o.skills[s] = int(state.range(0));
  uint64_t seed = 1;
  for (auto _ : state) {
    o.seed = seed++;
    decisions += driver.playMatch(o).decisions;
  }
  m->computerMove = decide;
  // A call may also wait (the trump choice takes its time), so calls exceed decisions.
  state.counters["decisions"] = double(decisions);
  state.counters["decisions/s"] = deciding > 0 ? double(decisions) / (deciding / 1e6) : 0;
  state.counters["calls"] = double(calls);
  state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_JassWholeMatches)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
