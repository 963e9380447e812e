// Speed of the Hearts computer players' decisions: the pro player's lead
// with seven cards (it plays out every line of its leads, its dearest
// decision) and the normal player's follow. Reports decisions per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/hearts/hearts.h"
#include "games/hearts/heartsai.h"
#include "platform/rng.h"

namespace {

void setUp() {
  static bool done = false;
  if (done) return;
  done = true;
  cg.clear();
  registerHeartsModule();
  cg.header.gameKind = gkHearts;
  playerCount = 4;
  heartsRegion().heartsDirection = 1;
  heartsCardOrder();
  cg.gs.phase = phPlay;
  cg.gs.subPhase = 4;
  kt::seedRandom(7);
}

// Deals `each` cards to every seat from a shuffled deck; the table is empty.
void deal(int each) {
  std::vector<TCard> deck;
  for (int s = 1; s <= 4; ++s)
    for (int r = 1; r <= 13; ++r) deck.push_back(makecard(r, s));
  for (size_t i = deck.size() - 1; i > 0; --i) std::swap(deck[i], deck[kt::gameRandom().below(int(i) + 1)]);
  for (int s = 1; s <= 4; ++s) {
    THand h{};
    for (int i = 0; i < each; ++i) handaddk(h, deck[size_t((s - 1) * each + i)]);
    coreServices().piles.setCards(s, h);
  }
  coreServices().piles.setCards(kHeartsTrick, THand{});
  THeartsRegion& r = heartsRegion();
  handclear(r.trickCards);
  r.cardsInTrick = 1;
  r.heartsBroken = 1;
}

void BM_HeartsProLeadSevenCards(benchmark::State& state) {
  setUp();
  THeartsUltraProAIPlayer pro(1);
  for (auto _ : state) {
    state.PauseTiming();
    deal(7);
    cg.gs.akspieler = 1;
    heartsLegalList(1, 1, heartsRegion().legalCards);
    state.ResumeTiming();
    benchmark::DoNotOptimize(pro.playCard());
  }
  state.counters["decisions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeartsProLeadSevenCards)->Unit(benchmark::kMillisecond);

void BM_HeartsNormalFollow(benchmark::State& state) {
  setUp();
  THeartsProAIPlayer normal(2);
  for (auto _ : state) {
    state.PauseTiming();
    deal(10);
    THand trick{};
    TCard led = pileCardAt(pileAt(1), 1).code;
    led.nr = 1;
    handaddk(trick, led);
    heartsRegion().trickCards = trick;
    coreServices().piles.setCards(kHeartsTrick, trick);
    heartsRegion().cardsInTrick = 2;
    cg.gs.akspieler = 2;
    heartsLegalList(2, 2, heartsRegion().legalCards);
    state.ResumeTiming();
    benchmark::DoNotOptimize(normal.playCard());
  }
  state.counters["decisions/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeartsNormalFollow);

}  // namespace

