/*
 * Loads a user's file through the caller's parser, falls back on a shipped default, and writes
 * user files by way of a temporary. The parser returns an empty string to accept the text, or else
 * the reason, which goes into the log. A refused file is renamed to .bad before the default is
 * copied in. Default copies and writes both go to a .tmp name first and are renamed when complete.
 * The log path and the rename hook are settings for the whole process.
 */
#include "platform/userfiles.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

#include "platform/fileio.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace kt {
namespace {

std::function<bool(const fs::path&)>& beforeRename() {
  // Built on first use, so it does not depend on the order in which other files' statics are set
  // up. Empty means that renames go ahead unasked.
  static std::function<bool(const fs::path&)> hook;
  return hook;
}

fs::path& logOverride() {
  static fs::path path;
  return path;
}

std::string timestamp() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
  return buf;
}

// Text for a log line: control bytes are shown as codes, so a damaged name
// never breaks the log's lines.
std::string printable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 names readable; a line feed becomes
    // \x0A.
    if (u >= 32 && u != 127) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    }
  }
  // Counted after the codes are put in, so the result is at most 303 bytes long.
  if (out.size() > 300) out = out.substr(0, 300) + "...";
  return out;
}

bool readBytes(const fs::path& file, std::string& bytes, std::uintmax_t maxBytes, bool& tooLarge) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  // Tells the caller which reason to log. The size is checked before any content is read, so an
  // oversized file costs no memory.
  tooLarge = !ec && size > maxBytes;
  if (ec || tooLarge) return false;
  std::vector<uint8_t> raw;
  if (!readWholeFile(file, raw)) return false;
  bytes.assign(raw.begin(), raw.end());
  return true;
}

}  // namespace

void setUserFileLog(const fs::path& logFile) { logOverride() = logFile; }

fs::path userFileLog() { return logOverride(); }

void logUserFileLine(std::string_view line) {
  const std::string text = timestamp() + " " + printable(line);
  const fs::path log = userFileLog();
  if (log.empty()) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return;
  }
  // Opened anew for each line, so the line is handed over when the stream closes on return.
  std::ofstream out(log, std::ios::binary | std::ios::app);
  out << text << "\r\n";
}

bool setAsideUserFile(const fs::path& file, std::string_view reason) {
  fs::path bad = file;
  bad += ".bad";
  std::error_code ec;
  // The earlier bad copy may be a folder with contents, which a plain remove would refuse. The
  // rename sets ec again, so the test below sees only the rename's outcome.
  fs::remove_all(bad, ec);  // keeps only the last bad copy
  fs::rename(file, bad, ec);
  const std::string name = file.filename().string();
  if (ec) {
    logUserFileLine(name + ": " + std::string(reason) + "; it could not be set aside (" + ec.message() + ")");
    return false;
  }
  logUserFileLine(name + ": " + std::string(reason) + "; set aside as " + bad.filename().string() +
                  ", the default is used");
  return true;
}

namespace {

// The default goes in under a name of this process's own and is renamed into
// place whole: another program starting at the same moment must never read a
// half-written copy and set it aside as damaged.
bool copyDefaultWhole(const fs::path& defaultFile, const fs::path& file) {
  fs::path part = file;
  // For process 4711, t.txt gives t.txt.4711.tmp. The ending lets removeStaleTemporaries() find a
  // copy that was cut off.
  part += "." + std::to_string(::getpid()) + ".tmp";
  std::error_code ec;
  const bool copied = fs::copy_file(defaultFile, part, fs::copy_options::overwrite_existing, ec) && !ec;
  if (copied) fs::rename(part, file, ec);
  if (!copied || ec) {
    std::error_code ignored;
    fs::remove(part, ignored);
    return false;
  }
  return true;
}

}  // namespace

// One load can call parse twice, first with the damaged file and then with the default, so a
// parser should leave its target untouched until it accepts the text.
UserFileResult loadUserFile(const fs::path& file, const fs::path& defaultFile, const UserFileParser& parse,
                            std::uintmax_t maxBytes) {
  bool tooLarge = false;
  std::error_code ec;
  const bool haveDefault = !defaultFile.empty() && fs::is_regular_file(defaultFile, ec);
  bool copied = false;
  // exists() follows links, so a link to nothing looks missing. The second test sends it on to be
  // set aside as not a regular file.
  if (!fs::exists(file, ec) && !fs::is_symlink(file, ec)) {
    if (!haveDefault) return UserFileResult::missing;
    copied = copyDefaultWhole(defaultFile, file);
    if (!copied) {
      // A folder that cannot be written: the default is read where it lies.
      std::string bytes;
      if (readBytes(defaultFile, bytes, maxBytes, tooLarge) && parse(bytes).empty()) return UserFileResult::defaulted;
      return UserFileResult::missing;
    }
  }
  std::string bytes;
  std::string why;
  // Tested before reading, so a folder or a pipe is not opened.
  if (!fs::is_regular_file(file, ec))
    why = "not a regular file";
  else if (!readBytes(file, bytes, maxBytes, tooLarge))
    why = tooLarge ? "larger than " + std::to_string(maxBytes) + " bytes" : "cannot be read";
  else
    why = parse(bytes);
  if (why.empty()) return copied ? UserFileResult::defaulted : UserFileResult::loaded;

  // The refused text came from the default, so keeping it as .bad would blame the user's file.
  if (copied) {
    // The shipped default itself is refused: leave it out of the user's folder.
    fs::remove(file, ec);
    logUserFileLine(defaultFile.filename().string() + ": the shipped default is refused: " + why);
    return UserFileResult::missing;
  }
  setAsideUserFile(file, why);
  if (!haveDefault) return UserFileResult::missing;
  // If setting aside failed, the bad file still stands here and is not overwritten. The result of
  // the copy is not needed, because the default is read from its shipped place below.
  if (!fs::exists(file, ec)) copyDefaultWhole(defaultFile, file);
  std::string fallback;
  if (!readBytes(defaultFile, fallback, maxBytes, tooLarge)) return UserFileResult::missing;
  if (const std::string again = parse(fallback); !again.empty()) {
    logUserFileLine(defaultFile.filename().string() + ": the shipped default is refused: " + again);
    return UserFileResult::missing;
  }
  return UserFileResult::defaulted;
}

int removeStaleTemporaries(const fs::path& folder) {
  std::error_code ec;
  int removed = 0;
  // increment(ec) reports errors instead of throwing. A folder that cannot be opened gives 0.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".tmp") continue;
    // A separate code, so trouble with one entry does not end the walk.
    std::error_code rec;
    if (!it->is_regular_file(rec)) continue;
    if (fs::remove(p, rec)) ++removed;
  }
  return removed;
}

void setUserFileBeforeRename(std::function<bool(const fs::path& temp)> hook) { beforeRename() = std::move(hook); }

fs::path userFileTemp(const fs::path& path) {
  // The ending is added, not exchanged: a.dat and a.txt keep separate temporaries.
  fs::path temp = path;
  temp += ".tmp";
  return temp;
}

bool writeUserFileTemp(const fs::path& path, std::string_view bytes) {
  const fs::path temp = userFileTemp(path);
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  // A full disk may show only when the buffer is flushed or the file closed, so all three results
  // count. They are gathered before the test so that the file is closed in each case.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  const bool flushed = std::fflush(f) == 0;
  const bool closed = std::fclose(f) == 0;
  if (!written || !flushed || !closed) {
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// Expects a complete temporary from writeUserFileTemp() for the same path.
bool commitUserFile(const fs::path& path) {
  const fs::path temp = userFileTemp(path);
  // A hook that returns false acts like an interruption at this point: the temporary stays and the
  // old file is unchanged.
  if (beforeRename() && !beforeRename()(temp)) return false;
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

bool writeUserFile(const fs::path& path, std::string_view bytes) {
  // A failed write skips the commit, so the old file stays in place.
  return writeUserFileTemp(path, bytes) && commitUserFile(path);
}

}  // namespace kt
