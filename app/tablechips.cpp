#include "app/tablechips.h"

#include <GL/gl.h>

#include "app/envparam.h"
#include "app/glapp.h"
#include "app/tablelabels.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/sound.h"
#include "framework/fxlapp.h"
#include "table/chipdraw.h"
#include "table/chipgl.h"
#include "table/chipview.h"
#include "table/scenegl.h"
#include "table/tablehooks.h"

void installTableChips() {
  TChipViewLink& v = chipViewLink();
  v.gameKind = [] { return int(cg.gameKind()); };
  v.playerCount = [] { return int(::playerCount); };
  v.phase = [] { return int(cg.gs.phase); };
  v.chipSize = [] { return envparam.chipScale > 0 ? envparam.chipScale : 1.0f; };
  v.lowQuality = [] { return glapp && glapp->display.detailLevel <= 1; };
  v.windowAspect = [] { return tableLink().windowAspect(); };
  v.animationSpeed = [] { return tableLink().cardSpeed(); };
  v.playEffect = [](int effect, int owner) {
    if (soundContainer) soundContainer->playeffect(effect, owner, 1);
  };
  v.instant = [] { return tableLink().instantFlights; };
  installChipView();

  TShellHooks& shell = coreServices().shell;
  shell.chipAnimationReset = [] { chipAnimation().reset(); };
  shell.chipAnimationIdle = [] { return chipAnimation().startMoves(); };
  tableLink().chipTick = [] { chipAnimation().tick(); };

  sceneRenderer().drawChips = [](uint8_t pass) {
    removeLandedChips();
    static TChipDrawList list;
    buildChipDrawList(sceneEnv(), pass, list);
    submitChips(list);
    if (pass != dpNormal) return;
    glMatrixMode(GL_MODELVIEW);
    for (const TChipLabel& l : list.labels) {
      glPushMatrix();
      glLoadMatrixf(l.model.m.data());
      valuelabel(l.text, l.owner, false, l.size);
      glPopMatrix();
    }
  };
}
