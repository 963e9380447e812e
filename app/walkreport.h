#pragma once
// For the end-to-end tests: with the start switch "--report-walk" the
// program prints, whenever it changes, what a test driving the window with
// real input needs to find its way: the drawing size, the dialogs on top with
// the place of every visible element, and the state of the game.
//
//   window W H
//   dialog D top|shown
//   element D E kind x y w h checked  (screen units of 807 x 607)
//   end
//   game playState phase question seat answers play hand gamesPlayed
#include <string>

class Tglapp;

class TWalkReport {
 public:
  explicit TWalkReport(Tglapp& app) : app_(app) {}
  // Wraps the application's event handler: reports after every frame.
  void install();

 private:
  void report();

  Tglapp& app_;
  int width_ = 0, height_ = 0;
  std::string lastDialogs_, lastGame_;
};
