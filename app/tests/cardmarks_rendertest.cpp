// The per-card marks of the table under Xvfb. Canasta: the player holds a
// meld up under the meld question; the held-up cards stand above the rest of
// the hand and the meld button is open. Mau-Mau with the operating aid on:
// the cards that may not go onto the table card are dimmed, the others not.
// Kept as screenshots/marks_canasta.png and screenshots/marks_maumau.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/tests/tableatrest.h"
#include "app/tests/windowtestenv.h"
#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/glapp.h"
#include "app/ingameactions.h"
#include "app/mainwindow.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "core/ai.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "games/canasta/canasta.h"
#include "platform/platform.h"
#include "platform/rng.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"

namespace {


// The face of each hand card as the normal pass draws it.
std::vector<TCardDraw> handFaces(const TSceneEnv& env) {
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  std::vector<TCardDraw> out;
  for (const TCardDraw& d : list.cards)
    if (d.pile == 1 && !d.backside) out.push_back(d);
  return out;
}

// Where a card's middle lies in the window (y from the top).
float middleY(const TSceneEnv& env, const TCardDraw& d, int w, int h) {
  float wx = 0, wy = 0, depth = 0;
  projectToWindow(sceneProjection(env), d.model, d.state.width / 497 / 2, d.state.height / 497 / 2, 0, w, h, wx, wy,
                  depth);
  return static_cast<float>(h) - wy;
}

class CardMarks : public ::testing::Test, protected TWindowTestEnv {
 protected:
  void SetUp() override {
    openWindow("kt-cardmarks");
    if (!platform) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    tableLink().instantFlights = false;
    envparam.operatingAid = 1;
    closeWindow();
  }

  // Starts a match of four and runs frames; at
  // every frame where the player is asked and the table rests, `asked`
  // decides: true takes the picture after the table has settled, false lets
  // the computer make the player's move.
  kt::Image play(TMainWindow& app, int kind, const std::function<bool()>& asked,
                 const std::function<void()>& everyFrame = {}, const std::function<void()>& atShot = {}) {
    app.parts.applyBenchmarkChoice = nullptr;
    app.dialogs.boxes.responder = TFXLScriptedResponder{};
    tableLink().instantFlights = true;
    kt::Image shot;
    int frames = 0, settle = -1, moves = 0;
    bool started = false;
    const auto inner = app.eventHandler;
    app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
      inner(e, handled);
      if (e.x != evFrame || shot.width > 0) return;
      if (everyFrame) everyFrame();
      if (++frames == 3) {
        // A match of four, whatever a first start leaves in the options.
        started = true;
        app.svc.closeDialog(gameStartMenuDlg);
        app.svc.closeDialog(mainMenuDlg);
        playerCount = 4;
        kt::seedRandom(5);
        app.svc.setPlayState(1);
        app.svc.newGame(kind, false, false);
        return;
      }
      if (!started || frames > 20000) {
        if (frames > 20000) app.requestClose();
        return;
      }
      if (scoreListDlg && app.dialog(scoreListDlg).shown && app.topDialog() == scoreListDlg) {
        app.clickElement(scoreListDlg, 2);
        return;
      }
      if (settle >= 0) {
        // The lifts and the buttons' fades run out before the picture.
        if (++settle < 40) return;
        glFinish();
        glReadBuffer(GL_BACK);
        shot = kt::readFramebuffer(app.drawWidth, app.drawHeight);
        if (atShot) atShot();
        app.requestClose();
        return;
      }
      if (playState != 1 || cg.gs.akspieler != 1 || aStatus != asWaitCard || !tableAtRest()) return;
      if (asked()) {
        settle = 0;
      } else if (moves++ < 400) {
        randommove(true);
      }
    };
    app.formPaint(6000);
    app.eventHandler = inner;
    return shot;
  }
};

TEST_F(CardMarks, CanastaHeldUpMeldStandsAboveTheHand) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  std::vector<int> meld;
  bool meldOpen = false;
  int selected = 0;
  float heldUp = 1e9f, rest = -1e9f;
  const kt::Image shot = play(app, gkCanasta, [&] {
    if (cg.gs.q.question != kCanastaMeldQuestion || cg.gs.decisionPending != kDecisionAwaited) return false;
    const TSpieler& p = pileAt(1);
    for (int a = 1; a <= p.count; ++a) {
      const TCard c = pileCardAt(p, a).code;
      if (canastaIsWild(c) || red3(c) || black3(c)) continue;
      THand sel{};
      meld.clear();
      for (int b = a; b <= p.count && sel.anz < 3; ++b) {
        TCard k = pileCardAt(p, b).code;
        if (k.t != c.t) continue;
        k.nr = static_cast<uint16_t>(b);
        handaddk(sel, k);
        meld.push_back(b);
      }
      if (sel.anz < 3 || !canastaSelectionValid(sel, 1)) continue;
      // Held up the way clicks on the cards do it.
      for (int slot : meld) {
        app.svc.startflip(1, slot, 0);
        app.svc.afterSelectionToggle(gkCanasta);
      }
      return true;
    }
    return false;
  }, {}, [&] {
    meldOpen = app.element(ingameDlg, answerButtons(cg.gs.q.optionCount).front()).enabled;
    selected = cg.gs.q.bl.selhand.anz;
    const TSceneEnv& env = currentSceneEnv(app, services.view());
    for (const TCardDraw& d : handFaces(env)) {
      const float y = middleY(env, d, app.drawWidth, app.drawHeight);
      if (std::find(meld.begin(), meld.end(), d.slot) != meld.end()) heldUp = std::min(heldUp, y);
      else rest = std::max(rest, y);
    }
  });
  ASSERT_GT(shot.width, 0) << "the player never had a meld to lay";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "marks_canasta.png", shot));
  EXPECT_TRUE(meldOpen) << "the meld button";
  EXPECT_EQ(selected, 3);
  EXPECT_GT(rest, 0.0f) << "the rest of the hand is drawn";
  EXPECT_LT(heldUp + 10, rest) << "the held-up cards stand above the others";
}

TEST_F(CardMarks, MauMauDimsTheCardsThatMayNotBePlayed) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  int dimmed = 0, clear = 0, asks = 0;
  const kt::Image shot = play(
      app, gkMauMau,
      [&] {
        // Past the first questions of the deal, where the table is still being laid.
        if (!cg.gs.q.playAllowed || ++asks < 4) return false;
        int playable = 0;
        for (int s = 1; s <= pileAt(1).count; ++s) playable += services.isplayable(s);
        return playable > 0 && playable < pileAt(1).count;
      },
      [] {
        if (playState == 1) envparam.operatingAid = 2;
      },
      [&] {
        const TSceneEnv& env = currentSceneEnv(app, services.view());
        for (const TCardDraw& d : handFaces(env)) {
          const bool playable = services.isplayable(d.slot);
          EXPECT_EQ(app.isShown(ipanelDlg, cardelemid(d.slot)), playable) << "button of card " << d.slot;
          if (playable) {
            EXPECT_GT(d.alpha, 0.95f) << "card " << d.slot << " may be played";
            ++clear;
          } else {
            EXPECT_NEAR(d.alpha, 0.6f, 0.01f) << "card " << d.slot << " may not be played";
            ++dimmed;
          }
        }
      });
  ASSERT_GT(shot.width, 0) << "the player never held both kinds of card";
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "marks_maumau.png", shot));
  EXPECT_GT(dimmed, 0);
  EXPECT_GT(clear, 0);
}

}  // namespace
