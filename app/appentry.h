#pragma once
// Program entry: the command-line actions, the user folders with the default
// files copied into them, and the error-log check. The folders come from
// platform/paths.h; every routine here takes them as arguments so tests run
// against temporary folders.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

constexpr int32_t productId() { return 270; }

// "/install" and "/uninstall" as the first argument (exactly, with case) end
// the program at once: this platform registers no playback components.
bool isEndAtOnceArgument(const std::vector<std::string>& args);

// "/install" on Linux: the program joins its user's desktop menu where it
// lies. The desktop entry of the data folder ("desktop/kartentisch.desktop")
// goes to <xdgDataHome>/applications with the executable's full path, the icon
// to <xdgDataHome>/icons/hicolor/256x256/apps. Returns what failed, empty
// when both are in place.
std::string installForUser(const std::filesystem::path& executable, const std::filesystem::path& dataFolder,
                           const std::filesystem::path& xdgDataHome);
// The desktop entry `entry` starting `executable`: its Exec line names the
// file, quoted as desktop entries quote.
std::string desktopEntryFor(const std::string& entry, const std::filesystem::path& executable);

struct TDefaultFile {
  const char* target;  // in the user data folder
  const char* source;  // below the program folder
};
// The files the user data folder must hold, in copy order.
extern const TDefaultFile kDefaultFiles[7];

struct TUserFolderReport {
  bool usable = false;               // both folders exist and can be written
  std::vector<std::string> copied;   // targets copied this start
  std::string error;                 // the message shown when not usable
};

// Creates the user data and saved-games folders when missing and copies each
// default file that is missing there (a missing source is skipped silently).
// A folder that cannot be made or written gives one error text; the program
// then starts without saving anything.
TUserFolderReport prepareUserFolders(const std::filesystem::path& programFolder,
                                     const std::filesystem::path& userDir,
                                     const std::filesystem::path& savesDir);
// Opens "errors.txt" of the user folder for appending (creating it); failures are ignored.
bool checkErrorLog(const std::filesystem::path& userDir);

// Whether the user folder could be prepared at this start; files the program
// writes at exit (dialog states, highscores, test saves) are skipped when not.
bool userFoldersUsable();
void setUserFoldersUsable(bool usable);

// A person at the window gets new cards every start. KARTENTISCH_SEED=n (the
// text `seedText`, null when unset) deals from seed n instead, so the window
// tests are repeatable and a reported game can be replayed; headless runs keep
// the fixed seed unless one is given. A text that is not a number is ignored
// with a line on stderr. Returns the seed of the game stream.
uint64_t seedTheDeals(const char* seedText, bool headless);
