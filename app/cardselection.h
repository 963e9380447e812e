#pragma once
// Which card under the mouse (or under the keyboard focus of the info panel)
// the human may act on: the blocking conditions, the pick-cell cache, the
// playability filter and the keyboard targets. Pure decisions; the picking
// itself is handed in.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "table/picknames.h"

// What the message box on top is asking, by its purpose rather than its caption
// (the captions differ between the German and English text tables).
enum class TTopMessage : uint8_t { none, tolbGiveAway, tolbAutoFinish, invalidCard };

struct TSelInput {
  int cursorX = 0, cursorY = 0;   // window pixels
  float frameRate = 60;
  // Blocking conditions.
  int playState = 1;
  bool stencilTestEnabled = true;
  bool scoreListOnTop = false;
  bool netActive = false;
  bool gameMenuShown = false;
  float tolbLastTrickFade = 0;
  bool tolb = false;
  TTopMessage topMessage = TTopMessage::none;
  int phase = 4;
  // Picking.
  bool tutorialRunning = false;
  bool mouseTouched = true;
  bool takeAllowed = true;
  bool meldGame = false;          // Rommé and Canasta: no filter, no keyboard targets
  // Playability.
  int handCount = 0;              // cards of pile 1
  std::function<bool(int slot)> playable;
  int operatingAid = 2;
  // Keyboard targets.
  bool focusOnInfoPanel = false;  // the focus is shown and lies on the info panel
  int32_t focusedElement = 0;
  int32_t drawPileButtonId = 0;
  const std::array<int32_t, 55>* cardButtonIds = nullptr;  // 1..54 used
  int stockCount = 0;             // pile 11
  int tableCount = 0;             // pile 12
};

struct TSelState {
  TPickKey lastKey;
  int32_t hover = 0;
  int32_t centrePile = 0, centreSlot = 0;
  // The card of centrePile under the pointer while the question takes none
  // (centreSlot is then 0): a click on it is refused with the game's word.
  int32_t untakenSlot = 0;
  // The hand card under the pointer that the question lets no one play (a
  // card of the hand while only an answer is awaited): hover is then 0, and a
  // click on it is refused with the game's word.
  int32_t unplayedSlot = 0;
};

// A hover past this is a card of another seat's pile, not of the player's
// hand (the pick names of seat piles 2 to 10 decode so).
constexpr int32_t kOtherPileHover = 100;

// The picking: the hovered hand slot, writing the picked centre pile and slot.
using TPickFunction = std::function<int32_t(int x, int y, int32_t& centrePile, int32_t& centreSlot)>;

// Returns false when the pick was skipped for a resting cursor (every value kept).
bool performSelTests(const TSelInput& in, const TPickFunction& pick, TSelState& st);

// One lift the hover starts, or a selection sound.
struct TLiftAction {
  enum Kind : uint8_t { raise, lower, sound };
  Kind kind = raise;
  int pile = 0, slot = 0;  // slot 0: the top card
  int effect = 0;
  bool operator==(const TLiftAction&) const = default;
};

struct TLiftInput {
  bool waitingForCard = true;  // the table waits for the human's card
  bool multiSelect = false;
  bool oldMaid = false;
  int pickSeat = 1;
  int takeFrom = 0, takeFrom2 = 0;
  int operatingAid = 2;
  std::function<int(int pile)> count;
  std::function<bool(int pile, int slot)> moving;
  std::function<bool(int slot)> playable;
  // Old Maid: whether the player may draw from the hand `pile` now; a hand
  // he may not draw from raises no card under the pointer.
  std::function<bool(int pile)> mayDrawFrom;
  // Slots of the pick seat's hand that are lifted by the hover (flight mode 1).
  std::function<std::vector<int>()> hoverLifted;
  // The table pile 12 under the pointer (while cards are taken from it, and in
  // Hearts): with the meld layout whole melds rise, else single cards.
  bool hearts = false;
  bool meldLayout = false;
  std::function<int(int slot)> meldOf;                  // meld number of a card of pile 12, 0 none
  std::function<std::vector<int>(int meld)> meldSlots;  // pile-12 slots of a meld's cards, in place order
};

struct TLiftPicks {
  int32_t hover = 0;
  int32_t centrePile = 0, centreSlot = 0;
  int32_t prevCentrePile = 0, prevCentreSlot = 0;
};

// The lifts of the draw pile's top card and of the hovered hand card for one
// frame. `prevHover` is the raised hand slot, carried from frame to frame.
std::vector<TLiftAction> hoverLifts(const TLiftInput& in, TLiftPicks& picks, int32_t& prevHover);
