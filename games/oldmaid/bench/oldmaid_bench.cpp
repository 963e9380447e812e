// Speed of the Old Maid computer player: whole matches on the headless driver,
// timing every computer decision (which card to draw, laying pairs down).
// Reports decisions per second of decision time and the slowest decision.
#include "testsupport/decisionbench.h"

namespace {

void BM_OldMaidDecisions(benchmark::State& state) { benchComputerDecisions(state, gkOldMaid); }
BENCHMARK(BM_OldMaidDecisions)->Unit(benchmark::kMillisecond);

}  // namespace
