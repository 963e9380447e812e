// Speed of the computer player's card choice: whole deals of ten tricks in
// which every seat plays the card spielta chooses, over every game type.
// Items are card decisions.
#include <benchmark/benchmark.h>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/piles.h"
#include "games/tolb/tolbaiplay.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolbrules.h"
#include "platform/rng.h"

namespace {

// Each benchmark iteration plays one full deal, and the seven game types take turns from one
// iteration to the next. The card hooks, the environment and the texts are set up once before the
// loop, while the Tolb state is cleared and refilled for every deal. The dealer and, outside
// Ramsch, the declarer are drawn from the game's random stream, which is seeded with 1 after the
// setup. The winner of a trick leads the next one, so each card choice depends on the tricks
// before it.
void setUpTable() {
  resetCardHooks();
  setCurrentGameKind(gkTolb);
  resetTolbEnv();
  tolbEnv().showError = [](const std::string&) {};
  tolbInstallCardHooks();
  tolbInitTexts();
}

// Deals and plays one game; returns the decisions made.
int playDeal(int type, kt::RandomStream& r) {
  tolbClearState();
  tolbPhase() = 4;
  tolbRegion().dealer = r.between(1, 3);
  const int declarer = type == tgRamsch ? 1 : r.between(1, 3);
  tolbContract().orderType = type;
  tolbContract().declarer = declarer;
  tolbGame().gameType = type;
  tolbGame().declarer = declarer;
  tolbGame().ramsch = type == tgRamsch;
  tolbSetRankOrder(type);
  for (int s = 1; s <= 3; ++s) {
    tolbSeatValue(s, tcWahrs) = 50;
    tolbSeatValue(s, tcKrafe) = 10;
  }
  tolbBuildDeck();
  // This is a copy, so dealing from it leaves the widow pile itself alone; the cards remaining
  // after three times ten become widowCards.
  THand deck = pileAt(kTolbWidowPile).hand;
  TTolbImage& st = tolbState();
  for (int s = 1; s <= 3; ++s) {
    THand h{};
    for (int i = 0; i < 10; ++i) handaddk(h, handdelat(deck, 1));
    pileAt(s).role = s;
    pileAt(s).hand = h;
    st.dealtHands[s - 1] = h;
  }
  st.widowCards = deck;
  int decisions = 0;
  int leader = vorhandSeat();
  for (int t = 1; t <= 10; ++t) {
    st.trickList.anz = 0;
    st.trickBySeat = THand{};
    // The size is set ahead because seats fill their own slots out of order: with seat 2 leading,
    // slots 2, 3 and 1 are written.
    st.trickBySeat.anz = 3;
    int s = leader;
    for (int n = 0; n < 3; ++n, s = s % 3 + 1) {
      tolbContract().trickCountdown = 2 - n;
      TCard c = spielta(pileAt(s), tolbContract().trickCountdown, true);
      ++decisions;
      handdelk(pileAt(s).hand, c);
      c.nr = uint16_t(s);
      handaddk(st.trickList, c);
      handAt(st.trickBySeat, s) = c;
      handaddk(st.playedCards, c);
    }
    leader = tolbTrickWinner(st.trickBySeat, leader);
    THand& side = leader == declarer ? st.declarerWon : st.defendersWon;
    for (int i = 1; i <= 3; ++i) handaddk(side, handAt(st.trickBySeat, i));
  }
  return decisions;
}

void BM_SpieltaWholeDeals(benchmark::State& state) {
  setUpTable();
  const int types[] = {tgClubs, tgSpades, tgHearts, tgDiamonds, tgGrand, tgNull, tgRamsch};
  kt::seedRandom(1);
  kt::RandomStream& r = kt::gameRandom();
  int64_t decisions = 0;
  int i = 0;
  // The 7 must equal the length of types.
  for (auto _ : state) decisions += playDeal(types[i++ % 7], r);
  state.SetItemsProcessed(decisions);
}
BENCHMARK(BM_SpieltaWholeDeals);

}  // namespace
