#pragma once
// The cards a player holds up in his hand to meld, lay off or pass them.
#include "core/cards.h"

// The seat's hand cards that are lifted by the player (moving with animation
// kind 0 or 2, not flying somewhere else), each with its hand slot in nr.
THand heldUpCards(int seat);
