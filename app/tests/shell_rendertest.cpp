// The program's window under Xvfb: the main window with the running
// program's services starts, draws its loading screen while the init event
// builds everything, and reaches its frames. The pictures are kept as
// screenshots/shell_loading.png and screenshots/shell_window.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/appentry.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/shellruntime.h"
#include "platform/platform.h"
#include "platform/screenshot.h"

namespace {

namespace fs = std::filesystem;

class ShellWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kt-shellwin-XXXXXX";
    root = mkdtemp(tmpl);
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldXdg = old;
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    fs::create_directories(root / "kartentisch");
    clearDialogIds();
    setUserFoldersUsable(true);
    platform = kt::makeSdlPlatform();
    if (!platform) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    platform.reset();
    clearDialogIds();
    if (oldXdg.empty()) unsetenv("XDG_DATA_HOME");
    else setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    fs::remove_all(root);
  }
  fs::path root;
  std::string oldXdg;
  std::unique_ptr<kt::Platform> platform;
};

TEST_F(ShellWindow, StartsAndDrawsItsFrames) {
  TShellRuntime services;
  TMainWindow app(platform.get(), services);
  // The 640 x 480 window stays (no full-screen choice) and no box waits.
  app.parts.applyBenchmarkChoice = nullptr;
  app.dialogs.boxes.responder = TFXLScriptedResponder{};
  int frames = 0;
  kt::Image loading;
  const auto inner = app.eventHandler;
  app.eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
    inner(e, handled);
    if (e.x == evInit) {
      // The last loading screen the start-up drew (Mesa keeps it behind the swap).
      int w = 0, h = 0;
      platform->windowSize(w, h);
      glReadBuffer(GL_BACK);
      loading = kt::readFramebuffer(w, h);
    }
    if (e.x == evFrame && ++frames == 30) app.holdFrame = 1;  // keep the last picture to read it
  };
  app.formPaint(30);
  ASSERT_EQ(frames, 30);
  EXPECT_GT(mainMenuDlg, 0);  // the dialogs were built at the init event
  ASSERT_GT(loading.width, 0);
  ASSERT_TRUE(kt::writePng(kt::screenshotDir() / "shell_loading.png", loading));
  // The loading screen shows its pictures: not one flat colour.
  int differing = 0;
  const uint8_t* first = loading.pixel(0, 0);
  for (int y = 0; y < loading.height; y += 4)
    for (int x = 0; x < loading.width; x += 4) {
      const uint8_t* p = loading.pixel(x, y);
      differing += p[0] != first[0] || p[1] != first[1] || p[2] != first[2];
    }
  EXPECT_GT(differing, 100);

  // The frames after it: kept for a look (the table and the dialogs are drawn
  // by their own renderers once those exist).
  int w = 0, h = 0;
  platform->windowSize(w, h);
  glReadBuffer(GL_BACK);
  EXPECT_TRUE(kt::writePng(kt::screenshotDir() / "shell_window.png", kt::readFramebuffer(w, h)));
}

}  // namespace
