#pragma once
// Dialog state files (".dco"): what the user changed in a dialog (check boxes,
// chosen list entries, edit fields) survives from one run to the next in one
// small text file per dialog. The framework's two option dialogs are kept in
// "fxlopt.dco" and "fxlgraph.dco" and turned into the option record appopt.
// The raw dialog image stores one dialog record byte for byte.
//
// State file: fields each ending with "|": "*|", the dialog number, then per
// element ">|", its number, enabled, visible, caption, checked, activeFlag,
// SelIndex, TopIndex, the entry count n, n entries each ending with "<", and a
// closing "|". Example: *|7|>|1|1|1|Ton|1|0|0|0|0||
// "|", "<" and ">" typed into a text are written as the byte 1 followed by
// "p", "l" or "g" (and the byte 1 itself as 1 1), so every later element still
// reads back; files without these characters are unchanged by this.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/builtindialogs.h"
#include "framework/dialogmodel.h"
#include "framework/gfxbase.h"  // TFXLColor


// "RRGGBBAA" as decimal pairs divided by 99, padded with "0" to eight characters;
// nothing when a pair is not a decimal number.
std::optional<TFXLColor> parseColor(std::string_view text);

// The framework's option record.
struct TFXLOptions {
  int32_t rotationSpeeds[3] = {550, 200, 50};
  std::string fontName = "Arial";
  // White until the options dialog is read, as its own defaults are.
  TFXLColor textColor{1, 1, 1, 1}, highlightTextColor{1, 1, 1, 1}, disabledTextColor{1, 1, 1, 1};
  TFXLColor inactiveDialogColor{0, 0.3535f, 0.4545f, 0.7071f}, dialogColor{0, 0, 0.3333f, 0.8081f};
  TFXLColor borderColor3{0, 0.3535f, 0.4545f, 0.7071f}, borderColor4{0, 0, 0.3333f, 0.8081f};
  TFXLColor elementBackColor{0, 0, 0.3333f, 0.8081f};
  int32_t windowStyle = 1;     // TFXLWindowStyle 1..4
  int32_t highlightStyle = 1;  // 1..4
  float symbolWidthFactor = 1.1f;
  std::string frameworkFolder = "data\\flexel";
  int32_t windowWidth = 640, windowHeight = 480, windowLeft = 0, windowTop = 0;
  uint8_t effectShadows = 0, effectSoftShadows = 0, effectReflection = 0;
  uint8_t fullscreenOn = 0;
  int32_t windowSizeIndex = 0;
  int32_t resolutionIndex = 0;
  int32_t textureQuality = 2;
  int32_t detailLevel = 3;  // 1..5
  int32_t speechVolumeStep = 1, effectsVolumeStep = 1, musicVolumeStep = 1;  // 1 loudest .. 6 off
  int32_t musicTitle = 0;
  int32_t effectsDetail = 2;
  uint8_t effectsDetailLow = 0, effectsDetailMid = 1;
  // The settings as last applied.
  int32_t appliedDisplayKey = -1, appliedMusicTitle = -1, appliedSoundKey = -1;
  int32_t appliedSpeechStep = 1, appliedEffectsStep = 1, appliedMusicStep = 1;
  int32_t displayKey = 0, soundKey = 0;
};

class TFXLStateFiles {
 public:
  TFXLStateFiles(TFXLDialogModel& model, TFXLFrameworkIds& ids);

  // The user data folder and the data folder of the shipped defaults (by default
  // kt::userDataDir() and kt::dataDir()).
  void setFolders(std::filesystem::path userDir, std::filesystem::path dataDir);

  void saveDialogState(int dialog, const std::filesystem::path& fileName);
  void loadDialogState(int dialog, const std::filesystem::path& fileName, int page);
  void saveDialogStates();
  void loadDialogStates();
  void saveFrameworkDialogs();
  void loadFrameworkDialogs();
  // The raw dialog record; load throws std::runtime_error for a missing, short or
  // inconsistent file.
  void saveDialogImage(int dialog, const std::filesystem::path& fileName) const;
  void loadDialogImage(int dialog, const std::filesystem::path& fileName);

  void applyOptions(bool fromDialogs);
  void restoreWindowOptions();
  void showGraphicsPage();
  void showSoundPage();
  bool softShadowsOn() const;

  // The state-file text of a dialog, and reading one into a dialog: the empty
  // text when it was taken over, else the reason and the dialog is unchanged.
  // A missing or damaged state file on disk is replaced by the shipped default
  // (the damaged one set aside as "<name>.bad").
  std::string stateText(int dialog) const;
  std::string readStateText(int dialog, std::string_view text, int page);

  TFXLOptions appopt;
  uint8_t effectsUnavailable = 0;

  // Hooks: the dialog titled "Letzter Stich" is not saved while Tolb is played;
  // the main dialog (the program's title) and "Internetspiel" are not restored.
  std::function<bool()> playingTolb;
  std::string programTitle;
  // The main dialog by id, once the application has built it: an options
  // dialog may carry the program's title too and is restored all the same.
  int32_t mainDialog = 0;
  std::function<void(int width, int height, int left, int top)> placeWindow;
  std::function<void()> probeGL;  // while running
  std::function<bool()> isRunning;

 private:
  std::filesystem::path userPath(const std::filesystem::path& fileName) const;
  std::filesystem::path settingsPath(int dialog) const;
  std::filesystem::path frameworkPath(const char* name) const;
  TFXLColor colorOf(int e, std::string_view fallback);
  int intOf(int e, int fallback);

  TFXLDialogModel& m_;
  TFXLFrameworkIds& ids_;
  std::filesystem::path userDir_, dataDir_;
  bool foldersSet_ = false;
};
