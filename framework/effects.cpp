#include "framework/effects.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>

#include "framework/offscreenframe.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// The screen as seen from the origin at depth 1.5 (the 2D plane), a little
// larger so the shifted copies still cover the edges.
constexpr float kScreenHalfWidth = 0.6355f * 1.02f;
constexpr float kScreenHalfHeight = 0.4766f * 1.02f;
}  // namespace

TFXLEffects::TFXLEffects() = default;

bool TFXLEffects::createScreenTextures() {
  if (!hasGLContext()) return true;
  const int w = std::max(1, view.width), h = std::max(1, view.height);
  // Opening the window sizes it several times, mostly to the size it already
  // has: copies of that size made in this context serve as they are.
  if (screenTexturesFit(w, h)) return true;
  for (int32_t* tex : {&screenTexture1, &screenTexture2})
    if (*tex > 0) {
      const GLuint name = static_cast<GLuint>(*tex);
      glDeleteTextures(1, &name);
      *tex = 0;
    }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int32_t* tex : {&screenTexture1, &screenTexture2}) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // No picture to start with: the blurs read only what they copied in first.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    *tex = static_cast<int32_t>(name);
  }
  screenTextureWidth = w;
  screenTextureHeight = h;
  screenTextureContext_ = SDL_GL_GetCurrentContext();
  return true;
}

bool TFXLEffects::screenTexturesFit(int w, int h) const {
  if (screenTextureContext_ != SDL_GL_GetCurrentContext() || w != screenTextureWidth || h != screenTextureHeight)
    return false;
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  bool fit = true;
  for (int32_t tex : {screenTexture1, screenTexture2}) {
    if (tex <= 0 || !glIsTexture(static_cast<GLuint>(tex))) {
      fit = false;
      break;
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(tex));
    GLint tw = 0, th = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
    if (tw != w || th != h) {
      fit = false;
      break;
    }
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  return fit;
}

void TFXLEffects::blurOffset(int pass, float& dx, float& dy) {
  const double t = pass / 20.0;
  const double angle = t * 2 * kPi * 5;
  const double radius = (1.5 + 2.4 * t) * 0.005;
  dx = static_cast<float>(std::cos(angle) * radius * 1.15);
  dy = static_cast<float>(std::sin(angle) * radius * 0.65);
}

// One quad over the whole screen in the 2D plane, widened on wide shapes and kept centred.
void TFXLEffects::screenQuad(float dx, float dy, float widen) const {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(dx, dy, -1.5f);
  const float hw = kScreenHalfWidth * widen, hh = kScreenHalfHeight;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3f(-hw, -hh, 0);
  glTexCoord2f(1, 0);
  glVertex3f(hw, -hh, 0);
  glTexCoord2f(1, 1);
  glVertex3f(hw, hh, 0);
  glTexCoord2f(0, 1);
  glVertex3f(-hw, hh, 0);
  glEnd();
}

bool TFXLEffects::blurScreen(bool glow) {
  if (!glow || !hasGLContext()) return true;
  // Without auxiliary buffers there is no shadow image to read (Mesa offers none).
  if (noAuxBuffers || screenTexture1 <= 0) return false;
  glReadBuffer(GL_AUX0);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(screenTexture1));
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, screenTextureWidth, screenTextureHeight);
  glReadBuffer(TOffscreenFrame::screenReadBuffer());
  const float widen = view.shape == TFXLShape::shape4to3 || view.shape == TFXLShape::shape5to4
                          ? 1.0f
                          : static_cast<float>(view.screenAspect * 3 / 4);
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // the frame times the shadow image
  glColor4f(1, 1, 1, 4.0f / 20.0f * 1.5f);
  for (int pass = 3; pass <= 20; ++pass) {
    float dx, dy;
    blurOffset(pass, dx, dy);
    screenQuad(dx, dy, widen);
  }
  glDepthMask(GL_TRUE);
  glPopAttrib();
  return true;
}

void TFXLEffects::drawLightCone(int type, int32_t texture, float alpha) {
  if (!hasGLContext() || texture <= 0) return;
  const float angle = type == 2 ? -20.0f : type == 3 ? -10.0f : -50.0f;
  const float widen = view.shape == TFXLShape::shape4to3 || view.shape == TFXLShape::shape5to4
                          ? 1.0f
                          : static_cast<float>(view.screenAspect * 3 / 4);
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
  for (int pass = lightConeFirstPass(alpha); pass <= 2; ++pass) {
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    if (pass == 1) {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glColor4f(1, 1, 1, alpha * 0.3f);
    } else {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      glColor4f(1, 1, 1, alpha);
    }
    // The cone hangs from the upper screen edge, turned about the view axis.
    glTranslatef(0, kScreenHalfHeight, -1.5f);
    glScalef(widen, 1, 1);
    glRotatef(angle, 0, 0, 1);
    const float hw = kScreenHalfWidth * 0.9f, h = kScreenHalfHeight * 2.2f;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-hw, -h, 0);
    glTexCoord2f(1, 0);
    glVertex3f(hw, -h, 0);
    glTexCoord2f(1, 1);
    glVertex3f(hw, 0, 0);
    glTexCoord2f(0, 1);
    glVertex3f(-hw, 0, 0);
    glEnd();
  }
  glDepthMask(GL_TRUE);
  glPopAttrib();
}

bool TFXLEffects::hasExtension(std::string_view name) const {
  if (name.empty()) return false;
  const size_t at = extensionString.find(name);
  if (at == std::string::npos) return false;
  const size_t after = at + name.size();
  if (after >= extensionString.size()) return true;
  const unsigned char c = static_cast<unsigned char>(extensionString[after]);
  return !(std::isalpha(c) || c == '_');
}

void TFXLEffects::probeSwapControl(uint8_t wanted) {
  swapControl = false;
  if (!hasGLContext()) return;
  const GLubyte* ext = glGetString(GL_EXTENSIONS);
  extensionString = ext ? reinterpret_cast<const char*>(ext) : "";
  // The swap interval is the platform's business here: SDL sets it on every
  // system (the window system's own swap-control extension stands behind it).
  swapControl = hasExtension("WGL_EXT_swap_control") || SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0;
  if (swapControl) swapIntervalWanted = wanted;
}

void TFXLEffects::probeAuxBuffers() {
  if (!hasGLContext()) {
    noAuxBuffers = true;
    return;
  }
  GLint aux = 0;
  glGetIntegerv(GL_AUX_BUFFERS, &aux);
  noAuxBuffers = aux <= 0;
}

bool TFXLEffects::setSwapInterval(int interval) {
  if (!swapControl) return false;
  return SDL_GL_SetSwapInterval(interval) == 0;
}
