/*
 * Builds the framework's own dialogs and writes start-up settings into them. The controls in the
 * model hold the settings, so the build has to come first: until a dialog has an id of 1 or more,
 * the setters do nothing and the folder caption reads as empty.
 */
#include "framework/dialogsystem.h"

void TFXLDialogSystem::buildFrameworkDialogs(std::string_view programName,
                                             const std::vector<TFXLDisplayMode>& modes,
                                             const std::vector<TFXLDisplayMode>& windowSizes) {
  if (ids.errorDialog >= 1) return;  // built once
  buildMessageDialogs(model, texts, programName, ids);
  buildFrameworkMenus(model, ids, modes, windowSizes);
}

// The leading :: is needed: a plain relayout would find this three-argument member and not
// compile.
void TFXLDialogSystem::relayout(bool remember, int dialog, bool centre) {
  ::relayout(model, shape, remember, dialog, centre, ids.messageDialog);
}

// Doesn't check the dialog id itself; both callers do so first.
void TFXLDialogSystem::setScreenMode(bool fullscreen) {
  using namespace fxlopt;
  const int gd = ids.graphicsDialog;
  model.setChecked(gd, gWindowed, !fullscreen);
  model.setChecked(gd, gFullscreen, fullscreen);
  model.enableMembers(gd, gWindowed, !fullscreen);
  model.enableMembers(gd, gFullscreen, fullscreen);
}

void TFXLDialogSystem::applyGraphicsChoice(int fullScreenMode, bool shadows, bool softShadows,
                                           int detail3D, int effectsDetail) {
  using namespace fxlopt;
  const int gd = ids.graphicsDialog;
  if (gd < 1) return;
  // With -1 only the screen mode changes; the effect boxes and detail lists keep their values.
  if (fullScreenMode < 0) {
    setScreenMode(false);
    return;
  }
  setScreenMode(true);
  model.setTopIndex(gd, ids.i_g_lbfull, fullScreenMode + 1);  // entry k + 1 is mode k
  model.setChecked(gd, gShadows, shadows);
  model.setChecked(gd, gReflection, shadows);
  // Soft shadows need shadows: false and true give an unchecked box.
  model.setChecked(gd, gSoftShadows, shadows && softShadows);
  model.setTopIndex(gd, gTextureQuality, 2);  // "Standard"
  model.setTopIndex(gd, gDetail, detail3D);
  model.setTopIndex(gd, gEffectsDetail, effectsDetail);
}

void TFXLDialogSystem::applySafeStart(bool reducedEffects, int windowEntry) {
  using namespace fxlopt;
  const int gd = ids.graphicsDialog;
  if (gd < 1) return;
  setScreenMode(false);
  model.setTopIndex(gd, gWindowSizeList, windowEntry);
  // Without reduced effects, the effect and detail choices stay as they were.
  if (!reducedEffects) return;
  for (int e : {gShadows, gReflection, gSoftShadows}) model.setChecked(gd, e, false);
  model.setTopIndex(gd, gTextureQuality, 2);
  model.setTopIndex(gd, gDetail, 3);
  model.setTopIndex(gd, gEffectsDetail, 1);
}

std::string TFXLDialogSystem::folderCaption() const {
  if (ids.optionsDialog < 1) return {};
  return model.readCaption(ids.optionsDialog, fxlopt::frameworkFolder);
}

// Before the options dialog exists, the text is dropped, not kept for later.
void TFXLDialogSystem::setFolderCaption(std::string_view text) {
  if (ids.optionsDialog >= 1) model.setCaption(ids.optionsDialog, fxlopt::frameworkFolder, text);
}
