#include "platform/paths.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <unistd.h>

namespace kt {

namespace {
std::optional<fs::path> dataOverride;

// The program does not move while it runs: look it up once.
const fs::path& executableFile() {
  static const fs::path file = [] {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() / "kartentisch" : exe;
  }();
  return file;
}

fs::path executableDir() { return executableFile().parent_path(); }

fs::path homeDir() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::temp_directory_path();
}

fs::path xdgDir(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  if (v && *v) return fs::path(v);
  return homeDir() / fallback;
}
}  // namespace

fs::path dataDir() {
  if (dataOverride) return *dataOverride;
  if (const char* env = std::getenv("KARTENTISCH_DATA"); env && *env) return fs::path(env);
  // Asked for every file the program reads: the folders are looked at once.
  static const fs::path installed = [] {
    const fs::path beside = executableDir() / "data";
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside;
    return executableDir() / ".." / "share" / "kartentisch" / "data";
  }();
  return installed;
}

void setDataDir(const fs::path& dir) { dataOverride = dir; }

fs::path fromWindowsName(std::string_view name) {
  fs::path out;
  std::string part;
  for (char c : name) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) out /= part;
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) out /= part;
  return out;
}

fs::path dataPath(std::string_view name) {
  while (!name.empty() && (name.front() == '\\' || name.front() == '/')) name.remove_prefix(1);
  for (std::string_view prefix : {"data\\", "data/"})
    if (name.substr(0, prefix.size()) == prefix) name.remove_prefix(prefix.size());
  return dataDir() / fromWindowsName(name);
}

fs::path xdgDataHome() { return xdgDir("XDG_DATA_HOME", ".local/share"); }
fs::path userDataDir() { return xdgDataHome() / "kartentisch"; }
fs::path executablePath() { return executableFile(); }
fs::path savedGamesDir() { return userDataDir() / "saves"; }
fs::path tempDir() { return xdgDir("XDG_CACHE_HOME", ".cache") / "kartentisch"; }

}  // namespace kt
