#pragma once
// For the end-to-end tests: with the start switch "--report-walk" the
// program prints, whenever it changes, what a test driving the window with
// real input needs to find its way: the window's size, the dialogs on top with
// the place of every visible element, the state of the game, and where the
// local player's cards lie.
//
//   window W H                       (the window's pixels)
//   drawcheck running|done           (the first start's check for slow drawing,
//                                     which may end in a notice over any dialog)
//   dialog D top|shown name          (name: the dialog's role, "-" for others)
//   element D E kind x y w h checked enabled caption  (screen units of 807 x 607;
//                                     a value list's caption is its chosen entry)
//   gamebutton K E                   (the main menu on top: its element E starts game kind K)
//   end
//   game playState phase question seat answers play hand gamesPlayed
//   hand N moving                    (some card moves: no places now)
//   hand N                           (all at rest; N card lines follow)
//   card slot x y playable lifted suit rank
//                                    (window pixels from the top left, where a click
//                                     reaches the card past the answer buttons; -1 -1: hidden;
//                                     lifted: selected, held up for an answer; the
//                                     card's codes: suit 1..4, rank 1 Seven .. 14 Joker)
//   ask waiting multiSelect take takeFrom takeFrom2 answers drawFrom E...
//                                    (what the open question allows; waiting: the table
//                                     waits for the local player; drawFrom: the
//                                     seat whose hand Old Maid draws from; E: the
//                                     in-game dialog's answer buttons in answer order)
//   pile P x y slot                  (a pile the local player may take from or draw
//                                     of: where the picker finds its card `slot`)
//   meld M slot x y f.t ...          (Rommé, Canasta: a meld on the table, where the
//                                     picker finds its card `slot` of the meld pile,
//                                     and its cards' suits and ranks)
//   maumau suit rank wished wild     (Mau-Mau: the discard pile's top card, the suit
//                                     wished last, 0 none, the wild card's rank)
//   hold T fps what...               (in a game: from the program's tick T (ms) on, at
//                                     fps frames a second, what the next step waits
//                                     for: decisionS (seat S is asked), cards, bubble,
//                                     speech, chips)
//   pointer x y slot pile pileSlot   (where a frame saw the pointer, window pixels;
//                                     the hand card it lifts, 0 for none; the centre
//                                     pile (Old Maid: the seat) and its card it picks)
//   tutorial step kind next back     (while a tutorial runs: its current step and
//                                     kind, and which panel buttons are shown)
//   lay P f.t:x:y:x0:y0:x1:y1 ...    (while a tutorial runs and the cards rest: every
//                                     pile that holds cards, each card's suit and rank,
//                                     the window pixel of its middle as drawn, -1 -1:
//                                     not drawn or outside the window, and the box round
//                                     its corners, which may reach past the window)
//   layend                           (the piles above are all the table holds)
//   seat S total name                (in a game: each seat's name and match total)
//   cards P suit.rank...             (in a game: a pile of the table besides the seats'
//                                     hands, its cards from the bottom; one line per
//                                     pile with cards; a block of them ends with "piles")
//   piles
//   fading N                         (how many dialogs are still fading or sliding
//                                     in or out, with their elements)
#include <functional>
#include <string>
#include <vector>

#include "app/handspots.h"

class Tglapp;
struct TSceneEnv;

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
  std::string ask();
  std::string melds(const TSceneEnv& env, const TCoveredPixel& covered) const;
  // Drawing pixels, x1 and y1 past the edge.
  struct TRect {
    int x0, y0, x1, y1;
  };
  std::vector<TRect> buttonRects() const;
  static TCoveredPixel covered(const std::vector<TRect>& rects);
  std::string tutorial();
  std::string seatsAndPiles();
  std::string table();
  // From the drawing's pixels to the window's.
  int pixelX(int x) const;
  int pixelY(int y) const;

  Tglapp& app_;
  TWriter write_;
  int width_ = 0, height_ = 0;          // the window, pixels
  int lastSlowCheck_ = -2;
  int drawWidth_ = 0, drawHeight_ = 0;  // the drawing the dialogs and the picker measure
  std::string lastDialogs_, lastGame_, lastHandKey_, lastAskKey_, lastPointer_, lastFocus_;
  int lastFading_ = -1;
  std::string lastTutorial_, lastTableKey_, lastSeatsAndPiles_, lastHold_;
};
