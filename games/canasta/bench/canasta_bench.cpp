// Speed of Canasta's computer player: the maximum-move and going-out
// searches on large hands against a table of melds, and whole matches on the
// headless driver, where the slowest single decision is reported too.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/cards.h"
#include "games/canasta/canasta.h"
#include "platform/rng.h"
#include "testsupport/decisionbench.h"

namespace {

void setUpTable(int players) {
  benchModuleAlone(gkCanasta, registerCanastaModule);
  playerCount = players;
  canastaDefaultOptions();
  canastaState().teamPlay = 0;
  canastaCardOrder();
  benchClearTable();
}

// A hand of n cards from three shuffled packs and three melds of the seat's side.
THand dealPosition(kt::RandomStream& r, int n) {
  THand deck;
  deck.anz = 0;
  for (int p = 0; p < 3; ++p) {
    for (int rank = 1; rank <= 13; ++rank)
      for (int suit = 1; suit <= 4; ++suit)
        if (!(rank == rkThree && suit >= 3)) handaddk(deck, makecard(rank, suit));
    handaddk(deck, makecard(rkJoker, 1));
    handaddk(deck, makecard(rkJoker, 2));
  }
  for (int i = deck.anz; i > 1; --i) std::swap(handAt(deck, i), handAt(deck, 1 + r.below(i)));
  k12.clear();
  pileAt(kCanastaMeldPile).count = 0;
  for (int rank : {rkKing, rkSeven, rkAce}) {
    THand m;
    m.anz = 0;
    for (int s = 1; s <= 3; ++s) handaddk(m, makecard(rank, s));
    layMeldOnPile(kCanastaMeldPile, 1, m);
  }
  THand h;
  h.anz = 0;
  for (int i = 1; i <= n; ++i) handaddk(h, handAt(deck, i));
  TSpieler& seat = pileAt(1);
  seat.hand = h;
  handtopile(seat);
  piletohand(seat);
  firstMeldDoneOf(canastaState(), 1) = 1;
  canastaState().firstMeldMinimum = 0;
  canastaState().drawSource = kCanastaStock;
  handrenumber(h);
  return h;
}

// One search per iteration on a fresh position of range(0) cards.
template <class Search>
void searchPositions(benchmark::State& state, uint64_t seed, Search search) {
  setUpTable(2);
  kt::RandomStream r(seed);
  int64_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const THand h = dealPosition(r, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    search(h);
    ++n;
  }
  state.SetItemsProcessed(n);
}

void BM_MaxMove(benchmark::State& state) {
  static TCanastaMove move;
  searchPositions(state, 7, [](const THand& h) {
    maxzug(1, h, TCard{}, false, move);
    benchmark::DoNotOptimize(move.count);
  });
}
BENCHMARK(BM_MaxMove)->Arg(11)->Arg(40)->Arg(100);

void BM_GoingOut(benchmark::State& state) {
  static TCanastaMove move;
  searchPositions(state, 11, [](const THand& h) {
    fertigzug(1, h, TCard{}, false, move);
    benchmark::DoNotOptimize(move.count);
  });
}
BENCHMARK(BM_GoingOut)->Arg(11)->Arg(40)->Arg(100);

// Whole matches: decisions per second and the slowest decision in microseconds.
void BM_WholeMatches(benchmark::State& state) {
  for (int k = 0; k < kGameKindCount; ++k) unregisterGameModule(k);
  installBuiltGames();
  kt::HeadlessDriver driver;
  useInstantTable(driver);
  TGameModule* m = gameModule(gkCanasta);
  const auto decide = m->computerMove;
  double slowest = 0;
  int64_t decisions = 0;
  m->computerMove = [&] {
    const double us = threadMicros(decide);
    slowest = std::max(slowest, us);
    ++decisions;
  };
  kt::DriverOptions o;
  o.kind = gkCanasta;
  o.players = static_cast<int>(state.range(0));
  for (int s = 1; s <= 6; ++s) o.skills[s] = 3;
  uint64_t seed = 1;
  for (auto _ : state) {
    o.seed = seed++;
    driver.playMatch(o);
  }
  m->computerMove = decide;
  state.SetItemsProcessed(decisions);
  state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_WholeMatches)->Arg(2)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

}  // namespace
