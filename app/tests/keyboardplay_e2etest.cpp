// A card played with the keyboard alone in the real window under Xvfb, on a
// small and on a wide screen: the computer answers for the human until a card
// is asked for; then Tab walks the focus mark until it rests on a playable
// hand card, which rises as under the pointer, and Return plays it. Kept as
// screenshots/keys_<w>x<h>_*.png.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/tests/walkwindow.h"

namespace {

using namespace std::chrono_literals;
using namespace walk;

class KeyboardPlay : public WalkWindow, public ::testing::WithParamInterface<Screen> {
 protected:
  KeyboardPlay() : WalkWindow("keys_" + screenName(GetParam()) + "_", GetParam().w, GetParam().h) {}
};

TEST_P(KeyboardPlay, TabChoosesAPlayableCardAndReturnPlaysIt) {
  start("keys", {"--edition", "tolb"}, {"KARTENTISCH_START=tolb-play"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(until([](const Report& r) { return r.value(kPlay) == 1 && r.value(kSeat) == 1 && r.handKnown(); }, 120s))
      << tail();
  // The pointer out of the way: what rises, the keys chose.
  pointAway();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(until([](const Report& r) { return r.hover == 0; }, 10s)) << tail();
  const int before = report().value(kHand);

  // Tab walks every focusable element of the shown dialogs; it reaches the
  // hand within one round.
  int chosen = 0;
  for (int i = 0; i < 40 && !chosen; ++i) {
    key("Tab");
    if (until([](const Report& r) { return r.hover != 0; }, 600ms)) chosen = report().hover;
  }
  ASSERT_GT(chosen, 0) << "no Tab rested on a hand card\n" << tail();
  // The chosen card rises; once it rests, the hand says whether it may be played.
  ASSERT_TRUE(until([](const Report& n) { return n.handKnown(); }, 10s)) << tail();
  const Report r = report();
  ASSERT_LE(chosen, int(r.cards.size()));
  EXPECT_TRUE(r.cards[size_t(chosen - 1)].playable) << "the focus rests on card " << chosen << ", which may not be played";
  EXPECT_TRUE(r.cards[size_t(chosen - 1)].lifted || r.hover == chosen);
  shot("card_chosen");

  key("Return");
  EXPECT_TRUE(until([before](const Report& n) { return n.value(kHand) < before; }, 15s))
      << "Return did not play card " << chosen << "\n" << tail();
  shot("card_played");
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyboardPlay, kSmallAndWideScreens, screenCaseName);

}  // namespace
