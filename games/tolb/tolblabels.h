#pragma once
// Tolb's part of the seat labels: the bubble that tells who is Vorhand and,
// to the local player, what he bid and where he sits.
#include <string>

// The bubble's text for a seat; empty when none shows.
std::string bidbubbletext(int seat);
// Registers the bubble for Tolb's seat labels.
void tolbRegisterSeatLabels();
