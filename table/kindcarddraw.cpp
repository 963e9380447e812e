/*
 * Keeps the drawing answers in a table indexed by running kind, so a variant and its base game
 * share one slot, and computes a laid-off card's climb.
 */
#include "table/kindcarddraw.h"

#include <array>

#include "core/gamekinds.h"

namespace {

std::array<TKindCardDraw, kGameKindCount> g_kindDraws{};

}  // namespace

void registerKindCardDraw(int kind, const TKindCardDraw& draw) {
  if (kind >= 0 && kind < kGameKindCount) g_kindDraws[size_t(runningKind(kind))] = draw;
}

const TKindCardDraw& kindCardDraw(int kind) {
  static const TKindCardDraw kNone{};
  return kind >= 0 && kind < kGameKindCount ? g_kindDraws[size_t(runningKind(kind))] : kNone;
}

// Place 5, old end 4, no joker, 4 ordered places and rank 2 give 0.5 + 0.5 + 0.1 = 1.1.
float layoffPlaceLift(const TLayoffFlight& f) {
  float lift = 0;
  if (f.place > f.oldEnd) lift += 0.5f;
  if (f.markedPlace > 0 && f.place > f.markedPlace) lift += 0.5f;
  if (f.place > f.orderedPlaces) lift += 0.5f;
  return lift + 0.1f * float(f.rank - 1);
}
