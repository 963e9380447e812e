// Writes the default state files of the framework's two option dialogs,
// "fxlopt.dco" and "fxlgraph.dco", into <data>/flexel/. The program copies them
// into the user data folder on first use. They hold the dialogs as the framework
// builds them, with the graphics and sound dialog's choices set to a windowed
// start at the first window size, standard detail, and sound and speech on.
//
//   dialogdefaults <data folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/dialogsystem.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dialogdefaults <data folder>\n");
    return 2;
  }
  const fs::path out = fs::path(argv[1]) / "flexel";
  fs::create_directories(out);

  TFXLDialogSystem s;
  // The lists are filled on every start from the display; the state file keeps
  // only their chosen entries.
  s.buildFrameworkDialogs("kartentisch", {}, {});
  TFXLDialogModel& m = s.model;
  const int gd = s.ids.graphicsDialog;
  using namespace fxlopt;
  s.applySafeStart(false, 1);                   // windowed, first window size
  m.setTopIndex(gd, s.ids.i_g_lbfull, 1);
  m.setTopIndex(gd, gTextureQuality, 2);        // "Standard"
  m.setTopIndex(gd, gDetail, 3);                // "Standard"
  m.setTopIndex(gd, gEffects, 4);               // "Alle"
  m.setTopIndex(gd, gEffectsDetail, 2);         // "Standard"
  m.setTopIndex(gd, gSpeechVolume, 6);          // "Ein (100%)"
  m.setTopIndex(gd, gEffectsVolume, 6);
  m.setTopIndex(gd, gMusicVolume, 4);           // "Ein (60%)"
  m.setTopIndex(gd, gMusicTitle, 1);            // "Gemischt"
  m.selectPage(gd, gTabFrame, 1);
  m.selectPage(s.ids.optionsDialog, tabFrame, 1);

  for (const auto& [dialog, name] : {std::pair{s.ids.optionsDialog, "fxlopt.dco"},
                                     std::pair{gd, "fxlgraph.dco"}}) {
    std::ofstream f(out / name, std::ios::binary | std::ios::trunc);
    f << s.files.stateText(dialog);
    if (!f) {
      std::fprintf(stderr, "dialogdefaults: cannot write %s\n", (out / name).c_str());
      return 1;
    }
  }
  return 0;
}
