#pragma once
// Everything of the framework's dialog layer in one object that the application
// object owns: the dialog model, the text tables, the framework's own dialogs,
// message boxes, state files and the relayout to the screen shape.
#include <string>
#include <string_view>
#include <vector>

#include "framework/builtindialogs.h"
#include "framework/dialogmodel.h"
#include "framework/msgbox.h"
#include "framework/relayout.h"
#include "framework/statefiles.h"
#include "framework/texttables.h"

struct TFXLDialogSystem {
  TFXLDialogModel model;
  TFXLTextTables texts;
  TFXLFrameworkIds ids;
  TFXLScreenShape shape;
  TFXLMessageBoxes boxes{model, texts, ids, shape};
  TFXLStateFiles files{model, ids};

  // The constructor's steps: error and message dialogs, then the panels and the
  // two option dialogs.
  void buildFrameworkDialogs(std::string_view programName, const std::vector<TFXLDisplayMode>& modes,
                             const std::vector<TFXLDisplayMode>& windowSizes);
  // relayout(remember, dialog, centre) for this system's dialogs.
  void relayout(bool remember, int dialog, bool centre);
  void relayoutAll() { relayout(false, -1, false); }

  // The graphics dialog set to the start-up test's choice: the screen mode
  // boxes (fullScreenMode: index into the mode list, -1 none found), the effect
  // boxes and the detail lists.
  void applyGraphicsChoice(int fullScreenMode, bool shadows, bool softShadows, int detail3D,
                           int effectsDetail);
  // A safe start: windowed at the given window-size entry; reduced effects
  // also switches the effects off and lowers the detail.
  void applySafeStart(bool reducedEffects, int windowEntry);
  // The options dialog's framework-folder edit ("first" marks a first start).
  std::string folderCaption() const;
  void setFolderCaption(std::string_view text);

 private:
  void setScreenMode(bool fullscreen);
};
