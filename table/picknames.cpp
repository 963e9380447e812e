#include "table/picknames.h"

#include <algorithm>

std::vector<TPickHit> readSelectionBuffer(const uint32_t* buffer, size_t size, int hitCount) {
  std::vector<TPickHit> hits;
  if (buffer == nullptr || hitCount == 0) return hits;
  const bool overflow = hitCount < 0;
  size_t pos = 0;
  while ((overflow || static_cast<int>(hits.size()) < hitCount) && pos + 3 <= size) {
    const uint32_t names = buffer[pos];
    if (pos + 3 + names > size) break;
    TPickHit h;
    h.nameCount = names;
    h.minDepth = buffer[pos + 1];
    h.maxDepth = buffer[pos + 2];
    // The name stack is one deep; the innermost name is the card's.
    h.name = names > 0 ? static_cast<int32_t>(buffer[pos + 2 + names]) : 0;
    hits.push_back(h);
    pos += 3 + names;
  }
  return hits;
}

std::string pickHitText(const std::vector<TPickHit>& hits) {
  std::string t = std::to_string(hits.size()) + " ";
  for (const TPickHit& h : hits) {
    t += "s" + std::to_string(h.name) + "(" + std::to_string(h.nameCount) + "|" + std::to_string(h.minDepth) + "|" +
         std::to_string(h.maxDepth) + "),";
  }
  return t;
}

namespace {

bool isHandName(int32_t n) { return n >= 100 && n <= 200; }
bool isMeldName(int32_t n) { return n >= 2400 && n < 2600; }

int32_t chooseAmong(const std::vector<TPickHit>& hits, const TPickChoice& rules, bool handOnly) {
  bool found = false;
  int32_t best = 0;
  for (const TPickHit& h : hits) {
    const int32_t n = h.name;
    if (handOnly && !isHandName(n)) continue;
    if (rules.highestWins) {
      if (rules.skipLowNames && n < 101) continue;
      if (n < kFirstCardPickName) continue;
      if (found && rules.liesOver && rules.liesOver(best, n)) continue;
      if (found && rules.liesOver && rules.liesOver(n, best)) {
        best = n;
        continue;
      }
      if (found && isMeldName(n) && isMeldName(best) && rules.meldOrderAllows) {
        // Two melds under the pointer: the one in front wins, whatever the
        // cards' names; within one meld the later card lies on top.
        if (!rules.meldOrderAllows(best, n)) continue;
        if (rules.meldOrderAllows(n, best) && n <= best) continue;
      } else {
        if (found && n <= best) continue;
        if (found && n >= 2400 && rules.meldOrderAllows && !rules.meldOrderAllows(best, n)) continue;
      }
    } else {
      if (rules.skipLowNames && n < 102) continue;
      if (found && n >= best) continue;
    }
    best = n;
    found = true;
  }
  return found ? best : 0;
}

}  // namespace

int32_t choosePickName(const std::vector<TPickHit>& hits, const TPickChoice& rules) {
  // The own hand is held in front of the table: a hand hit wins over melds,
  // piles and trick cards, whatever the order the hits were reported in. By
  // name alone a trick card lying behind the hand's top edge would win.
  if (rules.handFirst) {
    const int32_t hand = chooseAmong(hits, rules, true);
    if (hand != 0) return hand;
  }
  return chooseAmong(hits, rules, false);
}

TPickDecoded decodePickName(int32_t b, bool oldMaid) {
  TPickDecoded d;
  if (b <= 100) return d;
  if (b < 2000) {
    if (oldMaid) {
      d.centrePile = b / 100;
      d.hover = b % 100;
    } else {
      d.hover = b - 100;
    }
    return d;
  }
  if (b <= 2200) return d;
  if (b >= 2600) {
    d.centrePile = 13;
    d.centreSlot = b - 2600;
  } else if (b >= 2400) {
    d.centrePile = 12;
    d.centreSlot = b - 2400;
  } else {
    d.centrePile = 11;
    d.centreSlot = b - 2200;
  }
  return d;
}

TPickKey pickKeyAt(int x, int y) { return TPickKey{x / 2, y / 2}; }
