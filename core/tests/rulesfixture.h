#pragma once
// Small pieces of the games' rule tests on the bare core: texts shown by
// their keys, named seats, and cards put straight onto a pile.
#include <string>
#include <string_view>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"

// Every text fragment shows as its key in angle brackets ("<f_key>"), so a
// test reads which text a game chose.
inline void showTextKeys() {
  coreServices().shell.fragment = [](std::string_view key) { return "<" + std::string(key) + ">"; };
}

// Seats 1..6 named "P1" .. "P6".
inline void nameSeats() {
  for (int s = 1; s <= 6; ++s) cg.seatName(s).set("P" + std::to_string(s));
}

// The cards onto the pile in order, through the core's pile access.
inline void putCards(int pile, const std::vector<TCard>& cards) {
  THand h{};
  for (TCard c : cards) handaddk(h, c);
  coreServices().piles.setCards(pile, h);
}
