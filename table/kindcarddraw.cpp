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
