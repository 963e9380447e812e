/*
 * Runs child processes for a test and collects what they print. start() spawns the program with a
 * pipe as its standard output, and read() drains that pipe into `text` without blocking. The text
 * grows only when read() is called, which running(), waitFor() and waitAll() do as they poll;
 * matchLines() and portOf() search only what has been gathered by then. running() also reaps the
 * child and sets `status`, which the other methods use to tell a live process from an ended one.
 */
#pragma once
// netmatch processes (build/netmatch) started by a test: one machine of a
// network game each, its standard output read as it comes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/tests/freeport.h"

extern char** environ;

namespace nettest {

// One netmatch process with its standard output read as it comes.
struct Machine {
  Machine() = default;
  // A copy's destructor would kill the same process and close the same descriptor a second time.
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;
  pid_t pid = -1;
  int out = -1;
  std::string text;
  // Stays -1 until running() has reaped the child, then holds its exit code, or 128 when it did
  // not exit by itself.
  int status = -1;
  bool withErrors = false;  // standard error into `text` too

  bool start(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    if (withErrors) posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    const std::string program = std::string(KT_BUILD_DIR) + "/netmatch";
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, so that vector must not change before the
    // spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    out = fds[0];
    // Without this, read() would block on an empty pipe and the deadlines of waitFor() and
    // waitAll() would not hold.
    fcntl(out, F_SETFL, O_NONBLOCK);
    return rc == 0;
  }
  void read() {
    char buf[4096];
    for (ssize_t n; out >= 0 && (n = ::read(out, buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  }
  bool running() {
    read();
    if (pid < 0 || status >= 0) return false;
    int st = 0;
    if (waitpid(pid, &st, WNOHANG) == pid) {
      status = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
      // The child may have written more between the first read and its end, so `text` is complete
      // when this returns false.
      read();
      return false;
    }
    return true;
  }
  // Waits for `part` in the output; false at the deadline or when the process ends without it.
  bool waitFor(const std::string& part, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
      // Polled before the search, so the last words of a process that has just ended are still
      // found.
      const bool alive = running();
      if (text.find(part) != std::string::npos) return true;
      if (!alive) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  void kill(int signal) {
    // Once the child is reaped, its pid may belong to another process.
    if (pid > 0 && status < 0) ::kill(pid, signal);
  }
  ~Machine() {
    kill(SIGKILL);
    if (pid > 0 && status < 0) waitpid(pid, nullptr, 0);
    if (out >= 0) close(out);
  }
  // The lines a machine reports about the match (games and end).
  std::vector<std::string> matchLines() const {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      const size_t nl = text.find('\n', at);
      const std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
      if (line.rfind("game ", 0) == 0 || line.rfind("end ", 0) == 0) lines.push_back(line);
      if (nl == std::string::npos) break;
      at = nl + 1;
    }
    return lines;
  }
};

inline bool waitAll(std::vector<Machine*> ms, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    bool any = false;
    // running() stands left of the ||, so every machine's pipe is drained in each round; a full
    // pipe would block its writer.
    for (Machine* m : ms) any = m->running() || any;
    if (!any) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

inline std::string portOf(const Machine& host) {
  const size_t p = host.text.find("port=");
  if (p == std::string::npos) return {};
  // In "port=4711\n" the newline is at 9, so 9 - 0 - 5 = 4 characters are taken from offset 5.
  return host.text.substr(p + 5, host.text.find('\n', p) - p - 5);
}

}  // namespace nettest
