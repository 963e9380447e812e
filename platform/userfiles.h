#pragma once
// The one rule for the files in the user's folder. A file that cannot be read
// as a whole is set aside as "<name>.bad" (an older one of that name is
// replaced), one line naming the file and the reason goes to "errors.txt",
// and the shipped default takes its place. Nothing else of the user's is
// touched. Loaders hand their parser in and get a value back; they never
// throw for a bad file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kt {

// Checks the bytes and takes them over when sound; returns the empty text
// then, else the reason they were refused (nothing may be kept from them).
using UserFileParser = std::function<std::string(std::string_view bytes)>;

enum class UserFileResult {
  loaded,     // the user's file was read
  defaulted,  // the shipped default was read (copied in, or put in place of a bad file)
  missing,    // neither the user's file nor a sound default was there
};

// Reads `file`. A missing file is first copied from `defaultFile` (when one
// is given and exists; in a folder that does not exist or cannot be written
// the default is read where it lies). A file that cannot be opened or that `parse` refuses
// is set aside and replaced by the default, which is then parsed; a refused
// default is logged too and gives `missing`.
// Files larger than `maxBytes` are refused unread.
constexpr std::uintmax_t kUserFileMaxBytes = 16u << 20;
UserFileResult loadUserFile(const std::filesystem::path& file, const std::filesystem::path& defaultFile,
                            const UserFileParser& parse, std::uintmax_t maxBytes = kUserFileMaxBytes);

// Renames `file` to "<file>.bad" (replacing an older one) and logs one line.
// False when the rename failed (the line says so).
bool setAsideUserFile(const std::filesystem::path& file, std::string_view reason);

// Appends one line (with date and time) to the log of user-file problems.
void logUserFileLine(std::string_view line);
// Where those lines go: the program points it at its "errors.txt"; until then
// (tools, tests) they go to the terminal.
void setUserFileLog(const std::filesystem::path& logFile);
std::filesystem::path userFileLog();

// Removes leftovers of interrupted writes ("*.tmp") directly in `folder`;
// returns how many went.
int removeStaleTemporaries(const std::filesystem::path& folder);

// Writes bytes to path through a temporary file beside it and a rename: a
// crash or a full disk leaves either the old file or the new one. False when
// any step fails; the previous file is then untouched.
bool writeUserFile(const std::filesystem::path& path, std::string_view bytes);

// The two halves of writeUserFile, for files that must change together: the
// new contents go to "<path>.tmp"; the commit renames it over the file.
std::filesystem::path userFileTemp(const std::filesystem::path& path);
bool writeUserFileTemp(const std::filesystem::path& path, std::string_view bytes);
bool commitUserFile(const std::filesystem::path& path);

// Tests only: called after the temporary file is complete and before the
// rename; returning false stops there, as if the process had been killed.
void setUserFileBeforeRename(std::function<bool(const std::filesystem::path& temp)> hook);

}  // namespace kt
