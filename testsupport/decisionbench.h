#pragma once
// The speed of one game's computer player: whole four-seat matches on the
// headless driver at mixed skills, timing every computer decision. Reports
// decisions per second of decision time and the slowest decision. Header
// only: the benchmarks link the library alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "table/headlesstable.h"

inline void benchComputerDecisions(benchmark::State& state, int kind) {
  installBuiltGames();
  TGameModule* m = gameModule(kind);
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
  o.kind = kind;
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
