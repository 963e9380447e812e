#include "core/gamemodule.h"

#include <array>
#include <optional>

namespace {
std::array<std::optional<TGameModule>, kGameKindCount>& table() {
  static std::array<std::optional<TGameModule>, kGameKindCount> t;
  return t;
}
bool validKind(int kind) { return kind >= 0 && kind < kGameKindCount; }

// The module each kind runs with (a variant its base game's), found again
// whenever one is registered or dropped: the core asks for it several times a
// frame, each time through the table of kinds.
constinit std::array<TGameModule*, kGameKindCount> g_running{};

void findRunningModules() {
  for (int kind = 0; kind < kGameKindCount; ++kind) {
    auto& slot = table()[size_t(runningKind(kind))];
    g_running[size_t(kind)] = slot ? &*slot : nullptr;
  }
}
}  // namespace

void registerGameModule(int kind, TGameModule module) {
  if (!validKind(kind)) return;
  table()[size_t(kind)] = std::move(module);
  findRunningModules();
}

void unregisterGameModule(int kind) {
  if (!validKind(kind)) return;
  table()[size_t(kind)].reset();
  findRunningModules();
}

TGameModule* gameModule(int kind) { return validKind(kind) ? g_running[size_t(kind)] : nullptr; }
