#include "app/walkreport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "core/central.h"
#include "core/piles.h"
#include "platform/platform.h"
#include "table/movequeue.h"

void TWalkReport::install() {
  app_.eventHandler = [this, inner = app_.eventHandler](const TFXLEvent& e, uint8_t& handled) {
    if (inner) inner(e, handled);
    if (e.x == evFrame) report();
  };
}

std::string TWalkReport::dialogName(int d) const {
  const struct {
    int32_t id;
    const char* name;
  } roles[] = {{gameStartMenuDlg, "startMenu"},
               {gameModeDlg, "gameMode"},
               {optionsDlgIds[gkTolb], "tolbOptions"},
               {optionsMenuDlg, "optionsMenu"},
               {displayOptionsDlg, "displayOptions"},
               {gameMenuDlg, "gameMenu"},
               {mainMenuDlg, "mainMenu"},
               {ingameDlg, "ingame"},
               {scoreListDlg, "scoreList"},
               {saveDlg, "save"},
               {loadDlg, "load"},
               {app_.dialogs.ids.messageDialog, "message"},
               {helpDlg, "help"},
               {highscoreDlg, "highscore"},
               {extrasDlg, "extras"},
               {netMenuDlg, "netMenu"},
               {netJoinDlg, "netJoin"},
               {netGameDlg, "netGame"}};
  for (const auto& r : roles)
    if (r.id != 0 && r.id == d) return r.name;
  return "-";
}

namespace {

// No card flies, slides or is held up under the pointer.
bool handAtRest() {
  if (moveCount != 0) return false;
  for (int p = 1; p <= kPileCount; ++p) {
    const TSpieler& s = pileAt(p);
    if (s.slide.active) return false;
    for (int i = 1; i <= s.count && i <= kPileCapacity; ++i)
      if (pileCardAt(s, i).anim.moving) return false;
  }
  return true;
}

}  // namespace

// The hand's lines; places are worked out again only when something they
// depend on changed: the window, the cards, their playable flags, or a rest
// after any movement (a load, a new deal, a card lifted and lowered).
std::string TWalkReport::hand() {
  const TSpieler& h = pileAt(1);
  const int n = std::min<int>(h.count, kPileCapacity);
  const bool rest = handAtRest();
  std::string key = std::to_string(width_) + " " + std::to_string(height_) + " " + std::to_string(drawWidth_) + " " +
                    std::to_string(drawHeight_) + " " + std::to_string(n) +
                    (rest ? " r" : " m");
  std::vector<bool> playable(static_cast<size_t>(n));
  for (int s = 1; s <= n; ++s) {
    const TPileCard& c = pileCardAt(h, s);
    playable[static_cast<size_t>(s - 1)] = app_.svc.isplayable(s);
    key += " " + std::to_string(c.code.f) + "." + std::to_string(c.code.t) + (playable[size_t(s - 1)] ? "+" : "-");
  }
  if (key == lastHandKey_) return {};
  lastHandKey_ = key;
  if (!rest) return "hand " + std::to_string(n) + " moving\n";
  std::string out = "hand " + std::to_string(n) + "\n";
  const std::vector<THandSpot> spots =
      handSpots(currentSceneEnv(app_, app_.svc.view()), drawWidth_, drawHeight_, n);
  for (int s = 1; s <= n; ++s) {
    const THandSpot& p = spots[static_cast<size_t>(s - 1)];
    const bool shows = p.x >= 0 && p.y >= 0;
    out += "card " + std::to_string(s) + " " + std::to_string(shows ? pixelX(p.x) : -1) + " " +
           std::to_string(shows ? pixelY(p.y) : -1) + " " +
           (playable[static_cast<size_t>(s - 1)] ? "1" : "0") + "\n";
  }
  return out;
}

int TWalkReport::pixelX(int x) const {
  return drawWidth_ > 0 ? static_cast<int>(std::lround(double(x) * width_ / drawWidth_)) : x;
}
int TWalkReport::pixelY(int y) const {
  return drawHeight_ > 0 ? static_cast<int>(std::lround(double(y) * height_ / drawHeight_)) : y;
}

void TWalkReport::write(const std::string& lines) {
  if (lines.empty()) return;
  if (write_) {
    write_(lines);
    return;
  }
  std::fputs(lines.c_str(), stdout);
  std::fflush(stdout);
}

void TWalkReport::report() {
  TFXLDialogModel& m = app_.dialogs.model;
  std::string out;
  // The window's pixels; a 5:4 window shows the drawing narrowed to its width.
  int w = 0, h = 0;
  app_.platform().windowSize(w, h);
  if (w <= 0 || h <= 0) w = app_.drawWidth, h = app_.drawHeight;
  if (w != width_ || h != height_ || app_.drawWidth != drawWidth_ || app_.drawHeight != drawHeight_) {
    width_ = w;
    height_ = h;
    drawWidth_ = app_.drawWidth;
    drawHeight_ = app_.drawHeight;
    out += "window " + std::to_string(width_) + " " + std::to_string(height_) + "\n";
    lastDialogs_.clear();
  }
  // The top dialog, and the answer buttons and the score list while shown.
  std::string dialogs;
  const auto add = [&](int d, const char* how) {
    if (d < 1 || d > m.count()) return;
    const TFXLDialog& dl = m.dialog(d);
    dialogs += "dialog " + std::to_string(d) + " " + how + " " + dialogName(d) + "\n";
    for (int e = 1; e <= dl.elementCount; ++e) {
      const TFXLElement& el = dl.el(e);
      if (!el.visible) continue;
      // A value list shows its chosen entry.
      std::string caption = el.kind == ekChoiceList ? app_.getItemText(d, e) : app_.readCaption(d, e);
      for (char& c : caption)
        if (c == '\r' || c == '\n') c = ' ';
      char line[128];
      std::snprintf(line, sizeof line, "element %d %d %d %d %d %d %d %d ", d, e, el.kind, dl.x + el.x, dl.y + el.y,
                    el.width, el.height, el.checked);
      dialogs += line + caption + "\n";
    }
  };
  const int top = m.topDialog;
  add(top, "top");
  for (int d : {ingameDlg, scoreListDlg})
    if (d != top && d >= 1 && d <= m.count() && m.dialog(d).shown) add(d, "shown");
  if (dialogs != lastDialogs_) {
    out += dialogs + "end\n";
    lastDialogs_ = dialogs;
  }
  const TGameState& gs = cg.gs;
  char game[160];
  std::snprintf(game, sizeof game, "game %d %d %d %d %d %d %d %d\n", playState, gs.phase, gs.q.question, gs.akspieler,
                gs.q.answerAllowed, gs.q.playAllowed && aStatus == asWaitCard, pileAt(1).count, gs.gamesPlayed);
  if (game != lastGame_) {
    out += game;
    lastGame_ = game;
  }
  if (playState != 0 && cg.gameKind() == gkTolb) out += hand();
  else lastHandKey_.clear();
  const std::string pointer = "pointer " + std::to_string(pixelX(app_.mouseX)) + " " +
                              std::to_string(pixelY(app_.mouseY)) + " " +
                              std::to_string(app_.pickHover) + "\n";
  if (pointer != lastPointer_) {
    out += pointer;
    lastPointer_ = pointer;
  }
  write(out);
}
