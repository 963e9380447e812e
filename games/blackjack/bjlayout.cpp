// Where the dealer, the shoe and the players' boxes lie: the seats on an arc
// around the far side of the table, the dealer in the middle facing the
// human, the shoe at the dealer's right.
#include <cmath>
#include <cstdlib>

#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/bjlayout.h"
#include "table/layout.h"
#include "table/tablehooks.h"

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;
constexpr float kNarrowAspect = 1.3433f;

bool narrow() { return tableLink().windowAspect() <= kNarrowAspect; }

int ringDistance(int seat) {
  const int p = playerCount;
  return std::min(std::abs(seat - 1), std::abs(seat - (p + 1)));
}

}  // namespace

int blackjackSeatOffset(int seat) {
  const int m = playerCount / 2 + 1;
  if (seat == kBjShoePile || seat == m) return 0;
  const int r = ringDistance(seat);
  return seat < m ? -r : r;
}

float blackjackSeatAngle(int seat) {
  const int p = playerCount;
  const int m = p / 2 + 1;
  if (seat == kBjShoePile || seat == m) return 95;
  float q = float(ringDistance(seat));
  // The seats beside the player stay within the window: on a 4:3 window a
  // step wider put the right seat's cards under the bar's names button, and
  // even a plain step did so once its turned card stood raised by a third.
  if (ringDistance(seat) == 1) q = narrow() ? 0.9f : 1.1f;
  const int d = p == 3 ? 4 : p == 5 ? 6 : p;
  const float step = 115.0f * q / float(std::max(d - 1, 1));
  return seat >= m ? 95 + step : 95 - step;
}

void blackjackLayoutTable(int pile) {
  if (pile < 1 || pile > kPileCount) return;
  TPlacement& h = pileAt(pile).homePlacement;
  const int m = playerCount / 2 + 1;
  if (pile == kBjShoePile) {
    h.x = 1000;
    h.z = -1510;
    h.a3 = -80;
    return;
  }
  if (pile > playerCount) return;
  if (pile == m) {
    h = TPlacement{std::cos(97 * kDeg) * 950 + 560, 273, -std::sin(97 * kDeg) * 1000 - 60, -80, -6, 0};
    return;
  }
  const float a = blackjackSeatAngle(pile);
  const float r = narrow() ? 880.0f : 1100.0f;
  h.x = std::cos(a * kDeg) * r * 1.07f + 540 - (pile == 1 ? 30 : 0);
  h.y = 273;
  h.z = std::sin(a * kDeg) * 1450 * 1.08f - 1880;
  h.a1 = -80;
  h.a2 = -6;
  h.a3 = pile == 1 ? 95 - a : 95 - a - 180;
}

namespace {

// The shoe of two or three decks stacks its cards closer.
float deckHeight(int n) {
  const int decks = tableLink().blackjackDeckCount();
  const bool v17 = tableLink().siebzehnUndVier();
  if (decks == 3 && !v17) return 1.4f * n;
  if ((decks == 2 && !v17) || (decks == 3 && v17)) return 1.8f * n;
  return 2.0f * n;
}

void deck(TPlacement& h) {
  h.z += 190;
  if (tableLink().blackjackDeckCount() == 3) h.z += 60, h.x += 70, h.a3 = -30;
}

void wonPileHome(int p, TPlacement& h) {
  if (p == 7) h.x += 160, h.z -= 60;
}

}  // namespace

void blackjackRegisterLayout() {
  registerKindLayout(gkBlackjack,
                     {.seatsBeyondSix = true,
                      .wonPiles = true,
                      .seatArc = [](int, float t) { return t - 0.12f; },
                      .seatCards = [](TSpieler& pile, bool, float) { tableLink().blackjackLayoutTable(pile.role); },
                      .deckHeight = deckHeight,
                      .deck = deck,
                      .wonPileHome = wonPileHome,
                      .ownPiles = [] { tableLink().blackjackLayoutTable(11); }});
}
