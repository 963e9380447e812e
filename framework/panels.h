#pragma once
// The framework's small drawing services for dialogs: textured quads, the
// panel frames of the four window styles, the slide of fading dialogs, and
// the surface panels (nine-part frames stretched from the surface pictures,
// with a blur of the screen behind them). Everything here only draws; it
// reads the dialog model and the options and writes neither.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "framework/gfxbase.h"

class TFXLEffects;
struct TFXLDialogSystem;
struct TFXLFade;

// What the panels read of the options and the window each frame.
struct TFXLLook {
  int32_t windowStyle = 1;  // 1 "Default", 2 "Rounded", 3 "Curved", 4 "Texture"
  int32_t detailLevel = 3;  // 1..5
  TFXLColor inactiveDialogColor{0, 0.3535f, 0.4545f, 0.7071f};
  TFXLColor dialogColor{0, 0, 0.3333f, 0.8081f};
  TFXLColor borderColor3{0, 0.3535f, 0.4545f, 0.7071f};
  TFXLColor borderColor4{0, 0, 0.3333f, 0.8081f};
  TFXLColor elementBackColor{0, 0, 0.3333f, 0.8081f};
  int32_t windowLeft = 0, windowTop = 0;  // the window's place on the screen, pixels
  bool devSwitch8 = false;                // lighting stays off after a quad
  bool noBlend = false;
  bool texturesOff = false;
  int32_t gameKind = 18;                  // TGameKind of the game played; 18 none
};

constexpr int kSurfaceCount = 12;

class TFXLPanels {
 public:
  TFXLPanels(TFXLEffects& gfx, TFXLDialogSystem& sys);

  TFXLLook look;

  // ---- textured quads (sizes in 1/639, offsets in 1/497 of an OpenGL unit) ----
  void drawTexQuad(int32_t texture, int32_t width, int32_t height, float alpha);
  void drawTexQuadAt(int32_t texture, int32_t width, int32_t height, float alpha, int32_t x, int32_t y);
  void drawTexQuadCell(int32_t texture, int32_t width, int32_t height, float alpha, int32_t x, int32_t y);

  // ---- frames ----
  // The panel frame of the current window style from the current origin (the
  // panel's top-left corner); the origin ends moved down by the height.
  void drawFrame(int32_t width, int32_t height, int32_t border, float alpha, bool small);
  void drawCurvedPanel(bool withShadow, int32_t x, int32_t y, int32_t width, int32_t height, float alpha);
  // Segments per corner and whether the rounded frame is full, for a panel.
  struct FrameShape {
    bool full;
    int segments;
    int ringAdjust;
  };
  FrameShape frameShape(int32_t height, bool small) const;
  // The curved panel's drawn height in units and whether it is curved.
  static int32_t curvedPanelHeight(bool withShadow, int32_t height, bool& curved);

  // ---- slides and fades ----
  // Offset in screen units of a fading dialog; translates the current matrix by it.
  int32_t dialogSlide(int dialog, bool fromLeft, float level);
  // The slide offset without touching OpenGL.
  int32_t slideOffset(int dialog, bool fromLeft, float level, float* glOffset = nullptr) const;
  static bool isFadeVisible(const TFXLFade& fade);

  // ---- surfaces ----
  std::array<int32_t, kSurfaceCount> surfaces{};  // texture ids, 0 until loaded
  void loadSurfaces();
  bool drawSurface(int style, int tileWidth, int tileHeight, float x, float y, float width, float height,
                   float alpha, int pressState, int mode);
  // The look drawSurface picks: surface, tiles and placement after the automatic choice.
  struct SurfacePlan {
    int style;
    int tileWidth, tileHeight;
    float x, y, width, height;
    bool thirds;       // the large right-hand panel maps its picture in thirds
    float bx, by, bw, bh;  // the blur box
  };
  SurfacePlan planSurface(int style, int tileWidth, int tileHeight, float x, float y, float width, float height,
                          int mode) const;

  // ---- per-game layout shifts ----
  int helpTextShift() const;
  int helpRowShift(int& v, int index) const;
  bool blackjackScoreListOnTop() const;
  // movedElement: the score-list element the shell keeps for the totals.
  void adjustBlackjackDialog(int movedElement);

  // The screen ratio: the window's 4:3 share (screenAspect x 3/4).
  double asp() const;

  // Whether the blur is made small where it can be (see blurSmall);
  // switched off, it is made at the window's size.
  bool smallBlur = true;

 private:
  // The area behind a panel blurred; with a `shape`, only where the panel's
  // picture, which `shape` draws, covers.
  void blurBehind(float bx, float by, float bw, float bh, const std::function<void()>& shape = nullptr);
  void lightingBack();
  bool blurSmall(int x, int y, int w, int h, const std::function<void(const std::function<void()>&)>& passes,
                  const std::function<void(float, float)>& panelQuad);
  // The small picture the blur is made in, and its copy of what lies behind.
  struct TSmallBlur {
    const void* context = nullptr;
    unsigned framebuffer = 0, picture = 0, copy = 0;
    int width = 0, height = 0;
  };
  TSmallBlur small_;

  TFXLEffects& g_;
  TFXLDialogSystem& sys_;
};

// The capability switches the drawing uses: lighting, blending and 2D
// texturing stay off while the framework's switch for them is on; every other
// capability is simply enabled.
void glswitch(uint32_t capability);
// Clears to a grey of level / 99 with alpha 0.
void setgrey(int32_t level);
// The switches glswitch reads (the application sets them from its display options).
struct TFXLCapabilitySwitches {
  bool lightingOff = false, blendingOff = false, texturingOff = false;
};
extern TFXLCapabilitySwitches capabilitySwitches;
