/*
 * Prepares the shared Tolb records for a new game and rebuilds the view from them. A new game
 * empties the piles, settles special game, options, bid table and dealer, and then clears the
 * per-seat marks; the view refills the hand lists from the piles and takes its rank order from the
 * contract. The order counts, because the bid table depends on the options read before it and the
 * next dealer on the one still recorded.
 */
#include "games/tolb/tolb.h"

#include "core/cardorder.h"
#include "core/cards.h"
#include "core/pilecopy.h"
#include "core/piles.h"
#include "games/tolb/tolbbock.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolboptions.h"
#include "games/tolb/tolbrules.h"
#include "platform/rng.h"

namespace {

int32_t seatOrTurn(int32_t seat) { return seat == -1 ? tolbAkspieler() : seat; }

void emptyPile(TSpieler& pile) {
  pile.count = 0;
  handclear(pile.hand);
}

}  // namespace

int32_t tolbNextSeat(int32_t seat) { return seatOrTurn(seat) % 3 + 1; }
// Adding 1 before the modulo steps back by one: seat 1 gives 2 % 3 + 1 = 3, seat 3 gives 4 % 3 + 1
// = 2.
int32_t tolbPrevSeat(int32_t seat) { return (seatOrTurn(seat) + 1) % 3 + 1; }

void tolbCardOrder() {
  // Suits lie 100 apart, more than the rank codes span, so no two suits mix, and every jack lies
  // above 1000 and thus above all suits.
  for (int suit = sfClubs; suit <= sfDiamonds; ++suit)
    for (int rank = rkSeven; rank <= rkAce; ++rank)
      cardorder.at(suit, rank) = rank == rkJack ? 1005 - suit : 500 - 100 * suit + rank;
}

void tolbResetBidTable() {
  // A match whose options were never read counts Grand at 24.
  const int32_t base = tolbOptions().grandBase == 20 ? 20 : 24;
  tolbBuildBidTable(base);
  tolbTransient().bidStepIndex = 0;
}

void tolbSaveHands(bool clearBids) {
  for (int seat = 1; seat <= 3; ++seat) {
    copyPileInUse(pileAt(seat + 3), pileAt(seat));
    if (clearBids) bidOf(tolbGame(), seat) = 0;
  }
}

void tolbNewGame(bool newMatch) {
  TTolbEnv& env = tolbEnv();
  TTolbRegion& region = tolbRegion();
  TTolbImage& state = tolbState();
  // 1.-3. A fresh table.
  tolbTransient().aiBusy = 0;
  tolbBindRecords();
  // The finished game's type has to be kept before the next line clears it.
  tolbGame().overbidGameType = tolbGame().gameType;
  tolbGame().gameType = tgNone;
  for (int p = 1; p <= kPileCount; ++p) emptyPile(pileAt(p));
  // 4. The next special game.
  tolbTakeSpecialGame();
  // 5.-8. Players, options, the core's table, card order and bids.
  tolbPlayerCount() = 3;
  // In a network game the options are not read here, and the dealer chosen below is turned from a
  // global into a local seat.
  if (newMatch && !env.netActive()) tolbReadOptions();
  env.resetTable();
  if (env.netActive()) env.ageChat(20);
  tolbCardOrder();
  tolbResetBidTable();
  env.netNextDeal(newMatch);
  tolbClearBidLabels();
  // 9. The dealer.
  if (newMatch) {
    // The special game was already taken above, so a new match must clear both the list and the
    // game taken from it.
    setBockRamschList("");
    region.specialGame.set("");
    tolbBindRecords();
    tolbBuildBidTable(tolbOptions().grand20 ? 20 : 24);
    const int32_t first = tolbOptions().firstDealer;
    // A first dealer outside 1 to 3 means that the dealer is drawn at random.
    region.dealer = first >= 1 && first <= 3 ? first : kt::gameRandom().between(1, 3);
    if (env.netActive()) region.dealer = env.globalToLocalSeat(region.dealer);
  } else {
    region.dealer = tolbNextSeat(region.dealer);
  }
  // 10.-11. Per-seat marks and the rest of the game record.
  TTolbGame& g = tolbGame();
  for (int seat = 1; seat <= 3; ++seat) {
    jungfrauSaidOf(g, seat) = 0;
    noTrickYetOf(g, seat) = 1;
    handclear(state.seatWon[seat - 1]);
    handclear(pileAt(seat).hand);
  }
  g.pushCount = g.jungfrauBrokenBy = g.kontra = g.spitze = 0;
  g.spitzeLost = g.widowShown = 0;
  emptyPile(pileAt(kTolbLastTrickPile));
  env.clearPickState();
}

void tolbSetupView() {
  tolbTransient().aiBusy = 0;
  tolbEnv().prepareTable();
  tolbPlayerCount() = 3;
  for (int p = 1; p <= kPileCount; ++p) piletohand(pileAt(p));
  tolbInitTexts();
  tolbCardOrder();
  tolbBindRecords();
  tolbSetRankOrder(tolbContract().orderType);
  tolbShowGameType();
  tolbUpdatePanel();
  tolbHandButtons();
  tolbPlaceTrickCards();
}
