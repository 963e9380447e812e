#pragma once
// The labels layer of the table in the window: the seats' name plates, the
// game core's seat labels and value labels, the turn markers and the chat
// balloons, drawn through the framework's fonts at the seats' label origins.
// Needs a current GL context; without one nothing is drawn.
#include <string>
#include <vector>

struct TChipLabel;
struct TSceneEnv;
class Tglapp;

// Installs the scene's label hook and the seat panels' label drawing.
void installTableLabels();

// A seat's plate, marker and balloon, drawn at the origins the scene gives them.
void nameplate(const TSceneEnv& env, int seat, bool reflect);
void turnmarker(const TSceneEnv& env, int seat, float dx, bool reflect);
// The mark over a badge whose party is still open, at the current origin.
void badgemark(float alpha);
// A label with a small plate at the current model-view origin.
void valuelabel(const std::string& text, int seat, bool bold, float alpha);
// The chips' value labels (a seat's money, its stake, the pot) at their
// origins; their plates count among the frame's drawn plates below.
void chipValueLabels(const std::vector<TChipLabel>& labels);
// A seat's chat text in a balloon (wrapped, at most seven lines).
void chatballoon(const TSceneEnv& env, const std::string& text, int seat, float alpha);

// Where the last frame drew the seats' plates, value labels and balloons:
// boxes in window pixels, y from the top.
struct TPlateBox {
  int x0, y0, x1, y1;
};
const std::vector<TPlateBox>& drawnPlates();
// Of them, the plate a seat (1..10) drew under its hand: its name or words.
const std::vector<TPlateBox>& drawnSeatPlates(int seat);
// Where each other seat's name comes up while the pointer rests on its hand
// (a plate that comes and goes, so not among those above): boxes in window
// pixels, y from the top, as the last frame would have drawn them.
const std::vector<TPlateBox>& namePlaces();
// Of them, the points on the trick piles' top cards (Schnapsen, Jass).
struct TPileMark {
  int pile;
  std::string text;
  TPlateBox box;
};
const std::vector<TPileMark>& drawnPileMarks();
// Of them, Canasta's plates naming a meld's owner, with the meld's number.
struct TMeldMark {
  int meld;
  TPlateBox box;
};
const std::vector<TMeldMark>& drawnMeldMarks();
// Of them, the chips' value labels of the last frame; none once a frame
// draws no chips.
const std::vector<TPlateBox>& drawnChipPlates();
// The texts on those labels as drawn, one to a plate and in the same order.
const std::vector<TPlateBox>& drawnChipTexts();

// Where the last frame drew the turn markers and the badges beside them (the
// mirrored twin of an open hand's marker too): per seat, boxes in window
// pixels, y from the top.
struct TBadgeBox {
  int seat = 0;
  bool badge = false;  // a badge of the row, not the marker itself
  TPlateBox box{};
};
const std::vector<TBadgeBox>& drawnBadges();
