#pragma once
// Shared by the framework's tests: a fresh temporary folder and file helpers.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "framework/fxllog.h"

namespace fxltest {

namespace fs = std::filesystem;

// A folder below the system's temporary folder, removed at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }

 private:
  fs::path path_;
};

void writeFile(const fs::path& p, std::string_view bytes);
std::string readFile(const fs::path& p);

// Captures the framework's log lines while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> lines;

 private:
  std::function<void(std::string_view)> previous_;
};

}  // namespace fxltest
