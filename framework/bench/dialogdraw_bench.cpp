// Time to lay out and draw the options dialog and a message box on top of it
// in one frame, in a 1024 x 768 window (run under xvfb-run: Mesa's llvmpipe).
// A frame's dialogs must stay well under 2 ms.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "framework/fxlapp.h"
#include "framework/graphicsglue.h"
#include "framework/msgbox.h"
#include "platform/platform.h"

namespace {

// dialogs: false measures the empty frame (clear and finish) for reference.
void drawFrames(benchmark::State& state, bool dialogs) {
  // A throw-away user folder: the start writes its option files there.
  char tmpl[] = "/tmp/kt-bench-XXXXXX";
  const std::filesystem::path home = mkdtemp(tmpl);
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
    platform->setWindowSize(1024, 768);
    app.shape = classifyShape(1024, 768, screenAspect);
    app.setWindowSize(1024, 768);
    TFXLDialogModel& m = app.dialogs.model;
    const int od = app.dialogs.ids.optionsDialog;
    m.openDialog(od);
    app.messageBox("Die Einstellungen wurden gespeichert.", "Einstellungen", 1, "", 0, true);
    for (int d : {od, app.dialogs.ids.messageDialog}) {
      TFXLDialog& dl = m.dialog(d);
      dl.fade = {1, 1, {0, 0}, 0, 0, 0, 1.0f};
      for (int e = 1; e <= dl.elementCount; ++e)
        if (dl.el(e).visible) dl.el(e).fade = {1, 1, {0, 0}, 0, 0, 0, 1.0f};
    }
    for (auto _ : state) {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      if (dialogs) {
        app.parts.layoutDialogs();
        app.parts.drawDialogs();
      }
      glFinish();
    }
    app.shutdown();
  }
  std::filesystem::remove_all(home);
}
void BM_OptionsDialogAndMessageBox(benchmark::State& state) { drawFrames(state, true); }
void BM_EmptyFrame(benchmark::State& state) { drawFrames(state, false); }
BENCHMARK(BM_OptionsDialogAndMessageBox)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
