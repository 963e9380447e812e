#include "framework/loadscreen.h"

#include <cmath>
#include <stdexcept>

#include <GL/gl.h>
#include <SDL.h>

#include "framework/imagefiles.h"
#include "platform/clock.h"

namespace {

constexpr int32_t kEvTexturesLoaded = -4;
constexpr int32_t kIconSheetAlias = 5;  // drawVerticalBar's name for the icon sheet

bool endsWithSeparator(const std::string& s) { return !s.empty() && (s.back() == '\\' || s.back() == '/'); }

int roundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

TFXLElementImages standardElementImages() {
  TFXLElementImages e;
  e.style.fill(-1);
  e.style[1] = e.style[2] = e.style[3] = 19;
  e.style[4] = 18;
  e.style[5] = e.style[13] = 17;
  e.style[6] = 16;
  e.style[14] = 26;
  e.style[15] = 27;
  e.style[16] = 8;
  e.style[17] = 9;
  e.style[18] = 12;
  e.style[19] = 13;
  e.style[20] = 21;
  e.style[21] = 32;
  e.style[22] = 33;
  e.style[23] = 35;
  e.style[24] = 36;
  e.style[25] = 0;
  e.style[26] = 5;
  e.style[27] = 34;
  e.style[28] = 10;
  e.style[29] = 11;
  return e;
}

TFXLScreen::TFXLScreen() = default;

bool TFXLScreen::hasGLContext() const { return SDL_GL_GetCurrentContext() != nullptr; }

void TFXLScreen::setLoadingText(const std::string& text) { loadingText = text; }

void TFXLScreen::setEffectBox(TEffectBox box, bool enabled, bool checked) {
  effectBoxes_[box].enabled = enabled;
  effectBoxes_[box].checked = checked;
}

void TFXLScreen::setImageParam(int index, int32_t value) {
  if (index < 1 || index > 11) throw std::out_of_range("image parameter " + std::to_string(index));
  imageParams[static_cast<size_t>(index - 1)] = static_cast<float>(value);
}

float TFXLScreen::getImageParam(int index) const {
  if (index < 1 || index > 11) throw std::out_of_range("image parameter " + std::to_string(index));
  return imageParams[static_cast<size_t>(index - 1)];
}

std::vector<TLoadingPicture> TFXLScreen::loadingScreenPictures(int32_t percent, bool full) {
  loadingPercent = std::min(percent, 100);
  const int32_t bar = roundEven(loadingPercent * 400 / 100.0);
  const int32_t a = view.wideLayoutA, b = view.wideLayoutB, c = view.wideLayoutC;
  std::vector<TLoadingPicture> out;
  if (texBackground > 0) out.push_back({texBackground, -a, full ? -b : c - b, 808 + 2 * a, 608 + 2 * b, 1});
  if (texLoadEmpty > 0) out.push_back({texLoadEmpty, 200, 558, 400, 14, 1});
  if (texLoadFull > 0 && bar > 0) out.push_back({texLoadFull, 200, 558, bar, 14, bar / 400.0f});
  if (full && texLoadTitle > 0) out.push_back({texLoadTitle, 220, 100, 365, 350, 1});
  return out;
}

void TFXLScreen::drawLoadingScreen(int32_t percent, bool full) {
  const std::vector<TLoadingPicture> pictures = loadingScreenPictures(percent, full);
  if (!hasGLContext()) return;
  // Loaders report progress per file, often with the same bar: the same
  // picture again right after it was shown is left out, since each costs a
  // whole frame.
  // A bar that only moved on since a picture shown a moment ago is left out
  // too: the start-up steps come faster than the eye follows, and each
  // picture held the first menu back by a frame.
  const uint32_t now = kt::getTickCount();
  const bool sameScreen = lastLoadingFull_ == static_cast<int8_t>(full);
  if (sameScreen && lastLoadingPercent_ == loadingPercent && now - lastLoadingDrawTick_ < kLoadingRedrawMs) return;
  if (sameScreen && loadingPercent > lastLoadingPercent_ && now - lastLoadingDrawTick_ < kLoadingStepMs) return;
  lastLoadingFull_ = static_cast<int8_t>(full);
  lastLoadingPercent_ = loadingPercent;
  lastLoadingDrawTick_ = now;
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  if (full) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  // The pictures lie well before the fog's start, so fog changes none of
  // their pixels; drawn without it they share the dialogs' drawing state, and
  // Mesa's software renderer compiles fewer shaders before the first menu.
  const bool fog = glIsEnabled(GL_FOG);
  glDisable(GL_FOG);
  const int savedCamera = cameraMode();
  if (full) setCameraMode(2);  // no top-view tilt on the loading screen
  for (const TLoadingPicture& p : pictures)
    drawImage(p.texture, p.x, p.y, p.width, p.height, 0, false, 0, 1, 0, 1, p.uScale, 1, 1);
  if (full) setCameraMode(savedCamera);
  // The screen frame of a window, placed like the dialog renderer's own.
  if (!full && view.windowed && elementImagesSet) drawDialogEdges(-2, -1, 813, 609, 0, 1, 1.0f);
  glEnable(GL_DEPTH_TEST);
  if (fog) glEnable(GL_FOG);
  swapBuffers();
}

void TFXLScreen::applyColourDepth(int32_t bits) {
  if (bits > 31) {
    const bool shadows = effectBoxChecked(effectBoxShadows);
    setEffectBox(effectBoxShadows, true, shadows);
    setEffectBox(effectBoxReflection, true, effectBoxChecked(effectBoxReflection));
    setEffectBox(effectBoxSoftShadows, shadows && !noAuxBuffers, effectBoxChecked(effectBoxSoftShadows));
    effectShadows = shadows;
    // Soft shadows need auxiliary buffers: without them they stay off whatever the box says.
    effectSoftShadows = effectBoxChecked(effectBoxSoftShadows) && !noAuxBuffers;
    effectReflection = effectBoxChecked(effectBoxReflection);
    effectsUnavailable = 0;
  } else {
    effectShadows = effectSoftShadows = effectReflection = 0;
    for (TEffectBox box : {effectBoxShadows, effectBoxSoftShadows, effectBoxReflection}) setEffectBox(box, false, false);
    effectsUnavailable = 1;
  }
}

int32_t TFXLScreen::loadFrameworkTextures(std::string folder) {
  // 1. - 2. First picture and the window's colour depth.
  setLoadingText("FXL Texturen laden..");
  drawLoadingScreen(0, true);
  if (optionsStatus() == 1) applyColourDepth(view.colourBits);

  // 3. The folder: one that holds "border.bmp" is a framework folder.
  if (!endsWithSeparator(folder)) folder += "\\";
  if (!imageFileExists(folder + "border.bmp")) {
    folder = "data\\flexel\\";
    if (!imageFileExists(folder + "border.bmp")) {
      folder = frameworkFolderOption();
      if (!endsWithSeparator(folder)) folder += "\\";
    }
  }
  frameworkFolderUsed = folder;
  const int failuresBefore = textureFailures;
  // Slots the cache gains below were loaded just now: the reload in step 8
  // leaves them alone (a first start decoded them twice).
  const int32_t cachedBefore = textureList.count;

  // 4. The loading pictures, through the cache.
  loadTexture16(texLoadEmpty, folder + "load0.jpg", false);
  loadTexture16(texLoadFull, folder + "load1.jpg", false);
  loadTexture(texBackground, folder + "back.bmp", false);
  loadTexture(texTitle, folder + "titel.bmp", false);
  loadTexture(texLoadTitle, folder + "titel2.bmp", false);

  // 5. Icon sheet, logos, light cone and the symbol font.
  setLoadingText("Fonttexturen laden..");
  drawLoadingScreen(3, true);
  if (imageFileExists(folder + "cm1.bmp")) {
    deleteTexture(texLightCone);
    loadTextureFile(texLightCone, folder + "cm1.bmp", texLightCone, false, false);
  } else {
    texLightCone = 0;
  }
  // The sheets are cells side by side: a cell at the sheet's edge must not
  // pick up the far edge's cells when filtered.
  loadTextureFile(iconSheet, folder + "elem.bmp", iconSheet, false, false, {}, false);
  if (imageFileExists(folder + "logo.bmp")) {
    loadTextureFile(texLogo, folder + "logo.bmp", texLogo, true, false);
  } else {
    texLogo = 0;
  }
  if (imageFileExists(folder + "logo2.bmp")) {
    loadTextureFile(texLogo2, folder + "logo2.bmp", texLogo2, false, false);
  } else {
    texLogo2 = 0;
  }
  loadTextureFile(symbolSheet, folder + "font.bmp", symbolSheet, true, false, {}, false);

  // 6. The element images of the dialog renderer.
  setLoadingText("Komponententexturen laden..");
  drawLoadingScreen(6, true);
  elementImages = standardElementImages();
  for (int p : {9, 12, 15, 16}) drawLoadingScreen(p, true);
  elementImagesSet = true;

  // 7. The detail picture: the bar of the graphics dialog's value lists.
  loadTexture(texDetail, folder + "detail.bmp", false);
  applyDetailTexture(-texDetail);

  // 8. Every cached texture again, in slot order.
  setLoadingText("Programmtexturen laden..");
  drawLoadingScreen(17, true);
  setLoadingText("Custom Textures laden..");
  drawLoadingScreen(18, true);
  if (cachedBefore > 0) reloadTextureCache([this](int32_t) { drawLoadingScreen(19, true); }, cachedBefore);
  drawLoadingScreen(20, true);

  if (textureFailures > failuresBefore)
    imageLog("Framework textures: " + std::to_string(textureFailures - failuresBefore) +
             " picture(s) replaced by the placeholder from " + folder);

  // 9. Tell the application.
  if (!suppressTexturesLoaded) raiseFrameworkEvent(kEvTexturesLoaded, 0);
  return 1;
}

void TFXLScreen::drawRoundedPanel(int32_t marker, int32_t texture, float left, float top, float width, float height,
                                  int32_t corner, bool shade, int32_t panelWidth, int32_t panelHeight, float alpha) {
  glTranslatef(-panelWidth / 2.0f / 639.0f, -panelHeight / 2.0f / 639.0f, 0);
  if (marker == 1) glTranslatef(-0.0025f, 0.0025f, 0);
  const bool shaded = shade && corner < 0;
  const TFXLColor back = elementBackColour();
  static const float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  glBegin(GL_POLYGON);
  for (const auto& c : kCorners) {
    const float X = c[0], Y = c[1];
    if (shaded) glColor4f(back.r, back.g, back.b, back.a * 2 * alpha * (Y * (1 - X) * 0.4f + 0.18f));
    if (texture != 0) {
      float xs = X * 0.99f;
      if (texture == iconSheet && marker == -1) {
        if (xs < 0.5f) xs *= panelWidth / 170.0f;
        if (xs > 0.5f) xs = 1 - panelWidth / 170.0f * (1 - xs);
      }
      glTexCoord2f(left + 0.002f + width * xs * 0.99f, top - 0.2f + height * Y * 0.99f * 0.99f + 0.005f);
    }
    glVertex3f(X * panelWidth / 639.0f, Y * panelHeight / 639.0f, 0);
  }
  glEnd();
}

void TFXLScreen::drawImage(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t shiftMode,
                           bool untextured, float blendMode, float brightness, uint8_t style, float alpha,
                           float uScaleA, float uScaleB, float vScale) {
  if (!hasGLContext()) return;
  // 1. Source: icon-sheet cells, textures, or plain fills.
  const bool iconCell = (image >= 0 && image <= reservedTextureIds) || style == 4;
  const int32_t texture = iconCell ? iconSheet : (image >= 40 ? image : 0);
  const float cellLeft = (image % 8) / 8.0f;
  const float cellTop = 1.0f - (image / 8) * 0.2f;
  const float cellWidth = image == 1 ? 0.5f : 0.125f;  // image 1 is four cells wide
  const float cellHeight = 0.2f;

  // 2. - 3. Blending and brightness.
  if (untextured || blendOff()) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
  }
  glDisable(GL_LIGHTING);
  float b = 1;
  if (blendMode == -8) {
    b = brightness;
  } else if (blendMode == -7) {
    glBlendFunc(GL_ONE, GL_ONE);
    blendMode = 0;
  } else {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  if (alpha < 1) b *= alpha;

  // 4. - 6. Place: the screen's top-left corner, pressed a little when asked.
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor4f(1, 1, 1, b);
  float s = 0;
  if (style == 0 && shiftMode == 1) s = 0.0025f;
  if (shiftMode == 2) s = -0.0025f;
  if (b <= 0.00001f) s = 0;
  glTranslatef(-0.635f - s, 0.476f + s, -1.5f);
  if (view.screenTransition != 0) {
    if (view.screenTransition * 10 >= 90) {
      glRotatef(180, 0, 1, 0);
    } else {
      glTranslatef(0, view.screenTransition / 2, 0);
    }
  }
  glTranslatef(x / 637.0f, -y / 637.0f, 0);
  glTranslatef(image == -4 ? width * 0.05f / 637.0f : width * 0.5f / 637.0f, -height * 0.5f / 637.0f, 0);

  // 7. Two-sided icons turn by the image parameters.
  if (style == 4) {
    if (blendMode == 2) glTranslatef(0, 0, -0.1f);
    glRotatef(imageParams[0], 1, 0, 0);
    glRotatef(imageParams[1], 0, 1, 0);
    glRotatef(imageParams[2], 0, 0, 1);
  }

  // 8. Colour and texture state.
  if (blendMode == -8) {
    glDisable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    if (!untextured && texture > 0) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glColor4f(b, b, b, 1);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    glEnable(GL_BLEND);
  } else {
    if (untextured || image < 0) {
      glDisable(GL_TEXTURE_2D);
    } else {
      glEnable(GL_TEXTURE_2D);
    }
    if (!untextured && texture > 0) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    // On the textured look's cream panels the light fills are gold, and the
    // caret takes the text's colour; white would not show on them.
    const bool cream = windowStyle() == 4;
    const float lr = 1, lg = cream ? 0.8f : 1, lb = cream ? 0.35f : 1;
    const TFXLColor caret = textColour(0);
    switch (image) {
      case -1: glColor4f(0, 0, 0, 0.4f * b); break;
      case -2: glColor4f(lr, lg, lb, 0.64f * b - 0.08f); break;
      case -3: glColor4f(lr, lg, lb, 0.45f * b); break;
      case -4: glColor4f(caret.r, caret.g, caret.b, b); break;
      case -5: glColor4f(lr, lg, lb, 0.4f * b); break;
      default: break;
    }
    if (style == 10) {
      glDisable(GL_BLEND);
      glColor4f(b, b, b, 1);
    }
    if (untextured) glColor4f(blendMode, 0, 0, b);
  }

  // 9. Geometry.
  if (style == 4) {
    const float hw = width / 1278.0f, hh = height / 1278.0f;
    for (int side = 0; side < 2; ++side) {
      const float t0 = cellTop - cellHeight + (side == 0 ? cellHeight / 2 : 0);
      const float t1 = t0 + cellHeight / 2;
      glBegin(GL_QUADS);
      glTexCoord2f(cellLeft, t0);
      glVertex3f(-hw, -hh, 0);
      glTexCoord2f(cellLeft + cellWidth, t0);
      glVertex3f(hw, -hh, 0);
      glTexCoord2f(cellLeft + cellWidth, t1);
      glVertex3f(hw, hh, 0);
      glTexCoord2f(cellLeft, t1);
      glVertex3f(-hw, hh, 0);
      glEnd();
      glRotatef(180, 1, 0, 0);
    }
  } else if (iconCell || (image < 0 && !untextured)) {
    int32_t corner = 12;
    bool shadeFlag = false;
    if (image == -1) {
      corner = height < 80 ? -36 : -15;
      shadeFlag = true;
    } else if (image == -5) {
      corner = -12;
    } else if (image == -4) {
      corner = 2;
      glScalef(0.1f, 1, 1);
    }
    drawRoundedPanel(image == 1 ? -1 : 0, iconCell ? iconSheet : 0, cellLeft, cellTop, cellWidth, cellHeight, corner,
                     shadeFlag, width, height, alpha);
  } else {
    const int tilt = imageTilt();
    if (tilt >= 0) {
      glRotatef(-25, 1, 0, 0);
      if (tilt == 1) {
        glRotatef(-25, 0, 0, 1);
        glTranslatef(-0.313f, 0.313f, 0);
      } else if (tilt == 3) {
        glRotatef(-70, 0, 0, 1);
      } else if (tilt == 4) {
        glRotatef(-100, 0, 0, 1);
      }
      glScalef(2, 2, 2);
    }
    const float hw = width / 1278.0f, hh = height / 1278.0f;
    const float u = uScaleA * uScaleB;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-hw, -hh, 0);
    glTexCoord2f(u, 0);
    glVertex3f(hw, -hh, 0);
    glTexCoord2f(u, vScale);
    glVertex3f(hw, hh, 0);
    glTexCoord2f(0, vScale);
    glVertex3f(-hw, hh, 0);
    glEnd();
  }

  // 10. Back to the scene's state.
  if (!devSwitch(8)) glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
  if (!devSwitch(2)) glEnable(GL_TEXTURE_2D);
}

void TFXLScreen::drawVerticalBar(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, bool untextured,
                                 float alpha) {
  if (!hasGLContext()) return;
  const int32_t texture = image == kIconSheetAlias ? iconSheet : image;
  if (untextured || blendOff()) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
  }
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, alpha);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(-0.635f, 0.476f, -1.5f);
  if (view.screenTransition != 0) {
    if (view.screenTransition * 10 >= 90) {
      glRotatef(180, 0, 1, 0);
    } else {
      glTranslatef(0, view.screenTransition / 2, 0);
    }
  }
  glTranslatef(x / 637.0f, -y / 637.0f, 0);
  if (untextured || texture < 0) {
    glDisable(GL_TEXTURE_2D);
  } else {
    glEnable(GL_TEXTURE_2D);
  }
  if (!untextured && texture > 0) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
  if (texture == -1) glColor4f(0, 0, 0, 0.4f * alpha);
  if (texture == -2) glColor4f(0, 0, 1, 0.4f * alpha);
  if (untextured) glColor4f(1, 0, 0, alpha);
  const float w = width / 639.0f;
  const float bottom = -height / 639.0f;
  const float cap = 5 / 639.0f;
  // Lower cap, stretched middle, upper cap: (from y, to y, v from, v to). The
  // knob fills the sheet's column 5 in its two lowest rows (cells 29 over 37),
  // so that cell 21 above it stays free for the help button's icon.
  const float parts[3][4] = {{bottom, bottom + cap, 0.0f, 0.08f},
                             {bottom + cap, -cap, 0.08f, 0.32f},
                             {-cap, 0, 0.32f, 0.4f}};
  glBegin(GL_QUADS);
  for (const auto& p : parts) {
    glTexCoord2f(0.625f, p[2]);
    glVertex3f(0, p[0], 0);
    glTexCoord2f(0.75f, p[2]);
    glVertex3f(w, p[0], 0);
    glTexCoord2f(0.75f, p[3]);
    glVertex3f(w, p[1], 0);
    glTexCoord2f(0.625f, p[3]);
    glVertex3f(0, p[1], 0);
  }
  glEnd();
  if (!devSwitch(8)) glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
  if (!devSwitch(2)) glEnable(GL_TEXTURE_2D);
}

void TFXLScreen::drawTextureStrip(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t shiftMode, float uStart, float uEnd, float alpha, int32_t half) {
  if (!hasGLContext()) return;
  glEnable(GL_BLEND);
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, alpha);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const float s = shiftMode == 2 ? -0.0025f : 0;
  glTranslatef(-0.635f - s, 0.476f + s, -1.5f);
  glTranslatef(x / 637.0f + width * 0.5f / 637.0f, -y / 637.0f - height * 0.5f / 637.0f, 0);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture > 0 ? texture : 0));
  const float v0 = half == 2 ? 0.5f : 0.0f;
  const float v1 = half == 1 ? 0.5f : 1.0f;
  const float hw = width / 1278.0f, hh = height / 1278.0f;
  glBegin(GL_QUADS);
  glTexCoord2f(uStart, v0);
  glVertex3f(-hw, -hh, 0);
  glTexCoord2f(uEnd, v0);
  glVertex3f(hw, -hh, 0);
  glTexCoord2f(uEnd, v1);
  glVertex3f(hw, hh, 0);
  glTexCoord2f(uStart, v1);
  glVertex3f(-hw, hh, 0);
  glEnd();
  if (!devSwitch(8)) glEnable(GL_LIGHTING);
  glDisable(GL_BLEND);
  if (!devSwitch(2)) glEnable(GL_TEXTURE_2D);
}
