#pragma once
// For the end-to-end tests: a dialog opened right after the start
// (start switch "--show-dialog NAME") and a line on standard output for every
// change the user makes to it, so a test driving the window with real input
// can see what the program made of it. Names: "graphics" (the graphics and
// sound dialog), "options" (the options dialog), "sample" (a list of 40 rows
// and an edit field).
#include <string>
#include <vector>

class TFXLApplication;

class TTestDialogSwitch {
 public:
  static bool knownName(const std::string& name);
  TTestDialogSwitch(TFXLApplication& app, std::string name);
  // Wraps the application's event handler: opens the dialog after evInit and
  // reports after every frame.
  void install();

 private:
  void open();
  void report();

  TFXLApplication& app_;
  std::string name_;
  int dialog_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<std::string> last_;  // per element, the state last reported
};
