// Go Fish in the window: the player asked for a rank sees the question while
// he answers, on a plate as high as other games' plates, and it goes with
// his answer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/ingameactions.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "games/gofish/gofish.h"
#include "games/gofish/gofishstate.h"
#include "platform/clock.h"
#include "table/carddraw.h"
#include "testsupport/xsession.h"

namespace {

TEST(GoFishAsk, TheAskersWordsStayUntilThePlayerAnswers) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    // Each frame moves the clock on by the same time, so that the question
    // the player is asked does not hang on how fast frames come.
    s.stepClock();
    const auto askedByAnother = [] {
      const int q = cg.gs.q.question;
      return (q == kGoFishGoFish || q == kGoFishHandOver || q == kGoFishHandOverMany) && gofishRegion().gfAsker != 1;
    };
    ASSERT_TRUE(s.playUntilAskedAnswering(gkGoFish, 40000, askedByAnother)) << "no other seat ever asks the player";
    const int asker = gofishRegion().gfAsker;
    const int bubble = seatLabelIds[asker];
    ASSERT_GT(bubble, 0);
    const std::string rank = coreServices().shell.rankName(gofishRegion().gfAskedRank);
    ASSERT_TRUE(s.app->isShown(ipanelDlg, bubble)) << "seat " << asker << "'s question is gone before the answer";
    EXPECT_NE(s.app->readCaption(ipanelDlg, bubble).find(rank), std::string::npos)
        << "seat " << asker << " says \"" << s.app->readCaption(ipanelDlg, bubble) << "\", not the rank " << rank;
    // And it is drawn: the table with the bubble and without it differ.
    s.frame = s.tableFrame();
    const kt::Image with = s.frame;
    s.save("gofish_asked_by_" + std::to_string(asker));
    s.app->setVisibleNow(ipanelDlg, bubble, false);
    const kt::Image without = s.tableFrame();
    s.app->setVisibleNow(ipanelDlg, bubble, true);
    const InkBox drawn = inkBetween(with, without);
    EXPECT_FALSE(drawn.empty()) << "seat " << asker << "'s question draws nothing";
    // Whom it asks for what, on a plate as high as other games' plates and
    // as wide as its words: the rank alone ("10") stood on a small plate.
    EXPECT_EQ(s.app->readCaption(ipanelDlg, bubble), "?" + gofishAskPlate());
    EXPECT_GE(drawn.y1 - drawn.y0, h / 40) << drawn.str();
    EXPECT_GE(drawn.x1 - drawn.x0, 5 * (drawn.y1 - drawn.y0) / 2)
        << "seat " << asker << "'s question stands on a small plate " << drawn.str();
    // Answered, the question leaves the table.
    s.app->clickElement(ingameDlg, answerButtons(cg.gs.q.optionCount)[0]);
    const auto asking = [&] {
      return s.app->isShown(ipanelDlg, bubble) && s.app->readCaption(ipanelDlg, bubble).find(rank) != std::string::npos;
    };
    for (int i = 0; i < 600 && asking(); ++i) s.runFrame(false);
    EXPECT_FALSE(asking()) << "seat " << asker << "'s question stays after the answer";
  }
}

// The player asked a seat for a rank it does not hold: its "Geh angeln!" is
// what he acts on, so it stands on the seat's plate for as long as he takes to
// draw, long after a bubble's time, and goes once he has drawn. It went with
// the bubble after a few seconds while "Karte ziehen" still waited.
TEST(GoFishAsk, GoFishStandsUntilThePlayerDraws) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    // Time moves only as the test moves it: a slow machine's frames change
    // nothing of what the player has seen or how long he has waited.
    kt::VirtualClock clock{kt::getTickCount()};
    kt::setClock(&clock);
    struct Restore {
      ~Restore() { kt::setClock(nullptr); }
    } restore;
    const InstantFlights instant;
    s.drawEveryFrame();
    const auto toldToFish = [] {
      const int q = cg.gs.q.question;
      return (q == kGoFishDraw || q == kGoFishDrawNothing) && gofishRegion().gfAsker == 1;
    };
    int settled = 0;
    ASSERT_TRUE(s.play(gkGoFish, 0,
                       [&] {
                         clock.advance(60);
                         if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
                         const bool turn = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
                         settled = turn ? settled + 1 : 0;
                         if (settled <= 10) return false;
                         if (toldToFish()) return true;
                         randommove(true);
                         settled = 0;
                         return false;
                       },
                       40000))
        << "no seat ever sent the player fishing";
    const int seat = gofishRegion().gfAskedSeat;
    ASSERT_GE(seat, 2);
    const int plate = seatLabelIds[seat];
    ASSERT_GT(plate, 0);
    const std::string words = coreServices().shell.fragment("f_say_gofish");
    const auto fishing = [&] {
      return s.app->isShown(ipanelDlg, plate) && s.app->readCaption(ipanelDlg, plate).find(words) != std::string::npos;
    };
    // Ten seconds pass and the player does not draw.
    for (int i = 0; i < 100; ++i) {
      clock.advance(100);
      s.app->runFrame(false);
    }
    ASSERT_TRUE(toldToFish()) << "the player's draw was taken for him";
    EXPECT_TRUE(fishing()) << "seat " << seat << " says \"" << s.app->readCaption(ipanelDlg, plate) << "\" ("
                           << (s.app->isShown(ipanelDlg, plate) ? "shown" : "hidden") << ") while the player is to draw";
    // And it is drawn on the table.
    const kt::Image with = s.tableFrame();
    s.frame = with;
    s.save("gofish_told_to_fish");
    const bool shown = s.app->isShown(ipanelDlg, plate);
    s.app->setVisibleNow(ipanelDlg, plate, false);
    const kt::Image without = s.tableFrame();
    s.app->setVisibleNow(ipanelDlg, plate, shown);
    EXPECT_FALSE(inkBetween(with, without).empty()) << "seat " << seat << "'s answer draws nothing";
    // Drawn, the answer goes.
    s.app->clickElement(ingameDlg, answerButtons(cg.gs.q.optionCount)[0]);
    for (int i = 0; i < 600 && fishing(); ++i) {
      clock.advance(60);
      s.app->runFrame(false);
    }
    EXPECT_FALSE(fishing()) << "seat " << seat << "'s answer stays after the player drew";
  }
}

// Sent fishing, the player looks his hand over before he draws: the card
// under the pointer rises, and its index stays in sight. "Karte ziehen"
// stood on the raised card's rank, at 640 x 480 and at 1920 x 1080 alike.
// Kept as screenshots/gofish_draw_hovered_<w>x<h>.png.
TEST(GoFishAsk, DrawButtonLeavesAHoveredCardsIndexFree) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(at);
    // A screen larger than the window: the pointer reaches the hand at its foot.
    e2e::OwnDisplay display(2 * w, 2 * h);
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    s.stepClock();
    // The pointer off the hand while the game is played up to the draw.
    SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), 4, h / 3);
    const auto toldToFish = [] {
      const int q = cg.gs.q.question;
      return (q == kGoFishDraw || q == kGoFishDrawNothing) && gofishRegion().gfAsker == 1;
    };
    ASSERT_TRUE(s.playUntilAskedAnswering(gkGoFish, 40000, toldToFish)) << "no seat ever sent the player fishing";
    s.keepTablePanels(true);
    for (int i = 0; i < 20; ++i) s.runFrame(false);
    ASSERT_TRUE(toldToFish());
    const TFXLDialogModel& m = s.model();
    int checked = 0;
    for (int slot = 1; slot <= pileAt(1).count; ++slot) {
      SCOPED_TRACE("hand card " + std::to_string(slot));
      const THandSpot spot =
          pickSpot(currentSceneEnv(*s.app, s.services->view()), s.width, s.height, cardPickName(1, slot));
      if (spot.x < 0) continue;  // hidden under its neighbours
      // The real pointer, on a display of the test's own.
      SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), spot.x, spot.y);
      const auto risen = [&] {
        const TCardAnim& a = pileCardAt(pileAt(1), slot).anim;
        return a.moving && a.flightMode == 1 && a.animKind == 2;
      };
      for (int i = 0; i < 300 && !risen(); ++i) {
        s.runFrame(false);
        SDL_Delay(5);
      }
      ASSERT_TRUE(risen()) << "the card under the pointer at " << spot.x << "," << spot.y << " does not rise (pointer at " << s.app->mouseX << "," << s.app->mouseY << ")";
      // The row may move for the raised card: it settles first.
      for (int i = 0; i < 10; ++i) s.runFrame(false);
      s.frame = s.tableFrame();
      if (slot == (pileAt(1).count + 1) / 2) s.save("gofish_draw_hovered");
      const Quad corner = indexCorner(drawnQuad(currentSceneEnv(*s.app, s.services->view()), 1, slot, w, h));
      ASSERT_FALSE(corner.empty());
      const std::vector<InkBox> buttons = answerButtonBoxes(m, w, h);
      ASSERT_FALSE(buttons.empty()) << "no answer shown";
      for (const InkBox& b : buttons)
        EXPECT_EQ(pixelsUnder(b, corner), 0) << "the button at " << b.str() << " lies on the raised card's index";
      ++checked;
    }
    EXPECT_GE(checked, 3) << "too few hand cards could be pointed at";
  }
}

}  // namespace
