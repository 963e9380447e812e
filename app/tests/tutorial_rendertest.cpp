// The Tolb tutorial in the program's window under Xvfb: each chapter entered
// as from the tutorial menu, shown at its first text with the table behind
// the tutorial panel. The pictures are kept as screenshots/tutorial_<n>.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/kindname.h"
#include "app/tests/windowtestenv.h"
#include "app/appentry.h"
#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/shellruntime.h"
#include "app/tutorial.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/screenshot.h"

namespace {

namespace fs = std::filesystem;

class TutorialWindow : public ::testing::Test, protected TWindowTestEnv {
 protected:
  void SetUp() override {
    openWindow("kt-tutwin");
    if (!platform) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    closeWindow();
  }

  // The program's window without the benchmark question and with scripted
  // message boxes; a picture asked for in *wanted is read once the next
  // frame's dialogs are drawn over the table.
  void prepare(TMainWindow& app, kt::Image*& wanted) {
    app.parts.applyBenchmarkChoice = nullptr;
    app.dialogs.boxes.responder = TFXLScriptedResponder{};
    const auto drawDialogs = app.parts.drawDialogs;
    ASSERT_TRUE(drawDialogs);
    app.parts.drawDialogs = [this, &wanted, drawDialogs] {
      drawDialogs();
      if (!wanted) return;
      int w = 0, h = 0;
      platform->windowSize(w, h);
      glReadBuffer(GL_BACK);
      *wanted = kt::readFramebuffer(w, h);
      wanted = nullptr;
    };
  }
};

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// The tutorial panel held at a text: a picture with it, the text, then the
// panel hidden and a picture of the table alone. Fades take 350 ms: every
// wait is measured on the clock.
struct PanelShots {
  kt::Image withPanel, withoutPanel;
  std::string text;
  std::string under;  // the info panel's pictures that lay under the panel
  bool hidden = false;
  Clock::time_point mark;

  void begin() {
    hidden = false;
    mark = Clock::now();
  }
  // One frame's step after begin(); true once both pictures are taken.
  bool step(TMainWindow& app, kt::Image*& wanted) {
    if (msSince(mark) < 800) return false;
    kt::Image& picture = hidden ? withoutPanel : withPanel;
    if (picture.width == 0) {
      wanted = &picture;
      return false;
    }
    if (hidden) return true;
    text = app.svc.getCaption(tutorialPanelDlg, tutTextLabel);
    const TFXLDialog& panel = app.dialogs.model.dialog(tutorialPanelDlg);
    const TFXLDialog& info = app.dialogs.model.dialog(ipanelDlg);
    for (int e = 1; e <= info.elementCount; ++e) {
      const TFXLElement& el = info.el(e);
      if (el.kind != ekPicture || !el.visible || el.pictureStyle != 9) continue;
      const int x0 = info.x + el.x, y0 = info.y + el.y;
      if (x0 + el.width > panel.x && x0 < panel.x + panel.width && y0 + el.height > panel.y &&
          y0 < panel.y + panel.height)
        under += " " + std::to_string(e);
    }
    app.svc.setDialogShown(tutorialPanelDlg, false);
    hidden = true;
    mark = Clock::now();
    return false;
  }
};

// Share of sampled pixels in the rectangle (fractions of the window, y from
// the top) that differ from the same place in the other picture.
double changedShare(const kt::Image& a, const kt::Image& b, double x0, double y0, double x1, double y1) {
  int changed = 0, all = 0;
  for (int y = int(y0 * a.height); y < int(y1 * a.height); y += 3)
    for (int x = int(x0 * a.width); x < int(x1 * a.width); x += 3) {
      const uint8_t* p = a.pixel(x, y);
      const uint8_t* q = b.pixel(x, y);
      ++all;
      changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 30;
    }
  return all ? double(changed) / all : 0.0;
}

// The panel carries its text in the text colour and covers the bottom of
// the window; the table above it is the same.
void expectPanelOverTable(const PanelShots& shots) {
  ASSERT_GT(shots.text.size(), 2u);
  EXPECT_EQ(shots.text.substr(0, 2), "\x19" "2");
  EXPECT_GT(changedShare(shots.withPanel, shots.withoutPanel, 0.1, 0.8, 0.9, 0.95), 0.3);
  EXPECT_LT(changedShare(shots.withPanel, shots.withoutPanel, 0.1, 0.05, 0.9, 0.5), 0.1);
  // The panel keeps clear of the info panel's pictures at the left edge.
  EXPECT_EQ(shots.under, "") << "info panel pictures under the tutorial panel";
}

TEST_F(TutorialWindow, EveryChapterShowsItsFirstTextOverTheTable) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  kt::Image* wanted = nullptr;
  ASSERT_NO_FATAL_FAILURE(prepare(app, wanted));

  // Per chapter: entered, held at its first text, panel faded in (picture),
  // panel hidden (picture of the table alone), then the next chapter.
  int frames = 0, chapter = 0;
  Clock::time_point mark;
  enum { entering, shooting } stage = entering;
  PanelShots shots[6];
  std::string captions[6];
  const auto inner = app.eventHandler;
  app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
    inner(e, handled);
    if (e.x != evFrame || chapter > 5) return;
    if (++frames < 20) return;
    TTutorial& t = tutorial();
    const auto next = [&] {
      if (chapter > 0) app.svc.tutEnd();
      if (++chapter > 5) {
        app.appState = kAppClosing;
        app.closeConfirmed = 1;
        return;
      }
      stage = entering;
      mark = Clock::now();
      // As the player does it: the extras menu's tutorial button, then the chapter.
      app.svc.clickElement(extrasDlg, extrasTutorialBtn);
      const int32_t buttons[5] = {tutorialBtn1, tutorialBtn2, tutorialBtn3, tutorialBtn4, tutorialBtn5};
      captions[chapter] = app.svc.getCaption(tutorialDlg, buttons[chapter - 1]);
      app.svc.clickElement(tutorialDlg, buttons[chapter - 1]);
      if (!cg.gs.tutorialRunning) {
        ADD_FAILURE() << "chapter " << chapter << " did not start";
        chapter = 6;
      }
    };
    if (chapter == 0) return next();
    if (msSince(mark) > 60000) {
      ADD_FAILURE() << "chapter " << chapter << " never waited for the player";
      chapter = 6;
      return;
    }
    switch (stage) {
      case entering:
        if (t.nextShown && cg.gs.cardsMoving == 0) {
          stage = shooting;
          mark = Clock::now();
          shots[chapter].begin();
        }
        return;
      case shooting:
        if (shots[chapter].step(app, wanted)) next();
        return;
    }
  };
  app.formPaint(20000);
  ASSERT_EQ(chapter, 6);

  for (int c = 1; c <= 5; ++c) {
    SCOPED_TRACE("chapter " + std::to_string(c));
    ASSERT_GT(shots[c].withPanel.width, 0);
    ASSERT_GT(shots[c].withoutPanel.width, 0);
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("tutorial_" + std::to_string(c) + ".png"), shots[c].withPanel));
    ASSERT_NO_FATAL_FAILURE(expectPanelOverTable(shots[c]));
  }
  EXPECT_EQ(captions[1], "I. Das Austeilen");
  EXPECT_EQ(captions[5], "V. Das Z\xE4hlen");
  // Five chapters, five different texts.
  for (int c = 2; c <= 5; ++c) EXPECT_NE(shots[c].text, shots[c - 1].text);
}

// The games besides Tolb whose tutorial script is in the source tree.
std::vector<int> scriptedGames() {
  std::vector<int> kinds;
  for (const TGameKindInfo& g : gameKinds())
    if (g.kind != gkTolb && fs::exists(fs::path(KT_SOURCE_DIR) / "data" / "help" / tutScriptName(g.kind)))
      kinds.push_back(g.kind);
  return kinds;
}

class GameTutorialWindow : public TutorialWindow, public ::testing::WithParamInterface<int> {};

// Chapter I of each game entered from the tutorial menu: its first text after
// the deal in the panel over the game's own table. Kept as screenshots/tutorial_<name>.png.
TEST_P(GameTutorialWindow, ChapterOneShowsItsFirstTextOverTheGamesTable) {
  const int kind = GetParam();
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  kt::Image* wanted = nullptr;
  ASSERT_NO_FATAL_FAILURE(prepare(app, wanted));

  enum { waiting, entering, shooting, done } stage = waiting;
  int frames = 0;
  Clock::time_point mark = Clock::now();
  PanelShots shots;
  std::string caption;
  const auto inner = app.eventHandler;
  app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
    inner(e, handled);
    if (e.x != evFrame || stage == done) return;
    const auto finish = [&] {
      stage = done;
      app.appState = kAppClosing;
      app.closeConfirmed = 1;
    };
    if (msSince(mark) > 60000) {
      ADD_FAILURE() << "stuck in stage " << int(stage);
      return finish();
    }
    switch (stage) {
      case waiting:
        if (++frames < 20) return;
        // As the player does it: the game chosen, then the extras menu's tutorial button and chapter I.
        selectGame(app, kind, 0, app.dialogBuildHooks());
        app.svc.clickElement(extrasDlg, extrasTutorialBtn);
        caption = app.svc.getCaption(tutorialDlg, tutorialBtn1);
        app.svc.clickElement(tutorialDlg, tutorialBtn1);
        if (!cg.gs.tutorialRunning) {
          ADD_FAILURE() << "chapter I did not start";
          return finish();
        }
        stage = entering, mark = Clock::now();
        return;
      case entering:
        if (!tutorial().nextShown || cg.gs.cardsMoving != 0) return;
        // The first text that has the dealt hand below it.
        if (pileAt(1).count == 0) {
          tutorial().panelNext();
          return;
        }
        stage = shooting, mark = Clock::now();
        shots.begin();
        return;
      case shooting:
        if (!shots.step(app, wanted)) return;
        app.svc.tutEnd();
        return finish();
      case done: return;
    }
  };
  app.formPaint(20000);
  ASSERT_EQ(stage, done);
  ASSERT_GT(shots.withPanel.width, 0);
  ASSERT_GT(shots.withoutPanel.width, 0);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("tutorial_" + std::string(gameInternalName(kind)) + ".png"),
                           shots.withPanel));
  EXPECT_EQ(cg.gameKind(), runningKind(kind));
  EXPECT_EQ(caption.substr(0, 3), "I. ");
  ASSERT_NO_FATAL_FAILURE(expectPanelOverTable(shots));
  EXPECT_EQ(shots.text.find('%'), std::string::npos) << "a placeholder is left: " << shots.text;
}

INSTANTIATE_TEST_SUITE_P(Tutorials, GameTutorialWindow, ::testing::ValuesIn(scriptedGames()), kindName);

}  // namespace
