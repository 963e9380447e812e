#pragma once
// The seats' info panels on the in-game panel (shown while the mouse is over
// the seat), the name labels at the table and Tolb's position bubble. The
// label is worked out here; the table scene draws it through a hook.
#include <functional>
#include <string>

// What the table scene draws for one seat in a frame.
struct TSeatLabelView {
  int seat = 0;
  bool nameShown = false;
  std::string name;        // "!" + the player's name
  float emphasis = 0;      // 0..1
  bool nameWithPanel = false;  // shown only while the seat's panel is (the pointer on its hand)
  float shift = 0;         // along the table, in table units
  float scale = 1;
  bool bubbleShown = false;
  std::string bubbleText;  // Tolb position bubble
  float bubbleOffset = 0;  // along the table, in table units
  float bubbleScale = 1;
  float bubbleEmphasis = 0;
};

// What the panels read from the rest of the program (besides soundHost's ids).
struct TSeatPanelHost {
  std::function<int()> seatUnderMouse;
  std::function<int()> tutorialMarkedSeat;      // the seat the tutorial step marks, 0 none
  std::function<bool(int seat)> canastaTeamPanel;  // team panels on and the seat on seat 1's side
  std::function<bool(int dlg, int el)> isShown;
  std::function<std::string(int seat)> playerName;
  std::function<std::string(int seat)> alternativeName;
  int seatLabelMode = 0;
  std::function<float()> resultDialogFade;  // the game result dialog's fade while it is on top, else 0
  std::function<float()> scoreListFade;
  bool topView = false;
  bool canastaSideView = false;
  std::function<void(const TSeatLabelView&)> drawLabel;
};

extern TSeatPanelHost seatPanelHost;

void updateseatpanels();
float seatpanelfade(int seat);
void hideTurnMarkers();
// Works the seat's label out and hands it to the table scene.
void drawseatlabel(int seat);
TSeatLabelView seatlabel(int seat);
// A game's own part of a seat's label (Tolb's position bubble), registered
// for its kind; another game's labels never see it.
using TKindSeatLabel = void (*)(int seat, TSeatLabelView& view);
void registerKindSeatLabel(int kind, TKindSeatLabel label);
