// Time to lay out and draw the options dialog and a message box on top of it
// in one frame, in a 1024 x 768 window (run under xvfb-run: Mesa's llvmpipe).
// A frame's dialogs must stay well under 2 ms.
//
// Beside the time, the frame reports how many screens of fragments it wrote
// (an occlusion query), and BM_TexturedScreenFill draws one blended textured
// quad over the whole window: on a software rasteriser the dialog frame costs
// about its screens filled times that, whatever the draw calls around it.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/fxlapp.h"
#include "framework/graphicsglue.h"
#include "framework/msgbox.h"
#include "platform/platform.h"
#include "testsupport/fragmentcount.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

// Fragments the calls write, in screens of kWidth x kHeight; -1 without occlusion queries.
template <class Draw>
double screensFilled(Draw draw) {
  const double n = fragmentsWritten(draw);
  return n < 0 ? -1 : n / (kWidth * kHeight);
}

enum class Frame { dialogs, empty, texturedFill };

void drawFrames(benchmark::State& state, Frame what) {
  // A throw-away user folder: the start writes its option files there.
  std::string tmpl = (std::filesystem::temp_directory_path() / "kt-bench-XXXXXX").string();
  const std::filesystem::path home = mkdtemp(tmpl.data());
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  {
    std::unique_ptr<kt::Platform> platform = kt::makeSdlPlatform();
    if (!platform) {
      state.SkipWithError("no display (run under xvfb-run)");
      return;
    }
    TFXLApplication app(platform.get());
    TFXLAppGraphics gfx(app);
    gfx.install();
    app.folderCaption = "second";
    app.parts.applyBenchmarkChoice = nullptr;
    app.dialogs.boxes.responder = TFXLScriptedResponder{};
    if (!app.startup()) {
      state.SkipWithError("start-up failed");
      return;
    }
    platform->setWindowSize(kWidth, kHeight);
    app.shape = classifyShape(kWidth, kHeight, screenAspect);
    app.setWindowSize(kWidth, kHeight);
    TFXLDialogModel& m = app.dialogs.model;
    const int od = app.dialogs.ids.optionsDialog;
    m.openDialog(od);
    app.messageBox("Die Einstellungen wurden gespeichert.", "Einstellungen", 1, "", 0, true);
    // Every fade at its end, as a running window has them 350 ms later: the
    // hidden elements (the message box's unused buttons) faded out, not drawn.
    for (int d : {od, app.dialogs.ids.messageDialog}) {
      TFXLDialog& dl = m.dialog(d);
      dl.fade = {1, 1, {0, 0}, 0, 0, 0, 1.0f};
      for (int e = 1; e <= dl.elementCount; ++e)
        dl.el(e).fade = dl.el(e).visible ? TFXLFade{1, 1, {0, 0}, 0, 0, 0, 1.0f} : TFXLFade{0, 0, {0, 0}, 0, 0, 0, 0.0f};
    }
    // The reference fill: a 256 x 256 texture stretched over the window, blended.
    GLuint texture = 0;
    const auto fill = [&] {
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_LIGHTING);
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, texture);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glColor4f(1, 1, 1, 0.8f);
      glBegin(GL_QUADS);
      glTexCoord2f(0, 0), glVertex2f(-1, -1);
      glTexCoord2f(1, 0), glVertex2f(1, -1);
      glTexCoord2f(1, 1), glVertex2f(1, 1);
      glTexCoord2f(0, 1), glVertex2f(-1, 1);
      glEnd();
    };
    if (what == Frame::texturedFill) {
      std::vector<uint8_t> pixels(256 * 256 * 4);
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 % 251);
      glGenTextures(1, &texture);
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    const auto draw = [&] {
      if (what == Frame::dialogs) {
        app.parts.layoutDialogs();
        app.parts.drawDialogs();
      } else if (what == Frame::texturedFill) {
        fill();
      }
    };
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    state.counters["screens_filled"] = screensFilled(draw);
    for (auto _ : state) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      draw();
      glFinish();
    }
    if (texture) glDeleteTextures(1, &texture);
    app.shutdown();
  }
  std::filesystem::remove_all(home);
}
void BM_OptionsDialogAndMessageBox(benchmark::State& state) { drawFrames(state, Frame::dialogs); }
void BM_EmptyFrame(benchmark::State& state) { drawFrames(state, Frame::empty); }
void BM_TexturedScreenFill(benchmark::State& state) { drawFrames(state, Frame::texturedFill); }
BENCHMARK(BM_OptionsDialogAndMessageBox)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TexturedScreenFill)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
