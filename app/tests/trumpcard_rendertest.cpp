// Schnapsen and Sechsundsechzig: the turned-up trump card lies crosswise
// under the talon with its face showing beyond it, its index corner (rank
// and suit) in sight, as a player lays it. Before, the talon lay on all but
// a thin strip of it. Read from the window as the first trick is asked for:
// the pixels of the card's outline that change when it is left out of the
// picture are the part of it the eye sees. Kept as
// screenshots/trumpcard_<game>_<w>x<h>.png with the card's outline and its
// index corners in white.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/kindname.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/schnapsen/schnapsen.h"

namespace {

// The corner at the drawn sheet's corner k (0 and 2 opposite, 0 to 1 across
// the card's width), a fifth of the width across and three tenths of the
// length along: where a card's index is printed.
Quad cornerOf(const Quad& card, int k) {
  const int across = k ^ 1, along = 3 - k;
  const float ax = card.x[across] - card.x[k], ay = card.y[across] - card.y[k];
  const float lx = card.x[along] - card.x[k], ly = card.y[along] - card.y[k];
  const float s = 0.2f, t = 0.3f;
  Quad q;
  q.x[0] = card.x[k], q.y[0] = card.y[k];
  q.x[1] = card.x[k] + s * ax, q.y[1] = card.y[k] + s * ay;
  q.x[2] = card.x[k] + s * ax + t * lx, q.y[2] = card.y[k] + s * ay + t * ly;
  q.x[3] = card.x[k] + t * lx, q.y[3] = card.y[k] + t * ly;
  return q;
}

class TrumpCard : public ::testing::TestWithParam<int> {};

TEST_P(TrumpCard, ShowsItsFaceBeyondTheTalon) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(name + " " + std::to_string(w) + "x" + std::to_string(h));
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;
    {
      const InstantFlights instant;
      ASSERT_TRUE(s.playUntilAsked(kind, 3000)) << "the player is never asked";
    }
    ASSERT_EQ(pileAt(kSnpTrump).count, 1);
    ASSERT_GE(pileAt(kSnpTalon).count, 2) << "the talon is gone before the first trick";
    s.keepTablePanels(false);
    for (int i = 0; i < 20; ++i) s.app->runFrame(true);
    kt::Image with = s.tableFrame(true);
    pileAt(kSnpTrump).count = 0;
    const kt::Image without = s.tableFrame(true);
    pileAt(kSnpTrump).count = 1;

    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    const Quad card = drawnQuad(env, kSnpTrump, 1, w, h);
    ASSERT_FALSE(card.empty());
    const double seen = changedShare(without, with, card);
    // The face's index is printed at its upper left and lower right: at
    // the sheet's corners 3 and 1. One of them shows whole.
    const Quad corners[2] = {cornerOf(card, 1), cornerOf(card, 3)};
    double corner = 0;
    for (const Quad& q : corners) corner = std::max(corner, changedShare(without, with, q));
    EXPECT_GE(seen, 0.45) << "only " << int(seen * 100) << " % of the trump card shows beside the talon";
    EXPECT_GE(corner, 0.9) << "the trump card's index shows no more than " << int(corner * 100) << " %";
    markOutline(with, card);
    for (const Quad& q : corners) markOutline(with, q);
    s.frame = with;
    s.save("trumpcard_" + name);
  }
}

INSTANTIATE_TEST_SUITE_P(Games, TrumpCard, ::testing::Values(gkSchnapsen, gkSechsundsechzig), kindName);

}  // namespace
