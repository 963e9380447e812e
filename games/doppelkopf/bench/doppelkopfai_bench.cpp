// Speed of the Doppelkopf computer player: whole matches on the headless
// driver, timing every computer decision (health answers, reservations, announcements, cards).
// Reports decisions per second of decision time and the slowest decision.
#include "testsupport/decisionbench.h"

namespace {

void BM_DoppelkopfDecisions(benchmark::State& state) { benchComputerDecisions(state, gkDoppelkopf); }
BENCHMARK(BM_DoppelkopfDecisions)->Unit(benchmark::kMillisecond);

}  // namespace
