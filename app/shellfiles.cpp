/*
 * Clears the previous test's files, picks the first free number and saves the game through the
 * caller's function.
 */
#include "app/shellfiles.h"

#include <system_error>

namespace fs = std::filesystem;

int nextTestSaveNumber(const fs::path& folder, const std::string& code) {
  std::error_code ec;
  // Gaps are filled: with autosave1 and autosave3 present, the result is 2.
  int n = 1;
  while (fs::exists(folder / ("autosave" + std::to_string(n) + "." + code), ec)) ++n;
  return n;
}

TTestSave writeTestSave(const fs::path& folder, const std::string& code,
                        const std::function<bool(const std::string& name)>& save) {
  // Passing an error_code keeps a missing file or a failed rename from throwing.
  std::error_code ec;
  // Failed deletions and renames are ignored: the save itself reports.
  fs::remove(folder / ("test._" + code), ec);
  fs::remove(folder / ("test." + code), ec);
  TTestSave r;
  r.number = nextTestSaveNumber(folder, code);
  const std::string name = "autosave" + std::to_string(r.number);
  const fs::path leftover = folder / (name + "._" + code);
  if (fs::exists(leftover, ec)) fs::rename(leftover, folder / ("test._" + code), ec);
  r.path = folder / (name + "." + code);
  r.written = save(name);
  return r;
}
