#pragma once
// The meld container: in Canasta, Rommé and Gin Rummy the melds lie as card
// records on the table pile 12 (the meld pile). The container groups those
// records into numbered melds (1..20 the local side, 21..60 the others),
// knows each meld's owner, prepares and completes lay-offs (possibly taking a
// joker back) and gives the table layout of the melds.
//
// Each card record of the meld pile also carries its meld number (hi) and its
// place in the meld (slot), so the container can be rebuilt from the pile.
// The container is part of a saved game except for the stacked marks.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/cardtypes.h"
#include "core/piles.h"

constexpr int kMeldCount = 60;
constexpr int kOwnMelds = 20;   // melds 1..20; 21..60 the other side
constexpr int kMeldPile = 12;
// Place code of a card that takes a joker's place in an arranged meld.
constexpr uint16_t kJokerPlaceCode = 444;

#pragma pack(push, 1)

struct TMeldEntry {
  int16_t index = 0;  // record 1..166 on the meld pile, 0 none
  int16_t spare = 0;
};

// One meld (laid out like a THand64).
struct TMeldSlot {
  TMeldEntry e[64];   // 0: entries 1..count
  int16_t count = 0;  // 256: highest place in use
  uint8_t owner = 0;  // 258: the seat that laid the meld
  uint8_t spare = 0;  // 259
};
static_assert(sizeof(TMeldSlot) == 260 && offsetof(TMeldSlot, count) == 256 && offsetof(TMeldSlot, owner) == 258);

class Tk12Container {
 public:
  TMeldSlot slots[kMeldCount];  // 0: melds 1..60
  // Counters (48 bytes, saved as one block).
  int32_t exchangeCardCode = 0;  // 15600: the card that takes the joker's slot (a TCard as int32)
  int32_t ownCount = 0;          // 15604
  int32_t otherCount = 0;        // 15608
  uint8_t layoffPending = 0;     // 15612: a lay-off is flying
  uint8_t exchange = 0;          // 15613: it takes a joker back
  uint8_t pad0[2] = {};          // 15614
  int32_t exchangePlace = 0;     // 15616: place of the replaced joker in the target meld
  int32_t exchangeCard = 0;      // 15620: meld-pile record of that joker
  float layoffProgress = 0;      // 15624
  int32_t layoffBase = 0;        // 15628: meld-pile count when the lay-off started
  int32_t target = 0;            // 15632: meld of the pending lay-off
  int32_t refPile = 0;           // 15636: the reference card whose speed drives the progress
  int32_t refSlot = 0;           // 15640
  int32_t lastTargetSlot = 0;    // 15644
  THand placesCopy;              // 15648
  THand handPositions;           // 16442: nr = hand position of each laid-off card
  THand newPlaces;               // 17236: the target's former cards, nr = place after the lay-off
  THand layoffList;              // 18030: the cards laid off, nr = place in the target meld
  // 18824: Canasta melds the layout laid as a stack (not saved); the layout
  // marks them while it computes placements.
  mutable uint8_t stacked[kMeldCount] = {};

  TMeldSlot& slot(int meld) { return slots[meld - 1]; }
  const TMeldSlot& slot(int meld) const { return slots[meld - 1]; }
  int16_t& entry(int meld, int place) { return slots[meld - 1].e[place - 1].index; }
  int16_t entry(int meld, int place) const { return slots[meld - 1].e[place - 1].index; }
  bool inUse(int meld) const {
    return (meld >= 1 && meld <= ownCount) || (meld > kOwnMelds && meld <= kOwnMelds + otherCount);
  }

  void clear();
  // Opens a meld for seat; 0 (logged) when that side has no free meld.
  int newMeld(int seat, int cardCount);
  int lastMeld(int seat) const;
  void seatMelds(int seat, THand& out) const;
  void teamMelds(int seat, THand& out) const;
  void meldHand(int meld, THand& out) const;
  void seatMeldCards(int seat, THand& out) const;
  void rebuildFromCards();
  void linkCards();
  void removeFromMeld(int meld, int place);
  bool canLayOff(const THand& selection, int meld) const;
  void prepareLayoff(const THand& selection, const THand& layoffList, const THand& arranged, int target,
                     bool exchange, int refPile, int refSlot, int lastTargetSlot);
  void finishLayoff();

  // Meld layout on the table.
  float meldGap() const;
  void meldCardPlacement(int meld, bool withLayoff, int mode, TPlacement& out) const;
  void layoffCardPlacement(int meld, int place, TCardPlacement& out, bool keepLow) const;
};
static_assert(offsetof(Tk12Container, exchangeCardCode) == 15600);
static_assert(offsetof(Tk12Container, exchangePlace) == 15616 && offsetof(Tk12Container, placesCopy) == 15648);
static_assert(offsetof(Tk12Container, stacked) == 18824);
static_assert(offsetof(Tk12Container, placesCopy) - offsetof(Tk12Container, exchangeCardCode) == 48);

#pragma pack(pop)

extern Tk12Container k12;

// Rommé and Gin Rummy: the selection and the meld arranged as one set or run,
// a card taking a joker's place marked with nr 444; empty when impossible.
void legenanhand(const Tk12Container& c, THand selection, int meld, THand& arranged, int hint);
// Canasta: the meld plus the selection, wild cards in front; empty unless valid.
void calegenanhand(const Tk12Container& c, THand selection, int meld, THand& arranged);

float meldCardScale();
float meldSpacing();
float liftCurve(float t);

// A flight into the meld pile as the layout sees it.
struct TMeldFlight {
  int meld = 0;
  int place = 0;
  TCard card{};
  float progress = 0;
};

// What the container asks of the game being played and of the table scene.
struct TMeldHooks {
  std::function<bool(const THand& cards, int player, bool strict, bool free)> isset;
  std::function<int32_t(const THand& hand)> rommeHandPoints;
  std::function<bool(const THand& hand, const THand& cards)> rommeRemainderAllowed;
  std::function<bool()> rommeLayOffAnyMeld;
  std::function<bool()> rommeLongSets;  // sets of more than four cards allowed
  std::function<bool(const THand& cards, int flag)> ismeldung;
  std::function<bool(TCard card)> canastaIsWild;
  std::function<bool(int seatA, int seatB)> canastaSameTeam;
  std::function<bool()> canastaTeamMode;
  std::function<int(int seat)> teamOf;
  std::function<bool()> ginFlag;
  std::function<const THand*()> ginLaidOffCards;  // cards laid off onto the opponent
  std::function<int()> akspieler;
  std::function<int()> cameraMode;       // 1 top view, 2 side view
  std::function<float()> windowAspect;   // the window's width / height; 0 when no window shows the table
  std::function<int()> cardSizeSetting;  // 1 "Mini", 2 medium
  std::function<bool()> tutorialRunning;
  std::function<bool()> meldView;        // ismeldview
  std::function<float()> sideViewLift;   // the game state's float of the side view
  std::function<void()> setksize;
  std::function<bool()> flatCards;       // the table scene asks for flat cards
  // Flights into the meld pile now under way (from the move queue).
  std::function<int(TMeldFlight* out, int max)> flights;
  // Points a flight elsewhere (the exchanging card to the joker's record).
  std::function<void(int pile, int slot, int newTargetIndex)> redirectFlight;
};

TMeldHooks& meldHooks();
void resetMeldHooks();
