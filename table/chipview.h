#pragma once
// Chips on the table of the chip games: every chip of every owner as a record
// on its stack, where it rests, and the one animation handler that flies chips
// between the stacks.
//
// The money itself is the ledger of core/chips.h: the games move amounts
// there and never wait for a chip. This view follows the ledger: whenever the
// ledger's counts and the chips on the table (resting, in flight or queued)
// differ, the difference is queued as single-chip flights, a chip of a kind
// that leaves one owner and reaches another flying straight across, the rest
// changed at the bank. The game's next step waits until the flights are done
// (tAnimationHandler::startMoves). Headless runs never fly: the view is
// rebuilt from the ledger when something asks to see it.
//
// Owners 1..16 as in the ledger; stacks 0..6 by chip type. Places are table
// units (502 to one GL unit), z the height above the table.
#include <cstdint>
#include <functional>
#include <string>

#include "core/piles.h"

constexpr int kChipSlotCount = 337;
constexpr int kChipQueueSize = 501;
constexpr int kChipAnimationSize = 181;

enum TChipState : uint8_t { csMoving = 0, csResting = 1, csLanded = 2, csReserved = 3 };
// How a chip travels: 1 a flight, 5 a marker's flight, 6 a slow fade to or
// from the bank outside the betting.
enum TChipMotion : uint8_t { cmTravel = 1, cmMarkerTravel = 5, cmBankFade = 6 };

struct TChip {
  uint8_t type = 5;
  int32_t slot = 0;
  int16_t value = 0;
  int32_t owner = 0;
  uint8_t stackType = 0;
  float shade = 1;
  uint8_t state = csReserved;
  int32_t animation = -1;
  int32_t face = 0;
  TPlacement offset;  // resting offset within its column
  TPlacement place;   // display place, written by the drawing
};

struct TChipStack {
  TChip chips[kChipSlotCount];
  int32_t count = 0;
  int32_t incoming = 0;
  TPlacement columnBase[3];
};

struct TChipOwner {
  TChipStack stacks[7];
  uint8_t kind = 1;  // 1 seat or bet box, 0 bank, 2 pot
  TPlacement anchor;
  TPlacement table;
  int32_t pendingRemovals = 0;
};

// The owner records, 1..16.
TChipOwner& chipOwner(int owner);

// What the view reads of the game, the settings and the window. Every hook
// has a stand-in, so the view runs in tests on its own.
struct TChipViewLink {
  std::function<int()> gameKind;
  std::function<int()> playerCount;
  std::function<int()> phase;
  std::function<float()> chipSize;       // the chip size factor of the settings
  std::function<bool()> lowQuality;      // graphics level 1 or lower
  std::function<float()> windowAspect;
  std::function<float()> animationSpeed; // the animation speed value of the settings
  std::function<int()> startingChips;    // the poker match's starting chips (bank fill)
  std::function<int()> blackjackDealer;  // the dealer's seat, 0 outside Blackjack
  std::function<float(int seat)> blackjackSeatAngle;
  std::function<const TPlacement&(int pile)> pileHome;  // a pile's home placement
  std::function<void(int effect, int owner)> playEffect;
  // The other seats' money shows as a label while the seat's panel shows:
  // its brightness 0..1 (a seat the tutorial's text names: 1), whether the
  // seat still plays, and its short name.
  std::function<float(int seat)> seatFade;
  std::function<bool(int seat)> seated;
  std::function<std::string(int seat)> seatName;
  // Headless: flights land at once, the view is rebuilt from the ledger when shown.
  std::function<bool()> instant;
};
TChipViewLink& chipViewLink();
void resetChipViewLink();

// ---- Layout ----------------------------------------------------------------------------
// Repeatable pseudo-random value in (-1, 1).
float chipJitter(int32_t a, int32_t b, int32_t c);
// The ordinal of a chip type (1..5, 10 for markers, 0 otherwise).
int chipOrdinal(int type);
// Column 0..2 of a slot (index -1: the top chip).
int chipColumn(int owner, int type, int index);
// Position of a slot within its column.
int indexInColumn(int slot, int owner);
// The owner's anchor, computed from its table placement.
TPlacement chipOwnerAnchor(int owner);
// Base of column 0..2 of the owner's stack of a type, before the chip size factor.
TPlacement chipStackBase(int owner, int type, int column);
// A chip's offset within its column (height, jitter, turn).
TPlacement chipOffset(int owner, int type, int slot, int column);
// Copies the owner's table placement from its seat pile.
void chipOwnerPlacement(int owner);
// Anchors and bases of the owners 1 .. player count + 8 anew (after a change of view).
bool layoutChipStacks();
// Every resting chip's offset anew.
void relayoutChips();
// Empties an owner's stacks and lays them out; the bank without keep is filled.
void resetChipView(int owner, bool keep);
// n resting chips on a stack: slot -1 on top, otherwise the last at that slot.
void addChips(int owner, int type, int n, int slot, int face);
// New face bits for the bank's chips, with all also the pot's and the seats'.
void randomizeChipFaces(bool all);
// Where a resting chip (or a chip that will rest at that slot) is shown.
TPlacement chipRestPlace(int owner, int type, int slot);
// Resting chips of a stack, less the single-chip moves queued from it; type 5:
// the value of all resting money chips less the queued moves' values.
int32_t chipsOnStack(int owner, int type);

// ---- Animation handler -----------------------------------------------------------------
struct TChipMove {
  int16_t from = 0, to = 0;
  int16_t amount = 0;  // the value of the one chip, -111 a marker
  uint8_t mode = 4;
  uint8_t single = 1;
};

struct TChipAnimation {
  uint8_t sourceOwner = 0, targetOwner = 0;
  uint16_t sourceIndex = 0, targetIndex = 0;
  uint8_t sourceType = 0, targetType = 0;
  uint8_t kind = cmTravel;
  float speed = 1;
  float progress = 0;
};

class tAnimationHandler {
 public:
  tAnimationHandler() { clear(); }
  // A new game: empties the running animations and the queue. Chips still on
  // their way (or waiting to follow the ledger) would stay half-moved, so the
  // table is then laid out at rest from the ledger.
  void reset();
  // Empties the running animations and the queue, nothing else.
  void clear();
  // Queues a move of one chip (the view only queues single chips: amounts are
  // composed by the ledger). False when nothing was queued.
  bool moveChips(int from, int to, int amount, bool single, int mode);
  // Starts queued flights; true when the chips are idle and the game may step.
  bool startMoves();
  // Advances every flight by the time since the last call; lands finished ones.
  bool tick();
  // No chip stack is ever picked: both find nothing.
  bool setHover(int pickName, bool flag);
  void clickStack() {}

  int32_t animationCount = 0;
  TChipAnimation animations[kChipAnimationSize];
  TChipMove chipQueue[kChipQueueSize];
  int32_t chipQueueCount = 0;
  uint32_t lastTick = 0;
  int32_t hover = 0;

 private:
  void startOne(const TChipMove& m);
  void land(int index);
  void removeAnimation(int index);
};

// The one handler, kept for the whole run.
tAnimationHandler& chipAnimation();

// ---- Following the ledger ----------------------------------------------------------------
// Everything anew from the ledger: the handler is reset, the stacks rebuilt at
// rest (new game, loaded game, headless display).
void rebuildChipView();
// The ledger changed: queue the flights that bring the table to it (the view
// is rebuilt instead when flights are instant).
void followChipLedger();
// Where the ledger reports its changes; installs the view as its listener.
void installChipView();

// The logic part of every chip drawing pass (pass 7 too): landed chips leave
// their old stacks, the chips above drop by one slot. Runs in the window and
// headless alike; the GL drawing never changes a stack.
void removeLandedChips();
