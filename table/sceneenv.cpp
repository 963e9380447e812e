/*
 * Holds the one scene environment and texture set that all callers share by reference, and derives
 * camera, projection and scale from an environment passed in.
 */
#include "table/sceneenv.h"

#include "core/cardhooks.h"
#include "table/tablehooks.h"

TSceneEnv& sceneEnv() {
  static TSceneEnv env;
  return env;
}

TSceneTextures& sceneTextures() {
  static TSceneTextures t;
  return t;
}

TMat4 camtransform(const TSceneEnv& env) {
  TMat4 m;
  // The moves around the spin undo each other, so at angle 0 only the step back of view 2 remains.
  if (env.spinView == 1 || env.spinView == 2) {
    if (env.spinView == 2) m.translate(0, 0, -3);
    m.translate(0, 0.12f, 0).rotate(-55, 1, 0, 0).translate(0, 2.4f, 0.2f).translate(-1.62f, 3.15f, -2.57f);
    m.translate(1.68f, -2.1f, 0).rotate(env.spinViewAngle, 0, 0, 1).translate(-1.68f, 2.1f, 0);
    m.translate(1.62f, -3.15f, 2.57f).translate(0, -2.4f, -0.2f).rotate(55, 1, 0, 0).translate(0, -0.12f, 0);
  } else if (env.spinView == 3) {
    m.rotate(env.spinViewAngle, 0, 0, 1);
  }
  if (!env.fixed43 && env.playState != 0) {
    if (env.cameraMode == cmSide) m.rotate(-8, 1, 0, 0).translate(0, 0.7f, 0);
    else if (env.cameraMode == cmTop) m.rotate(20, 1, 0, 0).translate(0, -1.1f, 0);
  }
  if (env.tutorialRunning) m.translate(0, 100.0f / 426.0f, 0);
  return m;
}

TMat4 sceneProjection(const TSceneEnv& env) { return perspective(env.fieldOfView, env.aspect, 1, 50); }

// The limit lies 0.01 above 4:3, so an exact 4:3 window is not wide.
bool iswidescreen(const TSceneEnv& env) { return env.aspect > 1.3433333f; }

// Factors multiply: wide Blackjack with wider set, seen from the top, gives 1.12 x 1.12 x 1.04 x
// 1.28, about 1.67.
float scenescale(const TSceneEnv& env, bool wider) {
  float s = 1;
  if (env.gameKind == gkBlackjack) {
    s = 1.12f;
    if (iswidescreen(env)) s *= 1.12f;
    if (wider) s *= 1.04f;
  }
  if (env.cameraMode == cmSide) s *= 1.1f;
  else if (env.cameraMode == cmTop) s *= 1.28f;
  if (env.tutorialRunning) s *= 0.945f;
  return s;
}
