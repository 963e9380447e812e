#pragma once
// The per-frame card animation. animtick advances every flight, shuffle, hover
// lift and pile slide by the measured frame time, so animations take the same
// wall-clock time at any frame rate; a flight that arrives lands (the slot
// transfer of landcard) in the same frame. The pose is recomputed from the
// progress every frame, never integrated.
#include <cstdint>

#include "core/piles.h"

// Frame values of the last animtick.
extern int32_t lastTick;
extern int32_t frameTime;
extern float frameFactor;  // 1 / (10 x frame rate)

void animtick();
// One slot's animation; card is the slot's record (real or shadow).
void animatecard(TPileCard& card);
// Starts the hover lift (animKind 0) or the sinking (1) of a slot; index 0
// means the top card.
void startflip(uint8_t animKind, int pile, int index);
// How far a card held up rises out of its hand or pile, in table units.
float heldCardLift();
// How far a card of the player's hand rises under the pointer, in table units.
float handCardLift();
void startslide(const TPlacement& target, int pile, float value);
void slideupdate(int pile);

// What a landing reads of the source record as it was at the start of the
// frame: the card shown then, and its meld and place in that meld. Kept
// apart from the whole record, which every flight would copy each frame.
struct TLandingCard {
  TCard code;
  int32_t hi = 0;
  int32_t slot = 0;
};
// The landing of a flight (called by animatecard).
void landcard(TCardAnim& anim, const TLandingCard& P0);

// The pose of a flight at shape time t (for tests and the drawing).
void flightpose(TPileCard& card, const TPileCard& P0, const TPileCard& P1, float t, uint8_t kind);
