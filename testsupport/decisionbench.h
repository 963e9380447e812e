#pragma once
// The speed of one game's computer player: whole matches (four seats unless
// told otherwise) on the headless driver at mixed skills, timing every
// computer decision. Reports decisions per second of decision time and the
// slowest decision. Header only: the benchmarks link the library alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/builtgames.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "table/headlesstable.h"

// Times what it runs: the decisions of one benchmark.
struct TDecisionClock {
  double spent = 0, slowest = 0;
  long decisions = 0;
  template <class F>
  void time(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    spent += s;
    slowest = std::max(slowest, s);
    ++decisions;
  }
};

// A game's computer-player object with every play timed; the rest passes through.
class TTimedCardAI final : public TAbstractCardAIImpl {
 public:
  TTimedCardAI(std::unique_ptr<TAbstractCardAIImpl> inner, TDecisionClock& clock)
      : TAbstractCardAIImpl(nameOf(*inner), inner->gameKind()), inner_(std::move(inner)), clock_(clock) {}
  void cleanup() override { inner_->cleanup(); }
  void karte_bewegt(int from, int to, TCard card) override { inner_->karte_bewegt(from, to, card); }
  bool saveToFile(const std::string& f) override { return inner_->saveToFile(f); }
  bool loadFromFile(const std::string& f) override { return inner_->loadFromFile(f); }
  void play() override { clock_.time([this] { inner_->play(); }); }
  void log(const std::string& text) override { inner_->log(text); }

 private:
  static std::string nameOf(const TAbstractCardAIImpl& ai) {
    std::string n;
    ai.getName(n);
    return n;
  }
  std::unique_ptr<TAbstractCardAIImpl> inner_;
  TDecisionClock& clock_;
};

// Times the game's ComputerMove member or the plays of its computer-player
// object. A game with neither (its seats make the generic move) is timed by
// whole matches: decisions per second of match time, and the slowest match,
// which bounds every decision in it.
inline void benchComputerDecisions(benchmark::State& state, int kind, int players = 4) {
  installBuiltGames();
  TGameModule* m = gameModule(kind);
  const auto move = m->computerMove;
  const auto create = m->createAI;
  TDecisionClock clock, matches;
  if (create) {
    m->createAI = [&]() -> std::unique_ptr<TAbstractCardAIImpl> {
      std::unique_ptr<TAbstractCardAIImpl> ai = create();
      if (!ai) return ai;
      return std::make_unique<TTimedCardAI>(std::move(ai), clock);
    };
  } else if (move) {
    m->computerMove = [&] { clock.time(move); };
  }
  freeCardAIs();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  kt::DriverOptions o;
  o.kind = kind;
  o.players = players;
  uint64_t seed = 1;
  long matchDecisions = 0;
  for (auto _ : state) {
    o.seed = seed++;
    for (int s = 1; s <= players; ++s) o.skills[s] = 1 + int(seed + s) % 3;
    kt::GameReport r;
    matches.time([&] { r = driver.playMatch(o); });
    matchDecisions += r.decisions;
    benchmark::DoNotOptimize(r.stateHash);
  }
  freeCardAIs();
  m->computerMove = move;
  m->createAI = create;
  if (clock.decisions > 0) {
    state.counters["decisions/s"] = double(clock.decisions) / clock.spent;
    state.counters["slowest_ms"] = clock.slowest * 1000.0;
    state.counters["decisions"] = double(clock.decisions);
  } else {
    state.counters["decisions/s"] = matches.spent > 0 ? double(matchDecisions) / matches.spent : 0;
    state.counters["slowest_match_ms"] = matches.slowest * 1000.0;
    state.counters["decisions"] = double(matchDecisions);
  }
}
