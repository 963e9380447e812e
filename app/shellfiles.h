#pragma once
// The developer's numbered test saves. They are written to and counted in
// one folder, the saved-games folder of the user: the program folder is not
// the user's to write.
#include <filesystem>
#include <functional>
#include <string>

struct TTestSave {
  bool written = false;
  int number = 0;                // n of "autosave" + n
  std::filesystem::path path;    // the game file, "autosave" + n + "." + code
};

// The smallest n from 1 upward for which folder/"autosave" + n + "." + code
// does not exist.
int nextTestSaveNumber(const std::filesystem::path& folder, const std::string& code);

// Drops the previous test's "test." and "test._" files, moves a leftover
// dialog snapshot of the chosen number aside as "test._" + code, then saves
// the game under "autosave" + n with `save` (true when it worked).
TTestSave writeTestSave(const std::filesystem::path& folder, const std::string& code,
                        const std::function<bool(const std::string& name)>& save);

// The saved game a window closed during a single game leaves behind.
inline constexpr const char* kClosedGameName = "Autosave";
