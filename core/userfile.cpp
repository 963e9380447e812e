/*
 * Writes a user file by filling a .tmp sibling and renaming it over the target, so a failed write
 * leaves the old file as it was.
 */
#include "core/userfile.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace kt {
namespace {
std::function<bool(const std::filesystem::path&)>& beforeRename() {
  static std::function<bool(const std::filesystem::path&)> hook;
  return hook;
}
}  // namespace

void setUserFileBeforeRename(std::function<bool(const std::filesystem::path& temp)> hook) {
  beforeRename() = std::move(hook);
}

bool writeUserFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    // All three results are taken before the test, so the file is closed even after a short write;
    // buffered bytes may fail only at fflush or fclose.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const bool flushed = std::fflush(f) == 0;
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // A hook returning false stops here: path stays untouched and the .tmp file remains.
  if (beforeRename() && !beforeRename()(temp)) return false;
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace kt
