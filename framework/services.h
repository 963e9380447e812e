#pragma once
// What the framework needs of the layers above it: the table scene draws the
// shadow casters of the soft-shadow step, the application shell answers a few
// questions about its state and owns some dialog ids the framework reads.
// Both are interfaces the later subsystems implement; the stand-ins here let
// the framework run before they exist (and in tests).
#include <cstdint>

// Table scene and card movement.
class TTableScene {
 public:
  virtual ~TTableScene() = default;
  // Draws one group of the scene's objects in the given drawing mode, with no
  // buffer clear and no swap; with textTest it sets the camera, clears and
  // draws the test text instead.
  virtual void renderlayer(uint8_t group, uint8_t mode, uint8_t extra, bool textTest) = 0;
  // The soft-shadow step the frame routine is in (0..3, -1 outside it).
  int32_t shadowStep = -1;
};

// Application shell (the main window `Tglapp` and its units).
class TAppShell {
 public:
  virtual ~TAppShell() = default;
  // Shrinks the start screen's caption texts until they fit; once at start.
  virtual void fitStartTexts() = 0;
  // A network game connection is open.
  virtual bool netActive() = 0;
  // The game object's `tutorialRunning` byte: never throttle while it is set.
  virtual bool tutorialRunning() = 0;
  // The game object's `playState` (1, 2 while a game is on the table).
  virtual int32_t playState() = 0;
  // No game is on the table: the start screen and its menus are shown.
  virtual bool startScreenShown() { return playState() == 0; }
  // The game object's `mouseActivity` byte is set by every mouse event.
  virtual void noteMouseActivity() = 0;
  // The sound container's music pause and resume (minimise and restore).
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
};

// Stand-ins until the table scene and the shell exist: they draw nothing,
// report no network game and no tutorial, and count what they were asked.
class TStandInTableScene final : public TTableScene {
 public:
  void renderlayer(uint8_t, uint8_t, uint8_t, bool) override { ++layersDrawn; }
  int32_t layersDrawn = 0;
};

class TStandInShell final : public TAppShell {
 public:
  void fitStartTexts() override { ++startTextsFitted; }
  bool netActive() override { return net; }
  bool tutorialRunning() override { return tutorial; }
  int32_t playState() override { return play; }
  void noteMouseActivity() override { mouseActivity = 1; }
  void pauseMusic() override { musicPaused = true; }
  void resumeMusic() override { musicPaused = false; }

  bool net = false;
  bool tutorial = false;
  int32_t play = 0;
  uint8_t mouseActivity = 0;
  bool musicPaused = false;
  int32_t startTextsFitted = 0;
};

// Dialog ids owned by the shell that the framework's renderer and dialog
// builder compare against; 0 until the shell builds its dialogs.
extern int32_t lastTrickDlg;
extern int32_t scoreListDlg;
// The help dialog "Hilfe".
extern int32_t helpDlg;
