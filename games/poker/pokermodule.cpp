/*
 * Plugs poker into the shared game framework. Registration fills the pre-flop and opponent tables
 * if they are still empty, sets the card, chip and tutorial hooks, then builds a TGameModule whose
 * lambdas mostly forward to the poker functions. The lambdas keep no state of their own; they read
 * pokerState() and cg when called, so they follow changes made after registration. Last come the
 * invariant checks, which compare chip piles with the betting figures and report a fault as text,
 * an empty string meaning that all is well.
 */
#include <filesystem>
#include <string>

#include "core/bettingseat.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/resulttexts.h"
#include "core/scoresheet.h"
#include "core/statistics.h"
#include "core/tutorialrules.h"
#include "games/poker/poker.h"
#include "games/poker/pokermodel.h"
#include "games/poker/preflop.h"
#include "games/poker/pokerlayout.h"
#include "table/chipview.h"
#include "platform/paths.h"

namespace {

// A single non-zero byte is enough to count the table as loaded, so the scan stops at the first
// one.
bool tableEmpty() {
  for (const auto& a : preflopTable.chance)
    for (const auto& b : a)
      for (const auto& c : b)
        for (uint8_t v : c)
          if (v) return false;
  return true;
}

TPokerState& P() { return pokerState(); }

// Money is never made or lost at the table: from the moment the starting
// chips are handed out, the seats and the pot together hold them all.
std::string seatsAndPotAddUp() {
  const TGameState& g = cg.gs;
  // Phases 0 and 2 are exempt from the check and pass at once.
  if (g.phase == 0 || g.phase == 2) return {};
  int64_t sum = chipTotal(kPokerPot);
  for (int s = 1; s <= pokerPlayers(); ++s) sum += chipTotal(s);
  // Four players with 500 starting chips must hold 2000 between the seats and the pot, whoever has
  // won so far.
  const int64_t want = int64_t(pokerPlayers()) * P().table.startingChips;
  if (sum != want) return "seats and pot hold " + std::to_string(sum) + " instead of " + std::to_string(want);
  // During the betting the pot holds exactly the stakes.
  if (g.phase == 4 && g.stepState < 13) {
    // Three figures must agree: the chips lying in the pot pile, bet.pot and the sum of the seats'
    // setsum. Stakes of 10, 20 and 20 need both pot figures at 50. From step 13 on this comparison
    // is skipped, while the total above is still checked.
    int64_t stakes = 0;
    for (int s = 1; s <= pokerPlayers(); ++s) stakes += P().seat(s).setsum;
    if (chipTotal(kPokerPot) != P().bet.pot || stakes != P().bet.pot)
      return "pot chips " + std::to_string(chipTotal(kPokerPot)) + ", pot " + std::to_string(P().bet.pot) +
             ", stakes " + std::to_string(stakes);
  }
  return {};
}

// Reports the first offending seat only; a stake of zero passes.
std::string noNegativeStakes() {
  for (int s = 1; s <= pokerPlayers(); ++s)
    if (P().seat(s).setsum < 0) return "seat " + std::to_string(s) + " has a negative stake";
  return {};
}

}  // namespace

void registerPokerModule() {
  pokerRegisterLayout();
  if (tableEmpty()) loadPreflopTable(kt::dataDir());
  // The shipped opponent model; learning is off, so the table is only read.
  if (pokerModel().table.count == 0) {
    // A missing file is no error: the table then stays empty and nearest() answers kModelNoEntry.
    const auto brain = kt::dataDir() / "brain.txt";
    if (std::filesystem::exists(brain)) pokerModel().loadFromFile(brain);
  }
  TKindCardHooks cards;
  cards.deckCount = [] { return 1; };
  cards.wheelAllowed = [] { return true; };
  registerKindCardHooks(gkPoker, cards);
  registerChipCurrency(gkPoker, [] { return int(P().table.currency); });
  chipViewLink().startingChips = [] { return int(P().table.startingChips); };

  TGameModule m;
  m.name = "Poker";
  m.newGame = [](bool newMatch) { pokerNewGame(newMatch); };
  setTutorialRules(gkPoker, [] { pokerReadTutorialRules(); });
  m.setupView = [](int) { pokerSetupView(); };
  m.mainStep = [](TGameState&) { pokerMainStep(); };
  m.computerMove = [] { pokerComputerMove(); };
  m.buildResult = [] { pokerBuildResult(); };
  m.matchOver = [](const TGameResult&) { return pokerMatchOver(); };
  // The match has neither a rounds limit nor a points limit.
  m.statusLine = [](const TGameResult&, std::string& text) {
    // Starting from 0 means the line never shows a negative best total.
    int32_t best = 0;
    for (int s = 1; s <= pokerPlayers(); ++s) best = std::max(best, cg.gs.totalAt(s));
    text = std::to_string(cg.gs.gamesPlayed) + " von  Runden gespielt, " + std::to_string(best) +
           " von  max. Punkten erreicht";
  };
  m.resultText = [](const TGameResult&, std::string& text) { text = pokerPotText(false); };
  m.highscoreEntry = [](std::string& text) { pokerHighscoreEntry(text); };
  m.dealSummary = [] { return pokerDealSummary(); };
  m.rankEliminated = [](bool final) { pokerRankEliminated(final); };
  m.activePlayers = [] { return pokerActivePlayers(); };
  m.lowestSkill = [] { return pokerLowestSkill(); };
  // Seat numbers outside 1 to kPokerMaxSeats answer 0 here and are ignored by the setter below, so
  // neither indexes past the seats.
  m.finalPlace = [](int seat) { return seat >= 1 && seat <= kPokerMaxSeats ? int(P().seat(seat).finalPlace) : 0; };
  m.setFinalPlace = [](int seat, int place) {
    if (seat >= 1 && seat <= kPokerMaxSeats) P().seat(seat).finalPlace = place;
  };
  m.pokerTrace = [](const std::string& text) { pokerTrace(text); };
  m.pokerCounterRound = [] {};
  m.fastForward = [] { return pokerFastForward(); };
  m.fastFactor = [] { return pokerFastFactor(); };
  m.opponentModelCollecting = [] { return pokerModelCollecting(); };
  m.recordSituation = [](int seat) { pokerRecordSituation(seat); };
  m.legalCard = [](int, int) { return false; };
  // Pile 14 repeats the board's last card for the table.
  m.copyPile = [](int pile) { return pile == 14; };
  m.handOpen = [](int pile, bool) { return pokerHandOpen(pile); };
  m.questions.build = [](TQuestionBlock& q, int question) {
    TPokerQuestionView v;
    // The clamp keeps the seat index valid even when akspieler names no seat.
    const int s = std::clamp<int>(cg.gs.akspieler, 1, kPokerMaxSeats);
    const TPokerState& p = P();
    // With poteinsatz at 40 and the seat's setsum at 10, toCall is 30.
    v.toCall = p.bet.poteinsatz - p.seat(s).setsum;
    v.chips = chipTotal(s);
    v.raiseAmount = p.bet.raiseAmount;
    // Captures nothing and fetches the state again, so the word fits the betting at the moment it
    // is asked for.
    v.actionWord = [](int w) {
      const TPokerState& q = P();
      const int t = std::clamp<int>(cg.gs.akspieler, 1, kPokerMaxSeats);
      return pokerActionWord(w, q.table.germanTerms != 0, q.table.betMade != 0, q.seat(t).setsum, q.bet.poteinsatz);
    };
    v.moneyText = [](int32_t a) { return moneyText(a); };
    v.potText = pokerPotText(false);
    return pokerBuildQuestion(q, question, v);
  };
  // The info panel's buttons are the seats', one per seat at the table.
  m.questions.cardButtons = [](TCardButtons& b) {
    b.pokerSeats = true;
    // Stops at six seats even if playerCount is larger; the index is the seat number, so entry 0
    // is left alone.
    for (int seat = 1; seat <= std::min<int>(playerCount, 6); ++seat) b.seatShown[seat] = true;
    return true;
  };
  // The module is moved from here, so every hook has to be set above this call.
  registerGameModule(gkPoker, std::move(m));
  pokerRegisterInvariants();
}

void pokerRegisterInvariants() {
  // Clearing first lets registration run again without piling up duplicate checks.
  kt::clearGameInvariants(gkPoker);
  kt::registerGameInvariant(gkPoker, "money adds up", chipMoneyFault);
  kt::registerGameInvariant(gkPoker, "seats and pot keep the starting chips", seatsAndPotAddUp);
  kt::registerGameInvariant(gkPoker, "no negative stake", noNegativeStakes);
}
