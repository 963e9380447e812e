#include "app/walkreport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/handspots.h"
#include "app/ingameactions.h"
#include "app/scenelink.h"
#include "app/tutorial.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "games/maumau/maumau.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "table/carddraw.h"
#include "table/chipview.h"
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
               {app_.dialogs.ids.hintDialog, "hint"},
               {helpDlg, "help"},
               {highscoreDlg, "highscore"},
               {extrasDlg, "extras"},
               {tutorialDlg, "tutorial"},
               {tutorialPanelDlg, "tutorialPanel"},
               {di_fxlgrafik, "graphics"},
               {netMenuDlg, "netMenu"},
               {netJoinDlg, "netJoin"},
               {netHostDlg, "netHost"},
               {netGameDlg, "netGame"}};
  for (const auto& r : roles)
    if (r.id != 0 && r.id == d) return r.name;
  for (int32_t id : optionsDlgIds)
    if (id != 0 && id == d) return "options";
  return "-";
}

namespace {

// No card flies, slides, rises or sinks; a card held up (under the pointer
// or selected) only sways where it stands.
bool handAtRest() {
  if (moveCount != 0) return false;
  for (int p = 1; p <= kPileCount; ++p) {
    const TSpieler& s = pileAt(p);
    if (s.slide.active) return false;
    for (int i = 1; i <= s.count && i <= kPileCapacity; ++i) {
      const TCardAnim& a = pileCardAt(s, i).anim;
      if (a.moving && !(a.flightMode == 1 && a.animKind == 2)) return false;
    }
  }
  return true;
}

}  // namespace

// The answer buttons shown over the table, in drawing pixels: a click there
// goes to the button, not to a card beneath it.
std::vector<TWalkReport::TRect> TWalkReport::buttonRects() const {
  std::vector<TRect> out;
  const TFXLDialogModel& m = app_.dialogs.model;
  if (ingameDlg < 1 || ingameDlg > m.count() || !m.dialog(ingameDlg).shown || drawWidth_ <= 0 || drawHeight_ <= 0)
    return out;
  const TFXLDialog& dl = m.dialog(ingameDlg);
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    if (!el.visible || el.kind != ekButton || el.width <= 0 || el.height <= 0) continue;
    const auto x = [this](int u) { return static_cast<int>(std::lround(double(u) * drawWidth_ / 807.0)); };
    const auto y = [this](int u) { return static_cast<int>(std::lround(double(u) * drawHeight_ / 607.0)); };
    out.push_back({x(dl.x + el.x), y(dl.y + el.y), x(dl.x + el.x + el.width), y(dl.y + el.y + el.height)});
  }
  return out;
}

TCoveredPixel TWalkReport::covered(const std::vector<TRect>& rects) {
  if (rects.empty()) return {};
  return [rects](int x, int y) {
    for (const TRect& r : rects)
      if (x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1) return true;
    return false;
  };
}

// The hand's lines; places are worked out again only when something they
// depend on changed: the window, the cards, their playable flags, the seat
// asked and its question, or a rest after any movement (a load, a new deal,
// a card lifted and lowered).
std::string TWalkReport::hand() {
  const TSpieler& h = pileAt(1);
  const int n = std::min<int>(h.count, kPileCapacity);
  const bool rest = handAtRest();
  std::string key = std::to_string(width_) + " " + std::to_string(height_) + " " + std::to_string(drawWidth_) + " " +
                    std::to_string(drawHeight_) + " " + std::to_string(n) +
                    (rest ? " r" : " m");
  const std::vector<TRect> buttons = buttonRects();
  for (const TRect& b : buttons) key += " b" + std::to_string(b.x0) + "," + std::to_string(b.y0);
  // Whether a card can be picked depends on who is asked what.
  key += " q" + std::to_string(cg.gs.akspieler) + "." + std::to_string(cg.gs.q.question) + "." +
         std::to_string(aStatus);
  std::vector<bool> playable(static_cast<size_t>(n));
  for (int s = 1; s <= n; ++s) {
    const TPileCard& c = pileCardAt(h, s);
    playable[static_cast<size_t>(s - 1)] = app_.svc.isplayable(s);
    key += " " + std::to_string(c.code.f) + "." + std::to_string(c.code.t) + (playable[size_t(s - 1)] ? "+" : "-") +
           (app_.svc.cardLifted(1, s) ? "^" : "");
  }
  if (key == lastHandKey_) return {};
  lastHandKey_ = key;
  if (!rest) return "hand " + std::to_string(n) + " moving\n";
  std::string out = "hand " + std::to_string(n) + "\n";
  const std::vector<THandSpot> spots =
      handSpots(currentSceneEnv(app_, app_.svc.view()), drawWidth_, drawHeight_, n, covered(buttons));
  for (int s = 1; s <= n; ++s) {
    const THandSpot& p = spots[static_cast<size_t>(s - 1)];
    const bool shows = p.x >= 0 && p.y >= 0;
    out += "card " + std::to_string(s) + " " + std::to_string(shows ? pixelX(p.x) : -1) + " " +
           std::to_string(shows ? pixelY(p.y) : -1) + " " +
           (playable[static_cast<size_t>(s - 1)] ? "1" : "0") + " " + (app_.svc.cardLifted(1, s) ? "1" : "0") + " " +
           std::to_string(pileCardAt(h, s).code.f) + " " + std::to_string(pileCardAt(h, s).code.t) + "\n";
  }
  return out;
}

// The piles the local player may take from or draw a card of, and what the
// open question allows; a pile's place is its top card the picker finds.
std::string TWalkReport::ask() {
  const TQuestionBlock& q = cg.gs.q;
  int drawFrom = 0;
  if (cg.gameKind() == gkOldMaid && q.playAllowed) {
    const TGameModule* m = gameModule(gkOldMaid);
    drawFrom = m && m->oldmaidDrawFrom ? m->oldmaidDrawFrom() : 0;
    for (int s = 2; s <= playerCount && (drawFrom < 2 || pileAt(drawFrom).count == 0); ++s) drawFrom = s;
  }
  std::vector<int> piles;
  if (q.takeAllowed)
    for (int p : {q.takeFrom, q.takeFrom2})
      if (p >= 1 && p <= kPileCount) piles.push_back(p);
  if (drawFrom >= 2 && drawFrom <= kPileCount) piles.push_back(drawFrom);
  const bool rest = handAtRest();
  std::string key = std::to_string(width_) + " " + std::to_string(height_) + (rest ? " r" : " m");
  const std::vector<TRect> buttons = buttonRects();
  for (const TRect& b : buttons) key += " b" + std::to_string(b.x0) + "," + std::to_string(b.y0);
  std::string out = "ask " + std::to_string(aStatus == asWaitCard ? 1 : 0) + " " + std::to_string(q.multiSelect) + " " + std::to_string(q.takeAllowed) + " " +
                    std::to_string(q.takeFrom) + " " + std::to_string(q.takeFrom2) + " " +
                    std::to_string(q.optionCount) + " " + std::to_string(drawFrom);
  for (int32_t e : answerButtons(q.optionCount)) out += " " + std::to_string(e);
  out += "\n";
  for (int p : piles) key += " " + std::to_string(p) + ":" + std::to_string(pileAt(p).count);
  const bool melding = cg.gameKind() == gkRomme || cg.gameKind() == gkCanasta;
  if (melding) key += " m" + std::to_string(pileAt(kMeldPile).count);
  // Mau-Mau: the card on top of the discard pile, the suit wished last and
  // the rank of the wild card that lets its player wish one.
  if (cg.gameKind() == gkMauMau) {
    const TSpieler& d = pileAt(kMauMauDiscard);
    const TCard top = d.count > 0 ? pileCardAt(d, std::min<int>(d.count, kPileCapacity)).code : TCard{};
    const TMauMauRegion& m = maumauRegion();
    out += "maumau " + std::to_string(top.f) + " " + std::to_string(top.t) + " " + std::to_string(m.wishedSuit) +
           " " + std::to_string(m.roleRanks[kRoleWish - kRoleDraw]) + "\n";
  }
  if (key + out == lastAskKey_) return {};
  lastAskKey_ = key + out;
  if (!rest) return out;
  const TSceneEnv& env = currentSceneEnv(app_, app_.svc.view());
  for (int p : piles) {
    // Centre piles are picked by their top card, a seat's hand by any of its cards.
    THandSpot spot;
    int slot = 0;
    for (int s = pileAt(p).count; s >= 1 && spot.x < 0; --s) {
      spot = pickSpot(env, drawWidth_, drawHeight_, cardPickName(p, s), covered(buttons));
      slot = s;
    }
    out += "pile " + std::to_string(p) + " " + std::to_string(spot.x >= 0 ? pixelX(spot.x) : -1) + " " +
           std::to_string(spot.y >= 0 ? pixelY(spot.y) : -1) + " " + std::to_string(spot.x >= 0 ? slot : 0) + "\n";
  }
  if (melding) out += melds(env, covered(buttons));
  return out;
}

// The melds on the table, each with its cards and where the picker finds one
// of them (the card a lay-off is dropped on).
std::string TWalkReport::melds(const TSceneEnv& env, const TCoveredPixel& covered) const {
  const TSpieler& p = pileAt(kMeldPile);
  std::map<int, std::vector<int>> slots;  // meld -> its pile slots
  for (int s = 1; s <= std::min<int>(p.count, kPileCapacity); ++s) slots[pileCardAt(p, s).place.hi].push_back(s);
  std::string out;
  for (const auto& [meld, in] : slots) {
    if (meld < 1) continue;
    THandSpot spot;
    int at = 0;
    for (auto s = in.rbegin(); s != in.rend() && spot.x < 0; ++s) {
      spot = pickSpot(env, drawWidth_, drawHeight_, cardPickName(kMeldPile, *s), covered);
      at = *s;
    }
    out += "meld " + std::to_string(meld) + " " + std::to_string(spot.x >= 0 ? at : 0) + " " +
           std::to_string(spot.x >= 0 ? pixelX(spot.x) : -1) + " " + std::to_string(spot.y >= 0 ? pixelY(spot.y) : -1);
    for (int s : in) out += " " + std::to_string(pileCardAt(p, s).code.f) + "." + std::to_string(pileCardAt(p, s).code.t);
    out += "\n";
  }
  return out;
}

// Where the tutorial's script stands and what its panel offers.
std::string TWalkReport::tutorial() {
  const TTutorial& t = ::tutorial();
  const int kind = t.tutCur >= 0 && t.tutCur < t.tutStepCount ? t.tutSteps[size_t(t.tutCur)].kind : -1;
  const std::string line = "tutorial " + std::to_string(t.tutCur) + " " + std::to_string(kind) + " " +
                           (t.nextShown ? "1" : "0") + " " + (t.backShown ? "1" : "0") + "\n";
  if (line == lastTutorial_) return {};
  lastTutorial_ = line;
  return line;
}

// Every card on the table by pile, with the window pixel of its middle; only
// at rest, and again only when the window, a card or a pile's place changed.
std::string TWalkReport::table() {
  if (!handAtRest()) return {};
  std::string key = std::to_string(width_) + " " + std::to_string(height_) + " " + std::to_string(drawWidth_) + " " +
                    std::to_string(drawHeight_) + " " + std::to_string(cg.gs.phase);
  for (int p = 1; p <= 20; ++p) {
    const TSpieler& s = pileAt(p);
    const TPlacement& h = s.homePlacement;
    key += " " + std::to_string(p) + ":" + std::to_string(s.count) + "@" + std::to_string(std::lround(h.x)) + "," +
           std::to_string(std::lround(h.y)) + "," + std::to_string(std::lround(h.z)) + "," +
           std::to_string(std::lround(h.a1)) + "," + std::to_string(std::lround(h.a2)) + "," +
           std::to_string(std::lround(h.a3));
    for (int i = 1; i <= s.count && i <= kPileCapacity; ++i) {
      const TCard c = pileCardAt(s, i).code;
      key += "." + std::to_string(c.f * 100 + c.t);
    }
  }
  if (key == lastTableKey_) return {};
  lastTableKey_ = key;
  const std::vector<TCardSpot> spots = tableSpots(currentSceneEnv(app_, app_.svc.view()), drawWidth_, drawHeight_);
  std::string out;
  for (int p = 1; p <= 20; ++p) {
    const TSpieler& s = pileAt(p);
    if (s.count <= 0) continue;
    out += "lay " + std::to_string(p);
    for (int i = 1; i <= s.count && i <= kPileCapacity; ++i) {
      const TCard c = pileCardAt(s, i).code;
      int x = -1, y = -1, x0 = 0, y0 = 0, x1 = -1, y1 = -1;
      for (const TCardSpot& spot : spots)
        if (spot.pile == p && spot.slot == i) {
          if (spot.spot.x >= 0) x = pixelX(spot.spot.x), y = pixelY(spot.spot.y);
          if (spot.x1 >= spot.x0) x0 = pixelX(spot.x0), y0 = pixelY(spot.y0), x1 = pixelX(spot.x1), y1 = pixelY(spot.y1);
        }
      out += " " + std::to_string(c.f) + "." + std::to_string(c.t) + ":" + std::to_string(x) + ":" + std::to_string(y) +
             ":" + std::to_string(x0) + ":" + std::to_string(y0) + ":" + std::to_string(x1) + ":" + std::to_string(y1);
    }
    out += "\n";
  }
  return out + "layend\n";
}

// What the machines of a network table must agree on: who sits where with
// which total, and the cards on the table (the trick, the last trick, the
// widow); each machine counts the seats from its own player.
std::string TWalkReport::seatsAndPiles() {
  std::string out;
  for (int s = 1; s <= std::min<int>(playerCount, kMaxPlayers); ++s)
    out += "seat " + std::to_string(s) + " " + std::to_string(cg.gs.totalAt(s)) + " " + playerName(s, false) + "\n";
  for (int p = std::max(playerCount, 0) + 1; p <= kPileCount; ++p) {
    const TSpieler& pile = pileAt(p);
    if (pile.count <= 0) continue;
    out += "cards " + std::to_string(p);
    for (int i = 1; i <= std::min<int>(pile.count, kPileCapacity); ++i) {
      const TCard& c = pileCardAt(pile, i).code;
      out += " " + std::to_string(c.f) + "." + std::to_string(c.t);
    }
    out += "\n";
  }
  out += "piles\n";
  if (out == lastSeatsAndPiles_) return {};
  lastSeatsAndPiles_ = out;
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
  // The first start's check for slow drawing, which may end in a notice.
  if (app_.slowHardwareCheck != lastSlowCheck_) {
    lastSlowCheck_ = app_.slowHardwareCheck;
    out += "drawcheck " + std::string(lastSlowCheck_ == -1 ? "done" : "running") + "\n";
  }
  // The top dialog, and the answer buttons and the score list while shown.
  std::string dialogs;
  const auto add = [&](int d, const char* how) {
    if (d < 1 || d > m.count()) return;
    const TFXLDialog& dl = m.dialog(d);
    dialogs += "dialog " + std::to_string(d) + " " + how + " " + dialogName(d) + " " + std::to_string(dl.x) + " " +
               std::to_string(dl.y) + " " + std::to_string(dl.width) + " " + std::to_string(dl.height) + "\n";
    for (int e = 1; e <= dl.elementCount; ++e) {
      const TFXLElement& el = dl.el(e);
      if (!el.visible) continue;
      // A value list shows its chosen entry.
      std::string caption = el.kind == ekChoiceList ? app_.getItemText(d, e) : app_.readCaption(d, e);
      for (char& c : caption)
        if (c == '\r' || c == '\n') c = ' ';
      char line[128];
      std::snprintf(line, sizeof line, "element %d %d %d %d %d %d %d %d %d ", d, e, el.kind, dl.x + el.x, dl.y + el.y,
                    el.width, el.height, el.checked, el.enabled ? 1 : 0);
      dialogs += line + caption + "\n";
    }
  };
  // A dialog hidden without being closed (the score list after "Weiter")
  // stays the model's top one, but no longer takes a click.
  const int top = m.topDialog >= 1 && m.topDialog <= m.count() && m.dialog(m.topDialog).shown ? m.topDialog : 0;
  add(top, "top");
  for (int d : {ingameDlg, scoreListDlg, app_.dialogs.ids.hintDialog, tutorialPanelDlg})
    if (d != top && d >= 1 && d <= m.count() && m.dialog(d).shown) add(d, "shown");
  // Which game each button of the main menu's game grid starts.
  if (top == mainMenuDlg && mainMenuDlg != 0)
    for (int k = 0; k < 19; ++k)
      if (mainMenuGameButtons[k] > 0) dialogs += "gamebutton " + std::to_string(k) + " " + std::to_string(mainMenuGameButtons[k]) + "\n";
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
  if (playState != 0) {
    out += hand();
    out += ask();
    out += seatsAndPiles();
  } else {
    lastHandKey_.clear();
    lastAskKey_.clear();
    lastSeatsAndPiles_.clear();
  }
  if (cg.gs.tutorialRunning) {
    out += tutorial();
    out += table();
  } else {
    lastTutorial_.clear();
    lastTableKey_.clear();
  }
  // What keeps the game's next step waiting, read with the lines' arrival
  // times: where a computer seat's turn spends its time.
  std::string hold = "hold";
  if (playState == 1) {
    if (gs.decisionPending) hold += " decision" + std::to_string(gs.akspieler);
    if (gs.cardsMoving) hold += " cards";
    if (gs.bubblePending) hold += " bubble";
    if (gs.speechBusy) hold += " speech";
    if (chipAnimation().animationCount > 0 || chipAnimation().chipQueueCount > 0) hold += " chips";
  }
  if (hold != lastHold_) {
    // The program's own clock: the time each wait began, in milliseconds,
    // and the frame rate then (a wait of a few frames lasts as long as they).
    out += "hold " + std::to_string(kt::getTickCount()) + " " + std::to_string(std::lround(app_.fpsInfo.current)) +
           hold.substr(4) + "\n";
    lastHold_ = hold;
  }
  const std::string pointer = "pointer " + std::to_string(pixelX(app_.mouseX)) + " " +
                              std::to_string(pixelY(app_.mouseY)) + " " + std::to_string(app_.pickHover) + " " +
                              std::to_string(app_.pickCentrePile) + " " + std::to_string(app_.pickCentreSlot) + "\n";
  if (pointer != lastPointer_) {
    out += pointer;
    lastPointer_ = pointer;
  }
  // Where the keyboard's focus mark rests.
  const std::string focus = "focus " + std::to_string(m.focusActive ? 1 : 0) + " " + std::to_string(m.focusDialog) +
                            " " + std::to_string(m.focusElement) + "\n";
  if (focus != lastFocus_) {
    out += focus;
    lastFocus_ = focus;
  }
  // Panels that still fade or slide in or out: a picture taken now shows
  // the change-over, not what stands once it ended.
  int fading = 0;
  for (int d = 1; d <= m.count(); ++d) {
    const TFXLDialog& dl = m.dialog(d);
    bool moving = dl.fade.mode != 0;
    for (int e = 1; e <= dl.elementCount && !moving; ++e) moving = dl.el(e).fade.mode != 0;
    fading += moving;
  }
  if (fading != lastFading_) {
    out += "fading " + std::to_string(fading) + "\n";
    lastFading_ = fading;
  }
  write(out);
}
