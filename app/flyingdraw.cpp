// The start screen while no game runs: the background picture and the ten
// thrown cards, each drawn as a face and a back through the card drawing.
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>

#include "framework/picturehash.h"
#include "app/cardtextures.h"
#include "app/dialogelements.h"
#include "app/glapp.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "framework/graphicsglue.h"
#include "core/central.h"
#include "core/piles.h"
#include "table/carddraw.h"
#include "table/chipview.h"
#include "table/movequeue.h"
#include "table/scenegl.h"
#include "table/sceneenv.h"

namespace {

// The background over the whole window; a felt-green fall-off when the
// picture is missing.
void flyingBackground(int32_t texture) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  if (texture > 0) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2f(0, 0);
    glTexCoord2f(1, 1);
    glVertex2f(1, 0);
    glTexCoord2f(1, 0);
    glVertex2f(1, 1);
    glTexCoord2f(0, 0);
    glVertex2f(0, 1);
    glEnd();
  } else {
    glDisable(GL_TEXTURE_2D);
    glBegin(GL_TRIANGLE_FAN);
    glColor4f(0.12f, 0.42f, 0.24f, 1);
    glVertex2f(0.5f, 0.55f);
    glColor4f(0.04f, 0.16f, 0.09f, 1);
    glVertex2f(0, 0);
    glVertex2f(1, 0);
    glVertex2f(1, 1);
    glVertex2f(0, 1);
    glVertex2f(0, 0);
    glEnd();
  }
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_TEXTURE_2D);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

// What the background leaves set for the cards after it.
void afterBackground() {
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace

// The background is the same on every frame of the start screen, and a
// filtered picture over the whole window costs a software renderer more than
// the ten cards together: it is drawn once into a picture of the window's
// size and copied from there. Without framebuffer objects it is drawn as before.
class TKeptBackground {
 public:
  // Puts the background into the window's back buffer; false when it cannot be kept.
  bool restore(int32_t texture, uint32_t uploads) {
    if (!ready()) return false;
    GLint vp[4] = {};
    glGetIntegerv(GL_VIEWPORT, vp);
    if (vp[2] <= 0 || vp[3] <= 0) return false;
    if (texture != texture_ || uploads != uploads_ || vp[2] != width_ || vp[3] != height_) {
      if (!keep(texture, vp[2], vp[3])) return false;
      uploads_ = uploads;
    }
    // The frame may be drawn into a picture of its own: that stays bound.
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    bindFramebuffer_(GL_READ_FRAMEBUFFER, framebuffer_);
    blitFramebuffer_(0, 0, width_, height_, vp[0], vp[1], vp[0] + width_, vp[1] + height_, GL_COLOR_BUFFER_BIT,
                     GL_NEAREST);
    bindFramebuffer_(GL_READ_FRAMEBUFFER, GLuint(read));
    return true;
  }

 private:
  bool ready() {
    if (probed_) return usable_;
    probed_ = true;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool three = version && version[0] >= '3' && version[0] <= '9';
    if (!three && !(ext && std::strstr(ext, "GL_ARB_framebuffer_object"))) return false;
    genFramebuffers_ = reinterpret_cast<PFNGLGENFRAMEBUFFERSPROC>(SDL_GL_GetProcAddress("glGenFramebuffers"));
    bindFramebuffer_ = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
    attach_ = reinterpret_cast<PFNGLFRAMEBUFFERTEXTURE2DPROC>(SDL_GL_GetProcAddress("glFramebufferTexture2D"));
    status_ = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSPROC>(SDL_GL_GetProcAddress("glCheckFramebufferStatus"));
    blitFramebuffer_ = reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBlitFramebuffer"));
    usable_ = genFramebuffers_ && bindFramebuffer_ && attach_ && status_ && blitFramebuffer_;
    return usable_;
  }

  // Draws the background once into the kept picture.
  bool keep(int32_t texture, int w, int h) {
    texture_ = -1;
    if (!framebuffer_) genFramebuffers_(1, &framebuffer_);
    if (!picture_) glGenTextures(1, &picture_);
    if (!framebuffer_ || !picture_) return false;
    glBindTexture(GL_TEXTURE_2D, picture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // As the frame's own picture holds its colours (see TOffscreenFrame): the
    // copy is then one of memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    GLint draw = 0, read = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    bindFramebuffer_(GL_FRAMEBUFFER, framebuffer_);
    attach_(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
    const bool complete = status_(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) flyingBackground(texture);
    bindFramebuffer_(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    bindFramebuffer_(GL_READ_FRAMEBUFFER, GLuint(read));
    if (!complete) return false;
    texture_ = texture;
    width_ = w;
    height_ = h;
    return true;
  }

  bool probed_ = false, usable_ = false;
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers_ = nullptr;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer_ = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC attach_ = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC status_ = nullptr;
  PFNGLBLITFRAMEBUFFERPROC blitFramebuffer_ = nullptr;
  GLuint framebuffer_ = 0, picture_ = 0;
  int32_t texture_ = -1;
  uint32_t uploads_ = 0;
  int width_ = 0, height_ = 0;
};

void TShellRuntime::resetflyingcards() {
  if (glapp) glapp->cardScale = 1.0f;
  flying_ = TFlyingCardDeck(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  flying_.reset();
}

void TShellRuntime::drawflyingcards() {
  if (!app_ || !glapp) return;
  flying_.step(glapp->fpsInfo.current, glapp->fx.animationPaused != 0, !glapp->settledMenu);
  if (glapp->frameStill) return;
  TFXLAppGraphics* g = graphics();
  if (!g || !g->hasGLContext()) return;
  TSceneEnv& env = currentSceneEnv(*app_, view());
  sceneTextures() = loadedSceneTextures(envparam.cardBack);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadMatrixf(perspective(47.0f * 3 / 4, env.aspect, 1, 50).m.data());
  glMatrixMode(GL_MODELVIEW);
  // The first picture of the start screen is drawn directly: making the kept
  // one (and the renderer's copy code) waits until the window shows something.
  menuFramesDrawn_ = std::min(menuFramesDrawn_ + 1, 2);
  const bool keep = keepMenuBackground && menuFramesDrawn_ > 1;
  if (keep && !keptBackground_) keptBackground_ = std::make_shared<TKeptBackground>();
  menuBackgroundCopied_ = keep && keptBackground_->restore(flyBackTex, g->uploads);
  if (menuBackgroundCopied_)
    afterBackground();
  else
    flyingBackground(flyBackTex);
  TPassState ps;
  ps.drawPass = dpNormal;
  for (const TFlyingCard& c : flying_.cards) {
    if (app_->drawHeight >= 768) glClear(GL_DEPTH_BUFFER_BIT);
    TCardSide side;
    side.sideways = c.sideways != 0;
    side.x = c.x;
    side.y = c.y;
    side.z = c.z;
    side.width = 200;
    side.height = 350;
    side.corner = 7;
    side.bend = TFlyingCardDeck::bend(c);
    side.taper = c.taper;
    side.a1 = c.a1;
    side.a2 = c.a2;
    side.a3 = c.a3;
    side.pile = -5;
    side.index = -5;
    TDrawList list;
    side.texture = drawnFaceTex(*g, c.suit, c.rank);
    drawcard(env, ps, side, list);
    side.texture = cardBackTex;
    side.backside = true;
    drawcard(env, ps, side, list);
    sceneRenderer().drawCards(env, list);
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

namespace {

// A raised card that sways: only its angles and its sway phase change.
bool swaying(const TPileCard& c) { return c.anim.moving && c.anim.animKind == 2; }

}  // namespace

bool TShellRuntime::cardsSway() {
  if (::playState == 0 || ::moveCount != 0) return false;
  for (const TSpieler* table : {pileTable, shadowTable})
    for (int p = 0; p < kPileCount; ++p) {
      const TSpieler& s = table[p];
      const int n = std::clamp<int>(s.count, 0, kPileCapacity);
      for (int i = 0; i < n; ++i)
        if (swaying(s.k[i])) return true;
    }
  return false;
}

uint64_t TShellRuntime::pictureSignature() {
  uint64_t h = 0xcbf29ce484222325ull;
  // Moves waiting or chips in flight: the next picture differs.
  if (::moveCount != 0 || chipAnimation().animationCount > 0) return mixOne(h, glapp ? glapp->frameCounter : 0);
  h = mixOne(h, ::playState);
  h = mixOne(h, ::aStatus);
  if (::playState == 0) return mixOne(h, flying_.cards);
  // The game state, but for the step's own counters and clock, which run on
  // while the table waits.
  const auto* gs = reinterpret_cast<const uint8_t*>(&cg.gs);
  constexpr size_t clockFrom = offsetof(TGameState, phaseStepCount), clockTo = offsetof(TGameState, stepElapsed) + 4;
  h = mixBytes(h, gs, clockFrom);
  h = mixBytes(h, gs + clockTo, sizeof(TGameState) - clockTo);
  for (const TSpieler* table : {pileTable, shadowTable})
    for (int p = 0; p < kPileCount; ++p) {
      const TSpieler& s = table[p];
      h = mixBytes(h, &s.homePlacement, sizeof(TSpieler) - offsetof(TSpieler, homePlacement));
      h = mixOne(h, s.count);
      h = mixOne(h, s.role);
      const int n = std::clamp<int>(s.count, 0, kPileCapacity);
      for (int i = 0; i < n; ++i) {
        if (!swaying(s.k[i])) {
          h = mixBytes(h, &s.k[i], sizeof(TPileCard));
          continue;
        }
        TPileCard c = s.k[i];
        c.anim.pose.a1 = c.anim.pose.a2 = c.anim.pose.sway = 0;
        h = mixBytes(h, &c, sizeof c);
      }
    }
  const float view[] = {float(envparam.cameraMode), float(envparam.room), float(envparam.table),
                        float(envparam.cardBack), float(envparam.reflection), glapp ? glapp->cardScale : 0.0f,
                        tolbLastTrickFade(), float(screenAspect), float(fieldOfView)};
  return mixOne(h, view);
}
