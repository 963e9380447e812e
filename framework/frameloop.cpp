// Start-up (the first paint), the graphics test of a first start, and the
// frame routine that every frame of the program and of every modal wait runs.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "framework/picturehash.h"
#include "framework/dialoglayout.h"
#include "framework/errorlog.h"
#include "framework/fxlapp.h"
#include "framework/messagebox.h"
#include "framework/offscreenframe.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {
char argSwitch(const std::vector<std::string>& args, size_t i) {
  return i < args.size() && args[i].size() >= 2 ? args[i][1] : '\0';
}

bool inRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }
}  // namespace

// --- video memory classes ---

uint64_t TFXLApplication::readVideoMemory() { return platform_->videoMemory(); }

bool TFXLApplication::hasVideoMem64(int32_t mb) {
  return inRange(mb, 62, 68) || hasVideoMem128(mb);
}
bool TFXLApplication::hasVideoMem128(int32_t mb) {
  return inRange(mb, 126, 134) || hasVideoMem256(mb);
}
bool TFXLApplication::hasVideoMem256(int32_t mb) {
  return inRange(mb, 253, 268) || inRange(mb, 508, 528) || mb >= 1016;
}

TBenchmarkChoice TFXLApplication::chooseSettings(const TBenchmarkScores& s, bool auxBuffers,
                                                 const tFullScreen& modes, int32_t desktopWidth,
                                                 int32_t desktopHeight) {
  struct Row {
    int32_t score, threshold;
    bool color32, shadows, soft;
    int32_t w, h;  // 0 = desktop
    int32_t detail3D, effects;
  };
  const int32_t H = s.handicap;
  const Row rows[] = {
      {s.shadow, 180 - H, true, true, true, 0, 0, 5, 2},
      {s.shadow, 150 - H, true, true, true, 0, 0, 4, 2},
      {s.shadow, 130 - H, true, true, true, 1024, 768, 4, 2},
      {s.shadow, 100 - H, true, true, true, 1024, 768, 3, 1},
      {s.shadow, 50 - H, true, true, false, 800, 600, 2, 1},
      {s.plain, 160 - H, true, false, false, 1024, 768, 4, 1},
      {s.plain, 80 - H, true, false, false, 800, 600, 3, 1},
      {s.score640, 90 - H, false, false, false, 800, 600, 4, 1},
      {s.score640, 30, false, false, false, 640, 480, 2, 1},
  };
  Row chosen{0, 0, false, false, false, 640, 480, 1, 1};
  for (const Row& r : rows)
    if (r.score >= r.threshold) {
      chosen = r;
      break;
    }
  TBenchmarkChoice c;
  c.color32 = chosen.color32;
  c.shadows = chosen.shadows;
  c.softShadows = chosen.soft && auxBuffers;
  c.modeWidth = chosen.w ? chosen.w : desktopWidth;
  c.modeHeight = chosen.w ? chosen.h : desktopHeight;
  c.detail3D = chosen.detail3D;
  c.effectsDetail = chosen.effects;
  // The full-screen mode: the class's size, else smaller sizes, else 16 bits.
  int32_t w = c.modeWidth, h = c.modeHeight, bits = c.color32 ? 32 : 16;
  int32_t found = modes.findMode(w, h, bits);
  if (!found && w > 1024) w = 1024, h = 768, found = modes.findMode(w, h, bits);
  if (!found && w > 800) w = 800, h = 600, found = modes.findMode(w, h, bits);
  if (!found && bits == 32) bits = 16, found = modes.findMode(w, h, bits);
  if (!found) found = modes.findMode(640, 480, 16);
  c.foundMode = found - 1;
  return c;
}

// --- start-up ---

void TFXLApplication::pumpFor(uint32_t ms) {
  const uint32_t start = kt::getTickCount();
  while (kt::getTickCount() - start < ms) {
    processMessages();
    kt::sleepMs(1);
  }
}

int32_t TFXLApplication::benchmarkPass(int32_t kind) {
  int32_t w = 0, h = 0;
  platform_->windowSize(w, h);
  setWindowSize(w, h);
  raiseEvent(evStartup, evStartup);
  pumpFor(200);
  int32_t count = 0;
  const uint32_t start = kt::getTickCount();
  while (kt::getTickCount() - start < 1000) {
    raiseEvent(evBenchmarkPass, kind);
    swapBuffers();
    processMessages();
    ++count;
  }
  return count;
}

void TFXLApplication::runBenchmark() {
  // 3. A first context shows whether the desktop's depth is usable.
  raiseEvent(evStartup, evStartup);
  makeContext(640, 480);
  raiseEvent(evStartup, evStartup);
  if (depthTooLow) return;
  // 4. Video memory as the driver reports it. Without an answer a screen
  // wider than 1280 pixels is taken to have 64 MB behind it.
  const uint64_t bytes = readVideoMemory();
  videoMemoryMB = static_cast<int32_t>(bytes / 1000000);
  if (bytes == 0) videoMemoryMB = platform_->desktopMode().width > 1280 ? 64 : 0;
  // 5. A known amount of memory with a fitting mode skips the measurements.
  TBenchmarkScores& s = benchmark;
  s = TBenchmarkScores{};
  struct Pick { int32_t w, h, bits; };
  auto firstMode = [this](std::initializer_list<Pick> list) {
    for (const Pick& p : list)
      if (fullscr->findMode(p.w, p.h, p.bits)) return true;
    return false;
  };
  bool found = false;
  if (hasVideoMem256(videoMemoryMB)) {
    found = firstMode({{1280, 1024, 32}, {1024, 768, 32}, {800, 600, 32}, {800, 600, 16}, {640, 480, 16}});
    s.shadow = 200;
  } else if (hasVideoMem128(videoMemoryMB)) {
    found = firstMode({{1024, 768, 32}, {800, 600, 32}, {800, 600, 16}, {640, 480, 16}});
    s.shadow = 120;
  } else if (hasVideoMem64(videoMemoryMB)) {
    found = firstMode({{800, 600, 32}, {800, 600, 16}, {640, 480, 16}});
    s.shadow = 60;
  }
  if (!(hasVideoMem64(videoMemoryMB) && found)) {
    // 6. Measurements. They run in the window at its size: this program
    // never switches the display for them.
    s = TBenchmarkScores{};
    s.score640 = benchmarkPass(1);
    enterWindowMode();
    s.shadow = benchmarkPass(2);
    s.plain = benchmarkPass(1);
    if (s.shadow > 1) s.high = benchmarkPass(3);
    if (s.high >= 40)
      s.shadow = 200;
    else if (hasVideoMem128(videoMemoryMB) && s.high >= 28)
      s.shadow = 200;
    else if (hasVideoMem64(videoMemoryMB) && s.high >= 16)
      s.shadow = 120;
    else if (hasVideoMem64(videoMemoryMB))
      s.handicap = 8;
  }
  // 7.
  if (s.score640 <= 1 && s.shadow > 1 && s.plain > 1) s.score640 = s.shadow + s.plain + s.high;
}

bool TFXLApplication::startup() {
  buildFramework();
  // 1. Developer switches off.
  display.frameRateShown = display.devSwitch2 = display.devSwitch3 = display.devSwitch8 = 0;
  display.devSwitch0 = display.keepRunning = display.devSwitchW = display.simulationMode = 0;
  modalLoop = 0;
  glVersion = 0;
  slowHardwareCheck = -1;
  // 2. The graphics test runs on a first start or when asked for.
  const char sw = argSwitch(args, 0);
  const std::string caption = parts.readFolderCaption ? parts.readFolderCaption() : folderCaption;
  const bool test = sw == '1' || sw == '9' || caption == "first";
  if (test) {
    slowHardwareCheck = 1;
    try {
      runBenchmark();
    } catch (...) {
      appException();
    }
    // 8. Always, also after an error.
    raiseEvent(evStartupDone, evStartupDone);
    if (!depthTooLow) {
      enterWindowMode();
      if (sw == '9') {
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "640x480x16:%d\n\r800x600x32(shadow):%d\n\r800x600x32:%d\n\r"
                      "800x600x32(shadowHIGH):%d\n\rVideoMemory:%d(%g)",
                      benchmark.score640, benchmark.shadow, benchmark.plain, benchmark.high,
                      videoMemoryMB, videoMemoryMB / 1000000.0);
        platform_->systemMessageBox(programName, buf, kt::SystemBoxKind::Ok);
      }
      probeGL(false);
      const kt::DisplayMode desk = platform_->desktopMode();
      const TBenchmarkChoice choice =
          chooseSettings(benchmark, !noAuxBuffers, *fullscr, desk.width, desk.height);
      if (parts.applyBenchmarkChoice) parts.applyBenchmarkChoice(choice);
      if (parts.applyOptions) parts.applyOptions();
      // The mark goes to disk now: a start that ends before the first frames
      // (or a crash in them) must not repeat a test that takes seconds.
      folderCaption = "second";
      if (parts.writeFolderCaption) parts.writeFolderCaption("second");
      if (parts.saveOptionDialogs) parts.saveOptionDialogs();
    }
  }
  try {
    // 9. Safe starts: a window, and with "3" reduced effects.
    if (sw == '2' || sw == '3') {
      safeStart = 1;
      const int32_t entry = platform_->desktopMode().width >= 800 ? 3 : 1;
      display.fullScreen = 0;
      display.windowSizeEntry = entry;
      if (sw == '3') {
        display.effectSoftShadows = 0;
        display.detailLevel = 3;
      }
      if (parts.applySafeStart) parts.applySafeStart(sw == '3', entry);
      if (parts.applyOptions) parts.applyOptions();
    }
    // 10.
    raiseEvent(evBeforeInit, evBeforeInit);
    // 11. The rendering window.
    openingWindow = 1;
    if (!depthTooLow) openWindow(640, 480);
    // 12. This platform never switches the desktop's depth nor restarts.
    if (depthTooLow) {
      platform_->systemMessageBox(programName,
                                  "Error: Please change the desktop color depth to 16 Bit or more.",
                                  kt::SystemBoxKind::Ok);
      appState = kAppClosing;
      closeConfirmed = 1;
      return false;
    }
    // 13.
    openingWindow = 0;
    if (parts.buildFonts) parts.buildFonts();
    raiseEvent(evInit, evInit);
    appState = kAppRunning;
    measureTick = secondTick = kt::getTickCount();
    frameCounter = 20;
    if (parts.addMessageButtons) parts.addMessageButtons();
    if (parts.relayout) parts.relayout();
    shell_->fitStartTexts();
    loopStartTick = kt::getTickCount();
  } catch (...) {
    // A failure during start-up ends the program.
    appException();
    appState = kAppClosing;
    closeConfirmed = 1;
    quitWithoutQuestion = 1;
    return false;
  }
  return true;
}

void TFXLApplication::formPaint(int64_t maxFrames) {
  if (appState != kAppStarting) return;
  if (!startup()) return;
  runMainLoop(maxFrames);
  // 15.
  if (display.fullScreen || fullscreenActive) leaveDisplay();
}

void TFXLApplication::runMainLoop(int64_t maxFrames) {
  int64_t frames = 0;
  while (!(appState == kAppClosing && closeConfirmed)) {
    try {
      runFrame(false);
    } catch (const EOSError&) {
      // A failed system call never stops the loop.
    } catch (...) {
      appException();
    }
    if (maxFrames >= 0 && ++frames >= maxFrames) {
      appState = kAppClosing;
      closeConfirmed = 1;
    }
  }
}

// --- the frame routine ---

void TFXLApplication::measureRate(uint32_t now) {
  TFXLInfo& f = fpsInfo;
  // 1. The next ring slot.
  if (f.ringIndex < 1 || f.ringIndex >= 5)
    f.ringIndex = 1;
  else
    ++f.ringIndex;
  // 2. Frames per 200 ms; a sudden change restarts the average.
  const uint32_t elapsed = now - measureTick;
  ratePer200 = static_cast<float>(frameCounter) / (static_cast<float>(elapsed) / 200.0f);
  float& slot = f.ringSlot(f.ringIndex);
  rateRatio = slot != 0 ? ratePer200 / slot : 0.0f;
  if (rateRatio < 0.7f || rateRatio > 1.3f) f.ring.fill(ratePer200);
  slot = ratePer200;
  f.current = 0;
  for (float r : f.ring) f.current += r;
  // 3.
  measureTick = now;
  if (parts.showFrameRate) parts.showFrameRate(f.current, f.fpsNote, display.frameRateShown != 0);
  // 4.
  frameCounter = 0;
  fpsUpdated = 1;
}

bool TFXLApplication::frameThrottled() {
  const uint32_t now = kt::getTickCount();
  const bool inactive = !(platform_->isActive() || display.keepRunning) || minimizedFromFullscreen;
  return loopStartTick != 0 && now - loopStartTick > 5000 && inactive &&
         !display.simulationMode && !display.devSwitchW && frameCounter % 50 != 0 &&
         !display.throttleOff && slowHardwareCheck == -1 && !shell_->tutorialRunning();
}

namespace {

// A drawn frame is never older than this: what no signature sees (a time that
// only the drawing reads) still shows, once a second.
constexpr uint32_t kStillRedrawMs = 1000;

// The start screen with no input, no pointer movement and no dialog change
// for this long: only its flying cards move (see quietMenu).
constexpr uint32_t kQuietMenuMs = 1000;

// A picture unchanged for this long: the table waits for the player. Its
// frames then come at most this often unless input wakes the window, since
// each one costs the game's step and the hover test for nothing.
constexpr uint32_t kRestAfterMs = 1000;
constexpr uint32_t kRestingFrameMs = 100;

}  // namespace

uint64_t TFXLApplication::ownPictureSignature() {
  uint64_t h = 0xcbf29ce484222325ull;
  const TFXLDialogModel& m = dialogs.model;
  for (int d = 1; d <= m.count(); ++d) {
    if (!dialogVisibleForDrawing(m, d)) continue;
    const TFXLDialog& dl = m.dialog(d);
    h = mixOne(h, d);
    h = mixBytes(h, &dl, offsetof(TFXLDialog, elements));
    // Hidden elements may change unseen (a frame-rate label keeps counting).
    const int count = std::clamp<int>(dl.elementCount, 0, kMaxElements);
    for (int e = 0; e < count; ++e) {
      const TFXLElement& el = dl.elements[e];
      if (el.visible || el.fade.current != 0 || el.fade.mode == 2) h = mixBytes(h, &el, sizeof el);
    }
    h = mixBytes(h, &dl.elementCount, sizeof(TFXLDialog) - offsetof(TFXLDialog, elementCount));
  }
  h = mixOne(h, m.topDialog);
  h = mixOne(h, m.focusDialog);
  h = mixOne(h, m.focusElement);
  h = mixOne(h, m.hintDue);
  h = mixOne(h, m.hintFades);
  h = mixOne(h, m.pool.changes);
  const int32_t window[] = {drawWidth, drawHeight, mouseX, mouseY, int32_t(dialogsDrawn), int32_t(fullscreenActive)};
  return mixOne(h, window);
}

// A frame is still when the picture it would draw is the last one drawn:
// nothing it shows changed since the last frame began (whose drawing came
// after its step) and no input arrived.
// Its step runs as always; only the drawing and the swap are left out.
bool TFXLApplication::stillFrame(uint32_t now) {
  const uint64_t own = ownPictureSignature();
  const uint64_t signature = parts.pictureSignature ? mixOne(own, parts.pictureSignature()) : own;
  const bool same = signature == stillSignature && eventsHandled == eventsAtSignature;
  if (own != quietSignature || eventsHandled != eventsAtSignature || !shell_->startScreenShown()) {
    quietSignature = own;
    quietSince = now;
  }
  stillSignature = signature;
  eventsAtSignature = eventsHandled;
  stillFrames = same ? std::min(stillFrames + 1, 1000) : 0;
  if (!same) pictureChangeTick = now;
  const bool drawing = drawOnlyChanges && platform_->hasGL() && platform_->hasWindow() && !display.simulationMode &&
                       !display.devSwitch2 && !display.devSwitch3 && slowHardwareCheck == -1 && appState == kAppRunning;
  quietMenu = drawing && now - quietSince >= kQuietMenuMs;
  settledMenu = drawing && now - quietSince >= settleMenuMs;
  // The signature leaves out what only moves slowly; such a picture is drawn
  // all the same, at a lower rate.
  slowMotionFrame = drawing && stillFrames >= 1 && parts.slowMotionOnly && parts.slowMotionOnly();
  const bool still = drawing && stillFrames >= 1 && now - lastDrawTick < kStillRedrawMs && !slowMotionFrame;
  // A network game reads its peers between frames, not as input events.
  frameResting = still && now - pictureChangeTick >= kRestAfterMs && !shell_->netActive();
  return still;
}

void TFXLApplication::resumeAfterThrottle() {
  const uint32_t now = kt::getTickCount();
  TFXLInfo& f = fpsInfo;
  auto restoreRates = [&f] {
    f.current = f.snapshot.current;
    f.ring = f.snapshot.ring;
    f.earlier = f.snapshot.earlier;
    f.ringIndex = f.snapshot.ringIndex;
  };
  if (throttleCount > 0) {
    restoreRates();
    frameCounter = snapshotFrameCounter;
    measureTick = now - snapshotSinceMeasure;
    secondTick = now - snapshotSinceSecond;
    resumeTick = now;
  } else if (snapshotTaken && now - resumeTick <= 200) {
    restoreRates();
  }
  throttleCount = 0;
  if (!display.developerMode && snapshotTaken) {
    const uint32_t wait = static_cast<uint32_t>(pauseExtension) + (fullscreenActive ? 800u : 200u);
    if (now - resumeTick > wait) f.framePause = 0;
  }
}

void TFXLApplication::runFrame(bool modal) {
  // 1.
  ++frameCounter;
  ++fpsInfo.frameTotal;
  fpsUpdated = 0;
  uint32_t now = kt::getTickCount();
  // 2. Once a second.
  if (now - secondTick > 1000) {
    TFXLInfo& f = fpsInfo;
    if (f.frameTotal > 10000) f.frameTotal = 0;
    f.fpsShown = 0.4f * f.current + 0.3f * f.earlier[0] + 0.2f * f.earlier[1] + 0.1f * f.earlier[2];
    f.earlier[2] = f.earlier[1];
    f.earlier[1] = f.earlier[0];
    f.earlier[0] = f.current;
    secondTick = now;
  }
  // 3. The 200 ms measurement.
  if (now - measureTick > 200) measureRate(now);
  // 4. Idle throttling.
  if (frameThrottled()) {
    kt::sleepMs(100);
    processOneMessage();
    if (throttleCount == 0) {
      TFXLInfo& f = fpsInfo;
      f.snapshot = {f.current, f.ring, f.earlier, f.ringIndex};
      snapshotTaken = 1;
      snapshotFrameCounter = frameCounter;
      snapshotSinceMeasure = now - measureTick;
      snapshotSinceSecond = now - secondTick;
      if (!display.developerMode) f.framePause = 1;
      pauseExtension = 0;
    }
    throttleCount = std::min(throttleCount + 1, 100);
    return;
  }
  // 5. Resume.
  if ((platform_->isActive() && !minimizedFromFullscreen) || shell_->netActive())
    resumeAfterThrottle();
  frameStill = stillFrame(now) ? 1 : 0;
  // 6.
  if (parts.stepTransitions) parts.stepTransitions();
  followWindowSize();
  // 7. Render passes: the normal one, and the wireframe one when asked for.
  // The start screen's panels copy the screen behind them for their blur:
  // its frames are drawn through a picture of their own (see TOffscreenFrame).
  TOffscreenFrame& offscreen = offscreenFrame();
  if (offscreen.forStartScreen && shell_->startScreenShown() && !frameStill && !display.devSwitch2 &&
      !display.devSwitch3 && !display.simulationMode && platform_->hasGL() && platform_->hasWindow())
    offscreen.begin();
  if (!display.devSwitch3) renderPass(1, modal);
  if (display.devSwitch2) renderPass(2, modal);
  offscreen.end();
  // 8.
  if (!holdFrame && !frameStill) {
    swapBuffers();
    lastDrawTick = now;
  }
  holdFrame = 0;
  capFrameRate();
  // 9.
  if (shell_->netActive() && minimizedFromFullscreen) kt::sleepMs(50);
  processMessages();
  // 10. The start-up check for very slow drawing.
  now = kt::getTickCount();
  if (slowHardwareCheck == 1) {
    slowHardwareCheck = 2;
    slowHardwareTick = now;
    slowHardwareFrames = 0;
  } else if (slowHardwareCheck == 2) {
    if (now - slowHardwareTick >= 2000) {
      slowHardwareCheck = -1;
      if (slowHardwareFrames <= 20) {
        const std::string text = kt::cp(
            "HARDWARE-GRAFIKBESCHLEUNIGUNG FÜR OPENGL MÖGLICHERWEISE NICHT AKTIV.\r"
            "INSTALLIEREN SIE DEN NEUESTEN GRAFIKKARTENTREIBER.\r\r"
            "Das Spiel kann nur stark ruckelnd ausgeführt werden.\r"
            "Hilfe zu dem Problem finden Sie im Startmenü unter \"Technische Probleme\".");
        if (parts.frameworkMessageBox)
          parts.frameworkMessageBox(text, "Achtung!", "");
        else
          messageBox(text, 0);
      }
    } else {
      ++slowHardwareFrames;
    }
  }
  // 11. Pointer poll for hover effects.
  if (!display.simulationMode || frameCounter % 200 == 0) pollPointer();
}

void TFXLApplication::renderPass(int32_t pass, bool modal) {
  const bool gl = platform_->hasGL();
  const bool wire = pass == 2;
  if (gl) {
    glPolygonMode(GL_FRONT_AND_BACK, wire ? GL_LINE : GL_FILL);
    glDisable(GL_LINE_SMOOTH);
    if (wire) {
      glDisable(GL_TEXTURE_2D);
      glEnable(GL_LIGHTING);
    } else {
      glEnable(GL_TEXTURE_2D);
      if (display.devSwitch8)
        glDisable(GL_LIGHTING);
      else
        glEnable(GL_LIGHTING);
    }
    glEnable(GL_COLOR_MATERIAL);
  }
  const bool drawStep = !display.simulationMode || frameCounter % 200 == 0;
  if (drawStep) {
    if (gl && !frameStill && (pass == 1 || display.devSwitch3)) glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    if (parts.updateFades) parts.updateFades();
  }
  // The application draws the scene and steps the game on evFrame; in the
  // normal pass it sees the wireframe switch off.
  const uint8_t wireSwitch = display.devSwitch2;
  if (pass == 1) display.devSwitch2 = 0;
  raiseEvent(evFrame, modal ? 0 : evFrame);
  display.devSwitch2 = wireSwitch;
  if (!drawStep) return;
  // The soft-shadow layer: four stencil masks of the shadow casters, each
  // lit by the light cone.
  const int32_t play = shell_->playState();
  if (display.effectSoftShadows && (play == 1 || play == 2) && display.detailLevel >= 3 && !frameStill) {
    static const uint8_t groups[4] = {2, 3, 3, 1};
    static const float alphas[4] = {0.18f, 0.322f, 0.14f, 0.032f};
    for (int32_t step = 0; step < 4; ++step) {
      scene_->shadowStep = step;
      softShadowPassBegin();
      scene_->renderlayer(groups[step], 8, 0, false);
      softShadowPassEnd();
      if (parts.drawLightCone) parts.drawLightCone(step, alphas[step]);
      softShadowDone();
    }
    scene_->shadowStep = -1;
  }
  if (pass == 1 && dialogsDrawn && !holdFrame) {
    if (parts.layoutDialogs) parts.layoutDialogs();
    if (parts.drawDialogs && !frameStill) parts.drawDialogs();
  }
}

void TFXLApplication::softShadowPassBegin() {
  if (!platform_->hasGL()) return;
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_FALSE);
  glClear(GL_STENCIL_BUFFER_BIT);
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_ALWAYS, 0, 1);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glEnable(GL_DEPTH_TEST);
}

void TFXLApplication::softShadowPassEnd() {
  if (!platform_->hasGL()) return;
  glPopAttrib();
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_NOTEQUAL, 0, 255);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glDepthFunc(GL_LEQUAL);
}

void TFXLApplication::softShadowDone() {
  if (!platform_->hasGL()) return;
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_STENCIL_TEST);
}

void TFXLApplication::swapBuffers() {
  if (display.simulationMode && frameCounter % 200 != 0) return;
  if (swapControl) {
    const int want = display.vsync ? 1 : 0;
    if (platform_->swapInterval() != want) platform_->setSwapInterval(want);
  }
  platform_->swapBuffers();
}

void TFXLApplication::capFrameRate() {
  // A still frame waits out the display's period even without the cap: it
  // would otherwise come round again at once, thousands of times a second.
  if (!platform_->hasGL() || !platform_->hasWindow() || display.simulationMode || (!display.vsync && !frameStill)) {
    frameDeadlineUs = 0;
    frameResting = 0;
    slowMotionFrame = 0;
    return;
  }
  const int hz = platform_->refreshRate();
  int64_t period = 1000000 / (hz >= 20 && hz <= 500 ? hz : 60);
  // With swap control granted the driver paces a real display; the slack
  // keeps this cap from ever making it miss a refresh. A virtual display
  // ignores the interval, and the cap holds the rate.
  if (swapControl && !frameStill) period -= period / 20;
  // The quiet start screen shows nothing but its flying cards, which move by
  // the measured frame rate and so fly the same path at any rate: every
  // other refresh is enough there and halves what the idle menu costs.
  if (quietMenu && !frameStill) period *= 2;
  // A raised card sways by a couple of degrees about once a second, by the
  // measured frame rate: a quarter of the display's rate shows it smoothly.
  if (slowMotionFrame) period *= 4;
  const auto nowUs = [] {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  int64_t now = nowUs();
  if (frameResting) {
    // Input (a key, a click, the pointer moving, the window uncovered) ends
    // the rest at once; a timed change waits for the next resting frame.
    if (platform_->waitForEvent(kRestingFrameMs)) ++restsEndedByInput;
    frameDeadlineUs = 0;
    now = nowUs();
  } else if (frameDeadlineUs != 0 && now < frameDeadlineUs) {
    std::this_thread::sleep_for(std::chrono::microseconds(frameDeadlineUs - now));
    now = nowUs();
  }
  // A late frame starts a new schedule rather than a burst of catching up.
  frameDeadlineUs = frameDeadlineUs != 0 && now - frameDeadlineUs < period ? frameDeadlineUs + period : now + period;
}

void TFXLApplication::pollPointer() {
  int32_t x = 0, y = 0;
  platform_->cursorPosition(x, y);
  mouseX = x;
  mouseY = y;
  const bool moved = x != pointerLastX || y != pointerLastY;
  if (platform_->isActive() && parts.dispatchMouse) parts.dispatchMouse(3, x, y, 0, moved);
  pointerLastX = x;
  pointerLastY = y;
}
