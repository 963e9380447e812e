#pragma once
// The program's own window (Tglapp with the running program's services) at a
// chosen size under Xvfb, started up to its dialogs: the tests show one
// application dialog at a time, draw one frame of the dialogs over a plain
// table colour and read it back.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/glapp.h"
#include "app/nametables.h"
#include "app/shellruntime.h"
#include "core/gamemodule.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "table/scenegl.h"
#include "table/tablehooks.h"
#include "testsupport/windowscreen.h"

class ShellScreen : public WindowScreen {
 public:
  // Opens the window at width x height as `edition` (the Tolb edition,
  // whose menus most tests show, unless told); ok() is false without a display.
  ShellScreen(int width, int height, TEdition edition = TEdition{gkTolb, TGameGrid::none});
  ~ShellScreen();

  TFXLDialogModel& model() { return app->dialogs.model; }

  // Hides every shown dialog except the screen-edge panels the program keeps
  // (none of them when `alone`), then shows `dialog` with its fades finished.
  void showOnly(int dialog, bool alone = false);
  // Hides the dialog at once, without its fade.
  void hideNow(int dialog);
  // Only the table's own panels stay (the seats' panel, the answer row, the
  // in-game bar, the window's buttons, and the hint box when `keepHint`):
  // a menu over the table goes at once.
  void keepTablePanels(bool keepHint);
  // Closes the menus the window opened with, as the start button closes
  // them, so they have faded out by the time the table is read.
  void closeStartMenus();

  // From now on the program's clock stands still but for `frameMs` moved on
  // before each frame the helpers here draw (play, tableFrame and those
  // built on them): where a game stands after so many frames, and how far
  // its pauses and animations have come, no longer hangs on how fast the
  // machine draws. Taken over from the real clock's time, since the timers
  // already running would see a jump; the real clock is back with the window
  // gone. The default is a slow frame's time, so that the computer seats'
  // pauses pass in few frames.
  void stepClock(uint32_t frameMs = 60);

  // One frame of the window unread, the stepped clock moved on first where
  // there is one.
  void runFrame(bool modal);

  // Starts a game of `kind` as the start switch deals it, with `players`
  // seats (0: the count set, or the game's own count where none is), and
  // draws frames, at most `maxFrames`, until `until` holds; returns whether
  // it held.
  bool play(int kind, int players, const std::function<bool()>& until, int maxFrames);
  // The same until the human is asked (and `question` holds, where given)
  // with the table at rest for a while; score lists between deals are closed.
  bool playUntilAsked(int kind, int maxFrames, const std::function<bool()>& question = nullptr);
  // The same, answering every other question for the human as the computer
  // would, until `question` is asked.
  bool playUntilAskedAnswering(int kind, int maxFrames, const std::function<bool()>& question);
  // The same until the deal has landed: the human holds `cards` cards.
  bool deal(int kind, int players, int cards);
  // Every frame drawn anew from now on (see drawEveryFrame); the frame
  // helpers below switch it on themselves, a test that plays frames of its
  // own before reading one switches it on first.
  void drawEveryFrame() { ::drawEveryFrame(*app); }
  // Runs one frame of the window and reads it back as the window shows it:
  // the table, dialogs and all. A `modal` frame is drawn as a modal wait
  // draws it: the game takes no step, so two such frames show one table.
  kt::Image tableFrame(bool modal = false);
  // The window's picture once the table is at rest, no shown dialog fades
  // and two frames in a row look the same; empty when that never comes.
  kt::Image settledFrame();

  const uint8_t* at(double x, double y) const { return pixelAt(x, y); }
  static bool isFelt(const uint8_t* p) { return p[0] == 31 && p[1] == 106 && p[2] == 60; }

  std::unique_ptr<kt::Platform> platform;
  std::unique_ptr<TShellRuntime> services;
  std::unique_ptr<Tglapp> app;

 private:
  std::unique_ptr<kt::VirtualClock> stepped_;
  uint32_t frameMs_ = 0;
  std::string root_, oldXdg_;
  bool hadXdg_ = false;
};

// The layout faults of one shown dialog, one line each: the panel leaves the
// screen, an element lies outside the panel or on another, an element
// straddles a frame's edge or lies on its caption; with a `minGap`, also
// two elements less than that many dialog units apart.
std::vector<std::string> layoutFaults(const TFXLDialogModel& m, int dialog, double minGap = 0);

// A shown dialog's value lists that no label or check box names, on their
// row to their left or right above them, nor a frame's heading right above
// them, one line each.
std::vector<std::string> unnamedValueLists(const TFXLDialogModel& m, int dialog);

// A shown dialog's frames whose drawn outline has the ink of rows on it or
// less than `margin` screen units inside it, one line each; also frames drawn
// without an outline. Draws the dialog twice: with its rows and without.
std::vector<std::string> rowsOutsideFrames(ShellScreen& screen, int dialog, double margin);

// A shown dialog's unchecked boxes that draw anything in the rows just above
// their picture, one line each. Draws the dialog with and without them.
std::vector<std::string> inkAboveUncheckedBoxes(ShellScreen& screen, int dialog);

// A shown dialog's buttons whose caption draws nothing inside them or
// anything outside them, one line each. Draws the dialog once per button and
// once more as it is.
std::vector<std::string> captionsOutsideButtons(ShellScreen& screen, int dialog);

// Whether a dialog or one of its elements is fading in or out.
bool dialogFading(const TFXLDialog& dl);

// Every card and chip flight lands at once while it lives.
struct InstantFlights {
  InstantFlights() { tableLink().instantFlights = true; }
  ~InstantFlights() { tableLink().instantFlights = false; }
};

// The table drawn without its labels layer (names, seat labels, badges,
// markers) while it lives.
class NoTableLabels {
 public:
  NoTableLabels() : kept_(sceneRenderer().drawLabels) { sceneRenderer().drawLabels = [](int) {}; }
  ~NoTableLabels() { sceneRenderer().drawLabels = kept_; }
  NoTableLabels(const NoTableLabels&) = delete;
  NoTableLabels& operator=(const NoTableLabels&) = delete;

 private:
  std::function<void(int)> kept_;
};

// A game's standing line on the seats' plates (Schafkopf's bids, War's wars
// won), which the window writes every frame, put aside while it lives: words
// a test writes onto a plate, or a plate it hides for a picture without it,
// stay as the test leaves them.
class PlateLineAside {
 public:
  explicit PlateLineAside(int kind) : module_(gameModule(kind)) {
    if (module_) kept_ = std::exchange(module_->plateText, nullptr);
  }
  ~PlateLineAside() {
    if (module_) module_->plateText = kept_;
  }
  PlateLineAside(const PlateLineAside&) = delete;
  PlateLineAside& operator=(const PlateLineAside&) = delete;

 private:
  TGameModule* module_;
  std::function<std::string(int)> kept_;
};

// The box of the pixels where two frames differ (by at least `threshold`
// summed over the colour channels), in window pixels; empty when none do.
struct InkBox {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  bool empty() const { return x1 < 0; }
  bool overlaps(const InkBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  // Whether the two boxes come closer than `gap` pixels (touching counts).
  bool meets(const InkBox& o, int gap) const {
    return !empty() && !o.empty() && x0 <= o.x1 + gap && o.x0 <= x1 + gap && y0 <= o.y1 + gap && o.y0 <= y1 + gap;
  }
  std::string str() const;
};
InkBox inkBetween(const kt::Image& a, const kt::Image& b, int threshold = 60);

// The shown buttons of the in-game dialog (the answer row and its "+" and
// "-") in window pixels of a w x h window, x1 and y1 one past the button: a
// click there goes to the button, not to a card beneath it.
std::vector<InkBox> answerButtonBoxes(const TFXLDialogModel& m, int w, int h);

// Where a shown dialog's own panel draws (its elements hidden), in window
// pixels; empty for a dialog without a panel.
InkBox panelInk(ShellScreen& screen, int dialog);

// A shown dialog's texts (its labels' captions) that draw less than `margin`
// screen units inside the panel the dialog draws, or outside it, one line
// each; a dialog that draws no panel of its own only keeps them on the
// screen. The title (element 1) counts as a text too.
std::vector<std::string> textsOffTheirPanel(ShellScreen& screen, int dialog, double margin);
