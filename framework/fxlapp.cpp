// The application object: construction, the event channel, the window's
// and the application's notices, errors and the stopwatch.
#include "framework/fxlapp.h"

#include <cstdio>
#include <filesystem>

#include "framework/errorlog.h"
#include "framework/messagebox.h"
#include "platform/clock.h"
#include "platform/instance.h"
#include "platform/paths.h"
#include "platform/platform.h"

double screenAspect = 4.0 / 3.0;
// The constructor sets this to 47 again, so a value stored before the application object exists is
// lost.
int32_t fieldOfView = 47;
TViewportRect viewportRect;

TFXLApplication::TFXLApplication(kt::Platform* platform, TTableScene* scene, TAppShell* shell)
    : platform_(platform), scene_(scene), shell_(shell) {
  if (!platform_) {
    ownedPlatform_ = std::make_unique<kt::NullPlatform>();
    platform_ = ownedPlatform_.get();
  }
  if (!scene_) {
    ownedScene_ = std::make_unique<TStandInTableScene>();
    scene_ = ownedScene_.get();
  }
  if (!shell_) {
    ownedShell_ = std::make_unique<TStandInShell>();
    shell_ = ownedShell_.get();
  }
  // 1. Start values.
  loopStartTick = 0;
  // With the error code, a current folder that can't be read gives an empty path instead of an
  // exception.
  std::error_code ec;
  programFolder = std::filesystem::current_path(ec).string();
  // 2. The error log lives in the user data folder.
  SetErrorLogFile((kt::userDataDir() / "errors.txt").string());
  // 4. State defaults.
  fpsInfo.framePause = 0;
  throttleCount = 0;
  textSizeFactor = 1.14f;
  // 6. Folders and the program's name.
  frameworkFolder = kt::dataPath("\\data\\flexel").string();
  programName = errorLogProgramName();
  // 8. Callbacks.
  fieldOfView = 47;
  onElementClick = [this](int32_t d, int32_t e) { recordClick(d, e); };
  onElementPress = [](int32_t, int32_t) {};
  onElementDrag = [](int32_t, int32_t) {};
  // 10. The display modes.
  fullscr = std::make_unique<tFullScreen>(platform_);
  fullscreenActive = 0;
  installDialogLayer();
  input.install();
}

// The order matters: the close event and the saving of options run while the window and the screen
// object still exist, then the display mode goes back, and the window goes last.
TFXLApplication::~TFXLApplication() {
  shutdown();
  fullscr.reset();  // restores the desktop's mode when it was switched
  platform_->destroyWindow();
}

// Runs once. The flag is set before the callbacks, so a nested call returns at once; a callback
// that isn't set by the first call is not made up for later.
void TFXLApplication::buildFramework() {
  if (frameworkBuilt_) return;
  frameworkBuilt_ = true;
  if (parts.buildFrameworkDialogs) parts.buildFrameworkDialogs();
  if (parts.loadOptionDialogs) parts.loadOptionDialogs();
}

// Whoever calls first, an explicit caller or the destructor, does the work, and later calls do
// nothing. The flag is set first so that a close handler calling back in here can't raise the
// event twice. The handler runs before the options are saved.
void TFXLApplication::shutdown() {
  if (closeRaised_) return;
  closeRaised_ = true;
  raiseEvent(evClose, evClose);
  if (parts.saveOptionDialogs) parts.saveOptionDialogs();
}

// x carries the kind of event and y its value: a key arrives as (evKey, key), while events without
// a value repeat the kind, as in (evClose, evClose).
void TFXLApplication::raiseEvent(int32_t x, int32_t y) {
  if (!eventHandler) return;
  TFXLEvent e;
  e.x = x;
  e.y = y;
  eventHandler(e, eventHandled);
}

// Only marks the state; the close event and the saving wait for shutdown(). A handler that refuses
// leaves appState as it was.
void TFXLApplication::requestClose() {
  if (!onCloseQuery) {
    // Nobody asks: the close is agreed at once.
    appState = kAppClosing;
    closeConfirmed = 1;
  } else if (onCloseQuery()) {
    appState = kAppClosing;
  }
}

void TFXLApplication::recordClick(int32_t dialog, int32_t element) {
  lastClickDialog = dialog;
  lastClickElement = element;
  if (clickHandler) clickHandler(dialog, element);
}

// --- the window's handlers ---

void TFXLApplication::formMouseDown(int32_t, int32_t x, int32_t y) {
  shell_->noteMouseActivity();
  mouseX = x;
  mouseY = y;
  // The first argument tells the dispatcher what happened: 0 press, 1 release, 2 wheel. The table
  // gets the click only if no dialog took it, and a missing dispatcher counts as not taken.
  const bool took = parts.dispatchMouse && parts.dispatchMouse(0, x, y, 0, false);
  if (!took) raiseEvent(evTableClick, evTableClick);
  // Set after the dispatch, so handlers called above still see the button state from before this
  // press.
  mouseButtonDown = 1;
  keyboardMode = 0;
  minimizedFromFullscreen = 0;
}

void TFXLApplication::formMouseUp(int32_t, int32_t x, int32_t y) {
  shell_->noteMouseActivity();
  mouseX = x;
  mouseY = y;
  if (parts.dispatchMouse) parts.dispatchMouse(1, x, y, 0, false);
  mouseButtonDown = 0;
}

void TFXLApplication::formMouseWheel(int32_t delta, int32_t x, int32_t y) {
  shell_->noteMouseActivity();
  mouseX = x;
  mouseY = y;
  if (parts.dispatchMouse) parts.dispatchMouse(2, x, y, delta, false);
}

void TFXLApplication::formClose() { requestClose(); }

void TFXLApplication::appKeyDown(int32_t key, bool shift) {
  if (key < 0 || key > 65535) return;  // not a key code
  // Cleared before the event, or the answer to an earlier key would keep this one from the
  // dialogs. The flag holds back dialogKey only; formKeyDown gets the key either way.
  keyHandled = 0;
  raiseEvent(evKey, key);
  if (!keyHandled && parts.dialogKey) parts.dialogKey(key, shift);
  if (parts.formKeyDown) parts.formKeyDown(key, shift);
}

void TFXLApplication::appKeyUp(int32_t) {
  if (parts.keyUp) parts.keyUp();
}

void TFXLApplication::appChar(const std::string& text) {
  // One character message per character, as typed text can arrive in runs.
  if (!parts.editKey) return;
  for (char c : text) parts.editKey(std::string(1, c));
}

void TFXLApplication::appMinimize() { shell_->pauseMusic(); }

void TFXLApplication::appRestore() {
  shell_->resumeMusic();
  minimizedFromFullscreen = 0;
}

void TFXLApplication::appActivate() { shell_->resumeMusic(); }

void TFXLApplication::appDeactivate() {}

void TFXLApplication::appFocusLost() {
  appDeactivate();
  // A full-screen program that loses the focus gets out of the way.
  if (fullscreenActive && platform_->windowState() != kt::WindowState::Minimized) {
    platform_->minimizeWindow();
    minimizedFromFullscreen = 1;
  }
}

// Reached in two ways, by a Raise event and by the poll in processMessages().
void TFXLApplication::appRaiseRequest() {
  std::fprintf(stderr, "%s: another start asked to bring the window to the front\n",
               programName.c_str());
  platform_->restoreWindow();
  platform_->raiseWindow();
}

void TFXLApplication::handlePlatformEvent(const kt::PlatformEvent& e) {
  using kt::PlatformEvent;
  switch (e.kind) {
    case PlatformEvent::Quit: formClose(); break;
    case PlatformEvent::MouseDown: formMouseDown(e.button, e.x, e.y); break;
    case PlatformEvent::MouseUp: formMouseUp(e.button, e.x, e.y); break;
    case PlatformEvent::MouseMove: shell_->noteMouseActivity(); break;
    case PlatformEvent::Wheel: formMouseWheel(e.wheel, e.x, e.y); break;
    case PlatformEvent::KeyDown: appKeyDown(e.key, e.shift); break;
    case PlatformEvent::KeyUp: appKeyUp(e.key); break;
    case PlatformEvent::Char: appChar(e.text); break;
    case PlatformEvent::Minimized: appMinimize(); break;
    case PlatformEvent::Restored: appRestore(); break;
    case PlatformEvent::FocusGained: appActivate(); break;
    case PlatformEvent::FocusLost: appFocusLost(); break;
    case PlatformEvent::Resized:
      // A size change outside the running state, such as while closing, is ignored.
      if (appState == kAppRunning) formResize();
      break;
    case PlatformEvent::Raise: appRaiseRequest(); break;
    default: break;
  }
}

// True means an event was taken from the queue, even one that handlePlatformEvent() ignores; false
// means the queue was empty.
bool TFXLApplication::processOneMessage() {
  kt::PlatformEvent e;
  if (!platform_->pollEvent(e)) return false;
  ++eventsHandled;
  handlePlatformEvent(e);
  return true;
}

void TFXLApplication::processMessages() {
  while (processOneMessage()) {
  }
  // Asked once per call, after the queue has been emptied.
  if (kt::pollRaiseRequest()) appRaiseRequest();
}

// --- errors ---

void TFXLApplication::appException() {
  std::string userText;
  if (!LogCurrentException("", userText)) return;  // failed system calls, sockets
  showFatalError(userText);
}

// Splits an error text into caption and message, treating one that names a quoted DLL as a fault
// of that module. "in 'snd.dll' Type: EAbc" gives the caption "Error" and the message "EAbc in
// external module 'snd.dll'"; without the type, the caption is "Error in snd.dll" and the text is
// shown whole.
void TFXLApplication::fatalErrorBox(const std::string& text, const std::string& program,
                                    std::string& caption, std::string& shown) {
  const size_t dll = text.find(".dll'");
  if (dll == std::string::npos) {
    caption = "Error in " + program;
    shown = text;
    return;
  }
  // Searches backwards from ".dll'" for the opening quote. In the example the quote is at 3 and
  // ".dll'" at 7, so the name starts at 4 and has 7 + 4 - 3 - 1 = 7 characters. With no opening
  // quote, the name runs from the start of the text.
  const size_t quote = text.rfind('\'', dll);
  const std::string module =
      quote == std::string::npos ? text.substr(0, dll + 4) : text.substr(quote + 1, dll + 4 - quote - 1);
  const size_t type = text.find("Type: ");
  std::string className;
  if (type != std::string::npos) {
    const size_t from = type + 6;
    // The class name ends at the carriage return, or at the end of the text if there is none.
    const size_t cr = text.find('\r', from);
    className = text.substr(from, cr == std::string::npos ? std::string::npos : cr - from);
  }
  if (!className.empty()) {
    caption = "Error";
    shown = className + " in external module '" + module + "'";
  } else {
    caption = "Error in " + module;
    shown = text;
  }
}

void TFXLApplication::showFatalError(const std::string& text) {
  std::string caption, shown;
  // The error dialog gets only the message, so the caption appears just in the plain message box.
  fatalErrorBox(text, programName, caption, shown);
  // The error is shown and the program goes on: the failed operation was
  // abandoned where the exception was caught.
  if (parts.showErrorDialog)
    parts.showErrorDialog(shown);
  else
    messageBox(caption + ": " + shown, 0);
}

// --- profiling stopwatch ---

void TFXLApplication::timerStart(int32_t count) { timer.start(count, kt::getTickCount()); }
void TFXLApplication::timerMark(int32_t section) { timer.mark(section, kt::getTickCount()); }
void TFXLApplication::timerAdd(int32_t section) { timer.add(section, kt::getTickCount()); }

void TFXLApplication::timerReport() {
  const std::string text = timer.report(kt::getTickCount());
  // Without a text source the labels are empty, and the button text is then just "!".
  auto fragment = [this](const std::string& key) {
    return parts.getFragment ? parts.getFragment(key) : std::string();
  };
  if (parts.frameworkMessageBox)
    parts.frameworkMessageBox(text, fragment("f_dialog_spielergebnis"),
                              "!" + fragment("f_dialog_weiter"));
  else
    messageBox(text, 0);
}
