/*
 * Keeps a picture of the chips on the table and brings it into line with the chip ledger by flying
 * single chips between stacks. A ledger change reaches followChipLedger, which compares counts and
 * queues moves. startMoves turns queued moves into flights, tick advances them, and land puts a
 * chip on its target and marks the source slot as landed. removeLandedChips must then run to close
 * those slots, because startMoves starts nothing from idle and reports busy while removals are
 * pending. Chips and flights refer to each other by index, so code that shifts a stack or the
 * flight array must mend both sides.
 */
#include "table/chipview.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/chips.h"
#include "core/gamekinds.h"
#include "framework/messagebox.h"
#include "platform/clock.h"
#include "platform/rng.h"

namespace {

constexpr float kPi = 3.14159265f;
// More chips of a kind than a stack holds are shown as a full stack.
constexpr int kShownPerStack = 300;

// Record 0 is a spare that chipOwner hands out for an invalid owner number. The array is built on
// first use, so it does not depend on the order of static initialisation.
TChipOwner* owners() {
  static std::unique_ptr<TChipOwner[]> o(new TChipOwner[kChipOwners + 1]);
  return o.get();
}

TChipViewLink& link() {
  static TChipViewLink l;
  return l;
}

// The ledger changed while flights were instant: the view is stale until shown.
bool viewStale = true;
// The ledger changed while chips were moving.
bool followPending = false;

// Owner numbers start at 1; 0 is rejected here although the array has a record for it.
bool validOwner(int owner) { return owner >= 1 && owner <= kChipOwners; }
bool validType(int type) { return type >= 0 && type < kChipTypes; }
bool isBlackjack() { return link().gameKind() == gkBlackjack; }
bool bankOrPot(int owner) { return owner == kChipBank || owner == kChipPot; }
// Chips per column before the next column starts: half as many at the bank and pot as at a seat or
// bet box.
int capacity(int owner) { return bankOrPot(owner) ? 33 : 66; }

// Turns the point counter-clockwise about the origin; only x and y are set.
TPlacement rotated(float x, float y, float degrees) {
  const float t = degrees * kPi / 180;
  TPlacement p;
  p.x = x * std::cos(t) - y * std::sin(t);
  p.y = x * std::sin(t) + y * std::cos(t);
  return p;
}

// Owner 1 and owners beyond the player count are not turned; the other seats turn with their table
// placement, half a circle round.
float ownerAngle(int owner) {
  if (owner == 1 || owner > link().playerCount()) return 0;
  return chipOwner(owner).table.a2 + 180;
}

// Resting chips of a stack (state resting).
int resting(const TChipStack& s) {
  // Adds the comparison as 0 or 1, so moving, landed and reserved slots do not count although they
  // lie below s.count.
  int n = 0;
  for (int i = 0; i < s.count; ++i) n += s.chips[i].state == csResting;
  return n;
}

}  // namespace

// An invalid owner yields the shared record 0 instead of an access outside the array, so callers
// that write should check the owner first.
TChipOwner& chipOwner(int owner) { return owners()[validOwner(owner) ? owner : 0]; }

TChipViewLink& chipViewLink() { return link(); }

// Fills every hook, because calling an empty std::function throws. Code that installs its own
// hooks must do so after this call, or they are overwritten.
void resetChipViewLink() {
  TChipViewLink& l = link();
  l.gameKind = [] { return int(gkPoker); };
  l.playerCount = [] { return 4; };
  l.phase = [] { return 0; };
  l.chipSize = [] { return 1.0f; };
  l.lowQuality = [] { return false; };
  l.windowAspect = [] { return 4.0f / 3.0f; };
  l.animationSpeed = [] { return 26.0f; };
  l.startingChips = [] { return 200; };
  l.blackjackDealer = [] { return 0; };
  l.blackjackSeatAngle = [](int) { return 95.0f; };
  // The explicit reference return type matters: without it the lambda would return a copy, and the
  // hook's reference would point at a dead temporary.
  l.pileHome = [](int pile) -> const TPlacement& { return pileAt(pile).homePlacement; };
  l.playEffect = [](int, int) {};
  l.instant = [] { return false; };
  l.seatFade = [](int) { return 0.0f; };
  l.seated = [](int) { return true; };
  l.seatName = [](int) { return std::string(); };
}

namespace {
struct TLinkInit {
  TLinkInit() { resetChipViewLink(); }
} linkInit;
}  // namespace

// ---- Layout ----------------------------------------------------------------------------

float chipJitter(int32_t a, int32_t b, int32_t c) {
  // 32-bit wrapping arithmetic, as the integers of the original table.
  const uint32_t sum = uint32_t(a) * 41237u + uint32_t(b) * 23157u + uint32_t(c) * 5171u +
                       uint32_t(int32_t(std::nearbyint(2000 * std::sin(a / 10.0)))) +
                       uint32_t(int32_t(std::nearbyint(4000 * std::sin(b / 10.0))));
  // The remainder takes the sign of the sum, so results run from -76/77 to 76/77. The unsigned sum
  // above wraps on overflow, where a signed one would be undefined.
  return float(int32_t(sum) % 77) / 77.0f;
}

// Types 0 to 4 become 1 to 5. Type 5 has no chip of its own and gives 0, like any unknown type.
int chipOrdinal(int type) { return type >= 0 && type <= 4 ? type + 1 : type == 6 ? 10 : 0; }

int chipColumn(int owner, int type, int index) {
  type &= 0x7f;
  if (!validOwner(owner) || !validType(type)) return 0;
  // On an empty stack this leaves -1, which the division and the clamp below turn into column 0.
  if (index < 0) index = chipOwner(owner).stacks[type].count - 1;
  // The third column takes all the rest: at a seat slot 140 gives 140 / 66 = 2, and slot 250 gives
  // 3, which is clamped to 2.
  return std::clamp(index / capacity(owner), 0, 2);
}

int indexInColumn(int slot, int owner) {
  const int cap = capacity(owner);
  // The third column is not wrapped but keeps growing: at a seat slot 200 is position 200 - 132 =
  // 68, above the usual 66.
  return slot < 2 * cap ? slot % cap : slot - 2 * cap;
}

// Bank and pot have fixed places. For the others the result depends on the table placement, so
// chipOwnerPlacement has to run first, as layoutOwner does.
TPlacement chipOwnerAnchor(int owner) {
  TPlacement a;
  const bool bj = isBlackjack();
  if (owner == kChipBank) {
    a.x = bj ? -210 : -570;
    a.y = bj ? 1250 : -50;
    return a;
  }
  if (owner == kChipPot) {
    a.x = 40;
    a.y = 520;
    return a;
  }
  const TPlacement& t = chipOwner(owner).table;
  const float x0 = t.x - 582, y0 = -t.z - 400;
  const float y1 = 0.55f * y0 + 0.16f * x0 - 200, x1 = 0.77f * x0 + 60;
  // A bet box belongs to seat owner - 8 and shares its table placement; at Blackjack the shift
  // away from the seat's money is turned by the seat's angle.
  if (owner > kChipPot) {
    a.x = x1;
    a.y = y1;
    if (bj) {
      const float f = link().blackjackSeatAngle(owner - 8) * kPi / 180;
      a.x += -150 * std::cos(f) + 200 * std::sin(f);
      a.y += 200 * std::cos(f) + 150 * std::sin(f);
      // The player's stake stands right of his cards, which step up to the
      // right from the box: in the box it lay on the second card's corner.
      if (owner - 8 == 1) a.x += 210;
    }
    return a;
  }
  if (owner == 1) {
    a.x = x1 + 520;
    a.y = y1 - 55;
    // At the betting table the player's cards step out to the right as he
    // draws: his money stands past the third card, not on it.
    if (bj) a.x += 60;
    return a;
  }
  // The limit is about 1.343, so a 4:3 window (1.333) takes the factor 1.5 and wider ones spread
  // the seats further out with 1.7.
  const float k = link().windowAspect() <= 4.03f / 3 ? 1.5f : 1.7f;
  a.x = k * x1 - 50;
  a.y = 1.95f * (y1 - 200);
  return a;
}

// Returns the base relative to the owner's anchor. chipRestPlace applies the chip size factor, so
// it must not be applied here as well.
TPlacement chipStackBase(int owner, int type, int column) {
  const int n = chipOrdinal(type);
  column = std::clamp(column, 0, 2);
  TPlacement p;
  if (owner == kChipBank) {
    if (isBlackjack()) {
      p.x = 88.0f * n;
      p.y = -88.0f * column;
    } else if (type == 6) {
      p.x = 125;
      p.y = -190;
    } else {
      // One row per type with further columns 90 to the left: type 0 lies at y = 225 and type 4 at
      // y = -135, or -150 in cent mode.
      p.x = 5.0f * n - 20 - 90.0f * column;
      p.y = (3.5f - n) * 90;
      if (n == 5 && isCentMode()) p.y -= 15;
    }
    return p;
  }
  if (type == 6) {
    p.x = owner == 1 ? 160 : -50;
    p.y = owner == 1 ? 10 : -160;
  } else if (n <= 2) {
    // Two rows: types 0 and 1 stand at x = -90 and 0 in the upper one, types 2 to 4 at x = -135,
    // -45 and 45 in the lower one.
    p.x = (n - 2) * 90.0f;
    p.y = 45;
  } else {
    p.x = (n - 4.5f) * 90;
    p.y = -45;
  }
  // Further columns stand beside the first, by type.
  static const float kColumn[5][2][2] = {{{-95, -24}, {-58, 56}},
                                          {{95, -24}, {58, 56}},
                                          {{33, -74}, {33, -74}},
                                          {{33, -74}, {0, 0}},
                                          {{0, 0}, {0, 0}}};
  // The table has rows for types 0 to 4 only, so the type check also keeps markers from reading
  // past its end.
  if (column > 0 && type <= 4) {
    p.x += kColumn[type][column - 1][0];
    p.y += kColumn[type][column - 1][1];
  }
  if (owner > kChipPot && isBlackjack()) {
    // The bet boxes: the stacks in a small fan towards the seat's box.
    const float r = 100;
    static const float kBox[5][2] = {{0, 0}, {0.5f, 0.75f}, {-0.5f, 0.75f}, {0.9f, 0}, {2, 0}};
    // From here the box has its own layout and p is dropped; types without a row in kBox start
    // from the middle of the fan.
    float a = type <= 4 ? kBox[type][0] * r : 0, b = type <= 4 ? kBox[type][1] * r : 0;
    const int seat = owner - 8;
    if (seat != link().blackjackDealer()) {
      if (seat == 1) b += 0.2f * r;
      else if (seat == link().playerCount()) b += 0.15f * r;
      else b -= 0.1f * r;
    }
    const float f = link().blackjackSeatAngle(seat) * kPi / 180;
    TPlacement q;
    // Turns the fan clockwise by the seat's angle, the opposite sense to rotated().
    q.x = a * std::cos(f) + b * std::sin(f);
    q.y = b * std::cos(f) - a * std::sin(f);
    return q;
  }
  // The columns were laid out as seen from owner 1; turning them makes each other seat's stacks
  // face that seat.
  if (owner <= link().playerCount()) {
    const TPlacement r = rotated(p.x, p.y, ownerAngle(owner));
    p.x = r.x;
    p.y = r.y;
  }
  return p;
}

TPlacement chipOffset(int owner, int type, int slot, int column) {
  TPlacement p;
  const int cap = capacity(owner);
  // Columns 0 to 2 count height from the column's own first slot. Values 3 and 4 are markers'
  // special cases and use the slot itself as the height.
  const int pos = column >= 3 ? slot : slot - std::min(column, 2) * cap;
  const float size = link().chipSize();
  float thick = isCentMode() ? 0.0123f : 0.015f;
  if (column == 3) thick = 0.012f * 1.2f;
  // The chip size factor is already in this height. At size 1, position 10 outside cent mode lies
  // 10 * 0.015 * 502 = 75.3 above the table.
  p.z = float(pos) * size * thick * 502;
  if (!link().lowQuality()) {
    if (pos > 0) {
      // Dividing by 3 gives three neighbouring chips the same shift, so a column leans in small
      // groups. Position 0 stays exactly on the base.
      const float j = chipJitter(pos / 3, owner, 0);
      p.x = 5 * j - 2.5f;
      p.y = 3.5f * j - 1.5f;
    }
    // The turn differs from position to position and stays between -42 and 14 degrees, since the
    // jitter lies in (-1, 1).
    p.a3 = 28 * chipJitter(2 * pos, owner, 0) - 14;
  }
  // Coins differ in thickness, so the height is scaled by type: type 3 at position 10 and size 1
  // lies at 61.7 * 1.082 = 66.8.
  static const float kCoin[4] = {0.759f, 0.877f, 0.973f, 1.082f};
  if (isCentMode() && type >= 0 && type <= 3) p.z *= kCoin[type];
  return p;
}

void chipOwnerPlacement(int owner) {
  if (!validOwner(owner)) return;
  TChipOwner& o = chipOwner(owner);
  // Copies what the seat holds now, so the seat must have been placed before its box.
  if (owner > kChipPot) {
    o.table = chipOwner(owner - 8).table;
    return;
  }
  o.table = link().pileHome(owner);
  if (isBlackjack()) {
    o.table.x = 1.6f * o.table.x - 315;
    // Uses the x just changed above, so the two lines must keep their order: a home of x = 100, z
    // = 100 becomes x = -155, then z = 210 - 21.7 + 320 = 508.3.
    o.table.z = 2.1f * o.table.z + 0.14f * o.table.x + 320;
  }
}

namespace {

// The order counts: the anchor is computed from the placement. Bank and pot skip the placement
// because their anchors are fixed.
void layoutOwner(int owner) {
  TChipOwner& o = chipOwner(owner);
  if (owner != kChipBank && owner != kChipPot) chipOwnerPlacement(owner);
  o.anchor = chipOwnerAnchor(owner);
  for (int t = 0; t < kChipTypes; ++t)
    for (int c = 0; c < 3; ++c) o.stacks[t].columnBase[c] = chipStackBase(owner, t, c);
}

// The one place that picks the column for a chip's offset. Markers pile up in one column at the
// bank, while elsewhere each lies flat at height 0 whatever its slot.
TPlacement offsetOf(int owner, int type, int slot) {
  if (type == 6) {
    if (owner == kChipBank) return chipOffset(owner, type, slot, 3);
    return chipOffset(owner, type, 0, 4);
  }
  return chipOffset(owner, type, slot, chipColumn(owner, type, slot));
}

std::vector<int> owners1To(int last) {
  std::vector<int> v;
  for (int o = 1; o <= std::min(last, kChipOwners); ++o) v.push_back(o);
  return v;
}

}  // namespace

bool layoutChipStacks() {
  // The seats first: the bet boxes copy their placement.
  for (int o : owners1To(link().playerCount() + 8)) layoutOwner(o);
  return true;
}

// Offsets are stored when a chip is added, so a new chip size, quality level or coin mode shows on
// existing chips only after this. It covers every slot below count, whatever its state.
void relayoutChips() {
  for (int o : owners1To(link().playerCount() + 8))
    for (int t = 0; t < kChipTypes; ++t) {
      TChipStack& s = chipOwner(o).stacks[t];
      for (int i = 0; i < s.count; ++i) s.chips[i].offset = offsetOf(o, t, i);
    }
}

void addChips(int owner, int type, int n, int slot, int face) {
  if (!validOwner(owner) || !validType(type) || n <= 0) return;
  TChipStack& s = chipOwner(owner).stacks[type];
  // Keeps a stack at 319 chips at most. The whole request is dropped without a report, not cut
  // down to what fits.
  if (s.count >= 320 - n) return;
  int first;
  if (slot < 0) {
    first = s.count;
    s.count += n;
  } else if (slot >= s.count) {
    if (slot >= 320) return;
    // Flights may land out of order, so slots below the landing one are held as reserved. With
    // count 5 and one chip for slot 8, slots 5 to 7 are reserved and count becomes 9; later
    // landings fill the gaps.
    for (int i = s.count; i <= slot - n; ++i) {
      s.chips[i] = TChip{};
      s.chips[i].slot = i;
      s.chips[i].state = csReserved;
    }
    s.count = slot + 1;
    first = slot - n + 1;
  } else {
    first = std::max(0, slot - n + 1);
  }
  const bool low = link().lowQuality();
  for (int i = first; i < first + n && i < kChipSlotCount; ++i) {
    TChip& c = s.chips[i];
    // land() writes a marker's value into the target slot before calling this, so it has to be
    // saved before the record is cleared.
    const int16_t markerValue = c.value;
    c = TChip{};
    c.type = uint8_t(type);
    c.stackType = uint8_t(type);
    c.slot = i;
    c.owner = owner;
    c.value = type == 6 ? markerValue : int16_t(chipValue(type));
    c.state = csResting;
    c.animation = -1;
    c.face = face;
    // A steady shade per slot: the chips keep their look from frame to frame
    // and no game random number is spent on them.
    c.shade = type == 6 ? 1.0f : low ? 0.95f : 0.8f + 0.2f * std::fabs(chipJitter(i, owner, type + 7));
    c.offset = offsetOf(owner, type, i);
  }
}

// Sets the counts to zero but leaves the handler's flights alone. Flights that touch this owner
// must be cleared first, as rebuildChipView does, or their indices point at stale slots.
void resetChipView(int owner, bool keep) {
  if (!validOwner(owner)) return;
  TChipOwner& o = chipOwner(owner);
  o.kind = owner == kChipBank ? 0 : owner == kChipPot ? 2 : 1;
  o.pendingRemovals = 0;
  for (auto& s : o.stacks) {
    s.count = 0;
    s.incoming = 0;
  }
  layoutOwner(owner);
  if (owner != kChipBank || keep) return;
  const int p = link().playerCount();
  int fill[5];
  if (isBlackjack()) {
    const int f[5] = {67 + 14 * p, 47 + 7 * p, 65 + 6 * p, 44 + 6 * p, 33 + 5 * p};
    std::copy(f, f + 5, fill);
  } else {
    switch (link().startingChips()) {
      case 100: {
        const int f[5] = {15 * p + 27, 15 * p + 26, 5 * p / 2 + 14, 5 * p / 3 + 10, 5};
        std::copy(f, f + 5, fill);
        break;
      }
      case 200: {
        // With four players this gives 88, 81, 63, 13 and 6 chips of types 0 to 4.
        const int f[5] = {12 * p + 40, 12 * p + 33, 12 * p + 15, 2 * p + 5, 6};
        std::copy(f, f + 5, fill);
        break;
      }
      case 400: {
        const int f[5] = {52 * p + 86, 52 * p + 71, 52 * p + 30, 26 * p + 10, 19};
        std::copy(f, f + 5, fill);
        break;
      }
      case 800: {
        // These sums can pass what a stack may hold: four players give 900 chips of type 0, which
        // the minimum below cuts to 300.
        const int f[5] = {182 * p + 172, 182 * p + 142, 182 * p + 60, 52 * p + 20, 38};
        std::copy(f, f + 5, fill);
        break;
      }
      default: {
        const int b = link().startingChips() / 50;
        // Scales with the starting chips in steps of 50: 1000 chips and four players give b = 20
        // and a fill of 179, 152, 124, 94 and 13.
        const int f[5] = {2 * p * (b + 2) + 3, int(std::nearbyint(1.4 * p)) * (b + 3) + 14, p * (b + 3) + 32,
                          p * b + 14, b / 2 + 3};
        std::copy(f, f + 5, fill);
      }
    }
  }
  // A stack holds 319 chips; the bank tops itself up when it runs short.
  for (int t = 0; t < 5; ++t) addChips(kChipBank, t, std::min(fill[t], 300), -1, 0);
  randomizeChipFaces(false);
}

void randomizeChipFaces(bool all) {
  // Faces are looks only, so they draw from the cosmetic generator and leave the game's random
  // sequence untouched.
  auto& rng = kt::cosmeticRandom();
  std::vector<int> list{kChipBank};
  if (all) {
    list.push_back(kChipPot);
    for (int o = 1; o <= link().playerCount(); ++o) list.push_back(o);
  }
  for (int o : list)
    for (auto& s : chipOwner(o).stacks)
      for (int i = 0; i < s.count; ++i) s.chips[i].face = rng.below(2);
}

// Adds anchor, scaled column base and offset. The type must be 0 to 6, because it indexes the
// stacks unchecked.
TPlacement chipRestPlace(int owner, int type, int slot) {
  const TChipOwner& o = chipOwner(owner);
  const TChipStack& s = o.stacks[type];
  const float size = link().chipSize();
  const int column = type == 6 ? 0 : chipColumn(owner, type, slot);
  // A slot that holds a chip uses its stored offset; a free or reserved slot, such as a flight's
  // target, gets the offset the chip will have there.
  const TPlacement off = slot >= 0 && slot < s.count && s.chips[slot].state != csReserved ? s.chips[slot].offset
                                                                                       : offsetOf(owner, type, slot);
  const TPlacement& b = s.columnBase[column];
  TPlacement p = off;
  p.x += o.anchor.x + size * b.x;
  p.y += o.anchor.y + size * b.y;
  p.z += o.anchor.z + size * b.z;
  return p;
}

int32_t chipsOnStack(int owner, int type) {
  if (!validOwner(owner)) return 0;
  const tAnimationHandler& h = chipAnimation();
  if (type == 5) {
    int32_t sum = 0;
    for (int t = 0; t < kChipMoneyTypes; ++t) sum += resting(chipOwner(owner).stacks[t]) * chipValue(t);
    // Queued chips still rest on their stack until startOne picks them, so they are taken off here
    // to avoid promising the same chip twice.
    for (int i = 0; i < h.chipQueueCount; ++i)
      if (h.chipQueue[i].single && h.chipQueue[i].from == owner && h.chipQueue[i].amount > 0)
        sum -= h.chipQueue[i].amount;
    return sum;
  }
  if (!validType(type)) return 0;
  int32_t n = resting(chipOwner(owner).stacks[type]);
  const int value = type == 6 ? -111 : chipValue(type);
  for (int i = 0; i < h.chipQueueCount; ++i)
    if (h.chipQueue[i].single && h.chipQueue[i].from == owner && h.chipQueue[i].amount == value) --n;
  return n;
}

// ---- Animation handler -----------------------------------------------------------------

tAnimationHandler& chipAnimation() {
  static tAnimationHandler h;
  return h;
}

// Moving chips and incoming counts stay as they are, so a caller has to rebuild the view or mark
// it stale afterwards.
void tAnimationHandler::clear() {
  animationCount = 0;
  chipQueueCount = 0;
  followPending = false;
}

void tAnimationHandler::reset() {
  // Read before clear(), which wipes these very signs. A table already at rest is left as it
  // stands.
  bool unsettled = animationCount > 0 || chipQueueCount > 0 || followPending;
  for (int o = 1; o <= kChipOwners; ++o) unsettled = unsettled || chipOwner(o).pendingRemovals > 0;
  clear();
  if (!unsettled) return;
  viewStale = true;
  if (!link().instant()) rebuildChipView();
}

bool tAnimationHandler::setHover(int pickName, bool) {
  hover = pickName;
  return false;
}

namespace {

// Makes room for k new chips at the bottom of the bank's stack: every chip
// moves up, and the flights from and to that stack keep their chips.
void growBankBottom(tAnimationHandler& h, int type, int k) {
  TChipStack& s = chipOwner(kChipBank).stacks[type];
  if (k <= 0 || s.count + s.incoming + k >= 320) return;
  // Runs from the top down so that no chip is overwritten before it has been copied.
  for (int i = s.count - 1; i >= 0; --i) {
    s.chips[i + k] = s.chips[i];
    s.chips[i + k].slot = i + k;
  }
  for (int a = 0; a < h.animationCount; ++a) {
    TChipAnimation& an = h.animations[a];
    // A flight finds its chips by slot, so its indices move too: with k = 2 a flight from slot 5
    // now starts at slot 7.
    if (an.sourceOwner == kChipBank && an.sourceType == type) an.sourceIndex = uint16_t(an.sourceIndex + k);
    if (an.targetOwner == kChipBank && an.targetType == type) an.targetIndex = uint16_t(an.targetIndex + k);
  }
  const int oldCount = s.count;
  // With count at 0 addChips fills slots 0 to k - 1; the true count is put back right after, and
  // the chips above are untouched.
  s.count = 0;
  addChips(kChipBank, type, k, -1, 0);
  s.count = oldCount + k;
  for (int i = 0; i < s.count; ++i) s.chips[i].offset = offsetOf(kChipBank, type, i);
}

// Takes k resting chips off the bottom of the bank's stack (a stack holds 319
// chips, and the bank keeps being paid); flights keep their chips.
void shrinkBankBottom(tAnimationHandler& h, int type, int k) {
  TChipStack& s = chipOwner(kChipBank).stacks[type];
  k = std::min(k, s.count);
  // If one of the bottom k chips is moving, landed or reserved, nothing is removed, since a flight
  // or a pending removal may still need that slot.
  for (int i = 0; i < k; ++i)
    if (s.chips[i].state != csResting) return;
  for (int i = k; i < s.count; ++i) {
    s.chips[i - k] = s.chips[i];
    s.chips[i - k].slot = i - k;
    s.chips[i - k].offset = offsetOf(kChipBank, type, i - k);
  }
  s.count -= k;
  for (int a = 0; a < h.animationCount; ++a) {
    TChipAnimation& an = h.animations[a];
    // Cannot fall below zero: the bottom k slots were all resting, so flights start from or aim at
    // slots k and above.
    if (an.sourceOwner == kChipBank && an.sourceType == type) an.sourceIndex = uint16_t(an.sourceIndex - k);
    if (an.targetOwner == kChipBank && an.targetType == type) an.targetIndex = uint16_t(an.targetIndex - k);
  }
}

}  // namespace

bool tAnimationHandler::moveChips(int from, int to, int amount, bool single, int mode) {
  if (!(amount > 0 || amount == -111)) return false;
  if (!validOwner(from) || !validOwner(to) || chipQueueCount >= kChipQueueSize) return false;
  const int type = chipTypeOfValue(amount);
  if (single && (type == 5)) return false;
  if (!single && to != kChipBank && (from != kChipBank || link().phase() == 2)) link().playEffect(21, from);
  if (from == kChipBank && single) {
    int queued = 0;
    for (int i = 0; i < chipQueueCount; ++i)
      queued += chipQueue[i].single && chipQueue[i].from == kChipBank && chipQueue[i].amount == amount;
    // The 1 stands for the chip asked for now. With 3 resting and 3 already queued, free is -1 and
    // one new chip is pushed in at the bottom, so a chip is there for each move.
    const int free = resting(chipOwner(kChipBank).stacks[type]) - 1 - queued;
    if (free < 0) growBankBottom(*this, type, -free);
  }
  if (amount != -111 && from != kChipBank && single && chipsOnStack(from, type) < 1)
    messageBox("ACHTUNG! Fehler: ChipMove Inkonsistenz at " + std::to_string(from) + ":" +
               std::to_string(chipTotal(from)) + "<" + std::to_string(amount));
  // The queue is used as a stack: startMoves takes moves from the end, so the move queued last
  // starts first.
  TChipMove& m = chipQueue[chipQueueCount++];
  m.from = int16_t(from);
  m.to = int16_t(to);
  m.amount = int16_t(amount);
  m.mode = uint8_t(mode);
  m.single = single ? 1 : 0;
  return true;
}

void tAnimationHandler::startOne(const TChipMove& m) {
  const int type = chipTypeOfValue(m.amount);
  TChipStack& src = chipOwner(m.from).stacks[type];
  int slot = -1;
  // Takes the highest resting chip, passing over those already moving or landed.
  for (int i = src.count - 1; i >= 0; --i)
    if (src.chips[i].state == csResting) {
      slot = i;
      break;
    }
  TChipStack& dst = chipOwner(m.to).stacks[type];
  // Makes room before the full-stack check below, so the bank can go on taking chips.
  if (m.to == kChipBank && dst.count + dst.incoming >= 300) shrinkBankBottom(*this, type, 150);
  if (slot >= 0 && (dst.count + dst.incoming >= 319 || animationCount >= kChipAnimationSize)) {
    // No room on the target: the chip goes straight to the bank's supply.
    src.chips[slot].state = csLanded;
    ++chipOwner(m.from).pendingRemovals;
    return;
  }
  if (slot < 0) {
    messageBox("ATTENTION! Error: Stack:ChipType:Idx-Downcount invalid Index at " + std::to_string(m.from) + ":" +
               std::to_string(chipOrdinal(type)) + ":" + std::to_string(slot));
    return;
  }
  int target = dst.count + dst.incoming;
  ++dst.incoming;
  // The chip started last lands lowest.
  for (int a = 0; a < animationCount; ++a) {
    TChipAnimation& an = animations[a];
    if (an.sourceOwner == m.from && an.sourceType == type && an.targetOwner == m.to && an.targetType == type &&
        an.targetIndex < target)
    {
      // Swaps targets with earlier flights on the same route. Three chips sent to an empty stack
      // end with targets 2, 1 and 0: the first, taken from the top, lands on top again.
      const int lower = an.targetIndex;
      an.targetIndex = uint16_t(target);
      target = lower;
    }
  }
  TChipAnimation& an = animations[animationCount];
  an = TChipAnimation{};
  an.sourceOwner = uint8_t(m.from);
  an.targetOwner = uint8_t(m.to);
  an.sourceIndex = uint16_t(slot);
  an.targetIndex = uint16_t(target);
  an.sourceType = an.targetType = uint8_t(type);
  const bool bank = m.from == kChipBank || m.to == kChipBank;
  // The fade is used only for moves with mode 2 that touch the bank outside phase 2; markers have
  // their own kind and fly at 0.7 of the speed.
  an.kind = m.amount == -111 ? cmMarkerTravel : bank && link().phase() != 2 && m.mode == 2 ? cmBankFade : cmTravel;
  an.progress = 0;
  an.speed = 1.5f * link().animationSpeed() * (m.amount == -111 ? 0.7f : 1.0f);
  // The chip points at its flight and the flight at the chip's slot. removeAnimation and
  // removeLandedChips keep this pair in step.
  src.chips[slot].animation = animationCount;
  src.chips[slot].state = csMoving;
  ++animationCount;
}

bool tAnimationHandler::startMoves() {
  if (link().gameKind() != gkPoker && link().gameKind() != gkBlackjack) return true;
  bool idle = animationCount == 0;
  if (idle) {
    // Landed chips still occupy their old slots, so nothing starts from idle until
    // removeLandedChips has closed them.
    for (int o = 1; o <= kChipOwners; ++o)
      if (chipOwner(o).pendingRemovals >= 1) return false;
    // A change of the ledger while chips flew is shown once they are down.
    if (followPending && chipQueueCount == 0) followChipLedger();
  }
  // Normally a batch waits until the last one is down. In phase 2 new flights may join while fewer
  // than 120 are running.
  if ((idle || link().phase() == 2) && chipQueueCount >= 1 && animationCount < 120) {
    idle = false;
    int lastTo = -1;
    while (chipQueueCount >= 1) {
      const TChipMove m = chipQueue[--chipQueueCount];
      lastTo = m.to;
      if (m.single) startOne(m);
      // Stops at 180 flights. From 120 on, the next check ends the batch as soon as the target
      // owner changes, so chips for one owner are kept together where possible.
      if (chipQueueCount < 1 || !chipQueue[chipQueueCount - 1].single || animationCount >= 180) break;
      if (animationCount >= 120 && chipQueue[chipQueueCount - 1].to != lastTo) break;
    }
  }
  return idle && chipQueueCount == 0;
}

void tAnimationHandler::removeAnimation(int index) {
  for (int a = index; a < animationCount - 1; ++a) {
    animations[a] = animations[a + 1];
    const TChipAnimation& an = animations[a];
    // Each later flight moves down one index, so its source chip must learn the new one.
    chipOwner(an.sourceOwner).stacks[an.sourceType].chips[an.sourceIndex].animation = a;
  }
  --animationCount;
}

void tAnimationHandler::land(int index) {
  // A copy, because removeAnimation overwrites this entry with the next flight.
  const TChipAnimation an = animations[index];
  TChip& from = chipOwner(an.sourceOwner).stacks[an.sourceType].chips[an.sourceIndex];
  TChipStack& dst = chipOwner(an.targetOwner).stacks[an.targetType];
  if (an.targetType == 6 && an.targetIndex < kChipSlotCount) dst.chips[an.targetIndex].value = from.value;
  // The source chip keeps its slot for now, so indices held by other flights stay valid until
  // removeLandedChips closes the gap.
  from.state = csLanded;
  from.animation = -1;
  ++chipOwner(an.sourceOwner).pendingRemovals;
  addChips(an.targetOwner, an.targetType, 1, an.targetIndex, from.face);
  --dst.incoming;
  const bool toBank = an.targetOwner == kChipBank;
  const bool fromBankOutsideBetting = an.sourceOwner == kChipBank && link().phase() != 2;
  // Sounds once per group, when the last chip on its way to this stack is down; fades, chips to
  // the bank and payouts from it outside phase 2 are silent.
  if (dst.incoming == 0 && an.kind != cmBankFade && !toBank && !fromBankOutsideBetting)
    link().playEffect(isCentMode() && an.targetType != 6 ? 30 : 20, an.targetOwner);
  removeAnimation(index);
}

bool tAnimationHandler::tick() {
  const uint32_t now = kt::getTickCount();
  // Unsigned subtraction survives a wrap of the clock. The cap of 300 ms keeps flights from
  // jumping to their end after a long pause.
  const uint32_t dt = std::min<uint32_t>(now - lastTick, 300);
  lastTick = now;
  const float f = float(dt) / 6000.0f;
  const int kind = link().gameKind();
  if (kind != gkPoker && kind != gkBlackjack) return true;
  for (int a = 0; a < animationCount;) {
    TChipAnimation& an = animations[a];
    if (an.kind == cmBankFade) {
      // A fade runs evenly: at animation speed 26 (speed 39) a 20 ms tick adds 0.065, so it ends
      // after 16 ticks.
      an.progress += 0.5f * f * an.speed;
    } else {
      const float p = an.progress;
      // Slow at both ends and fastest in the middle: the factor is 0.14 at the start and 0.78
      // halfway. The added 0.04 keeps a flight moving where the sine is near zero.
      an.progress += f * an.speed * std::min(0.78f, std::sin(3.14159f * p) + 0.04f + 0.1f * (1 - p));
    }
    if (an.progress >= 1.0f) {
      // land removes entry a and the next flight takes its index, so a must not advance.
      land(a);
      continue;
    }
    ++a;
  }
  return true;
}

// ---- Following the ledger ----------------------------------------------------------------

void rebuildChipView() {
  chipAnimation().clear();
  // The bank is passed keep = false and so gets its computed fill; its stacks do not come from the
  // ledger.
  for (int o = 1; o <= kChipOwners; ++o) resetChipView(o, o != kChipBank);
  for (int o = 1; o <= kChipOwners; ++o) {
    if (o == kChipBank) continue;
    for (int t = 0; t < kChipMoneyTypes; ++t) addChips(o, t, std::min(chipCount(o, t), kShownPerStack), -1, 0);
  }
  randomizeChipFaces(true);
  viewStale = false;
}

namespace {

// Chips the owner will hold once everything queued and in flight has landed.
void eventualCounts(int have[kChipOwners + 1][kChipMoneyTypes]) {
  const tAnimationHandler& h = chipAnimation();
  for (int o = 1; o <= kChipOwners; ++o)
    for (int t = 0; t < kChipMoneyTypes; ++t) {
      const TChipStack& s = chipOwner(o).stacks[t];
      // A chip in flight is not resting at its source, so it counts once, at its target, through
      // incoming.
      have[o][t] = resting(s) + s.incoming;
    }
  for (int i = 0; i < h.chipQueueCount; ++i) {
    const TChipMove& m = h.chipQueue[i];
    const int t = chipTypeOfValue(m.amount);
    if (!m.single || t >= kChipMoneyTypes) continue;
    --have[m.from][t];
    ++have[m.to][t];
  }
}

}  // namespace

void followChipLedger() {
  if (link().instant()) {
    viewStale = true;
    return;
  }
  // Flights starting from a stale view would set out from wrong stacks, so the view is rebuilt at
  // rest instead.
  if (viewStale) {
    rebuildChipView();
    return;
  }
  tAnimationHandler& h = chipAnimation();
  // Chips are taken only from stacks at rest: a chip still on its way to the
  // owner that must give it could not be found.
  bool busy = h.animationCount > 0 || h.chipQueueCount > 0;
  for (int o = 1; o <= kChipOwners && !busy; ++o) busy = chipOwner(o).pendingRemovals > 0;
  // Remembers the change; startMoves calls this function again once the chips are down.
  followPending = busy;
  if (busy) return;
  int have[kChipOwners + 1][kChipMoneyTypes];
  eventualCounts(have);
  int needed = 0;
  int diff[kChipOwners + 1][kChipMoneyTypes] = {};
  for (int o = 1; o <= kChipOwners; ++o)
    for (int t = 0; t < kChipMoneyTypes; ++t)
      if (o != kChipBank) {
        // Compared with the count that can be shown, so amounts above 300 chips of a type cause no
        // flights.
        diff[o][t] = std::min(chipCount(o, t), kShownPerStack) - have[o][t];
        // An upper bound on the moves: a chip going straight from one owner to another is counted
        // twice here but needs one move.
        needed += std::abs(diff[o][t]);
      }
  if (needed == 0) return;
  if (h.chipQueueCount + needed > kChipQueueSize - 1) {
    // More than the queue holds: the table shows the new state at once.
    rebuildChipView();
    return;
  }
  // An owner that both gives and takes chips has changed money at the bank.
  bool changes[kChipOwners + 1] = {};
  for (int o = 1; o <= kChipOwners; ++o) {
    bool gives = false, takes = false;
    for (int t = 0; t < kChipMoneyTypes; ++t) {
      gives = gives || diff[o][t] < 0;
      takes = takes || diff[o][t] > 0;
    }
    changes[o] = gives && takes;
  }
  // Types are queued from high to low, and because the queue is emptied from its end, the low
  // types start first.
  for (int t = kChipMoneyTypes - 1; t >= 0; --t) {
    const int value = chipValue(t);
    int src = 1, dst = 1;
    while (true) {
      while (src <= kChipOwners && diff[src][t] >= 0) ++src;
      while (dst <= kChipOwners && diff[dst][t] <= 0) ++dst;
      if (src > kChipOwners || dst > kChipOwners) break;
      // If one owner lacks two chips of a type and two others have one too many each, both fly
      // straight across and the bank is not involved.
      h.moveChips(src, dst, value, true, 4);
      ++diff[src][t];
      --diff[dst][t];
    }
    for (int o = 1; o <= kChipOwners; ++o) {
      // What found no partner goes to or comes from the bank. The bank's own diff stays 0, so it
      // never sends chips to itself.
      for (; diff[o][t] < 0; ++diff[o][t]) h.moveChips(o, kChipBank, value, true, changes[o] ? 2 : 4);
      for (; diff[o][t] > 0; --diff[o][t]) h.moveChips(kChipBank, o, value, true, changes[o] ? 2 : 4);
    }
  }
}

void installChipView() {
  setChipLedgerListener([](bool whole) {
    // A wholly changed ledger is not worth flying: running flights are dropped and the table is
    // rebuilt, at once or, in instant mode, when removeLandedChips next runs.
    if (whole) {
      viewStale = true;
      chipAnimation().clear();
      if (!link().instant()) rebuildChipView();
      return;
    }
    followChipLedger();
  });
}

void removeLandedChips() {
  if (viewStale && link().instant()) rebuildChipView();
  tAnimationHandler& h = chipAnimation();
  for (int o = 1; o <= kChipOwners; ++o) {
    TChipOwner& owner = chipOwner(o);
    if (owner.pendingRemovals <= 0) continue;
    for (int t = 0; t < kChipTypes; ++t) {
      TChipStack& s = owner.stacks[t];
      for (int i = 0; i < s.count; ++i) {
        if (s.chips[i].state != csLanded) continue;
        --owner.pendingRemovals;
        // Away from the bank a marker's slot is kept as reserved, so the markers above it stay in
        // their places.
        if (t == 6 && o != kChipBank) {
          s.chips[i].state = csReserved;
          continue;
        }
        for (int j = i; j < s.count - 1; ++j) {
          s.chips[j] = s.chips[j + 1];
          s.chips[j].slot = j;
          // Only resting chips drop to the new height; a moving chip keeps the offset it set out
          // from.
          if (s.chips[j].state == csResting) s.chips[j].offset = offsetOf(o, t, j);
          if (s.chips[j].animation >= 0) h.animations[s.chips[j].animation].sourceIndex = uint16_t(j);
        }
        --s.count;
        for (int a = 0; a < h.animationCount; ++a) {
          TChipAnimation& an = h.animations[a];
          // Flights aimed above the gap must land one slot lower, or they would leave a hole in
          // the stack.
          if (an.targetOwner == o && an.targetType == t && an.targetIndex > i) --an.targetIndex;
        }
        // The next chip has moved into slot i, so the slot is looked at again; two landed chips in
        // a row would otherwise leave one behind.
        --i;
      }
    }
    owner.pendingRemovals = std::max(owner.pendingRemovals, 0);
  }
}
