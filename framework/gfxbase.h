#pragma once
// The base of the framework's graphics services (textures, fonts, loading
// screen, screen effects). TFXLApplication derives from the end of the chain
// (TFXLEffects); the window code keeps `view` current and overrides the few
// calls that reach into the window, the dialogs and the application.
#include <cstdint>

struct TFXLColor {
  float r = 1, g = 1, b = 1, a = 1;
};

// Window shapes as the window code classifies them.
enum class TFXLShape : uint8_t { shape4to3, shape5to4, shape16to10, shape16to9, free };

// What the graphics read of the window; written by the window code.
struct TFXLViewInfo {
  int32_t width = 800;   // drawing size in pixels
  int32_t height = 600;
  double screenAspect = 4.0 / 3.0;
  TFXLShape shape = TFXLShape::shape4to3;
  int32_t wideLayoutA = 2, wideLayoutB = 1, wideLayoutC = 0;
  bool windowed = true;          // not in a switched full-screen mode
  float screenTransition = 0;    // running screen transition of the frame loop, 0 when none
  int32_t colourBits = 32;       // of the window's pixel format
};

class TFXLGraphicsBase {
 public:
  TFXLGraphicsBase();
  virtual ~TFXLGraphicsBase();
  TFXLGraphicsBase(const TFXLGraphicsBase&) = delete;
  TFXLGraphicsBase& operator=(const TFXLGraphicsBase&) = delete;

  // The graphics object in use (the last one made that still lives); null when there is none.
  static TFXLGraphicsBase* current();

  TFXLViewInfo view;
  float textSizeFactor = 1.14f;  // scales all bitmap text
  // The text size in use: the window code may keep its own (it changes with the dialog view).
  virtual float textScale() const { return textSizeFactor; }

  // Calls into the rest of the program. The defaults keep the graphics usable
  // on their own (tests, tools); the application object overrides them.
  virtual void pumpMessages() {}
  virtual void swapBuffers();  // swaps the current SDL GL window
  virtual void raiseFrameworkEvent(int32_t /*event*/, int32_t /*param*/) {}
  virtual void drawDialogEdges(int32_t /*x*/, int32_t /*y*/, int32_t /*width*/, int32_t /*height*/,
                               uint8_t /*titled*/, uint8_t /*edges*/, float /*alpha*/) {}
  virtual int gameKind() const { return 18; }   // TGameKind of cg; 18 none
  virtual int deckStyle() const { return 0; }   // envparam's deck style
  // 0 textColor, 1 highlightTextColor, 2 disabledTextColor.
  virtual TFXLColor textColour(int which) const;
  virtual int windowStyle() const { return 1; }
  virtual float animationPhase() const { return 0; }  // first animation angle, degrees
  virtual bool pointerPos(int& /*x*/, int& /*y*/) const { return false; }  // window pixels
  virtual bool devSwitch(int /*n*/) const { return false; }
  virtual bool blendOff() const { return false; }
  virtual float symbolWidthFactor() const { return 1.1f; }
  // Top-view tilt of pictures: -1 none, else the camera's sub-mode (0, 1, 3, 4).
  virtual int imageTilt() const { return -1; }
  // The loading screen draws with the application's camera mode set to 2.
  virtual int cameraMode() const { return 0; }
  virtual void setCameraMode(int /*mode*/) {}
  // Screen-unit width of the window's 4:3 area in the dialog view.
  double aspectFactor() const { return view.screenAspect * 3.0 / 4.0; }

 private:
  TFXLGraphicsBase* previous_;  // current again once this one goes
};
