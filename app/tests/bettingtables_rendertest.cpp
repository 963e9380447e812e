// The betting games' tables in the program's own window on the smallest
// screen and a wide one, the local player deciding as a person would: in
// Blackjack and "17 und 4" every card the player drew shows enough of itself
// to be read, kept as screenshots/betting_<game>_hand3_<w>x<h>.png; in Poker nothing lies
// over the board, kept as screenshots/betting_poker_board_<w>x<h>.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/marks.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/blackjack/bjstake.h"
#include "games/blackjack/blackjack.h"
#include "platform/text.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/chipdraw.h"
#include "table/scenegl.h"
#include "table/picking.h"
#include "table/picknames.h"
#include "table/scenemath.h"
#include "table/tablehooks.h"

namespace {

// The local player is asked and the table has settled.
bool askedAtRest() { return cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest(); }

// The answer of the open question with `code`; 0 when none.
int answerWith(int code) {
  for (int i = 1; i <= cg.gs.q.optionCount; ++i)
    if (cg.gs.q.codeAt(i) == code) return i;
  return 0;
}

// A card's outline in the window, as the picker sees it.
Quad quadOf(const TCpuPickScene& scene, int32_t name, int w, int h) {
  Quad q;
  for (const TCardDraw& d : scene.list().cards) {
    if (d.pickName != name) continue;
    const float cw = d.state.width / 497, ch = d.state.height / 497;
    const float u[4] = {0, cw, cw, 0}, v[4] = {0, 0, ch, ch};
    for (int k = 0; k < 4; ++k) {
      float wx = 0, wy = 0, depth = 0;
      projectToWindow(scene.projection(), d.model, u[k], v[k], 0, w, h, wx, wy, depth);
      q.x[k] = wx, q.y[k] = float(h) - wy;
    }
  }
  return q;
}

// Poker's betting question: fold, call or check, raise, all in.
constexpr int kPokerBetQuestion = 98;

using Box = InkBox;

// The pixels of a box that lie on a card.
int pixelsUnder(const CardShape& c, const Box& b) {
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x) n += c.covers(float(x) + 0.5f, float(y) + 0.5f);
  return n;
}

// Poker's table with three seats at the smallest window, a 4:3 one and a
// wide one, with the player asked to bet on the river: nothing lies over the
// board, neither the local player's hole cards, nor a seat's bubble (every
// seat says "Erhöht um 300 €" at once, as long as a bet's word gets), nor a
// chip stack or its label, nor the hint box shown with the question (the
// bubbles across the top once pushed it down onto the board). Each board
// card is measured as in 17 und 4 (the table drawn with and without it, the
// changed pixels inside its outline are the part seen), once as the table
// stands and once more with the hole cards, the bubbles and the chips taken
// away: they may cost a card no more than a sliver, and so may the hint box.
// The hole cards lie wholly in the window and clear of the answer buttons.
TEST(BettingTables, NothingLiesOverPokersBoard) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const InstantFlights instant;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    const std::string said = kt::cp("Erh\u00f6ht um 300 \u20ac");
    int settled = 0, pass = 0;  // pass 1: the hole cards, bubbles and chips taken away
    bool want = false;
    kt::Image shot, kept0;
    std::vector<Quad> quads;
    std::vector<CardShape> holes;
    std::vector<Box> buttons;
    std::vector<double> shares, withCover;  // of board cards 1, 2, ...: without and with the cover
    int hidden = 0;
    TCard kept{};
    TCard hole[2] = {};
    const auto drawChips = sceneRenderer().drawChips;
    const auto bubbles = [&](bool shown) {
      for (int seat = 1; seat <= playerCount; ++seat) {
        s.app->setCaption(ipanelDlg, seatLabelIds[seat], shown ? said : "");
        s.app->setVisibleNow(ipanelDlg, seatLabelIds[seat], shown);
      }
    };
    // The hint box as the game shows it with the question, placed where the
    // window puts it as the table stands (the bubbles shown).
    const auto hint = [&] {
      TFXLDialogModel& m = s.model();
      if (!m.dialog(helpPanelDlg).shown) {
        showinnerhelp(*s.app);
        m.openDialog(helpPanelDlg);
      }
      settleDialog(m, helpPanelDlg);
    };
    Box hintBox{0, 0, 0, 0};
    const auto inner = s.app->eventHandler;
    s.app->eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
      inner(e, handled);
      if (e.x != evFrame || !want || pass > 1) return;
      glFinish();
      glReadBuffer(GL_BACK);
      const kt::Image now = kt::readFramebuffer(s.app->drawWidth, s.app->drawHeight);
      TSpieler& board = pileAt(12);
      if (shot.width == 0) {
        shot = now;
        const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
        if (pass == 0) {
          for (int i = 1; i <= board.count; ++i) quads.push_back(drawnQuad(env, 12, i, w, h));
          for (int i = 1; i <= pileAt(1).count; ++i) holes.push_back(drawnShape(env, 1, i, w, h));
          buttons = answerButtonBoxes(s.model(), w, h);
          const TFXLDialog& d = s.model().dialog(helpPanelDlg);
          if (d.shown)
            hintBox = {d.x * w / 807, d.y * h / 607, (d.x + d.width) * w / 807, (d.y + d.height) * h / 607};
        }
      } else {
        pileCardAt(board, hidden).code = kept;
        shares.push_back(changedShare(shot, now, quads[size_t(hidden - 1)]));
      }
      if (hidden < int(quads.size())) {
        kept = pileCardAt(board, ++hidden).code;
        pileCardAt(board, hidden).code.t = 0;
        return;
      }
      // One pass done: the next one without the hole cards, bubbles and chips.
      if (pass == 0) {
        kept0 = shot;
        withCover.swap(shares);
        shares.clear();
        shot = {}, hidden = 0;
        for (int i = 0; i < 2 && i < pileAt(1).count; ++i) {
          hole[i] = pileCardAt(pileAt(1), i + 1).code;
          pileCardAt(pileAt(1), i + 1).code.t = 0;
        }
        bubbles(false);
        sceneRenderer().drawChips = nullptr;
      } else {
        for (int i = 0; i < 2 && i < pileAt(1).count; ++i) pileCardAt(pileAt(1), i + 1).code = hole[i];
        sceneRenderer().drawChips = drawChips;
      }
      ++pass;
    };
    s.play(gkPoker, 3, [&] {
      if (pass > 1) return true;
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
      if (want) {
        if (pass == 0) bubbles(true), hint();
        return false;
      }
      // The whole board at rest, the player asked to bet on the river.
      if (pileAt(12).count >= 5 && askedAtRest()) {
        if (++settled > 8) want = true, bubbles(true), hint();
        return false;
      }
      if (!askedAtRest()) return settled = 0, false;
      // The player checks or calls, to see every card of the board.
      if (cg.gs.q.question == kPokerBetQuestion && cg.gs.q.optionCount >= 2) cg.answerEntry(2, 0);
      else if (cg.gs.q.optionCount >= 1) cg.answerEntry(1, 0);  // the pot shown after a hand: "Weiter"
      return false;
    }, 40000);
    s.app->eventHandler = inner;
    sceneRenderer().drawChips = drawChips;
    ASSERT_GT(kept0.width, 0) << at << ": the river was never asked for at rest";
    s.frame = kept0;
    s.save("betting_poker_board");
    ASSERT_EQ(withCover.size(), 5u) << at;
    ASSERT_EQ(shares.size(), 5u) << at;
    for (size_t i = 0; i < 5; ++i)
      EXPECT_GE(withCover[i], shares[i] - 0.03) << at << ": board card " << i + 1 << " shows " << int(withCover[i] * 100)
                                           << " % of itself, " << int(shares[i] * 100)
                                           << " % without the hole cards, bubbles and chips";
    // The dialogs are drawn after the table: the hint box is measured where
    // the window places it.
    EXPECT_GT(hintBox.x1, hintBox.x0) << at << ": no hint box shown at the river";
    for (size_t i = 0; i < quads.size(); ++i) {
      const Quad& q = quads[i];
      int under = 0;
      for (int y = hintBox.y0; y < hintBox.y1; ++y)
        for (int x = hintBox.x0; x < hintBox.x1; ++x) under += q.inside(float(x) + 0.5f, float(y) + 0.5f);
      EXPECT_LE(under, 0.03 * q.area()) << at << ": the hint box at " << hintBox.x0 << "," << hintBox.y0 << " - "
                                        << hintBox.x1 << "," << hintBox.y1 << " lies over "
                                        << int(100 * under / q.area()) << " % of board card " << i + 1;
    }
    ASSERT_EQ(holes.size(), 2u) << at;
    EXPECT_FALSE(buttons.empty()) << at << ": no answer buttons at the river";
    for (size_t i = 0; i < holes.size(); ++i) {
      const CardShape& q = holes[i];
      ASSERT_FALSE(q.xy.empty()) << at << ": hole card " << i + 1 << " is not drawn";
      EXPECT_TRUE(q.x0 >= 0 && q.y0 >= 0 && q.x1 <= float(w) && q.y1 <= float(h))
          << at << ": hole card " << i + 1 << " leaves the window: " << q.x0 << "," << q.y0 << " - " << q.x1 << ","
          << q.y1;
      for (const Box& b : buttons)
        EXPECT_EQ(pixelsUnder(q, b), 0) << at << ": hole card " << i + 1 << " reaches under the button at " << b.x0
                                        << "," << b.y0 << " - " << b.x1 << "," << b.y1 << " (the card: " << q.x0 << "," << q.y0 << " - "
                                        << q.x1 << "," << q.y1 << ")";
    }
  }
}

// The pixels two quads share.
int sharedPixels(const Quad& a, const Quad& b) {
  int n = 0;
  for (int y = int(std::max(a.top(), b.top())); y <= int(std::min(a.bottom(), b.bottom())); ++y)
    for (int x = int(std::max(a.left(), b.left())); x <= int(std::min(a.right(), b.right())); ++x)
      n += a.inside(float(x) + 0.5f, float(y) + 0.5f) && b.inside(float(x) + 0.5f, float(y) + 0.5f);
  return n;
}

// Poker's board cards lie side by side, on the flop and once all five are
// out: each left card lay under most of its right neighbour's width, so that
// of the five only the last was seen whole.
TEST(BettingTables, PokersBoardCardsLieSideBySide) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    s.drawEveryFrame();
    const InstantFlights instant;
    // Each frame moves the clock on by the same time, so that the hands
    // played through do not hang on how fast frames come.
    s.stepClock();
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    std::vector<int> seen;  // the board's card counts looked at
    int settled = 0;
    s.play(gkPoker, 3, [&]() -> bool {
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
      const int n = pileAt(12).count;
      settled = tableAtRest() ? settled + 1 : 0;
      if ((n == 3 || n == 5) && settled > 8 && std::find(seen.begin(), seen.end(), n) == seen.end()) {
        seen.push_back(n);
        s.frame = s.tableFrame(true);
        s.save("betting_poker_side_by_side_" + std::to_string(n));
        const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
        std::vector<Quad> quads;
        for (int i = 1; i <= n; ++i) quads.push_back(drawnQuad(env, 12, i, w, h));
        for (int i = 0; i < n; ++i) {
          EXPECT_FALSE(quads[size_t(i)].empty()) << at << ": board card " << i + 1 << " is not drawn";
          for (int j = i + 1; j < n; ++j) {
            const int shared = sharedPixels(quads[size_t(i)], quads[size_t(j)]);
            EXPECT_LE(shared, 0.01 * quads[size_t(i)].area())
                << at << ", " << n << " cards: board cards " << i + 1 << " and " << j + 1 << " share " << shared
                << " pixels, " << int(100 * shared / quads[size_t(i)].area()) << " % of a card";
          }
        }
      }
      if (seen.size() == 2) return true;
      if (!askedAtRest()) return false;
      // The player checks or calls, to see every card of the board.
      if (cg.gs.q.question == kPokerBetQuestion && cg.gs.q.optionCount >= 2) cg.answerEntry(2, 0);
      else if (cg.gs.q.optionCount >= 1) cg.answerEntry(1, 0);
      settled = 0;
      return false;
    }, 40000);
    EXPECT_EQ(seen.size(), 2u) << at << ": the flop and the river were not both seen at rest";
  }
}

// The betting games' hands as the player holds them: the table as drawn,
// then once without each hand card in turn (for one frame its code is
// emptied, which the drawing skips); the pixels that change inside a card's
// outline are the part of it the eye sees. The player stakes and draws until
// holding `cards` cards; the shot is taken once they are at rest, whether
// the player is asked on or went bust.
struct HandShot {
  kt::Image shot;
  std::vector<double> shares;  // of hand cards 1, 2, ...
  std::vector<Quad> quads;
};

HandShot measureHand(ShellScreen& s, int kind, int cards, int w, int h) {
  HandShot out;
  int settled = 0;
  bool want = false;
  int hidden = 0;
  TCard kept{};
  const auto inner = s.app->eventHandler;
  s.app->eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
    inner(e, handled);
    if (e.x != evFrame || !want || out.shares.size() == out.quads.size() + 1) return;
    glFinish();
    glReadBuffer(GL_BACK);
    const kt::Image now = kt::readFramebuffer(s.app->drawWidth, s.app->drawHeight);
    TSpieler& hand = pileAt(1);
    if (out.shot.width == 0) {
      out.shot = now;
      const TCpuPickScene scene(currentSceneEnv(*s.app, s.services->view()), w, h);
      for (int i = 1; i <= hand.count; ++i) out.quads.push_back(quadOf(scene, cardPickName(1, i), w, h));
    } else {
      pileCardAt(hand, hidden).code = kept;
      out.shares.push_back(changedShare(out.shot, now, out.quads[size_t(hidden - 1)]));
    }
    // The cards counted at the first picture are measured, whatever the
    // game does meanwhile; a hand that changed starts the measure again.
    if (hand.count != int(out.quads.size())) {
      out.shot = {}, out.quads.clear(), out.shares.clear(), hidden = 0;
      return;
    }
    if (hidden < int(out.quads.size())) {
      kept = pileCardAt(hand, ++hidden).code;
      pileCardAt(hand, hidden).code.t = 0;
    } else {
      out.shares.push_back(-1);  // done
    }
  };
  s.play(kind, 3, [&] {
    if (out.shares.size() == out.quads.size() + 1 && !out.quads.empty()) return true;
    if (want) return false;
    // A Blackjack natural is settled without a question: its deal ends, and
    // the next one is dealt once the list is closed.
    if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
    const bool held = pileAt(1).count >= cards;
    if (held && (askedAtRest() || (cg.gs.akspieler != 1 && tableAtRest()))) return want = ++settled > 8, false;
    if (!askedAtRest()) return settled = 0, false;
    if (cg.gs.q.question == kBjQuestionStake) cg.answerEntry(1, blackjackStakeAmount(bjState().stake));
    else if (const int draw = answerWith(kBjAnswerDraw); draw && !held) cg.answerEntry(draw, 0);
    return false;
  }, 20000);
  s.app->eventHandler = inner;
  if (!out.shares.empty()) out.shares.pop_back();
  return out;
}

// Every card the player holds shows enough of itself to read its rank and
// suit: at least a third of it (a card behind the raised face-down one in
// "17 und 4" showed a sliver, a fifth of itself with its edge's shading, and
// Blackjack's second card, behind the first, only its index).
TEST(BettingTables, EveryCardInTheHandShowsEnoughToReadIt) {
  struct Case {
    int kind;
    const char* name;
    int cards;
  };
  for (const Case& c : {Case{gkBlackjack, "blackjack", 3}, Case{gkSiebzehnUndVier, "17und4", 3}})
    for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
      ShellScreen s(w, h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
      const InstantFlights instant;
      const std::string at = std::string(c.name) + " " + std::to_string(c.cards) + " cards, " + std::to_string(w) +
                             "x" + std::to_string(h);
      const HandShot hs = measureHand(s, c.kind, c.cards, w, h);
      ASSERT_GT(hs.shot.width, 0) << at << ": the table never settled with the cards";
      s.frame = hs.shot;
      s.save("betting_" + std::string(c.name) + "_hand" + std::to_string(c.cards));
      ASSERT_GE(hs.shares.size(), size_t(c.cards)) << at;
      for (size_t i = 0; i < hs.shares.size(); ++i)
        EXPECT_GE(hs.shares[i], 0.35) << at << ": card " << i + 1 << " of the hand shows "
                                      << int(hs.shares[i] * 100) << " % of itself";
    }
}

// Blackjack as the player is asked for another card, at the smallest window
// and a wide one: no chip lies on an index corner of his cards (the stake in
// his box lay on the second card's lower corner), and no seat's card lies
// under the bar's names button at the window's right edge (the right seat's
// did at 640 x 480). Kept as screenshots/betting_blackjack_clear_<w>x<h>.png
// with the index corners and the button drawn in white.
TEST(BettingTables, BlackjacksStakeAndSeatsKeepOffTheCardsAndTheButtons) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;  // no card raised under the pointer
    const InstantFlights instant;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    int settled = 0;
    const bool asked = s.play(gkBlackjack, 0, [&] {
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
      if (!askedAtRest()) return settled = 0, false;
      if (cg.gs.q.question != kBjQuestionStake && pileAt(1).count >= 2) return ++settled > 8;
      if (cg.gs.q.question == kBjQuestionStake) cg.answerEntry(1, blackjackStakeAmount(bjState().stake));
      return settled = 0, false;
    }, 12000);
    ASSERT_TRUE(asked) << at << ": the player is never asked for another card (question " << cg.gs.q.question
                       << ", seat " << cg.gs.akspieler << " on turn, " << pileAt(1).count << " cards)";
    s.frame = s.tableFrame();
    const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
    kt::Image shot = s.frame;
    std::vector<std::pair<std::string, Quad>> corners;
    for (int slot = 1; slot <= pileAt(1).count; ++slot)
      for (bool turned : {false, true}) {
        const Quad q = indexCorner(drawnQuad(env, 1, slot, w, h), turned);
        ASSERT_FALSE(q.empty()) << at << ": card " << slot << " is not drawn";
        corners.push_back({"card " + std::to_string(slot) + (turned ? " (turned index)" : " (index)"), q});
        markOutline(shot, q);
      }
    TChipDrawList list;
    buildChipDrawList(env, dpNormal, list);
    ASSERT_FALSE(list.chips.empty()) << at;
    int onCorners = 0;
    std::string first;
    for (const TChipDraw& d : list.chips)
      for (float z : {0.0f, d.thickness})
        for (int k = 0; k < 16; ++k) {
          const float a = float(k) * 2 * 3.14159265f / 16;
          float x = 0, y = 0, depth = 0;
          if (!projectToWindow(sceneProjection(env), d.model, d.radius * std::cos(a), d.radius * std::sin(a), z, w, h,
                               x, y, depth))
            continue;
          for (const auto& [what, q] : corners)
            if (q.inside(x, float(h) - y) && ++onCorners == 1)
              first = "a chip of owner " + std::to_string(d.owner) + " on the " + what;
        }
    EXPECT_EQ(onCorners, 0) << at << ": " << first;
    const TFXLDialog& bar = s.model().dialog(ingameBarDlg);
    const TFXLElement& names = s.model().element(ingameBarDlg, barNameId);
    ASSERT_TRUE(bar.shown && names.visible) << at << ": no names button";
    const InkBox button{int(s.px(bar.x + names.x)), int(s.py(bar.y + names.y)),
                        int(std::ceil(s.px(bar.x + names.x + names.width))),
                        int(std::ceil(s.py(bar.y + names.y + names.height)))};
    markBox(shot, button);
    for (int seat = 2; seat <= playerCount; ++seat)
      for (int slot = 1; slot <= pileAt(seat).count; ++slot) {
        const Quad q = drawnQuad(env, seat, slot, w, h);
        EXPECT_EQ(pixelsUnder(button, q), 0) << at << ": card " << slot << " of seat " << seat
                                             << " lies under the names button at " << button.str();
      }
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("betting_blackjack_clear_" + at + ".png"), shot));
  }
}

}  // namespace
