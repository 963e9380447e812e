// The panels over a dealt table at the smallest window and a wide one, as
// the player is asked for his card: the hint box lies clear of the
// opponent's hand where a game holds it across the top of the table
// (Schnapsen, Sechsundsechzig), kept as
// screenshots/tablepanels_<game>_<w>x<h>.png, the cards' outlines drawn over
// them in white; and clear of every seat's plate in the games whose seats sit
// round the table, kept as screenshots/hintplates_<game>_<w>x<h>.png with the
// plates' and the hint box's top and bottom edges drawn in white; and clear
// of the table's cards in every game, kept as
// screenshots/hintcards_<game>_<w>x<h>.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "app/tests/marks.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/seatpanels.h"
#include "core/tests/cardfixture.h"
#include "framework/dialoglayout.h"
#include "games/canasta/canasta.h"
#include "games/blackjack/blackjack.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/maumau/maumau.h"
#include "games/romme/romme.h"
#include "platform/rng.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/chipview.h"
#include "table/movequeue.h"
#include "table/sceneenv.h"
#include "table/scenemath.h"
#include "table/tablehooks.h"
#include "testsupport/meldpile.h"

namespace {

// Every card the table draws: its pick name and the box round its corners.
struct TCardBox {
  int32_t pickName = 0;
  InkBox box;
  float x[4] = {}, y[4] = {};
};
std::vector<TCardBox> cardBoxes(const TSceneEnv& env, int w, int h) {
  std::vector<TCardBox> out;
  for (const TProjectedCard& d : projectedCards(env, w, h)) {
    if (!d.whole()) continue;
    TCardBox c;
    c.pickName = d.pickName;
    for (int k = 0; k < 4; ++k) {
      const TWindowPoint& p = d.corner[k];
      c.x[k] = p.x, c.y[k] = float(h) - p.y;
      c.box.x0 = std::min(c.box.x0, int(p.x)), c.box.x1 = std::max(c.box.x1, int(p.x));
      c.box.y0 = std::min(c.box.y0, int(c.y[k])), c.box.y1 = std::max(c.box.y1, int(c.y[k]));
    }
    out.push_back(c);
  }
  return out;
}

void outline(kt::Image& shot, const std::vector<TCardBox>& cards) {
  for (const TCardBox& q : cards) markOutline(shot, q);
}

void save(const kt::Image& shot, const std::string& game, int w, int h) {
  EXPECT_TRUE(kt::writePng(
      kt::screenshotDir() / ("tablepanels_" + game + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png"), shot));
}

struct TSize {
  int w, h;
};
const TSize kSizes[] = {{640, 480}, {1920, 1080}};

// The deal in, at rest, and the player asked for his card.
bool askedAtRest(ShellScreen& s, int kind, int players, int cards) {
  if (!s.deal(kind, players, cards)) return false;
  s.play(kind, 0, [] { return cg.gs.akspieler == 1 && aStatus == asWaitCard && moveCount == 0; }, 3000);
  for (int i = 0; i < 40; ++i) s.app->runFrame(false);
  return cg.gs.akspieler == 1 && aStatus == asWaitCard;
}

// The hint box as the game shows it, its fade finished; its box in the window.
InkBox hintBox(ShellScreen& s) {
  TFXLDialogModel& m = s.model();
  m.hideDialog(helpPanelDlg);
  settleDialog(m, helpPanelDlg, 0.0f);
  const kt::Image bare = s.draw();
  showinnerhelp(*s.app);
  m.openDialog(helpPanelDlg);
  settleDialog(m, helpPanelDlg);
  return inkBetween(bare, s.draw(), 1);
}

TEST(TablePanels, TheHintBoxLiesClearOfTheOpponentsHand) {
  struct TCase {
    int kind, cards;
    const char* name;
  };
  for (const TCase& c : {TCase{gkSchnapsen, 5, "schnapsen"}, TCase{gkSechsundsechzig, 6, "sechsundsechzig"}})
    for (const TSize& size : kSizes) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
      ShellScreen s(size.w, size.h);
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok());
      ASSERT_TRUE(askedAtRest(s, c.kind, 2, c.cards)) << "the player is never asked";
      const InkBox hint = hintBox(s);
      ASSERT_FALSE(hint.empty()) << "no hint box drawn";
      const std::vector<TCardBox> cards = cardBoxes(currentSceneEnv(*s.app, s.services->view()), s.width, s.height);
      int opponents = 0;
      for (const TCardBox& card : cards) {
        if (card.pickName / 100 != 2) continue;
        ++opponents;
        EXPECT_FALSE(hint.meets(card.box, 2)) << "the hint box " << hint.str() << " lies on the opponent's card "
                                               << card.pickName << " at " << card.box.str();
      }
      EXPECT_GT(opponents, 0) << "the opponent's hand is not drawn";
      kt::Image shot = s.frame;
      outline(shot, cards);
      save(shot, c.name, s.width, s.height);
    }
}

// The hint box lies clear of every seat's plate, in every game whose seats
// sit round the table: the bids of Schafkopf and the announcements and
// points of the other games stand on the plates while the player is asked.
// Each seat's plate shows a bid of the longest kind, drawn by the table in
// the window (where the table drew it); the hint box is found in the pixels
// of the dialogs drawn with and without it.
class HintBoxAndPlates : public ::testing::TestWithParam<int> {};

TEST_P(HintBoxAndPlates, TheHintBoxLiesClearOfEverySeatsPlate) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  for (const TSize& size : kSizes) {
    SCOPED_TRACE(name + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(kind, 3000)) << "the player is never asked";
    s.keepTablePanels(false);  // no menu over the table (Rummy opened with one)
    const int seats = std::clamp(playerCount, 2, 10);
    const PlateLineAside aside(kind);
    // The table drawn with every other seat's plate showing a bid (again,
    // should the game's own panel update have put its plates back first).
    const auto upper = [&] {
      return std::count_if(drawnPlates().begin(), drawnPlates().end(),
                           [&](const TPlateBox& p) { return p.y0 < s.height / 2; });
    };
    for (int tries = 0; tries < 20 && (tries == 0 || upper() < seats - 1); ++tries) {
      for (int seat = 2; seat <= seats; ++seat) {
        s.app->setCaption(ipanelDlg, seatLabelIds[seat], "?Ich spiele auch");
        s.app->setVisibleNow(ipanelDlg, seatLabelIds[seat], true);
      }
      s.tableFrame();
    }
    const std::vector<TPlateBox> plates = drawnPlates();
    // The hint box placed as the game places it; then alone over the plain
    // table colour, to find where it lies.
    showinnerhelp(*s.app);
    s.model().openDialog(helpPanelDlg);
    settleDialog(s.model(), helpPanelDlg);
    s.tableFrame();
    const kt::Image seen = s.tableFrame();  // as the player sees it
    s.showOnly(helpPanelDlg, true);
    TFXLDialogModel& m = s.model();
    m.hideDialog(helpPanelDlg);
    settleDialog(m, helpPanelDlg, 0.0f);
    const kt::Image bare = s.draw();
    m.openDialog(helpPanelDlg);
    settleDialog(m, helpPanelDlg);
    const InkBox hint = inkBetween(bare, s.draw(), 1);
    ASSERT_FALSE(hint.empty()) << "no hint box drawn";
    int above = 0;  // plates in the window's upper half
    for (const TPlateBox& p : plates) {
      if (p.y0 >= s.height / 2) continue;
      ++above;
      const InkBox plate{p.x0, p.y0, p.x1, p.y1};
      EXPECT_FALSE(hint.meets(plate, 0)) << "the hint box " << hint.str() << " lies on the plate at " << plate.str();
    }
    EXPECT_GE(above, seats - 1) << "not every seat's plate is drawn across the top";
    kt::Image shot = seen;
    for (const TPlateBox& p : plates) markTopAndBottom(shot, InkBox{p.x0, p.y0, p.x1, p.y1});
    markTopAndBottom(shot, hint);
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("hintplates_" + name + "_" + std::to_string(size.w) + "x" +
                                                     std::to_string(size.h) + ".png"),
                             shot));
  }
}

INSTANTIATE_TEST_SUITE_P(Games, HintBoxAndPlates,
                         ::testing::Values(gkDoppelkopf, gkSchafkopf, gkJass, gkHearts, gkGoFish, gkOldMaid, gkPoker,
                                           gkRomme, gkWar),
                         kindName);

// A seat's name comes up on a plate under its hand while the pointer rests
// on the hand. The hint box is drawn over the table, so it keeps off that
// place before anyone points: in Rummy at 1920 x 1080 the box stood on the
// left seat's name. The names are shown here as the "always" setting shows
// them, at the places the pointer brings them up; kept as
// screenshots/hintnames_<game>_<w>x<h>.png with the names' and the hint
// box's top and bottom edges drawn in white.
class HintBoxAndNames : public ::testing::TestWithParam<int> {};

TEST_P(HintBoxAndNames, TheHintBoxLeavesTheSeatsNamesInSight) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  struct TNamesHidden {
    ~TNamesHidden() { seatPanelHost.seatLabelMode = 0; }
  } namesHidden;
  for (const TSize& size : kSizes) {
    SCOPED_TRACE(name + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    const InstantFlights instant;
    seatPanelHost.seatLabelMode = 0;
    ASSERT_TRUE(s.playUntilAsked(kind, 3000)) << "the player is never asked";
    s.keepTablePanels(false);
    s.tableFrame();
    const std::vector<TPlateBox> before = drawnPlates();
    ASSERT_FALSE(hintBox(s).empty()) << "no hint box drawn";
    // Where the box stands (its face reaches 7 units above its top): read
    // from the pixels it took in some games the answer row's change with it.
    const TFXLDialog& dl = s.model().dialog(helpPanelDlg);
    const InkBox hint{dl.x * s.width / 807, (dl.y - 7) * s.height / 607, (dl.x + dl.width) * s.width / 807,
                      (dl.y + dl.height) * s.height / 607};
    // The names: the plates the setting adds.
    seatPanelHost.seatLabelMode = 1;
    s.tableFrame();
    kt::Image shot = s.tableFrame();
    std::vector<InkBox> names;
    for (const TPlateBox& p : drawnPlates())
      if (std::none_of(before.begin(), before.end(), [&](const TPlateBox& b) {
            return b.x0 == p.x0 && b.y0 == p.y0 && b.x1 == p.x1 && b.y1 == p.y1;
          }))
        names.push_back(InkBox{p.x0, p.y0, p.x1, p.y1});
    seatPanelHost.seatLabelMode = 0;
    EXPECT_GE(int(names.size()), std::clamp(playerCount, 2, 10) - 1) << "not every other seat's name is drawn";
    for (const InkBox& n : names)
      EXPECT_FALSE(hint.meets(n, 0)) << "the hint box " << hint.str() << " lies on the name at " << n.str();
    for (const InkBox& n : names) markTopAndBottom(shot, n);
    markTopAndBottom(shot, hint);
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("hintnames_" + name + "_" + std::to_string(size.w) + "x" +
                                                     std::to_string(size.h) + ".png"),
                             shot));
  }
}

INSTANTIATE_TEST_SUITE_P(Games, HintBoxAndNames, ::testing::Values(gkRomme, gkDoppelkopf, gkHearts, gkWar), kindName);

// What the player said stands on a plate above his cards, where the answer
// row comes up: in Schafkopf "Ich spiele auch" lay under the buttons of the
// next question. The plate keeps clear of the row at both sizes, and stays
// over his cards: moved off the row it stood at the window's left edge, and
// off a single button (Schafkopf's suit question "Karo") far right of the
// hand. Kept as screenshots/ownplate_<game>_<w>x<h>.png and, with the row's
// first button alone, ownplate_<game>_one_<w>x<h>.png, with the plate's and
// the buttons' top and bottom edges drawn in white.
class OwnPlateAndAnswers : public ::testing::TestWithParam<int> {};

TEST_P(OwnPlateAndAnswers, ThePlayersOwnPlateLiesClearOfTheAnswerRow) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  for (const TSize& size : kSizes) {
    SCOPED_TRACE(name + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(kind, 3000, [&] { return !answerButtonBoxes(s.model(), s.width, s.height).empty(); }))
        << "no answer row is shown";
    const PlateLineAside aside(kind);
    // The plate in the window's lower half is the player's own.
    const auto own = [&] {
      std::vector<InkBox> out;
      for (const TPlateBox& p : drawnPlates())
        if (p.y0 >= s.height / 2) out.push_back(InkBox{p.x0, p.y0, p.x1, p.y1});
      return out;
    };
    // The player's cards from left to right, in window pixels.
    int handX0 = s.width, handX1 = 0;
    for (const TProjectedCard& c : projectedCards(sceneEnv(), s.width, s.height, 1))
      if (c.pass == dpNormal && c.whole())
        for (const TWindowPoint& k : c.corner) handX0 = std::min(handX0, int(k.x)), handX1 = std::max(handX1, int(k.x));
    ASSERT_LT(handX0, handX1) << "the player's hand is not drawn";
    for (const bool alone : {false, true}) {
      SCOPED_TRACE(alone ? "the row's first button alone" : "the row as asked");
      if (alone) {
        // The other buttons go, as a question with a single answer shows it.
        const TFXLDialog& dl = s.model().dialog(ingameDlg);
        bool first = true;
        for (int e = 1; e <= dl.elementCount; ++e)
          if (dl.el(e).visible && dl.el(e).kind == ekButton) {
            if (!first) s.app->setVisibleNow(ingameDlg, e, false);
            first = false;
          }
      }
      for (int tries = 0; tries < 20 && (tries == 0 || own().empty()); ++tries) {
        s.app->setCaption(ipanelDlg, seatLabelIds[1], "?Ich spiele auch");
        s.app->setVisibleNow(ipanelDlg, seatLabelIds[1], true);
        s.tableFrame();
      }
      const std::vector<InkBox> plates = own();
      ASSERT_FALSE(plates.empty()) << "the player's plate is not drawn";
      const std::vector<InkBox> answers = answerButtonBoxes(s.model(), s.width, s.height);
      ASSERT_FALSE(answers.empty());
      for (const InkBox& plate : plates) {
        for (const InkBox& button : answers)
          EXPECT_FALSE(plate.overlaps(button)) << "the plate " << plate.str() << " lies on the button " << button.str();
        const int middle = (plate.x0 + plate.x1) / 2;
        EXPECT_TRUE(middle >= handX0 && middle <= handX1)
            << "the plate " << plate.str() << " stands off the hand from x " << handX0 << " to " << handX1;
      }
      kt::Image shot = s.tableFrame();
      for (const InkBox& b : plates) markTopAndBottom(shot, b);
      for (const InkBox& b : answers) markTopAndBottom(shot, b);
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("ownplate_" + name + (alone ? "_one_" : "_") +
                                                       std::to_string(size.w) + "x" + std::to_string(size.h) + ".png"),
                               shot));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, OwnPlateAndAnswers, ::testing::Values(gkSchafkopf, gkDoppelkopf, gkTolb), kindName);


// The stake panel (Blackjack's stake answer, Poker's raise, each with its
// "+" and "-") lies clear of the hint box once "+" is pressed, at the
// smallest window and a wide one: it had stood behind the box. Both as the
// window places them (dialog units); kept as
// screenshots/tablepanels_stake_<game>_<w>x<h>.png.
TEST(TablePanels, TheStakePanelLiesClearOfTheHintBoxAfterPlus) {
  struct TCase {
    int kind, question;
    const char* name;
  };
  for (const TCase& c : {TCase{gkBlackjack, kBjQuestionStake, "blackjack"}, TCase{gkPoker, 98, "poker"}})
    for (const TSize& size : kSizes) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
      ShellScreen s(size.w, size.h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok());
      const InstantFlights instant;
      ASSERT_TRUE(s.playUntilAsked(c.kind, 6000, [&] { return cg.gs.q.question == c.question; }))
          << "the stake is never asked";
      TFXLDialogModel& m = s.model();
      if (!m.dialog(helpPanelDlg).shown) {
        showinnerhelp(*s.app);
        m.openDialog(helpPanelDlg);
      }
      settleDialog(m, helpPanelDlg);
      // The answer row comes a few frames after the question.
      for (int i = 0; i < 300 && !m.dialog(ingameDlg).shown; ++i) s.tableFrame();
      ASSERT_TRUE(m.dialog(ingameDlg).shown) << "no answer row";
      ASSERT_TRUE(m.element(ingameDlg, bidUpId).visible) << "no \"+\" shown";
      s.app->clickElement(ingameDlg, bidUpId);
      for (int i = 0; i < 10; ++i) s.tableFrame();
      settleDialog(m, helpPanelDlg);
      s.frame = s.tableFrame();
      const TFXLDialog& hint = m.dialog(helpPanelDlg);
      ASSERT_TRUE(hint.shown) << "no hint box";
      const TFXLDialog& bar = m.dialog(ingameDlg);
      int shown = 0;
      for (int e = 1; e <= bar.elementCount; ++e) {
        const TFXLElement& el = bar.el(e);
        if (!el.visible || (el.kind != ekButton && el.kind != ekPicture) || el.width <= 0 || el.height <= 0) continue;
        ++shown;
        const int x0 = bar.x + el.x, y0 = bar.y + el.y, x1 = x0 + el.width, y1 = y0 + el.height;
        EXPECT_FALSE(x0 < hint.x + hint.width && hint.x < x1 && y0 < hint.y + hint.height && hint.y < y1)
            << "element " << e << " of the answer row at " << x0 << "," << y0 << " - " << x1 << "," << y1
            << " lies under the hint box at " << hint.x << "," << hint.y << " - " << hint.x + hint.width << ","
            << hint.y + hint.height;
      }
      EXPECT_GE(shown, 3) << "the stake and its steppers are not shown";
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("tablepanels_stake_" + std::string(c.name) + "_" +
                                                       std::to_string(size.w) + "x" + std::to_string(size.h) + ".png"),
                               s.frame));
    }
}

// The chips' value labels (the player's money, the pot) lie clear of the
// hint box while the player is asked for his bet, at the smallest window and
// a wide one, and both inside the window: the player's money stood half
// under the box. Both as the window placed them in the frame looked at; kept
// as screenshots/tablepanels_chips_poker_<w>x<h>.png, the labels' top and
// bottom edges drawn in white.
TEST(TablePanels, TheChipsLabelsLieClearOfTheHintBox) {
  for (const TSize& size : kSizes) {
    SCOPED_TRACE("poker " + std::to_string(size.w) + "x" + std::to_string(size.h));
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(gkPoker, 6000)) << "the bet is never asked";
    TFXLDialogModel& m = s.model();
    if (!m.dialog(helpPanelDlg).shown) {
      showinnerhelp(*s.app);
      m.openDialog(helpPanelDlg);
    }
    // The box goes where it finds room once the table has drawn the labels:
    // drawn until it stands still with the labels and the answer row shown.
    const TFXLDialog& hint = m.dialog(helpPanelDlg);
    const auto place = [&] { return std::vector<int>{hint.x, hint.y, hint.width, hint.height}; };
    std::vector<int> before;
    for (int i = 0; i < 300 && (before != place() || drawnChipPlates().empty() || !m.dialog(ingameDlg).shown); ++i) {
      before = place();
      s.tableFrame();
    }
    settleDialog(m, helpPanelDlg);
    s.frame = s.tableFrame();
    ASSERT_TRUE(hint.shown) << "no hint box";
    const InkBox box{int(s.px(hint.x)), int(s.py(hint.y)), int(std::ceil(s.px(hint.x + hint.width))),
                     int(std::ceil(s.py(hint.y + hint.height)))};
    EXPECT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= s.width && box.y1 <= s.height)
        << "the hint box " << box.str() << " leaves the window";
    const std::vector<TPlateBox> plates = drawnChipPlates();
    EXPECT_FALSE(plates.empty()) << "no chips' label drawn";
    kt::Image shot = s.frame;
    for (const TPlateBox& p : plates) {
      const InkBox plate{p.x0, p.y0, p.x1, p.y1};
      EXPECT_TRUE(plate.x0 >= 0 && plate.y0 >= 0 && plate.x1 <= s.width && plate.y1 <= s.height)
          << "the label at " << plate.str() << " leaves the window";
      EXPECT_FALSE(box.overlaps(plate)) << "the label at " << plate.str() << " lies under the hint box " << box.str();
      markTopAndBottom(shot, plate);
    }
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("tablepanels_chips_poker_" + std::to_string(size.w) + "x" +
                                                     std::to_string(size.h) + ".png"),
                             shot));
  }
}

// Mau-Mau's wished suit, shown in the info panel after a Jack, stays in
// sight beside the hint box at the smallest window and a wide one: at
// 1920 x 1080 the box covered it. Both where the window placed them, the
// sign seen there. Kept as screenshots/hintsign_maumau_<w>x<h>.png
// with the sign's and the box's top and bottom edges drawn in white.
TEST(TablePanels, TheHintBoxLeavesTheWishedSuitInSight) {
  for (const TSize& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    const InstantFlights instant;
    // Two players: the corners above the table stand free.
    ASSERT_TRUE(askedAtRest(s, gkMauMau, 2, 5)) << "the player is never asked";
    s.closeStartMenus();
    for (int i = 0; i < 60; ++i) s.tableFrame();  // the deal's panel set
    ASSERT_TRUE(cg.gs.akspieler == 1 && aStatus == asWaitCard) << "the player is no longer asked";
    maumauRegion().wishedSuit = 2;
    maumauUpdatePanel();
    const int32_t suit = ipanelIconIds[2];
    TFXLDialogModel& m = s.model();
    showinnerhelp(*s.app);
    m.openDialog(helpPanelDlg);
    settleDialog(m, helpPanelDlg);
    for (int i = 0; i < 60; ++i) s.tableFrame();  // the sign faded in, the box placed
    ASSERT_TRUE(s.app->isShown(ipanelDlg, suit)) << "no wished suit shown";
    const auto placed = [&](const TFXLDialog& d, const TFXLElement* e) {
      const int x = d.x + (e ? e->x : 0), y = d.y + (e ? e->y : 0);
      const int w = e ? e->width : d.width, h = e ? e->height : d.height;
      return InkBox{int(s.px(x)), int(s.py(y)), int(std::ceil(s.px(x + w))), int(std::ceil(s.py(y + h)))};
    };
    const InkBox hint = placed(m.dialog(helpPanelDlg), nullptr);
    const InkBox sign = placed(m.dialog(ipanelDlg), &m.element(ipanelDlg, suit));
    EXPECT_FALSE(sign.overlaps(hint)) << "the hint box " << hint.str() << " lies on the wished suit " << sign.str();
    const kt::Image seen = s.tableFrame(true);
    s.app->setVisibleNow(ipanelDlg, suit, false);
    const kt::Image without = s.tableFrame(true);
    s.app->setVisibleNow(ipanelDlg, suit, true);
    int inked = 0;
    for (int y = std::max(0, sign.y0); y < std::min(seen.height, sign.y1); ++y)
      for (int x = std::max(0, sign.x0); x < std::min(seen.width, sign.x1); ++x) {
        const uint8_t *p = seen.pixel(x, y), *q = without.pixel(x, y);
        inked += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 30;
      }
    EXPECT_GT(inked, (sign.x1 - sign.x0) * (sign.y1 - sign.y0) / 5) << "the wished suit is not seen at " << sign.str();
    kt::Image shot = seen;
    markTopAndBottom(shot, sign);
    markTopAndBottom(shot, hint);
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("hintsign_maumau_" + std::to_string(size.w) + "x" +
                                                     std::to_string(size.h) + ".png"),
                             shot));
  }
}

// Every chips' label holds its text whole, the long ones of the other seats
// ("Name: 5000 €", shown as the pointer over their chips shows them) as the
// player's short one, at the smallest window and a wide one: a long label's
// last letters stood beyond its plate. Kept as
// screenshots/chipplates_poker_<w>x<h>.png, the plates' edges drawn in white
// and the texts' ends in red.
TEST(TablePanels, TheChipsLabelsHoldTheirTextsWhole) {
  for (const TSize& size : kSizes) {
    SCOPED_TRACE("poker " + std::to_string(size.w) + "x" + std::to_string(size.h));
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    TChipViewLink& link = chipViewLink();
    struct Restore {
      TChipViewLink& link;
      std::function<float(int)> fade;
      ~Restore() { link.seatFade = fade; }
    } restore{link, link.seatFade};
    link.seatFade = [](int seat) { return seat >= 2 ? 1.0f : 0.0f; };
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(gkPoker, 6000)) << "the bet is never asked";
    for (int i = 0; i < 10; ++i) s.tableFrame();
    s.frame = s.tableFrame();
    const std::vector<TPlateBox> plates = drawnChipPlates(), texts = drawnChipTexts();
    ASSERT_EQ(plates.size(), texts.size());
    ASSERT_GE(plates.size(), 3u) << "not every seat's money shown";
    int shortest = 1 << 20, longest = 0;
    kt::Image shot = s.frame;
    const auto paint = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
      if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) return;
      uint8_t* p = &shot.rgba[(size_t(y) * size_t(shot.width) + size_t(x)) * 4];
      p[0] = r, p[1] = g, p[2] = b;
    };
    for (size_t i = 0; i < plates.size(); ++i) {
      const InkBox plate{plates[i].x0, plates[i].y0, plates[i].x1, plates[i].y1};
      const InkBox text{texts[i].x0, texts[i].y0, texts[i].x1, texts[i].y1};
      shortest = std::min(shortest, text.x1 - text.x0), longest = std::max(longest, text.x1 - text.x0);
      EXPECT_TRUE(text.x0 >= plate.x0 && text.x1 <= plate.x1 && text.y0 >= plate.y0 && text.y1 <= plate.y1)
          << "the text at " << text.str() << " leaves its plate " << plate.str();
      for (int x = plate.x0; x <= plate.x1; ++x) paint(x, plate.y0, 255, 255, 255), paint(x, plate.y1, 255, 255, 255);
      for (int y = text.y0; y <= text.y1; ++y) paint(text.x0, y, 255, 0, 0), paint(text.x1, y, 255, 0, 0);
    }
    // A seat's "Name: 4900 €" beside the player's "4900 €" or the pot's "200 €".
    EXPECT_GT(2 * longest, 3 * shortest) << "no long label beside a short one";
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("chipplates_poker_" + std::to_string(size.w) + "x" +
                                                     std::to_string(size.h) + ".png"),
                             shot));
  }
}

// The share of a card's face that lies inside a box: the card sampled on a
// grid of points across its projected outline.
double shareUnder(const TCardBox& c, const InkBox& box) {
  constexpr int kSteps = 16;
  int in = 0;
  for (int i = 0; i < kSteps; ++i)
    for (int j = 0; j < kSteps; ++j) {
      const float u = (float(i) + 0.5f) / kSteps, v = (float(j) + 0.5f) / kSteps;
      const float x = (c.x[0] * (1 - u) + c.x[1] * u) * (1 - v) + (c.x[3] * (1 - u) + c.x[2] * u) * v;
      const float y = (c.y[0] * (1 - u) + c.y[1] * u) * (1 - v) + (c.y[3] * (1 - u) + c.y[2] * u) * v;
      in += x >= float(box.x0) && x <= float(box.x1) && y >= float(box.y0) && y <= float(box.y1);
    }
  return double(in) / (kSteps * kSteps);
}

// The hint box leaves the table's cards in sight, in every game, at the
// smallest window and a wide one, as the player is asked: it covers no more
// than a small share of any face-up card on the table (15 %), nothing at all
// of any seat's hand, the player's or another's, and no more than a quarter
// of any other pile taken whole (a stack or a face-down meld row). Kept as
// screenshots/hintcards_<game>_<w>x<h>.png with the cards' outlines and the
// hint box's edges drawn in white.
// A game's table as the player is asked: the question, where given, what is
// laid on the table before the hint shows, where given, and the seed of the
// deals, where the table is dealt anew (0: the deals follow on from before).
struct TAskedTable {
  int kind;
  const char* name;
  std::function<bool()> question;
  std::function<void()> lay;
  uint64_t seed = 0;
};
void PrintTo(const TAskedTable& t, std::ostream* os) { *os << t.name; }

// The hint box as the game shows it over the table, its fade finished: its
// ink drawn alone, where it stands over the table after the last frame, and
// the table's cards with their piles (negative when face up) as the player
// sees them under it.
struct TShownHint {
  InkBox box, placed;
  std::vector<TCardBox> cards;
  std::vector<int> piles;
  kt::Image seen;
};
TShownHint shownHint(ShellScreen& s) {
  TShownHint out;
  showinnerhelp(*s.app);
  s.model().openDialog(helpPanelDlg);
  settleDialog(s.model(), helpPanelDlg);
  s.tableFrame();
  out.cards = cardBoxes(currentSceneEnv(*s.app, s.services->view()), s.width, s.height);
  for (const TProjectedCard& d : projectedCards(currentSceneEnv(*s.app, s.services->view()), s.width, s.height))
    if (d.whole()) out.piles.push_back(d.faceShown ? -d.pile : d.pile);
  s.showOnly(helpPanelDlg, true);
  TFXLDialogModel& m = s.model();
  m.hideDialog(helpPanelDlg);
  settleDialog(m, helpPanelDlg, 0.0f);
  const kt::Image bare = s.draw();
  m.openDialog(helpPanelDlg);
  settleDialog(m, helpPanelDlg);
  out.box = inkBetween(bare, s.draw(), 1);
  out.seen = s.tableFrame();
  const TFXLDialog& dl = m.dialog(helpPanelDlg);
  out.placed = InkBox{int(s.px(dl.x)), int(s.py(dl.y)), int(std::ceil(s.px(dl.x + dl.width))),
                      int(std::ceil(s.py(dl.y + dl.height)))};
  return out;
}

// The box covers no more than a small share of any face-up card on the
// table (15 %), nothing at all of any seat's hand, and no more than a
// quarter of any other pile taken whole.
void expectCardsInSight(const TShownHint& shown, const InkBox& hint) {
  ASSERT_FALSE(hint.empty()) << "no hint box drawn";
  ASSERT_EQ(shown.piles.size(), shown.cards.size());
  // Per pile: the samples under the box and in all, its cards face down.
  std::vector<std::pair<double, double>> pileShare(kPileCount + 1);
  for (size_t i = 0; i < shown.cards.size(); ++i) {
    const TCardBox& card = shown.cards[i];
    const int pile = std::abs(shown.piles[i]);
    if (pile < 1 || pile > kPileCount) continue;
    const double share = shareUnder(card, hint);
    if (pile <= playerCount) {
      EXPECT_EQ(share, 0.0) << "the hint box " << hint.str() << " lies on seat " << pile << "'s hand card "
                            << card.pickName << " at " << card.box.str();
      continue;
    }
    if (shown.piles[i] < 0) {
      EXPECT_LE(share, 0.15) << "the hint box " << hint.str() << " covers " << int(share * 100)
                             << " % of the face-up card " << card.pickName << " at " << card.box.str();
    }
    pileShare[size_t(pile)].first += share, pileShare[size_t(pile)].second += 1;
  }
  for (int p = 2; p <= kPileCount; ++p) {
    const auto [under, all] = pileShare[size_t(p)];
    if (all > 0) {
      EXPECT_LE(under / all, 0.25) << "the hint box " << hint.str() << " covers " << int(under / all * 100)
                                   << " % of pile " << p << " (" << all << " cards)";
    }
  }
}

void saveHintShot(const TShownHint& shown, const InkBox& hint, const std::string& name, const TSize& size) {
  kt::Image shot = shown.seen;
  outline(shot, shown.cards);
  markTopAndBottom(shot, hint);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / (name + "_" + std::to_string(size.w) + "x" +
                                                   std::to_string(size.h) + ".png"),
                           shot));
}

void expectHintLeavesCardsInSight(const TAskedTable& t) {
  const std::string name = t.name;
  for (const TSize& size : kSizes) {
    SCOPED_TRACE(name + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    const InstantFlights instant;
    if (t.seed) kt::gameRandom().reseed(t.seed);
    ASSERT_TRUE(t.question ? s.playUntilAskedAnswering(t.kind, 30000, t.question) : s.playUntilAsked(t.kind, 3000))
        << "the player is never asked";
    if (t.lay) {
      t.lay();
      s.tableFrame();
    }
    const TShownHint shown = shownHint(s);
    expectCardsInSight(shown, shown.box);
    saveHintShot(shown, shown.box, "hintcards_" + name, size);
  }
}

class HintBoxOverCards : public ::testing::TestWithParam<int> {};

TEST_P(HintBoxOverCards, TheHintBoxLeavesTheTablesCardsInSight) {
  const std::string name(gameInternalName(GetParam()));
  expectHintLeavesCardsInSight({GetParam(), name.c_str(), nullptr, nullptr});
}

// Later tables: Rommé's question to lay out (the longer hint), Canasta in
// the middle of a deal, both sides' melds on the table, and the deals below.
class HintBoxOverLaterCards : public ::testing::TestWithParam<TAskedTable> {};

TEST_P(HintBoxOverLaterCards, TheHintBoxLeavesTheTablesCardsInSight) { expectHintLeavesCardsInSight(GetParam()); }

// Rommé asks this once the player has drawn: lay out, or discard.
constexpr int kRommeLayOutQuestion = 79;

// Melds as both Canasta sides have them some turns into a deal.
void layCanastaMelds() {
  k12.clear();
  pileAt(kCanastaMeldPile).count = 0;
  for (const char* m : {"CK SK HK DK", "C7 S7 H7", "CA SA CX", "C5 S5 H5 D5 C2"})
    layMeldOnPile(kCanastaMeldPile, 1, cardtest::hand(m));
  for (const char* m : {"CQ SQ HQ", "C9 S9 H9 D9", "C4 S4 H4"}) layMeldOnPile(kCanastaMeldPile, 2, cardtest::hand(m));
}

// Rommé some turns into a deal, the discard pile grown: the three
// opponents' hands across the top, melds in the middle. Doppelkopf's first
// trick begun, the player's hand full: the card's hint is the longest. Both
// over several deals: at the smallest window the box found no free place
// in some of them and stood on an opponent's hand.
bool rommeMidDeal() { return cg.gs.q.question == kRommeLayOutQuestion && pileAt(kRommeDiscard).count >= 6; }
bool doppelkopfTrickLies() { return pileAt(1).count >= 11 && pileAt(kDoppelkopfTrick).count >= 1; }

INSTANTIATE_TEST_SUITE_P(
    Games, HintBoxOverLaterCards,
    ::testing::Values(TAskedTable{gkRomme, "romme_layout", [] { return cg.gs.q.question == kRommeLayOutQuestion; },
                                  nullptr},
                      TAskedTable{gkCanasta, "canasta_melds", nullptr, layCanastaMelds},
                      TAskedTable{gkRomme, "romme_middeal_1", rommeMidDeal, nullptr, 1},
                      TAskedTable{gkRomme, "romme_middeal_2", rommeMidDeal, nullptr, 2},
                      TAskedTable{gkRomme, "romme_middeal_3", rommeMidDeal, nullptr, 3},
                      TAskedTable{gkDoppelkopf, "doppelkopf_trick_1", doppelkopfTrickLies, nullptr, 1},
                      TAskedTable{gkDoppelkopf, "doppelkopf_trick_2", doppelkopfTrickLies, nullptr, 2},
                      TAskedTable{gkDoppelkopf, "doppelkopf_trick_3", doppelkopfTrickLies, nullptr, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The hint box reads as a box where the table leaves a wide free place: it
// stood as a column of a few words a row, 15 rows high, at the window's left
// edge (Doppelkopf's card question at 1920 x 1080; Mau-Mau, Go Fish and
// Schwimmen at 1600 x 900), as a narrower box cost no more there than a
// wider one a step further down. No more than 9 rows and wider than high,
// still leaving the cards in sight. Kept as
// screenshots/hintshape_<game>_<w>x<h>.png.
struct TReadTable {
  int kind;
  const char* name;
  std::function<bool()> question;
  TSize size;
};
void PrintTo(const TReadTable& t, std::ostream* os) { *os << t.name << " " << t.size.w << "x" << t.size.h; }

class HintBoxShape : public ::testing::TestWithParam<TReadTable> {};

TEST_P(HintBoxShape, TheHintBoxReadsAsABoxBesideTheCards) {
  const TReadTable& t = GetParam();
  ShellScreen s(t.size.w, t.size.h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  s.stepClock();
  const InstantFlights instant;
  kt::gameRandom().reseed(1);
  ASSERT_TRUE(t.question ? s.playUntilAskedAnswering(t.kind, 30000, t.question) : s.playUntilAsked(t.kind, 3000))
      << "the player is never asked";
  const TShownHint shown = shownHint(s);
  // Where it stands after the table's frame: drawn alone, with no table to
  // keep clear of, it may take another place.
  const InkBox& box = shown.placed;
  saveHintShot(shown, box, std::string("hintshape_") + t.name, t.size);
  expectCardsInSight(shown, box);
  const TFXLElement& label = s.model().element(helpPanelDlg, helpPanelTextId);
  const std::string text = s.app->readCaption(helpPanelDlg, helpPanelTextId);
  ASSERT_GT(text.size(), 60u) << "no hint long enough to wrap";
  const int rows = label.maxRows > 0 ? int(label.maxRows)
                                     : labelLineCount(text, int(std::lround(label.baseWidth / 1.22)),
                                                      label.narrowRows, label.narrowChars);
  EXPECT_LE(rows, 9) << "the hint box " << box.str() << " stands as a column of " << rows << " rows";
  EXPECT_GT(box.x1 - box.x0, box.y1 - box.y0) << "the hint box " << box.str() << " is higher than wide";
}

// Doppelkopf's question for the player's card.
bool doppelkopfCardAsked() { return cg.gs.q.question == 47; }

INSTANTIATE_TEST_SUITE_P(
    Games, HintBoxShape,
    ::testing::Values(TReadTable{gkDoppelkopf, "doppelkopf", doppelkopfCardAsked, {1920, 1080}},
                      TReadTable{gkDoppelkopf, "doppelkopf", doppelkopfCardAsked, {1600, 900}},
                      TReadTable{gkDoppelkopf, "doppelkopf_first", nullptr, {1920, 1080}},
                      TReadTable{gkMauMau, "maumau", nullptr, {1600, 900}},
                      TReadTable{gkMauMau, "maumau", nullptr, {1920, 1080}},
                      TReadTable{gkGoFish, "gofish", nullptr, {1600, 900}},
                      TReadTable{gkGoFish, "gofish", nullptr, {1920, 1080}},
                      TReadTable{gkSchwimmen, "schwimmen", nullptr, {1600, 900}},
                      TReadTable{gkSchwimmen, "schwimmen", nullptr, {1920, 1080}}),
    [](const auto& info) {
      return std::string(info.param.name) + "_" + std::to_string(info.param.size.w) + "x" +
             std::to_string(info.param.size.h);
    });

// The box as high as its text, a margin round it: it stood up to two rows
// taller than its text, at every window size, taking room off the table. Its
// rows as wide as the box allows.
TEST(TablePanels, TheHintBoxIsAsHighAsItsText) {
  const std::string longText =
      "Legen Sie Karten aus, indem Sie sie anklicken und danach auf Auslegen klicken, oder nehmen Sie eine Karte "
      "vom verdeckten Stapel oder den ganzen Ablagestapel, wenn Sie seine oberste Karte auslegen k\xF6nnen. "
      "Zum Abschluss legen Sie eine Karte auf den Ablagestapel.";
  for (const TSize& size : {TSize{640, 480}, TSize{720, 576}, TSize{1920, 1080}}) {
    for (const std::string& text : {std::string("Bitte w\xE4hlen Sie eine Karte."), longText}) {
      SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " " + std::to_string(text.size()));
      ShellScreen s(size.w, size.h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      // A 5:4 window draws its picture at the left of a wider drawing area.
      ASSERT_TRUE(s.ok() || s.height == size.h) << s.width << "x" << s.height;
      const InstantFlights instant;
      ASSERT_TRUE(s.playUntilAsked(gkCanasta, 3000)) << "the player is never asked";
      s.app->setCaption(helpPanelDlg, helpPanelTextId, text);
      fitHintBox(*s.app);
      s.showOnly(helpPanelDlg, true);
      TFXLDialogModel& m = s.model();
      const kt::Image boxed = s.draw();
      m.hideDialog(helpPanelDlg);
      settleDialog(m, helpPanelDlg, 0.0f);
      const InkBox box = inkBetween(s.draw(), boxed, 1);
      // The same box without its text: what differs is the text's ink.
      s.app->setCaption(helpPanelDlg, helpPanelTextId, "");
      m.openDialog(helpPanelDlg);
      settleDialog(m, helpPanelDlg);
      const InkBox ink = inkBetween(s.draw(), boxed, 40);
      ASSERT_FALSE(box.empty());
      ASSERT_FALSE(ink.empty());
      const double row = 20.88 * 0.88 * size.h / 607;
      const double above = ink.y0 - box.y0, below = box.y1 - ink.y1;
      EXPECT_GT(above, 0.3 * row) << "text " << ink.str() << " box " << box.str();
      EXPECT_GT(below, 0.3 * row) << "text " << ink.str() << " box " << box.str();
      EXPECT_LT(below, 1.3 * row) << "text " << ink.str() << " box " << box.str() << ": empty rows below the text";
      EXPECT_LT(std::abs(above - below), 0.6 * row) << "text " << ink.str() << " box " << box.str();
      EXPECT_GT(ink.x0, box.x0);
      EXPECT_LT(ink.x1, box.x1) << "text " << ink.str() << " box " << box.str();
      // A long text's rows run across the box: they were wrapped at a count
      // of characters that filled 62 % of a wide window's box.
      if (text == longText) {
        EXPECT_GT(ink.x1 - ink.x0, 0.75 * (box.x1 - box.x0)) << "text " << ink.str() << " box " << box.str();
      }
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("hintheight_" + std::to_string(text.size()) + "_" +
                                                       std::to_string(size.w) + "x" + std::to_string(size.h) + ".png"),
                               boxed));
    }
  }
}

// The hint text keeps off the close button at the box's upper right: the
// rows level with it end left of it, and no row leaves the box. It had run
// under the button where the rows wrapped to the box's full width (Canasta's
// first question at 640 x 480, Jass's at 768 x 576). The game's own first
// hint, drawn alone: the button's ink from the box with and without it, the
// text's from the box with and without its text. Kept as
// screenshots/hintclose_<game>_<w>x<h>.png.
TEST(TablePanels, TheHintTextKeepsOffTheCloseButton) {
  struct TCase {
    int kind, w, h;
  };
  const TCase cases[] = {{gkCanasta, 640, 480}, {gkJass, 768, 576},      {gkRomme, 640, 480},
                         {gkHearts, 640, 480},  {gkCanasta, 1920, 1080}, {gkJass, 1920, 1080},
                         {gkRomme, 1920, 1080}, {gkMauMau, 768, 576}};
  for (const TCase& c : cases) {
    const std::string name(gameInternalName(c.kind));
    SCOPED_TRACE(name + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    ShellScreen s(c.w, c.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok() || s.height == c.h) << s.width << "x" << s.height;
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(c.kind, 3000)) << "the player is never asked";
    showinnerhelp(*s.app);
    const std::string text = s.app->readCaption(helpPanelDlg, helpPanelTextId);
    ASSERT_GT(text.size(), 20u) << "no hint for the first question";
    s.showOnly(helpPanelDlg, true);
    TFXLDialogModel& m = s.model();
    const kt::Image boxed = s.draw();
    s.app->setVisibleNow(helpPanelDlg, helpPanelCloseId, false);
    const InkBox close = inkBetween(s.draw(), boxed, 40);
    s.app->setVisibleNow(helpPanelDlg, helpPanelCloseId, true);
    s.app->setCaption(helpPanelDlg, helpPanelTextId, "");
    const kt::Image blank = s.draw();
    s.app->setCaption(helpPanelDlg, helpPanelTextId, text);
    const InkBox ink = inkBetween(blank, boxed, 40);
    m.hideDialog(helpPanelDlg);
    settleDialog(m, helpPanelDlg, 0.0f);
    const InkBox box = inkBetween(s.draw(), boxed, 1);
    ASSERT_FALSE(close.empty()) << "no close button drawn";
    ASSERT_FALSE(ink.empty()) << "no hint text drawn";
    // The text's ink pixels inside the button's box.
    int under = 0;
    for (int y = std::max(0, close.y0); y <= std::min(boxed.height - 1, close.y1); ++y)
      for (int x = std::max(0, close.x0); x <= std::min(boxed.width - 1, close.x1); ++x) {
        const uint8_t *p = blank.pixel(x, y), *q = boxed.pixel(x, y);
        under += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) >= 40;
      }
    EXPECT_EQ(under, 0) << "text " << ink.str() << " runs under the close button " << close.str();
    EXPECT_GT(ink.x0, box.x0) << "text " << ink.str() << " box " << box.str();
    EXPECT_LT(ink.x1, box.x1) << "text " << ink.str() << " box " << box.str();
    EXPECT_GT(ink.y0, box.y0) << "text " << ink.str() << " box " << box.str();
    EXPECT_LT(ink.y1, box.y1) << "text " << ink.str() << " box " << box.str();
    kt::Image shot = boxed;
    markTopAndBottom(shot, close);
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("hintclose_" + name + "_" + std::to_string(c.w) + "x" +
                                                     std::to_string(c.h) + ".png"),
                             shot));
  }
}

// Hearts' pass: the question line over the row ("Bitte wählen Sie drei
// Karten ...") keeps off the hint box and the hand at the smallest window and
// a wide one. Kept as screenshots/hintpass_hearts_<w>x<h>.png with the
// line's and the hint box's edges drawn in white.
TEST(TablePanels, HeartsPassLineKeepsOffTheHintBoxAndTheHand) {
  for (const TSize& size : kSizes) {
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    const InstantFlights instant;
    ASSERT_TRUE(s.playUntilAsked(gkHearts, 3000, [] { return cg.gs.q.optionCount >= 1; })) << "no pass asked";
    TFXLDialogModel& m = s.model();
    {
      SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
      const kt::Image seen = s.settledFrame();
      ASSERT_GT(seen.width, 0) << "the table never comes to rest";
      ASSERT_TRUE(m.dialog(helpPanelDlg).shown) << "no hint box";
      ASSERT_TRUE(m.dialog(ingameDlg).shown && m.element(ingameDlg, answerTextId).visible) << "no question line";
      m.hideDialog(helpPanelDlg);
      settleDialog(m, helpPanelDlg, 0.0f);
      const kt::Image bare = s.settledFrame();
      const InkBox hint = inkBetween(bare, seen, 1);
      // The line hidden for the next frame only: later steps of the game
      // show it again. Measured with the box away: without the line the
      // box may take another place.
      s.app->setVisibleNow(ingameDlg, answerTextId, false);
      const InkBox line = inkBetween(s.tableFrame(), bare, 40);
      s.app->setVisibleNow(ingameDlg, answerTextId, true);
      m.openDialog(helpPanelDlg);
      settleDialog(m, helpPanelDlg);
      ASSERT_FALSE(line.empty()) << "the question line draws nothing";
      ASSERT_FALSE(hint.empty()) << "no hint box drawn";
      EXPECT_FALSE(line.meets(hint, 2)) << "the line " << line.str() << " touches the hint box " << hint.str();
      int hand = 0;
      for (const TCardBox& card : cardBoxes(currentSceneEnv(*s.app, s.services->view()), s.width, s.height)) {
        if (card.pickName / 100 != 1) continue;
        ++hand;
        EXPECT_EQ(shareUnder(card, line), 0.0)
            << "the line " << line.str() << " lies on the hand card " << card.pickName << " at " << card.box.str();
      }
      EXPECT_GT(hand, 0) << "no hand drawn";
      kt::Image shot = seen;
      for (const InkBox& b : {line, hint}) markTopAndBottom(shot, b);
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("hintpass_hearts_" +
                                                       std::to_string(size.w) + "x" + std::to_string(size.h) + ".png"),
                               shot));
    }
  }
}

// Mau-Mau over several of the player's turns, the hint box up all along: it
// stays where it stands while that place stays free of the table's cards, of
// the seats' plates and of the answer row; the cards played and drawn between
// turns are no reason to move it, and a box that jumps about is lost by the
// eye. It moved between turns at both window sizes. Kept as
// screenshots/hintstays_maumau_<turn>_<w>x<h>.png with the box's edges drawn
// in white.
TEST(TablePanels, TheHintBoxStaysPutWhileItsPlaceStaysFree) {
  for (const TSize& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    ShellScreen s(size.w, size.h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.stepClock();
    kt::gameRandom().reseed(1);
    TFXLDialogModel& m = s.model();
    // The box's place in dialog units and its text, at each of the player's turns.
    struct TPlace {
      int x, y, width, height;
      std::string text;
      bool operator==(const TPlace& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
      }
    };
    std::vector<TPlace> places;
    int compared = 0;
    const auto asked = [&] {
      if (places.empty()) s.keepTablePanels(true);
      if (!m.dialog(helpPanelDlg).shown) showinnerhelp(*s.app);
      for (int i = 0; i < 20; ++i) s.runFrame(false);
      const TFXLDialog& dl = m.dialog(helpPanelDlg);
      const TPlace now{dl.x, dl.y, dl.width, dl.height, s.app->readCaption(helpPanelDlg, helpPanelTextId)};
      // Kept or placed anew, the box is as high as its text's rows.
      const TFXLElement& label = dl.el(helpPanelTextId);
      const int lines =
          labelLineCount(now.text, fxlRound(label.baseWidth / 1.22), label.narrowRows, label.narrowChars);
      const int rows = label.maxRows > 0 ? std::min<int>(label.maxRows, lines) : lines;
      EXPECT_EQ(now.height, hintBoxHeight(rows, label.scale))
          << "turn " << places.size() << ": the box is not as high as its " << rows << " rows";
      const InkBox box{int(s.px(now.x)), int(s.py(now.y)), int(std::ceil(s.px(now.x + now.width))),
                       int(std::ceil(s.py(now.y + now.height)))};
      kt::Image shot = s.tableFrame();
      markTopAndBottom(shot, box);
      EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("hintstays_maumau_" + std::to_string(places.size()) + "_" +
                                                       std::to_string(size.w) + "x" + std::to_string(size.h) + ".png"),
                               shot));
      if (!places.empty() && places.back().text == now.text) {
        // Where the box stood at the last turn, its soft rim included, as
        // the table lies now.
        const TPlace& last = places.back();
        constexpr int kRim = 6;
        const InkBox before{int(s.px(last.x - kRim)), int(s.py(last.y - kRim)),
                            int(std::ceil(s.px(last.x + last.width + kRim))),
                            int(std::ceil(s.py(last.y + last.height + kRim)))};
        bool free = true;
        for (const TCardBox& card : cardBoxes(currentSceneEnv(*s.app, s.services->view()), s.width, s.height))
          free = free && shareUnder(card, before) == 0.0;
        for (const TPlateBox& p : drawnPlates()) free = free && !before.meets(InkBox{p.x0, p.y0, p.x1, p.y1}, 2);
        for (const InkBox& b : answerButtonBoxes(m, s.width, s.height)) free = free && !before.meets(b, 2);
        // The wished suit's tile and the marks of the deal beside the column.
        const TFXLDialog& panel = m.dialog(ipanelDlg);
        for (const int32_t e : {ipanelIconIds[1], ipanelIconIds[2], ipanelIconIds[3], ipanelIconIds[4],
                                ipanelIconIds[5], ipanelFPicIds[1], ipanelFPicIds[2], ipanelFPicIds[3],
                                ipanelRoundPicIds[1], ipanelRoundPicIds[2]}) {
          if (!panel.shown || e < 1 || e > panel.elementCount || !panel.el(e).visible) continue;
          const TFXLElement& el = panel.el(e);
          free = free && !before.meets(InkBox{int(s.px(panel.x + el.x)), int(s.py(panel.y + el.y)),
                                              int(s.px(panel.x + el.x + el.width)),
                                              int(s.py(panel.y + el.y + el.height))},
                                       2);
        }
        if (free) {
          ++compared;
          EXPECT_TRUE(now == last) << "turn " << places.size() << ": the box moved from " << before.str() << " to "
                                   << box.str() << " while its place stayed free";
        }
      }
      places.push_back(now);
      return places.size() >= 8;
    };
    ASSERT_TRUE(s.playUntilAskedAnswering(gkMauMau, 30000, asked)) << "the player was not asked eight times";
    EXPECT_GE(compared, 3) << "too few turns whose box's place stayed free";
  }
}

INSTANTIATE_TEST_SUITE_P(Games, HintBoxOverCards,
                         ::testing::Values(gkWar, gkCanasta, gkDoppelkopf, gkSchafkopf, gkJass, gkHearts, gkGoFish,
                                           gkOldMaid, gkMauMau, gkSchnapsen, gkRomme, gkSchwimmen,
                                           gkSiebzehnUndVier, gkPoker),
                         kindName);


}  // namespace
