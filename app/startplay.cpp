// KARTENTISCH_START=tolb-play, for the end-to-end tests of the table: the
// computer answers the human's questions (bids, widow, declaration) until the
// human is asked for a card. Then one line on standard output tells where the
// fifth hand card lies in the window and whether it may be played, and every
// decision the game accepts from then on is reported as one line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/glapp.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/piles.h"
#include "table/carddraw.h"
#include "table/movequeue.h"
#include "table/picking.h"
#include "table/sceneenv.h"

namespace {

enum class TStartPlay { off, answering, reported };

TStartPlay& startPlay() {
  static TStartPlay s = [] {
    const char* v = std::getenv("KARTENTISCH_START");
    return v && std::string_view(v) == "tolb-play" ? TStartPlay::answering : TStartPlay::off;
  }();
  return s;
}

bool atRest() {
  if (moveCount != 0) return false;
  for (int p = 1; p <= kPileCount; ++p) {
    const TSpieler& s = pileAt(p);
    for (int i = 1; i <= s.count && i <= kPileCapacity; ++i)
      if (pileCardAt(s, i).anim.moving) return false;
  }
  return true;
}

// The middle of the visible part of a hand card, window pixels from the top left.
bool visibleMiddle(TFXLApplication& app, const TSceneEnv& env, int slot, int& x, int& y) {
  TPassState ps;
  ps.lowDetail = true;
  ps.drawPass = dpPick;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  TCpuPicker cpu;
  const int w = app.drawWidth, h = app.drawHeight;
  const TMat4 projection = sceneProjection(env);
  double sx = 0, sy = 0;
  int n = 0;
  for (const TCardDraw& d : list.cards) {
    if (d.pickName != cardPickName(1, slot)) continue;
    const float cw = d.state.width / 497, ch = d.state.height / 497;
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) {
        float wx = 0, wy = 0, depth = 0;
        if (!projectToWindow(projection, d.model, cw * (static_cast<float>(i) + 0.5f) / 12,
                             ch * (static_cast<float>(j) + 0.5f) / 12, 0, w, h, wx, wy, depth))
          continue;
        const int px = static_cast<int>(wx), py = h - static_cast<int>(wy);
        if (px < 2 || py < 2 || px >= w - 2 || py >= h - 2) continue;
        if (choosePickName(cpu.hitsAt(env, px, py, w, h), pickChoiceFor(env, false)) != d.pickName) continue;
        sx += px;
        sy += py;
        ++n;
      }
  }
  if (n == 0) return false;
  x = static_cast<int>(sx / n);
  y = static_cast<int>(sy / n);
  return true;
}

}  // namespace

void startPlayReport(const std::string& line) {
  if (startPlay() != TStartPlay::reported) return;
  std::printf("kt-start %s\n", line.c_str());
  std::fflush(stdout);
}

void TShellRuntime::step() {
  if (startPlay() == TStartPlay::answering && app_ && cg.gameKind() == gkTolb && cg.gs.akspieler == 1 &&
      ::aStatus == asWaitCard && atRest()) {
    const TQuestionBlock& q = cg.gs.q;
    if (cg.gs.phase == 4 && q.playAllowed && !q.multiSelect && !q.answerAllowed) {
      startPlay() = TStartPlay::reported;
      int x = -1, y = -1;
      const int slot = 5;
      visibleMiddle(*app_, currentSceneEnv(*app_, view()), slot, x, y);
      std::printf("kt-start card-asked hand=%d slot=%d x=%d y=%d legal=%d\n", static_cast<int>(pileAt(1).count), slot,
                  x, y, isplayable(slot) ? 1 : 0);
      std::fflush(stdout);
      cg.observe(TGameObserver{[](int, bool, int kind, int a, int b) {
                                 startPlayReport("decision kind=" + std::to_string(kind) + " a=" +
                                                 std::to_string(a) + " b=" + std::to_string(b));
                               },
                               {}, {}});
    } else if (q.answerAllowed || q.multiSelect || q.takeAllowed) {
      randommove(true);
    }
  }
  TShellCore::step();
}
