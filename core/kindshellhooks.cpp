/*
 * Keeps one set of callbacks per running game kind and hands out a shared empty set for a kind out
 * of range.
 */
#include "core/kindshellhooks.h"

#include <array>
#include <utility>

#include "core/gamekinds.h"

namespace {
std::array<TKindShellHooks, kGameKindCount>& table() {
  // Built on first use, so static initialisers elsewhere can register.
  static std::array<TKindShellHooks, kGameKindCount> hooks;
  return hooks;
}
}  // namespace

void registerKindShellHooks(int kind, TKindShellHooks hooks) {
  if (kind >= 0 && kind < kGameKindCount) table()[size_t(runningKind(kind))] = std::move(hooks);
}

const TKindShellHooks& kindShellHooks(int kind) {
  static const TKindShellHooks none;
  return kind >= 0 && kind < kGameKindCount ? table()[size_t(runningKind(kind))] : none;
}
