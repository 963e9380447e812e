#pragma once
// The layout values the dialog drawing keeps in the model, computed without
// OpenGL so that window and headless runs see the same numbers: a choice
// list's caption, the enabled state and knob size of arrows, strips and scroll
// bars, check-box widths, label line counts, the height of flat frames and an
// edit field's first shown character. The hit test and the element activation
// read these values; the renderer only draws.
#include <string>

class TFXLDialogModel;

// asp: the application's aspect factor (screenAspect x 0.75).
void layoutDialog(TFXLDialogModel& model, int dialog, double asp);
void layoutDialogs(TFXLDialogModel& model, double asp);

// Lines a label's text is broken into at n characters a line.
int labelLineCount(const std::string& text, int n);
