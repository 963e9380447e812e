// Speed of the Schwimmen computer player: whole matches on the headless driver,
// timing every computer decision (exchanges, passes and knocks).
// Reports decisions per second of decision time and the slowest decision.
#include "testsupport/decisionbench.h"

namespace {

void BM_SchwimmenDecisions(benchmark::State& state) { benchComputerDecisions(state, gkSchwimmen); }
BENCHMARK(BM_SchwimmenDecisions)->Unit(benchmark::kMillisecond);

}  // namespace
