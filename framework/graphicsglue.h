#pragma once
// The graphics services (textures, fonts, loading screen, effects) bound to
// the application window: the window's size, shape, pixel format and text
// size are read from TFXLApplication, swaps, message pumping and events go
// through it, and install() plugs the services into the frame loop's hooks
// (fonts before evInit, framework textures with every new context, screen
// copies with every window size, the light cone of the soft-shadow steps).
#include <memory>

#include "framework/dialogrender.h"
#include "framework/effects.h"

class TFXLApplication;

class TFXLAppGraphics : public TFXLEffects {
 public:
  explicit TFXLAppGraphics(TFXLApplication& app);

  // Sets the frame loop's hooks; hooks already set (surface loading after the
  // fonts, for instance) still run after ours. Unreadable pictures are then
  // also written to the error log.
  void install();
  // Copies the window's state into `view` and picks the uploader: OpenGL
  // when the platform has a context, the null one otherwise.
  void syncFromWindow();
  // Copies the options the panels read (window style, colours, detail level,
  // switches) into the renderer's look.
  void syncLook();

  void drawDialogEdges(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t titled, uint8_t edges,
                       float alpha) override;

  void pumpMessages() override;
  void swapBuffers() override;
  void raiseFrameworkEvent(int32_t event, int32_t param) override;
  bool devSwitch(int n) const override;
  bool blendOff() const override;
  bool pointerPos(int& x, int& y) const override;
  bool hasGLContext() const override;
  float textScale() const override;
  // The dialog texts take the colours and the window style of the options.
  TFXLColor textColour(int which) const override;
  int windowStyle() const override;

  TFXLApplication& app;
  // The dialog renderer and surface panels drawing the application's dialogs.
  std::unique_ptr<TFXLDialogRenderer> renderer;

 private:
  TGLTextureUploader glUploader_;
  TNullTextureUploader headlessUploader_;  // registers names without decoding
};
