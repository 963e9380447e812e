#pragma once
// The layout values the dialog drawing keeps in the model, computed without
// OpenGL so that window and headless runs see the same numbers: a choice
// list's caption, the enabled state and knob size of arrows, strips and scroll
// bars, check-box widths, label line counts, the height of flat frames and an
// edit field's first shown character. The hit test and the element activation
// read these values; the renderer only draws.
#include <cstdint>
#include <string>
#include <string_view>

class TFXLDialogModel;

// asp: the application's aspect factor (screenAspect x 0.75).
void layoutDialog(TFXLDialogModel& model, int dialog, double asp);
void layoutDialogs(TFXLDialogModel& model, double asp);

// The next line of a label broken at n characters a line: the line's text and
// how many characters of the rest it takes (a line-ending return or blank
// included).
struct TLabelLine {
  std::string_view line;
  size_t taken;
};
TLabelLine nextLabelLine(std::string_view rest, int n);

// Lines a label's text is broken into at n characters a line, its first
// `narrowRows` lines at `narrowChars` (when above 0).
int labelLineCount(const std::string& text, int n, int narrowRows = 0, int narrowChars = 0);

// The characters line `row` (from 0) of a label with `n` characters a line
// holds: fewer for its first rows where it gives way to a button.
int labelRowChars(int row, int n, int narrowRows, int narrowChars);

// The time-driven values of the dialogs: the caret's blink, the delay of
// timed hints and the rolling texts. Kept between frames.
struct TFXLDialogClock {
  bool caretOn = true;
  uint32_t caretPhaseTime = 0;  // ms in the current blink phase
  uint32_t caretLastTick = 0;
  uint32_t hintHoverStart = 0;  // tick the pointer came to rest on hinted elements, 0 none
  int hintHoverElement = 0;     // hinted element hovered in the last frame, 0 none
  bool started = false;
};

// One frame's step of the clock at tick `now`: the caret shows 500 ms and
// hides 300 ms; a timed hint is due once the pointer stayed 1.5 s on hinted
// elements (model.hintDue); rolling texts advance 50 units a second at
// frameRate frames a second unless pressed.
void stepDialogClock(TFXLDialogModel& model, TFXLDialogClock& clock, uint32_t now, float frameRate);

// Whether the renderer shows a dialog this frame (fading ones included), and
// the hover state an element is drawn with (the keyboard focus looks like the pointer).
bool dialogVisibleForDrawing(const TFXLDialogModel& model, int dialog);
int drawnHoverState(const TFXLDialogModel& model, int dialog, int element);
