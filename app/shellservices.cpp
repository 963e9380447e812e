#include "app/shellservices.h"

namespace {

std::string args() { return {}; }
template <typename T, typename... R>
std::string args(const T& first, const R&... rest) {
  std::string s;
  if constexpr (std::is_convertible_v<T, std::string_view>) {
    s = std::string(std::string_view(first));
  } else {
    s = std::to_string(first);
  }
  if constexpr (sizeof...(rest) > 0) s += " " + args(rest...);
  return s;
}

}  // namespace

#define NOTE(name, ...) note(std::string(name) + (sizeof(#__VA_ARGS__) > 1 ? " " + args(__VA_ARGS__) : ""))

const char* sharedObjectName(TSharedObject o) {
  switch (o) {
    case TSharedObject::gameObject: return "cg";
    case TSharedObject::aiThread: return "aiThread";
    case TSharedObject::musicThread: return "musicThread";
    case TSharedObject::helpContainer: return "helpContainer";
    case TSharedObject::hintContainer: return "hintContainer";
    case TSharedObject::k12: return "k12";
    case TSharedObject::speechCodes: return "speechCodes";
    case TSharedObject::soundContainer: return "soundContainer";
    case TSharedObject::chipAnimation: return "chipAnimation";
    case TSharedObject::pokerCounter: return "pokerCounter";
    case TSharedObject::netPlay: return "netPlay";
    case TSharedObject::lobby: return "lobby";
    case TSharedObject::opponentModel: return "opponentModel";
  }
  return "?";
}

// ---------------- dialog layer ----------------
void TShellServices::setLanguage(std::string_view name, int column) { NOTE("setLanguage", name, column); }
void TShellServices::loadFragments() { NOTE("loadFragments"); }
void TShellServices::loadMessages() { NOTE("loadMessages"); }
std::string TShellServices::getFragment(std::string_view key) {
  const auto it = fragments.find(std::string(key));
  return it == fragments.end() ? std::string() : it->second;
}
int TShellServices::showMessage(int id) {
  NOTE("showMessage", id);
  const auto it = messageAnswers.find(id);
  return it == messageAnswers.end() ? 6 : it->second;
}
int TShellServices::messageBox(std::string_view text, std::string_view caption) {
  NOTE("messageBox", caption, text);
  return 1;
}
void TShellServices::setLoadingText(std::string_view text) { NOTE("loadingText", text); }
void TShellServices::drawLoadingScreen(int percent, bool clear) { NOTE("loadingScreen", percent, clear); }
void TShellServices::logStartup(std::string_view line) { NOTE("startupLog", line); }
void TShellServices::logTrace(std::string_view line) { NOTE("trace", line); }

int TShellServices::addStandardDialog(int kind, std::string_view title) {
  const int id = nextDialogId++;
  dialogs[id].title = std::string(title);
  NOTE("addStandardDialog", kind, title);
  return id;
}
int TShellServices::addDialog(int x, int y, int width, int height, int returnTarget, std::string_view title,
                              int border, int style, std::string_view background, float titleScale) {
  const int id = nextDialogId++;
  dialogs[id].title = std::string(title);
  NOTE("addDialog", title, x, y, width, height, returnTarget, border, style, background, titleScale);
  return id;
}
void TShellServices::setDialogLook(int dialog, int style, std::string_view background, float titleScale,
                                   int border) {
  NOTE("setDialogLook", dialog, style, background, titleScale, border);
}
int TShellServices::graphicsDialog() { return 3; }
int TShellServices::frameworkIngameBar() { return 6; }
void TShellServices::loadDialogStates() { NOTE("loadDialogStates"); }
void TShellServices::saveDialogStates() { NOTE("saveDialogStates"); }

void TShellServices::setDialogShown(int dialog, bool shown) { dialogs[dialog].shown = shown; }
void TShellServices::hideDialog(int dialog) { dialogs[dialog].shown = false; }
void TShellServices::openDialog(int dialog) {
  dialogs[dialog].shown = true;
  top = dialog;
}
void TShellServices::closeDialog(int dialog) {
  dialogs[dialog].shown = false;
  if (top == dialog) top = 0;
}
bool TShellServices::isDialogShown(int dialog) {
  const auto it = dialogs.find(dialog);
  return it != dialogs.end() && it->second.shown;
}
int TShellServices::topDialog() { return top; }
void TShellServices::setTopDialog(int dialog) { top = dialog; }
void TShellServices::setVisible(int dialog, int element, bool visible) { el(dialog, element).visible = visible; }
void TShellServices::setVisibleNow(int dialog, int element, bool visible) {
  el(dialog, element).visible = visible;
}
bool TShellServices::isVisible(int dialog, int element) { return el(dialog, element).visible; }
void TShellServices::setEnabled(int dialog, int element, bool enabled) { el(dialog, element).enabled = enabled; }
void TShellServices::enableMembers(int dialog, int element, bool enabled) {
  el(dialog, element).enabled = enabled;
}
void TShellServices::setChecked(int dialog, int element, bool checked) { el(dialog, element).checked = checked; }
bool TShellServices::isChecked(int dialog, int element) { return el(dialog, element).checked; }
int TShellServices::getTopIndex(int dialog, int element) { return el(dialog, element).topIndex; }
std::string TShellServices::getCaption(int dialog, int element) { return el(dialog, element).caption; }
void TShellServices::setCaption(int dialog, int element, std::string_view text) {
  el(dialog, element).caption = std::string(text);
}
int TShellServices::elementCount(int dialog) { return dialogs[dialog].count; }
int TShellServices::elementValue(int dialog, int element) { return el(dialog, element).value; }
void TShellServices::setElementX(int dialog, int element, int x) { el(dialog, element).x = x; }
void TShellServices::setElementY(int dialog, int element, int y) { el(dialog, element).y = y; }
void TShellServices::clickElement(int dialog, int element) {
  NOTE("click", dialog, element);
  if (clickSink) clickSink(dialog, element);
}
void TShellServices::setSpecialKeyHandler(bool installed) {
  if (installed) NOTE("specialKeyHandler");
}

// ---------------- game object and shared objects ----------------
bool TShellServices::exists(TSharedObject o) { return objects[o]; }
void TShellServices::create(TSharedObject o) {
  objects[o] = true;
  NOTE("create", sharedObjectName(o));
}
void TShellServices::destroy(TSharedObject o) {
  objects[o] = false;
  NOTE("free", sharedObjectName(o));
}
TGameView TShellServices::view() { return game; }
void TShellServices::step() { NOTE("step"); }
bool TShellServices::applyDecision(int kind, int a, int b) {
  NOTE("applyDecision", kind, a, b);
  return true;
}
void TShellServices::cardDone(int fromPile, int toPile, int fromIndex, int toIndex) {
  NOTE("cardDone", fromPile, toPile, fromIndex, toIndex);
}
void TShellServices::setPlayState(int s) {
  game.playState = s;
  NOTE("setPlayState", s);
}
void TShellServices::newGame(int kind, bool continueMatch, bool noStart) {
  NOTE("newGame", kind, continueMatch, noStart);
}
void TShellServices::showDecisionButtons(int flag, int text) { NOTE("showDecisionButtons", flag, text); }
void TShellServices::clearPickKey() { NOTE("clearPickKey"); }
void TShellServices::setAutoPlayOn(bool) {}
int32_t TShellServices::stepFrames() { return frames; }
void TShellServices::addStepFrame() { ++frames; }
void TShellServices::resetPokerCounter() { NOTE("resetPokerCounter"); }
void TShellServices::stopAiThread() { NOTE("stopAiThread"); }
void TShellServices::stopMusicThread() { NOTE("stopMusicThread"); }
bool TShellServices::musicPlayerOpen() { return musicOpen; }
void TShellServices::closeMusicPlayer() {
  musicOpen = false;
  NOTE("closeMusicPlayer");
}
void TShellServices::loadHighscores() { NOTE("loadHighscores"); }
void TShellServices::saveHighscores() { NOTE("saveHighscores"); }
void TShellServices::setCardScale(float scale) { cardScale = scale; }
void TShellServices::setnames() { NOTE("setnames"); }
void TShellServices::tolbAiInit() { NOTE("tolbAiInit"); }
void TShellServices::setgrey(int gray) { NOTE("setgrey", gray); }

// ---------------- table scene ----------------
int32_t TShellServices::moveCount() { return queuedMoves; }
bool TShellServices::takeNewestLanded(TLandedMove& out) {
  if (landed.empty()) return false;
  out = landed.back();
  landed.pop_back();
  return true;
}
uint8_t TShellServices::aStatus() { return status; }
void TShellServices::setAStatus(uint8_t s) { status = s; }
void TShellServices::animtick() { NOTE("animtick"); }
void TShellServices::renderscene(int mode, bool benchmark) { NOTE("renderscene", mode, benchmark); }
void TShellServices::drawflyingcards() { NOTE("drawflyingcards"); }
void TShellServices::resetflyingcards() { NOTE("resetflyingcards"); }
void TShellServices::layouttable(int mode) { NOTE("layouttable", mode); }
void TShellServices::reseatOpenHands() { NOTE("reseatOpenHands"); }
TPickResult TShellServices::pickcards() {
  NOTE("pickcards");
  return pick;
}
void TShellServices::checkupdownmoves(bool modal) { NOTE("checkupdownmoves", modal); }
bool TShellServices::cardLifted(int pile, int slot) { return lifted[{pile, slot}]; }
void TShellServices::startflip(int pile, int slot, int kind) {
  lifted[{pile, slot}] = kind == 0;
  NOTE("startflip", pile, slot, kind);
}
int TShellServices::pickSeat() { return 1; }
bool TShellServices::isplayable(int) { return playable; }
bool TShellServices::topCardIsTrump() { return trump; }
int TShellServices::topCardSuit() { return suit; }
void TShellServices::updateseatpanels() { NOTE("updateseatpanels"); }

// ---------------- sound and music ----------------
void TShellServices::playeffect(int code, int pile, int slot) { NOTE("playeffect", code, pile, slot); }
void TShellServices::selectmusic(bool force) { NOTE("selectmusic", force); }

// ---------------- network ----------------
bool TShellServices::netHosting() { return hosting; }
bool TShellServices::netClient() { return client; }
bool TShellServices::netConnecting() { return connecting; }
int TShellServices::netState() { return state; }
void TShellServices::closeHost() {
  hosting = false;
  NOTE("closeHost");
}
void TShellServices::closeClient() {
  client = false;
  NOTE("closeClient");
}
void TShellServices::netTick() { NOTE("netTick"); }
bool TShellServices::lobbyActive() { return lobby; }
void TShellServices::lobbyTick() { NOTE("lobbyTick"); }
void TShellServices::lobbyButton(int button) { NOTE("lobbyButton", button); }
bool TShellServices::peersAtLeast(int, bool) { return peersOk; }

// ---------------- game hooks ----------------
void TShellServices::blackjackEvent(int x, int y) { NOTE("blackjackEvent", x, y); }
void TShellServices::clickChipStack() { NOTE("clickChipStack"); }
int TShellServices::gofishSelectedCount() { return selectedGoFish; }
void TShellServices::afterSelectionToggle(uint8_t gameKind) { NOTE("afterSelectionToggle", int(gameKind)); }
void TShellServices::heartsShowPanel() { NOTE("heartsShowPanel"); }
void TShellServices::blackjackLayoutChips() { NOTE("blackjackLayoutChips"); }
int TShellServices::tolbGiveUpSeat() { return 0; }
void TShellServices::clearTolbGiveUp() { NOTE("clearTolbGiveUp"); }
void TShellServices::previewAnswer(int position) { NOTE("previewAnswer", position); }
TShellServices::TBidList TShellServices::tolbBids() { return bids; }
int TShellServices::buildFixedDialog(std::string_view name) {
  const int id = nextDialogId++;
  dialogs[id].title = std::string(name);
  NOTE("buildFixedDialog", name);
  return id;
}
void TShellServices::setTopIndex(int dialog, int element, int index) { el(dialog, element).topIndex = index; }
int TShellServices::getSelIndex(int dialog, int element) { return el(dialog, element).topIndex; }
int TShellServices::listRowCount(int, int) { return 0; }
int TShellServices::pictureStyle(int, int) { return 0; }
void TShellServices::slrefresh() { NOTE("slrefresh"); }
void TShellServices::showinnerhelp() { NOTE("showinnerhelp"); }
void TShellServices::helpShowContents() { NOTE("helpShowContents"); }
void TShellServices::makeAmericanSettings() { NOTE("makeAmericanSettings"); }
void TShellServices::bildrebuild() { NOTE("bildrebuild"); }
void TShellServices::dotestsave(bool quiet) { NOTE("dotestsave", quiet); }
void TShellServices::tutEnd() {
  game.tutorialRunning = false;
  NOTE("tutEnd");
}
void TShellServices::sendChat(std::string_view text) { NOTE("sendChat", text); }
void TShellServices::chatInput(int action) { NOTE("chatInput", action); }
void TShellServices::clearTutorialRunning() { game.tutorialRunning = false; }
void TShellServices::seatSetupNames() { NOTE("seatSetupNames"); }
void TShellServices::seatVoicesAndNames(bool newPlayers) { NOTE("seatVoicesAndNames", newPlayers); }
int TShellServices::serverSLimit() { return 0; }
void TShellServices::loadCardTextures() { NOTE("loadCardTextures"); }
void TShellServices::loadTableTextures() { NOTE("loadTableTextures"); }
void TShellServices::setCardBackTexture(int back) { NOTE("cardBack", back); }
void TShellServices::meldCounts(int& otherSide, int& ownSide) { otherSide = ownSide = 0; }
bool TShellServices::tolbGiveUpVote() { return false; }
bool TShellServices::netRow4DeclarerOnTurn() { return false; }
float TShellServices::tolbLastTrickFade() { return 0; }
bool TShellServices::dialogFadeStarted(int) { return false; }
void TShellServices::speakBid(int seat, int entry, bool optionsOnTop) { NOTE("speakBid", seat, entry, optionsOnTop); }
bool TShellServices::moveTimerRunning() { return false; }
float TShellServices::moveTimeLeft() { return 1; }
bool TShellServices::isChipGame() { return game.gameKind == 8 || game.gameKind == 9; }
void TShellServices::drawChips(int layer) { NOTE("drawChips", layer); }
void TShellServices::schnapsenPonderStep() {}
void TShellServices::setListEntries(int dialog, int element, const std::vector<std::string>& entries) {
  el(dialog, element).entries = entries;
}
