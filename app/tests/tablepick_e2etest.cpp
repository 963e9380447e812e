// The real program on an X server of its own (Xvfb, so no other window test
// shares its pointer): a Tolb game in which the computer answers for the human
// until a card is asked for. The real pointer, moved with xdotool over the
// fifth hand card, lifts it in the next frames (the program reports the lift
// and the picture changes there); a real click plays it (the game accepts the
// play decision for that slot). The window is kept as
// screenshots/tablepick_hover.png.
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/screenshot.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out,
            int keepFd = -1) {
  std::vector<char*> argv, envp;
  std::vector<std::string> a = args, e = env;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (auto& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (!out.empty()) {
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  }
  (void)keepFd;
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

void stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 50 && waitpid(pid, &status, WNOHANG) != pid; ++i) std::this_thread::sleep_for(100ms);
  if (waitpid(pid, &status, WNOHANG) != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  pid = -1;
}

std::string readAll(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Polls until `done` holds or the time is up.
bool waitFor(std::chrono::seconds limit, const std::function<bool()>& done) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

// An integer field "name=value" of the first line holding `tag`.
std::optional<int> field(const std::string& text, const std::string& tag, const std::string& name) {
  const size_t at = text.find(tag);
  if (at == std::string::npos) return std::nullopt;
  const std::string line = text.substr(at, text.find('\n', at) - at);
  const size_t f = line.find(" " + name + "=");
  if (f == std::string::npos) return std::nullopt;
  return std::atoi(line.c_str() + f + name.size() + 2);
}

// The screen of `display` as an image (libX11 loaded at run time).
kt::Image grab(const std::string& display) {
  kt::Image img;
  void* lib = dlopen("libX11.so.6", RTLD_NOW);
  if (!lib) return img;
  auto open = reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay"));
  auto close = reinterpret_cast<int (*)(Display*)>(dlsym(lib, "XCloseDisplay"));
  auto root = reinterpret_cast<Window (*)(Display*)>(dlsym(lib, "XDefaultRootWindow"));
  auto attrs = reinterpret_cast<Status (*)(Display*, Window, XWindowAttributes*)>(dlsym(lib, "XGetWindowAttributes"));
  auto get = reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
      dlsym(lib, "XGetImage"));
  Display* d = open && close && root && attrs && get ? open(display.c_str()) : nullptr;
  if (d) {
    const Window r = root(d);
    XWindowAttributes a{};
    attrs(d, r, &a);
    if (XImage* x = get(d, r, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap)) {
      img.width = a.width;
      img.height = a.height;
      img.rgba.resize(static_cast<size_t>(a.width) * static_cast<size_t>(a.height) * 4);
      for (int y = 0; y < a.height; ++y)
        for (int xx = 0; xx < a.width; ++xx) {
          const unsigned long p = XGetPixel(x, xx, y);
          uint8_t* q = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(xx)) * 4];
          q[0] = static_cast<uint8_t>((p >> 16) & 0xff);
          q[1] = static_cast<uint8_t>((p >> 8) & 0xff);
          q[2] = static_cast<uint8_t>(p & 0xff);
          q[3] = 255;
        }
      XDestroyImage(x);
    }
    close(d);
  }
  dlclose(lib);
  return img;
}

// Pixels that differ between two pictures inside a box.
int changed(const kt::Image& a, const kt::Image& b, int x0, int y0, int x1, int y1) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(a.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(a.width, x1); ++x) {
      const uint8_t *p = a.pixel(x, y), *q = b.pixel(x, y);
      n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
    }
  return n;
}

class TablePickE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null") != 0)
      GTEST_SKIP() << "Xvfb or xdotool missing";
    std::string tmpl = (fs::temp_directory_path() / "kt-pick-e2e-XXXXXX").string();
    home = mkdtemp(tmpl.data());
    // A server of our own: the display number comes back through a pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    const std::string log = (home / "xvfb.txt").string();
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                     "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& s : args) argv.push_back(s.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawnp(&xvfb, "Xvfb", &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << readAll(log);
    display = ":" + number;
  }
  void TearDown() override {
    stop(program);
    stop(xvfb);
    if (!home.empty()) fs::remove_all(home);
  }
  std::vector<std::string> childEnv() const {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string v(*e);
      if (v.rfind("XDG_DATA_HOME=", 0) == 0 || v.rfind("KARTENTISCH_START=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0)
        continue;
      env.push_back(v);
    }
    env.push_back("XDG_DATA_HOME=" + home.string());
    env.push_back("DISPLAY=" + display);
    return env;
  }
  // Runs xdotool on our display and returns its output.
  std::string xdotool(const std::string& args) const {
    const std::string out = (home / "xdotool.txt").string();
    const std::string cmd = "DISPLAY=" + display + " xdotool " + args + " > " + out + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return {};
    return readAll(out);
  }

  fs::path home;
  std::string display;
  pid_t xvfb = -1, program = -1;
};

TEST_F(TablePickE2e, PointerOverTheFifthCardLiftsItAndAClickPlaysIt) {
  std::vector<std::string> env = childEnv();
  env.push_back("KARTENTISCH_START=tolb-play");
  const fs::path out = home / "out.txt";
  program = spawn({std::string(KT_BUILD_DIR) + "/kartentisch"}, env, out.string());
  ASSERT_GT(program, 0);

  // The computer bids for the human; the first card asked for is reported.
  ASSERT_TRUE(waitFor(120s, [&] { return readAll(out).find("kt-start card-asked") != std::string::npos; }))
      << readAll(out).substr(0, 2000);
  const std::string report = readAll(out);
  const int x = field(report, "card-asked", "x").value_or(-1), y = field(report, "card-asked", "y").value_or(-1);
  const int slot = field(report, "card-asked", "slot").value_or(0);
  const bool legal = field(report, "card-asked", "legal").value_or(0) == 1;
  ASSERT_EQ(slot, 5);
  ASSERT_GE(x, 0) << "the fifth card is not visible";

  // The window: raised and focused, its place on the screen.
  std::string id;
  ASSERT_TRUE(waitFor(20s, [&] {
    id = xdotool("search --onlyvisible --pid " + std::to_string(program));
    return !id.empty();
  }));
  id = id.substr(0, id.find('\n'));
  xdotool("windowraise " + id);
  xdotool("windowfocus " + id);
  const std::string geometry = xdotool("getwindowgeometry " + id);
  int left = 0, top = 0;
  const size_t pos = geometry.find("Position: ");
  ASSERT_NE(pos, std::string::npos) << geometry;
  ASSERT_EQ(std::sscanf(geometry.c_str() + pos, "Position: %d,%d", &left, &top), 2) << geometry;

  // Away from the hand first, so the move onto the card is a change.
  xdotool("mousemove --sync " + std::to_string(left + 5) + " " + std::to_string(top + 5));
  std::this_thread::sleep_for(300ms);
  const kt::Image before = grab(display);
  xdotool("mousemove --sync " + std::to_string(left + x) + " " + std::to_string(top + y));
  EXPECT_TRUE(waitFor(15s, [&] { return readAll(out).find("kt-start lift slot=5") != std::string::npos; }))
      << readAll(out).substr(report.size());
  // The card rises on the next frames: the picture changes around it.
  kt::Image after;
  const bool moved = waitFor(10s, [&] {
    after = grab(display);
    return changed(before, after, left + x - 30, top + y - 60, left + x + 30, top + y + 10) > 100;
  });
  if (after.width > 0) kt::writePng(kt::screenshotDir() / "tablepick_hover.png", after);
  EXPECT_TRUE(moved);

  // A click plays it: the game accepts the play decision for slot 5
  // (a legal card plainly, an illegal one marked as refused with 19).
  xdotool("click 1");
  const std::string expected = legal ? "decision kind=0 a=0 b=5" : "decision kind=0 a=19 b=5";
  EXPECT_TRUE(waitFor(15s, [&] { return readAll(out).find(expected) != std::string::npos; }))
      << readAll(out).substr(report.size());
}

}  // namespace
