/*
 * Brings window state to the graphics by two ways: syncFromWindow() and syncLook() copy it, while
 * small overrides such as textScale() read the application at each call. A copy holds only until
 * the window or the options change, so the hooks set by install() copy afresh before they load or
 * draw. Those hooks point back to this object, which must live as long as they can be called.
 */
#include "framework/graphicsglue.h"

#include "framework/dialoglayout.h"

#include <cstdio>

#include <GL/gl.h>

#include "framework/errorlog.h"
#include "framework/fxlapp.h"
#include "framework/imagefiles.h"
#include "framework/panels.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace {
// A window shape without a case of its own counts as 4:3.
TFXLShape shapeOf(TWindowShape s) {
  switch (s) {
    case TWindowShape::R5to4: return TFXLShape::shape5to4;
    case TWindowShape::R16to10: return TFXLShape::shape16to10;
    case TWindowShape::R16to9: return TFXLShape::shape16to9;
    case TWindowShape::Free: return TFXLShape::free;
    default: return TFXLShape::shape4to3;
  }
}
}  // namespace

TFXLAppGraphics::TFXLAppGraphics(TFXLApplication& application)
    : app(application), renderer(std::make_unique<TFXLDialogRenderer>(*this, application.dialogs)) {
  headlessUploader_.decode = false;
  // Must wait for the constructor's body: it hands out the address of an uploader, and both are
  // constructed after the renderer.
  syncFromWindow();
  renderer->enterDialogView = [this] {
    // The wide view only changes the viewport; the renderer sets its own matrices.
    glMatrixMode(GL_MODELVIEW);
    app.enterDialogView();
  };
  renderer->leaveDialogView = [this] {
    glMatrixMode(GL_MODELVIEW);
    app.leaveDialogView();
  };
  renderer->fullScreen = [this] { return app.fullscreenActive != 0; };
}

void TFXLAppGraphics::syncLook() {
  const TFXLOptions& o = app.dialogs.files.appopt;
  TFXLLook& l = renderer->panels.look;
  // A style outside 1 to 4 falls back to 1: 0 and 7 both give 1, while 3 stays 3.
  l.windowStyle = o.windowStyle >= 1 && o.windowStyle <= 4 ? o.windowStyle : 1;
  l.detailLevel = o.detailLevel;
  l.inactiveDialogColor = o.inactiveDialogColor;
  l.dialogColor = o.dialogColor;
  l.borderColor3 = o.borderColor3;
  l.borderColor4 = o.borderColor4;
  l.elementBackColor = o.elementBackColor;
  l.windowLeft = o.windowLeft;
  l.windowTop = o.windowTop;
  l.devSwitch8 = app.display.devSwitch8 != 0;
  l.noBlend = app.blendOff != 0;
  l.gameKind = gameKind();
  // Taken from the look just filled, so these two lines must stay below it.
  capabilitySwitches.lightingOff = l.devSwitch8;
  capabilitySwitches.blendingOff = l.noBlend;
}

// Reads the options directly, so a changed colour applies without a syncLook(); a number other
// than 1 or 2 gives the normal text colour.
TFXLColor TFXLAppGraphics::textColour(int which) const {
  const TFXLOptions& o = app.dialogs.files.appopt;
  return which == 1 ? o.highlightTextColor : which == 2 ? o.disabledTextColor : o.textColor;
}

// Gives the limited style, not the raw option, and follows a change only after the next
// syncLook().
int TFXLAppGraphics::windowStyle() const { return renderer->panels.look.windowStyle; }

void TFXLAppGraphics::drawDialogEdges(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t titled,
                                      uint8_t edges, float alpha) {
  renderer->drawDialogEdges(x, y, width, height, titled, edges, alpha);
}

void TFXLAppGraphics::syncFromWindow() {
  view.width = app.drawWidth;
  view.height = app.drawHeight;
  view.screenAspect = screenAspect;
  view.shape = shapeOf(app.shape.shape);
  view.wideLayoutA = app.shape.wideLayoutA;
  view.wideLayoutB = app.shape.wideLayoutB;
  view.wideLayoutC = app.shape.wideLayoutC;
  view.windowed = app.windowed != 0;
  noAuxBuffers = app.noAuxBuffers != 0;
  glVersion = app.glVersion;
  const bool gl = app.platform().hasGL();
  // Without a context there is no pixel format to ask, so 32 bits are assumed.
  view.colourBits = gl ? app.platform().colorBits() : 32;
  // The cast gives both branches one pointer type; the two uploader classes have no implicit
  // conversion to each other.
  setTextureUploader(gl ? static_cast<TTextureUploader*>(&glUploader_) : &headlessUploader_);
}

// Call it once: a second call would wrap the hooks of the first, and fonts and textures would be
// built twice.
void TFXLAppGraphics::install() {
  TFXLParts& parts = app.parts;
  auto fontsBefore = parts.buildFonts;
  parts.buildFonts = [this, fontsBefore] {
    // Comes first so that the fonts go to the uploader that fits the present context.
    syncFromWindow();
    buildFonts();
    renderer->panels.loadSurfaces();
    if (fontsBefore) fontsBefore();
  };
  auto texturesBefore = parts.loadFrameworkTextures;
  parts.loadFrameworkTextures = [this, texturesBefore] {
    syncFromWindow();
    loadFrameworkTextures(app.frameworkFolder);
    // The frame loop's soft-shadow step runs only where the colour depth and
    // the auxiliary buffers allow it.
    if (effectsUnavailable || noAuxBuffers) app.display.effectSoftShadows = 0;
    if (texturesBefore) texturesBefore();
  };
  auto copiesBefore = parts.createScreenTextures;
  parts.createScreenTextures = [this, copiesBefore] {
    syncFromWindow();
    createScreenTextures();
    if (copiesBefore) copiesBefore();
  };
  // The clock of carets, hint delays and rolling texts steps with the layout
  // pass, before the dialogs are drawn.
  auto layoutBefore = parts.layoutDialogs;
  parts.layoutDialogs = [this, layoutBefore] {
    // The earlier layout runs first here, unlike in the loading hooks, so the clock steps on the
    // model that layout leaves behind.
    if (layoutBefore) layoutBefore();
    stepDialogClock(app.dialogs.model, renderer->clock, kt::getTickCount(), app.fpsInfo.current);
  };
  // The caret's blink is drawn from the clock alone; it counts only while an
  // edit field shows it.
  auto signatureBefore = parts.pictureSignature;
  parts.pictureSignature = [this, signatureBefore] {
    const TFXLDialogModel& m = app.dialogs.model;
    bool caret = false;
    // Dialogs are numbered from 1, and the search ends at the first visible one with a caret.
    for (int d = 1; d <= m.count() && !caret; ++d)
      caret = m.dialog(d).caretElement > 0 && dialogVisibleForDrawing(m, d);
    // Adds 0 for no caret, 1 for a shown one and 2 for a hidden one. The multiplication keeps
    // neighbouring signatures apart: with a plain sum, 5 + 2 and 6 + 1 would both give 7 and a
    // change would go unnoticed.
    return (signatureBefore ? signatureBefore() : 0) * 0x100000001b3ull +
           (caret ? (renderer->clock.caretOn ? 1 : 2) : 0);
  };
  // Replaces an earlier hook instead of calling it, as the light cone's hook below does too.
  parts.drawDialogs = [this] {
    syncFromWindow();
    syncLook();
    renderer->drawDialogs(0);
  };
  parts.drawLightCone = [this](int32_t, float alpha) { drawLightCone(2, texLightCone, alpha); };
  // Pictures that cannot be read go into the error log as well as to the terminal.
  setImageLogHandler([](std::string_view line) {
    // This handler takes the place of the default output, so it has to print the line itself,
    // converted from code page 1252 to UTF-8.
    std::fprintf(stderr, "%s\n", kt::cp1252ToUtf8(line).c_str());
    if (errorLogActive()) {
      std::string userText;
      LogError("EPictureError", std::string(line), "", kt::StackCapture{}, userText);
    }
  });
}

void TFXLAppGraphics::pumpMessages() { app.processMessages(); }
void TFXLAppGraphics::swapBuffers() { app.swapBuffers(); }
void TFXLAppGraphics::raiseFrameworkEvent(int32_t event, int32_t param) { app.raiseEvent(event, param); }

bool TFXLAppGraphics::devSwitch(int n) const {
  if (n == 2) return app.display.devSwitch2 != 0;
  if (n == 8) return app.display.devSwitch8 != 0;
  return false;
}

bool TFXLAppGraphics::blendOff() const { return app.blendOff != 0; }

bool TFXLAppGraphics::pointerPos(int& x, int& y) const {
  x = app.mouseX;
  y = app.mouseY;
  return true;
}

bool TFXLAppGraphics::hasGLContext() const { return app.platform().hasGL(); }

// The window's own factor replaces the base's textSizeFactor, which this override does not read.
float TFXLAppGraphics::textScale() const { return app.textSizeFactor; }
