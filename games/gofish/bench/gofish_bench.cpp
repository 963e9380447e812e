// Speed of the Go Fish computer player: whole matches on the headless driver,
// timing every computer decision (whom to ask for which rank, handing over, drawing).
// Reports decisions per second of decision time and the slowest decision.
#include "testsupport/decisionbench.h"

namespace {

void BM_GoFishDecisions(benchmark::State& state) { benchComputerDecisions(state, gkGoFish); }
BENCHMARK(BM_GoFishDecisions)->Unit(benchmark::kMillisecond);

}  // namespace
