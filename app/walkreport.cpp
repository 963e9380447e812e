#include "app/walkreport.h"

#include <cstdio>

#include "app/dialogids.h"
#include "app/glapp.h"
#include "core/central.h"
#include "core/piles.h"

void TWalkReport::install() {
  app_.eventHandler = [this, inner = app_.eventHandler](const TFXLEvent& e, uint8_t& handled) {
    if (inner) inner(e, handled);
    if (e.x == evFrame) report();
  };
}

void TWalkReport::report() {
  TFXLDialogModel& m = app_.dialogs.model;
  if (app_.drawWidth != width_ || app_.drawHeight != height_) {
    width_ = app_.drawWidth;
    height_ = app_.drawHeight;
    std::printf("window %d %d\n", width_, height_);
    lastDialogs_.clear();
  }
  // The top dialog, and the answer buttons and the score list while shown.
  std::string dialogs;
  const auto add = [&](int d, const char* how) {
    if (d < 1 || d > m.count()) return;
    const TFXLDialog& dl = m.dialog(d);
    dialogs += "dialog " + std::to_string(d) + " " + how + "\n";
    for (int e = 1; e <= dl.elementCount; ++e) {
      const TFXLElement& el = dl.el(e);
      if (!el.visible) continue;
      char line[128];
      std::snprintf(line, sizeof line, "element %d %d %d %d %d %d %d %d\n", d, e, el.kind, dl.x + el.x, dl.y + el.y,
                    el.width, el.height, el.checked);
      dialogs += line;
    }
  };
  const int top = m.topDialog;
  add(top, "top");
  for (int d : {ingameDlg, scoreListDlg})
    if (d != top && d >= 1 && d <= m.count() && m.dialog(d).shown) add(d, "shown");
  if (dialogs != lastDialogs_) {
    std::printf("%send\n", dialogs.c_str());
    lastDialogs_ = dialogs;
  }
  const TGameState& gs = cg.gs;
  char game[160];
  std::snprintf(game, sizeof game, "game %d %d %d %d %d %d %d %d\n", playState, gs.phase, gs.q.question, gs.akspieler,
                gs.q.answerAllowed, gs.q.playAllowed && aStatus == asWaitCard, pileAt(1).count, gs.gamesPlayed);
  if (game != lastGame_) {
    std::fputs(game, stdout);
    lastGame_ = game;
  }
  std::fflush(stdout);
}
