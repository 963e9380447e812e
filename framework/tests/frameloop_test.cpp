#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "apptest_support.h"

namespace {

// Collapses runs of one event into one entry, so the order reads at a glance.
std::vector<RecordedEvent> runs(const std::vector<RecordedEvent>& ev) {
  // Only neighbours are merged: A, A, B, A becomes A, B, A, so an event that comes back later
  // still shows.
  std::vector<RecordedEvent> out;
  for (const RecordedEvent& e : ev)
    if (out.empty() || !(out.back() == e)) out.push_back(e);
  return out;
}

TEST(Startup, FirstStartRunsTheBenchmarkInOrder) {
  HeadlessApp h;
  h.app.formPaint(3);
  const std::vector<RecordedEvent> want = {
      {evStartup, evStartup}, {evBenchmarkPass, 1},   // around the first context, 640 x 480
      {evStartup, evStartup}, {evBenchmarkPass, 2},   // shadows
      {evStartup, evStartup}, {evBenchmarkPass, 1},   // plain
      {evStartup, evStartup}, {evBenchmarkPass, 3},   // high-quality shadows
      {evStartupDone, evStartupDone}, {evBeforeInit, evBeforeInit}, {evInit, evInit},
      {evRelayout, 0},  // the dialogs fitted to the screen shape
      {evFrame, evFrame},
  };
  EXPECT_EQ(runs(h.withoutPointerNotices()), want);
  // The merged list hides repeats, so the totals are checked separately.
  EXPECT_EQ(h.count(evStartup), 6);
  EXPECT_EQ(h.count(evFrame), 3);
  // 1000 virtual ms at 16 ms per swap: 63 passes each.
  EXPECT_EQ(h.app.benchmark.plain, 63);
  // 62 passes take 992 ms; the 63rd ends at 1008 ms and is the one that crosses the second.
  EXPECT_EQ(h.app.benchmark.high, 63);
  EXPECT_EQ(h.app.appState, kAppClosing);
  EXPECT_EQ(h.shell.startTextsFitted, 1);
}

// The mark that skips the test next time is saved before the first frame,
// so a start that ends early does not repeat the test.
TEST(Startup, FirstStartMarkIsSavedAsSoonAsTheTestEnds) {
  HeadlessApp h;
  std::string written, savedWith;
  // -1 stands for "not saved yet", so only the first save is recorded and later ones can't hide a
  // late mark.
  int framesAtSave = -1;
  h.app.parts.writeFolderCaption = [&](const std::string& text) { written = text; };
  h.app.parts.saveOptionDialogs = [&] {
    if (framesAtSave < 0) {
      framesAtSave = h.count(evFrame);
      savedWith = written;
    }
  };
  h.app.formPaint(2);
  // This holds only if the caption was written before the save was called.
  EXPECT_EQ(savedWith, "second");
  EXPECT_EQ(framesAtSave, 0);
  EXPECT_EQ(h.app.folderCaption, "second");
}

TEST(Startup, LaterStartSkipsTheBenchmarkAndCloseIsRaisedOnce) {
  HeadlessApp h;
  // The caption "second" is the mark left by an earlier start; with it the benchmark events must
  // be missing altogether.
  h.app.folderCaption = "second";
  h.app.formPaint(2);
  const std::vector<RecordedEvent> want = {{evBeforeInit, evBeforeInit}, {evInit, evInit},
                                           {evRelayout, 0}, {evFrame, evFrame}, {evFrame, evFrame}};
  EXPECT_EQ(h.withoutPointerNotices(), want);
  h.app.shutdown();
  // A repeated shutdown must not raise evClose again.
  h.app.shutdown();
  EXPECT_EQ(h.count(evClose), 1);
}

TEST(Startup, SwitchOneForcesTheTestAndSafeStartOpensAWindow) {
  HeadlessApp h;
  h.app.folderCaption = "second";
  h.app.args = {"/1"};
  // With 0 frames only start-up runs, so the benchmark events can't come from the loop.
  h.app.formPaint(0);
  EXPECT_EQ(h.count(evBenchmarkPass) > 0, true);

  HeadlessApp narrow;
  narrow.platform.setDesktop({780, 580, 32});
  narrow.app.folderCaption = "second";
  narrow.app.args = {"/2"};
  // Full screen is switched on beforehand so that the 0 below proves start-up changed it.
  narrow.app.display.fullScreen = 1;
  narrow.app.formPaint(0);
  EXPECT_EQ(narrow.app.display.fullScreen, 0);
  EXPECT_EQ(narrow.app.display.windowSizeEntry, 1);
  int w = 0, h2 = 0;
  narrow.platform.windowSize(w, h2);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h2, 480);
}

// A driver that does not tell its video memory: a screen wider than 1280
// pixels counts as 64 MB, which with an 800 x 600 mode skips the measurements.
TEST(Startup, UnknownVideoMemoryOnAWideScreenCountsAs64) {
  // The limit is exclusive: 1281 pixels count as wide, while 1280 leave the memory at 0 and the
  // measurements are made.
  const struct {
    int width;
    int32_t mb;
    bool measured;
  } cases[] = {{1920, 64, false}, {1281, 64, false}, {1280, 0, true}};
  for (const auto& c : cases) {
    HeadlessApp h;
    h.platform.setDesktop({c.width, 1024, 32});
    h.app.fullscr->modes = {{640, 480, 16}, {800, 600, 32}, {1024, 768, 32}};
    h.app.formPaint(1);
    EXPECT_EQ(h.app.videoMemoryMB, c.mb) << c.width;
    EXPECT_EQ(h.count(evBenchmarkPass) > 0, c.measured) << c.width;
    if (!c.measured) {
      // When the measurements are skipped, the shadow rate is set to 60 instead of being measured.
      EXPECT_EQ(h.app.benchmark.shadow, 60) << c.width;
    }
  }
}

TEST(FrameRate, SuddenChangeRestartsTheRing) {
  HeadlessApp h(0);
  h.startWithoutTest();
  h.app.fpsInfo.ring.fill(60);
  const uint32_t t0 = h.clock.ticks();
  h.app.measureTick = t0;
  // The frame below is counted too, which makes the 60 frames of the calculation.
  h.app.frameCounter = 59;
  h.clock.advance(400);  // 60 frames in 400 ms: 30 per 200 ms, ratio 0.5
  h.app.runFrame(false);
  // A ratio of 0.5 lies below 0.7, so every slot takes the new value instead of averaging it in
  // slowly.
  for (float r : h.app.fpsInfo.ring) EXPECT_FLOAT_EQ(r, 30);
  // 30 frames per 200 ms are 150 per second.
  EXPECT_FLOAT_EQ(h.app.fpsInfo.current, 150);
  EXPECT_EQ(h.app.frameCounter, 0);
  EXPECT_EQ(h.app.fpsUpdated, 1);

  // A steady rate (ratio within 0.7..1.3) replaces only the next slot.
  h.app.frameCounter = 32;  // 33 frames in 201 ms
  // 33 frames in 201 ms are about 32.8 per 200 ms, a ratio of 1.09 to the ring's 30, so one slot
  // changes.
  h.clock.advance(201);
  h.app.runFrame(false);
  int changed = 0;
  for (float r : h.app.fpsInfo.ring) changed += r != 30;
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(h.app.fpsInfo.ringIndex, 3);
}

TEST(FrameRate, ShownRateIsSmoothedOnceASecond) {
  HeadlessApp h(0);
  h.startWithoutTest();
  h.app.fpsInfo.current = 100;
  h.app.fpsInfo.earlier = {50, 20, 10};
  // Both ticks start at now, so the frame after exactly 1000 ms takes a measurement but leaves the
  // shown rate alone.
  h.app.secondTick = h.clock.ticks();
  h.app.measureTick = h.clock.ticks();
  h.clock.advance(1000);  // not yet more than a second
  h.app.runFrame(false);
  EXPECT_FLOAT_EQ(h.app.fpsInfo.fpsShown, 0);
  h.app.fpsInfo.current = 100;  // the measurement of that frame changed it
  // Without this a new measurement could replace the current rate of 100 before it is smoothed.
  h.app.measureTick = h.clock.ticks();
  h.clock.advance(1);
  h.app.fpsInfo.frameTotal = 10001;
  h.app.runFrame(false);
  // The newest rate weighs most: 40 + 15 + 4 + 1 = 60.
  EXPECT_FLOAT_EQ(h.app.fpsInfo.fpsShown, 0.4f * 100 + 0.3f * 50 + 0.2f * 20 + 0.1f * 10);
  // The rates then move down one place: the current 100 comes first and the former first, 50,
  // second.
  EXPECT_FLOAT_EQ(h.app.fpsInfo.earlier[0], 100);
  EXPECT_FLOAT_EQ(h.app.fpsInfo.earlier[1], 50);
  EXPECT_EQ(h.app.fpsInfo.frameTotal, 0);
}

TEST(Throttle, InactiveProgramDrawsAboutFiveFramesASecond) {
  HeadlessApp h(0);
  h.startWithoutTest();
  h.clock.advance(5001);  // throttling waits for the loop's first 5 s
  h.platform.setActive(false);
  const uint32_t start = h.clock.ticks();
  int frames = 0;
  // The loop spans ten virtual seconds, so the limits of 30 and 50 below mean 3 to 5 frames a
  // second.
  while (h.clock.ticks() - start < 10000) {
    h.app.runFrame(false);
    ++frames;
  }
  // Skipped frames sleep 100 ms; every measurement (more than 200 ms after
  // the last) lets one through: 3 to 5 frames a second.
  EXPECT_GE(h.count(evFrame), 30);
  EXPECT_LE(h.count(evFrame), 50);
  EXPECT_EQ(h.app.fpsInfo.framePause, 1);
  EXPECT_EQ(h.app.throttleCount, 100);
  // Only drawn frames swap; a skipped one must not show a stale buffer.
  EXPECT_EQ(h.platform.swaps(), h.count(evFrame));

  // Back in a window: the pause ends 200 ms after the resume.
  h.platform.setActive(true);
  h.app.runFrame(false);
  EXPECT_EQ(h.app.throttleCount, 0);
  EXPECT_EQ(h.app.fpsInfo.framePause, 1);
  // The limit is exclusive: after exactly 200 ms the pause still holds, and one millisecond more
  // ends it.
  h.clock.advance(200);
  h.app.runFrame(false);
  EXPECT_EQ(h.app.fpsInfo.framePause, 1);
  h.clock.advance(1);
  h.app.runFrame(false);
  EXPECT_EQ(h.app.fpsInfo.framePause, 0);
}

TEST(Throttle, FullScreenResumeWaits800Ms) {
  HeadlessApp h(0);
  h.startWithoutTest();
  h.app.fullscreenActive = 1;
  h.clock.advance(5001);
  h.platform.setActive(false);
  // With the last measurement at now, none is due that would let this frame through.
  h.app.measureTick = h.clock.ticks();
  h.app.frameCounter = 1;
  h.app.runFrame(false);
  ASSERT_EQ(h.app.fpsInfo.framePause, 1);
  h.platform.setActive(true);
  h.app.runFrame(false);
  h.clock.advance(500);
  h.app.runFrame(false);
  EXPECT_EQ(h.app.fpsInfo.framePause, 1);
  // 500 + 301 ms is just past the 800 ms; the 200 ms of window mode would have ended the pause at
  // the check before.
  h.clock.advance(301);
  h.app.runFrame(false);
  EXPECT_EQ(h.app.fpsInfo.framePause, 0);
}

TEST(Throttle, SwitchesThatKeepFullSpeed) {
  struct Case {
    const char* name;
    void (*set)(HeadlessApp&);
  };
  // Each entry changes one condition. In the last, the unsigned -1000u wraps and turns the clock
  // back from 5001 to 4001 ms, inside the first five seconds again.
  const Case cases[] = {
      {"throttleOff", [](HeadlessApp& h) { h.app.display.throttleOff = 1; }},
      {"tutorial", [](HeadlessApp& h) { h.shell.tutorial = true; }},
      {"keepRunning", [](HeadlessApp& h) { h.app.display.keepRunning = 1; }},
      {"devSwitchW", [](HeadlessApp& h) { h.app.display.devSwitchW = 1; }},
      {"first 5 s", [](HeadlessApp& h) { h.clock.advance(-1000u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp h(0);
    h.startWithoutTest();
    h.clock.advance(5001);
    h.platform.setActive(false);
    // Applied once the window is inactive and the five seconds are over, so the switch alone
    // accounts for the full speed.
    c.set(h);
    const uint32_t before = h.clock.ticks();
    for (int i = 0; i < 10; ++i) h.app.runFrame(false);
    EXPECT_EQ(h.count(evFrame), 10);
    // Swaps cost no time here, so an unchanged clock proves that no frame slept.
    EXPECT_EQ(h.clock.ticks(), before);
    EXPECT_EQ(h.app.fpsInfo.framePause, 0);
  }
}

TEST(Throttle, MinimisedFromFullScreenThrottlesWhileActive) {
  HeadlessApp h(0);
  h.startWithoutTest();
  h.clock.advance(5001);
  h.app.minimizedFromFullscreen = 1;
  // Keeps a due measurement from letting the frame through, as the window is still active and only
  // the flag may hold it back.
  h.app.measureTick = h.clock.ticks();
  h.app.frameCounter = 1;
  h.app.runFrame(false);
  EXPECT_EQ(h.count(evFrame), 0);
  // A mouse press clears it.
  h.app.formMouseDown(1, 5, 5);
  EXPECT_EQ(h.app.minimizedFromFullscreen, 0);
}

TEST(Frame, PassesModalFlagAndHeldFrames) {
  HeadlessApp h(0);
  h.startWithoutTest();
  // A modal frame carries 0 as the event's second value, where a normal frame carries evFrame.
  h.app.runFrame(true);
  ASSERT_EQ(h.withoutPointerNotices().size(), 1u);
  EXPECT_EQ(h.withoutPointerNotices()[0], (RecordedEvent{evFrame, 0}));
  EXPECT_EQ(h.platform.swaps(), 1);
  // The hold suppresses a single swap and clears itself, so the count stays at 1.
  h.app.holdFrame = 1;
  h.app.runFrame(false);
  EXPECT_EQ(h.platform.swaps(), 1);
  EXPECT_EQ(h.app.holdFrame, 0);
  // Wireframe pass: two evFrame per frame; the normal one sees the switch off.
  h.events.clear();
  std::vector<uint8_t> seen;
  h.app.eventHandler = [&](const TFXLEvent& e, uint8_t&) {
    if (e.x == evFrame) seen.push_back(h.app.display.devSwitch2);
  };
  h.app.display.devSwitch2 = 1;
  h.app.runFrame(false);
  EXPECT_EQ(seen, (std::vector<uint8_t>{0, 1}));
  // With the normal pass switched off and no wireframe pass wanted, the handler gets no evFrame at
  // all.
  h.app.display.devSwitch3 = 1;
  h.app.display.devSwitch2 = 0;
  seen.clear();
  h.app.runFrame(false);
  EXPECT_TRUE(seen.empty());
}

TEST(Frame, ModalWaitsRunNestedFrames) {
  HeadlessApp h(0);
  h.startWithoutTest();
  std::vector<int32_t> ys;
  h.app.eventHandler = [&](const TFXLEvent& e, uint8_t&) {
    if (e.x != evFrame) return;
    ys.push_back(e.y);
    // A message box opened from the frame handler draws frames itself.
    if (e.y == evFrame)
      for (int i = 0; i < 2; ++i) h.app.runFrame(true);
  };
  // The handler draws two more frames only for the outer event; the nested ones carry 0 and so
  // don't recurse. One outer and two nested frames give three swaps.
  h.app.runFrame(false);
  EXPECT_EQ(ys, (std::vector<int32_t>{evFrame, 0, 0}));
  EXPECT_EQ(h.platform.swaps(), 3);
}

TEST(Frame, SoftShadowStepsDrawTheirGroups) {
  // Records the layer group and the shadow step current at each call, so order and pairing can
  // both be checked.
  struct Scene : TTableScene {
    std::vector<int> groups, steps;
    void renderlayer(uint8_t g, uint8_t mode, uint8_t, bool textTest) override {
      EXPECT_EQ(mode, 8);
      EXPECT_FALSE(textTest);
      groups.push_back(g);
      steps.push_back(shadowStep);
    }
  } scene;
  HeadlessApp h(0);
  // A second application is built because this one needs the scene. It is declared after the scene
  // and so destroyed before it.
  TFXLApplication app(&h.platform, &scene, &h.shell);
  app.folderCaption = "second";
  ASSERT_TRUE(app.startup());
  app.display.effectSoftShadows = 1;
  app.display.detailLevel = 3;
  // With play at 0 no shadow layers are drawn even though the effect is on.
  h.shell.play = 0;
  app.runFrame(false);
  EXPECT_TRUE(scene.groups.empty());
  h.shell.play = 2;
  app.runFrame(false);
  EXPECT_EQ(scene.groups, (std::vector<int>{2, 3, 3, 1}));
  EXPECT_EQ(scene.steps, (std::vector<int>{0, 1, 2, 3}));
  std::vector<float> alphas;
  // The cone is drawn once for each shadow step, each time with its own strength.
  app.parts.drawLightCone = [&](int32_t, float a) { alphas.push_back(a); };
  app.runFrame(false);
  EXPECT_EQ(alphas, (std::vector<float>{0.18f, 0.322f, 0.14f, 0.032f}));
  // The step goes back to -1 after the frame, so later drawing doesn't take itself for a shadow
  // pass.
  EXPECT_EQ(scene.shadowStep, -1);
}

TEST(Frame, SlowHardwareWarningAfterTwoSeconds) {
  // 200 ms a frame is 5 frames a second and brings the warning; 16 ms is about 62 and must not.
  for (uint32_t frameMs : {200u, 16u}) {
    SCOPED_TRACE(frameMs);
    HeadlessApp h(frameMs);
    std::vector<std::string> boxes;
    h.app.parts.frameworkMessageBox = [&](const std::string& text, const std::string& caption,
                                          const std::string&) {
      boxes.push_back(caption + "|" + text.substr(0, 20));
      return 1;
    };
    h.app.folderCaption = "second";
    h.app.args = {"/1"};
    ASSERT_TRUE(h.app.startup());
    // Even at 16 ms, 200 frames last 3.2 s, so both runs get past the two seconds.
    for (int i = 0; i < 200; ++i) h.app.runFrame(false);
    // -1 means the check is finished, with or without a box.
    EXPECT_EQ(h.app.slowHardwareCheck, -1);
    EXPECT_EQ(h.app.folderCaption, "second");
    if (frameMs == 200) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], "Achtung!|HARDWARE-GRAFIKBESCH");
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

TEST(Events, TableClickKeysAndClose) {
  HeadlessApp h(0);
  h.startWithoutTest();
  bool elementThere = false;
  // Claims the press only while elementThere is set; an unclaimed press becomes a table click.
  h.app.parts.dispatchMouse = [&](int32_t kind, int32_t, int32_t, int32_t, bool) {
    return kind == 0 && elementThere;
  };
  h.app.formMouseDown(1, 10, 20);
  EXPECT_EQ(h.events, (std::vector<RecordedEvent>{{evTableClick, evTableClick}}));
  EXPECT_EQ(h.app.mouseButtonDown, 1);
  EXPECT_EQ(h.shell.mouseActivity, 1);
  elementThere = true;
  h.app.formMouseDown(1, 10, 20);
  EXPECT_EQ(h.count(evTableClick), 1);

  // The application may keep a key from the dialogs; characters still go on.
  std::vector<int32_t> dialogKeys;
  std::string chars;
  h.app.parts.dialogKey = [&](int32_t k, bool) { dialogKeys.push_back(k); };
  h.app.parts.editKey = [&](const std::string& c) { chars += c; };
  h.app.eventHandler = [&](const TFXLEvent& e, uint8_t&) {
    // Setting keyHandled keeps key 27 from the dialogs, so only 13 arrives there.
    if (e.x == evKey && e.y == 27) h.app.keyHandled = 1;
  };
  kt::PlatformEvent k;
  k.kind = kt::PlatformEvent::KeyDown;
  k.key = 27;
  h.platform.queueEvent(k);
  k.key = 13;
  h.platform.queueEvent(k);
  kt::PlatformEvent c;
  c.kind = kt::PlatformEvent::Char;
  c.text = "a";
  h.platform.queueEvent(c);
  c.text = "\xFC\xDF";  // two characters typed at once arrive one by one
  h.platform.queueEvent(c);
  int editCalls = 0;
  // Replaced before the queue is processed, so all three characters are counted here: "a" and the
  // two typed at once.
  h.app.parts.editKey = [&](const std::string& ch) {
    chars += ch;
    ++editCalls;
  };
  h.app.processMessages();
  EXPECT_EQ(dialogKeys, (std::vector<int32_t>{13}));
  EXPECT_EQ(chars, "a\xFC\xDF");
  EXPECT_EQ(editCalls, 3);

  // A close the application refuses leaves the state alone.
  h.app.onCloseQuery = [] { return false; };
  kt::PlatformEvent q;
  q.kind = kt::PlatformEvent::Quit;
  h.platform.queueEvent(q);
  h.app.processMessages();
  EXPECT_EQ(h.app.appState, kAppRunning);
  // Accepting also sets closeConfirmed, since the loop ends only when closing is both requested
  // and confirmed.
  h.app.onCloseQuery = [&] {
    h.app.closeConfirmed = 1;
    return true;
  };
  h.platform.queueEvent(q);
  h.app.runMainLoop();  // ends at once: closing and confirmed
  EXPECT_TRUE(h.app.isClosing());
}

TEST(Events, ClickIsRecordedAndMinimiseRestoreDriveTheMusic) {
  HeadlessApp h(0);
  int clicked = 0;
  h.app.clickHandler = [&](int32_t, int32_t) { ++clicked; };
  h.app.onElementClick(7, 3);
  EXPECT_EQ(h.app.lastClickDialog, 7);
  EXPECT_EQ(h.app.lastClickElement, 3);
  EXPECT_EQ(clicked, 1);
  h.app.appMinimize();
  EXPECT_TRUE(h.shell.musicPaused);
  // Set by hand to show that restoring clears the flag as well as resuming the music.
  h.app.minimizedFromFullscreen = 1;
  h.app.appRestore();
  EXPECT_FALSE(h.shell.musicPaused);
  EXPECT_EQ(h.app.minimizedFromFullscreen, 0);
  // Losing the focus in full screen minimises.
  h.app.fullscreenActive = 1;
  h.app.appFocusLost();
  EXPECT_EQ(h.platform.windowState(), kt::WindowState::Minimized);
  EXPECT_EQ(h.app.minimizedFromFullscreen, 1);
}

}  // namespace
