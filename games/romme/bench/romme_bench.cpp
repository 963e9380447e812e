// Speed of Rommé's and Gin Rummy's computer player: the meld search on
// Rommé hands against a table of melds, Gin's exact deadwood and the search's
// best remainder, and whole matches on the headless driver, where the
// decisions per second and the slowest single decision are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/cards.h"
#include "games/romme/romme.h"
#include "platform/rng.h"
#include "testsupport/decisionbench.h"

namespace {

void setUpTable(bool gin) {
  benchModuleAlone(gkRomme, registerRommeModule);
  rommeDefaultOptions(gin);
  playerCount = gin ? 2 : 4;
  cg.gs.akspieler = 1;
  rommeCardOrder();
  benchClearTable();
}

void layMeld(int seat, const THand& cards) { layMeldOnPile(kRommeMeldPile, seat, cards); }

THand handOf(std::initializer_list<TCard> cards) {
  THand h;
  h.anz = 0;
  for (TCard c : cards) handaddk(h, c);
  return h;
}

std::vector<TCard> shuffledDeck(kt::RandomStream& r, int packs, bool jokers) {
  std::vector<TCard> deck;
  for (int p = 0; p < packs; ++p) {
    for (int suit = 1; suit <= 4; ++suit)
      for (int rank = 1; rank <= 13; ++rank) deck.push_back(makecard(rank, suit));
    if (jokers)
      for (int suit = 1; suit <= 3; ++suit) deck.push_back(makecard(rkJoker, suit));
  }
  for (size_t i = deck.size() - 1; i > 0; --i) std::swap(deck[i], deck[size_t(r.below(int(i) + 1))]);
  return deck;
}

// Seat 1 holds the deck's first n cards.
THand seatOneHolds(const std::vector<TCard>& deck, int n) {
  THand h;
  h.anz = 0;
  for (int i = 0; i < n; ++i) handaddk(h, deck[size_t(i)]);
  TSpieler& seat = pileAt(1);
  seat.hand = h;
  handtopile(seat);
  return h;
}

// Seat 1 holds n cards from two packs with jokers and has come out; both
// sides have melds on the table to lay off on.
THand rommePosition(kt::RandomStream& r, int n) {
  k12.clear();
  pileAt(kRommeMeldPile).count = 0;
  layMeld(1, handOf({makecard(rkKing, 1), makecard(rkKing, 2), makecard(rkKing, 3)}));
  layMeld(1, handOf({makecard(rkFive, 3), makecard(rkSix, 3), makecard(rkSeven, 3)}));
  layMeld(2, handOf({makecard(rkNine, 4), makecard(rkTen, 4), makecard(rkJack, 4)}));
  layMeld(3, handOf({makecard(rkTwo, 1), makecard(rkTwo, 2), makecard(rkTwo, 4)}));
  THand h = seatOneHolds(shuffledDeck(r, 2, true), n);
  piletohand(pileAt(1));
  handrenumber(h);
  return h;
}

THand ginHand(kt::RandomStream& r, int n) { return seatOneHolds(shuffledDeck(r, 1, false), n); }

// The search a pro seat makes (depth 8) and a normal seat (depth 3).
void BM_RommeMeldSearch(benchmark::State& state) {
  setUpTable(false);
  kt::RandomStream r(34);
  const int depth = static_cast<int>(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    const THand h = rommePosition(r, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    rommeSearch(h, depth);
    benchmark::DoNotOptimize(zugbuffer().count);
  }
  state.counters["searches/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RommeMeldSearch)->Args({14, 8})->Args({14, 3})->Args({20, 8})->Args({30, 8});

void BM_GinExactDeadwood(benchmark::State& state) {
  setUpTable(true);
  kt::RandomStream r(10);
  for (auto _ : state) {
    state.PauseTiming();
    const THand h = ginHand(r, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    benchmark::DoNotOptimize(ginExactDeadwood(h));
  }
  state.counters["hands/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GinExactDeadwood)->Arg(10)->Arg(11);

// A Gin discard: the smallest deadwood after each of the eleven cards.
void BM_GinBestDiscard(benchmark::State& state) {
  setUpTable(true);
  kt::RandomStream r(11);
  for (auto _ : state) {
    state.PauseTiming();
    const THand h = ginHand(r, 11);
    state.ResumeTiming();
    int32_t best = 999;
    for (int i = 1; i <= h.anz; ++i) best = std::min(best, ginExactDeadwoodWithout(h, i));
    benchmark::DoNotOptimize(best);
  }
  state.counters["discards/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GinBestDiscard);

// The meld search's best remainder over the same hands, for comparison.
void BM_GinSearchRemainder(benchmark::State& state) {
  setUpTable(true);
  kt::RandomStream r(10);
  for (auto _ : state) {
    state.PauseTiming();
    ginHand(r, static_cast<int>(state.range(0)));
    state.ResumeTiming();
    ginBestRemainder(0);
    benchmark::DoNotOptimize(rommeState().bestRemainder.anz);
  }
  state.counters["hands/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GinSearchRemainder)->Arg(10)->Arg(11);

// Whole matches with every seat a "Profi": decisions per second of processor
// time spent deciding, and the slowest single decision in microseconds.
void wholeMatches(benchmark::State& state, int kind, int players) {
  kt::DriverOptions o;
  o.kind = kind;
  o.players = players;
  for (int s = 1; s <= 6; ++s) o.skills[s] = 3;
  int seat = 0, step = 0, slowestHand = 0, slowestStep = 0;
  // Gin Rummy runs as Rommé with its flag set.
  benchTimedWholeMatches(
      state, gkRomme, o,
      [&] {
        seat = cg.gs.akspieler;
        step = cg.gs.stepState;
      },
      [&] {
        slowestHand = pileAt(seat).count;
        slowestStep = step;
      });
  // Where the slowest decision fell: the seat's hand and the step asked.
  state.counters["slowest_hand"] = slowestHand;
  state.counters["slowest_step"] = slowestStep;
}

void BM_RommeWholeMatches(benchmark::State& state) { wholeMatches(state, gkRomme, int(state.range(0))); }
BENCHMARK(BM_RommeWholeMatches)->Arg(2)->Arg(4)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_GinWholeMatches(benchmark::State& state) { wholeMatches(state, gkGinRummy, 2); }
BENCHMARK(BM_GinWholeMatches)->Unit(benchmark::kMillisecond);

}  // namespace
