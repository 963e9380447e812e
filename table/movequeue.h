#pragma once
// The move queue. A card never jumps between slots: a game asks movecard to
// fly the card of one slot to another, the animation advances the flight every
// frame, and only the landing writes codes and counts. Each landing is also
// recorded in landedMoves, which the frame step hands to the game object once
// the whole table is at rest (handOffLandedMoves), newest first.
//
// Piles: 1..20 the real piles, -1..-20 their shadows, where a hand is rebuilt
// in its new order while its cards fly. All of it runs on the main thread.
#include <cstdint>

#include "core/cardtypes.h"
#include "core/piles.h"

// The kind of a queued move: path style, trajectory and landing treatment.
enum TMoveKind : uint8_t {
  mkPlain = 0,       // default flight; flight mode 5 unstyled: the deck's in-place shuffle
  mkShift = 1,       // rearranging a card inside a hand or into its shadow pile
  mkDeal = 2,        // ordinary flight into a slot; the target grows on landing
  mkDraw = 3,        // flight with a turn into a hand's shadow pile
  mkGather = 4,      // gathering a card back into the deck
  mkStockTurn = 5,   // between the table pile 12 and the stock 13
  mkReveal = 7,      // turning a card up from the deck
  mkInstant = 8,     // speed 1.0, plain path
  mkCollect = 14,    // the trick from the table pile to the winner's trick pile
  mkKind15 = 15,     // between deck 11 and stock 13 without path style
  mkKind16 = 16,     // staggered flight
  mkParabola = 17,   // in-place move eased by 4t(1-t)
  mkHop = 18,        // out towards the target and back
  mkFan = 19,        // out and back, spread sideways
  mkArc = 20,        // straight path raised in an arc
  mkLift = 21,       // lifted and drawn back (Schnapsen)
};

// The table's input state (aStatus) as the move code sets it; asWaitCard (1)
// is the game object's, which asks for a card.
enum TAStatus : uint8_t { asNone = 0, asAnimation = 2, asWaitOther = 3 };

#pragma pack(push, 1)
struct TMoveQueueEntry {
  uint8_t kind = 0;     // 0: TMoveKind
  uint8_t pad0[3] = {};
  int32_t fromPile = 0;   // 4
  int32_t fromIndex = 0;  // 8
  int32_t toPile = 0;     // 12
  int32_t toIndex = 0;    // 16
};
static_assert(sizeof(TMoveQueueEntry) == 20 && offsetof(TMoveQueueEntry, fromPile) == 4);
static_assert(offsetof(TMoveQueueEntry, toIndex) == 16);

// A landing as handed to the game; piles as absolute numbers.
struct TLandedMove {
  int32_t fromPile = 0;
  int32_t toPile = 0;
  int32_t fromIndex = 0;
  int32_t toIndex = 0;
  uint8_t kind = 0;
  uint8_t pad0[3] = {};
};
static_assert(sizeof(TLandedMove) == 20 && offsetof(TLandedMove, kind) == 16);
#pragma pack(pop)

constexpr int kMoveQueueCapacity = 166;

struct TLandedMoves {
  int32_t count = 0;
  TLandedMove moves[kMoveQueueCapacity];
};

// Entries 1..moveCount are the unfinished moves, oldest first.
extern TMoveQueueEntry moveQueue[kMoveQueueCapacity];
extern int32_t moveCount;
extern TLandedMoves landedMoves;

inline TMoveQueueEntry& queueAt(int n) { return moveQueue[n - 1]; }

// Queues one flight. A bad slot or pile, or a full queue, is refused without
// touching any slot, and logged. Returns whether the move was queued.
bool movecard(int fromPile, int fromIndex, int toPile, int toIndex, bool styled, uint8_t flightMode,
              TMoveKind kind, float startDelay, int variant, float holdAtTarget);
// The start delay that holds a new flight back `seconds` at the card speed
// set now, and never less than `least` (start delays count in flights, so a
// fixed delay passes quicker the faster the cards fly); `least` where every
// flight lands at once.
float startDelayForSeconds(float seconds, float least);
// movecard without hold, then the game waits for this card (waitPile, waitIndex).
bool movecardmark(int fromPile, int fromIndex, int toPile, int toIndex, bool styled, uint8_t flightMode,
                  TMoveKind kind, float startDelay, int variant);
// Completes queue entry n; called by the animation when its card lands.
void finishmove(int n);
// Records a landing for the hand-off (once per flight).
void recordLanded(const TCardAnim& anim, uint8_t kind);
// The frame step's hand-off: while landings wait and no move is queued, the
// newest is taken off the list and reported to the game object
// (tableLink().cardDone, that is Tglapp.carddone).
void handOffLandedMoves();
// The same one move at a time, for a frame step that reports them itself:
// false when the list is empty.
bool takeNewestLanded(TLandedMove& out);
// Drops every queued move (the game object's table reset).
void clearMoveQueue();
