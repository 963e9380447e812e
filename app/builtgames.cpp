#include "app/builtgames.h"

#include "core/gamemodule.h"

void installBuiltGames() {
  // Each game adds its one registration line here as it is built.
}
