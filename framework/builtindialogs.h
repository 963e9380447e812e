#pragma once
// The framework's own seven dialogs: error dialog, message box, first panel, hint
// panel, window panel, options dialog and graphics and sound dialog. Their dialog
// and element numbers follow from the order of creation and are fixed, since the
// dialog state files store element states by number.
//
// Choice lists normally get their arrows and picture as the next elements. In
// these dialogs they are added after all listed elements instead, so the listed
// numbers stay what the state files and the option reader expect.
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialogmodel.h"

class TFXLTextTables;

// Ids the framework keeps for its dialogs and their key elements.
struct TFXLFrameworkIds {
  int errorDialog = 0, errorText = 0, errorOk = 0;
  int messageDialog = 0, messageText = 0;
  int msgButtonLeft = 0, msgButtonCenter = 0, msgButtonRight = 0;
  int firstPanel = 0;
  int hintDialog = 0, hintText = 0;
  int windowPanel = 0, fpsLabel = 0, devLabel = 0;
  int optionsDialog = 0, graphicsDialog = 0;
  int i_g_lbfull = 0;  // the graphics dialog's full-screen mode list
};

struct TFXLDisplayMode {
  int width = 0, height = 0, bits = 0;
};

// Element numbers of the two option dialogs that the option reader and the
// element activation use.
namespace fxlopt {
// options dialog
constexpr int tabFrame = 2, fontName = 11, textColor = 12, highlightTextColor = 13,
              disabledTextColor = 14, borderColor1 = 15, borderColor2 = 16, frameworkFolder = 17,
              charSpacing = 18, fpsValue = 30, windowWidth = 23, windowHeight = 24, windowLeft = 25,
              windowTop = 26, apply = 47, graphicsButton = 48, glInfo = 49, back = 50,
              rotation1 = 53, rotation2 = 54, rotation3 = 55, borderColor3 = 61, borderColor4 = 62,
              elementBackColor = 63, windowStyle = 64, highlightStyle = 65, pageFont = 66,
              pageBorder = 67;
// graphics and sound dialog
constexpr int gBack = 2, gFullscreenList = 3, gWindowed = 5, gFullscreen = 6, gModeGroup = 7,
              gWindowSizeList = 8, gApply = 9, gTextureQuality = 12, gDetail = 14, gEffects = 16,
              gEffectsDetail = 18, gSpeechVolume = 21, gEffectsVolume = 23, gMusicVolume = 25,
              gMusicTitle = 27, gTabFrame = 29, gShadows = 30, gReflection = 31, gSoftShadows = 32;
}  // namespace fxlopt

inline constexpr std::string_view kFpsCaption = "FPS:";

// Constructor step: the error dialog and the message-box dialog. The text tables
// are not loaded yet, so their fragments are empty.
void buildMessageDialogs(TFXLDialogModel& model, const TFXLTextTables& texts,
                         std::string_view programName, TFXLFrameworkIds& ids);

// Constructor step: first panel, hint panel, window panel (shown at once), the
// options dialog and the graphics and sound dialog. modes fill the full-screen
// list ("%d x %d, %d"), windowSizes the window-size list.
void buildFrameworkMenus(TFXLDialogModel& model, TFXLFrameworkIds& ids,
                         const std::vector<TFXLDisplayMode>& modes,
                         const std::vector<TFXLDisplayMode>& windowSizes);

// Refills the full-screen list with "W x H, B Bit" per display mode.
void fillFullscreenModes(TFXLDialogModel& model, const TFXLFrameworkIds& ids,
                         const std::vector<TFXLDisplayMode>& modes);

// Start-up, after evInit: the three answer buttons of the message box.
void addMessageButtons(TFXLDialogModel& model, TFXLFrameworkIds& ids);

// A window size as the list shows it: "1280 x 800 (16:10)".
std::string windowSizeText(int width, int height);
