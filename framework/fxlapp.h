#pragma once
// TFXLApplication: the framework's window object. The application's main
// window derives from it and plugs in through the one event channel and a
// few callbacks. It owns the start-up, the frame loop, the window and its
// display modes, the frame-rate record and the profiling stopwatch.
//
// Other framework modules (dialogs, text tables, message boxes, fonts,
// textures) live in their own files; the frame loop reaches them through
// `parts`, a set of optional hooks they install, so the loop runs before and
// without them (headless, tests).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/dialogcalls.h"
#include "framework/dialoginput.h"
#include "framework/fxltimer.h"
#include "framework/fxlwindow.h"
#include "framework/services.h"

namespace kt {
class Platform;
struct PlatformEvent;
}  // namespace kt

// Framework events: X < 0 of the event channel, Y the parameter.
constexpr int32_t evInit = -1;
constexpr int32_t evFrame = -2;
constexpr int32_t evTableClick = -3;
constexpr int32_t evTexturesLoaded = -4;
constexpr int32_t evClose = -5;
constexpr int32_t evBeforeInit = -7;
constexpr int32_t evKey = -8;
constexpr int32_t evGraphicsApplied = -9;
constexpr int32_t evDisplayChanged = -10;
constexpr int32_t evSound1 = -11;
constexpr int32_t evElementPressed = -12;
constexpr int32_t evElementOver = -13;
constexpr int32_t evElementOut = -14;
constexpr int32_t evBenchmarkPass = -15;
constexpr int32_t evStartup = -17;
constexpr int32_t evStartupDone = -18;
constexpr int32_t evWheel = -19;
constexpr int32_t evRelayout = -22;
constexpr int32_t evEditKey = -88;

// The shift value every framework event carries: left, right and middle
// button together, which no real wheel message does.
constexpr int32_t kEventShift = 56;

// One call of the event channel: X < 0 a framework event with its parameter
// Y; X > 0 a dialog id with the activated element Y. The sender is none.
struct TFXLEvent {
  void* sender = nullptr;
  int32_t shift = kEventShift;
  int32_t x = 0;
  int32_t y = 0;
};
using TFXLEventHandler = std::function<void(const TFXLEvent& e, uint8_t& handled)>;

// appState values.
constexpr uint8_t kAppStarting = 0;
constexpr uint8_t kAppSwitching = 1;
constexpr uint8_t kAppRunning = 2;
constexpr uint8_t kAppClosing = 3;

// The frame-rate record. Ring slots are counted 1..5 (ringSlot()).
struct TFXLInfo {
  float current = 0;                 // frames per second: the sum of the ring
  float fpsShown = 0;                // smoothed once a second
  std::array<float, 3> earlier{};    // earlier per-second rates, newest first
  std::array<float, 5> ring{};       // frames per 200 ms
  int32_t ringIndex = 1;
  struct Snapshot {
    float current = 0;
    std::array<float, 5> ring{};
    std::array<float, 3> earlier{};
    int32_t ringIndex = 1;
  } snapshot;
  uint8_t framePause = 0;
  std::string fpsNote;
  int32_t frameTotal = 0;

  float& ringSlot(int32_t i) { return ring.at(static_cast<size_t>(i - 1)); }
};

// The display settings the frame loop and the window code use. The option
// dialogs fill them (applyOptions); until they exist they keep these values.
struct TFXLDisplayOptions {
  uint8_t fullScreen = 0;
  int32_t windowSizeEntry = 1;     // 1..27
  int32_t fullScreenMode = 0;      // index into fullscr's list
  int32_t windowWidth = 640;
  int32_t windowHeight = 480;
  uint8_t vsync = 1;
  uint8_t throttleOff = 0;         // set by the application; no idle throttling
  uint8_t effectSoftShadows = 0;
  int32_t detailLevel = 3;
  uint8_t frameRateShown = 0;      // developer switches, set from the keyboard
  uint8_t devSwitch2 = 0;          // wireframe pass
  uint8_t devSwitch3 = 0;          // normal pass off
  uint8_t devSwitch8 = 0;          // lighting off
  uint8_t devSwitch0 = 0;
  uint8_t simulationMode = 0;
  uint8_t keepRunning = 0;
  uint8_t devSwitchW = 0;          // no idle throttling
  uint8_t developerMode = 0;
};

// What the start-up graphics test chose (applied to the graphics dialog).
struct TBenchmarkChoice {
  bool color32 = false;
  bool shadows = false;
  bool softShadows = false;
  int32_t modeWidth = 640, modeHeight = 480;  // the resolution class's size
  int32_t detail3D = 1;
  int32_t effectsDetail = 1;
  int32_t foundMode = -1;  // index into fullscr's list, -1 none
};

struct TBenchmarkScores {
  int32_t score640 = 0, shadow = 0, plain = 0, high = 0, handicap = 0;
};

// Hooks into framework modules built elsewhere (dialogs, fonts, textures,
// screen effects). Each is optional; unset means the step does nothing.
struct TFXLParts {
  std::function<void()> buildFrameworkDialogs;       // error, message, panels, options
  std::function<void()> loadOptionDialogs;           // from their state files
  std::function<void()> saveOptionDialogs;
  std::function<void()> applyOptions;                // option dialogs -> display options
  std::function<std::string()> readFolderCaption;    // options dialog element 17
  std::function<void(const std::string&)> writeFolderCaption;
  std::function<void(const TBenchmarkChoice&)> applyBenchmarkChoice;
  std::function<void(bool reducedEffects, int32_t windowEntry)> applySafeStart;
  std::function<void()> buildFonts;                  // fonts and surface bitmaps
  std::function<void()> loadFrameworkTextures;
  std::function<void()> addMessageButtons;
  std::function<void()> relayout;                    // fit dialogs to the shape
  std::function<void()> relayoutAll;                 // after screenAspect changed
  std::function<void()> updateFades;
  std::function<void()> stepTransitions;             // the timed value transitions
  // The layout values the drawing would write back, computed without OpenGL
  // right before the dialogs are drawn (also headless).
  std::function<void()> layoutDialogs;
  std::function<void()> drawDialogs;
  // The light cone over the stencil mask of a soft-shadow step, with its alpha.
  std::function<void(int32_t step, float alpha)> drawLightCone;
  std::function<void()> createScreenTextures;
  std::function<void(float rate, const std::string& note, bool shown)> showFrameRate;
  std::function<void(int32_t width, int32_t height)> showWindowSize;  // labels 23, 24
  std::function<void(bool switched)> updateWindowButtons;
  // Mouse: kind 0 press, 1 release, 2 wheel, 3 hover; returns true when an
  // element took it.
  std::function<bool(int32_t kind, int32_t x, int32_t y, int32_t value, bool moved)> dispatchMouse;
  std::function<void(int32_t key, bool shift)> dialogKey;  // keyboard focus handling
  std::function<void(int32_t key, bool shift)> formKeyDown;  // the form's own key handler
  std::function<void(const std::string& ch)> editKey;      // character to the focused edit
  std::function<void()> keyUp;
  // The framework's message box (caption and button come as text); unset:
  // the global messageBox().
  std::function<int(const std::string& text, const std::string& caption,
                    const std::string& button)> frameworkMessageBox;
  std::function<void(const std::string& text)> showErrorDialog;
  std::function<std::string(const std::string& key)> getFragment;
  // What the window's picture shows besides the dialogs (the table, the
  // cards, the start screen), folded into one number; parts chain it.
  std::function<uint64_t()> pictureSignature;
  // Whether the picture moves only slowly where the signature does not look
  // (raised cards swaying): such frames are drawn at a lower rate.
  std::function<bool()> slowMotionOnly;
};

// The dialog layer's calls (text tables, dialogs, elements, message boxes,
// state files, relayout) come from TFXLDialogCalls.
class TFXLApplication : public TFXLDialogCalls {
 public:
  // The platform stays owned by the caller; nullptr makes a null platform.
  // Scene and shell default to the stand-ins.
  explicit TFXLApplication(kt::Platform* platform = nullptr, TTableScene* scene = nullptr,
                           TAppShell* shell = nullptr);
  virtual ~TFXLApplication();
  TFXLApplication(const TFXLApplication&) = delete;
  TFXLApplication& operator=(const TFXLApplication&) = delete;

  // --- event channel ---
  TFXLEventHandler eventHandler;  // exactly one; the application sets it
  void raiseEvent(int32_t x, int32_t y);

  // --- state ---
  uint8_t appState = kAppStarting;
  uint8_t closeConfirmed = 0;
  uint8_t quitWithoutQuestion = 0;
  uint8_t skipQuitQuestionFlag = 0;
  uint8_t minimizedFromFullscreen = 0;
  uint8_t mouseButtonDown = 0;
  uint8_t keyHandled = 0;
  uint8_t eventHandled = 0;
  uint8_t keyboardMode = 0;
  int32_t mouseX = 0, mouseY = 0;
  int32_t lastClickDialog = 0, lastClickElement = 0;
  std::string programFolder;
  std::string frameworkFolder;
  std::string programName;
  float textSizeFactor = 1.14f;
  uint8_t dialogsDrawn = 1;
  int32_t textureFilter = 9729;

  bool isClosing() const { return appState == kAppClosing; }
  void requestClose();
  bool skipQuitQuestion() const { return skipQuitQuestionFlag != 0; }
  // This platform never changes the desktop's colour depth.
  bool setDesktopDepth(int32_t) { return false; }

  // Element callbacks (dialog, element); the click default records the click.
  std::function<void(int32_t, int32_t)> onElementClick;
  std::function<void(int32_t, int32_t)> onElementPress;
  std::function<void(int32_t, int32_t)> onElementOver;
  std::function<void(int32_t, int32_t)> onElementOut;
  std::function<void(int32_t, int32_t)> onElementDrag;
  std::function<void(int32_t, int32_t)> onSpecialKey;
  std::function<void(int32_t, int32_t)> onElementKey;
  std::function<bool()> onCloseQuery;
  std::function<void(int32_t, int32_t)> clickHandler;  // the window's click handler
  void recordClick(int32_t dialog, int32_t element);

  // --- platform notices (the window's handlers and the application hooks) ---
  void formMouseDown(int32_t button, int32_t x, int32_t y);
  void formMouseUp(int32_t button, int32_t x, int32_t y);
  void formMouseWheel(int32_t delta, int32_t x, int32_t y);
  void formClose();
  void appKeyDown(int32_t key, bool shift);
  void appKeyUp(int32_t key);
  void appChar(const std::string& ch);
  void appMinimize();
  void appRestore();
  void appActivate();
  void appDeactivate();
  void appFocusLost();
  void appRaiseRequest();
  // Handles one platform event; processMessages() runs all waiting ones.
  void handlePlatformEvent(const kt::PlatformEvent& e);
  void processMessages();
  bool processOneMessage();

  // --- errors ---
  // An exception that reached the application-wide handler: logged to
  // "errors.txt" and shown; the program goes on (the operation is abandoned).
  // Call it from a catch block.
  void appException();
  void showFatalError(const std::string& text);
  // The caption and text showFatalError shows for an error text.
  static void fatalErrorBox(const std::string& text, const std::string& programName,
                            std::string& caption, std::string& shown);

  // --- start-up and frame loop ---
  // The first paint: start-up, evInit, then frames until the program closes.
  // maxFrames >= 0 closes after that many frames of the main loop.
  void formPaint(int64_t maxFrames = -1);
  // Builds the framework's dialogs and loads their states (the constructor's
  // later steps): runs once, from formPaint unless called before, so that
  // the hooks in `parts` can be installed after construction.
  void buildFramework();
  // Raises evClose and saves the option dialogs, once. A derived window
  // calls it from its destructor while its handler can still run.
  void shutdown();
  bool startup();  // steps up to evInit; false when the program must end
  void runMainLoop(int64_t maxFrames = -1);
  void runFrame(bool modal);
  bool setFpsNote(const std::string& text) { fpsInfo.fpsNote = text; return true; }
  void swapBuffers();
  // Holds a window frame to the display's refresh rate (60 Hz when unknown)
  // where swap control does not, so an idle window leaves the processor be.
  void capFrameRate();
  void softShadowPassBegin();
  void softShadowPassEnd();
  void softShadowDone();
  uint64_t readVideoMemory();
  static bool hasVideoMem64(int32_t mb);
  static bool hasVideoMem128(int32_t mb);
  static bool hasVideoMem256(int32_t mb);
  static TBenchmarkChoice chooseSettings(const TBenchmarkScores& s, bool auxBuffers,
                                         const tFullScreen& modes, int32_t desktopWidth,
                                         int32_t desktopHeight);

  std::vector<std::string> args;  // command-line arguments after the program
  TFXLInfo fpsInfo;
  TFXLDisplayOptions display;
  int32_t frameCounter = 0;
  uint32_t measureTick = 0, secondTick = 0;
  float ratePer200 = 0, rateRatio = 0;
  uint8_t fpsUpdated = 0;
  int32_t throttleCount = 0;
  uint32_t resumeTick = 0;
  int32_t pauseExtension = 0;
  uint32_t snapshotSinceMeasure = 0, snapshotSinceSecond = 0;
  int32_t snapshotFrameCounter = 0;
  uint32_t loopStartTick = 0;
  int32_t slowHardwareCheck = -1;  // -1 none, 1 to start, 2 running since slowHardwareTick
  uint32_t slowHardwareTick = 0;
  int32_t slowHardwareFrames = 0;
  uint8_t snapshotTaken = 0;
  // The options dialog's framework-folder caption while no dialog holds it:
  // "first" on a first start, "second" once the start-up check ran.
  std::string folderCaption = "first";
  uint8_t holdFrame = 0;
  int64_t frameDeadlineUs = 0;  // steady-clock microseconds; 0 before the first capped frame
  // A still frame runs the application's step but draws nothing: the window
  // keeps the last picture (see stillFrame).
  uint8_t frameStill = 0;
  uint8_t drawOnlyChanges = 0;  // the program's window; tests that read back every frame leave it off
  uint64_t stillSignature = 0;
  int32_t stillFrames = 0;
  uint32_t lastDrawTick = 0;
  // When the picture last changed; a window whose picture stayed the same for
  // a while rests between frames until input comes (capFrameRate).
  uint32_t pictureChangeTick = 0;
  uint8_t frameResting = 0;
  uint8_t slowMotionFrame = 0;  // nothing but slow motion changes: drawn at a quarter of the display's rate
  uint32_t restsEndedByInput = 0;
  uint32_t eventsHandled = 0, eventsAtSignature = 0;
  // The framework's part of the picture's signature: the dialogs as drawn,
  // the pointer and the window; parts.pictureSignature adds the scene's.
  uint64_t ownPictureSignature();
  // The start screen where, for a while, no input came and nothing but the
  // scene changed: its frames come at half the display's rate (capFrameRate).
  uint8_t quietMenu = 0;
  // The start screen quiet for `settleMenuMs`: its flying cards come down and
  // are not thrown again until input ends the quiet. Once none is in sight
  // the picture holds still and the window waits for input.
  uint8_t settledMenu = 0;
  uint32_t settleMenuMs = 30000;
  uint64_t quietSignature = 0;
  uint32_t quietSince = 0;
  uint8_t openingWindow = 0;
  int32_t videoMemoryMB = 0;
  int32_t glVersion = 0;
  TBenchmarkScores benchmark;
  int32_t pointerLastX = -1, pointerLastY = -1;
  uint8_t modalLoop = 0;
  uint8_t safeStart = 0;

  // --- window, display modes, viewport ---
  std::unique_ptr<tFullScreen> fullscr;
  uint8_t fullscreenActive = 0;
  uint8_t depthTooLow = 0, depthSwitched = 0;
  int32_t desktopDepth = 32;
  TShapeClass shape;
  int32_t drawWidth = 640, drawHeight = 480;
  uint8_t windowed = 1;
  uint8_t blendOff = 0;
  uint8_t noAuxBuffers = 1;
  uint8_t swapControl = 0;
  uint8_t dialogViewEntered = 0;

  float aspectFactor() const;
  void setWindowSize(int32_t width, int32_t height);
  void formResize();
  // Sizes the drawing to the window once a frame where the window's size
  // changed without the drawing following it.
  void followWindowSize();
  // The window size the drawing was last sized for.
  int32_t sizedWidth = 0, sizedHeight = 0;
  void enforceMinimumSize();
  void makeContext(int32_t width, int32_t height);
  void setupLights();
  void probeGL(bool readVersion);
  void openWindow(int32_t width, int32_t height);
  bool enterFullscreen(int32_t mode, bool reload);
  void enterWindowMode();
  int32_t fitWindowHeight(int32_t height);
  void leaveDisplay();
  void updateWindowButtons();
  void enterDialogView();
  void leaveDialogView();
  // The text scale the dialogs are drawn with: a wide window draws them in a
  // 4:3 view with narrower text than the scene's.
  float dialogTextScale() const;

  // --- profiling stopwatch ---
  TFXLTimer timer;
  void timerStart(int32_t count);
  void timerMark(int32_t section);
  void timerAdd(int32_t section);
  void timerReport();

  // --- the layers around the framework ---
  kt::Platform& platform() { return *platform_; }
  TTableScene& scene() { return *scene_; }
  TAppShell& shell() { return *shell_; }
  TFXLParts parts;

  // --- pointer and keyboard input of the dialogs ---
  TFXLInput input{*this};
  void clickElement(int32_t dialog, int32_t element) { input.clickElement(dialog, element); }
  void setFocus(int32_t dialog, int32_t element) { input.setFocus(dialog, element); }
  void moveFocus(int32_t direction) { input.moveFocus(direction); }
  void setSpecialKeyHandler(std::function<void(int32_t, int32_t)> handler) {
    onSpecialKey = std::move(handler);
  }

 private:
  void installDialogLayer();  // the dialog layer's hooks in `parts` (dialoginstall.cpp)
  void runBenchmark();
  int32_t benchmarkPass(int32_t kind);
  void pumpFor(uint32_t ms);
  bool frameThrottled();
  bool stillFrame(uint32_t now);
  void resumeAfterThrottle();
  void measureRate(uint32_t now);
  void renderPass(int32_t pass, bool modal);
  void pollPointer();

  std::unique_ptr<kt::Platform> ownedPlatform_;
  kt::Platform* platform_;
  std::unique_ptr<TStandInTableScene> ownedScene_;
  TTableScene* scene_;
  std::unique_ptr<TStandInShell> ownedShell_;
  TAppShell* shell_;
  bool closeRaised_ = false;
  bool frameworkBuilt_ = false;
};

// The global the projection and the layout code scale by (width / height of
// the projection), and the viewport last set.
extern double screenAspect;
extern int32_t fieldOfView;
struct TViewportRect { int32_t x = 0, y = 0, width = 0, height = 0; };
extern TViewportRect viewportRect;
