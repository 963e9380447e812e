// The betting games' tables in the program's own window on the smallest
// screen and a wide one, the local player deciding as a person would: in
// "17 und 4" every card the player drew shows enough of itself to be read,
// kept as screenshots/betting_17und4_hand_<w>x<h>.png; in Poker nothing lies
// over the board, kept as screenshots/betting_poker_board_<w>x<h>.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/scenelink.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "games/blackjack/bjstake.h"
#include "games/blackjack/blackjack.h"
#include "platform/text.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/picking.h"
#include "table/picknames.h"
#include "table/scenemath.h"
#include "table/tablehooks.h"

namespace {

// Flights land at once for the test's run.
struct InstantFlights {
  InstantFlights() { tableLink().instantFlights = true; }
  ~InstantFlights() { tableLink().instantFlights = false; }
};

// The local player is asked and the table has settled.
bool askedAtRest() { return cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest(); }

// The answer of the open question with `code`; 0 when none.
int answerWith(int code) {
  for (int i = 1; i <= cg.gs.q.optionCount; ++i)
    if (cg.gs.q.codeAt(i) == code) return i;
  return 0;
}

// A card's outline in the window (y from the top), as the picker sees it.
struct Quad {
  float x[4] = {}, y[4] = {};
  bool inside(float px, float py) const {
    bool in = false;
    for (int i = 0, j = 3; i < 4; j = i++)
      if ((y[i] > py) != (y[j] > py) && px < (x[j] - x[i]) * (py - y[i]) / (y[j] - y[i]) + x[i]) in = !in;
    return in;
  }
  float area() const {
    float a = 0;
    for (int i = 0, j = 3; i < 4; j = i++) a += (x[j] + x[i]) * (y[j] - y[i]);
    return std::abs(a) / 2;
  }
};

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

// A card's outline as the table draws it (pile and slot), in the window.
Quad drawnQuad(const TSceneEnv& env, int pile, int slot, int w, int h) {
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(env, ps, pile, list);
  Quad q;
  for (const TCardDraw& d : list.cards) {
    if (d.pile != pile || d.slot != slot) continue;
    const float cw = d.state.width / 497, ch = d.state.height / 497;
    const float u[4] = {0, cw, cw, 0}, v[4] = {0, 0, ch, ch};
    for (int k = 0; k < 4; ++k) {
      float wx = 0, wy = 0, depth = 0;
      projectToWindow(sceneProjection(env), d.model, u[k], v[k], 0, w, h, wx, wy, depth);
      q.x[k] = wx, q.y[k] = float(h) - wy;
    }
  }
  return q;
}

// The pixels inside a quad that differ between two pictures, as a share of its area.
double changedShare(const kt::Image& a, const kt::Image& b, const Quad& q) {
  int seen = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (!q.inside(float(x) + 0.5f, float(y) + 0.5f)) continue;
      const uint8_t *p = a.pixel(x, y), *o = b.pixel(x, y);
      seen += std::abs(p[0] - o[0]) + std::abs(p[1] - o[1]) + std::abs(p[2] - o[2]) >= 30;
    }
  return q.area() > 0 ? seen / q.area() : 0;
}

// Poker's betting question: fold, call or check, raise, all in.
constexpr int kPokerBetQuestion = 98;

// Poker's board lies open at the smallest window and a wide one: neither the
// local player's hole cards nor a seat's bubble (every seat says "Erhöht um
// 300 €" at once, as long as a bet's word gets) lies over one of the five
// cards. Each card is measured as in 17 und 4 (the table drawn with and
// without it, the changed pixels inside its outline are the part seen),
// once as the table stands and once more with the hole cards and the
// bubbles taken away: they may cost a card no more than a sliver.
TEST(BettingTables, NothingLiesOverPokersBoard) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const InstantFlights instant;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    const std::string said = kt::cp("Erh\u00f6ht um 300 \u20ac");
    int settled = 0, pass = 0;  // pass 1: the hole cards and bubbles taken away
    bool want = false;
    kt::Image shot, kept0;
    std::vector<Quad> quads;
    std::vector<double> shares, withCover;  // of board cards 1, 2, ...: without and with the cover
    int hidden = 0;
    TCard kept{};
    TCard hole[2] = {};
    const auto bubbles = [&](bool shown) {
      for (int seat = 1; seat <= playerCount; ++seat) {
        s.app->setCaption(ipanelDlg, seatLabelIds[seat], shown ? said : "");
        s.app->setVisibleNow(ipanelDlg, seatLabelIds[seat], shown);
      }
    };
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
        if (pass == 0)
          for (int i = 1; i <= board.count; ++i) quads.push_back(drawnQuad(env, 12, i, w, h));
      } else {
        pileCardAt(board, hidden).code = kept;
        shares.push_back(changedShare(shot, now, quads[size_t(hidden - 1)]));
      }
      if (hidden < int(quads.size())) {
        kept = pileCardAt(board, ++hidden).code;
        pileCardAt(board, hidden).code.t = 0;
        return;
      }
      // One pass done: the next one without the hole cards and bubbles.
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
      } else {
        for (int i = 0; i < 2 && i < pileAt(1).count; ++i) pileCardAt(pileAt(1), i + 1).code = hole[i];
      }
      ++pass;
    };
    s.play(gkPoker, 0, [&] {
      if (pass > 1) return true;
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
      if (want) {
        if (pass == 0) bubbles(true);
        return false;
      }
      // The whole board at rest, the player asked to bet on the river.
      if (pileAt(12).count >= 5 && askedAtRest()) {
        if (++settled > 8) want = true, bubbles(true);
        return false;
      }
      if (!askedAtRest()) return settled = 0, false;
      // The player checks or calls, to see every card of the board.
      if (cg.gs.q.question == kPokerBetQuestion && cg.gs.q.optionCount >= 2) cg.answerEntry(2, 0);
      else if (cg.gs.q.optionCount >= 1) cg.answerEntry(1, 0);  // the pot shown after a hand: "Weiter"
      return false;
    }, 40000);
    s.app->eventHandler = inner;
    ASSERT_GT(kept0.width, 0) << at << ": the river was never asked for at rest";
    s.frame = kept0;
    s.save("betting_poker_board");
    ASSERT_EQ(withCover.size(), 5u) << at;
    ASSERT_EQ(shares.size(), 5u) << at;
    for (size_t i = 0; i < 5; ++i)
      EXPECT_GE(withCover[i], shares[i] - 0.03) << at << ": board card " << i + 1 << " shows " << int(withCover[i] * 100)
                                           << " % of itself, " << int(shares[i] * 100)
                                           << " % without the hole cards and bubbles";
  }
}

// The player stakes and draws until holding three cards; every one of them
// shows at least a third of itself (a card behind the raised face-down one
// showed a sliver, a fifth of itself with its edge's shading).
TEST(BettingTables, EveryCardDrawnIn17und4ShowsEnoughToReadIt) {
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const InstantFlights instant;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    int settled = 0;
    bool want = false;
    // The table as drawn, then once without each hand card in turn (for one
    // frame its code is emptied, which the drawing skips): the pixels that
    // change inside a card's outline are the part of it the eye sees.
    kt::Image shot;
    std::vector<Quad> quads;
    std::vector<double> shares;  // of hand cards 1, 2, ...
    int hidden = 0;
    TCard kept{};
    const auto inner = s.app->eventHandler;
    s.app->eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
      inner(e, handled);
      if (e.x != evFrame || !want || shares.size() == quads.size() + 1) return;
      glFinish();
      glReadBuffer(GL_BACK);
      const kt::Image now = kt::readFramebuffer(s.app->drawWidth, s.app->drawHeight);
      TSpieler& hand = pileAt(1);
      if (shot.width == 0) {
        shot = now;
        const TCpuPickScene scene(currentSceneEnv(*s.app, s.services->view()), w, h);
        for (int i = 1; i <= hand.count; ++i) quads.push_back(quadOf(scene, cardPickName(1, i), w, h));
      } else {
        pileCardAt(hand, hidden).code = kept;
        const Quad& q = quads[size_t(hidden - 1)];
        int seen = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            if (!q.inside(float(x) + 0.5f, float(y) + 0.5f)) continue;
            const uint8_t *p = shot.pixel(x, y), *o = now.pixel(x, y);
            seen += std::abs(p[0] - o[0]) + std::abs(p[1] - o[1]) + std::abs(p[2] - o[2]) >= 30;
          }
        shares.push_back(q.area() > 0 ? seen / q.area() : 0);
      }
      // The cards counted at the first picture are measured, whatever the
      // game does meanwhile; a hand that changed starts the measure again.
      if (hand.count != int(quads.size())) {
        shot = {}, quads.clear(), shares.clear(), hidden = 0;
        return;
      }
      if (hidden < int(quads.size())) {
        kept = pileCardAt(hand, ++hidden).code;
        pileCardAt(hand, hidden).code.t = 0;
      } else {
        shares.push_back(-1);  // done
      }
    };
    s.play(gkSiebzehnUndVier, 3, [&] {
      if (shares.size() == quads.size() + 1 && !quads.empty()) return true;
      if (want) return false;
      // Three cards at rest, whether the player is asked on or went bust.
      if (pileAt(1).count >= 3 && tableAtRest()) return want = ++settled > 8, false;
      if (!askedAtRest()) return settled = 0, false;
      if (cg.gs.q.question == kBjQuestionStake) cg.answerEntry(1, blackjackStakeAmount(bjState().stake));
      else if (const int draw = answerWith(75)) cg.answerEntry(draw, 0);
      return false;
    }, 20000);
    s.app->eventHandler = inner;
    if (!shares.empty()) shares.pop_back();
    ASSERT_GT(shot.width, 0) << at << ": the table never settled with three cards";
    s.frame = shot;
    s.save("betting_17und4_hand");
    for (size_t i = 0; i < shares.size(); ++i)
      EXPECT_GE(shares[i], 0.35) << at << ": card " << i + 1 << " of the hand shows " << int(shares[i] * 100)
                                << " % of itself";
  }
}

}  // namespace
