/*
 * Covers the program's start: menu installation, the user folders and the seed of the cards. The
 * routines report by return value and leave exiting and message windows to the caller.
 * prepareUserFolders does not touch the shared usable flag, so its result reaches
 * userFoldersUsable through a call of setUserFoldersUsable. File-system calls take an error_code,
 * so a failed check or copy becomes a result, not an exception.
 */
#include "app/appentry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/paths.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "platform/userfiles.h"

namespace fs = std::filesystem;

const TDefaultFile kDefaultFiles[7] = {
    {"\\namecheck.txt", "\\data\\help\\namecheck.txt"},
    {"\\pfp.txt", "\\data\\pfp.txt"},
    {"\\brain.txt", "\\data\\brain.txt"},
    {"\\errors.txt", "\\errors.txt"},
    {"\\fxlopt.dco", "\\data\\flexel\\fxlopt.dco"},
    {"\\fxlgraph.dco", "\\data\\flexel\\fxlgraph.dco"},
    {"\\hs.dat", "\\data\\settings\\hs.dat"},
};

namespace {

bool g_usable = true;

bool ensureFolder(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  // create_directories also returns false when the folder is already there, so success is read
  // from ec and a second look. A plain file at dir gives false.
  fs::create_directories(dir, ec);
  return !ec && fs::is_directory(dir, ec);
}

// A folder can be written when a probe file can be made and removed in it.
bool writable(const fs::path& dir) {
  const fs::path probe = dir / ".write-probe";
  {
    std::ofstream f(probe, std::ios::binary | std::ios::trunc);
    if (!f) return false;
  }
  std::error_code ec;
  fs::remove(probe, ec);
  return true;
}

}  // namespace

bool isEndAtOnceArgument(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "/install" || args[0] == "/uninstall");
}

std::string desktopEntryFor(const std::string& entry, const std::filesystem::path& executable) {
  // Inside double quotes ", `, $ and \ take a backslash, which the entry's
  // string escaping doubles; a % is doubled as field codes are.
  std::string quoted = "\"";
  // A backslash gets three more before itself and ends as four; $ becomes \\$ and % becomes %%.
  // The path /opt/a$b/50% is written as "/opt/a\\$b/50%%".
  for (char c : executable.string()) {
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    if (c == '\\') quoted += "\\\\\\";
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string out;
  // A line beginning with Exec= is replaced whole, so arguments it had are dropped; TryExec= does
  // not match. A last line without a newline gains one.
  std::istringstream in(entry);
  std::string line;
  while (std::getline(in, line)) out += (line.rfind("Exec=", 0) == 0 ? "Exec=" + quoted : line) + "\n";
  return out;
}

std::string installForUser(const fs::path& executable, const fs::path& dataFolder, const fs::path& xdgDataHome) {
  // The entry is read before any folder is made, so a missing one leaves the user's folders
  // untouched.
  std::ifstream in(dataFolder / "desktop" / "kartentisch.desktop", std::ios::binary);
  if (!in) return "no desktop entry in " + (dataFolder / "desktop").string();
  std::stringstream entry;
  entry << in.rdbuf();
  const fs::path apps = xdgDataHome / "applications";
  const fs::path icons = xdgDataHome / "icons" / "hicolor" / "256x256" / "apps";
  if (!ensureFolder(apps) || !ensureFolder(icons)) return "cannot make the folders below " + xdgDataHome.string();
  if (!kt::writeUserFile(apps / "kartentisch.desktop", desktopEntryFor(entry.str(), executable)))
    return "cannot write " + (apps / "kartentisch.desktop").string();
  std::error_code ec;
  // A failure here leaves the menu entry written above in place.
  fs::copy_file(dataFolder / "desktop" / "kartentisch.png", icons / "kartentisch.png",
                fs::copy_options::overwrite_existing, ec);
  if (ec) return "cannot copy the icon to " + icons.string() + ": " + ec.message();
  return {};
}

TUserFolderReport prepareUserFolders(const fs::path& programFolder, const fs::path& userDir,
                                     const fs::path& savesDir) {
  TUserFolderReport r;
  if (!ensureFolder(userDir) || !writable(userDir) || !ensureFolder(savesDir) || !writable(savesDir)) {
    r.error = kt::cp(
        "Fehler: Speicherordner konnte nicht erstellt werden. Überprüfen Sie die Rechte des "
        "Benutzerordners.");
    return r;
  }
  r.usable = true;
  for (const TDefaultFile& f : kDefaultFiles) {
    const fs::path target = userDir / kt::fromWindowsName(f.target);
    std::error_code ec;
    // A file already there is kept, so the user's changes survive the next start. A failed copy
    // just stays out of r.copied; usable remains true.
    if (fs::exists(target, ec)) continue;
    const fs::path source = programFolder / kt::fromWindowsName(f.source);
    if (!fs::is_regular_file(source, ec)) continue;
    if (fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec) && !ec)
      r.copied.emplace_back(f.target);
  }
  return r;
}

bool checkErrorLog(const fs::path& userDir) {
  std::ofstream f(userDir / "errors.txt", std::ios::binary | std::ios::app);
  return static_cast<bool>(f);
}

bool userFoldersUsable() { return g_usable; }
void setUserFoldersUsable(bool usable) { g_usable = usable; }

uint64_t seedTheDeals(const char* seedText, bool headless) {
  if (seedText && *seedText) {
    char* end = nullptr;
    // strtoull tells overflow through errno, so it is cleared first. "42" reseeds with 42, "42x"
    // stops at x and is refused, and "-1" would wrap to the largest value, hence the test for a
    // leading minus.
    errno = 0;
    const unsigned long long seed = std::strtoull(seedText, &end, 10);
    if (errno == 0 && end && *end == '\0' && seedText[0] != '-') {
      kt::gameRandom().reseed(seed);
      return seed;
    }
    std::fprintf(stderr, "kartentisch: KARTENTISCH_SEED \"%s\" is not a number, ignored\n", seedText);
  }
  // Refused text ends up here too. A headless run leaves the generator as it stands and returns
  // the seed it already had.
  if (!headless) kt::seedRandomFromClock();
  return kt::gameRandom().seed();
}
