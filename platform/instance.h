#pragma once
// One running copy per user: a lock file in the user data folder held with
// flock, and a Unix-domain socket on which the running copy hears a second
// start's request to bring its window to the front.
#include <filesystem>

namespace kt {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Becomes the running copy for `dir`; false when another copy holds it.
  bool acquire(const std::filesystem::path& dir);
  bool held() const { return lockFd_ >= 0; }
  // True once for every raise request received since the last call.
  bool pollRaise();
  void release();

  // A second start: asks the copy running for `dir` to come to the front.
  static bool requestRaise(const std::filesystem::path& dir);

 private:
  int lockFd_ = -1;
  int listenFd_ = -1;
};

// The program's own lock (held from the single-instance test to the end).
InstanceLock& programInstanceLock();
// Polled by the frame loop's message pump.
bool pollRaiseRequest();

}  // namespace kt
