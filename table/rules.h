#pragma once
// The rule questions the table scene and the click handling ask without
// knowing the game: each dispatches on the game kind to the game's rule hook.
// While the game object is not asking for a card (playAllowed clear) every
// card is refused and the play gate is open.
#include <cstdint>

#include "core/piles.h"

bool isplayable(const TPileCard& card);
bool mayplayon(TCard a, TCard b, bool simulate);
bool playgate();
// Mau-Mau: the suit the next card must follow.
uint8_t wishsuit();

// Rotation part of a 4 x 4 matrix of doubles in OpenGL's column order.
void mat3apply(const double m[16], double out[3], double x, double y, double z);
// Inverse of the 3 x 3 rotation part (elements 0-2, 4-6, 8-10 of out; the
// others are not written). A singular part gives the identity.
void mat3invert(const double m[16], double out[16]);
