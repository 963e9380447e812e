// Speed of the War computer player: whole matches on the headless driver,
// timing every computer decision (turning the top card, confirming a war).
// Reports decisions per second of decision time and the slowest decision.
#include "testsupport/decisionbench.h"

namespace {

void BM_WarDecisions(benchmark::State& state) { benchComputerDecisions(state, gkWar, 2); }
BENCHMARK(BM_WarDecisions)->Unit(benchmark::kMillisecond);

}  // namespace
