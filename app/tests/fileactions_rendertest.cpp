// The save, load, help, highscore and hint dialogs as the program draws them
// at 1024 x 768 under Xvfb, filled by their own routines. Each picture is kept
// in screenshots/ (files_*.png) and checked where it matters: the panel is
// drawn, its lists hold text, and nothing of it spills off the screen.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/appentry.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/shellruntime.h"
#include "core/central.h"
#include "core/helptexts.h"
#include "core/highscores.h"
#include "core/savegame.h"
#include "framework/fxlwindow.h"
#include "framework/msgbox.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/screenshot.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1024, kHeight = 768;

bool isFelt(const uint8_t* p) { return p[0] == 31 && p[1] == 106 && p[2] == 60; }

class FileDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kt-filedialogs-XXXXXX").string();
    root = mkdtemp(pattern.data());
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg = old, hadXdg = true;
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    fs::create_directories(root / "kartentisch" / "saves");
    clearDialogIds();
    setUserFoldersUsable(true);
    platform = kt::makeSdlPlatform();
    if (!platform) GTEST_SKIP() << "no display";
    app = std::make_unique<TMainWindow>(platform.get(), services);
    app->folderCaption = "second";  // no start-up graphics test
    app->args = {"/2"};             // windowed, whatever the options say
    app->parts.applyBenchmarkChoice = nullptr;
    app->dialogs.boxes.responder = TFXLScriptedResponder{};
    ASSERT_TRUE(app->startup());
    // The window's resize notices are taken while switching, until both sizes agree.
    for (int attempt = 0; attempt < 5; ++attempt) {
      platform->setWindowSize(kWidth, kHeight);
      app->appState = kAppSwitching;
      for (int i = 0; i < 100; ++i) {
        app->processMessages();
        int w = 0, h = 0;
        platform->windowSize(w, h);
        if (w == kWidth && h == kHeight && i >= 10) break;
        kt::sleepMs(10);
      }
      app->appState = kAppRunning;
      app->shape = classifyShape(kWidth, kHeight, screenAspect);
      app->setWindowSize(kWidth, kHeight);
      if (app->drawWidth == kWidth && app->drawHeight == kHeight) break;
    }
    ASSERT_EQ(app->drawWidth, kWidth);
    ASSERT_EQ(app->drawHeight, kHeight);
    cg.header.gameKind = gkTolb;
    cg.gs.menuGameKind = gkTolb;
  }
  void TearDown() override {
    app.reset();
    platform.reset();
    clearDialogIds();
    if (hadXdg) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  // Only `d` (and the in-game bar, when asked) is shown, its fades done.
  void showOnly(int32_t d, bool withBar = false) {
    TFXLDialogModel& m = app->dialogs.model;
    for (int k = 1; k <= m.count(); ++k) {
      if (k == d || (withBar && k == ingameBarDlg) || !m.dialog(k).shown) continue;
      m.hideDialog(k);
      TFXLFade& f = m.dialog(k).fade;
      f.current = f.target = 0;
      f.mode = 0;
      f.level = 0.0f;
    }
    for (int32_t k : {d, withBar ? ingameBarDlg : 0}) {
      if (k == 0) continue;
      if (!m.dialog(k).shown) m.openDialog(k);
      TFXLDialog& dl = m.dialog(k);
      dl.fade.current = dl.fade.target = 1;
      dl.fade.mode = 0;
      dl.fade.level = 1.0f;
      for (int e = 1; e <= dl.elementCount; ++e) {
        TFXLFade& f = dl.el(e).fade;
        const bool on = dl.el(e).visible != 0;
        f.current = f.target = on;
        f.mode = 0;
        f.level = on ? 1.0f : 0.0f;
      }
    }
  }
  void draw(const std::string& name) {
    glClearColor(31 / 255.0f, 106 / 255.0f, 60 / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    app->parts.layoutDialogs();
    app->parts.drawDialogs();
    glFinish();
    glReadBuffer(GL_BACK);
    frame = kt::readFramebuffer(kWidth, kHeight);
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("files_" + name + ".png"), frame));
  }
  // Pixels of the frame in a rectangle of screen units (807 x 607).
  struct Counts {
    int felt = 0, other = 0, bright = 0, ink = 0;
  };
  Counts count(double x0, double y0, double x1, double y1) const {
    Counts c;
    const int ax = std::clamp(int(x0 * kWidth / 807), 0, kWidth - 1), bx = std::clamp(int(x1 * kWidth / 807), 0, kWidth);
    const int ay = std::clamp(int(y0 * kHeight / 607), 0, kHeight - 1), by = std::clamp(int(y1 * kHeight / 607), 0, kHeight);
    for (int y = ay; y < by; ++y)
      for (int x = ax; x < bx; ++x) {
        const uint8_t* p = frame.pixel(x, y);  // the read-back picture runs top-down
        if (isFelt(p)) ++c.felt;
        else ++c.other;
        if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++c.bright;
        if (p[0] < 90 && p[1] < 90 && p[2] < 90) ++c.ink;
      }
    return c;
  }
  // The element's rectangle in screen units, as laid out for this frame.
  Counts element(int32_t d, int32_t e) const {
    const TFXLDialog& dl = app->dialog(d);
    const TFXLElement& el = app->element(d, e);
    return count(dl.x + el.x, dl.y + el.y, dl.x + el.x + el.width, dl.y + el.y + std::max<int>(el.height, 20));
  }
  // The dialog stands inside the screen.
  void onScreen(int32_t d) const {
    const TFXLDialog& dl = app->dialog(d);
    EXPECT_GE(dl.x, -2) << d;
    EXPECT_GE(dl.y, -2) << d;
    EXPECT_LE(dl.x + dl.width, 809) << d;
    EXPECT_LE(dl.y + dl.height, 609) << d;
  }

  fs::path root;
  std::string oldXdg;
  bool hadXdg = false;
  std::unique_ptr<kt::Platform> platform;
  TShellRuntime services;
  std::unique_ptr<Tglapp> app;
  kt::Image frame;
};

TEST_F(FileDialogs, SaveLoadHelpHighscoreAndHint) {
  // Two saved games of a dealt Tolb game.
  ::playerCount = 3;
  services.setPlayState(1);
  services.newGame(gkTolb, false, false);
  ASSERT_FALSE(saveGame("Sonntagsrunde", "Sonntagsrunde", true));
  ASSERT_FALSE(saveGame("Turnier 2", "Turnier 2", true));

  services.showspeichern(true);
  showOnly(saveDlg);
  app->setCaption(saveDlg, saveNameEditId, "Neue Runde");
  services.slrefresh();
  draw("save");
  onScreen(saveDlg);
  EXPECT_GT(element(saveDlg, saveFileListId).bright, 30);  // the two names
  EXPECT_EQ(element(saveDlg, saveOkId).felt, 0);

  services.showladen(true);
  showOnly(loadDlg);
  TFXLElement& list = app->element(loadDlg, loadFileListId);
  list.SelIndex = 2;
  app->setCaption(loadDlg, loadFileListId, "Turnier 2");
  services.slrefresh();
  draw("load_two_saves");
  onScreen(loadDlg);
  EXPECT_EQ(list.Stringscount, 2);
  EXPECT_GT(element(loadDlg, loadFileListId).bright, 30);
  EXPECT_TRUE(app->isEnabled(loadDlg, loadOkId));

  services.buildhelp("");
  const int32_t wertung = [&] {
    for (int i = 1; i <= app->element(helpDlg, helpContentsListId).Stringscount; ++i)
      if (app->getItem(helpDlg, helpContentsListId, i) == "      Das Reizen") return i;
    return 0;
  }();
  ASSERT_GT(wertung, 0);
  const THelpChapter& c = helpContainer().chapters[wertung];
  writehelptext(*app, helpTextListId, c.parent, c.title, c.text, "Mittelhand");
  app->setSelIndex(helpDlg, helpContentsListId, wertung);
  showOnly(helpDlg);
  draw("help_tolb_chapter");
  onScreen(helpDlg);
  EXPECT_GT(element(helpDlg, helpTextListId).bright, 200);
  EXPECT_GE(app->element(helpDlg, helpContentsListId).Stringscount, 20);

  resetHighscores(false);
  services.buildhighscore(1);
  showOnly(highscoreDlg);
  draw("highscore");
  onScreen(highscoreDlg);
  EXPECT_GT(element(highscoreDlg, highscoreListId).bright, 200);
  for (int32_t b : highscoreListButtonIds) EXPECT_EQ(element(highscoreDlg, b).felt, 0) << b;

  ASSERT_TRUE(hintContainer().loadFile("tolbi"));
  cg.gs.q.question = 48;
  services.showinnerhelp();
  showOnly(helpPanelDlg, true);
  draw("hint");
  onScreen(helpPanelDlg);
  const TFXLDialog& panel = app->dialog(helpPanelDlg);
  // The cream panel covers its rectangle, and the hint's letters stand on it.
  const Counts hint = count(panel.x + 10, panel.y + 10, panel.x + panel.width - 10, panel.y + panel.height - 10);
  EXPECT_GT(hint.other, 10 * hint.felt);
  EXPECT_GT(hint.ink, 300);
  // Three rows of hint: the panel is sized for them, not for the file's line breaks.
  EXPECT_EQ(panel.height, hintBoxHeight(3));
}

}  // namespace
