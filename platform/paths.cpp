/*
 * Works out where the program's files lie and translates Windows-style names into paths. The user
 * folders follow the XDG variables, which ToolFolders redirects for a tool's run, so it must be
 * built before a tool asks for them.
 */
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
    // If the link cannot be read, the current folder stands in for the program's own.
    return ec ? fs::current_path() / "kartentisch" : exe;
  }();
  return file;
}

fs::path executableDir() { return executableFile().parent_path(); }

fs::path homeDir() {
  const char* home = std::getenv("HOME");
  return home && *home ? fs::path(home) : fs::temp_directory_path();
}

// Read afresh at each call, so a changed variable counts at once. An empty variable is treated
// like an unset one.
fs::path xdgDir(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  if (v && *v) return fs::path(v);
  return homeDir() / fallback;
}
}  // namespace

fs::path dataDir() {
  // The override and the variable are checked at each call and only the installed folder is
  // remembered, so setDataDir() works even after the first lookup.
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
      // Empty parts are skipped: "\a\\b" becomes a/b, a relative path.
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
  // "\data\flexel\x" has lost its first backslash by now and becomes flexel\x here. The comparison
  // is case-sensitive.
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

namespace kt {

ToolFolders::ToolFolders(std::string_view tool, int& argc, char** argv) {
  // The option needs a value after it; as the last argument it is left in place.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string_view(argv[i]) != "--user-folder") continue;
    root_ = argv[i + 1];
    // Moves the closing null pointer down too: with four arguments and the option at 1, argv[3]
    // goes to 1 and the null to 2.
    for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
    argc -= 2;
    break;
  }
  if (root_.empty()) {
    root_ = fs::temp_directory_path() / (std::string("kartentisch-") + std::string(tool) + "-" + std::to_string(::getpid()));
    removeAtEnd_ = true;
  }
  std::error_code ec;
  fs::create_directories(root_ / "data", ec);
  fs::create_directories(root_ / "cache", ec);
  // Through the environment, so that programs the tool starts use them too.
  ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
}

ToolFolders::~ToolFolders() {
  if (!removeAtEnd_) return;
  // Errors are dropped here, since a destructor must not throw.
  std::error_code ec;
  fs::remove_all(root_, ec);
}

}  // namespace kt
