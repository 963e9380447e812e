#pragma once
// The computer player's choice of the card to play to a trick.
#include <cstdint>

#include "core/piles.h"

// The card the seat of `pile` plays (works on a copy of the pile). countdown
// is the contract's trick countdown: 2 leading, 1 second hand, 0 third hand.
TCard spielta(const TSpieler& pile, int32_t countdown, bool flag);
