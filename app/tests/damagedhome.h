#pragma once
// A user folder of its own for runs of the real program headless, and the
// listing of its files, for the tests of damaged user files.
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
#include <string>
#include <thread>
#include <vector>

#include "testsupport/xsession.h"

extern char** environ;

namespace damagedhome {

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
      // Files set aside are looked at by the tests themselves (one may be huge).
      if (e.is_regular_file() && e.path().filename() != "errors.txt" && e.path().extension() != ".bad")
        files[fs::relative(e.path(), user).string()] = readFile(e.path());
    return files;
  }

  fs::path home, user;
};

}  // namespace damagedhome
