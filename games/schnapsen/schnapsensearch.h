#pragma once
// The Schnapsen computer player: a breadth-first game-tree search over both
// hands and the talon, run in slices across frames. The pool of nodes is
// allocated once and reused; nothing is allocated while a search runs.
#include <cassert>
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/cardtypes.h"

// A hand in the search: at most seven cards (a Sechsundsechzig hand holds six),
// in the order of the seat's pile, so that a move's slot means the same card
// as in the real hand.
constexpr int kBaumHandCapacity = 7;
struct TBaumHand {
  TCard16 k[kBaumHandCapacity];
  int8_t anz;
  uint8_t flag;
};
static_assert(sizeof(TBaumHand) == 16);
inline TCard16& handAt(TBaumHand& h, int i) { assert(i >= 1 && i <= kBaumHandCapacity); return h.k[i - 1]; }
inline const TCard16& handAt(const TBaumHand& h, int i) { assert(i >= 1 && i <= kBaumHandCapacity); return h.k[i - 1]; }

// The won cards of a seat as one bit per card: rank 1..8 and suit 1..4.
inline uint32_t baumCardBit(TCard16 c) {
  return c.t >= 1 && c.t <= 8 && c.f >= 1 && c.f <= 4 ? uint32_t{1} << ((c.t - 1) * 4 + (c.f - 1)) : 0;
}

// Nodes live in zeroed memory and are copied by value: a plain record, kept
// small because a search creates tens of thousands of them and walks them
// all in the backup (96 bytes, one and a half cache lines).
struct TBaumNode {
  int32_t parent;        // -1 at the root
  int32_t bestChild;     // -1 none
  int32_t children;      // pool index of the first child; the others follow it
  int32_t index;
  uint8_t childCount;    // 0..11
  uint8_t prevSide;      // side of the parent (3 at the root)
  uint8_t side;          // 1 the search seat moves next (max), 0 the opponent (min), 2 decided
  uint8_t mover, toMove;
  uint8_t depth;
  uint8_t move;          // slot 1..25 of the card played, 0 closes the talon, 100 the root
  uint8_t leads;         // this node's card leads a trick (root: the next card leads)
  TCard16 card;
  uint8_t closer, talonDone;
  int16_t cardPoints[3];      // seats 1..2
  int16_t marriagePoints[3];  // seats 1..2
  TCard16 ledCard, secondCard;
  uint8_t trickCount, trickWinner;
  uint8_t talon;         // cards left in the search's talon (baumTalon), the top card last
  float value, average;
  TBaumHand hands[2];    // seats 1..2: through baumHand
  uint32_t won[2];       // seats 1..2, baumCardBit of each card: through baumWon
};

static_assert(std::is_trivially_copyable_v<TBaumNode> && std::is_aggregate_v<TBaumNode>);
static_assert(sizeof(TBaumNode) == 96);

// A seat's (1..2) hand and won cards in a node.
inline TBaumHand& baumHand(TBaumNode& n, int seat) {
  assert(seat >= 1 && seat <= 2);
  return n.hands[seat - 1];
}
inline const TBaumHand& baumHand(const TBaumNode& n, int seat) {
  assert(seat >= 1 && seat <= 2);
  return n.hands[seat - 1];
}
inline uint32_t& baumWon(TBaumNode& n, int seat) {
  assert(seat >= 1 && seat <= 2);
  return n.won[seat - 1];
}
// The pool index of a node's k-th child (0-based, below childCount).
inline int32_t baumChild(const TBaumNode& n, int k) {
  assert(k >= 0 && k < n.childCount);
  return n.children + k;
}

constexpr int kBaumPoolSize = 200001;

struct TBaumBuilder {
  int32_t nodeCount = 0;
  TBaumNode* nodes = nullptr;  // [0..200,000]
  int32_t* queue = nullptr;    // [0..200,000]
  int32_t* parents = nullptr;  // [0..200,000]: the nodes given children, in pool order
  int32_t parentCount = 0;
  int32_t openCount = 0, queueHead = 0, forcedTaken = 0, openAtForced = 0;
  int32_t maxDepth = 0, depthLimit = 0;
  int32_t statOpen = 0, statProcessed = 0, statDropped = 0, statForced = 0, statOpen1 = 0, statTime = 0;
  int32_t state = 0;  // 0 idle, 1 expanding, 2 forced, 3 done
  int32_t timeBudget = 0, nodeBudget = 199999;
};

// How a search is timed. Real time: slices of at most 50 ms budgeted by the
// frame rate, the thinking time by the clock. Deterministic (tests, self-play,
// any run on the virtual clock): the same slices by nodes alone, and the
// thinking time turned into a node budget, so results do not depend on the
// machine's speed.
struct TSchnapsenSearchSettings {
  int mode = 0;                // 0 by the clock in use, 1 real time, 2 deterministic
  double nodesPerMs = 12.0;    // deterministic: nodes per millisecond of thinking time
  double frameRate = 60.0;     // frames per second the slice budget assumes
};
TSchnapsenSearchSettings& schnapsenSearchSettings();
bool schnapsenSearchDeterministic();

TBaumBuilder& baumBuilder();
// The talon the running search plays with (after the hidden cards were dealt);
// a node holds only how many of its cards are left.
const THand25& baumTalon();
void schnapsenSearchReset();           // baumReset
bool schnapsenPonderActive();
int schnapsenSearchSeat();
bool schnapsenSearchDone();

// The steps of a search, for the controller and the tests.
void baumStart(int depth);
bool baumSlice();  // true once the search is done
int baumBestChild();  // pool index of the best root child, -1 none
int baumSliceBudget(double frameRate);
std::string baumStatsText(bool comma);
// Processor milliseconds of the longest slice since this figure was last reset.
double& baumLongestSliceMs();
