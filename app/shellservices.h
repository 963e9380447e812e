#pragma once
// What the application shell uses of the subsystems around it: the dialog
// layer, the game object, the table scene, sound and music, and the network
// object. The shell reaches them only through this one class, so it runs
// before those subsystems are wired in and headless in tests.
//
// Every operation has a stand-in body: it notes the call in `log` (one line
// per call, "name args") and answers from the plain state kept below, which
// tests set and read. A subsystem's adapter overrides the operations it owns.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/central.h"
#include "table/movequeue.h"  // TLandedMove

class TFXLApplication;

// The shared objects the main window creates and frees.
enum class TSharedObject {
  gameObject, aiThread, musicThread, helpContainer, hintContainer, k12, speechCodes, soundContainer,
  chipAnimation, pokerCounter, netPlay, lobby, opponentModel
};
const char* sharedObjectName(TSharedObject o);

// Table input states the controller reads and writes (asWaitCard: the
// game object's, set when it asks the local player for a card).
constexpr uint8_t kStatusNone = 0;
constexpr uint8_t kStatusAnimation = 2;

// The fields of the game object the shell reads each frame.
struct TGameView {
  int32_t playState = 0;       // 0 no game, 1 running, 2 over
  uint8_t gameKind = 18;
  int32_t phase = 0;
  int32_t stepState = 0;
  int32_t question = 0;
  int32_t akspieler = 0;
  int32_t gamesPlayed = 0;
  int32_t matchGames = 0;      // the match's game count
  bool tutorialRunning = false;
  int32_t cardsMoving = 0;
  bool answerAllowed = false;
  bool multiSelect = false;    // the human chooses several cards
  int32_t playerCount = 0;
  bool internetGame = false;
  int32_t tolbGameType = 0;
  int32_t pile17Count = 0;
};


// The card under the mouse as the picking found it.
struct TPickResult {
  int32_t hover = 0;        // hand slot, 0 none
  int32_t centrePile = 0;   // pile the human may take from, 0 none
  int32_t centreSlot = 0;
};

class TShellServices {
 public:
  virtual ~TShellServices() = default;

  // The main window hands itself over before it builds anything, and says
  // when its dialogs are built.
  virtual void attach(TFXLApplication&) {}
  virtual void dialogsBuilt() {}

  std::vector<std::string> log;
  void note(std::string line) { log.push_back(std::move(line)); }

  // ---------------- dialog layer ----------------
  virtual void setLanguage(std::string_view name, int column);
  virtual void loadFragments();
  virtual void loadMessages();
  virtual std::string getFragment(std::string_view key);
  // The fragment with every "%" left in place, for callers that fill it themselves.
  virtual std::string rawFragment(std::string_view key) { return getFragment(key); }
  // Message box by number of the message table: 1 OK, 6 yes, 7 no.
  virtual int showMessage(int id);
  virtual int messageBox(std::string_view text, std::string_view caption);
  virtual void setLoadingText(std::string_view text);
  virtual void drawLoadingScreen(int percent, bool clear);
  virtual void logStartup(std::string_view line);
  virtual void logTrace(std::string_view line);

  virtual int addStandardDialog(int kind, std::string_view title);
  virtual int addDialog(int x, int y, int width, int height, int returnTarget, std::string_view title,
                        int border, int style, std::string_view background, float titleScale);
  virtual void setDialogLook(int dialog, int style, std::string_view background, float titleScale, int border);
  virtual int graphicsDialog();    // the framework's "Grafik/Sound"
  virtual int frameworkIngameBar();  // "#firstpanel"
  virtual void loadDialogStates();
  virtual void saveDialogStates();

  virtual void setDialogShown(int dialog, bool shown);
  virtual void hideDialog(int dialog);
  virtual void openDialog(int dialog);
  virtual void closeDialog(int dialog);
  virtual bool isDialogShown(int dialog);
  virtual int topDialog();
  virtual void setTopDialog(int dialog);
  virtual void setVisible(int dialog, int element, bool visible);
  virtual void setVisibleNow(int dialog, int element, bool visible);
  virtual bool isVisible(int dialog, int element);
  virtual void setEnabled(int dialog, int element, bool enabled);
  virtual void enableMembers(int dialog, int element, bool enabled);
  virtual void setChecked(int dialog, int element, bool checked);
  virtual bool isChecked(int dialog, int element);
  virtual int getTopIndex(int dialog, int element);
  virtual std::string getCaption(int dialog, int element);
  virtual void setCaption(int dialog, int element, std::string_view text);
  virtual int elementCount(int dialog);
  virtual int elementValue(int dialog, int element);
  virtual void setElementX(int dialog, int element, int x);
  virtual void setElementY(int dialog, int element, int y);
  // Acts as a click: the stand-in reports it through `clickSink` (the controller).
  virtual void clickElement(int dialog, int element);
  virtual void setSpecialKeyHandler(bool installed);
  virtual void setTopIndex(int dialog, int element, int index);
  // Empties a list and adds the entries in order.
  virtual void setListEntries(int dialog, int element, const std::vector<std::string>& entries);
  virtual int getSelIndex(int dialog, int element);
  virtual int listRowCount(int dialog, int element);
  virtual int pictureStyle(int dialog, int element);
  // Shell dialog routines of later parts, reached from the controller.
  virtual void slrefresh();                 // save and load buttons after a typed character
  virtual void showinnerhelp();             // the hint window
  virtual void helpShowContents();          // the help dialog's chapter list
  virtual void makeAmericanSettings();
  virtual void bildrebuild();               // rule texts of the options for the naming set
  virtual void dotestsave(bool quiet);
  virtual void tutEnd();
  virtual void sendChat(std::string_view text);
  virtual void chatInput(int action);       // 0 send, 1 open, 2 close

  // ---------------- game object and shared objects ----------------
  virtual bool exists(TSharedObject o);
  virtual void create(TSharedObject o);
  virtual void destroy(TSharedObject o);
  virtual TGameView view();
  virtual void step();
  virtual bool applyDecision(int kind, int a, int b);
  virtual void cardDone(int fromPile, int toPile, int fromIndex, int toIndex);
  virtual void setPlayState(int state);
  virtual void newGame(int kind, bool continueMatch, bool noStart);
  virtual void showDecisionButtons(int flag, int text);
  virtual void clearPickKey();
  virtual void setAutoPlayOn(bool on);
  virtual int32_t stepFrames();
  virtual void addStepFrame();
  virtual void resetPokerCounter();
  virtual void stopAiThread();       // terminate and wait
  virtual void stopMusicThread();    // terminate, no wait
  virtual bool musicPlayerOpen();
  virtual void closeMusicPlayer();   // may throw; the caller swallows
  virtual void loadHighscores();
  virtual void saveHighscores();
  virtual void setCardScale(float scale);
  virtual void setnames();           // opponent name tables
  virtual void clearTutorialRunning();
  // Seat names and voices from the seat set-ups (before the settings are read)
  // and the opponents drawn for a new match (after), as loadenv runs them.
  virtual void seatSetupNames();
  virtual void seatVoicesAndNames(bool newPlayers);
  virtual int serverSLimit();        // relay lobby's pace floor, 0 none
  virtual void loadCardTextures();   // faces of the naming set
  virtual void loadTableTextures();  // table and room of envparam
  virtual void setCardBackTexture(int back);
  virtual void meldCounts(int& otherSide, int& ownSide);
  virtual void tolbAiInit();
  virtual void setgrey(int gray);

  // ---------------- table scene ----------------
  virtual int32_t moveCount();
  virtual bool takeNewestLanded(TLandedMove& out);
  virtual uint8_t aStatus();
  virtual void setAStatus(uint8_t s);
  virtual void animtick();
  virtual void renderscene(int mode, bool benchmark);
  virtual void drawflyingcards();
  virtual void resetflyingcards();
  virtual void layouttable(int mode);
  // getseatpos into both placements of every open hand, then the Tolb trick cards.
  virtual void reseatOpenHands();
  virtual TPickResult pickcards();
  virtual void checkupdownmoves(bool modal);
  virtual bool cardLifted(int pile, int slot);
  virtual void startflip(int pile, int slot, int kind);
  virtual int pickSeat();
  virtual bool isplayable(int slot);
  virtual bool topCardIsTrump();
  virtual int topCardSuit();
  virtual void updateseatpanels();

  // ---------------- sound and music ----------------
  virtual void playeffect(int code, int pile, int slot);
  virtual void selectmusic(bool force);

  // ---------------- network ----------------
  virtual bool netHosting();
  virtual bool netClient();
  virtual bool netConnecting();
  virtual int netState();
  virtual void closeHost();
  virtual void closeClient();
  virtual void netTick();
  virtual bool lobbyActive();
  virtual void lobbyTick();
  virtual void lobbyButton(int button);
  virtual bool peersAtLeast(int version, bool orNoNet);

  // ---------------- game hooks ----------------
  virtual void blackjackEvent(int x, int y);
  virtual void clickChipStack();
  virtual int gofishSelectedCount();
  virtual void afterSelectionToggle(uint8_t gameKind);  // Hearts, Rommé, Canasta checks
  virtual void heartsShowPanel();
  virtual void blackjackLayoutChips();
  virtual int tolbGiveUpSeat();
  // The Tolb bid-value list of the game state: values 1..100, length, lowest allowed index.
  struct TBidList {
    int32_t values[101] = {};
    int32_t length = 0;
    int32_t lowest = 1;
  };
  virtual TBidList tolbBids();
  virtual bool tolbGiveUpVote();
  // A network game whose fourth rule row is shown, with the declarer on turn.
  virtual bool netRow4DeclarerOnTurn();
  virtual float tolbLastTrickFade();
  virtual bool dialogFadeStarted(int dialog);
  virtual void speakBid(int seat, int entry, bool optionsOnTop);
  virtual bool moveTimerRunning();
  virtual float moveTimeLeft();      // 0..1
  virtual bool isChipGame();
  virtual void drawChips(int layer);
  // Schnapsen: one more slice of the search while the human ponders a card.
  virtual void schnapsenPonderStep();
  virtual int buildFixedDialog(std::string_view name);
  virtual void clearTolbGiveUp();
  // The hand sorted as the hovered answer (1..8) of the open question would
  // sort it; the game decides what, if anything, it previews.
  virtual void previewAnswer(int position);

  // ---------------- stand-in state ----------------
  TGameView game;
  std::map<TSharedObject, bool> objects;
  std::map<std::string, std::string> fragments;
  std::map<int, int> messageAnswers;   // message id -> answer (default 6)
  int nextDialogId = 8;                // the framework's own dialogs come first
  struct Element {
    bool visible = false, enabled = true, checked = false;
    int topIndex = 1, value = 0, x = 0, y = 0;
    std::string caption;
    std::vector<std::string> entries;
  };
  struct Dialog {
    std::string title;
    bool shown = false;
    std::map<int, Element> elements;
    int count = 0;
  };
  std::map<int, Dialog> dialogs;
  int top = 0;
  std::function<void(int dialog, int element)> clickSink;
  int32_t queuedMoves = 0;
  std::vector<TLandedMove> landed;
  uint8_t status = kStatusNone;
  TPickResult pick;
  std::map<std::pair<int, int>, bool> lifted;
  int32_t frames = 0;
  bool hosting = false, client = false, connecting = false;
  int state = 0;
  bool lobby = false;
  bool peersOk = true;
  bool playable = true;
  bool trump = false;
  int suit = 1;
  int selectedGoFish = 0;
  float cardScale = 1.0f;
  TBidList bids;
  bool musicOpen = false;

  Element& el(int dialog, int element) { return dialogs[dialog].elements[element]; }
};
