#pragma once
// A test server tool (build/lobbyserver, build/relayserver) started as a child
// process on 127.0.0.1 with a free port; its first output line names where it
// listens. The child is ended when the object goes.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace nettest {

class ServerProcess {
 public:
  // `tool` is the name of the executable in the build folder.
  ServerProcess(const std::string& tool, std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string exe = std::string(KT_BUILD_DIR) + "/" + tool;
    args.insert(args.begin(), exe);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
    line_ = readLine(5000);
  }
  ~ServerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int st = 0;
      waitpid(pid_, &st, 0);
    }
    if (out_ >= 0) close(out_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The first line, e.g. "lobbyserver: http://127.0.0.1:40123/lobby".
  const std::string& firstLine() const { return line_; }
  // The text after "<tool>: ".
  std::string address() const {
    const size_t at = line_.find(": ");
    return at == std::string::npos ? std::string() : line_.substr(at + 2);
  }
  // The next output line, empty after `ms` without one.
  std::string readLine(int ms) {
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char c;
      if (read(out_, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string line_;
};

}  // namespace nettest
