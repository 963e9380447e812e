// Tolb played in the real window under Xvfb, driven only by real X input
// (xdotool: pointer moves, clicks and keys). The program reports where its
// dialogs' elements are and what the game is doing (--report-walk); the
// screen is read back with Xlib after each step and kept in
// screenshots/walk_NN_*.png. From a first start with an empty user folder:
// the game's menu, the Tolb options, a rule changed, a game started, the
// questions answered with the answer buttons (and once with the keyboard),
// the game given up from the in-game menu, the program ended from its menu;
// the next start shows the changed rule again.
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
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/screenshot.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// The X screen read back through Xlib, loaded at run time.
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
  kt::Image grab(int x, int y, int w, int h) {
    kt::Image out;
    XImage* img = getImage_(display_, root_(display_), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!img) return out;
    out.width = w;
    out.height = h;
    out.rgba.reserve(size_t(w) * size_t(h) * 4);
    for (int yy = 0; yy < h; ++yy)
      for (int xx = 0; xx < w; ++xx) {
        const unsigned long p = img->f.get_pixel(img, xx, yy);
        out.rgba.insert(out.rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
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

struct Rect {
  int kind = 0, x = 0, y = 0, w = 0, h = 0, checked = 0;
};

// What the program last reported.
struct Report {
  int width = 0, height = 0, top = 0;
  std::map<int, std::map<int, Rect>> elements;  // dialog -> element -> place
  std::vector<int> game;                          // playState phase question seat answers play hand games
};

class TolbWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is missing (./test.sh installs it)";
    if (run("command -v Xvfb").empty()) GTEST_SKIP() << "Xvfb is missing";
    std::string tmpl = (fs::temp_directory_path() / "kt-walk-e2e-XXXXXX").string();
    home = mkdtemp(tmpl.data());
    startServer();
    if (HasFatalFailure()) return;
    screen = std::make_unique<ScreenReader>(display);
    if (!screen->ok()) GTEST_SKIP() << "no X screen to read";
  }
  // A private X server at 1024 x 768, so that the other window tests of a
  // parallel run never take our pointer; it names its display on a pipe.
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
  void TearDown() override {
    stop();
    screen.reset();
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    // The program's report stays beside the screenshots for a failed walk.
    std::error_code ec;
    if (HasFailure() && !out.empty()) fs::copy_file(out, kt::screenshotDir() / "walk_report.txt",
                                                     fs::copy_options::overwrite_existing, ec);
    if (!home.empty()) fs::remove_all(home);
  }
  void stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(50ms);
    if (waitpid(pid, &status, WNOHANG) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    pid = -1;
  }
  // Waits for the program to end by itself; its exit code, -1 when it did not.
  int ended(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      }
      std::this_thread::sleep_for(50ms);
    }
    return -1;
  }

  void start(const std::string& tag) {
    std::vector<std::string> all = {std::string(KT_BUILD_DIR) + "/kartentisch", "/2", "--report-walk"};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0 && std::string(*e).rfind("KARTENTISCH_START=", 0) != 0 &&
          std::string(*e).rfind("DISPLAY=", 0) != 0)
        env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + home.string());
    env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    out = home / (tag + ".out");
    err = home / (tag + ".err");
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&fa);
    ASSERT_TRUE(until([](const Report& r) { return r.top > 0 && r.width > 0; }, 120s)) << readFile(err);
    const std::string id = xrun("xdotool search --sync --pid " + std::to_string(pid) + " 2>/dev/null | head -1");
    window = id.substr(0, id.find('\n'));
    ASSERT_FALSE(window.empty());
    std::istringstream geo(xrun("xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(geo, line);) {
      if (line.rfind("X=", 0) == 0) left = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) top = std::stoi(line.substr(2));
    }
  }

  // Reads the report: the last block of dialogs and the last game line.
  Report report() {
    Report r;
    std::istringstream in(readFile(out));
    std::map<int, std::map<int, Rect>> block;
    int blockTop = 0;
    for (std::string line; std::getline(in, line);) {
      std::istringstream l(line);
      std::string word;
      l >> word;
      if (word == "window") {
        l >> r.width >> r.height;
      } else if (word == "dialog") {
        int d = 0;
        std::string how;
        l >> d >> how;
        if (how == "top") {
          block.clear();
          blockTop = d;
        }
        block[d];
      } else if (word == "element") {
        int d, e;
        Rect x;
        l >> d >> e >> x.kind >> x.x >> x.y >> x.w >> x.h >> x.checked;
        block[d][e] = x;
      } else if (word == "end") {
        r.elements = block;
        r.top = blockTop;
      } else if (word == "game") {
        r.game.assign(8, 0);
        for (int& v : r.game) l >> v;
      }
    }
    return r;
  }
  template <typename Pred>
  bool until(Pred pred, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (pred(report())) return true;
      if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) {
        pid = -1;
        return pred(report());
      }
      std::this_thread::sleep_for(40ms);
    }
    return false;
  }
  bool topIs(int d, std::chrono::milliseconds limit = 15s) {
    return until([d](const Report& r) { return r.top == d; }, limit);
  }

  int px(double x, const Report& r) const { return int(x * r.width / 807.0); }
  int py(double y, const Report& r) const { return int(y * r.height / 607.0); }
  void raise() { xrun("xdotool windowraise " + window + " windowfocus --sync " + window); }
  // Moves the pointer onto the middle of an element and clicks it.
  void click(int d, int e) {
    const Report r = report();
    auto dl = r.elements.find(d);
    ASSERT_NE(dl, r.elements.end()) << "dialog " << d << " is not reported";
    auto el = dl->second.find(e);
    ASSERT_NE(el, dl->second.end()) << "element " << d << "/" << e << " is not visible";
    const Rect& x = el->second;
    raise();
    xrun("xdotool mousemove --window " + window + " " + std::to_string(px(x.x + x.w / 2.0, r)) + " " +
        std::to_string(py(x.y + x.h / 2.0, r)));
    std::this_thread::sleep_for(150ms);
    xrun("xdotool click 1");
    std::this_thread::sleep_for(250ms);
  }
  void key(const std::string& name) {
    raise();
    xrun("xdotool key " + name);
    std::this_thread::sleep_for(250ms);
  }
  void shot(const std::string& name) {
    std::this_thread::sleep_for(700ms);  // the fades settle
    const Report r = report();
    const kt::Image img = screen->grab(left, top, r.width, r.height);
    ASSERT_GT(img.width, 0);
    fs::create_directories(kt::screenshotDir());
    EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("walk_" + name + ".png"), img));
  }
  // The id of an element by what the program reports: the n-th visible
  // element of a kind in a dialog, in element order.
  int nth(int d, int kind, int n) {
    const Report r = report();
    auto dl = r.elements.find(d);
    if (dl == r.elements.end()) return 0;
    for (const auto& [e, x] : dl->second)
      if (x.kind == kind && --n == 0) return e;
    return 0;
  }

  std::string tail() const {
    const std::string s = readFile(out);
    return s.size() > 3000 ? s.substr(s.size() - 3000) : s;
  }

  fs::path home, out, err;
  pid_t pid = -1, server = -1;
  std::string display;
  std::string window;
  int left = 0, top = 0;
  std::unique_ptr<ScreenReader> screen;
};

// Dialog numbers are fixed by the creation order (their state files are
// named by them).
constexpr int kStartMenu = 12, kTolbOptions = 19, kGameMenu = 23, kIngame = 26, kGameMode = 39;
constexpr int kIconButton = 0, kCheckBox = 4;
constexpr int kPlayState = 0, kQuestion = 2, kSeat = 3, kAnswers = 4, kPlay = 5, kHand = 6;

TEST_F(TolbWindow, FromAFirstStartThroughTheOptionsIntoAGameAndOut) {
  start("first");
  ASSERT_FALSE(HasFatalFailure());
  // 1. A first start shows the game's own menu.
  ASSERT_TRUE(topIs(kStartMenu, 60s)) << readFile(err);
  shot("01_start_menu");

  // 2. "Neues Spiel", then "Einzelspiel": the Tolb options.
  click(kStartMenu, 3);
  ASSERT_TRUE(topIs(kGameMode));
  shot("02_game_mode");
  click(kGameMode, 3);
  ASSERT_TRUE(topIs(kTolbOptions));
  shot("03_tolb_options");

  // 3. A rule: "24 Runden (72 Spiele)" (element 10).
  ASSERT_EQ(report().elements.at(kTolbOptions).at(9).checked, 1);
  click(kTolbOptions, 10);
  ASSERT_TRUE(until([](const Report& r) { return r.elements.at(kTolbOptions).at(10).checked == 1; }, 5s));
  EXPECT_EQ(report().elements.at(kTolbOptions).at(9).checked, 0);
  shot("04_rule_changed");

  // 4. "Starten": the table, and sooner or later a question for the local player.
  click(kTolbOptions, 2);
  ASSERT_TRUE(until([](const Report& r) { return !r.game.empty() && r.game[kPlayState] == 1; }, 30s));
  ASSERT_TRUE(until(
      [](const Report& r) {
        return !r.game.empty() && r.game[kSeat] == 1 && (r.game[kAnswers] || r.game[kPlay]) &&
               r.elements.count(kIngame) + (r.game[kPlay] ? 1 : 0) > 0;
      },
      120s))
      << tail();
  shot("05_first_question");

  // 5. Answer with the buttons (pass on bids) until a card is wanted; the
  // first answer goes by the keyboard: the focus starts on the first button.
  bool keyboard = false;
  for (int step = 0; step < 40; ++step) {
    const Report r = report();
    if (r.game[kPlay]) break;
    if (r.game[kSeat] != 1 || !r.game[kAnswers] || !r.elements.count(kIngame)) {
      until([](const Report& n) { return n.game[kSeat] == 1 && (n.game[kAnswers] || n.game[kPlay]) &&
                                          (n.game[kPlay] || n.elements.count(kIngame) > 0); },
            60s);
      continue;
    }
    const int question = r.game[kQuestion];
    const bool bid = question == 48 || question == 49;
    if (!keyboard && bid) {
      // The first key shows the focus mark; Tab walks the buttons in reading
      // order ("+", the bid, "Passen"); Return presses "Passen".
      for (int i = 0; i < 3; ++i) key("Tab");
      key("Return");
      keyboard = true;
    } else if (bid) {
      click(kIngame, 3);  // "Passe"
    } else {
      click(kIngame, r.elements.at(kIngame).begin()->first);
    }
    ASSERT_TRUE(until([question](const Report& n) { return n.game[kQuestion] != question || !n.elements.count(kIngame); },
                      20s))
        << "the answer to question " << question << " was not taken\n" << tail();
    shot("06_answered_" + std::to_string(step));
  }
  EXPECT_TRUE(keyboard) << "no bid was asked of the local player";
  // The table waits for the local player's card (the card itself is picked on the table).
  ASSERT_TRUE(until([](const Report& r) { return r.game[kSeat] == 1 && r.game[kPlay] == 1; }, 120s))
      << tail();
  EXPECT_GE(report().game[kHand], 10);
  shot("07_card_wanted");

  // 6. Escape opens the in-game menu; "Spiel beenden" returns to the start menu.
  key("Escape");
  ASSERT_TRUE(topIs(kGameMenu));
  shot("08_game_menu");
  click(kGameMenu, 3);
  ASSERT_TRUE(topIs(kStartMenu));
  EXPECT_EQ(report().game[kPlayState], 0);
  shot("09_back_in_the_menu");

  // 7. "Programm beenden": the program ends and writes its settings.
  click(kStartMenu, 2);
  ASSERT_EQ(ended(30s), 0) << readFile(err);
  const std::string options = readFile(home / "kartentisch" / ("di_" + std::to_string(kTolbOptions) + ".dco"));
  ASSERT_FALSE(options.empty());

  // 8. The next start shows the rule as it was left.
  start("second");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(topIs(kStartMenu, 60s));
  click(kStartMenu, 3);
  ASSERT_TRUE(topIs(kGameMode));
  click(kGameMode, 3);
  ASSERT_TRUE(topIs(kTolbOptions));
  shot("10_options_kept");
  const Report r = report();
  EXPECT_EQ(r.elements.at(kTolbOptions).at(10).checked, 1);
  EXPECT_EQ(r.elements.at(kTolbOptions).at(9).checked, 0);
  stop();
}

}  // namespace
