// Speed of the Mau-Mau computer player's decisions: a turn with a full hand
// weighed against the discard pile, the deck and the other hands. Reports
// decisions per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/maumau/maumau.h"
#include "platform/rng.h"

namespace {

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  cg.clear();
  registerMauMauModule();
  cg.header.gameKind = gkMauMau;
  playerCount = 4;
  TMauMauRegion& r = maumauRegion();
  const int ranks[5] = {rkSeven, rkAce, rkEight, rkNine, rkKing};
  for (int i = 0; i < 5; ++i) r.roleRanks[i] = ranks[i];
  r.direction = 1;
  r.packs = 1;
  r.mauRule = 1;
  maumauCardOrder();
  cg.gs.phase = phPlay;
  kt::seedRandom(7);
}

// Seven cards to every seat, one on the discard pile, the rest in the deck.
void deal() {
  maumauBuildDeck();
  std::vector<TCard> deck;
  for (int i = 1; i <= pileAt(kMauMauDeck).count; ++i) deck.push_back(pileCardAt(pileAt(kMauMauDeck), i).code);
  size_t at = 0;
  for (int s = 1; s <= 4; ++s) {
    THand h{};
    for (int i = 0; i < 7; ++i) handaddk(h, deck[at++]);
    coreServices().piles.setCards(s, h);
  }
  THand top{};
  handaddk(top, deck[at++]);
  coreServices().piles.setCards(kMauMauDiscard, top);
  THand rest{};
  while (at < deck.size()) handaddk(rest, deck[at++]);
  coreServices().piles.setCards(kMauMauDeck, rest);
}

void BM_MauMauTurnDecision(benchmark::State& state) {
  setUp();
  for (auto _ : state) {
    state.PauseTiming();
    deal();
    cg.gs.akspieler = 1 + int(state.iterations() % 4);
    cg.askHuman(kMauMauTurnQuestion);
    state.ResumeTiming();
    maumauComputerMove();
    benchmark::DoNotOptimize(cg.gs.getBlender.res_ii);
  }
  state.counters["decisions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MauMauTurnDecision);

}  // namespace
