/*
 * Gives tests a scratch folder, byte-exact file access and a log recorder; folder and recorder
 * undo their effect when they go out of scope.
 */
#include "framework/tests/fxltesthelp.h"

#include <atomic>
#include <unistd.h>

namespace fxltest {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = fs::temp_directory_path() /
          ("kt_fxl_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  // Process numbers get reused, so a folder left by an earlier run may still hold files.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload doesn't throw on failure; an exception leaving a destructor would end
  // the program.
  fs::remove_all(path_, ec);
}

void writeFile(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

LogCapture::LogCapture() {
  previous_ = setFxlLogSink([this](std::string_view l) { lines.emplace_back(l); });
}
LogCapture::~LogCapture() { setFxlLogSink(previous_); }

}  // namespace fxltest
