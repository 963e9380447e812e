#include "core/coreservices.h"

#include <cstdio>
#include <utility>

#include "platform/rng.h"

namespace {

// Twenty card lists standing in for the table piles until the pile layer is
// plugged in: enough for the core (and its tests) to deal, move and compact.
struct StandInPiles {
  THand hands[20] = {};
  int seats[20] = {};
  bool valid(int pile) const { return pile >= 1 && pile <= 20; }
};

StandInPiles& standInPiles() {
  static StandInPiles p;
  return p;
}

void installStandIns(TCoreServices& s) {
  standInPiles() = StandInPiles{};
  TPileAccess& p = s.piles;
  p.count = [](int pile) { return standInPiles().valid(pile) ? int(standInPiles().hands[pile - 1].anz) : 0; };
  p.card = [](int pile, int slot) {
    const StandInPiles& sp = standInPiles();
    if (!sp.valid(pile) || slot < 1 || slot > sp.hands[pile - 1].anz) return TCard{};
    return handAt(sp.hands[pile - 1], slot);
  };
  p.deleteAt = [](int pile, int slot) {
    StandInPiles& sp = standInPiles();
    if (!sp.valid(pile)) return;
    THand& h = sp.hands[pile - 1];
    if (slot < 1 || slot > h.anz) return;
    for (int i = slot; i < h.anz; ++i) handAt(h, i) = handAt(h, i + 1);
    --h.anz;
  };
  p.setCards = [](int pile, const THand& cards) {
    if (standInPiles().valid(pile)) standInPiles().hands[pile - 1] = cards;
  };
  p.seat = [](int pile) { return standInPiles().valid(pile) ? standInPiles().seats[pile - 1] : 0; };
  p.setSeat = [](int pile, int seat) {
    if (standInPiles().valid(pile)) standInPiles().seats[pile - 1] = seat;
  };
  p.shuffle = [](int pile) {
    if (!standInPiles().valid(pile)) return;
    THand& h = standInPiles().hands[pile - 1];
    for (int i = h.anz; i > 1; --i) std::swap(handAt(h, i), handAt(h, kt::gameRandom().between(1, i)));
  };
  p.clearMotion = [] {};

  TTableHooks& t = s.table;
  t.layoutTable = [](int) {};
  t.isHandOpen = [](int, bool) { return false; };
  t.placeSeatPile = [](int) {};
  t.clearPick = [] {};
  t.checkUpDownMoves = [](int) {};
  t.beforeMainStep = [] {};
  t.placeDealerCards = [](bool) {};

  TShellHooks& h = s.shell;
  h.pauseBeforeDecision = [] { return 0; };
  h.paceDelay = [] { return 0; };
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
    static const char* names[] = {"Anna", "Bernd", "Clara", "Dieter", "Eva", "Frank", "Gabi", "Heinz"};
    o.name.set(names[(seat - 1) & 7]);
    o.female = 0;
    o.voice = uint8_t((seat - 1) % 6 + 1);
    return o;
  };
  h.assignOwnVoice = [] { return 4; };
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
  h.speechQueue = [] { return false; };
  h.seatSpeaking = [](int) { return false; };
  h.hideBubble = [](int) {};
  h.statClear = [] {};
  h.chipAnimationReset = [] {};
  h.chipAnimationIdle = [] { return true; };
  h.resetInfoPanel = [] {};
  h.showAnswerButtons = [](const TQuestionBlock&, bool, bool) {};
  h.hideIngameDialog = [] {};
  h.refreshCardButtons = [] {};
  h.showContextHint = [] {};
  h.prepareGameBar = [] {};
  h.reloadEnvironment = [] {};
  h.closeBoardDialogs = [] {};
  h.hideTurnMarkers = [] {};
  h.hideHintPanels = [] {};
  h.gameBarForPlayState = [](int) {};
  h.clearScoreLists = [](int, int) {};
  h.fillScoreDialog = [](bool, bool, const std::string&) {};
  h.showScoreList = [](int) {};
  h.showResult = [](const std::string&, int, int) {};
  h.skipNextFrame = [] {};
  h.openScoreDialog = [] {};
  h.hideScoreDialog = [] {};
  h.showGameResult = [] {};
  h.congratulate = [](const std::string&, const std::string&) {};
  h.fragment = [](std::string_view) { return std::string(); };
  h.suitName = [](int suit) {
    static const char* names[] = {"", "Kreuz", "Pik", "Herz", "Karo"};
    return std::string(suit >= 1 && suit <= 4 ? names[suit] : "");
  };
  h.rankName = [](int rank) { return std::to_string(rank); };
  h.playerName = [](int seat, bool) { return "Spieler " + std::to_string(seat); };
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

TCoreServices& coreServices() { return services(); }

void resetCoreServices() { installStandIns(services()); }

INetPlay& netPlay() { return *services().net; }
