// The real program with a damaged text table in the user's folder: start and
// exit leave the highscores and every other user file as they were, and the
// damaged table is set aside with a line in the error log.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/xsession.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using e2e::readFile;

class DamagedUserFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kt-userfiles-XXXXXX";
    home = mkdtemp(tmpl);
    user = home / "kartentisch";
  }
  void TearDown() override { fs::remove_all(home); }

  // Runs the program headless for some frames; its exit status.
  int run(const std::string& frames) {
    std::vector<std::string> all = {std::string(KT_BUILD_DIR) + "/kartentisch", "--headless", "--frames", frames};
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0) env.emplace_back(*e);
    env.push_back("XDG_DATA_HOME=" + home.string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = (home / "run.out").string();
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }

  // Every file of the user folder (but the error log) with its contents.
  std::map<std::string, std::string> userFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(user))
      if (e.is_regular_file() && e.path().filename() != "errors.txt")
        files[fs::relative(e.path(), user).string()] = readFile(e.path());
    return files;
  }

  fs::path home, user;
};

TEST_F(DamagedUserFiles, ADamagedTextTableIsSetAsideAndNothingElseChanges) {
  struct Case {
    const char* table;
    std::string (*damage)(const std::string& text);
  } cases[] = {
      // A number field that is not a number, and a message number "-x".
      {"fragments.txt",
       [](const std::string& t) {
         const size_t key = t.find('#');
         const size_t number = t.find('#', key + 1);
         return t.substr(0, key + 1) + "x" + t.substr(number);
       }},
      {"messages.txt",
       [](const std::string& t) {
         const size_t kind = t.find('#');
         const size_t number = t.find('#', kind + 1);
         return t.substr(0, kind + 1) + "-x" + t.substr(number);
       }},
  };
  // A first start makes the folder; the program's own highscores are changed
  // so that a reset to the defaults would show.
  ASSERT_EQ(run("200"), 0) << readFile(home / "run.out");
  std::string scores = readFile(user / "hs.dat");
  ASSERT_EQ(scores.size(), 127680u);
  scores[9] = 'Z';
  std::ofstream(user / "hs.dat", std::ios::binary | std::ios::trunc) << scores;
  ASSERT_EQ(run("5"), 0) << readFile(home / "run.out");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string shipped = readFile(user / c.table);
    ASSERT_FALSE(shipped.empty());
    const std::string damaged = c.damage(shipped);
    ASSERT_NE(damaged, shipped);
    std::ofstream(user / c.table, std::ios::binary | std::ios::trunc) << damaged;
    std::map<std::string, std::string> before = userFiles();
    before.erase(c.table);
    const std::string logBefore = readFile(user / "errors.txt");

    ASSERT_EQ(run("5"), 0) << readFile(home / "run.out");

    std::map<std::string, std::string> after = userFiles();
    EXPECT_TRUE(after[c.table] == shipped) << "the default did not take its place";
    EXPECT_TRUE(after[std::string(c.table) + ".bad"] == damaged) << "the damaged table was not set aside";
    after.erase(c.table);
    after.erase(std::string(c.table) + ".bad");
    EXPECT_TRUE(readFile(user / "hs.dat") == scores) << "the highscores changed";
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after[name] == bytes) << name << " changed";
    EXPECT_EQ(after.size(), before.size());
    const std::string log = readFile(user / "errors.txt").substr(logBefore.size());
    EXPECT_NE(log.find(std::string(c.table) + ": entry 1: the number field is not a number; set aside as " +
                       c.table + ".bad"),
              std::string::npos)
        << log;
    fs::remove(user / (std::string(c.table) + ".bad"));
  }
}

}  // namespace
