// Speed of the Blackjack computer players' decisions from a three-deck shoe
// with half its cards seen: drawing by the tables (normal) and by the chance
// of busting among the unseen cards (pro, its dearest decision), and the
// stake by the running count. Reports decisions per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/piles.h"
#include "games/blackjack/bjai.h"
#include "games/blackjack/blackjack.h"
#include "platform/rng.h"
#include "testsupport/chiptable.h"

namespace {

constexpr int kDecks = 3;

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  clearChipTable(gkBlackjack);
  registerChipCurrency(gkBlackjack, [] { return int(bjState().currency); });
  playerCount = 4;
  TBlackjackState& b = bjState();
  b.dealer = 3;
  b.deckCount = kDecks;
  b.currency = 2;
  b.minStake = 2;
  b.maxStake = 20;
  for (int s = 1; s <= 4; ++s) {
    b.seat(s).status = bettingSeat(cg.gs, s).status = 1;
    moveChips(kBjBankOwner, s, 200, cmLargest);
  }
  cg.gs.akspieler = 1;
  kt::seedRandom(7);
}

void give(int pile, const std::vector<TCard>& cards, size_t from, size_t n) {
  TSpieler& p = pileAt(pile);
  p.hand.anz = 0;
  for (size_t i = 0; i < n; ++i) handaddk(p.hand, cards[from + i]);
  handtopile(p);
  piletohand(p);
}

// A fresh shuffled shoe: seat 1 and the dealer hold two cards each, half of
// the rest has been seen face up.
void deal() {
  std::vector<TCard> shoe;
  for (int d = 0; d < kDecks; ++d)
    for (int s = 1; s <= 4; ++s)
      for (int r = 1; r <= 13; ++r) shoe.push_back(makecard(r, s));
  for (size_t i = shoe.size() - 1; i > 0; --i) std::swap(shoe[i], shoe[kt::gameRandom().below(int(i) + 1)]);
  give(1, shoe, 0, 2);
  give(3, shoe, 2, 2);
  bjKIInitDeck(int(shoe.size()));
  for (size_t i = 4; i < 4 + shoe.size() / 2; ++i) bjKICountCard(bjEventFromShoe, true, shoe[i]);
}

void drawDecision(benchmark::State& state, int skill) {
  setUp();
  cg.gs.seatOptions[1].skill = skill;
  for (auto _ : state) {
    state.PauseTiming();
    deal();
    state.ResumeTiming();
    benchmark::DoNotOptimize(bjKIDraw());
  }
  state.counters["decisions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_BlackjackNormalDraw(benchmark::State& state) { drawDecision(state, 2); }
BENCHMARK(BM_BlackjackNormalDraw);

void BM_BlackjackProDraw(benchmark::State& state) { drawDecision(state, 3); }
BENCHMARK(BM_BlackjackProDraw);

void BM_BlackjackStake(benchmark::State& state) {
  setUp();
  deal();
  for (auto _ : state) benchmark::DoNotOptimize(bjKIBet());
  state.counters["decisions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlackjackStake);

}  // namespace
