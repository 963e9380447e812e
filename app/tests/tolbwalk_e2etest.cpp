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

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/screenshot.h"
#include "testsupport/xsession.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using e2e::readFile;

struct Rect {
  int kind = 0, x = 0, y = 0, w = 0, h = 0, checked = 0;
};

// What the program last reported.
struct Report {
  int width = 0, height = 0, top = 0;
  std::map<int, std::map<int, Rect>> elements;  // dialog -> element -> place
  std::vector<int> game;                          // playState phase question seat answers play hand games
};

// Dialog numbers are fixed by the creation order (their state files are
// named by them).
constexpr int kStartMenu = 12, kTolbOptions = 19, kGameMenu = 23, kIngame = 26, kGameMode = 39;
constexpr int kIconButton = 0, kCheckBox = 4;
constexpr int kPlayState = 0, kQuestion = 2, kSeat = 3, kAnswers = 4, kPlay = 5, kHand = 6;

class TolbWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = e2e::missingTools(); !missing.empty()) GTEST_SKIP() << missing;
    ASSERT_TRUE(server.ok()) << "Xvfb named no display";
    if (server.grab(0, 0, 1, 1).width == 0) GTEST_SKIP() << "no X screen to read";
  }
  void TearDown() override {
    stop();
    // The program's report stays beside the screenshots for a failed walk.
    std::error_code ec;
    if (HasFailure() && !out.empty()) fs::copy_file(out, kt::screenshotDir() / "walk_report.txt",
                                                     fs::copy_options::overwrite_existing, ec);
  }
  void stop() { program.stop(); }
  // Waits for the program to end by itself; its exit code, -1 when it did not.
  int ended(std::chrono::milliseconds limit) { return program.ended(limit); }

  void start(const std::string& tag) {
    out = home.path() / (tag + ".out");
    err = home.path() / (tag + ".err");
    ASSERT_TRUE(program.start({"/2", "--report-walk", "--edition", "tolb"}, {}, out, err));
    ASSERT_TRUE(until([](const Report& r) { return r.top > 0 && r.width > 0; }, 120s)) << readFile(err);
    ASSERT_TRUE(program.findWindow());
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
        // A block may hold no dialog on top (one hidden without being closed).
        r.elements = block;
        r.top = blockTop;
        block.clear();
        blockTop = 0;
      } else if (word == "game") {
        r.game.assign(8, 0);
        for (int& v : r.game) l >> v;
      }
    }
    return r;
  }
  template <typename Pred>
  bool until(Pred pred, std::chrono::milliseconds limit) {
    return e2e::waitUntil([&] { return pred(report()) || !program.running(); }, limit, 40ms) && pred(report());
  }
  bool topIs(int d, std::chrono::milliseconds limit = 15s) {
    return until([d](const Report& r) { return r.top == d; }, limit);
  }

  int px(double x, const Report& r) const { return int(x * r.width / 807.0); }
  int py(double y, const Report& r) const { return int(y * r.height / 607.0); }
  void raise() { program.focus(); }
  // Moves the pointer onto the middle of an element and clicks it.
  void click(int d, int e) {
    const Report r = report();
    auto dl = r.elements.find(d);
    ASSERT_NE(dl, r.elements.end()) << "dialog " << d << " is not reported";
    auto el = dl->second.find(e);
    ASSERT_NE(el, dl->second.end()) << "element " << d << "/" << e << " is not visible";
    const Rect& x = el->second;
    raise();
    server.xdotool("mousemove --window " + program.window + " " + std::to_string(px(x.x + x.w / 2.0, r)) + " " +
                   std::to_string(py(x.y + x.h / 2.0, r)));
    std::this_thread::sleep_for(150ms);
    server.xdotool("click 1");
    std::this_thread::sleep_for(250ms);
  }
  void key(const std::string& name) {
    raise();
    server.xdotool("key " + name);
    std::this_thread::sleep_for(250ms);
  }
  void shot(const std::string& name) {
    std::this_thread::sleep_for(700ms);  // the fades settle
    const Report r = report();
    const kt::Image img = program.grab(0, 0, r.width, r.height);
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

  e2e::TempFolder home{"kt-walk-e2e"};
  e2e::XServer server;
  e2e::Program program{server, home.path()};
  fs::path out, err;
};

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
  const std::string options = readFile(home.path() / "kartentisch" / ("di_" + std::to_string(kTolbOptions) + ".dco"));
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
