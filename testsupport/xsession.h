#pragma once
// For the tests of the real program in a window: an X server of the test's
// own (Xvfb), so that no other window test of a parallel run shares its
// pointer or covers its window; the program started on it with a throw-away
// user folder; its window found for xdotool's real input; the screen read
// back into an image; and waiting, with a time limit, for what the program
// writes. Every wait is for a state, never a fixed time alone.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/screenshot.h"

namespace e2e {

std::string readFile(const std::filesystem::path& file);
// Runs a shell command; its standard output.
std::string run(const std::string& command);
// Polls `done` until it holds or the time is up; its last answer.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               std::chrono::milliseconds poll = std::chrono::milliseconds(30));
// Pixels that differ clearly between two pictures of one size, in all of them
// or inside a box (clipped to the pictures); -1 when the sizes differ.
int changedPixels(const kt::Image& a, const kt::Image& b);
int changedPixels(const kt::Image& a, const kt::Image& b, int x0, int y0, int x1, int y1);
// Ends a child: SIGTERM, then SIGKILL when it is still there after five seconds.
void stopProcess(pid_t& pid);
// What a window test needs and this machine lacks (empty when nothing).
std::string missingTools();
// What the data folder the program reads lacks of the files the build puts
// there (empty when nothing): without them the program stops at a message box
// nobody answers.
std::string missingData();

// A folder under the system's temporary folder, removed with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A private Xvfb, 1024 x 768 unless asked otherwise; it names its free
// display number on a pipe.
class XServer {
 public:
  explicit XServer(int width = 1024, int height = 768);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  bool ok() const { return !display_.empty(); }
  const std::string& display() const { return display_; }
  // A shell command with DISPLAY set to this server; its standard output.
  std::string run(const std::string& command) const;
  std::string xdotool(const std::string& args) const { return run("xdotool " + args + " 2>/dev/null"); }
  // The screen, or a rectangle of it; an empty image when it cannot be read.
  kt::Image grab();
  kt::Image grab(int x, int y, int w, int h);

 private:
  bool openScreen();
  pid_t pid_ = -1;
  std::string display_;
  void* lib_ = nullptr;     // libX11, loaded at run time so the tests need no link against it
  void* screen_ = nullptr;  // its Display
};

// For window tests that move the real pointer or need it left alone: on the
// display all window tests share, another test's pointer would wander over
// this window (or this one's over another's). While the object lives, DISPLAY
// names an X server of its own, of the shared one's size, when Xvfb can be
// started; the old value comes back with its end.
class OwnDisplay {
 public:
  explicit OwnDisplay(int width = 1920, int height = 1080);
  ~OwnDisplay();
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;

 private:
  XServer server_;
  std::string old_;
  bool hadOld_ = false;
};

// The program (build/kartentisch) on a server with its own user folder; its
// standard output and error go to files.
class Program {
 public:
  Program(XServer& server, std::filesystem::path userHome) : server_(server), home_(std::move(userHome)) {}
  ~Program() { stop(); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts it with `args` and extra environment ("NAME=value"); error output
  // goes with the standard output when `err` is empty.
  bool start(const std::vector<std::string>& args, const std::vector<std::string>& env,
             const std::filesystem::path& out, const std::filesystem::path& err = {});
  std::string output() const { return readFile(out); }
  std::string errors() const { return readFile(err.empty() ? out : err); }
  // Waits for `text` in the output after `from`.
  bool waitForOutput(const std::string& text, std::chrono::milliseconds limit, size_t from = 0) const;
  // Still running (an ended program is reaped).
  bool running();
  // Waits for it to end by itself: its exit code, -2 when killed by a signal, -1 when it did not end.
  int ended(std::chrono::milliseconds limit);
  void stop() { stopProcess(pid); }

  // Finds its shown window and where it lies on the screen.
  bool findWindow(std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Raises the window and gives it the keyboard, as a user's click would.
  void focus() const;
  // A rectangle of the window, in window pixels.
  kt::Image grab(int x, int y, int w, int h) { return server_.grab(left + x, top + y, w, h); }

  pid_t pid = -1;
  int exitCode = -1;  // of the last run, once it ended
  std::string window;
  int left = 0, top = 0;
  std::filesystem::path out, err;

 private:
  bool reaped();  // true once it has ended
  XServer& server_;
  std::filesystem::path home_;
};

}  // namespace e2e
