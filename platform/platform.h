#pragma once
// The window system behind the framework: one window with an OpenGL 1.x
// compatibility context, its events, display modes, cursor and the system
// message box. Two backends: SDL2 for the real window, and a null one for
// headless runs (no display, no GL, no audio) that tests can script.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace kt {

class VirtualClock;

struct DisplayMode {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 0;  // 24-bit formats are reported as 32
};

// One input or window notice, already translated: keys carry Windows
// virtual-key numbers, text carries cp1252 bytes.
struct PlatformEvent {
  enum Kind : uint8_t {
    None,
    Quit,         // the window's close button or the system asks to quit
    MouseDown,    // x, y window pixels; button 1 left, 2 right, 3 middle
    MouseUp,
    MouseMove,
    Wheel,        // wheel: +120 per notch away from the user
    KeyDown,      // key: virtual-key number
    KeyUp,
    Char,         // text: one cp1252 character (Backspace arrives as 8)
    Minimized,
    Restored,
    FocusGained,
    FocusLost,
    Resized,      // x, y: new client size
    Exposed,
    Raise,        // a second start asked us to come to the front
  };
  Kind kind = None;
  int32_t x = 0;
  int32_t y = 0;
  int32_t button = 0;
  int32_t key = 0;
  int32_t wheel = 0;
  bool shift = false;
  std::string text;
};

enum class WindowState : uint8_t { Normal, Minimized, Maximized };

// Buttons of the system message box; the answer is 1 OK, 6 yes, 7 no.
enum class SystemBoxKind : uint8_t { Ok, OkError, YesNo };

class Platform {
 public:
  virtual ~Platform() = default;

  virtual bool headless() const = 0;
  // Opens the window (hidden until shown) with its GL context made current.
  virtual bool createWindow(const std::string& titleUtf8, int width, int height) = 0;
  virtual void destroyWindow() = 0;
  virtual bool hasWindow() const = 0;
  virtual bool hasGL() const = 0;

  virtual bool pollEvent(PlatformEvent& e) = 0;
  // Waits until an event is waiting or `timeoutMs` passed; true when one is
  // waiting (pollEvent then returns it).
  virtual bool waitForEvent(int timeoutMs) = 0;
  virtual void swapBuffers() = 0;
  // Swap-control: returns false when the driver cannot set an interval.
  virtual bool setSwapInterval(int interval) = 0;
  virtual int swapInterval() = 0;

  virtual void showWindow() = 0;
  virtual void setWindowSize(int width, int height) = 0;
  virtual void windowSize(int& width, int& height) = 0;
  virtual void setWindowPosition(int left, int top) = 0;
  virtual void windowPosition(int& left, int& top) = 0;
  virtual void setBordered(bool bordered) = 0;
  virtual WindowState windowState() = 0;
  virtual void minimizeWindow() = 0;
  virtual void restoreWindow() = 0;
  virtual void raiseWindow() = 0;
  virtual bool isActive() = 0;  // the window has the input focus
  virtual void setTitle(const std::string& titleUtf8) = 0;

  // The desktop's size and depth, and the full-screen modes offered.
  virtual DisplayMode desktopMode() = 0;
  // Refresh rate of the window's display in Hz, 0 when unknown.
  virtual int refreshRate() { return 0; }
  // Mode number i of the display (0, 1, ... until false).
  virtual bool enumDisplayMode(int index, DisplayMode& mode) = 0;
  virtual bool enterFullscreen(const DisplayMode& mode) = 0;
  virtual void leaveFullscreen() = 0;
  virtual bool isFullscreen() = 0;

  virtual void showCursor(bool show) = 0;
  // Pointer position in window pixels.
  virtual void cursorPosition(int& x, int& y) = 0;
  virtual bool shiftDown() = 0;

  virtual int systemMessageBox(const std::string& caption, const std::string& text,
                               SystemBoxKind kind) = 0;
  virtual void beep() = 0;

  // The context's colour bits (R+G+B+A) and auxiliary buffers; 0 headless.
  virtual int colorBits() = 0;
  virtual int auxBuffers() = 0;
  // Bytes of video memory; 0 = unknown (no such query on this platform).
  virtual uint64_t videoMemory() { return 0; }
  // Opens a web address in the desktop's browser; false when that failed or
  // there is no desktop.
  virtual bool openUrl(const std::string& /*address*/) { return false; }
};

// The real window over SDL2. Returns nullptr when SDL's video cannot start.
std::unique_ptr<Platform> makeSdlPlatform();

// Headless: no window, no GL. Events come from queueEvent(); the window size
// and the display modes are fixed values tests can set. With a virtual clock
// every buffer swap advances it by frameMs, so frames take time.
class NullPlatform final : public Platform {
 public:
  explicit NullPlatform(VirtualClock* clock = nullptr, uint32_t frameMs = 16);

  void queueEvent(const PlatformEvent& e) { events_.push_back(e); }
  void setActive(bool active) { active_ = active; }
  void setDesktop(const DisplayMode& m) { desktop_ = m; }
  void setModes(std::vector<DisplayMode> modes) { modes_ = std::move(modes); }
  void setSystemBoxAnswer(int answer) { boxAnswer_ = answer; }
  void setCursor(int x, int y) { cursorX_ = x; cursorY_ = y; }
  int swaps() const { return swaps_; }
  const std::vector<std::string>& systemBoxes() const { return boxes_; }

  bool headless() const override { return true; }
  bool createWindow(const std::string&, int width, int height) override;
  void destroyWindow() override { open_ = false; }
  bool hasWindow() const override { return open_; }
  bool hasGL() const override { return false; }
  bool pollEvent(PlatformEvent& e) override;
  bool waitForEvent(int) override { return !events_.empty(); }
  void swapBuffers() override;
  bool setSwapInterval(int interval) override { interval_ = interval; return true; }
  int swapInterval() override { return interval_; }
  void showWindow() override {}
  void setWindowSize(int width, int height) override { width_ = width; height_ = height; }
  void windowSize(int& width, int& height) override { width = width_; height = height_; }
  void setWindowPosition(int left, int top) override { left_ = left; top_ = top; }
  void windowPosition(int& left, int& top) override { left = left_; top = top_; }
  void setBordered(bool) override {}
  WindowState windowState() override { return state_; }
  void minimizeWindow() override { state_ = WindowState::Minimized; }
  void restoreWindow() override { state_ = WindowState::Normal; }
  void raiseWindow() override { ++raises_; }
  bool isActive() override { return active_; }
  void setTitle(const std::string&) override {}
  DisplayMode desktopMode() override { return desktop_; }
  bool enumDisplayMode(int index, DisplayMode& mode) override;
  bool enterFullscreen(const DisplayMode& mode) override;
  void leaveFullscreen() override { fullscreen_ = false; }
  bool isFullscreen() override { return fullscreen_; }
  void showCursor(bool show) override { cursorShown_ = show; }
  void cursorPosition(int& x, int& y) override { x = cursorX_; y = cursorY_; }
  bool shiftDown() override { return false; }
  int systemMessageBox(const std::string& caption, const std::string& text,
                       SystemBoxKind kind) override;
  void beep() override {}
  int colorBits() override { return 32; }
  int auxBuffers() override { return 0; }

  int raises() const { return raises_; }
  bool cursorShown() const { return cursorShown_; }

 private:
  VirtualClock* clock_;
  uint32_t frameMs_;
  std::deque<PlatformEvent> events_;
  std::vector<DisplayMode> modes_;
  std::vector<std::string> boxes_;
  DisplayMode desktop_{1024, 768, 32};
  WindowState state_ = WindowState::Normal;
  int width_ = 640, height_ = 480, left_ = 0, top_ = 0;
  int cursorX_ = 0, cursorY_ = 0;
  int interval_ = 0, swaps_ = 0, raises_ = 0, boxAnswer_ = 1;
  bool open_ = false, active_ = true, fullscreen_ = false, cursorShown_ = true;
};

}  // namespace kt
