// The hover hint in the real window under Xvfb, by real pointer moves and a
// click, on a small and a wide screen: resting on the side bar's menu button
// shows its hint in a box no larger than the text with the text clear of the
// border; a click on a side bar button puts its hint away, so no hint box
// stands over what the click opened. Kept as screenshots/hintbox_<w>x<h>_*.png.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "app/tests/walkwindow.h"

namespace {

using namespace std::chrono_literals;
using namespace walk;

class HintBox : public WalkWindow, public ::testing::WithParamInterface<Screen> {
 protected:
  HintBox() : WalkWindow("hintbox_" + screenName(GetParam()) + "_", GetParam().w, GetParam().h) {}
};

TEST_P(HintBox, FitsItsTextAndGoesWithTheClick) {
  start("hint", {"--edition", "tolb"}, {"KARTENTISCH_START=tolb-play"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(until([](const Report& r) { return r.value(kPlay) == 1 && r.value(kSeat) == 1 && r.handKnown(); }, 120s))
      << tail();
  // The side bar's first button, at the window's top right corner: the game menu.
  pointTo(px(788), py(21));
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(until([](const Report& r) { return r.dialog("hint") != nullptr; }, 10s)) << tail();
  std::this_thread::sleep_for(2s);  // the balloon beside the button too
  shot("hint_shown");
  {
    const Report r = report();
    const Dialog* hint = r.dialog("hint");
    ASSERT_NE(hint, nullptr);
    ASSERT_FALSE(hint->elements.empty()) << tail();
    const Element& text = hint->elements.begin()->second;
    EXPECT_FALSE(text.caption.empty());
    // A one-word hint in a box for a paragraph: far too large.
    EXPECT_LT(hint->box.w, 250) << "\"" << text.caption << "\" in a box " << hint->box.w << " wide";
    EXPECT_LT(hint->box.h, 60) << "\"" << text.caption << "\" in a box " << hint->box.h << " high";
    // The first line keeps clear of the border.
    EXPECT_GE(text.x - hint->box.x, 8);
    EXPECT_GE(text.y - hint->box.y, 5);
  }

  // The side bar's other buttons, top down, until one shows a hint; a click
  // on it acts, and the hint goes with the click.
  pointAway();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(until([](const Report& r) { return r.dialog("hint") == nullptr; }, 5s)) << tail();
  bool hinted = false;
  for (int y : {274, 487, 527}) {
    pointTo(px(784), py(y));
    ASSERT_FALSE(HasFatalFailure());
    // A hint shows once the pointer rested on its button for a second and a
    // half, seen by the frames of a program that a busy machine draws late:
    // a second more than that is not room enough there.
    if ((hinted = until([](const Report& r) { return r.dialog("hint") != nullptr; }, 8s))) break;
  }
  ASSERT_TRUE(hinted) << "no button of the side bar shows a hint\n" << tail();
  shot("bar_hint");
  clickHere();
  ASSERT_TRUE(until([](const Report& r) { return r.dialog("hint") == nullptr; }, 5s))
      << "the hint stays after the click\n" << tail();
  std::this_thread::sleep_for(2s);  // no balloon comes back while the pointer rests
  EXPECT_EQ(report().dialog("hint"), nullptr);
  shot("bar_clicked");
}

INSTANTIATE_TEST_SUITE_P(Screens, HintBox, kSmallAndWideScreens, screenCaseName);

}  // namespace
