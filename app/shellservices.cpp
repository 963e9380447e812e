/*
 * Stands in for the dialogs, game object, table, sound and network, so that the shell can run with
 * none of them present. Each group keeps a few plain fields: what a setter stores, the matching
 * getter returns, and the change is complete when the call returns. Requests with no state to
 * change are mostly just written down through noteCall, while simple element setters and most
 * queries leave no line. Dialogs get their ids from one shared counter, and the other dialog calls
 * use such an id to reach the stored record.
 */
#include "app/shellservices.h"

// Supplies the object's name for the log lines of create and destroy, so a created gameObject is
// noted as "cg". The switch has no default; a value outside the listed ones falls through to "?",
// so the result is never null.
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
void TDialogServices::setLanguage(std::string_view name, int column) { noteCall("setLanguage", name, column); }
void TDialogServices::loadFragments() { noteCall("loadFragments"); }
void TDialogServices::loadMessages() { noteCall("loadMessages"); }
// Looks the key up with find, so asking for an unknown key yields an empty string and adds nothing
// to fragments. The view is turned into a std::string for the lookup.
std::string TDialogServices::getFragment(std::string_view key) {
  const auto it = fragments.find(std::string(key));
  return it == fragments.end() ? std::string() : it->second;
}
// An id with no entry in messageAnswers answers 6. A caller that needs another answer for one
// message puts it into the map under that id before the call.
int TDialogServices::showMessage(int id) {
  noteCall("showMessage", id);
  const auto it = messageAnswers.find(id);
  return it == messageAnswers.end() ? 6 : it->second;
}
int TDialogServices::messageBox(std::string_view text, std::string_view caption) {
  // The caption is noted before the text, the reverse of the parameter order; askYesNo does the
  // same.
  noteCall("messageBox", caption, text);
  return 1;
}
int TDialogServices::askYesNo(std::string_view text, std::string_view caption) {
  noteCall("askYesNo", caption, text);
  return yesNoAnswer;
}
// The noted name is "loadingText", not the method's name. Several calls here shorten or change
// theirs, such as "trace", "click", "free" and "cardBack", so a search of the log has to use the
// noted word.
void TDialogServices::setLoadingText(std::string_view text) { noteCall("loadingText", text); }
void TDialogServices::drawLoadingScreen(int percent, bool clear) { noteCall("loadingScreen", percent, clear); }
void TDialogServices::logStartup(std::string_view line) { noteCall("startupLog", line); }
void TDialogServices::logTrace(std::string_view line) { noteCall("trace", line); }
int TDialogServices::addStandardDialog(int kind, std::string_view title) {
  // The counter is shared with addDialog and buildFixedDialog, so ids stay distinct whichever of
  // the three makes the dialog. If the counter stands at 10, this dialog gets 10 and the next one
  // 11.
  const int id = nextDialogId++;
  dialogs[id].title = std::string(title);
  noteCall("addStandardDialog", kind, title);
  return id;
}
int TDialogServices::addDialog(int x, int y, int width, int height, int returnTarget, std::string_view title,
                              int border, int style, std::string_view background, float titleScale) {
  const int id = nextDialogId++;
  dialogs[id].title = std::string(title);
  // Only the title is stored with the dialog. Position, size, border and the other look values go
  // into the log line alone, with the title moved to the front.
  noteCall("addDialog", title, x, y, width, height, returnTarget, border, style, background, titleScale);
  return id;
}
void TDialogServices::setDialogLook(int dialog, int style, std::string_view background, float titleScale,
                                   int border) {
  noteCall("setDialogLook", dialog, style, background, titleScale, border);
}
// A fixed id that does not come from nextDialogId; no record is made for it here. The same holds
// for frameworkIngameBar.
int TDialogServices::graphicsDialog() { return 3; }
int TDialogServices::frameworkIngameBar() { return 6; }
void TDialogServices::loadDialogStates() { noteCall("loadDialogStates"); }
void TDialogServices::saveDialogStates() { noteCall("saveDialogStates"); }
// Changes only the shown flag and leaves top alone, as hideDialog does. A dialog can therefore be
// shown without being on top, or hidden while topDialog still names it.
void TDialogServices::setDialogShown(int dialog, bool shown) { dialogs[dialog].shown = shown; }
void TDialogServices::hideDialog(int dialog) { dialogs[dialog].shown = false; }
// Only one top id is kept, not a stack, so the dialog that was on top before is forgotten.
void TDialogServices::openDialog(int dialog) {
  dialogs[dialog].shown = true;
  top = dialog;
}
void TDialogServices::closeDialog(int dialog) {
  dialogs[dialog].shown = false;
  // Closing a dialog that is not on top leaves top as it is. After opening 4 and then 5, closing 5
  // sets top to 0 and not back to 4, although 4 is still shown; closing 4 first would leave 5 on
  // top.
  if (top == dialog) top = 0;
}
bool TDialogServices::isDialogShown(int dialog) {
  // Uses find rather than the index operator of the setters, so asking about an unknown id answers
  // false without creating a record for it.
  const auto it = dialogs.find(dialog);
  return it != dialogs.end() && it->second.shown;
}
int TDialogServices::topDialog() { return top; }
void TDialogServices::setTopDialog(int dialog) { top = dialog; }
void TDialogServices::setVisible(int dialog, int element, bool visible) { el(dialog, element).visible = visible; }
// Writes the same flag as setVisible; with no fading or delay here, the two have the same effect.
void TDialogServices::setVisibleNow(int dialog, int element, bool visible) {
  el(dialog, element).visible = visible;
}
bool TDialogServices::isVisible(int dialog, int element) { return el(dialog, element).visible; }
void TDialogServices::setEnabled(int dialog, int element, bool enabled) { el(dialog, element).enabled = enabled; }
// Sets the flag of the named element alone, exactly like setEnabled. No other element's state
// changes.
void TDialogServices::enableMembers(int dialog, int element, bool enabled) {
  el(dialog, element).enabled = enabled;
}
void TDialogServices::setChecked(int dialog, int element, bool checked) { el(dialog, element).checked = checked; }
bool TDialogServices::isChecked(int dialog, int element) { return el(dialog, element).checked; }
int TDialogServices::getTopIndex(int dialog, int element) { return el(dialog, element).topIndex; }
std::string TDialogServices::getCaption(int dialog, int element) { return el(dialog, element).caption; }
void TDialogServices::setCaption(int dialog, int element, std::string_view text) {
  el(dialog, element).caption = std::string(text);
}
int TDialogServices::elementCount(int dialog) { return dialogs[dialog].count; }
int TDialogServices::elementValue(int dialog, int element) { return el(dialog, element).value; }
void TDialogServices::setElementX(int dialog, int element, int x) { el(dialog, element).x = x; }
void TDialogServices::setElementY(int dialog, int element, int y) { el(dialog, element).y = y; }
void TDialogServices::clickElement(int dialog, int element) {
  // Noted before the sink runs, so anything the sink itself notes follows the click in the log.
  noteCall("click", dialog, element);
  // The sink is optional. Without one the click is only noted, and no element state changes either
  // way.
  if (clickSink) clickSink(dialog, element);
}
void TDialogServices::setSpecialKeyHandler(bool installed) {
  // Only installing leaves a line; removing the handler is silent.
  if (installed) noteCall("specialKeyHandler");
}
int TDialogServices::buildFixedDialog(std::string_view name) {
  const int id = nextDialogId++;
  dialogs[id].title = std::string(name);
  noteCall("buildFixedDialog", name);
  return id;
}
void TDialogServices::setTopIndex(int dialog, int element, int index) { el(dialog, element).topIndex = index; }
int TDialogServices::getSelIndex(int dialog, int element) {
  const Element& e = el(dialog, element);
  // A negative selIndex means that no selection is set, and topIndex answers instead. With
  // topIndex 4 and selIndex -1 the result is 4; after setSelIndex with 2 it is 2, and setting -1
  // again brings back the 4.
  return e.selIndex >= 0 ? e.selIndex : e.topIndex;
}
void TDialogServices::setSelIndex(int dialog, int element, int index) { el(dialog, element).selIndex = index; }
int TDialogServices::elementY(int dialog, int element) { return el(dialog, element).y; }
void TDialogServices::setFocus(int dialog, int element) { noteCall("setFocus", dialog, element); }
// Answers 0 whatever setListEntries has stored; the entries have to be read from the element
// itself.
int TDialogServices::listRowCount(int, int) { return 0; }
int TDialogServices::pictureStyle(int, int) { return 0; }
void TDialogServices::slrefresh() { noteCall("slrefresh"); }
void TDialogServices::showinnerhelp() { noteCall("showinnerhelp"); }
void TDialogServices::helpShowContents() { noteCall("helpShowContents"); }
void TDialogServices::makeAmericanSettings() { noteCall("makeAmericanSettings"); }
void TDialogServices::bildrebuild() { noteCall("bildrebuild"); }
void TDialogServices::dotestsave(bool quiet) { noteCall("dotestsave", quiet); }
void TDialogServices::showladen(bool noOpen) { noteCall("showladen", noOpen); }
void TDialogServices::showspeichern(bool noOpen) { noteCall("showspeichern", noOpen); }
void TDialogServices::buildhelp(std::string_view fileName) { noteCall("buildhelp", fileName); }
void TDialogServices::buildhighscore(int category) { noteCall("buildhighscore", category); }
bool TDialogServices::dialogFadeStarted(int) { return false; }
void TDialogServices::setListEntries(int dialog, int element, const std::vector<std::string>& entries) {
  // Replaces the whole list and leaves topIndex and selIndex untouched, so an index set for a
  // longer list is not adjusted.
  el(dialog, element).entries = entries;
}

// ---------------- game object and shared objects ----------------
bool TGameServices::exists(TSharedObject o) { return objects[o]; }
// Nothing is constructed: the flag that exists reads is set and the call noted. A second create
// for the same object only adds another line.
void TGameServices::create(TSharedObject o) {
  objects[o] = true;
  noteCall("create", sharedObjectName(o));
}
void TGameServices::destroy(TSharedObject o) {
  objects[o] = false;
  noteCall("free", sharedObjectName(o));
}
TGameView TGameServices::view() { return game; }
void TGameServices::step() { noteCall("step"); }
// Accepts every decision and changes nothing in game; a test that wants a follow-up state has to
// set it.
bool TGameServices::applyDecision(int kind, int a, int b) {
  noteCall("applyDecision", kind, a, b);
  return true;
}
bool TGameServices::refuseClick(int kind, int pile, int slot) {
  noteCall("refuseClick", kind, pile, slot);
  return false;
}
void TGameServices::cardDone(int fromPile, int toPile, int fromIndex, int toIndex) {
  noteCall("cardDone", fromPile, toPile, fromIndex, toIndex);
}
// Writes into game, so the next view call already carries the new state.
void TGameServices::setPlayState(int s) {
  game.playState = s;
  noteCall("setPlayState", s);
}
// Leaves game as it is. The kind passed here does not reach game.gameKind, so isChipGame keeps
// answering for the old kind.
void TGameServices::newGame(int kind, bool continueMatch, bool noStart) {
  noteCall("newGame", kind, continueMatch, noStart);
}
void TGameServices::showDecisionButtons(int flag, int text) { noteCall("showDecisionButtons", flag, text); }
void TGameServices::clearPickKey() { noteCall("clearPickKey"); }
void TGameServices::setAutoPlayOn(bool) {}
int32_t TGameServices::stepFrames() { return frames; }
// The frame count moves only through this call; step does not advance it.
void TGameServices::addStepFrame() { ++frames; }
void TGameServices::resetPokerCounter() { noteCall("resetPokerCounter"); }
void TGameServices::stopAiThread() { noteCall("stopAiThread"); }
void TGameServices::loadHighscores() { noteCall("loadHighscores"); }
void TGameServices::saveHighscores() { noteCall("saveHighscores"); }
void TGameServices::keepGameOnClose() { noteCall("keepGameOnClose"); }
void TGameServices::setnames() { noteCall("setnames"); }
void TGameServices::tolbAiInit() { noteCall("tolbAiInit"); }
void TGameServices::setgrey(int gray) { noteCall("setgrey", gray); }
// Clears the same flag as clearTutorialRunning, but also leaves a line, so the log tells the two
// ways of ending apart.
void TGameServices::tutEnd() {
  game.tutorialRunning = false;
  noteCall("tutEnd");
}
void TGameServices::clearTutorialRunning() { game.tutorialRunning = false; }
void TGameServices::seatSetupNames() { noteCall("seatSetupNames"); }
void TGameServices::seatVoicesAndNames(bool newPlayers) { noteCall("seatVoicesAndNames", newPlayers); }
// Both outputs are written, so a caller may pass variables it has not initialised.
void TGameServices::meldCounts(int& otherSide, int& ownSide) { otherSide = ownSide = 0; }
bool TGameServices::moveTimerRunning() { return false; }
float TGameServices::moveTimeLeft() { return 1; }
bool TGameServices::isChipGame() { return game.gameKind == 8 || game.gameKind == 9; }

// ---------------- game hooks ----------------
void TGameHookServices::blackjackEvent(int x, int y) { noteCall("blackjackEvent", x, y); }
void TGameHookServices::clickChipStack() { noteCall("clickChipStack"); }
int TGameHookServices::gofishSelectedCount() { return selectedGoFish; }
// A uint8_t is a character type to C++ streams; the cast makes sure the kind is handled as a
// number.
void TGameHookServices::afterSelectionToggle(uint8_t gameKind) { noteCall("afterSelectionToggle", int(gameKind)); }
void TGameHookServices::heartsShowPanel() { noteCall("heartsShowPanel"); }
void TGameHookServices::blackjackLayoutChips() { noteCall("blackjackLayoutChips"); }
int TGameHookServices::tolbGiveUpSeat() { return 0; }
void TGameHookServices::clearTolbGiveUp() { noteCall("clearTolbGiveUp"); }
void TGameHookServices::previewAnswer(int position) { noteCall("previewAnswer", position); }
TGameHookServices::TBidList TGameHookServices::tolbBids() { return bids; }
bool TGameHookServices::tolbGiveUpVote() { return false; }
float TGameHookServices::tolbLastTrickFade() { return 0; }
void TGameHookServices::schnapsenPonderStep() {}

// ---------------- table scene ----------------
void TTableServices::setCardScale(float scale) { cardScale = scale; }
int32_t TTableServices::moveCount() { return queuedMoves; }
// Hands moves out newest first and removes each one, so a loop until false empties the list: a, b,
// c landed in that order come back as c, b, a. With nothing landed, out is not touched. moveCount
// reads a separate field and does not fall with it.
bool TTableServices::takeNewestLanded(TLandedMove& out) {
  if (landed.empty()) return false;
  out = landed.back();
  landed.pop_back();
  return true;
}
uint8_t TTableServices::aStatus() { return status; }
void TTableServices::setAStatus(uint8_t s) { status = s; }
void TTableServices::animtick() { noteCall("animtick"); }
void TTableServices::renderscene(int mode, bool benchmark) { noteCall("renderscene", mode, benchmark); }
void TTableServices::drawflyingcards() { noteCall("drawflyingcards"); }
uint64_t TTableServices::pictureSignature() { return 0; }
bool TTableServices::cardsSway() { return false; }
void TTableServices::resetflyingcards() { noteCall("resetflyingcards"); }
void TTableServices::layouttable(int mode) { noteCall("layouttable", mode); }
void TTableServices::reseatOpenHands() { noteCall("reseatOpenHands"); }
// The coordinates are neither used nor noted; each pick returns whatever the pick field holds at
// that moment.
TPickResult TTableServices::pickcards(int, int) {
  noteCall("pickcards");
  return pick;
}
void TTableServices::selectionInput(TSelInput& in) {
  in.handCount = handCount;
  // The callback captures this and reads the flag when it is called, not when it is installed, so
  // a later change of playable shows through. The input must not be used after this object is
  // gone. The slot is ignored: all slots get the same answer, as in isplayable.
  in.playable = [this](int) { return playable; };
}
void TTableServices::checkupdownmoves(bool modal) { noteCall("checkupdownmoves", modal); }
bool TTableServices::cardLifted(int pile, int slot) { return lifted[{pile, slot}]; }
void TTableServices::startflip(int pile, int slot, int kind) {
  // Kind 0 lifts the card and any other kind lowers it. After startflip(2, 5, 0), cardLifted(2, 5)
  // is true; after startflip(2, 5, 1) it is false again.
  lifted[{pile, slot}] = kind == 0;
  noteCall("startflip", pile, slot, kind);
}
int TTableServices::pickSeat() { return 1; }
bool TTableServices::isplayable(int) { return playable; }
bool TTableServices::topCardIsTrump() { return trump; }
int TTableServices::topCardSuit() { return suit; }
void TTableServices::updateseatpanels() { noteCall("updateseatpanels"); }
void TTableServices::loadCardTextures() { noteCall("loadCardTextures"); }
bool TTableServices::cardFacesLack(uint8_t) { return false; }
void TTableServices::loadTableTextures() { noteCall("loadTableTextures"); }
void TTableServices::setCardBackTexture(int back) { noteCall("cardBack", back); }
void TTableServices::drawChips(int layer) { noteCall("drawChips", layer); }

// ---------------- sound and music ----------------
void TSoundServices::stopMusicThread() { noteCall("stopMusicThread"); }
bool TSoundServices::musicPlayerOpen() { return musicOpen; }
// Clears the flag musicPlayerOpen reports, and notes the call even when the player was already
// closed.
void TSoundServices::closeMusicPlayer() {
  musicOpen = false;
  noteCall("closeMusicPlayer");
}
void TSoundServices::playeffect(int code, int pile, int slot) { noteCall("playeffect", code, pile, slot); }
void TSoundServices::selectmusic(bool force) { noteCall("selectmusic", force); }
void TSoundServices::speakBid(int seat, int entry, bool optionsOnTop) { noteCall("speakBid", seat, entry, optionsOnTop); }

// ---------------- network ----------------
bool TNetServices::netHosting() { return hosting; }
bool TNetServices::netClient() { return client; }
bool TNetServices::netConnecting() { return connecting; }
int TNetServices::netState() { return state; }
// Host and client are separate flags: closing one leaves the other, as well as connecting and
// state, unchanged.
void TNetServices::closeHost() {
  hosting = false;
  noteCall("closeHost");
}
void TNetServices::closeClient() {
  client = false;
  noteCall("closeClient");
}
void TNetServices::netTick() { noteCall("netTick"); }
bool TNetServices::lobbyActive() { return lobby; }
void TNetServices::lobbyTick() { noteCall("lobbyTick"); }
void TNetServices::lobbyButton(int button) { noteCall("lobbyButton", button); }
// Both arguments are ignored; peersOk decides for any number of peers.
bool TNetServices::peersAtLeast(int, bool) { return peersOk; }
void TNetServices::sendChat(std::string_view text) { noteCall("sendChat", text); }
void TNetServices::chatInput(int action) { noteCall("chatInput", action); }
int TNetServices::serverSLimit() { return 0; }
bool TNetServices::netRow4DeclarerOnTurn() { return false; }
