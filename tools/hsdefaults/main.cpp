// Writes the default highscore file "hs.dat" into <data>/settings/: the lists
// exactly as the program's own reset fills them. The program copies it into
// the user data folder when that has none.
//
//   hsdefaults <data folder>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/highscores.h"
#include "core/userfile.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  // Never the user's own files: see ToolFolders.
  const kt::ToolFolders folders("hsdefaults", argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: hsdefaults <data folder>\n");
    return 2;
  }
  const fs::path out = fs::path(argv[1]) / "settings";
  fs::create_directories(out);
  // The empty places carry the text of "f_highscore_leer".
  coreServices().shell.fragment = [](std::string_view key) {
    return key == "f_highscore_leer" ? std::string("(leer)") : std::string();
  };
  cg.clear();
  resetHighscores(false);
  const std::string_view bytes(reinterpret_cast<const char*>(cg.highscoreTables), kHighscoreTablesSize);
  if (!kt::writeUserFile(out / "hs.dat", bytes)) {
    std::fprintf(stderr, "hsdefaults: %s cannot be written\n", (out / "hs.dat").c_str());
    return 1;
  }
  return 0;
}
