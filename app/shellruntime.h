#pragma once
// The shell's services for the running program: TShellCore (game object,
// sound, music) plus the framework's real dialog layer and text tables of the
// main window, the framework's state files and the table model. What still
// has no subsystem behind it (picking, drawing the table, network, the
// dialogs of later parts) keeps the stand-in behaviour of TShellServices.
#include <memory>

#include "app/opponentnames.h"
#include "app/netshell.h"
#include "app/shellcore.h"
#include "table/flyingcards.h"
#include "table/picking.h"

class TFXLAppGraphics;

// One line on standard output for the end-to-end tests started with
// KARTENTISCH_START=tolb-play, once the human was asked for a card; nothing otherwise.
void startPlayReport(const std::string& line);

// The voices the game object asks for at a new game: a computer seat's by its
// name, the local player's by the player's name; each drawn again (up to ten
// times) while two seats share a voice.
int assignSeatVoice(const std::string& name, int seat);
int assignOwnSeatVoice();

class TShellRuntime : public TShellCore, public TNetShell {
 public:
  void attach(TFXLApplication& app) override;
  // The game object's view and whether the network game is an internet game.
  TGameView view() override;
  bool moveTimerRunning() override;
  float moveTimeLeft() override;
  void dialogsBuilt() override;
  // The options dialog of the game reaches the page its options reader sees.
  void newGame(int kind, bool continueMatch, bool noStart) override;

  // ---------------- dialog layer ----------------
  void setLanguage(std::string_view name, int column) override;
  void loadFragments() override;
  void loadMessages() override;
  std::string getFragment(std::string_view key) override;
  std::string rawFragment(std::string_view key) override;
  int showMessage(int id) override;
  int messageBox(std::string_view text, std::string_view caption) override;
  int askYesNo(std::string_view text, std::string_view caption) override;
  void setLoadingText(std::string_view text) override;
  void drawLoadingScreen(int percent, bool clear) override;
  void logStartup(std::string_view line) override;
  void logTrace(std::string_view line) override;

  int addStandardDialog(int kind, std::string_view title) override;
  int addDialog(int x, int y, int width, int height, int returnTarget, std::string_view title, int border,
                int style, std::string_view background, float titleScale) override;
  void setDialogLook(int dialog, int style, std::string_view background, float titleScale, int border) override;
  int graphicsDialog() override;
  int frameworkIngameBar() override;
  void loadDialogStates() override;
  void saveDialogStates() override;
  void makeAmericanSettings() override;
  int buildFixedDialog(std::string_view name) override;

  void setDialogShown(int dialog, bool shown) override;
  void hideDialog(int dialog) override;
  void openDialog(int dialog) override;
  void closeDialog(int dialog) override;
  bool isDialogShown(int dialog) override;
  int topDialog() override;
  void setTopDialog(int dialog) override;
  void setVisible(int dialog, int element, bool visible) override;
  void setVisibleNow(int dialog, int element, bool visible) override;
  bool isVisible(int dialog, int element) override;
  void setEnabled(int dialog, int element, bool enabled) override;
  void enableMembers(int dialog, int element, bool enabled) override;
  void setChecked(int dialog, int element, bool checked) override;
  bool isChecked(int dialog, int element) override;
  int getTopIndex(int dialog, int element) override;
  std::string getCaption(int dialog, int element) override;
  void setCaption(int dialog, int element, std::string_view text) override;
  int elementCount(int dialog) override;
  int elementValue(int dialog, int element) override;
  void setElementX(int dialog, int element, int x) override;
  void setElementY(int dialog, int element, int y) override;
  void clickElement(int dialog, int element) override;
  void setSpecialKeyHandler(bool installed) override;
  void setTopIndex(int dialog, int element, int index) override;
  void setListEntries(int dialog, int element, const std::vector<std::string>& entries) override;
  int getSelIndex(int dialog, int element) override;
  void setSelIndex(int dialog, int element, int index) override;
  void setFocus(int dialog, int element) override;
  int elementY(int dialog, int element) override;
  int listRowCount(int dialog, int element) override;
  int pictureStyle(int dialog, int element) override;
  // Saved games, help, hints and highscores (app/fileactions).
  void slrefresh() override;
  void showinnerhelp() override;
  void showladen(bool noOpen) override;
  void showspeichern(bool noOpen) override;
  void buildhelp(std::string_view fileName) override;
  void buildhighscore(int category) override;
  // The help dialog's chapter list after a relayout; the dialog being built stays selected.
  void helpShowContents() override;
  // The texts that follow the card deck: the open hint, the seat labels, the
  // Doppelkopf solo rule.
  void bildrebuild() override;
  bool dialogFadeStarted(int dialog) override;

  // ---------------- game object ----------------
  void step() override;
  void loadHighscores() override;
  void saveHighscores() override;
  void keepGameOnClose() override;
  void dotestsave(bool withMessage) override;
  void setnames() override;
  void resetPokerCounter() override;
  // Names and voices from the seat set-ups, as the settings are read.
  void seatSetupNames() override;
  // The voices wished for a new match (never two seats alike) and the
  // player's name from the name field.
  void seatVoicesAndNames(bool newPlayers) override;
  void meldCounts(int& otherSide, int& ownSide) override;
  void tolbAiInit() override;
  // The table's grey behind the scene, from the table's param.txt.
  void setgrey(int gray) override;

  // ---------------- table scene ----------------
  int32_t moveCount() override;
  bool takeNewestLanded(TLandedMove& out) override;
  void animtick() override;
  void drawChips(int layer) override;
  void layouttable(int mode) override;
  void reseatOpenHands() override;
  bool cardLifted(int pile, int slot) override;
  // The GL selection picker in the window, the CPU picker without a GL context.
  TPickResult pickcards(int x, int y) override;
  void selectionInput(TSelInput& in) override;
  void checkupdownmoves(bool modal) override;
  void startflip(int pile, int slot, int kind) override;
  void updateseatpanels() override;
  // The game object keeps the scale, so a saved game carries it.
  void setCardScale(float scale) override;
  // The start screen's thrown cards while no game runs.
  void resetflyingcards() override;
  void drawflyingcards() override;
  uint64_t pictureSignature() override;
  bool cardsSway() override;
  void renderscene(int mode, bool benchmark) override;
  bool isplayable(int slot) override;
  bool topCardIsTrump() override;
  int topCardSuit() override;

  // Card, table and room textures (app/cardtextures).
  void loadCardTextures() override;
  void loadStartScreenCardTextures() override;
  bool cardFacesLack(uint8_t gameKind) override;
  void loadTableTextures() override;
  void setCardBackTexture(int back) override;

  // The voice preview of the options dialog.
  void speakBid(int seat, int value, bool on) override;

  // ---------------- game hooks ----------------
  void afterSelectionToggle(uint8_t gameKind) override;
  float tolbLastTrickFade() override;
  TBidList tolbBids() override;
  // Hooks the games register for their kind (core/kindshellhooks).
  void heartsShowPanel() override;
  int gofishSelectedCount() override;
  void schnapsenPonderStep() override;
  int tolbGiveUpSeat() override;
  bool tolbGiveUpVote() override;
  // The proposal and the menu's vote state.
  void clearTolbGiveUp() override;

  TFXLApplication* app() const { return app_; }

 private:
  // The suit icons, faces and backs for a game of `kind`; the start screen's
  // faces are read on their first draw.
  void loadFaces(uint8_t kind, bool onFirstDraw = false);
  // A dialog or element id the model does not hold is left alone: ids of
  // dialogs a later part builds are 0 until then.
  bool valid(int dialog) const;
  bool valid(int dialog, int element) const;
  TFXLAppGraphics* graphics() const;

  TFXLApplication* app_ = nullptr;
  TCpuPicker cpuPicker_;
  TFlyingCardDeck flying_{1};
  std::shared_ptr<class TKeptBackground> keptBackground_;  // of this window's context
  bool menuBackgroundCopied_ = false;
  int menuFramesDrawn_ = 0;
  TVoicePreview voicePreview_;
  bool gofishAskHeld_ = false;  // Go Fish: the player holds a card up to ask with

 public:
  TPickState pickState;  // what the picking remembers between picks
  // The start screen's background is copied from a picture kept of it; off,
  // it is drawn anew on every frame.
  bool keepMenuBackground = true;
  // Whether the last start-screen frame copied its background.
  bool menuBackgroundCopied() const { return menuBackgroundCopied_; }
  const TFlyingCardDeck& flyingCards() const { return flying_; }
};
