// Speed of the Schafkopf computer player: whole matches on the headless
// driver, timing every computer decision (bidding answers, doubling, cards).
// Reports decisions per second of decision time and the slowest decision.
#include "testsupport/decisionbench.h"

namespace {

void BM_SchafkopfDecisions(benchmark::State& state) { benchComputerDecisions(state, gkSchafkopf); }
BENCHMARK(BM_SchafkopfDecisions)->Unit(benchmark::kMillisecond);

}  // namespace
