#pragma once
// The speed of one game's computer player: whole matches (four seats unless
// told otherwise) on the headless driver at mixed skills, timing every
// computer decision. Reports decisions per second of decision time and the
// slowest decision. Also the pieces of the benchmarks that time a game's
// searches on positions of their own: one module alone on a clean table,
// melds laid on it, and a decision's processor time. Header only: the
// benchmarks link the library alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "app/builtgames.h"
#include "core/ai.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/melds.h"
#include "core/piles.h"
#include "table/headlesstable.h"
#include "testsupport/meldpile.h"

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

// Only the game's module registered, its kind current, the state cleared.
inline void benchModuleAlone(int kind, void (*registerModule)()) {
  for (int k = 0; k < kGameKindCount; ++k) unregisterGameModule(k);
  setCurrentGameKind(kind);
  cg.clear();
  cg.header.gameKind = kind;
  registerModule();
}

// No melds, and piles 1..20 empty.
inline void benchClearTable() {
  k12.clear();
  for (int pile = 1; pile <= 20; ++pile) {
    pileAt(pile).count = 0;
    pileAt(pile).hand.anz = 0;
  }
}

// The processor time of this thread that f takes, in microseconds: other
// work on the machine does not count.
template <class F>
double threadMicros(F&& f) {
  timespec a{}, b{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
  f();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
  return double(b.tv_sec - a.tv_sec) * 1e6 + double(b.tv_nsec - a.tv_nsec) / 1e3;
}

// Whole matches with the ComputerMove member of the module registered for
// moduleKind timed by threadMicros: the decisions, decisions per second of
// processor time spent deciding, the calls (a call may also wait, so calls can
// exceed decisions) and the slowest call in microseconds. before runs ahead of
// every call, slowest after a call that is the slowest so far.
inline void benchTimedWholeMatches(benchmark::State& state, int moduleKind, kt::DriverOptions o,
                                   const std::function<void()>& before = {},
                                   const std::function<void()>& slowest = {}) {
  for (int k = 0; k < kGameKindCount; ++k) unregisterGameModule(k);
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TGameModule* m = gameModule(moduleKind);
  const auto decide = m->computerMove;
  double slowestUs = 0, deciding = 0;
  int64_t calls = 0, decisions = 0;
  m->computerMove = [&] {
    if (before) before();
    const double us = threadMicros(decide);
    if (us > slowestUs) {
      slowestUs = us;
      if (slowest) slowest();
    }
    deciding += us;
    ++calls;
  };
  uint64_t seed = 1;
  for (auto _ : state) {
    o.seed = seed++;
    decisions += driver.playMatch(o).decisions;
  }
  m->computerMove = decide;
  state.counters["decisions"] = double(decisions);
  state.counters["decisions/s"] = deciding > 0 ? double(decisions) / (deciding / 1e6) : 0;
  state.counters["calls"] = double(calls);
  state.counters["slowest_us"] = slowestUs;
}
