#include <string>

#include "core/bettingseat.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "core/scoresheet.h"
#include "games/blackjack/bjai.h"
#include "games/blackjack/blackjack.h"
#include "table/tablehooks.h"

namespace {

// The table asks about the kind being played; these answers are Blackjack's.
void wireTable() {
  TTableLink& L = tableLink();
  L.blackjackCardFaceUp = [](int pile, int slot) { return blackjackCardFaceUp(pile, slot); };
  L.blackjackDeckCount = [] { return int(bjState().deckCount); };
  L.siebzehnUndVier = [] { return bjVariant(); };
  L.dealerSeat = [] { return bjDealerSeat(); };
  L.blackjackSeatOffset = [](int seat) { return blackjackSeatOffset(seat); };
  L.blackjackLayoutTable = [](int pile) { blackjackLayoutTable(pile); };
  L.bjCountCard = [](int, int, int, int, TCard card, bool faceUp, int event) { bjKICountCard(event, faceUp, card); };
}

// The money at the table never changes: every seat, box and the bank
// together, less what the bank was given, stays zero.
std::string moneyAddsUp() {
  int64_t sum = 0;
  for (int owner = 1; owner <= kChipOwners; ++owner) sum += chipTotal(owner);
  if (sum != chipsIssued())
    return "money on the table " + std::to_string(sum) + " against " + std::to_string(chipsIssued()) + " issued";
  return {};
}

}  // namespace

void registerBlackjackModule() {
  wireTable();
  TKindCardHooks cards;
  cards.deckCount = [] { return int(bjState().deckCount); };
  registerKindCardHooks(gkBlackjack, cards);
  registerChipCurrency(gkBlackjack, [] { return int(bjState().currency); });

  TStandingsHooks& st = standingsHooks();
  st.chipTotal = [](int seat) { return chipTotal(seat); };
  st.blackjackSeated = [](int seat) { return blackjackSeated(seat); };
  st.minimumStake = [] { return bjState().minStake; };
  st.roundsLimit = [] { return bjState().roundsLimit; };
  st.bankBroke = [] { return blackjackBankBroke(); };
  st.storeMoney = [](int seat, int32_t money) {
    if (seat >= 1 && seat <= kBjMaxSeats) bettingSeat(cg.gs, seat).reach = money;
  };
  TResultTextHooks& rt = resultTextHooks();
  rt.moneyText = [](int32_t amount) { return moneyText(amount); };
  rt.blackjackFinalMoney = [] { return chipTotal(1); };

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
  // The shared stake and play questions read the stake and the doubling offer here.
  m.questions.blackjack = [] {
    TBlackjackQuestionView v;
    v.stakeText = moneyText(bjState().stake);
    v.canDouble = blackjackCanDouble();
    return v;
  };
  registerGameModule(gkBlackjack, std::move(m));
  blackjackRegisterInvariants();
}

void blackjackRegisterInvariants() {
  kt::clearGameInvariants(gkBlackjack);
  kt::registerGameInvariant(gkBlackjack, "money adds up", moneyAddsUp);
}
