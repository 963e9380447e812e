// The real executable: start-up order with and without a display, and the
// single-instance rule (a second start exits and raises the first).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/xsession.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using e2e::readFile;

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kt-e2e-XXXXXX";
    home = mkdtemp(tmpl);
  }
  void TearDown() override { fs::remove_all(home); }

  // Starts build/kartentisch with its own user data folder; output to files.
  // With homeOnly the folders come from HOME alone, as on a fresh account.
  pid_t start(const std::vector<std::string>& args, const std::string& tag, bool homeOnly = false) {
    std::vector<std::string> all = {std::string(KT_BUILD_DIR) + "/kartentisch"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string v(*e);
      if (v.rfind("XDG_DATA_HOME=", 0) == 0) continue;
      if (homeOnly && (v.rfind("XDG_CACHE_HOME=", 0) == 0 || v.rfind("HOME=", 0) == 0)) continue;
      env.emplace_back(v);
    }
    env.push_back(homeOnly ? "HOME=" + home.string() : "XDG_DATA_HOME=" + home.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = (home / (tag + ".out")).string(), err = (home / (tag + ".err")).string();
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&fa);
    return pid;
  }

  // Waits for the process; -1 when it did not end in time (it is then killed).
  int finish(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      std::this_thread::sleep_for(20ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  bool waitFor(const std::string& tag, const std::string& text, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (readFile(home / tag).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

  // The event lines with repeats collapsed, as "X Y" strings.
  std::vector<std::string> eventRuns(const std::string& tag) {
    std::istringstream in(readFile(home / (tag + ".out")));
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("event ", 0) != 0) continue;
      line = line.substr(6);
      // The pointer poll's over and out notices come with every frame.
      if (line.rfind("-13 ", 0) == 0 || line.rfind("-14 ", 0) == 0) continue;
      if (out.empty() || out.back() != line) out.push_back(line);
    }
    return out;
  }

  fs::path home;
};

const std::vector<std::string> kStartupOrder = {
    "-17 -17", "-15 1", "-17 -17", "-15 2", "-17 -17", "-15 1", "-17 -17", "-15 3",
    "-18 -18", "-7 -7", "-4 0",    // the framework textures of the new context
    "-1 -1",   "-22 0", "-2 -2", "-5 -5",  // -22: dialogs fitted to the shape
};

TEST_F(Program, HeadlessRunsTheStartupAndFrames) {
  const pid_t pid = start({"--headless", "--frames", "5", "--trace-events"}, "headless");
  EXPECT_EQ(finish(pid, 30s), 0) << readFile(home / "headless.err");
  EXPECT_EQ(eventRuns("headless"), kStartupOrder);
  std::istringstream in(readFile(home / "headless.out"));
  int frames = 0;
  for (std::string l; std::getline(in, l);) frames += l == "event -2 -2";
  EXPECT_EQ(frames, 5);
}

TEST_F(Program, HeadlessStartPreparesTheUserFolder) {
  const pid_t pid = start({"--headless", "--frames", "2"}, "folders");
  EXPECT_EQ(finish(pid, 30s), 0) << readFile(home / "folders.err");
  const fs::path user = home / "kartentisch";
  EXPECT_TRUE(fs::is_directory(user / "saves"));
  EXPECT_TRUE(fs::exists(user / "errors.txt"));
  // pfp.txt ships in the data folder and is copied; the user's copy is kept later.
  ASSERT_TRUE(fs::exists(user / "pfp.txt"));
  std::string mine = readFile(user / "pfp.txt");
  ASSERT_FALSE(mine.empty());
  mine[0] = static_cast<char>(mine[0] ^ 1);
  std::ofstream(user / "pfp.txt", std::ios::binary | std::ios::trunc) << mine;
  EXPECT_EQ(finish(start({"--headless", "--frames", "1"}, "again"), 30s), 0);
  EXPECT_TRUE(readFile(user / "pfp.txt") == mine);
}

// Enough frames of the headless run's 16 ms to pass the two seconds after
// which the first start is marked done.
const std::string kPastFirstStartMark = "200";

TEST_F(Program, FreshHomeStartsClosesWithStatesAndSkipsTheGraphicsTestNextTime) {
  const pid_t first = start({"--headless", "--frames", kPastFirstStartMark, "--trace-events"}, "fresh", true);
  EXPECT_EQ(finish(first, 60s), 0) << readFile(home / "fresh.err");
  const fs::path user = home / ".local" / "share" / "kartentisch";
  EXPECT_TRUE(fs::is_directory(user / "saves"));
  // Default files that ship are copied; the ones that do not are skipped.
  EXPECT_TRUE(fs::exists(user / "pfp.txt"));
  EXPECT_TRUE(fs::exists(user / "hs.dat"));
  EXPECT_TRUE(fs::exists(user / "fxlopt.dco"));
  const std::vector<std::string> runs = eventRuns("fresh");
  EXPECT_NE(std::find(runs.begin(), runs.end(), "-15 1"), runs.end());  // the graphics test ran
  EXPECT_NE(std::find(runs.begin(), runs.end(), "-2 -2"), runs.end());  // and frames followed
  EXPECT_EQ(runs.back(), "-5 -5");
  // Closing wrote the dialog states: the options' first-start mark and one
  // state file per application dialog, each naming its dialog.
  EXPECT_NE(readFile(user / "fxlopt.dco").find("|second|"), std::string::npos);
  int stateFiles = 0;
  for (const auto& entry : fs::directory_iterator(user)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("di_", 0) != 0) continue;
    ++stateFiles;
    const std::string number = name.substr(3, name.size() - 7);
    EXPECT_EQ(readFile(entry.path()).rfind("*|" + number + "|", 0), 0u) << name;
  }
  EXPECT_GE(stateFiles, 59);  // the application builds 59 dialogs

  const pid_t second = start({"--headless", "--frames", "5", "--trace-events"}, "again", true);
  EXPECT_EQ(finish(second, 60s), 0) << readFile(home / "again.err");
  const std::vector<std::string> again = eventRuns("again");
  EXPECT_EQ(std::count_if(again.begin(), again.end(), [](const std::string& r) { return r.rfind("-15 ", 0) == 0; }),
            0);
  EXPECT_EQ(again.front(), "-7 -7");  // no start-up test pass before the init
  EXPECT_NE(std::find(again.begin(), again.end(), "-1 -1"), again.end());
}

TEST_F(Program, UnusableUserFolderStillStarts) {
  // A file where the user data folder would be made.
  std::ofstream(home / "kartentisch") << "not a folder";
  const pid_t pid = start({"--headless", "--frames", "2", "--trace-events"}, "blocked");
  EXPECT_EQ(finish(pid, 30s), 0) << readFile(home / "blocked.err");
  EXPECT_NE((readFile(home / "blocked.out") + readFile(home / "blocked.err")).find("Speicherordner"),
            std::string::npos);
  EXPECT_NE(readFile(home / "blocked.out").find("event -2 -2"), std::string::npos);
}

TEST_F(Program, InstallAndUninstallEndAtOnce) {
  for (const char* arg : {"/install", "/uninstall"}) {
    EXPECT_EQ(finish(start({arg}, "install"), 10s), 0) << arg;
    EXPECT_EQ(readFile(home / "install.out"), "") << arg;
    EXPECT_FALSE(fs::exists(home / "kartentisch")) << arg;
  }
}

TEST_F(Program, WindowRunsTheStartupAndFrames) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const pid_t pid = start({"--frames", "20", "--trace-events"}, "window");
  EXPECT_EQ(finish(pid, 60s), 0) << readFile(home / "window.err");
  // On slow graphics (Xvfb) the start-up check may show its message box, whose
  // wait draws modal frames (-2 0), and a full-screen switch may change the
  // window's shape, which fits the dialogs again (-22 0); the order of the
  // other events stays.
  auto withoutTimed = [](std::vector<std::string> runs) {
    std::erase(runs, std::string("-2 0"));
    std::erase(runs, std::string("-22 0"));
    std::vector<std::string> merged;
    for (const std::string& r : runs)
      if (merged.empty() || merged.back() != r) merged.push_back(r);
    return merged;
  };
  EXPECT_EQ(withoutTimed(eventRuns("window")), withoutTimed(kStartupOrder));
}

TEST_F(Program, SecondStartExitsAndRaisesTheFirst) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  const pid_t first = start({"--trace-events"}, "first");
  ASSERT_TRUE(waitFor("first.out", "event -2 -2", 60s)) << readFile(home / "first.err");
  const pid_t second = start({"--trace-events"}, "second");
  EXPECT_EQ(finish(second, 10s), 0);
  EXPECT_EQ(readFile(home / "second.out"), "");  // no window, no event
  EXPECT_TRUE(waitFor("first.err", "another start asked to bring the window to the front", 10s));
  // The first still runs, and closes normally when asked to quit.
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0);
  kill(first, SIGTERM);
  EXPECT_EQ(finish(first, 20s), 0);
  EXPECT_NE(readFile(home / "first.out").find("event -5 -5"), std::string::npos);
}

}  // namespace
