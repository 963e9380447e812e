/*
 * Builds platform, application and graphics in dependency order, returning early when the platform
 * or start-up fails, then opens dialogs and reads pixels back.
 */
#include "framework/tests/dialogscreen.h"

#include "platform/platform.h"

DialogScreen::DialogScreen(int w, int h) : WindowScreen(w, h) {
  platform = kt::makeSdlPlatform();
  if (!platform) return;
  app = std::make_unique<TFXLApplication>(platform.get());
  gfx = std::make_unique<TFXLAppGraphics>(*app);
  gfx->install();
  prepareStart(*app);
  if (!app->startup()) return;
  fit(*app, *platform);
}

DialogScreen::~DialogScreen() {
  // Shutdown comes first, while the graphics still exist; the graphics go before the application
  // they were built on.
  if (app) app->shutdown();
  gfx.reset();
  app.reset();
}

void DialogScreen::show(int d, float level) {
  model().openDialog(d);
  settle(d, level);
}

Rgb DialogScreen::at(double x, double y) const {
  const uint8_t* p = pixelAt(x, y);
  return {p[0], p[1], p[2]};
}
