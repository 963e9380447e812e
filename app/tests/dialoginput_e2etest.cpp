// The real executable in a window under Xvfb, driven by real X input from
// xdotool: a click on a check box of the graphics dialog, typing into an edit
// field, the mouse wheel over a list. The program reports the element states
// (--show-dialog); the screen is read back with Xlib to see the drawing follow.
// Each test runs its own X server, so the other window tests of a parallel
// run can neither cover the window nor take its pointer and keyboard; every
// step waits for the state it caused, with a time limit, not for a fixed time.
#include <gtest/gtest.h>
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
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs a command and returns its standard output.
std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// The X screen read back through Xlib, loaded at run time so the tests need
// no link against it.
class ScreenReader {
 public:
  explicit ScreenReader(const std::string& display) {
    lib_ = dlopen("libX11.so.6", RTLD_NOW);
    if (!lib_) return;
    open_ = reinterpret_cast<decltype(open_)>(dlsym(lib_, "XOpenDisplay"));
    close_ = reinterpret_cast<decltype(close_)>(dlsym(lib_, "XCloseDisplay"));
    getImage_ = reinterpret_cast<decltype(getImage_)>(dlsym(lib_, "XGetImage"));
    root_ = reinterpret_cast<decltype(root_)>(dlsym(lib_, "XDefaultRootWindow"));
    if (open_ && close_ && getImage_ && root_) display_ = open_(display.c_str());
  }
  ~ScreenReader() {
    if (display_) close_(display_);
    if (lib_) dlclose(lib_);
  }
  bool ok() const { return display_ != nullptr; }
  // RGB rows of a screen rectangle.
  std::vector<uint8_t> grab(int x, int y, int w, int h) {
    std::vector<uint8_t> out;
    XImage* img = getImage_(display_, root_(display_), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!img) return out;
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        const unsigned long p = img->f.get_pixel(img, xx, yy);
        out.push_back(uint8_t(p >> 16));
        out.push_back(uint8_t(p >> 8));
        out.push_back(uint8_t(p));
      }
    img->f.destroy_image(img);
    return out;
  }

 private:
  void* lib_ = nullptr;
  Display* (*open_)(const char*) = nullptr;
  int (*close_)(Display*) = nullptr;
  XImage* (*getImage_)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
  Window (*root_)(Display*) = nullptr;
  Display* display_ = nullptr;
};

int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i + 2 < a.size(); i += 3)
    n += std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 60;
  return n;
}

struct Rect {
  int x, y, w, h;  // screen units
};

class DialogInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is missing (./test.sh installs it)";
    if (run("command -v Xvfb").empty()) GTEST_SKIP() << "Xvfb is missing";
    std::string tmpl = (fs::temp_directory_path() / "kt-e2e-XXXXXX").string();
    home = mkdtemp(tmpl.data());
    startServer();
  }
  void TearDown() override {
    stop(pid);
    stop(server);
    if (!home.empty()) fs::remove_all(home);
  }
  static void stop(pid_t& p) {
    if (p <= 0) return;
    kill(p, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(p, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(50ms);
    if (waitpid(p, &status, WNOHANG) == 0) {
      kill(p, SIGKILL);
      waitpid(p, &status, 0);
    }
    p = -1;
  }

  // A private X server; it names its free display number on a pipe.
  void startServer() {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> all = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&server, "Xvfb", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    ASSERT_EQ(rc, 0);
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb named no display";
    display = ":" + number;
  }
  // A command on our display.
  std::string xrun(const std::string& cmd) { return run("DISPLAY=" + display + " " + cmd); }

  // Starts the program windowed with a dialog open; waits for its first report.
  void start(const std::string& dialog) {
    std::vector<std::string> all = {std::string(KT_BUILD_DIR) + "/kartentisch", "/2", "--show-dialog", dialog};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0 && std::string(*e).rfind("DISPLAY=", 0) != 0)
        env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + home.string());
    env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    out = home / "out.txt";
    const std::string err = (home / "err.txt").string();
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&fa);
    ASSERT_TRUE(waitFor("element ", 90s)) << readFile(home / "err.txt");
    // The window, as X knows it.
    const std::string id = xrun("xdotool search --sync --pid " + std::to_string(pid) + " 2>/dev/null | head -1");
    window = id.substr(0, id.find('\n'));
    ASSERT_FALSE(window.empty());
    std::istringstream geo(xrun("xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(geo, line);) {
      if (line.rfind("X=", 0) == 0) left = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) top = std::stoi(line.substr(2));
    }
    readReport();
    ASSERT_GT(width, 0);
  }

  bool waitFor(const std::string& text, std::chrono::milliseconds limit, size_t from = 0) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      const std::string s = readFile(out);
      if (s.find(text, from) != std::string::npos) return true;
      std::this_thread::sleep_for(30ms);
    }
    return false;
  }
  // Polls a condition until it holds or the time is up.
  static bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      std::this_thread::sleep_for(30ms);
    }
    return true;
  }
  // Frames drawn after now: waits for n more "frame" lines.
  void waitFrames(int n) {
    const std::string s = readFile(out);
    size_t pos = s.size();
    for (int i = 0; i < n; ++i) {
      ASSERT_TRUE(waitFor("frame\n", 10s, pos));
      pos = readFile(out).find("frame\n", pos) + 6;
    }
  }

  void readReport() {
    std::istringstream in(readFile(out));
    for (std::string line; std::getline(in, line);) {
      std::istringstream l(line);
      std::string word;
      l >> word;
      if (word == "window") l >> width >> height;
      if (word == "element") {
        int d, e, kind;
        Rect r;
        l >> d >> e >> kind >> r.x >> r.y >> r.w >> r.h;
        dialog = d;
        elements[e] = r;
      }
    }
  }
  // The last reported state line of an element.
  std::string state(int e) {
    std::istringstream in(readFile(out));
    std::string last;
    const std::string prefix = "state " + std::to_string(dialog) + " " + std::to_string(e) + " ";
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) last = line.substr(prefix.size());
    return last;
  }

  int px(double x) const { return int(x * width / 807.0); }
  int py(double y) const { return int(y * height / 607.0); }
  // Ours is the only window on its server; it is still raised and given the
  // keyboard before every action, as a user's click would.
  void pointerTo(double x, double y) {
    xrun("xdotool windowraise " + window + " windowfocus --sync " + window);
    xrun("xdotool mousemove --window " + window + " " + std::to_string(px(x)) + " " + std::to_string(py(y)));
  }
  std::vector<uint8_t> grab(ScreenReader& s, const Rect& r) {
    return s.grab(left + px(r.x), top + py(r.y), std::max(1, px(r.w)), std::max(1, py(r.h)));
  }

  fs::path home, out;
  pid_t pid = -1, server = -1;
  std::string display;
  std::string window;
  int left = 0, top = 0, width = 0, height = 0, dialog = 0;
  std::map<int, Rect> elements;
};

TEST_F(DialogInput, ClickOnACheckBoxChecksItOnTheNextFrame) {
  start("graphics");
  ScreenReader screen(display);
  ASSERT_TRUE(screen.ok());
  const int fullScreenBox = 6;  // "Vollbild"
  ASSERT_TRUE(elements.count(fullScreenBox));
  ASSERT_NE(state(fullScreenBox).find("checked 0"), std::string::npos) << state(fullScreenBox);
  const Rect e = elements[fullScreenBox];
  const Rect box{e.x + 2, e.y, 26, 24};
  const std::vector<uint8_t> before = grab(screen, box);
  // The pointer comes to rest on the box (a frame sees it there) before the click.
  pointerTo(e.x + 15, e.y + 11);
  waitFrames(2);
  xrun("xdotool click 1");
  const std::string checked = "state " + std::to_string(dialog) + " 6 checked 1";
  ASSERT_TRUE(waitFor(checked, 10s)) << readFile(out).substr(0, 4000);
  waitFrames(2);
  EXPECT_GT(differing(before, grab(screen, box)), 15);
}

TEST_F(DialogInput, TypingShowsTheTextAndTheWheelScrollsTheList) {
  start("sample");
  ScreenReader screen(display);
  ASSERT_TRUE(screen.ok());
  const int list = 2, edit = 6;  // the list's arrows and bar come between
  ASSERT_TRUE(elements.count(list) && elements.count(edit));
  // A click makes the edit field active; typing shows the text.
  const Rect ed = elements[edit];
  const std::vector<uint8_t> empty = grab(screen, ed);
  pointerTo(ed.x + 20, ed.y + ed.h / 2.0);
  waitFrames(2);
  xrun("xdotool click 1");
  ASSERT_TRUE(waitUntil([&] { return state(edit).find("active 1") != std::string::npos; }, 10s)) << state(edit);
  xrun("xdotool type --delay 40 Anna");
  ASSERT_TRUE(waitFor("caption Anna", 10s)) << state(edit);
  waitFrames(2);
  EXPECT_GT(differing(empty, grab(screen, ed)), 30);
  // The wheel over the list moves its first row down.
  const Rect li = elements[list];
  const Rect rows{li.x, li.y, li.w - 40, li.h};
  ASSERT_NE(state(list).find("top 0"), std::string::npos) << state(list);
  const std::vector<uint8_t> top = grab(screen, rows);
  pointerTo(li.x + li.w / 2.0, li.y + li.h / 2.0);
  waitFrames(2);
  xrun("xdotool click 5");
  ASSERT_TRUE(waitUntil([&] { return state(list).find("top 0") == std::string::npos; }, 10s)) << state(list);
  waitFrames(2);
  EXPECT_GT(differing(top, grab(screen, rows)), 30);
}

}  // namespace
