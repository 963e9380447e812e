#include "platform/instance.h"
#include "platform/userfiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace kt {

namespace {
// An abstract socket name (no file to go stale), one per user data folder.
socklen_t socketAddress(const std::filesystem::path& dir, sockaddr_un& addr) {
  std::error_code ec;
  const std::filesystem::path canon = std::filesystem::weakly_canonical(dir, ec);
  const size_t h = std::hash<std::string>{}((ec ? dir : canon).string());
  char name[64];
  const int n = std::snprintf(name, sizeof name, "kartentisch-%016zx", h);
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path + 1, name, static_cast<size_t>(n));
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(n));
}
}  // namespace

InstanceLock::~InstanceLock() { release(); }

void InstanceLock::release() {
  if (listenFd_ >= 0) close(listenFd_);
  if (lockFd_ >= 0) close(lockFd_);  // closing drops the flock
  listenFd_ = lockFd_ = -1;
}

bool InstanceLock::acquire(const std::filesystem::path& dir) {
  if (held()) return true;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path lockFile = dir / "kartentisch.lock";
  // Something else in the lock file's place would turn the protection off for
  // good: it is set aside and a fresh lock file made.
  if (std::filesystem::exists(lockFile, ec) && !std::filesystem::is_regular_file(lockFile, ec))
    setAsideUserFile(lockFile, "not a lock file");
  const std::string path = lockFile.string();
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    // No lock possible: the program still starts, but not silently unprotected.
    logUserFileLine("kartentisch.lock: cannot be opened (" + std::string(std::strerror(errno)) +
                    "); a second start is not detected");
    return true;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  lockFd_ = fd;
  sockaddr_un addr;
  const socklen_t len = socketAddress(dir, addr);
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ >= 0 && (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
                         listen(listenFd_, 4) != 0)) {
    close(listenFd_);
    listenFd_ = -1;
  }
  return true;
}

bool InstanceLock::pollRaise() {
  if (listenFd_ < 0) return false;
  bool raised = false;
  for (;;) {
    const int c = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) break;
    raised = true;  // every connection is a raise request
    close(c);
  }
  return raised;
}

bool InstanceLock::requestRaise(const std::filesystem::path& dir) {
  sockaddr_un addr;
  const socklen_t len = socketAddress(dir, addr);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0;
  if (ok) {
    const char msg[] = "raise\n";
    [[maybe_unused]] ssize_t n = write(fd, msg, sizeof msg - 1);
  }
  close(fd);
  return ok;
}

InstanceLock& programInstanceLock() {
  static InstanceLock lock;
  return lock;
}

bool pollRaiseRequest() { return programInstanceLock().pollRaise(); }

}  // namespace kt
