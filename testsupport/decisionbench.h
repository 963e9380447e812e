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

// The cards as a new meld of the seat, appended to the meld pile.
inline void benchLayMeld(int meldPile, int seat, const THand& cards) {
  TSpieler& p = pileAt(meldPile);
  const int m = k12.newMeld(seat, cards.anz);
  for (int i = 1; i <= cards.anz; ++i) {
    const int idx = ++p.count;
    pileCardAt(p, idx).code = handAt(cards, i);
    pileCardAt(p, idx).place.hi = m;
    pileCardAt(p, idx).place.slot = i;
    k12.entry(m, i) = static_cast<int16_t>(idx);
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
