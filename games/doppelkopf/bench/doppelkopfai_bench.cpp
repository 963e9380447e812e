// Speed of the Doppelkopf computer player: whole matches on the headless
// driver, timing every computer decision (health answers, reservations, announcements, cards).
// Reports decisions per second of decision time and the slowest decision.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "table/headlesstable.h"

namespace {

void BM_DoppelkopfDecisions(benchmark::State& state) {
  installBuiltGames();
  TGameModule* m = gameModule(gkDoppelkopf);
  const auto move = m->computerMove;
  double spent = 0, slowest = 0;
  long decisions = 0;
  m->computerMove = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    move();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    spent += s;
    slowest = std::max(slowest, s);
    ++decisions;
  };
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::DriverOptions o;
  o.kind = gkDoppelkopf;
  o.players = 4;
  uint64_t seed = 1;
  for (auto _ : state) {
    o.seed = seed++;
    for (int s = 1; s <= 4; ++s) o.skills[s] = 1 + int(seed + s) % 3;
    const kt::GameReport r = driver.playMatch(o);
    benchmark::DoNotOptimize(r.stateHash);
  }
  m->computerMove = move;
  state.counters["decisions/s"] = spent > 0 ? double(decisions) / spent : 0;
  state.counters["slowest_ms"] = slowest * 1000.0;
  state.counters["decisions"] = double(decisions);
}
BENCHMARK(BM_DoppelkopfDecisions)->Unit(benchmark::kMillisecond);

}  // namespace
