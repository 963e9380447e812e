// The answer buttons of Tolb's questions over a dealt table at 1024 x 768,
// kept as screenshots/answers_q<code>.png: every button lies on the screen,
// no two of them overlap, and each caption's text stays inside its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/handspots.h"
#include "app/ingameactions.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "app/tests/cardoutline.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "app/tests/tableshot.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/chips.h"
#include "core/piles.h"
#include "framework/msgbox.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/bjstake.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/gofish/gofish.h"
#include "games/jass/jass.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbstate.h"
#include "games/poker/pokerpanel.h"
#include "games/romme/romme.h"
#include "games/romme/rommestate.h"
#include "table/animation.h"
#include "table/chipdraw.h"
#include "table/scenegl.h"
#include "table/scenemath.h"
#include "table/tableshapes.h"
#include "table/tablehooks.h"

namespace {

struct Box {
  int e;
  double x0, y0, x1, y1;
};

// The screen boxes of a dialog's elements, each of them visible.
void boxesOf(const TFXLDialog& dl, const std::vector<int32_t>& elements, std::vector<Box>& boxes) {
  for (int32_t e : elements) {
    const TFXLElement& el = dl.el(e);
    ASSERT_TRUE(el.visible) << e;
    boxes.push_back({e, double(dl.x + el.x), double(dl.y + el.y), double(dl.x + el.x + el.width),
                     double(dl.y + el.y + el.height)});
  }
}

// The cream pixels of the column at x along a box, short of its ends: a
// caption's text that leaves its button (the table behind is darker).
int lightBeside(const ShellScreen& s, const Box& b, double x) {
  int light = 0;
  for (double y = b.y0 + 8; y < b.y1 - 8; y += 1) {
    const uint8_t* p = s.at(x, y);
    light += p[0] > 200 && p[1] > 190 && p[2] > 160;
  }
  return light;
}

// Every box on the screen and none on another.
void expectOnScreenApart(const std::vector<Box>& boxes) {
  for (const Box& b : boxes) {
    EXPECT_TRUE(b.x0 >= 0 && b.x1 <= 807 && b.y0 >= 0 && b.y1 <= 607) << "element " << b.e << " leaves the screen";
    for (const Box& o : boxes) {
      if (o.e == b.e) continue;
      EXPECT_TRUE(b.x1 <= o.x0 || o.x1 <= b.x0 || b.y1 <= o.y0 || o.y1 <= b.y0)
          << "elements " << b.e << " and " << o.e << " overlap";
    }
  }
}

TEST(AnswerButtons, TolbsQuestionsShowTheirButtonsSideBySideOnTheScreen) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  ASSERT_TRUE(s.deal(gkTolb, 3, 10)) << "no deal";

  // Bid, hold, widow, game type, announcements, Null, Spitze, Rum, Kontra.
  for (int question : {48, 49, 50, 55, 56, 57, 59, 60, 44}) {
    cg.buildQuestion(question);
    const TQuestionBlock q = cg.gs.q;
    ASSERT_GE(q.optionCount, 1) << question;
    s.showOnly(ingameBarDlg);
    showAnswerButtons(*s.app, q, false, false);
    s.showOnly(ingameDlg);
    s.draw();
    s.save("answers_q" + std::to_string(question));

    const TFXLDialog& dl = s.model().dialog(ingameDlg);
    std::vector<Box> boxes;
    for (int32_t e : answerButtons(q.optionCount)) {
      const TFXLElement& el = dl.el(e);
      ASSERT_TRUE(el.visible) << question << "/" << e;
      boxes.push_back({e, double(dl.x + el.x), double(dl.y + el.y), double(dl.x + el.x + el.width),
                       double(dl.y + el.y + el.height)});
    }
    for (const Box& b : boxes) {
      EXPECT_GE(b.x0, 0) << "question " << question << " button " << b.e;
      EXPECT_LE(b.x1, 807) << "question " << question << " button " << b.e;
      EXPECT_LE(b.y1, 607) << "question " << question << " button " << b.e;
      // The caption's text stays inside its button: the columns just outside
      // either end show no text (the table behind is darker than the cream).
      for (const double x : {b.x0 - 2, b.x1 + 2})
        EXPECT_EQ(lightBeside(s, b, x), 0) << "question " << question << " button " << b.e << " at x " << x;
    }
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const Box &a = boxes[i], &b = boxes[j];
        const bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
        EXPECT_TRUE(apart) << "question " << question << ": buttons " << a.e << " and " << b.e << " overlap";
      }
  }
}

// A button grown past its row's narrowest for a long caption is only as wide
// as its words need: Doppelkopf's "Fleischlos" stood in a button twice the
// width of its text beside the other solos, "Keine Ansage" likewise: their
// width was reckoned in whichever font the last frame drew last, often a
// wider one than the captions are drawn in. Kept
// as screenshots/answers_dk_q<code>_<w>x<h>.png.
TEST(AnswerButtons, ALongCaptionsButtonIsAsWideAsItsWords) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s.deal(gkDoppelkopf, 4, 12)) << "no deal";
    for (int question : {kDkAskHealth, kDkAskSolo, kDkAskAnnounce}) {
      const std::string at = std::to_string(w) + "x" + std::to_string(h) + " question " + std::to_string(question);
      cg.buildQuestion(question);
      const TQuestionBlock q = cg.gs.q;
      const TFXLDialog& dl = s.model().dialog(ingameDlg);
      // Laid out alike whichever font the frame drawn before left current.
      std::vector<int> widths;
      for (int font : {2, 3, 0}) {
        s.showOnly(ingameBarDlg);
        s.model().setFont(font);
        showAnswerButtons(*s.app, q, false, false);
        std::vector<int> now;
        for (int32_t e : answerButtons(q.optionCount)) now.push_back(dl.el(e).width);
        if (widths.empty()) widths = now;
        EXPECT_EQ(now, widths) << at << ": laid out after font " << font << " was drawn";
      }
      s.showOnly(ingameDlg);
      s.draw();
      s.save("answers_dk_q" + std::to_string(question));
      std::vector<Box> boxes;
      ASSERT_NO_FATAL_FAILURE(boxesOf(dl, answerButtons(q.optionCount), boxes));
      ASSERT_GE(boxes.size(), 2u) << at;
      double narrowest = 1e9;
      for (const Box& b : boxes) narrowest = std::min(narrowest, b.x1 - b.x0);
      for (const Box& b : boxes) {
        // The caption's ink: its dark letters on the cream, short of the frame
        // (read in dialog units, one step a screen pixel).
        const double step = 807.0 / w;
        double left = 1e9, right = -1;
        for (double y = b.y0 + 5; y < b.y1 - 5; y += step)
          for (double x = b.x0 + 5; x < b.x1 - 5; x += step) {
            const uint8_t* p = s.at(x, y);
            if (p[0] < 110 && p[1] < 90) left = std::min(left, x), right = std::max(right, x);
          }
        const std::string caption = s.model().getCaption(ingameDlg, b.e, false);
        ASSERT_GT(right, left) << at << ": \"" << caption << "\" draws no words";
        const double words = s.px(right - left), button = s.px(b.x1 - b.x0);
        if (b.x1 - b.x0 <= narrowest + 0.5) continue;
        EXPECT_LE(button, words * 1.7) << at << ": \"" << caption << "\" stands in a button " << button
                                       << " pixels wide for words of " << words;
      }
    }
  }
}

// At 640 x 480 Tolb's announcements stand higher than its bids, where the
// window's buttons run down the right edge: "Ouvert" lay on the sort
// buttons' clubs. Every answer of the declaration's questions keeps off every
// button at the window's edge. Kept as screenshots/answers_bar_q<code>_640x480.png.
TEST(AnswerButtons, TolbsDeclarationRowKeepsOffTheWindowsButtons) {
  ShellScreen s(640, 480);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  ASSERT_TRUE(s.deal(gkTolb, 3, 10)) << "no deal";
  s.closeStartMenus();
  s.stepClock();
  for (int i = 0; i < 100; ++i) s.runFrame(false);
  for (int question : {48, 55, 56, 57, 60}) {
    SCOPED_TRACE("question " + std::to_string(question));
    cg.buildQuestion(question);
    showAnswerButtons(*s.app, cg.gs.q, false, false);
    for (int i = 0; i < 10; ++i) s.runFrame(false);
    kt::Image shot = s.tableFrame();
    // The bar's buttons and the sort buttons under them.
    std::vector<Box> barBoxes;
    for (int d : {ingameBarDlg, tolbSortMenuDlg}) {
      const TFXLDialog& bar = s.model().dialog(d);
      if (!bar.shown) continue;
      for (int e = 1; e <= bar.elementCount; ++e) {
        const TFXLElement& el = bar.el(e);
        if (!el.visible || (el.kind != ekButton && el.kind != ekPicture) || el.width <= 0) continue;
        barBoxes.push_back({e, double(bar.x + el.x), double(bar.y + el.y), double(bar.x + el.x + el.width),
                            double(bar.y + el.y + el.height)});
      }
    }
    ASSERT_GE(barBoxes.size(), 6u) << "the window shows none of its buttons";
    const std::vector<InkBox> answers = answerButtonBoxes(s.model(), s.width, s.height);
    ASSERT_GE(answers.size(), 2u);
    for (const InkBox& a : answers) {
      markBox(shot, a);
      for (const Box& b : barBoxes) {
        const InkBox o{int(b.x0 * s.width / 807), int(b.y0 * s.height / 607), int(b.x1 * s.width / 807),
                       int(b.y1 * s.height / 607)};
        EXPECT_FALSE(a.meets(o, 1)) << "the answer " << a.str() << " meets the window's button " << b.e << " "
                                    << o.str();
      }
    }
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("answers_bar_q" + std::to_string(question) + "_640x480.png"), shot));
  }
}

// Poker's betting question: the four answers with the raise buttons ("+",
// "-" and the two half-step pictures) beside them, all on the screen and
// none on another. Kept as screenshots/answers_poker_1024x768.png.
TEST(AnswerButtons, PokersRaiseButtonsStandBesideItsAnswers) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  const InstantFlights instant;
  s.play(gkPoker, 4, [] { return cg.gs.akspieler == 1 && cg.gs.q.question == 98; }, 3000);
  ASSERT_EQ(cg.gs.q.question, 98) << "the local player was never asked to bet";
  const TQuestionBlock q = cg.gs.q;
  s.showOnly(ingameBarDlg);
  showAnswerButtons(*s.app, q, false, false);
  s.showOnly(ingameDlg);
  s.draw();
  s.save("answers_poker");
  const TFXLDialog& dl = s.model().dialog(ingameDlg);
  std::vector<int32_t> shown = answerButtons(q.optionCount);
  ASSERT_EQ(shown.size(), 4u);
  if (pokerBetButtons().visible) shown.insert(shown.end(), {bidUpId, bidDownId, answerIconIds[0], answerIconIds[1]});
  std::vector<Box> boxes;
  ASSERT_NO_FATAL_FAILURE(boxesOf(dl, shown, boxes));
  expectOnScreenApart(boxes);
}

// Tolb's turn marker keeps off every hand and off the message box at 640 x
// 480: the declarer's marker lay on the lower edge of his own cards, and a
// refused card's box pushed the player's marker up onto the left opponent's
// hand. Kept as screenshots/tolbmarker_<case>_640x480.png.
TEST(AnswerButtons, TolbTurnMarkerKeepsOffTheHandsAndTheMessageBox) {
  ShellScreen s(640, 480);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  const InstantFlights instant;
  // Each frame moves the clock on by the same time, so that the bidding and
  // the game reached do not hang on how fast frames come.
  s.stepClock();
  const int w = 640, h = 480;
  const auto expectMarkerClear = [&](const std::string& when, int seat) {
    s.frame = s.tableFrame();
    s.frame = s.tableFrame();
    s.save("tolbmarker_" + when);
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    std::vector<std::pair<std::string, InkBox>> keepOff;
    std::map<int, InkBox> hands;
    for (const TProjectedCard& c : projectedCards(env, w, h))
      if (c.pass == dpNormal && c.whole() && c.pile >= 1 && c.pile <= 3)
        for (const TWindowPoint& k : c.corner) {
          InkBox& b = hands[c.pile];
          b.x0 = std::min(b.x0, int(k.x)), b.x1 = std::max(b.x1, int(k.x));
          b.y0 = std::min(b.y0, h - int(k.y)), b.y1 = std::max(b.y1, h - int(k.y));
        }
    for (const auto& [pile, b] : hands) keepOff.emplace_back("the hand of seat " + std::to_string(pile), b);
    const TFXLDialog& box = s.model().dialog(s.app->dialogs.ids.messageDialog);
    if (box.shown)
      keepOff.emplace_back("the message box", InkBox{int(s.px(box.x)), int(s.py(box.y)), int(s.px(box.x + box.width)),
                                                     int(s.py(box.y + box.height))});
    int markers = 0;
    for (const TBadgeBox& b : drawnBadges()) {
      if (b.badge || b.seat != seat) continue;
      ++markers;
      const InkBox marker{b.box.x0, b.box.y0, b.box.x1, b.box.y1};
      EXPECT_TRUE(marker.x0 >= 0 && marker.y0 >= 0 && marker.x1 <= w && marker.y1 <= h)
          << when << ": the marker " << marker.str() << " leaves the window";
      for (const auto& [what, other] : keepOff)
        EXPECT_FALSE(marker.overlaps(other))
            << when << ": the marker of seat " << seat << " at " << marker.str() << " lies on " << what << " at "
            << other.str();
    }
    EXPECT_EQ(markers, 1) << when << ": no marker of seat " << seat << " drawn";
  };
  // The player bids; a refusal's box opens over the table.
  ASSERT_TRUE(s.playUntilAsked(gkTolb, 6000, [] { return cg.gs.phase == 6; })) << "the player never bids";
  s.model().openDialog(s.app->dialogs.ids.messageDialog);
  settleDialog(s.model(), s.app->dialogs.ids.messageDialog);
  expectMarkerClear("refusal", 1);
  s.hideNow(s.app->dialogs.ids.messageDialog);
  // A computer seat has declared: its marker shows the game while the player plays.
  ASSERT_TRUE(s.playUntilAskedAnswering(gkTolb, 40000, [&s] {
    return cg.gs.phase == 4 && tolbGame().declarer >= 2 && cg.gs.q.playAllowed &&
           s.app->isShown(ipanelDlg, turnMarkerIds[tolbGame().declarer]) &&
           s.model().element(ipanelDlg, turnMarkerIds[tolbGame().declarer]).fade.level > 0.99f;
  })) << "no game of a computer declarer";
  expectMarkerClear("declarer", tolbGame().declarer);
}

// No turn marker lies under the hint box, in any game: in Rommé the arrow
// of the seat on turn lay partly under the box whenever the box stood next
// to it. Played on a stepped clock, the player's moves made at random; every
// frame with the box at rest over the table is looked at, until enough
// frames with a marker drawn have been seen. A frame at fault is kept as
// screenshots/hintmarker_<game>_<w>x<h>.png.
TEST(AnswerButtons, TurnMarkersKeepOffTheHintBox) {
  for (const auto& [kind, w, h] : {std::tuple{gkRomme, 640, 480}, std::tuple{gkRomme, 1920, 1080},
                                   std::tuple{gkMauMau, 640, 480}}) {
    const std::string name = std::string(gameInternalName(kind)) + "_" + std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(name);
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.stepClock();
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;
    s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
    const TFXLDialog& hint = s.model().dialog(helpPanelDlg);
    std::vector<int> before;
    int looked = 0, asked = 0;
    bool fault = false;
    s.play(kind, 0, [&] {
      s.closeStartMenus();
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
      // The box at rest where it stood the frame before: the markers of
      // this frame were placed with it there.
      const std::vector<int> place{hint.x, hint.y, hint.width, hint.height};
      if (hint.shown && !dialogFading(hint) && place == before) {
        const InkBox box{int(s.px(hint.x)), int(s.py(hint.y)), int(std::ceil(s.px(hint.x + hint.width))),
                         int(std::ceil(s.py(hint.y + hint.height)))};
        bool marked = false;
        for (const TBadgeBox& b : drawnBadges()) {
          if (b.badge) continue;
          marked = true;
          const InkBox marker{b.box.x0, b.box.y0, b.box.x1, b.box.y1};
          if (!marker.overlaps(box)) continue;
          ADD_FAILURE() << "the turn marker of seat " << b.seat << " at " << marker.str() << " lies under the hint box "
                        << box.str();
          fault = true;
        }
        if (fault) {
          s.frame = s.tableFrame(true);
          s.save("hintmarker_" + std::string(gameInternalName(kind)));
        }
        looked += marked;
      }
      before = place;
      // The player's moves, once asked with the table at rest.
      const bool now = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
      asked = now ? asked + 1 : 0;
      if (asked > 20) randommove(true), asked = 0;
      return looked >= 200 || fault;
    }, 20000);
    s.app->dialogs.boxes.responder = {};
    if (!fault) {
      EXPECT_GE(looked, 200) << "too few frames with the hint box and a turn marker drawn";
    }
  }
}

// Blackjack's stake question: the stake answer with "-" on its left, "+" and
// the two small steps on its right, all on the screen and none on another;
// a step shows the new stake in the answer's caption. Kept as
// screenshots/answers_blackjack.png.
TEST(AnswerButtons, BlackjacksStakeButtonsStandBesideItsAnswer) {
  ShellScreen s(1024, 768);
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok());
  const InstantFlights instant;
  s.play(gkBlackjack, 0, [] { return cg.gs.akspieler == 1 && cg.gs.q.question == kBjQuestionStake; }, 3000);
  ASSERT_EQ(cg.gs.q.question, kBjQuestionStake) << "the local player was never asked for a stake";
  const TQuestionBlock q = cg.gs.q;
  s.showOnly(ingameBarDlg);
  showAnswerButtons(*s.app, q, false, false);
  s.showOnly(ingameDlg);
  const int32_t before = bjState().stake;
  s.app->clickElement(ingameDlg, bidUpId);
  ASSERT_GT(bjState().stake, before) << "the stake did not step";
  const std::string caption = s.model().getCaption(ingameDlg, answerContinueId, false);
  EXPECT_NE(caption.find(moneyText(bjState().stake)), std::string::npos) << caption;
  s.draw();
  s.save("answers_blackjack");

  const TFXLDialog& dl = s.model().dialog(ingameDlg);
  std::vector<Box> boxes;
  ASSERT_NO_FATAL_FAILURE(
      boxesOf(dl, {answerContinueId, bidDownId, bidUpId, answerIconIds[0], answerIconIds[1]}, boxes));
  EXPECT_LE(boxes[1].x1, boxes[0].x0) << "\"-\" stands left of the answer";
  EXPECT_GE(boxes[2].x0, boxes[0].x1) << "\"+\" stands right of the answer";
  expectOnScreenApart(boxes);
  // The answer's text stays inside it.
  const Box& a = boxes[0];
  for (const double x : {a.x0 - 2, a.x1 + 2}) EXPECT_EQ(lightBeside(s, a, x), 0) << "text beside the answer at x " << x;
}

// Gin Rummy's questions that ask for cards of the hand while a line says how
// far the hand is from a knock: the line stands clear of the hand's cards, on
// the screen, at the smallest and a wide window. `asked` names the question;
// the local player's moves before it are played as his automatic move. Kept
// as screenshots/answers_ginrummy_<name>_<w>x<h>.png.
void expectGinLineClearOfTheHand(const std::string& name, const std::function<bool()>& asked) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const InstantFlights instant;
    int moves = 0;
    const auto lineAsked = [&] {
      return cg.gs.akspieler == 1 && asked() && aStatus == asWaitCard && tableAtRest() &&
             s.model().element(ingameDlg, answerTextId).visible;
    };
    s.play(gkGinRummy, 2, [&] {
      if (lineAsked()) return true;
      if (cg.gs.akspieler == 1 && aStatus == asWaitCard && tableAtRest() && !asked() && moves < 400) {
        randommove(true);
        ++moves;
      }
      return false;
    }, 12000);
    ASSERT_TRUE(lineAsked()) << name << ": the local player was never asked";
    s.frame = s.settledFrame();  // the answer row faded in
    ASSERT_GT(s.frame.width, 0) << name << ": the table never comes to rest";
    s.save("answers_ginrummy_" + name);
    const kt::Image with = s.frame;
    const std::string line = s.model().getCaption(ingameDlg, answerTextId, false);
    EXPECT_NE(line.find("Restpunkte"), std::string::npos) << line;
    s.model().setVisibleNow(ingameDlg, answerTextId, false);
    const kt::Image without = s.tableFrame();
    s.model().setVisibleNow(ingameDlg, answerTextId, true);

    const std::vector<TSeenCard> cards = seenCards(currentSceneEnv(*s.app, s.services->view()), w, h);
    int ink = 0, onHand = 0, offScreen = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (changedPixels(with, without, x, y, 0) == 0) continue;
        ++ink;
        offScreen += x < 2 || x >= w - 2 || y < 2 || y >= h - 2;
        onHand += std::any_of(cards.begin(), cards.end(), [&](const TSeenCard& c) {
          return c.pickName > 100 && c.pickName < 200 && x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
        });
      }
    EXPECT_GT(ink, 0) << w << "x" << h << ": the line draws nothing";
    EXPECT_EQ(onHand, 0) << w << "x" << h << ": the line lies over the hand's cards";
    EXPECT_EQ(offScreen, 0) << w << "x" << h << ": the line runs off the screen";
  }
}

// The turn: the player discards by clicking a card of the hand or knocks.
TEST(AnswerButtons, GinRummysKnockLineStandsClearOfTheHand) {
  expectGinLineClearOfTheHand("knock", [] { return cg.gs.q.question == 71; });
}

// Gin Rummy offers the open card while it may still fly to its place. Started
// from the menus, the pointer rests over the hand and holds a card up: the
// row must still move off the offered card once it has landed (it stayed
// where it was placed while the card flew). The smallest window, where the
// row and the card meet. Kept as
// screenshots/answers_ginrummy_offer_raised_640x480.png.
TEST(AnswerButtons, GinRummysRowMovesOffTheOfferedCardWhileAHandCardIsHeldUp) {
  {
    const int w = 640, h = 480;
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    s.drawEveryFrame();
    TFXLDialogModel& m = s.model();
    // The first question, taken at the frame it comes: cards fly as in the window.
    ASSERT_TRUE(s.play(gkGinRummy, 2, [&] {
      s.closeStartMenus();
      return cg.gs.akspieler == 1 && cg.gs.q.optionCount >= 1 && cg.gs.q.answerAllowed && pileAt(1).count > 0 &&
             m.dialog(ingameDlg).shown;
    }, 12000)) << w << "x" << h << ": the player is never offered the open card";
    const int slot = (pileAt(1).count + 1) / 2;
    ::startflip(0, 1, slot);  // as the pointer resting on it raises it
    const TCardAnim& raised = pileCardAt(pileAt(1), slot).anim;
    const auto othersStill = [&] {
      for (int p = 1; p <= kPileCount; ++p)
        for (int i = 1; i <= pileAt(p).count && i <= kPileCapacity; ++i)
          if (pileCardAt(pileAt(p), i).anim.moving && !(p == 1 && i == slot)) return false;
      return moveCount == 0;
    };
    for (int i = 0; i < 3000 && (!othersStill() || dialogFading(m.dialog(ingameDlg))); ++i) s.app->runFrame(false);
    for (int i = 0; i < 30; ++i) s.app->runFrame(false);
    ASSERT_TRUE(othersStill()) << w << "x" << h << ": the cards never come to rest";
    ASSERT_TRUE(raised.moving && raised.flightMode == 1) << w << "x" << h << ": the hand card is not held up";
    s.frame = s.tableFrame();
    s.save("answers_ginrummy_offer_raised");
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    std::vector<CardShape> open;
    for (const TProjectedCard& c : projectedCards(env, w, h))
      if (c.pass == dpNormal && c.whole() && c.pile >= 2 && c.pile <= 20 && c.faceShown)
        open.push_back(drawnShape(env, c.pile, c.slot, w, h));
    ASSERT_FALSE(open.empty()) << w << "x" << h << ": no open card on the table";
    const std::vector<InkBox> answers = answerButtonBoxes(m, w, h);
    ASSERT_FALSE(answers.empty()) << w << "x" << h << ": no answer shown";
    for (const InkBox& b : answers)
      for (const CardShape& c : open) {
        int under = 0;
        for (int y = std::max(b.y0, int(c.y0)); y < std::min(b.y1, int(c.y1) + 1); ++y)
          for (int x = std::max(b.x0, int(c.x0)); x < std::min(b.x1, int(c.x1) + 1); ++x)
            under += c.covers(float(x) + 0.5f, float(y) + 0.5f);
        EXPECT_EQ(under, 0) << w << "x" << h << ": the answer " << b.str() << " lies on the offered card";
      }
  }
}

// Schwimmen asks the player to swap with the table or to knock while the
// three hand cards wait to be clicked: no answer button lies over a hand
// card, at the smallest window and a wide one (the row lay over the hand's
// lower third at 640 x 480 and over its middle at 1920 x 1080). Kept as
// screenshots/answers_schwimmen_<w>x<h>.png.
TEST(AnswerButtons, SchwimmensRowLeavesTheHandFree) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h);
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const InstantFlights instant;
    const int width = w, height = h;
    const auto asked = [&] {
      s.closeStartMenus();
      return cg.gs.akspieler == 1 && aStatus != 0 && cg.gs.q.optionCount >= 1 && pileAt(1).count == 3 &&
             tableAtRest() && !answerButtonBoxes(s.model(), width, height).empty();
    };
    ASSERT_TRUE(s.play(gkSchwimmen, 3, asked, 12000)) << "the local player was never asked";
    s.frame = s.settledFrame();
    ASSERT_GT(s.frame.width, 0) << "the table never settles";
    ASSERT_TRUE(asked()) << "the player is no longer asked";
    s.save("answers_schwimmen");
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    const TFXLDialog& dl = s.model().dialog(ingameDlg);
    int buttons = 0;
    for (int e = 1; e <= dl.elementCount; ++e) {
      const TFXLElement& el = dl.el(e);
      if (!el.visible || el.kind != ekButton || el.width <= 0 || el.height <= 0) continue;
      ++buttons;
      const double x0 = s.px(dl.x + el.x), y0 = s.py(dl.y + el.y);
      const double x1 = s.px(dl.x + el.x + el.width), y1 = s.py(dl.y + el.y + el.height);
      for (int i = 1; i <= pileAt(1).count; ++i) {
        const CardShape c = drawnShape(env, 1, i, w, h);
        ASSERT_FALSE(c.xy.empty()) << "hand card " << i << " is not drawn";
        int under = 0;
        for (int y = int(y0); y < int(y1); ++y)
          for (int x = int(x0); x < int(x1); ++x) under += c.covers(float(x) + 0.5f, float(y) + 0.5f);
        EXPECT_EQ(under, 0) << w << "x" << h << ": the button \"" << s.model().getCaption(ingameDlg, e, false)
                            << "\" covers " << under << " pixels of hand card " << i;
      }
    }
    EXPECT_GT(buttons, 0) << w << "x" << h << ": no answer shown";
  }
}

}  // namespace

namespace {

// Every game that asks the player with a row of answers while he holds his
// hand: at the smallest window and a wide one, no shown answer button or
// stake stepper lies on a card of the hand, and none on a face-up card of the
// table (a trick, an open card, a meld), nor under a seat's turn marker, nor
// on the running score's plate or a chips' value label (Poker's pot). Where
// the hint box is opened, neither the row nor its question line lies on the
// box. Kept as screenshots/answers_row_<game>_<w>x<h>.png.
struct TRowGame {
  int kind;
  const char* name;
  // The question looked at; null for the first one with answers. Until then
  // the player's moves are made for him.
  bool (*question)();
  bool hint = false;  // the hint box opened over the table
  int w = 0, h = 0;
  // Blackjack's stake the player sets, 0 for the one a random move sets: a
  // higher stake stacks the bet box's chips higher.
  int32_t stake = 0;
  // The player's moves made as the computer makes its own (a random move
  // hardly ever knocks at Gin Rummy).
  bool computerMoves = false;
  // The player calls or checks every bet before the question looked at: a
  // random move folds often and the next board comes only a hand later.
  bool calls = false;
};
std::ostream& operator<<(std::ostream& o, const TRowGame& g) { return o << g.name << " " << g.w << "x" << g.h; }

class AnswerRows : public ::testing::TestWithParam<TRowGame> {};

TEST_P(AnswerRows, TheRowLeavesTheHandAndTheTableCardsFree) {
  const TRowGame game = GetParam();
  {
    const int w = game.w, h = game.h;
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    s.drawEveryFrame();
    const InstantFlights instant;
    TFXLDialogModel& m = s.model();
    const auto wanted = [&] {
      return cg.gs.q.optionCount >= 1 && cg.gs.q.answerAllowed && pileAt(1).count > 0 && m.dialog(ingameDlg).shown &&
             (!game.question || game.question());
    };
    // Asked and at rest: the question looked at, or one answered for him.
    int settled = 0;
    ASSERT_TRUE(s.play(game.kind, 0, [&] {
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
      const bool asked = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
      settled = asked ? settled + 1 : 0;
      if (settled <= 20) return false;
      if (wanted()) return true;
      if (game.stake > 0 && cg.gs.q.question == kBjQuestionStake)
        cg.applyDecision(dkAnswer, blackjackStakeAmount(game.stake), cg.gs.q.codeAt(1));
      else if (game.computerMoves)
        gameModule(game.kind)->computerMove();
      else if (game.calls && cg.gs.q.question == 98)
        cg.applyDecision(dkAnswer, 0, cg.gs.q.codeAt(2));
      else
        randommove(true);
      settled = 0;
      return false;
    }, 30000)) << w << "x" << h << ": the player is never asked the question looked at while holding cards";
    // Only the table's own panels stay: no menu of a match's end lies over it.
    s.keepTablePanels(true);
    const TFXLDialog& dl = m.dialog(ingameDlg);
    const auto fading = [&dl] { return dialogFading(dl); };
    // No card slides any more (a hand sorted or closing up) and the row has
    // faded in. A card held up under the pointer stays up while it rests
    // there (the screen's pointer is shared: it may rest on a meld).
    const auto still = [] {
      for (int p = 1; p <= kPileCount; ++p)
        for (int i = 1; i <= pileAt(p).count && i <= kPileCapacity; ++i) {
          const TCardAnim& a = pileCardAt(pileAt(p), i).anim;
          if (a.moving && a.flightMode != 1) return false;
        }
      return moveCount == 0;
    };
    // The turn markers shown have faded in too.
    const auto markersFading = [&] {
      for (int seat = 1; seat <= 11; ++seat)
        if (turnMarkerIds[seat] && s.app->isShown(ipanelDlg, turnMarkerIds[seat]) &&
            m.element(ipanelDlg, turnMarkerIds[seat]).fade.level < 0.99f)
          return true;
      return false;
    };
    if (game.hint && !m.dialog(helpPanelDlg).shown) {
      showinnerhelp(*s.app);
      m.openDialog(helpPanelDlg);
    }
    for (int i = 0; i < 3000 && (fading() || !still() || markersFading()); ++i) s.app->runFrame(false);
    // The hint box and the row have found their places: each keeps off the
    // other and off what the table drew.
    if (game.hint) {
      const TFXLDialog& hint = m.dialog(helpPanelDlg);
      const auto place = [&] { return std::vector<int>{hint.x, hint.y, hint.width, hint.height, dl.y}; };
      std::vector<int> before;
      for (int i = 0; i < 300 && before != place(); ++i) {
        before = place();
        for (int k = 0; k < 5; ++k) s.tableFrame();
      }
      settleDialog(m, helpPanelDlg);
    }
    ASSERT_TRUE(still()) << "the cards never come to rest";
    ASSERT_FALSE(markersFading()) << "a turn marker never fades in";
    ASSERT_FALSE(fading()) << "the answer row never settles";
    ASSERT_TRUE(dl.shown) << "the answer row is not shown";
    s.frame = s.tableFrame();
    s.save("answers_row_" + std::string(game.name));

    // The row and its question line lie wholly inside the window and below
    // the table's far rim (Blackjack's row at 1920 x 1080, the hint box open,
    // climbed past the bank's chips to the window's top, its line cut off).
    {
      const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
      const TTableGeometry table = buildTable(env, 0, false);
      float rim = float(h);
      for (const TTablePrim& p : table.prims)
        for (const TSceneVertex& v : p.v) {
          float x = 0, y = 0, depth = 0;
          if (projectToWindow(sceneProjection(env), table.frame, v.x, v.y, v.z, w, h, x, y, depth))
            rim = std::min(rim, float(h) - y);
        }
      std::vector<std::pair<std::string, InkBox>> parts;
      for (const InkBox& b : answerButtonBoxes(m, w, h)) parts.emplace_back("the answer " + b.str(), b);
      if (answerTextId && m.element(ingameDlg, answerTextId).visible &&
          m.getCaption(ingameDlg, answerTextId, false).find_first_not_of(" !") != std::string::npos) {
        const TFXLDialogRenderer::TPlateArea a = s.app->graphics->renderer->plateArea(ingameDlg, answerTextId);
        if (a.x0 < a.x1)
          parts.emplace_back("the question line",
                             InkBox{int(s.px(a.x0)), int(s.py(a.y0)), int(s.px(a.x1)), int(s.py(a.y1))});
      }
      for (const auto& [what, b] : parts) {
        EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= w && b.y1 <= h)
            << w << "x" << h << ": " << what << " " << b.str() << " leaves the window";
        EXPECT_GE(float(b.y0), rim) << w << "x" << h << ": " << what << " " << b.str()
                                    << " stands above the table's far rim at " << rim;
      }
    }

    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    struct TShown {
      int pile, slot;
      CardShape shape;
    };
    std::vector<TShown> hand, open, hidden;
    // No answer lies on a card of the hand, nor on a face-up card of the
    // table, as the cards lie now (`when` says how).
    const auto rowKeepsOff = [&](const std::string& when) {
      hand.clear(), open.clear(), hidden.clear();
      for (const TProjectedCard& c : projectedCards(env, w, h)) {
        if (c.pass != dpNormal || !c.whole() || c.pile < 1 || c.pile > 20) continue;
        if (c.pile == 1) hand.push_back({c.pile, c.slot, drawnShape(env, c.pile, c.slot, w, h)});
        else (c.faceShown ? open : hidden).push_back({c.pile, c.slot, drawnShape(env, c.pile, c.slot, w, h)});
      }
      ASSERT_FALSE(hand.empty()) << w << "x" << h << ": no card of the hand drawn";
      // The pixels of a card under a box of the screen's units.
      const auto cardUnder = [&](double x0, double y0, double x1, double y1, const CardShape& c) {
        x0 = s.px(x0), y0 = s.py(y0), x1 = s.px(x1), y1 = s.py(y1);
        int n = 0;
        for (int y = std::max(int(y0), int(c.y0)); y < std::min(int(y1), int(c.y1) + 1); ++y)
          for (int x = std::max(int(x0), int(c.x0)); x < std::min(int(x1), int(c.x1) + 1); ++x)
            n += c.covers(float(x) + 0.5f, float(y) + 0.5f);
        return n;
      };
      int buttons = 0;
      for (int e = 1; e <= dl.elementCount; ++e) {
        const TFXLElement& el = dl.el(e);
        if (!el.visible || (el.kind != ekButton && el.kind != ekPicture) || el.width <= 0 || el.height <= 0) continue;
        ++buttons;
        const auto under = [&](const CardShape& c) {
          return cardUnder(dl.x + el.x, dl.y + el.y, dl.x + el.x + el.width, dl.y + el.y + el.height, c);
        };
        const std::string caption = s.model().getCaption(ingameDlg, e, false);
        for (const TShown& c : hand)
          EXPECT_EQ(under(c.shape), 0) << w << "x" << h << when << ": \"" << caption << "\" lies on hand card "
                                       << c.slot;
        for (const TShown& c : open)
          EXPECT_EQ(under(c.shape), 0) << w << "x" << h << when << ": \"" << caption << "\" lies on the open card "
                                       << c.slot << " of pile " << c.pile;
        // A stepper beside the row keeps off face-down cards too (Tolb's
        // widow), and so does Poker's whole row (it stood on the deck).
        // One count for each pile: a deck is dozens of cards.
        if (e == bidUpId || e == bidDownId || game.kind == gkPoker) {
          std::map<int, int> onPile;
          for (const TShown& c : hidden) onPile[c.pile] += under(c.shape);
          for (const auto& [pile, n] : onPile)
            EXPECT_EQ(n, 0) << w << "x" << h << when << ": \"" << caption << "\" lies on the face-down cards of pile "
                            << pile;
        }
      }
      EXPECT_GT(buttons, 0) << w << "x" << h << when << ": no answer shown";
      // The question line over the row keeps off them as well (Gin Rummy's
      // deadwood line lay on the melds the player had laid out).
      if (answerTextId && m.element(ingameDlg, answerTextId).visible &&
          m.getCaption(ingameDlg, answerTextId, false).find_first_not_of(" !") != std::string::npos) {
        const TFXLDialogRenderer::TPlateArea a = s.app->graphics->renderer->plateArea(ingameDlg, answerTextId);
        const std::string line = m.getCaption(ingameDlg, answerTextId, false);
        for (const std::vector<TShown>* cards : {&hand, &open})
          for (const TShown& c : *cards)
            EXPECT_EQ(cardUnder(a.x0, a.y0, a.x1, a.y1, c.shape), 0)
                << w << "x" << h << when << ": the line \"" << line << "\" lies on card " << c.slot << " of pile "
                << c.pile;
      }
    };
    rowKeepsOff("");
    // Where the hand's cards are played or given, a card raised under the
    // pointer keeps its index and the row in sight as well: each card of the
    // hand raised in turn, as the pointer over it raises it (the window's
    // pointer is shared with the other tests on the screen, so the lift is
    // started as the pointer's pick starts it).
    if (cg.gs.q.playAllowed && !cg.gs.q.multiSelect) {
      const std::vector<TShown> resting = hand;
      for (const TShown& card : resting) {
        const TCardAnim& a = pileCardAt(pileAt(1), card.slot).anim;
        ::startflip(0, 1, card.slot);
        for (int i = 0; i < 60; ++i) s.app->runFrame(false);  // risen all the way
        ASSERT_TRUE(a.moving && a.flightMode == 1) << w << "x" << h << ": hand card " << card.slot << " does not rise";
        s.frame = s.tableFrame();
        s.save("answers_row_" + std::string(game.name) + "_raised" + std::to_string(card.slot));
        rowKeepsOff(" with hand card " + std::to_string(card.slot) + " raised");
        ::startflip(1, 1, card.slot);
        for (int i = 0; i < 120 && a.moving; ++i) s.app->runFrame(false);
      }
    }
    // The chips' value labels stay readable (Poker's pot lay under
    // "Mitgehen").
    const std::vector<InkBox> answers = answerButtonBoxes(m, w, h);
    for (const TPlateBox& p : drawnChipPlates())
      for (const InkBox& b : answers)
        EXPECT_FALSE(b.overlaps(InkBox{p.x0, p.y0, p.x1, p.y1}))
            << w << "x" << h << ": the answer " << b.str() << " lies on the chips' label at "
            << InkBox{p.x0, p.y0, p.x1, p.y1}.str();
    // The question line's plate as drawn, when it says anything.
    const auto questionLine = [&]() -> std::optional<InkBox> {
      if (!answerTextId || !m.element(ingameDlg, answerTextId).visible ||
          m.getCaption(ingameDlg, answerTextId, false).find_first_not_of(" !") == std::string::npos)
        return std::nullopt;
      const TFXLDialogRenderer::TPlateArea a = s.app->graphics->renderer->plateArea(ingameDlg, answerTextId);
      if (a.x0 >= a.x1) return std::nullopt;
      return InkBox{int(s.px(a.x0)), int(s.py(a.y0)), int(s.px(a.x1)), int(s.py(a.y1))};
    };
    // Neither the row nor its question line lies on the hint box (Blackjack's
    // row hid the box's last line, "10 Punkte" stood on its text).
    if (game.hint) {
      const TFXLDialog& hint = m.dialog(helpPanelDlg);
      ASSERT_TRUE(hint.shown) << "no hint box";
      const InkBox box{int(s.px(hint.x)), int(s.py(hint.y)), int(std::ceil(s.px(hint.x + hint.width))),
                       int(std::ceil(s.py(hint.y + hint.height)))};
      std::vector<InkBox> row = answers;
      if (const std::optional<InkBox> line = questionLine()) row.push_back(*line);
      for (const InkBox& b : row)
        EXPECT_FALSE(b.overlaps(box)) << w << "x" << h << ": " << b.str() << " of the answer row lies on the hint box "
                                      << box.str();
      // Nor does the box lie on Poker's deck or chips (with the row under
      // the hand it moved over the deck and the bank's chips at 1920 x 1080).
      if (game.kind == gkPoker) {
        std::map<int, int> onPile;
        for (const TShown& c : hidden)
          for (int y = std::max(box.y0, int(c.shape.y0)); y < std::min(box.y1, int(c.shape.y1) + 1); ++y)
            for (int x = std::max(box.x0, int(c.shape.x0)); x < std::min(box.x1, int(c.shape.x1) + 1); ++x)
              onPile[c.pile] += c.shape.covers(float(x) + 0.5f, float(y) + 0.5f);
        for (const auto& [pile, n] : onPile)
          EXPECT_EQ(n, 0) << w << "x" << h << ": the hint box " << box.str() << " lies on the face-down cards of pile "
                          << pile;
        TChipDrawList list;
        buildChipDrawList(env, dpNormal, list);
        std::map<int, int> onOwner;
        for (const TChipDraw& d : list.chips) {
          float x = 0, y = 0, depth = 0;
          if (projectToWindow(sceneProjection(env), d.model, 0, 0, 0, w, h, x, y, depth))
            onOwner[d.owner] += box.overlaps(InkBox{int(x), h - int(y), int(x) + 1, h - int(y) + 1});
        }
        for (const auto& [owner, n] : onOwner)
          EXPECT_EQ(n, 0) << w << "x" << h << ": the hint box " << box.str() << " lies on " << n
                          << " chips of owner " << owner;
      }
    }
    // No turn marker, as the table drew it, lies on an answer button (Tolb's
    // arrow of the seat on turn lay on the bid's "+") or on the question line
    // over them (Rommé's disc lay on the line's left end).
    int markers = 0;
    std::vector<std::pair<std::string, InkBox>> row;
    for (const InkBox& button : answerButtonBoxes(m, w, h)) row.emplace_back("the answer button", button);
    if (const std::optional<InkBox> line = questionLine()) row.emplace_back("the question line", *line);
    for (const TBadgeBox& b : drawnBadges()) {
      if (b.badge) continue;
      ++markers;
      const InkBox marker{b.box.x0, b.box.y0, b.box.x1, b.box.y1};
      for (const auto& [what, box] : row)
        EXPECT_FALSE(marker.overlaps(box)) << w << "x" << h << ": the turn marker of seat " << b.seat << " at "
                                           << marker.str() << " lies on " << what << " at " << box.str();
    }
    // Tolb marks the player on turn while he bids, with the marker in sight:
    // off the hint box (it lay under it), off every hand and off the plates
    // (the player's own bid stood on it).
    if (game.kind == gkTolb) {
      EXPECT_GT(markers, 0) << w << "x" << h << ": no turn marker drawn";
      std::vector<std::pair<std::string, InkBox>> keepOff;
      if (m.dialog(helpPanelDlg).shown) {
        const TFXLDialog& hint = m.dialog(helpPanelDlg);
        keepOff.emplace_back("the hint box", InkBox{int(s.px(hint.x)), int(s.py(hint.y)), int(s.px(hint.x + hint.width)),
                                                    int(s.py(hint.y + hint.height))});
      }
      std::map<int, InkBox> hands;
      for (const TProjectedCard& c : projectedCards(env, w, h))
        if (c.pass == dpNormal && c.whole() && c.pile >= 1 && c.pile <= 3)
          for (const TWindowPoint& k : c.corner) {
            InkBox& b = hands[c.pile];
            b.x0 = std::min(b.x0, int(k.x)), b.x1 = std::max(b.x1, int(k.x));
            b.y0 = std::min(b.y0, h - int(k.y)), b.y1 = std::max(b.y1, h - int(k.y));
          }
      for (const auto& [pile, b] : hands) keepOff.emplace_back("the hand of seat " + std::to_string(pile), b);
      for (const TPlateBox& p : drawnPlates()) keepOff.emplace_back("a plate", InkBox{p.x0, p.y0, p.x1, p.y1});
      for (const TBadgeBox& b : drawnBadges()) {
        const InkBox marker{b.box.x0, b.box.y0, b.box.x1, b.box.y1};
        for (const auto& [what, box] : keepOff)
          EXPECT_FALSE(marker.overlaps(box)) << w << "x" << h << ": the turn marker of seat " << b.seat << " at "
                                             << marker.str() << " lies on " << what << " at " << box.str();
      }
    }
    // The running score's plate (Jass) stays free as well. Its ink is told by
    // hiding it, with the row and the hint box gone so that nothing else
    // shows or moves meanwhile (the row would follow the plate).
    if (ipanelTextLineId && m.dialog(ipanelDlg).shown && m.element(ipanelDlg, ipanelTextLineId).visible &&
        m.readCaption(ipanelDlg, ipanelTextLineId).find_first_not_of(' ') != std::string::npos) {
      const std::vector<InkBox> answers = answerButtonBoxes(m, w, h);
      s.hideNow(helpPanelDlg);
      s.hideNow(ingameDlg);
      s.app->setVisibleNow(ipanelDlg, ipanelTextLineId, false);
      const kt::Image without = s.tableFrame();
      s.app->setVisibleNow(ipanelDlg, ipanelTextLineId, true);
      const InkBox score = inkBetween(without, s.tableFrame(), 30);
      EXPECT_FALSE(score.empty()) << w << "x" << h << ": the running score draws nothing";
      for (const InkBox& b : answers)
        EXPECT_FALSE(b.overlaps(score)) << w << "x" << h << ": the answer " << b.str() << " lies on the running score "
                                        << score.str();
    }
    // Nor does the row lie on the chips (Poker's bank and the player's own
    // stacks lay under it at 1920 x 1080): their ink is what the table draws
    // with them and not without, the row and the hint box gone.
    if (game.kind == gkPoker || game.kind == gkBlackjack) {
      std::vector<InkBox> row = answerButtonBoxes(m, w, h);
      if (answerTextId && m.element(ingameDlg, answerTextId).visible &&
          m.getCaption(ingameDlg, answerTextId, false).find_first_not_of(" !") != std::string::npos) {
        const TFXLDialogRenderer::TPlateArea a = s.app->graphics->renderer->plateArea(ingameDlg, answerTextId);
        if (a.x0 < a.x1) row.push_back(InkBox{int(s.px(a.x0)), int(s.py(a.y0)), int(s.px(a.x1)), int(s.py(a.y1))});
      }
      s.hideNow(helpPanelDlg);
      s.hideNow(ingameDlg);
      const kt::Image with = s.tableFrame(true);
      const auto drawChips = sceneRenderer().drawChips;
      sceneRenderer().drawChips = nullptr;
      const kt::Image without = s.tableFrame(true);
      sceneRenderer().drawChips = drawChips;
      EXPECT_FALSE(inkBetween(with, without, 30).empty()) << w << "x" << h << ": no chips drawn";
      for (const InkBox& b : row) {
        int under = 0;
        for (int y = std::max(b.y0, 0); y < std::min(b.y1, h); ++y)
          for (int x = std::max(b.x0, 0); x < std::min(b.x1, w); ++x) {
            const uint8_t *p = with.pixel(x, y), *q = without.pixel(x, y);
            under += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
          }
        EXPECT_EQ(under, 0) << w << "x" << h << ": " << b.str() << " of the answer row lies on " << under
                            << " pixels of the chips or their labels";
      }
    }
  }
}

// Each game at both sizes, each case in a window of its own; where a later
// question of a game has a row of its own, that one too.
std::vector<TRowGame> rowGames() {
  const TRowGame games[] = {
      {gkTolb, "tolb", nullptr},
      {gkTolb, "tolb_hint", nullptr, true},
      {gkDoppelkopf, "doppelkopf", nullptr},
      {gkSchafkopf, "schafkopf", nullptr},
      {gkSchnapsen, "schnapsen", nullptr},
      {gkSechsundsechzig, "sechsundsechzig", nullptr},
      {gkJass, "jass_trump", [] { return cg.gs.q.question == kJassKindQuestion; }},
      {gkHearts, "hearts", nullptr},
      {gkGoFish, "gofish", nullptr},
      {gkGoFish, "gofish_handover", [] { return cg.gs.q.question == kGoFishHandOver; }},
      {gkGinRummy, "ginrummy", nullptr},
      {gkGinRummy, "ginrummy_layout", [] { return cg.gs.q.question == 125; }},
      // After the player's own knock and discard, with his melds laid out
      // until his rest keeps the limit ("Fertig" comes alive).
      {gkGinRummy, "ginrummy_ownknock", [] {
         const TRommeState& r = rommeState();
         return cg.gs.q.question == 125 && r.knocker == 1 && r.knockerDiscarded && rommeSeatHasMelds(1) &&
                rommePilePoints(1) <= r.knockLimit;
       },
       false, 0, 0, 0, true},
      {gkRomme, "romme", [] { return cg.gs.q.question == 79; }},
      {gkCanasta, "canasta", nullptr},
      {gkMauMau, "maumau", nullptr},
      {gkSchwimmen, "schwimmen", nullptr},
      {gkPoker, "poker", nullptr},
      {gkPoker, "poker_call", [] { return cg.gs.q.question == 98 && cg.gs.q.optionCount >= 3; }, true},
      // A bet to call: "Mitgehen" with its amount widens the row.
      {gkPoker, "poker_raised", [] { return cg.gs.q.question == 98 && cg.gs.q.codeAt(2) == 99; }},
      // Asked after the flop and on the turn: the folded row found no room
      // beside the hand and stood on the board or the deck.
      {gkPoker, "poker_flop", [] { return cg.gs.q.question == 98 && pileAt(12).count == 3; }, false, 0, 0, 0, false,
       true},
      {gkPoker, "poker_turn", [] { return cg.gs.q.question == 98 && pileAt(12).count == 4; }, false, 0, 0, 0, false,
       true},
      // The hint box open with the row under the hand: the box went over the
      // deck and the bank's chips.
      {gkPoker, "poker_turn_hint", [] { return cg.gs.q.question == 98 && pileAt(12).count == 4; }, true, 0, 0, 0,
       false, true},
      {gkBlackjack, "blackjack_double", [] { return cg.gs.q.question == 109; }, true},
      // With 500 on the bet box the box stood on the row at 1920 x 1080.
      {gkBlackjack, "blackjack_500", [] { return cg.gs.q.question == 109; }, true, 0, 0, 500},
      // With 50 on the bet box and both neighbours holding their cards beside
      // the room above the hand, the row climbed past the bank's chips to the
      // window's top at 1920 x 1080, its line cut off.
      {gkBlackjack, "blackjack_50", [] {
         int holding = 0;
         for (int seat = 2; seat <= 6; ++seat) holding += seat != bjDealerSeat() && pileAt(seat).count >= 2;
         return cg.gs.q.question == 109 && holding >= 2;
       },
       true, 0, 0, 50},
      {gkSiebzehnUndVier, "17und4", [] { return cg.gs.q.question == kBjQuestionPlay; }, true}};
  std::vector<TRowGame> out;
  for (TRowGame g : games)
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
      g.w = w, g.h = h;
      out.push_back(g);
    }
  // Before anybody has laid out, the player's turn marker stood by the line
  // "0 von 40 Punkten zum Auslegen" and lay on its left end at 640 x 480.
  out.push_back({gkRomme, "romme_nomelds", [] {
                   for (int seat = 1; seat <= playerCount; ++seat)
                     if (rommeSeatHasMelds(seat)) return false;
                   return cg.gs.q.question == 79;
                 },
                 false, 640, 480});
  // Tolb's bid row with the arrow of the seat on turn beside it at a middle size too.
  out.push_back({gkTolb, "tolb", nullptr, false, 1024, 768});
  // Poker's rows over the board at a middle wide size too.
  for (TRowGame g : games)
    if (g.name == std::string("poker_flop") || g.name == std::string("poker_turn")) {
      g.w = 1280, g.h = 720;
      out.push_back(g);
    }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Games, AnswerRows, ::testing::ValuesIn(rowGames()), [](const auto& info) {
  return std::string(info.param.name) + "_" + std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
