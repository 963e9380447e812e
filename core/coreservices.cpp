#include "core/coreservices.h"

#include <cstdio>
#include <utility>

#include "core/cardhooks.h"
#include "core/cardnames.h"
#include "core/central.h"
#include "core/cards.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "core/seatpanels.h"
#include "core/sound.h"
#include "core/speech.h"

namespace {

// Pile 0 belongs to neither table, so it is refused: with 20 piles, 20 and -20 pass, 0 and 21 do
// not.
bool validPile(int pile) { return (pile >= 1 && pile <= kPileCount) || (pile <= -1 && pile >= -kPileCount); }

// The card layer's piles behind the core's narrow view of them.
void installPileAccess(TPileAccess& p) {
  p.count = [](int pile) { return validPile(pile) ? int(pileAt(pile).count) : 0; };
  p.card = [](int pile, int slot) {
    if (!validPile(pile) || slot < 1 || slot > pileAt(pile).count) return TCard{};
    return pileCardAt(pileAt(pile), slot).code;
  };
  // The removal works on the pile's hand, so the cards are taken into it first and written back
  // afterwards.
  p.deleteAt = [](int pile, int slot) {
    if (!validPile(pile) || slot < 1 || slot > pileAt(pile).count) return;
    TSpieler& sp = pileAt(pile);
    piletohand(sp);
    handdelat(sp.hand, slot);
    handtopile(sp);
  };
  // Needs no piletohand, since the whole hand is replaced; an empty hand clears the pile, as
  // resetTable does for the seats.
  p.setCards = [](int pile, const THand& cards) {
    if (!validPile(pile)) return;
    TSpieler& sp = pileAt(pile);
    sp.hand = cards;
    handtopile(sp);
  };
  p.seat = [](int pile) { return validPile(pile) ? int(pileAt(pile).role) : 0; };
  p.setSeat = [](int pile, int seat) {
    if (validPile(pile)) pileAt(pile).role = seat;
  };
  p.shuffle = [](int pile) {
    if (validPile(pile)) shufflepile(pileAt(pile));
  };
  p.clearMotion = [] {
    for (TSpieler* table : {pileTable, shadowTable})
      for (int n = 0; n < kPileCount; ++n) table[n].slide.active = 0;
    // Only the piles noted as moving can hold a moving card, and none above
    // its noted slot: the other records of the 1.2 MB stay unread.
    for (int n = 1; n <= kPileCount; ++n) {
      // Bit n stands for pile n and its shadow together: noted = 0x24 has bits 2 and 5 set, so
      // only piles 2, -2, 5 and -5 are walked.
      if (!(pileMotion.noted >> n & 1u)) continue;
      for (TSpieler* pile : {&pileAt(n), &pileAt(-n)})
        for (int i = 1; i <= pileMotion.top[n]; ++i) pileCardAt(*pile, i).anim.moving = 0;
    }
    // Cleared last, because the loop above still reads the noted bits and top slots.
    pileMotion = TPileMotion{};
  };
}

// Must assign every hook: on a reset, one left out would keep what was installed before, and on a
// fresh set calling it would throw std::bad_function_call. It must not call coreServices()
// directly, as it runs while the set is still being built.
void installStandIns(TCoreServices& s) {
  installPileAccess(s.piles);
  // The card layer asks the game object for the kind and phase of the game.
  cardHooks().gameKind = [] { return cg.gameKind(); };
  cardHooks().gamePhase = [] { return int(cg.gs.phase); };

  TTableHooks& t = s.table;
  t.layoutTable = [](int) {};
  t.isHandOpen = [](int, bool) { return false; };
  t.placeSeatPile = [](int) {};
  t.placeTrickInPlay = [] {};
  t.clearPick = [] {};
  t.checkUpDownMoves = [](int) {};
  t.putDownHeldCards = [](int) {};
  t.beforeMainStep = [] {};
  t.placeDealerCards = [](bool) {};
  t.cardsInFlight = [] { return false; };

  TShellHooks& h = s.shell;
  h.pauseBeforeDecision = [] { return 0; };
  h.paceDelay = [] { return 0; };
  // Any value but 1 makes resetTable use card scale 1.0 instead of 0.8.
  h.cardSizeSetting = [] { return 2; };
  h.displaySettingCopy = [] { return int16_t(0); };
  h.playDirectionChoice = [] { return int16_t(1); };
  h.restorePlayDirection = [](int16_t) {};
  h.ownFemaleChoice = [](int) { return false; };
  h.playerNameChoice = [](int) { return std::string("Spieler"); };
  h.skillChoice = [](int, int) { return 2; };
  h.limitOwnerChecked = [](int, int) { return false; };
  h.randomOpponent = [](int seat) {
    TOpponentInfo o{};
    randomopponent(seat, o);
    return o;
  };
  h.assignOwnVoice = [] { return 4; };
  // Voices 1..6 go round by seat: seat 6 gets 6, seat 7 gets 1 again.
  h.assignVoice = [](const std::string&, int seat) { return (seat - 1) % 6 + 1; };
  h.blackjackDealerName = [] { return std::string("Bank"); };
  h.tutCheckStep = [] { return true; };
  h.tutSetPlayers = [] {};
  h.tutFixOptions = [](int) {};
  h.copyGameNames = [](int, int) {};
  h.framePause = [] { return false; };
  h.simulationMode = [] { return false; };
  h.keepRunning = [] { return false; };
  h.devSwitchW = [] { return false; };
  h.playEffect = [](int) {};
  h.speechQueue = [] { return speechqueue(0) != 0; };
  h.expireBubbles = [] { expireSpeechBubbles(); };
  h.statClear = [] {};
  h.chipAnimationReset = [] {};
  h.chipAnimationIdle = [] { return true; };
  h.resetInfoPanel = [] {};
  h.showAnswerButtons = [](const TQuestionBlock&, bool, bool) {};
  h.hideIngameDialog = [] {};
  // Left empty, so a caller has to test it before calling.
  h.refreshCardButtons = nullptr;  // no info panel to show them on
  h.enableAnswer = [](int, bool) {};
  h.setQuestionLine = [](const std::string&) {};
  // Looks the question line up at call time, so a shell that replaces only setQuestionLine
  // receives refusals too.
  h.tellRefusal = [](const std::string& text) { coreServices().shell.setQuestionLine(text); };
  h.showContextHint = [] {};
  h.prepareGameBar = [] {};
  h.reloadEnvironment = [] {};
  h.closeBoardDialogs = [] {};
  h.hideTurnMarkers = [] { hideTurnMarkers(); };
  h.hideHintPanels = [] {};
  h.gameBarForPlayState = [](int) {};
  h.showIngameBar = [](bool) {};
  h.answerTolbMessage = [] {};
  h.clearScoreLists = [](int, int) {};
  h.fillScoreDialog = [](bool, bool, const std::string&) {};
  h.showScoreList = [](int) {};
  h.showResult = [](const std::string&, int, int) {};
  h.skipNextFrame = [] {};
  h.openScoreDialog = [] {};
  h.hideScoreDialog = [] {};
  h.scoreListInView = [] {};
  h.showGameResult = [] {};
  h.congratulate = [](const std::string&, const std::string&) {};
  h.fragment = [](std::string_view) { return std::string(); };
  h.suitName = [](int suit) {
    static const char* names[] = {"", "Kreuz", "Pik", "Herz", "Karo"};
    return std::string(suit >= 1 && suit <= 4 ? names[suit] : "");
  };
  h.rankName = [](int rank) { return std::to_string(rank); };
  // The seat's own name, as every shell shows it (Go Fish's ask buttons name the seat).
  h.playerName = [](int seat, bool shorten) { return ::playerName(seat, shorten); };
  h.logTrace = [](const std::string&) {};
  h.logAttention = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };

  s.net = std::make_shared<INetPlay>();
}

TCoreServices& services() {
  static TCoreServices s = [] {
    TCoreServices fresh;
    installStandIns(fresh);
    return fresh;
  }();
  return s;
}

}  // namespace

namespace coreservices_detail {
// Constant-initialised to null, so coreServices() also works from another file's static
// initialiser.
std::atomic<TCoreServices*> made{nullptr};
// Threads arriving together store the same address; the release store pairs with the acquire load
// in coreServices(), so whoever sees the pointer sees the filled hooks.
TCoreServices& make() {
  TCoreServices& s = services();
  made.store(&s, std::memory_order_release);
  return s;
}
}  // namespace coreservices_detail

// The object stays where it is, so references to the set or its hook groups remain valid.
void resetCoreServices() { installStandIns(services()); }

// Don't keep this reference across a reset, which replaces the shared pointer and may destroy the
// old object.
INetPlay& netPlay() { return *coreServices().net; }
