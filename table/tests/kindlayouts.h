#pragma once
// Registers the table layout of every game, as the games' modules do at start.
#include "games/tolb/tolblayout.h"

namespace tabletest {

inline void registerEveryKindLayout() { tolbRegisterLayout(); }

}  // namespace tabletest
