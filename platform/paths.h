#pragma once
// Where files live. Names in the program are written Windows-style
// ("\data\flexel\x"); dataPath() turns them into real paths below the data folder.
#include <filesystem>
#include <string_view>

namespace kt {

namespace fs = std::filesystem;

// The program's data folder: $KARTENTISCH_DATA, else data/ beside the
// executable, else ../share/kartentisch/data.
fs::path dataDir();
void setDataDir(const fs::path& dir);  // tests and tools

// A data file named Windows-style, relative to the data folder. A leading
// "\data\" or "data\" is dropped since dataDir() already is that folder.
fs::path dataPath(std::string_view windowsName);

// Converts a Windows-style relative name ("a\b\c.txt") to a relative path.
fs::path fromWindowsName(std::string_view windowsName);

// $XDG_DATA_HOME (default ~/.local/share): where the desktop looks for the
// user's own programs and icons.
fs::path xdgDataHome();
// $XDG_DATA_HOME/kartentisch (default ~/.local/share/kartentisch).
fs::path userDataDir();
// The running executable, absolute.
fs::path executablePath();
// saves/ inside the user data folder.
fs::path savedGamesDir();
// $XDG_CACHE_HOME/kartentisch (default ~/.cache/kartentisch).
fs::path tempDir();

}  // namespace kt

namespace kt {

// Tools (self-play, the network match, generators that run the game) work in
// folders of their own, so they never read or write the user's files: for
// the tool's run the user data and cache folders lie below a fresh folder
// that goes again at the end. "--user-folder DIR" among the arguments (taken
// out of them) names a folder to use and keep instead.
class ToolFolders {
 public:
  ToolFolders(std::string_view tool, int& argc, char** argv);
  ~ToolFolders();
  ToolFolders(const ToolFolders&) = delete;
  ToolFolders& operator=(const ToolFolders&) = delete;
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
  bool removeAtEnd_ = false;
};

}  // namespace kt
