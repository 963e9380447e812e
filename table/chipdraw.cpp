#include "table/chipdraw.h"

#include <algorithm>
#include <cmath>

#include "core/chips.h"
#include "core/gamekinds.h"
#include "table/chipview.h"

namespace {

constexpr float kPi = 3.14159f;
// Height of the table top in the chip frame, table units.
constexpr float kTableTop = 266;

bool bankOrPot(int owner) { return owner == kChipBank || owner == kChipPot; }

// Segments of a chip's circle by the detail level.
int segmentsFor(int quality, bool bank) {
  static const int kByLevel[5] = {8, 12, 22, 30, 40};
  const int n = quality >= 1 && quality <= 5 ? kByLevel[quality - 1] : 48;
  return bank ? n / 2 + 3 : n;
}

void chipSize(int ordinal, bool coin, float& radius, float& thickness) {
  if (ordinal == 10) {
    radius = 0.1f;
    thickness = 0.0144f;
    return;
  }
  const float size = chipViewLink().chipSize();
  if (coin) {
    static const float kR[5] = {0.728f, 0.767f, 0.864f, 0.942f, 0.98f};
    static const float kT[5] = {0.759f, 0.877f, 0.973f, 1.082f, 1.0f};
    const int i = std::clamp(ordinal - 1, 0, 4);
    radius = 0.09348f * kR[i] * size;
    thickness = 0.0123f * kT[i] * size;
    return;
  }
  radius = 0.084f * size;
  thickness = 0.015f * size;
}

// The top of its column: nothing rests on it.
bool isColumnTop(int owner, const TChipStack& s, int slot) {
  const int cap = bankOrPot(owner) ? 33 : 66;
  if (slot == 2 * cap - 1 || slot == cap - 1 || slot >= s.count - 1) return true;
  return s.chips[slot + 1].state != csResting;
}

bool isCovered(int owner, const TChipStack& s, int slot) {
  if (s.chips[slot].type == 6 || slot >= s.count - 1) return false;
  return s.chips[slot].state == csResting && !isColumnTop(owner, s, slot);
}

TMat4 placeMatrix(const TMat4& frame, const TPlacement& p) {
  TMat4 m = frame;
  m.translate(p.x / 502, p.y / 502, p.z / 502);
  if (p.a1 != 0) m.rotate(p.a1, 1, 0, 0);
  if (p.a2 != 0) m.rotate(p.a2, 0, 1, 0);
  if (p.a3 != 0) m.rotate(p.a3, 0, 0, 1);
  return m;
}

// Where an owner's stacks stand on this table, from where the layout puts
// them: the human's beside his hand rather than at the table's near rim, the
// bank on the cloth. Blackjack's bank comes forward only onto the cloth's far
// edge: its columns run towards the dealer, whose cards must stay clear of
// them.
TPlacement ownerShift(int owner) {
  TPlacement p;
  const bool bj = chipViewLink().gameKind() == gkBlackjack;
  // Poker's board lies in the table's middle: the player's stacks stand
  // right of his two cards, clear of it. On a wide window the cloth reaches
  // further right, and there they stand right of the board's last card and
  // nearer the rim: tall columns of a rich seat rose from beside the hand
  // over the board's fourth and fifth cards.
  if (owner == 1) {
    const bool wide = chipViewLink().windowAspect() > 4.03f / 3;
    p.x = bj || !wide ? -60 : 140;
    p.y = bj ? 300 : wide ? 10 : 90;
  } else if (owner == kChipBank) {
    p.x = bj ? 0 : 300;
    p.y = bj ? -120 : 110;
  }
  return p;
}

// How large an owner's chips are shown. On a window of 4:3 or narrower
// poker's board reaches from one side of the cloth to the other, and no
// place beside the player's hand keeps a rich seat's full columns (66 chips)
// below the board's cards: there the player's chips stand at half size.
float ownerScale(int owner) {
  if (owner != 1 || chipViewLink().gameKind() != gkPoker || chipViewLink().windowAspect() > 4.03f / 3) return 1;
  return 0.5f;
}

TPlacement shownRestPlace(int owner, int type, int slot) {
  TPlacement p = chipRestPlace(owner, type, slot);
  if (const float k = ownerScale(owner); k != 1) {
    // Shrunk towards the owner's anchor, where the stacks stand.
    const TPlacement& a = chipOwner(owner).anchor;
    p.x = a.x + k * (p.x - a.x);
    p.y = a.y + k * (p.y - a.y);
    p.z = a.z + k * (p.z - a.z);
  }
  const TPlacement s = ownerShift(owner);
  p.x += s.x;
  p.y += s.y;
  return p;
}

// The size a chip is shown at: its owner's, and on its way between the two.
float shownScale(int owner, int type, int slot) {
  const TChip& c = chipOwner(owner).stacks[type].chips[slot];
  if (c.state != csMoving || c.animation < 0 || c.animation >= chipAnimation().animationCount)
    return ownerScale(owner);
  const TChipAnimation& an = chipAnimation().animations[c.animation];
  const float w = std::clamp(an.progress, 0.0f, 1.0f);
  if (an.kind == cmBankFade) return w < 0.5f ? ownerScale(an.sourceOwner) : ownerScale(an.targetOwner);
  return (1 - w) * ownerScale(an.sourceOwner) + w * ownerScale(an.targetOwner);
}

}  // namespace

TMat4 chipFrame(const TSceneEnv& env) {
  // The cards' table frame, turned so the table top is the x-y plane; the
  // chip layout's origin lies 582 units right of and 400 units beyond the
  // table frame's.
  TMat4 m = camtransform(env);
  m.translate(-1.196f, -0.285f, -2.6f);
  m.rotate(35, 1, 0, 0);
  m.rotate(-90, 1, 0, 0);
  m.translate(582.0f / 502, 400.0f / 502, -kTableTop / 502);
  return m;
}

TPlacement chipDisplayPlace(int owner, int type, int slot, float* alpha) {
  if (alpha) *alpha = 1;
  const TChipStack& s = chipOwner(owner).stacks[type];
  const TChip& c = s.chips[slot];
  if (c.state != csMoving || c.animation < 0 || c.animation >= chipAnimation().animationCount)
    return shownRestPlace(owner, type, slot);
  const TChipAnimation& an = chipAnimation().animations[c.animation];
  const TPlacement from = shownRestPlace(an.sourceOwner, an.sourceType, an.sourceIndex);
  const TPlacement to = shownRestPlace(an.targetOwner, an.targetType, an.targetIndex);
  const float w = std::clamp(an.progress, 0.0f, 1.0f), u = 1 - w;
  TPlacement p;
  p.x = u * from.x + w * to.x;
  p.y = u * from.y + w * to.y;
  p.z = u * from.z + w * to.z;
  p.a3 = u * from.a3 + w * to.a3;
  if (an.kind == cmBankFade) {
    // No flight: the chip fades out at the bank's side and in at the other.
    if (alpha) *alpha = std::clamp(w < 0.5f ? 1 - 2 * w : 2 * w - 1, 0.0f, 1.0f);
    return w < 0.5f ? from : to;
  }
  float arc = 150;
  if (w < 0.2f) arc = 150 * std::sin(2.5f * kPi * w);
  else if (w > 0.8f) arc = 150 * std::sin(2.5f * kPi * (1 - w));
  p.z += 400 * w * u + arc;
  if (an.kind == cmMarkerTravel) p.a3 -= 360 * w;
  return p;
}

void buildChipDrawList(const TSceneEnv& env, uint8_t pass, TChipDrawList& out) {
  out.chips.clear();
  out.labels.clear();
  const int kind = chipViewLink().gameKind();
  if (kind != gkPoker && kind != gkBlackjack) return;
  if (pass != dpNormal && pass != dpPrePass) return;
  const TMat4 frame = chipFrame(env);
  const int players = std::min(chipViewLink().playerCount(), 6);
  const bool coin = isCentMode();
  const bool lowDetail = env.quality <= 2;
  std::vector<int> order{kChipBank, kChipPot};
  if (kind == gkBlackjack)
    for (int o = 9; o <= 8 + players; ++o) order.push_back(o);
  for (int o = 1; o <= players; ++o) order.push_back(o);
  static const int kTypes[6] = {6, 4, 3, 2, 1, 0};
  for (int owner : order) {
    const TChipOwner& o = chipOwner(owner);
    for (int type : kTypes) {
      const TChipStack& s = o.stacks[type];
      for (int slot = 0; slot < s.count; ++slot) {
        const TChip& c = s.chips[slot];
        if (c.state != csResting && c.state != csMoving) continue;
        // The other players' money shows as their labels, never as stacks.
        if (c.state == csResting && owner >= 2 && owner <= players) continue;
        const bool covered = c.state == csResting && isCovered(owner, s, slot);
        const bool thinned = lowDetail || (env.quality == 3 && owner == kChipBank);
        if (covered && thinned) continue;
        TChipDraw d;
        d.owner = owner;
        d.type = type;
        d.slot = slot;
        d.ordinal = chipOrdinal(type);
        d.face = c.face;
        d.coin = coin && type != 6;
        d.covered = covered;
        chipSize(d.ordinal, d.coin, d.radius, d.thickness);
        const float scale = shownScale(owner, type, slot);
        d.radius *= scale;
        d.thickness *= scale;
        d.segments = segmentsFor(env.quality, owner == kChipBank && c.state == csResting);
        float alpha = 1;
        const TPlacement p = chipDisplayPlace(owner, type, slot, &alpha);
        if (alpha <= 0) continue;
        d.alpha = alpha;
        d.model = placeMatrix(frame, p);
        // Without the chips it covers, a column's top chip would hang in the
        // air at the column's height: its rim reaches down to the column's
        // first chip.
        if (thinned && c.state == csResting && type != 6) {
          const int base = chipColumn(owner, type, slot) * (bankOrPot(owner) ? 33 : 66);
          if (base < slot) d.rimBelow = std::max(0.0f, (p.z - shownRestPlace(owner, type, base).z) / 502);
        }
        float b = d.coin ? c.shade : 1 - 0.3f * (1 - c.shade);
        b *= d.coin ? (owner == kChipBank ? 0.88f : 1.0f) : 0.9f;
        d.grey = std::min(1.0f, b * (14.0f / std::max(env.gray, 1) + 0.7f));
        out.chips.push_back(d);
      }
    }
    // Another seat's money, while its panel shows, where its stacks would stand.
    if (owner >= 2 && owner <= players) {
      const TChipViewLink& v = chipViewLink();
      const float fade = v.seatFade ? v.seatFade(owner) : 0.0f;
      if (fade <= 0 || (v.seated && !v.seated(owner))) continue;
      TChipLabel l;
      l.owner = owner;
      l.size = std::min(fade, 1.0f);
      const std::string name = "!" + (v.seatName ? v.seatName(owner) : std::string());
      const bool dealer = kind == gkBlackjack && v.blackjackDealer && v.blackjackDealer() == owner;
      l.text = dealer ? name : name + ": " + moneyText(chipsOnStack(owner, 5));
      // At the foot of the seat's cards, a little towards the table's middle.
      TPlacement at;
      if (v.pileHome) {
        const TPlacement& home = v.pileHome(owner);
        at.x = home.x - 582;
        at.y = -home.z - 400 - 450;
      } else {
        at = o.anchor;
      }
      l.model = placeMatrix(frame, at);
      out.labels.push_back(l);
      continue;
    }
    // The human's money and the pot under their stacks.
    if (owner != 1 && owner != kChipPot) continue;
    const int32_t total = chipsOnStack(owner, 5);
    if (total <= 0) continue;
    TChipLabel l;
    l.owner = owner;
    TPlacement at = o.anchor;
    const TPlacement shift = ownerShift(owner);
    at.x += shift.x - 250;
    at.y += shift.y - 160;
    if (owner == 1 && kind == gkPoker) {
      // Poker's result box comes up over the table's near rim: the player's
      // money stands behind his stacks, between them and the board, as near
      // as the stacks are large.
      const float k = ownerScale(owner);
      at.x = o.anchor.x + shift.x + k * (200 - 250);
      at.y = o.anchor.y + shift.y + k * (380 - 160);
      l.overChips = true;
    } else if (owner == 1 && kind == gkBlackjack) {
      // Before the stacks it lay on the corner of the player's second card:
      // it stands right of them, where no card comes.
      at.x += 250;
      at.y += 100;
      l.overChips = true;
    }
    l.model = placeMatrix(frame, at);
    l.text = moneyText(total);
    out.labels.push_back(l);
  }
}
