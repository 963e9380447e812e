#include "core/gamemodule.h"

#include <array>
#include <optional>

namespace {
std::array<std::optional<TGameModule>, kGameKindCount>& table() {
  static std::array<std::optional<TGameModule>, kGameKindCount> t;
  return t;
}
bool validKind(int kind) { return kind >= 0 && kind < kGameKindCount; }
}  // namespace

void registerGameModule(int kind, TGameModule module) {
  if (validKind(kind)) table()[kind] = std::move(module);
}

void unregisterGameModule(int kind) {
  if (validKind(kind)) table()[kind].reset();
}

TGameModule* gameModule(int kind) {
  if (!validKind(kind)) return nullptr;
  auto& slot = table()[runningKind(kind)];
  return slot ? &*slot : nullptr;
}
