/*
 * Holds one callback per game kind in a map built on first use; registering again replaces it, an
 * empty one counts as none.
 */
#include "core/tutorialrules.h"

#include <map>

namespace {
std::map<int, std::function<void()>>& table() {
  static std::map<int, std::function<void()>> t;
  return t;
}
}  // namespace

void setTutorialRules(int gameKind, std::function<void()> rules) { table()[gameKind] = std::move(rules); }

bool applyTutorialRules(int gameKind) {
  const auto it = table().find(gameKind);
  if (it == table().end() || !it->second) return false;
  it->second();
  return true;
}
