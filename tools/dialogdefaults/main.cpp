// Writes the default state files of every dialog into the data folder: the
// framework's two option dialogs, "flexel/fxlopt.dco" and "flexel/fxlgraph.dco",
// with the graphics and sound dialog's choices set to a windowed start at the
// first window size, standard detail, and sound and speech on; and every
// application dialog's "settings/di_<id>.dco" with the first start's settings,
// plus the options dialogs' standard rules "di_<id>_def.dco" and
// "di_<id>_def2.dco" (app/dialogdefaults.cpp holds the table). The program
// copies a missing one into the user data folder on first use.
//
//   dialogdefaults <data folder> <text-table folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogdefaults.h"
#include "app/nametables.h"
#include "framework/dialogcalls.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  // Never the user's own files: see ToolFolders.
  const kt::ToolFolders folders("dialogdefaults", argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: dialogdefaults <data folder> <text-table folder>\n");
    return 2;
  }
  const fs::path out = fs::path(argv[1]) / "flexel";
  const fs::path settings = fs::path(argv[1]) / "settings";
  fs::create_directories(out);
  fs::create_directories(settings);

  // The framework's lists are filled on every start from the display; the
  // state file keeps only their chosen entries.
  // Written for the Tolb edition, whose options carry the voice rows; the
  // other editions read them by their captions and skip what they lack.
  productEdition = TEdition{gkTolb, TGameGrid::none};
  auto ui = std::make_unique<TFXLDialogCalls>();
  buildDialogsWithoutWindow(*ui, argv[2]);
  TFXLDialogSystem& s = ui->dialogs;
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
  // The framework settings' value lists show their first entry rather than
  // an empty box.
  for (int e = 39; e <= 45; ++e) m.setTopIndex(s.ids.optionsDialog, e, 1);
  m.setTopIndex(s.ids.optionsDialog, highlightStyle, 1);
  // The shipped look: cream panels on the felt ("Texture") with dark-brown
  // text, a warmer brown where the pointer is, a faded one when disabled.
  m.setTopIndex(s.ids.optionsDialog, windowStyle, 4);
  m.setCaption(s.ids.optionsDialog, textColor, "22140799");
  m.setCaption(s.ids.optionsDialog, highlightTextColor, "54230499");
  m.setCaption(s.ids.optionsDialog, disabledTextColor, "43372999");
  applyDialogDefaults(*ui);

  for (const auto& [dialog, name] : {std::pair{s.ids.optionsDialog, "fxlopt.dco"},
                                     std::pair{gd, "fxlgraph.dco"}}) {
    std::ofstream f(out / name, std::ios::binary | std::ios::trunc);
    f << s.files.stateText(dialog);
    if (!f) {
      std::fprintf(stderr, "dialogdefaults: cannot write %s\n", (out / name).c_str());
      return 1;
    }
  }
  for (const TDefaultStateFile& file : defaultStateFiles(*ui)) {
    std::ofstream f(settings / file.name, std::ios::binary | std::ios::trunc);
    f << file.text;
    if (!f) {
      std::fprintf(stderr, "dialogdefaults: cannot write %s\n", (settings / file.name).c_str());
      return 1;
    }
  }
  return 0;
}
