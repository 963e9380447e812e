// The real window: SDL2 with one OpenGL 1.x compatibility context for the
// whole run (RGBA 8888, depth 24, stencil 8, double buffer).
#include <SDL.h>
#include <SDL_opengl.h>

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/videomemory.h"
#include "platform/windowsize.h"

namespace kt {

namespace {

// Owns one SDL window with its GL context and turns SDL's event queue into PlatformEvents. Most
// window calls do nothing while no window exists, so callers need not check first. Events flow
// from pollEvent through translate; a key press that stands for two events parks the second in
// pending_. Full screen has two forms, SDL's own flag and a borderless window that covers the
// screen, and isFullscreen answers for both.
class SdlPlatform final : public Platform {
 public:
  SdlPlatform() = default;
  ~SdlPlatform() override {
    // The window and context must go while the video subsystem is still running.
    destroyWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool headless() const override { return false; }

  bool createWindow(const std::string& title, int width, int height) override {
    // A second call keeps the existing window and ignores the new title and size.
    if (window_) return true;
    // SDL picks the window's pixel format from these attributes when it creates the window, so
    // they must be set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window starts hidden, so it can be sized and placed before showWindow reveals it.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    // Without a context the window is given up too, so hasWindow and hasGL agree and a later call
    // can try again from the start.
    if (!context_) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    SDL_StartTextInput();
    return true;
  }

  void destroyWindow() override {
    // The context is deleted before the window it was made for. Clearing both pointers makes a
    // second call harmless, such as the one from the destructor.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
  }

  bool hasWindow() const override { return window_ != nullptr; }
  bool hasGL() const override { return context_ != nullptr; }

  bool pollEvent(PlatformEvent& out) override {
    // The parked event goes out before SDL's queue is read, so nothing can slip between a
    // Backspace key-down and its character.
    if (havePending_) {
      out = pending_;
      havePending_ = false;
      return true;
    }
    SDL_Event e;
    // Events that translate rejects are dropped and the loop goes on; false therefore means the
    // queue is empty, not that one event was of no interest.
    while (SDL_PollEvent(&e)) {
      if (translate(e, out)) return true;
    }
    return false;
  }

  // Without an event to fill in, SDL leaves the event it waited for in its queue.
  bool waitForEvent(int timeoutMs) override {
    // A parked event is not in SDL's queue, so it is checked first; otherwise the wait could sleep
    // while a character is ready.
    return havePending_ || SDL_WaitEventTimeout(nullptr, timeoutMs) == 1;
  }

  void swapBuffers() override {
    if (window_) SDL_GL_SwapWindow(window_);
  }
  bool setSwapInterval(int interval) override { return SDL_GL_SetSwapInterval(interval) == 0; }
  int swapInterval() override { return SDL_GL_GetSwapInterval(); }

  void showWindow() override {
    if (window_) SDL_ShowWindow(window_);
  }
  void setWindowSize(int w, int h) override {
    if (window_) SDL_SetWindowSize(window_, w, h);
  }
  void windowSize(int& w, int& h) override {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
  }
  void setWindowPosition(int l, int t) override {
    if (window_) SDL_SetWindowPosition(window_, l, t);
  }
  void windowPosition(int& l, int& t) override {
    l = t = 0;
    // SDL's own record of the position is used only when windowPlace returns false.
    if (window_ && !windowPlace(window_, l, t)) SDL_GetWindowPosition(window_, &l, &t);
  }
  void setBordered(bool b) override {
    if (window_) SDL_SetWindowBordered(window_, b ? SDL_TRUE : SDL_FALSE);
  }
  WindowState windowState() override {
    const Uint32 f = window_ ? SDL_GetWindowFlags(window_) : 0;
    // Minimized is tested first, so a window carrying both flags counts as minimized. Without a
    // window the flags are 0 and the answer is Normal.
    if (f & SDL_WINDOW_MINIMIZED) return WindowState::Minimized;
    if (f & SDL_WINDOW_MAXIMIZED) return WindowState::Maximized;
    return WindowState::Normal;
  }
  void minimizeWindow() override {
    if (window_) SDL_MinimizeWindow(window_);
  }
  void restoreWindow() override {
    if (window_) SDL_RestoreWindow(window_);
  }
  void raiseWindow() override {
    if (window_) SDL_RaiseWindow(window_);
  }
  bool isActive() override {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS);
  }
  void setTitle(const std::string& t) override {
    if (window_) SDL_SetWindowTitle(window_, t.c_str());
  }

  DisplayMode desktopMode() override {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(displayIndex(), &m) != 0) return {640, 480, 32};
    return {m.w, m.h, bitsOf(m.format)};
  }
  int refreshRate() override {
    SDL_DisplayMode m;
    // SDL gives a rate of 0 when it does not know it, so only positive rates count: first the
    // window's mode, then the display's current mode, and 0 if neither has one.
    if (window_ && SDL_GetWindowDisplayMode(window_, &m) == 0 && m.refresh_rate > 0) return m.refresh_rate;
    if (SDL_GetCurrentDisplayMode(displayIndex(), &m) == 0 && m.refresh_rate > 0) return m.refresh_rate;
    return 0;
  }
  bool enumDisplayMode(int index, DisplayMode& mode) override {
    SDL_DisplayMode m;
    // Returning false past the last mode lets a caller count up from index 0 until the list ends.
    if (index < 0 || index >= SDL_GetNumDisplayModes(displayIndex())) return false;
    if (SDL_GetDisplayMode(displayIndex(), index, &m) != 0) return false;
    mode = {m.w, m.h, bitsOf(m.format)};
    return true;
  }
  bool enterFullscreen(const DisplayMode& mode) override {
    if (!window_) return false;
    // Format and refresh rate stay zero, which tells SDL to fall back on the desktop's. Only width
    // and height of the requested mode are used; its colour depth is ignored.
    SDL_DisplayMode want{};
    want.w = mode.width;
    want.h = mode.height;
    SDL_DisplayMode got;
    // SDL looks for a mode at least as large as the request and returns null when every mode is
    // too small.
    if (!SDL_GetClosestDisplayMode(displayIndex(), &want, &got)) return false;
    // The desktop's own size needs no mode switch: the desktop full screen
    // covers the screen where X11 cannot switch modes (or has no window
    // manager to grow the window), and leaves the desktop as it was.
    SDL_DisplayMode desk;
    if (SDL_GetDesktopDisplayMode(displayIndex(), &desk) == 0 && got.w == desk.w && got.h == desk.h)
      return enterDesktopFullscreen(desk);
    if (SDL_SetWindowDisplayMode(window_, &got) != 0) return false;
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
  }
  void leaveFullscreen() override {
    coversScreen_ = false;
    if (window_) SDL_SetWindowFullscreen(window_, 0);
  }
  bool isFullscreen() override {
    return window_ && (coversScreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN));
  }
  // The window manager grows the window to the screen. Without one (a bare X
  // server) the request goes unanswered and the window keeps its size while
  // the program draws for the whole screen: the window then covers the screen itself.
  bool enterDesktopFullscreen(const SDL_DisplayMode& desk) {
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
    // Waits up to about half a second, 50 rounds of 10 ms. Pumping lets SDL take in the window
    // system's answer but leaves the events queued for pollEvent.
    for (int i = 0; i < 50; ++i) {
      SDL_PumpEvents();
      if (windowHasSize(window_, desk.w, desk.h)) return true;
      SDL_Delay(10);
    }
    // The unanswered request is withdrawn before the window is sized by hand.
    SDL_SetWindowFullscreen(window_, 0);
    // The desktop size at the origin is the fallback if the bounds cannot be read. The bounds
    // matter with several displays, where a screen's origin need not be 0,0.
    SDL_Rect screen{0, 0, desk.w, desk.h};
    SDL_GetDisplayBounds(displayIndex(), &screen);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowSize(window_, screen.w, screen.h);
    SDL_SetWindowPosition(window_, screen.x, screen.y);
    SDL_RaiseWindow(window_);
    // SDL's full screen flag is off in this form, so this field alone makes isFullscreen return
    // true.
    coversScreen_ = true;
    return true;
  }

  void showCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
  void cursorPosition(int& x, int& y) override {
    // Global position minus the window's origin, so it also works while the
    // pointer is outside the window.
    // Over the window the position of its own motion events: the global state
    // is cached by some X11 back ends and lags behind synthetic moves.
    if (window_ && SDL_GetMouseFocus() == window_) {
      SDL_GetMouseState(&x, &y);
      return;
    }
    int gx = 0, gy = 0, wx = 0, wy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    windowPosition(wx, wy);
    // With the window at x 300 and the pointer at 250 this gives -50: positions left of or above
    // the window are negative.
    x = gx - wx;
    y = gy - wy;
  }
  bool shiftDown() override { return (SDL_GetModState() & KMOD_SHIFT) != 0; }

  int systemMessageBox(const std::string& caption, const std::string& text,
                       SystemBoxKind kind) override {
    // SDL expects UTF-8. These strings must live until the box closes, since data holds only
    // pointers into them.
    const std::string c = cp1252ToUtf8(caption), t = cp1252ToUtf8(text);
    SDL_MessageBoxButtonData ok{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                    SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                                1, "OK"};
    // The button ids 7 and 6 are what the caller gets back, and the single OK button gives 1.
    // Return chooses Ja, Escape chooses Nein.
    SDL_MessageBoxButtonData yesNo[2] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 7, "Nein"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 6, "Ja"},
    };
    SDL_MessageBoxData data{};
    data.flags = kind == SystemBoxKind::OkError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    data.window = window_;
    data.title = c.c_str();
    data.message = t.c_str();
    if (kind == SystemBoxKind::YesNo) {
      data.numbuttons = 2;
      data.buttons = yesNo;
    } else {
      data.numbuttons = 1;
      data.buttons = &ok;
    }
    int answer = 0;
    // A box that cannot be shown, or is closed without a button, counts as Nein for a question and
    // as OK otherwise.
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer <= 0)
      return kind == SystemBoxKind::YesNo ? 7 : 1;
    return answer;
  }

  void beep() override {}
  bool openUrl(const std::string& address) override { return SDL_OpenURL(address.c_str()) == 0; }

  int colorBits() override {
    // With the 8 bits per channel asked for in createWindow granted, the sum is 32, alpha
    // included.
    int r = 0, g = 0, b = 0, a = 0;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &r);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &g);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &b);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &a);
    return r + g + b + a;
  }
  int auxBuffers() override {
    if (!context_) return 0;
    GLint n = 0;
    glGetIntegerv(GL_AUX_BUFFERS, &n);
    return n;
  }

  // What the driver reports through its GLX or GL extensions, 0 when none does.
  uint64_t videoMemory() override {
    if (!context_) return 0;
    return kt::glVideoMemoryBytes([](const char* name) { return SDL_GL_GetProcAddress(name); });
  }

 private:
  int displayIndex() {
    // Before a window exists, or when SDL cannot tell, the first display stands in.
    const int i = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    return i < 0 ? 0 : i;
  }
  static int32_t bitsOf(Uint32 format) {
    const int bits = SDL_BITSPERPIXEL(format);
    // Formats with 24 colour bits, such as RGB888, are reported as 32, while a 16-bit format such
    // as RGB565 stays 16.
    return bits == 24 ? 32 : bits;
  }

  bool translate(const SDL_Event& e, PlatformEvent& out) {
    // Starting from a blank event keeps fields of an earlier one from leaking into kinds that do
    // not set them.
    out = PlatformEvent{};
    switch (e.type) {
      case SDL_QUIT:
        out.kind = PlatformEvent::Quit;
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::MouseDown : PlatformEvent::MouseUp;
        out.x = e.button.x;
        out.y = e.button.y;
        // SDL numbers the middle button 2 and the right one 3; here right becomes 2, and the
        // middle and extra buttons all become 3.
        out.button = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 3;
        return true;
      case SDL_MOUSEMOTION:
        out.kind = PlatformEvent::MouseMove;
        out.x = e.motion.x;
        out.y = e.motion.y;
        return true;
      case SDL_MOUSEWHEEL: {
        out.kind = PlatformEvent::Wheel;
        int y = e.wheel.y;
        // A flipped wheel reports reversed signs, so they are turned back: a flipped y of -1 ends
        // as 120, an unflipped y of -2 as -240.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        out.wheel = y * 120;
        SDL_GetMouseState(&out.x, &out.y);
        return true;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const int32_t vk = virtualKey(e.key.keysym.sym, e.key.keysym.scancode);
        // Keys without a mapping are dropped, both on press and on release.
        if (vk == 0) return false;
        // Only the press parks a character; held down, each repeated key-down brings another.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) {
          // Backspace also reaches edit fields as a character (8), after
          // its key-down, as the key handling expects.
          pending_ = PlatformEvent{};
          pending_.kind = PlatformEvent::Char;
          pending_.text.assign(1, static_cast<char>(8));
          havePending_ = true;
        }
        out.kind = e.type == SDL_KEYDOWN ? PlatformEvent::KeyDown : PlatformEvent::KeyUp;
        out.key = vk;
        // Shift is taken from the event itself, so it matches the moment of the key press even if
        // the queue is read late.
        out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        return true;
      }
      case SDL_TEXTINPUT: {
        const std::string cp = utf8ToCp1252(e.text.text);
        // Text that converts to nothing produces no event.
        if (cp.empty()) return false;
        out.kind = PlatformEvent::Char;
        out.text = cp;
        return true;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED: out.kind = PlatformEvent::Minimized; return true;
          case SDL_WINDOWEVENT_RESTORED: out.kind = PlatformEvent::Restored; return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = PlatformEvent::FocusGained; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = PlatformEvent::FocusLost; return true;
          // SDL sends this for every size change, including those the program makes itself;
          // SDL_WINDOWEVENT_RESIZED would miss the latter.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.kind = PlatformEvent::Resized;
            out.x = e.window.data1;
            out.y = e.window.data2;
            return true;
          case SDL_WINDOWEVENT_EXPOSED: out.kind = PlatformEvent::Exposed; return true;
          case SDL_WINDOWEVENT_CLOSE: out.kind = PlatformEvent::Quit; return true;
          default: return false;
        }
      default:
        return false;
    }
  }

 private:
  SDL_Window* window_ = nullptr;
  bool coversScreen_ = false;  // full screen by covering it, where no window manager answers
  SDL_GLContext context_ = nullptr;
  // Holds at most one event and is valid only while havePending_ is true.
  PlatformEvent pending_;
  bool havePending_ = false;
};

}  // namespace

std::unique_ptr<Platform> makeSdlPlatform() {
  // Each successful start here is matched by the SDL_QuitSubSystem in the destructor. Null tells
  // the caller that SDL has no video to offer.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  return std::make_unique<SdlPlatform>();
}

}  // namespace kt
