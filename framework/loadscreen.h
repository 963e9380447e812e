#pragma once
// The loading screen, the framework's own textures and the picture
// primitives (drawImage, drawVerticalBar, drawTextureStrip). Screen units:
// 807 x 607 for the window, origin top left, y down; the pictures lie in the
// plane at depth 1.5, 637 units per OpenGL unit for positions, 639 for sizes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/fonts.h"

// The images the dialog renderer draws for element parts (icon-sheet cells).
struct TFXLElementImages {
  int32_t button = 1, plainButton = 0;
  int32_t checkOff = 6, checkOn = 7;
  int32_t listArrowPrev = 26, listArrowNext = 27;
  int32_t choiceArrowPrev = 24, choiceArrowNext = 25;
  int32_t knob = 5;
  int32_t sortBySuit = 14, sortByRank = 15;  // the sort glyphs' pictures
  // Picture styles 1..29 (0 unused); -1 where a style has no entry.
  std::array<int32_t, 30> style{};
};

// The fixed table the framework textures install.
TFXLElementImages standardElementImages();

// One picture of the loading screen, as drawImage draws it.
struct TLoadingPicture {
  int32_t texture;
  int32_t x, y, width, height;
  float uScale;  // horizontal texture extent
};

// Effect check boxes of the graphics dialog that the colour depth governs.
enum TEffectBox : int { effectBoxShadows = 0, effectBoxSoftShadows = 1, effectBoxReflection = 2 };

class TFXLScreen : public TFXLFonts {
 public:
  TFXLScreen();

  // Loading screen state.
  int32_t loadingPercent = 0;
  std::string loadingText;
  // The same loading picture again within this time is not drawn again.
  static constexpr uint32_t kLoadingRedrawMs = 100;
  // A fuller bar within this time of the last picture is not drawn either.
  static constexpr uint32_t kLoadingStepMs = 60;

  // Framework textures (0 when absent).
  int16_t texLoadEmpty = 0;   // "load0.jpg"
  int16_t texLoadFull = 0;    // "load1.jpg"
  int32_t texBackground = 0;  // "back.bmp"
  int32_t texTitle = 0;       // "titel.bmp"
  int32_t texLoadTitle = 0;   // "titel2.bmp"
  int32_t iconSheet = 0;      // "elem.bmp"
  int32_t texLogo = 0;        // "logo.bmp"
  int32_t texLogo2 = 0;       // "logo2.bmp"
  int32_t texLightCone = 0;   // "cm1.bmp"
  int32_t texDetail = 0;      // "detail.bmp"
  std::string frameworkFolderUsed;

  TFXLElementImages elementImages;
  bool elementImagesSet = false;

  std::array<float, 11> imageParams{};

  // Effect switches that follow the colour depth.
  uint8_t effectShadows = 0, effectSoftShadows = 0, effectReflection = 0, effectsUnavailable = 0;
  bool noAuxBuffers = true;  // the pixel format has no auxiliary buffers (soft shadows need them)
  // The main loop's start-up keeps evTexturesLoaded back while it runs.
  bool suppressTexturesLoaded = false;

  void setLoadingText(const std::string& text);
  std::vector<TLoadingPicture> loadingScreenPictures(int32_t percent, bool full);
  void drawLoadingScreen(int32_t percent, bool full);
  int32_t loadFrameworkTextures(std::string folder);
  void applyColourDepth(int32_t bits);
  bool softShadowsOn() const { return effectShadows && effectSoftShadows && !effectsUnavailable; }

  void setImageParam(int index, int32_t value);
  float getImageParam(int index) const;

  void drawImage(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t shiftMode,
                 bool untextured, float blendMode, float brightness, uint8_t style, float alpha, float uScaleA,
                 float uScaleB, float vScale);
  void drawVerticalBar(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, bool untextured,
                       float alpha);
  void drawTextureStrip(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height, int32_t shiftMode,
                        float uStart, float uEnd, float alpha, int32_t half);

  // The panel polygon of icon cells and plain fills (textured quads and frames
  // own it; this is the plain version they may replace).
  virtual void drawRoundedPanel(int32_t marker, int32_t texture, float left, float top, float width, float height,
                                int32_t corner, bool shade, int32_t panelWidth, int32_t panelHeight, float alpha);

  // Hooks into the option dialogs.
  virtual bool effectBoxChecked(TEffectBox box) const { return effectBoxes_[box].checked; }
  virtual void setEffectBox(TEffectBox box, bool enabled, bool checked);
  bool effectBoxEnabled(TEffectBox box) const { return effectBoxes_[box].enabled; }
  virtual int optionsStatus() const { return 1; }
  virtual std::string frameworkFolderOption() const { return "data\\flexel"; }
  virtual void applyDetailTexture(int32_t /*barPicture*/) {}
  virtual TFXLColor elementBackColour() const { return {0.2f, 0.12f, 0.05f, 0.5f}; }
  // True while an OpenGL context is current; without one nothing is drawn.
  virtual bool hasGLContext() const;

 private:
  struct EffectBox {
    bool enabled = true;
    bool checked = false;
  };
  std::array<EffectBox, 3> effectBoxes_{};
  uint32_t lastLoadingDrawTick_ = 0;
  int32_t lastLoadingPercent_ = -1;
  int8_t lastLoadingFull_ = -1;  // -1 before the first drawing
};
