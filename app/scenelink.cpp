/*
 * Copies the state of the window, settings and game into one shared scene environment and draws
 * the card table from it with OpenGL. renderTableScene fills that environment, refreshes the
 * network seat labels, gathers the loaded textures, closes gaps with placeholders and then runs
 * the scene renderer under its own projection. currentSceneEnv does the same filling without
 * touching OpenGL. The layer adapter for the framework fills nothing itself: it draws with the
 * environment as the last fill left it.
 */
#include "app/scenelink.h"

#include <GL/gl.h>

#include "app/cardtextures.h"
#include "app/netlabels.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/glapp.h"
#include "core/piles.h"
#include "core/seatpanels.h"
#include "framework/dialogrender.h"
#include "framework/fxlapp.h"
#include "framework/services.h"
#include "framework/textures.h"
#include "table/carddraw.h"
#include "table/movequeue.h"
#include "table/placeholderart.h"
#include "table/scenegl.h"
#include "table/sceneenv.h"

namespace {

// Overwrites the plain values on every call, while the fade and dimming callbacks are set once and
// kept. Values that need glapp or a known card size keep their previous content when these are not
// there.
void fillSceneEnv(TFXLApplication& app, const TGameView& g, TSceneEnv& env) {
  env.aspect = static_cast<float>(screenAspect);
  const TWindowShape shape = app.shape.shape;
  env.wideShape = shape == TWindowShape::R16to9 || shape == TWindowShape::R16to10 || shape == TWindowShape::Free;
  env.aspectValue = 1;
  env.aspectShift = 0;
  // The narrow shapes stay at the neutral 1 and 0 set above. 16:10 gets 1.3 and 0.12, the other
  // two wide shapes 1.35 and 0.126.
  if (env.wideShape) {
    env.aspectValue = shape == TWindowShape::R16to10 ? 1.3f : 1.35f;
    env.aspectShift = shape == TWindowShape::R16to10 ? 0.12f : 0.126f;
  }
  env.quality = app.display.detailLevel;
  env.fieldOfView = static_cast<float>(fieldOfView) * 3.0f / 4.0f;
  env.softShadows = app.display.effectSoftShadows != 0;
  env.playState = g.playState;
  env.gameKind = g.gameKind;
  env.tutorialRunning = g.tutorialRunning;
  env.seatCount = g.playerCount;
  env.cameraMode = envparam.cameraMode;
  env.rund = envparam.rund;
  env.reflection = envparam.reflection;
  env.tbreite = envparam.tbreite;
  env.thoehe = envparam.thoehe;
  env.kbreite = envparam.kbreite;
  env.transparenz = envparam.transparenz;
  env.gray = envparam.gray;
  env.ref_weg = envparam.ref_weg;
  env.paramsLoaded = envparam.paramsLoaded != 0;
  env.room = envparam.room;
  env.table = envparam.table;
  env.operatingAid = envparam.operatingAid;
  env.cardBack = envparam.cardBack;
  env.cardSize = envparam.cardSize;
  env.blackjackTable = g.gameKind == 9;
  if (glapp) {
    env.cardScale = glapp->cardScale;
    env.lastTrickFade = glapp->svc.tolbLastTrickFade();
    env.pickSeat = glapp->svc.pickSeat();
  }
  // The melds of the other seats are highlighted only while the table is what
  // the player looks at.
  if (glapp) {
    const int32_t top = glapp->topDialog(), box = glapp->dialogs.ids.messageDialog;
    const bool onTop = g.playState == 1 || (top != 0 && (top == scoreListDlg || top == box));
    const bool hintOpen = helpPanelDlg > 0 && helpPanelDlg <= glapp->dialogs.model.count() &&
                          glapp->dialog(helpPanelDlg).shown;
    env.meldHighlightsShown = onTop && !hintOpen;
  }
  // An empty callback marks the first fill. One that is already set, by an earlier fill or by
  // other code, is left alone.
  if (!env.seatPanelFade) env.seatPanelFade = [](int seat) { return seatpanelfade(seat); };
  // The dimming and the Blackjack look read the info panel's element fades.
  if (!env.handDimming) {
    env.handDimming = [](int pile) { return handdimming(sceneEnv(), pile); };
    // Three kinds of answer: 1 when there is no panel or the slot has no element, -1 when the
    // element exists but is hidden, otherwise its fade level. A caller has to tell -1 from a level
    // of 0.
    env.handSlotFade = [](int slot) -> float {
      const int32_t e = cardelemid(slot);
      if (!glapp || !ipanelDlg || !e) return 1.0f;
      if (!glapp->isShown(ipanelDlg, e)) return -1.0f;
      return glapp->dialogs.model.element(ipanelDlg, e).fade.level;
    };
    env.turnMarkerFade = [](int seat) -> float {
      // The range test comes before the array access, so a seat outside 1 to 11 never indexes
      // turnMarkerIds. Unlike the hand slots, a missing or hidden marker gives 0.
      if (!glapp || !ipanelDlg || seat < 1 || seat > 11 || !turnMarkerIds[seat]) return 0.0f;
      const int32_t e = turnMarkerIds[seat];
      return glapp->isShown(ipanelDlg, e) ? glapp->dialogs.model.element(ipanelDlg, e).fade.level : 0.0f;
    };
  }
  if (cardWidth > 0 && cardHeight > 0) {
    env.cardWidth = cardWidth;
    env.cardHeight = cardHeight;
  }
}

class TFrameworkScene final : public TTableScene {
 public:
  void renderlayer(uint8_t group, uint8_t mode, uint8_t extra, bool textTest) override {
    if (!glapp || !glapp->graphics || !glapp->graphics->hasGLContext()) return;
    sceneRenderer().renderlayer(sceneEnv(), group, mode, extra != 0, textTest);
  }
};

}  // namespace

void renderTableScene(TFXLApplication& app, const TGameView& game, int mode, bool benchmark) {
  if (!glapp || !glapp->graphics || !glapp->graphics->hasGLContext()) return;
  TSceneEnv& env = sceneEnv();
  fillSceneEnv(app, game, env);
  updateNetSeatLabels();
  // Pictures the texture loading could not provide are drawn plainly.
  static bool havePlaceholders = false;
  // Built once, on the first call that gets past the context check above, because the uploader
  // needs a current OpenGL context.
  static TSceneTextures placeholders;
  TSceneTextures& tex = sceneTextures();
  // Replaces the whole set each time, so placeholders filled in for the last frame do not hide a
  // picture that has been loaded since.
  tex = loadedSceneTextures(envparam.cardBack);
  if (!havePlaceholders) {
    havePlaceholders = true;
    TGLTextureUploader uploader;
    placeholders = makePlaceholderSceneTextures(uploader);
  }
  fillMissingSceneTextures(tex, placeholders);
  // Only the projection is saved and restored. The model view matrix is left as identity at the
  // end, so a caller cannot count on finding its own there.
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadMatrixf(sceneProjection(env).m.data());
  glMatrixMode(GL_MODELVIEW);
  sceneRenderer().renderscene(env, mode, benchmark);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
}

void drawLastTrickPanel() {
  if (!glapp || !glapp->graphics || lastTrickDlg <= 0 || lastTrickDlg > glapp->dialogs.model.count()) return;
  // The dialogs' renderer sets its own view and state; the scene goes on
  // drawing the trick's cards in its own afterwards.
  GLint viewport[4], depthFunc = GL_LEQUAL;
  // The viewport and depth function are read before the dialog pass changes them and put back
  // afterwards, together with both matrices. The depth test is not saved but simply switched on.
  glGetIntegerv(GL_VIEWPORT, viewport);
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glapp->graphics->renderer->drawDialogs(lastTrickDlg);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  glDepthFunc(GLenum(depthFunc));
  glEnable(GL_DEPTH_TEST);
}

// The reference points at the shared environment, so the next fill changes the values a caller
// still holds.
TSceneEnv& currentSceneEnv(TFXLApplication& app, const TGameView& game) {
  TSceneEnv& env = sceneEnv();
  fillSceneEnv(app, game, env);
  updateNetSeatLabels();
  return env;
}

TSceneTextures loadedSceneTextures(int32_t cardBack) {
  TSceneTextures t;
  // Suits and ranks count from 1, so index 0 of either dimension is not filled here.
  for (int s = 1; s <= 4; ++s)
    for (int r = 1; r <= 14; ++r) t.face[s][r] = faceTexAt(s, r);
  t.back = cardBackTex;
  // Outside 1 to 10 the reflection keeps the default of a fresh TSceneTextures, and no texture is
  // looked up.
  if (cardBack >= 1 && cardBack <= 10) t.backReflection = backReflTexAt(cardBack);
  t.hiddenFace = hiddenFaceTex;
  t.cloth = tableTex;
  t.inlay = tableTex2;
  t.rim = tableTex3;
  t.lightMap = tableLightTex;
  t.lightMapBlackjack = tableLightTexB;
  t.roomPicture = outTex;
  t.roomFloor = floorTex;
  return t;
}

// The queue is tested first because a waiting move may not have set its card moving yet. The card
// loop also stops at kPileCapacity, so a larger count cannot lead past the pile's slots.
bool cardsAtRest() {
  if (moveCount != 0) return false;
  for (int p = 1; p <= kPileCount; ++p) {
    const TSpieler& s = pileAt(p);
    for (int i = 1; i <= s.count && i <= kPileCapacity; ++i)
      if (pileCardAt(s, i).anim.moving) return false;
  }
  return true;
}

TTableScene& frameworkTableScene() {
  static TFrameworkScene scene;
  return scene;
}
