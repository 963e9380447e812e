#pragma once
// The scripted tutorials: a script per game drives a real game of that kind
// step by step. The script shows texts in the tutorial panel, performs moves
// for every seat through the normal decision path, sets up cards and whole
// tables, and waits until the game reaches a named state. The player goes on
// with a button, can step back (the table comes back from a stored snapshot)
// and can enter the script at five chapters.
//
// Everything the engine does to dialogs, music and the window goes through
// TTutorialHost, so the same engine runs in the window and headless.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// ---- The script ------------------------------------------------------------------------

enum TTutStepKind : int8_t {
  tsIdle = 0,
  tsWaitFor = 1,
  tsText = 2,
  tsAction = 3,
  tsMessage = 4,
  tsMove = 5,
  tsCheckpoint = 6,
  tsSetup = 7,
  tsName = 8,
  tsLoad = 9,
};

constexpr uint8_t kTutAbsent = 255;   // a parameter the header does not give
constexpr int kTutStepCapacity = 351;  // steps 0..350

// One script step.
struct tTutAbschnitt {
  int8_t kind = tsIdle;
  uint8_t p1 = kTutAbsent;
  uint8_t p2 = kTutAbsent;
  std::string text;
};
// A parameter as the steps read it: absent is -1.
inline int tutSigned(uint8_t p) { return static_cast<int8_t>(p); }

using TTutLog = std::function<void(const std::string& line)>;

// Reads a script: fields end at "#", a "|" is dropped, a "/" starts a comment
// that runs to the end of its line. Fields pair up as header and text. A
// header without a digit is skipped with its text (one log line), steps past
// the table's capacity are dropped (one log line).
std::vector<tTutAbschnitt> tutParseScript(std::string_view bytes, const TTutLog& log);

// The state code a wait step compares with: a base by phase plus stepState.
int tutStateCode(int phase, int stepState);

// A card list: three characters per card, suit digit and two rank digits.
struct TTutCard {
  uint8_t suit = 0, rank = 0;
};
std::vector<TTutCard> tutParseCards(std::string_view list);

// The name of a game's script file ("tolbt.txt").
std::string tutScriptName(int gameKind);

// ---- What the engine needs around it -------------------------------------------------------

class TTutorialHost {
 public:
  virtual ~TTutorialHost() = default;
  // The tutorial panel: its text (already with the colour code), shown or not,
  // and its two buttons (the next button's base x when shown).
  virtual void setPanelText(const std::string& caption) { (void)caption; }
  virtual void setPanelShown(bool shown) { (void)shown; }
  virtual void setPanelButtons(bool next, bool back, int nextBaseX) { (void)next, (void)back, (void)nextBaseX; }
  virtual void setTextLabelY(int y) { (void)y; }
  // The framework's message box with the tutorial's caption; returns when confirmed.
  virtual void message(const std::string& text) { (void)text; }
  // A failure the player has to know about (a missing file).
  virtual void error(const std::string& text) { (void)text; }
  virtual void log(const std::string& line) { (void)line; }
  // The game menu while a tutorial runs (true) or after it (false); the main menu closes at the start.
  virtual void gameMenuLook(bool tutorial) { (void)tutorial; }
  // The game menu's end-game button, as if clicked (it ends the tutorial).
  virtual void pressEndGame() {}
  // A new game of the current kind without the options dialog.
  virtual void startNewGame() = 0;
  // A decision for the seat on turn, as a click would make it (TCG.applyDecision).
  virtual bool decide(int kind, int a, int b);
  // Texts.
  virtual std::string fragment(std::string_view key) { return std::string(key); }
  virtual std::string filterText(const std::string& text) { return text; }
  // Narration: a section of the game's track in per mille; reopen loads the track.
  virtual void narration(int from, int to, bool reopen) { (void)from, (void)to, (void)reopen; }
  virtual void restoreMusic() {}
  // The table and the panels after a card row, a setup or a snapshot.
  virtual void layoutTable(int mode) { (void)mode; }
  virtual void placeOpenHands() {}
  virtual void prepareGameBar() {}
  virtual void refreshCardButtons() {}
  virtual void afterLoad(bool snapshot) { (void)snapshot; }
  virtual void presetSpeeds() {}
  // Before a step is executed (the snapshot generator saves the table here).
  virtual void beforeStep(int step, const tTutAbschnitt& s) { (void)step, (void)s; }
  // Folders: the program's help folder and the user data folder.
  virtual std::filesystem::path helpFolder();
  virtual std::filesystem::path userFolder();
};

// ---- The engine --------------------------------------------------------------------------

class TTutorial {
 public:
  // The loaded script and where it stands.
  std::vector<tTutAbschnitt> tutSteps;
  int32_t tutStepCount = 0;
  int32_t tutCur = 0;
  int32_t tutSpeechFrom = -1, tutSpeechTo = -1;
  int32_t tutPlayerCount = 0;
  int32_t tutChapterCount = 0;
  // The buttons as last shown (for the window and headless drivers).
  bool nextShown = false, backShown = false;

  void setHost(TTutorialHost* host) { host_ = host; }
  TTutorialHost* host() const { return host_; }

  // Reads a script file; false (nothing loaded, with a log line) when it cannot be read.
  bool tutLoadScript(const std::filesystem::path& path);
  // The user's copy of the current game's script, copied from the help folder when missing.
  std::filesystem::path scriptCopy();

  // 1-based index of the first step whose text begins with the prefix; 0 when none.
  int tutFindStep(std::string_view prefix) const;
  // That step's text, cut before the blank that precedes its first "%".
  std::string tutStepText(std::string_view prefix) const;
  // Placeholders of a step text; p1 names the seat of "%a".."%d".
  std::string tutExpandText(const std::string& text, uint8_t p1) const;

  // Starts the tutorial of the current game kind; false (with the host's
  // error) when its script is missing: then nothing has changed.
  bool tutStart();
  void tutEnd();
  void tutNext();
  // Steps back to the previous text and restores its table; false (with the
  // host's error, the position and the table unchanged) when no snapshot exists.
  bool tutBack();
  bool tutCheckStep();
  void tutDoStep();
  void tutPanelClick(int element);
  // The panel's two buttons.
  void panelNext();
  void panelBack();
  void tutShowButtons();
  void tutHideButtons();
  bool tutIsMarked(int seat) const;

  // The tutorial menu: captions of chapters I..V (empty: no such chapter) and
  // tutChapterCount, after loading the script copy.
  struct TChapters {
    std::string captions[5];
    bool shown[5] = {};
  };
  TChapters prepareMenu();
  // Enters chapter 1..5: false when it cannot start (no script, no snapshot).
  bool enterChapter(int chapter);

  // Fixed settings while a tutorial runs.
  void tutSetPlayers();
  void tutFixOptions(int gameKind);

  // Table actions of the steps.
  void tutStackDeck(int pile, std::string_view list);
  void tutSetPile(int pile, std::string_view list);
  bool tutCardRow(std::string_view list);
  // Every one of the six seat set-ups gets a voice 4, 5 or 6.
  void tutRandomVoices();

  // The snapshot base the table is restored from for step N ("tut" + N), and
  // the step tutBack would return to from here (-1 when there is none).
  std::filesystem::path snapshotBase(int step) const;
  int backTarget() const;
  // The first existing snapshot for step N, or empty.
  std::filesystem::path findSnapshot(int step) const;

  // The two fixed first names of the Tolb tutorial's opponents.
  static constexpr const char* kTutName5 = "Bernd";  // a man's voice
  static constexpr const char* kTutName4 = "Rita";   // a woman's voice

 private:
  bool cardsUsable(const std::vector<TTutCard>& cards, int pile) const;
  void applyMove(const tTutAbschnitt& s);
  void loadNamedSnapshot(const std::string& name);
  void panelFromState();
  void presetGame(bool resets);
  void redoSection(int upTo);
  void log(const std::string& line) const;
  TTutorialHost* host_ = nullptr;
  bool moveLeftQuestion_ = false;  // the scripted move's decision was taken
};

// The program's one tutorial.
TTutorial& tutorial();
// Points the game object's tutorial hooks (the per-frame check, the fixed
// players and options) at the program's tutorial.
void installTutorialHooks();
