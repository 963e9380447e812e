#pragma once
// Full-screen effects: the two window-sized screen copies, the soft-shadow
// blur from the first auxiliary buffer, the light cone over the scene, and
// the probe for swap-interval control. TFXLApplication derives from
// TFXLEffects, the end of the graphics chain.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/loadscreen.h"

class TFXLEffects : public TFXLScreen {
 public:
  TFXLEffects();

  int32_t screenTexture1 = 0;  // the blur's copy (0 when absent)
  int32_t screenTexture2 = 0;  // the panel blur's copy
  int32_t screenTextureWidth = 0, screenTextureHeight = 0;
  std::string extensionString;
  bool swapControl = false;
  uint8_t swapIntervalWanted = 0;

  // Makes the two copies at the view's size; copies of that size already
  // made in the current context are kept.
  bool createScreenTextures();
  // Soft shadows: blurs the shadow image of the first auxiliary buffer onto the
  // frame. False (and nothing drawn) when the context has no auxiliary buffers.
  bool blurScreen(bool glow);
  void drawLightCone(int type, int32_t texture, float alpha);
  bool hasExtension(std::string_view name) const;
  void probeSwapControl(uint8_t wanted);
  // Reads the auxiliary-buffer count of the current context into noAuxBuffers.
  void probeAuxBuffers();
  // Sets the swap interval through the platform when swap control is there.
  bool setSwapInterval(int interval);

  // The passes drawLightCone draws for an alpha: 1 normal, 2 additive.
  static int lightConeFirstPass(float alpha) { return alpha <= 0.2f ? 2 : 1; }
  // The spiral offset of blur pass i (3..20), in OpenGL units.
  static void blurOffset(int pass, float& dx, float& dy);

 private:
  void screenQuad(float dx, float dy, float widen) const;
  bool screenTexturesFit(int w, int h) const;
  void* screenTextureContext_ = nullptr;  // the context the copies were made in
};

// The graphics services in use (the application's, once it made them); null before.
inline TFXLEffects* fxlGraphics() { return dynamic_cast<TFXLEffects*>(TFXLGraphicsBase::current()); }
