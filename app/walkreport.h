#pragma once
// For the end-to-end tests: with the start switch "--report-walk" the
// program prints, whenever it changes, what a test driving the window with
// real input needs to find its way: the window's size, the dialogs on top with
// the place of every visible element, the state of the game, and where the
// local player's cards lie.
//
//   window W H                       (the window's pixels)
//   dialog D top|shown name          (name: the dialog's role, "-" for others)
//   element D E kind x y w h checked caption  (screen units of 807 x 607;
//                                     a value list's caption is its chosen entry)
//   end
//   game playState phase question seat answers play hand gamesPlayed
//   hand N moving                    (some card moves: no places now)
//   hand N                           (all at rest; N card lines follow)
//   card slot x y playable           (window pixels from the top left; -1 -1: hidden)
//   pointer x y slot                 (where a frame saw the pointer, window pixels;
//                                     the hand card it lifts, 0 for none)
#include <functional>
#include <string>

class Tglapp;

class TWalkReport {
 public:
  using TWriter = std::function<void(const std::string& lines)>;
  // Writes to standard output unless given a writer.
  explicit TWalkReport(Tglapp& app, TWriter write = {}) : app_(app), write_(std::move(write)) {}
  // Wraps the application's event handler: reports after every frame.
  void install();
  // Writes what changed since the last report.
  void report();

 private:
  void write(const std::string& lines);
  std::string dialogName(int d) const;
  std::string hand();
  // From the drawing's pixels to the window's.
  int pixelX(int x) const;
  int pixelY(int y) const;

  Tglapp& app_;
  TWriter write_;
  int width_ = 0, height_ = 0;          // the window, pixels
  int drawWidth_ = 0, drawHeight_ = 0;  // the drawing the dialogs and the picker measure
  std::string lastDialogs_, lastGame_, lastHandKey_, lastPointer_;
};
