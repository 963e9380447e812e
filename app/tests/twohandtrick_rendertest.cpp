// The trick of the two-hand games (Schnapsen, Sechsundsechzig) on the
// smallest window and a wide one, with both cards played: each trick card
// lies clear of the player's hand, which stands in front of it at the lower
// edge, also where a card of it rises under the pointer, and of the opponent's hand, the talon and the turned-up trump card;
// only a sliver of its edge may lie under another card. The two cards of the
// trick lie side by side: the card led is not hidden under the other. The outlines are the
// cards' sheets as the picking projects them. Kept as
// screenshots/twohandtrick_<game>_<w>x<h>.png with the cards' outlines drawn
// in white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "app/tests/marks.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/msgbox.h"
#include "games/schnapsen/schnapsen.h"
#include "table/animation.h"

namespace {

// The share of a trick card that may lie under another card: its rim.
constexpr double kSliver = 0.04;
// The share of the card led that the second card may cover: its index and
// a strip of its face stay in sight.
constexpr double kLedUnder = 0.7;

// A projected sheet as four corners in the window, y from the top.
Quad quadOf(const TProjectedCard& c, int h) {
  Quad q;
  for (int k = 0; k < 4; ++k) q.x[k] = c.corner[k].x, q.y[k] = float(h) - c.corner[k].y;
  return q;
}

// The share of `card`'s pixels that lie inside any of `others`.
double shareUnder(const Quad& card, const std::vector<Quad>& others) {
  int all = 0, under = 0;
  for (int y = int(card.top()); y <= int(card.bottom()); ++y)
    for (int x = int(card.left()); x <= int(card.right()); ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      if (!card.inside(px, py)) continue;
      ++all;
      under += std::any_of(others.begin(), others.end(), [&](const Quad& o) { return o.inside(px, py); });
    }
  return all > 0 ? double(under) / all : 0;
}

class TwoHandTrick : public ::testing::TestWithParam<int> {};

TEST_P(TwoHandTrick, TheTrickLiesClearOfTheHandsAndTheTalon) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  const InstantFlights instant;
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    const std::string at = name + " " + std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(at);
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;  // no card raised under a pointer
    s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
    // Each frame moves the clock on by the same time, so that the trick
    // looked at does not hang on how fast frames come.
    s.stepClock();
    // The first whole trick at rest with the talon still on the table.
    const bool shown = s.play(kind, 0, [&] {
      s.closeStartMenus();
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
      if (playState != 1 || !tableAtRest()) return false;
      if (pileAt(kSnpTrick).count == 2) return pileAt(kSnpTalon).count > 0 && pileAt(kSnpTrump).count > 0;
      // The player's own moves are made for him.
      if (cg.gs.akspieler == 1 && aStatus != 0) randommove(true);
      return false;
    }, 20000);
    ASSERT_TRUE(shown) << "no whole trick lay at rest beside the talon";
    s.frame = s.tableFrame(true);
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    std::vector<Quad> trick, hand, opponent, centre;
    for (const TProjectedCard& c : projectedCards(env, w, h)) {
      if (c.pass != dpNormal || !c.whole()) continue;
      const Quad q = quadOf(c, h);
      if (c.pile == kSnpTrick) trick.push_back(q);
      if (c.pile == 1) hand.push_back(q);
      if (c.pile == 2) opponent.push_back(q);
      if (c.pile == kSnpTalon || c.pile == kSnpTrump) centre.push_back(q);
    }
    // A hand card rises under the pointer: the player points at his hand
    // while the opponent's card lies in the trick.
    for (const TProjectedCard& c : projectedCards(env, w, h, 1, handCardLift()))
      if (c.pass == dpNormal && c.whole()) hand.push_back(quadOf(c, h));
    ASSERT_EQ(trick.size(), 2u) << "the trick's cards are not drawn";
    ASSERT_FALSE(hand.empty()) << "the player's hand is not drawn";
    ASSERT_FALSE(opponent.empty()) << "the opponent's hand is not drawn";
    ASSERT_FALSE(centre.empty()) << "neither talon nor trump card is drawn";
    kt::Image shot = s.frame;
    for (const std::vector<Quad>* all : {&trick, &hand, &opponent, &centre})
      for (const Quad& q : *all) markOutline(shot, q);
    s.frame = shot;
    s.save("twohandtrick_" + name);
    const std::pair<const char*, const std::vector<Quad>*> neighbours[] = {
        {"the player's hand", &hand}, {"the opponent's hand", &opponent}, {"the talon or trump card", &centre}};
    // The card led shows beside the one played on it, not under it.
    const double led = shareUnder(trick[0], {trick[1]});
    EXPECT_LE(led, kLedUnder) << int(led * 100) << " % of the card led lies under the second card";
    for (size_t i = 0; i < trick.size(); ++i)
      for (const auto& [what, quads] : neighbours) {
        const double under = shareUnder(trick[i], *quads);
        EXPECT_LE(under, kSliver) << "trick card " << i + 1 << " at " << int(trick[i].left()) << ","
                                  << int(trick[i].top()) << " - " << int(trick[i].right()) << ","
                                  << int(trick[i].bottom()) << ": " << int(under * 100) << " % under " << what;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, TwoHandTrick, ::testing::Values(gkSchnapsen, gkSechsundsechzig), kindName);

}  // namespace
