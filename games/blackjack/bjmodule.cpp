#include <algorithm>
#include <string>

#include "core/bettingseat.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "core/scoresheet.h"
#include "games/blackjack/bjai.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/bjlayout.h"
#include "table/chipview.h"
#include "table/tablehooks.h"

namespace {

// The table asks about the kind being played; these answers are Blackjack's.
void wireTable() {
  TTableLink& L = tableLink();
  L.blackjackCardFaceUp = [](int pile, int slot) { return blackjackCardFaceUp(pile, slot); };
  L.blackjackDeckCount = [] { return int(bjState().deckCount); };
  L.siebzehnUndVier = [] { return bjVariant(); };
  L.dealerSeat = [] { return bjDealerSeat(); };
  chipViewLink().blackjackDealer = [] { return bjDealerSeat(); };
  chipViewLink().blackjackSeatAngle = [](int seat) { return blackjackSeatAngle(seat); };
  L.blackjackSeatOffset = [](int seat) { return blackjackSeatOffset(seat); };
  L.blackjackLayoutTable = [](int pile) { blackjackLayoutTable(pile); };
  L.bjCountCard = [](int fromPile, int, int, int, TCard card, bool faceUp, int event) {
    // A player's bust is turned up only to lie in sight until the results;
    // the counting players never saw a bust's hidden card and still do not.
    if (event == bjEventTurned && fromPile != bjDealerSeat() && blackjackHandValue(fromPile, -1) > 21) return;
    bjKICountCard(event, faceUp, card);
  };
}

// Every card of the shoe lies once per deck on the piles: the seats' hands,
// the shoe and the cards set aside while used ones go under it.
std::string everyCardAccountedFor() {
  if (cg.gs.cardsMoving != 0) return {};
  const int ranks = bjVariant() ? 8 : 13;
  int copies[14][5] = {};
  int total = 0;
  for (int pile = 1; pile <= kPileCount; ++pile) {
    const TSpieler& p = pileAt(pile);
    for (int i = 1; i <= p.count; ++i) {
      const TCard c = pileCardAt(p, i).code;
      if (c.t == 0) continue;
      if (c.t > ranks || c.f < 1 || c.f > 4) return "pile " + std::to_string(pile) + " holds no card of this deck";
      ++copies[c.t][c.f];
      ++total;
    }
  }
  if (total == 0) return {};  // no shoe yet
  const int decks = bjState().deckCount;
  for (int rank = 1; rank <= ranks; ++rank)
    for (int suit = 1; suit <= 4; ++suit)
      if (copies[rank][suit] != decks)
        return "card " + std::to_string(rank) + "/" + std::to_string(suit) + " lies " +
               std::to_string(copies[rank][suit]) + " times with " + std::to_string(decks) + " decks";
  return {};
}

// Every counted game on the score sheet adds up to zero: the dealer has won
// what the seats lost together.
std::string dealerTakesTheRest() {
  const int game = cg.gs.gamesPlayed;
  if (game <= 0) return {};
  int64_t sum = 0;
  for (int s = 1; s <= std::min<int>(playerCount, kBjMaxSeats); ++s) sum += scorePoints(cg.gs, game, s);
  return sum == 0 ? std::string() : "game " + std::to_string(game) + " adds up to " + std::to_string(sum);
}

}  // namespace

void registerBlackjackModule() {
  blackjackRegisterLayout();
  wireTable();
  TKindCardHooks cards;
  cards.deckCount = [] { return int(bjState().deckCount); };
  registerKindCardHooks(gkBlackjack, cards);
  registerChipCurrency(gkBlackjack, [] { return int(bjState().currency); });

  TStandingsHooks& st = standingsHooks();
  st.chipTotal = [](int seat) { return chipTotal(seat); };
  st.blackjackSeated = [](int seat) { return blackjackSeated(seat); };
  st.minimumStake = [] { return bjState().minStake; };
  // The hooks serve Poker's standings too, which have no rounds limit.
  st.roundsLimit = [] { return cg.gameKind() == gkBlackjack ? bjState().roundsLimit : 0; };
  st.bankBroke = [] { return blackjackBankBroke(); };
  st.storeMoney = [](int seat, int32_t money) {
    if (seat >= 1 && seat <= kBjMaxSeats) bettingSeat(cg.gs, seat).reach = money;
  };
  TResultTextHooks& rt = resultTextHooks();
  rt.moneyText = [](int32_t amount) { return moneyText(amount); };
  rt.blackjackFinalMoney = [] { return chipTotal(1); };

  registerKindPanel(gkBlackjack, blackjackUpdatePanel);
  TGameModule m;
  m.name = "Blackjack";
  m.newGame = [](bool newMatch) { blackjackNewGame(newMatch); };
  m.setupView = [](int) { blackjackSetupView(); };
  m.mainStep = [](TGameState&) { blackjackMainStep(); };
  m.computerMove = [] { blackjackComputerMove(); };
  m.buildResult = [] { blackjackBuildResult(); };
  m.matchOver = [](const TGameResult&) { return blackjackMatchOver(); };
  m.statusLine = [](const TGameResult&, std::string& text) { text.clear(); };
  m.highscoreEntry = [](std::string& text) { blackjackHighscoreEntry(text); };
  m.dealSummary = [] { return blackjackDealSummary(); };
  m.setVariantFlag = [] { bjState().siebzehnUndVier = 1; };
  m.variantActive = [] { return bjVariant(); };
  m.dealerSeat = [] { return bjDealerSeat(); };
  m.rankEliminated = [](bool final) { blackjackRankEliminated(final); };
  m.activePlayers = [] { return blackjackActivePlayers(); };
  m.lowestSkill = [] { return blackjackLowestSkill(); };
  m.finalPlace = [](int seat) { return seat >= 1 && seat <= kBjMaxSeats ? int(bettingSeat(cg.gs, seat).finalPlace) : 0; };
  m.setFinalPlace = [](int seat, int place) {
    if (seat < 1 || seat > kBjMaxSeats) return;
    bettingSeat(cg.gs, seat).finalPlace = place;
    bjState().seat(seat).finalPlace = place;
  };
  // No card is played from a hand: every decision is an answer.
  m.legalCard = [](int, int) { return false; };
  m.refusedClickText = [](int kind, int, int) { return blackjackRefusedClickText(kind, cg.gs.q.question); };
  m.questions.build = [](TQuestionBlock& q, int question) {
    TBlackjackQuestionView v;
    v.stakeText = moneyText(bjState().stake);
    v.canDouble = blackjackCanDouble();
    return blackjackBuildQuestion(q, question, v);
  };
  registerGameModule(gkBlackjack, std::move(m));
  blackjackRegisterInvariants();
}

void blackjackRegisterInvariants() {
  kt::clearGameInvariants(gkBlackjack);
  kt::registerGameInvariant(gkBlackjack, "money adds up", chipMoneyFault);
  kt::registerGameInvariant(gkBlackjack, "every card accounted for", everyCardAccountedFor);
  kt::registerGameInvariant(gkBlackjack, "the dealer takes the rest", dealerTakesTheRest);
}
