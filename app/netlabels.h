#pragma once
// What a network game shows at the seats: each seat's status text (waiting,
// confirmed, on turn, dropped) and the chat balloons of the remote players.
// The frame's logic pass takes them from the network object; the label
// drawing only reads them.
#include <string>

struct TNetSeatLabels {
  bool active = false;
  std::string status[11];  // by local seat; empty when the seat has none
  std::string chat[11];    // a remote player's last lines, empty when none
  float chatAlpha[11] = {};
};

TNetSeatLabels& netSeatLabels();
// Takes the seats' texts from the network object for this frame.
void updateNetSeatLabels();
