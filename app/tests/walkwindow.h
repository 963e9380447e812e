#pragma once
// The real program driven in its window under Xvfb with real X input
// (xdotool) and read back through what it reports with "--report-walk":
// the dialogs on top with their elements, the game's state, where the local
// player's cards lie and where a frame last saw the pointer. Screenshots of
// the window go to screenshots/<prefix><name>.png.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "testsupport/xsession.h"

namespace walk {

struct Element {
  int kind = 0, x = 0, y = 0, w = 0, h = 0, checked = 0;  // screen units of 807 x 607
  bool enabled = true;
  std::string caption;
};

struct Dialog {
  std::string name;  // the program's name of the dialog's role, "-" for others
  bool top = false;
  Element box;  // the dialog's own place and size
  std::map<int, Element> elements;
};

struct Card {
  int x = -1, y = -1;  // window pixels; -1: no part can be picked
  bool playable = false;
  bool lifted = false;  // selected for an answer
  int suit = 0, rank = 0;  // 1 clubs .. 4 diamonds; 1 Seven .. 8 Ace, 9..13 Two..Six, 14 Joker
};

// A meld on the table (Rommé, Canasta) and where the picker finds its card
// `slot` of the meld pile.
struct Meld {
  int id = 0, slot = 0, x = -1, y = -1;
  std::vector<Card> cards;  // suit and rank only
};

// What the open question allows the local player.
struct Ask {
  bool waiting = false, multiSelect = false, take = false;
  int takeFrom = 0, takeFrom2 = 0, answers = 0;
  int drawFrom = 0;                 // Old Maid: the seat whose hand the player draws from
  std::vector<int> answerElements;  // the in-game dialog's answer buttons, answer 1 first
};

// A pile the player may take from: where the picker finds its card `slot`.
struct PileSpot {
  int x = -1, y = -1, slot = 0;
};

// A card on the table: suit and rank, the window pixel of its middle as
// drawn (-1: not drawn, or outside the window) and the box round its corners.
struct Laid {
  int suit = 0, rank = 0, x = -1, y = -1;
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // the box round its corners, window pixels (may reach past the window)
};

// Where a running tutorial stands.
struct TutorialState {
  int step = -1, kind = -1;
  bool next = false, back = false;
};

// A seat as its machine reports it: seat 1 is that machine's own player.
struct Seat {
  int total = 0;
  std::string name;
};

// The game line's values.
enum GameValue { kPlayState, kPhase, kQuestion, kSeat, kAnswers, kPlay, kHand, kGamesPlayed, kGameValues };

struct Report {
  int width = 0, height = 0;
  bool drawCheckDone = false;
  std::map<int, Dialog> dialogs;  // the last complete block
  std::map<int, int> gameButtons;  // game kind -> element of the main menu's game grid
  std::vector<int> game;          // kGameValues values once reported
  int handCount = -1;             // the last hand line
  bool handAtRest = false;
  std::vector<Card> cards;        // slot 1 first
  Ask ask;
  std::map<int, PileSpot> piles;  // of the last ask at rest
  std::vector<Meld> melds;        // of the last ask at rest
  // Mau-Mau: the discard pile's top card, the wished suit, the wild card's rank.
  int topSuit = 0, topRank = 0, wished = 0, wildRank = 0;
  int pointerX = -1, pointerY = -1, hover = 0, hoverPile = 0, hoverPileSlot = 0;
  int focusActive = 0, focusDialog = 0, focusElement = 0;  // the keyboard's focus mark
  TutorialState tutorial;
  std::map<int, std::vector<Laid>> table;  // while a tutorial runs: the piles at their last rest
  int tableReports = 0;                    // how many complete table reports came
  std::map<int, Seat> seats;                // in a game
  std::map<int, std::string> tableCards;    // pile -> its cards "suit.rank ...", piles besides the hands
  int fading = 0;                           // dialogs still fading or sliding in or out

  int value(GameValue v) const { return game.empty() ? -1 : game[size_t(v)]; }
  // The dialog on top, by name ("" when none is reported).
  std::string top() const;
  const Dialog* dialog(const std::string& name) const;
  int dialogId(const std::string& name) const;
  // The first visible element of a dialog whose caption starts with `caption`; 0 when none.
  int element(const std::string& dialog, const std::string& caption) const;
  // An element's caption and check mark; "" and -1 when it is not reported.
  std::string caption(const std::string& dialog, int element) const;
  int checked(const std::string& dialog, int element) const;
  // The hand's places are current: at rest, one per card of the game's hand.
  bool handKnown() const;
};

// Reads the report incrementally as the program writes it.
class ReportReader {
 public:
  void reset(const std::filesystem::path& file);
  const Report& read();
  const std::string& text() const { return text_; }

 private:
  void line(const std::string& l);
  std::filesystem::path file_;
  std::string text_;    // everything read so far
  size_t parsed_ = 0;   // of text_, up to the last complete line
  Report r_;
  std::map<int, Dialog> block_;
  std::map<int, int> buttons_;
  std::vector<Card> cards_;
  std::map<int, std::vector<Laid>> table_;
  std::map<int, Seat> seats_;
  std::map<int, std::string> tableCards_;
};

// One program on an X server of its own, walked by real input; a test may
// walk several at once (each on its own server, with its own user folder).
// Failures go to the running test.
class Walker {
 public:
  explicit Walker(std::string shotPrefix) : prefix_(std::move(shotPrefix)) {}
  // On a screen of its own size (the window follows the screen).
  Walker(std::string shotPrefix, int screenWidth, int screenHeight)
      : server(screenWidth, screenHeight), prefix_(std::move(shotPrefix)) {}
  // Skips the running test when a tool or the screen is missing.
  void setUp();
  void tearDown();

  // Starts the program on the test's server with its user folder, start
  // switches `args` (say "--edition", "tolb") and extra environment; waits for
  // its first dialog (or its table, for a game started right away) and its window, and for the first start's check for
  // slow drawing, confirming its notice.
  void start(const std::string& tag, const std::vector<std::string>& args = {},
             const std::vector<std::string>& env = {});
  const Report& report() { return reader_.read(); }
  // Moves the window to the screen's top left corner and gives it this size,
  // as a person drags it; returns once the program draws at that size and
  // the window's place on the screen is read again (the screenshots read
  // the screen there).
  void windowAt(int width, int height);
  // Polls the report until `pred` holds (false when the time ran out or the program ended).
  bool until(const std::function<bool(const Report&)>& pred, std::chrono::milliseconds limit);
  // Waits for the dialog on top; confirms the slow-drawing notice on the way.
  bool topIs(const std::string& name, std::chrono::milliseconds limit = std::chrono::seconds(30));
  // The notice a first start shows over any dialog when its first frames
  // came slowly (a busy machine): "Achtung!" with one button.
  static bool slowDrawingNotice(const Report& r);
  void confirmNotice();

  // Moves the pointer to window pixel (x, y) and waits until a frame saw it there.
  void pointTo(int x, int y);
  // Out of the way of the cards, so that none is held up under the pointer.
  void pointAway() { pointTo(report().width / 2, 8); }
  // Points at the middle of an element and clicks it.
  void click(const std::string& dialog, int element);
  void click(const std::string& dialog, const std::string& caption);
  void clickHere();
  void key(const std::string& keys);
  void type(const std::string& text);
  // The local player is asked something a walk can answer now: a question
  // with the in-game buttons, or a card with a playable one in reach.
  static bool asked(const Report& r);
  // The button of a message box with one; 0 when none.
  static int messageButton(const Report& r);
  enum Turn { kAnswered, kBidPassed, kCardPlayed };
  // Answers what asked() found, a bid with "Passe", a card by pointing at
  // the first playable one until it is held up and clicking it; returns once
  // the program took it. `before` runs just before the click, with true for a card.
  void takeTurn(Turn& done, const std::function<void(bool card)>& before = {});
  // From the start menu: "Optionen", "Anzeige", the cards fly as fast as
  // they can and the table waits as briefly as it may ("Blitzschnell",
  // "Minimal"), as a player in a hurry sets it; back to the start menu.
  void hurryTheTable();
  // Steps a value list with one of its arrows until it shows `value`.
  void chooseValue(const std::string& dialog, int list, int arrow, const std::string& value);
  // Keeps the window as a screenshot, once no panel fades or slides any
  // more and the picture has settled.
  void shot(const std::string& name);
  // The last part of the report, for failure messages.
  std::string tail() const;
  const std::string& picturePrefix() const { return prefix_; }

  int px(double x) { return int(x * report().width / 807.0); }
  int py(double y) { return int(y * report().height / 607.0); }

  e2e::TempFolder home{"kt-walk-e2e"};
  e2e::XServer server;
  e2e::Program program{server, home.path()};
  std::filesystem::path out, err;

 private:
  std::string prefix_;
  ReportReader reader_;
};

class WalkWindow : public ::testing::Test, public Walker {
 protected:
  explicit WalkWindow(std::string shotPrefix) : Walker(std::move(shotPrefix)) {}
  WalkWindow(std::string shotPrefix, int screenWidth, int screenHeight)
      : Walker(std::move(shotPrefix), screenWidth, screenHeight) {}
  void SetUp() override { setUp(); }
  void TearDown() override { tearDown(); }
};

// The two screens a window case runs on: the smallest the program supports
// and a wide one; `screenName` names a case and its screenshots.
struct Screen {
  int w, h;
};
inline std::string screenName(const Screen& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }
inline const auto kSmallAndWideScreens = ::testing::Values(Screen{640, 480}, Screen{1920, 1080});
inline std::string screenCaseName(const ::testing::TestParamInfo<Screen>& i) { return screenName(i.param); }

}  // namespace walk
