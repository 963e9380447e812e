/*
 * Connects the tutorial engine to the main window in both directions. Clicks in the tutorial menu
 * and panel are passed to the engine, and the engine acts on the window through the host object
 * registered with setHost. The host works on shared state: the current game in cg, the settings in
 * envparam, and soundHost. Its calls that touch the window first compare it with the global glapp
 * and do nothing once that window is no longer the current one.
 */
#include "app/tutorialshell.h"

#include <cmath>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/glapp.h"
#include "app/shellhelpers.h"
#include "app/tutorial.h"
#include "core/central.h"
#include "core/soundhost.h"
#include "core/gamekinds.h"
#include "core/helptexts.h"
#include "core/music.h"
#include "core/sound.h"
#include "framework/fxllog.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

// Every call checks that its window still lives: the engine outlives windows.
class TWindowTutorialHost final : public TTutorialHost {
 public:
  explicit TWindowTutorialHost(Tglapp& app) : app_(app) {}

  void setPanelText(const std::string& caption) override {
    if (!live()) return;
    svc().setCaption(tutorialPanelDlg, tutTextLabel, caption);
  }
  void setPanelShown(bool shown) override {
    if (!live()) return;
    svc().setDialogShown(tutorialPanelDlg, shown);
  }
  void setPanelButtons(bool next, bool back, int nextBaseX) override {
    if (!live()) return;
    svc().setVisible(tutorialPanelDlg, tutNextButton, next);
    svc().setVisible(tutorialPanelDlg, tutBackButton, back);
    // A hidden next button needs no place, so the relayout is skipped. The zero checks keep
    // element() from being asked for a dialog or button without an id.
    if (!next || !tutorialPanelDlg || !tutNextButton) return;
    app_.element(tutorialPanelDlg, tutNextButton).baseX = nextBaseX;
    // baseX is only the stored place; the relayout comes after it so that the new value is used.
    app_.relayout(false, -1, false);
  }
  void setTextLabelY(int y) override {
    if (!live()) return;
    svc().setElementY(tutorialPanelDlg, tutTextLabel, y);
    if (tutorialPanelDlg && tutTextLabel) app_.element(tutorialPanelDlg, tutTextLabel).scale = 1.0f;
  }
  void message(const std::string& text) override {
    if (!live()) return;
    app_.messageBox(text, svc().getFragment("f_tutorialtitel"), 0);
  }
  void error(const std::string& text) override {
    if (!live()) return;
    app_.messageBox(text, 0);
  }
  void log(const std::string& line) override { fxlLog(line); }

  void gameMenuLook(bool tutorial) override {
    if (!live()) return;
    if (tutorial) {
      // The table is the tutorial's stage: the menus that led here step aside.
      svc().closeDialog(mainMenuDlg);
      for (int32_t d : {gameStartMenuDlg, extrasDlg, tutorialDlg})
        if (d) svc().hideDialog(d);
    } else if (scoreListDlg) {
      // The sheet the last result left in view goes with the tutorial.
      svc().hideDialog(scoreListDlg);
    }
    if (!gameMenuDlg) return;
    const int s = static_cast<int>(std::lround(0.92 * menuButtonLayout.rowStep));
    svc().setVisible(gameMenuDlg, gameMenuSaveId, !tutorial);
    svc().setVisible(gameMenuDlg, gameMenuScoreListId, !tutorial);
    svc().setElementY(gameMenuDlg, gameMenuScoreListId, 4 * s + 26);
    // Save and score list are hidden in a tutorial, so settings and help move up to close the
    // gaps. With a rowStep of 50, s is 46: settings go from 164 to 118 and help from 256 to 164.
    svc().setElementY(gameMenuDlg, gameMenuHelpId, (tutorial ? 3 : 5) * s + 26);
    svc().setElementY(gameMenuDlg, gameMenuSettingsId, (tutorial ? 2 : 3) * s + 26);
    // The back button is the one built right before the end-game button.
    svc().setCaption(gameMenuDlg, gameMenuEndId, svc().getFragment(tutorial ? "f_tutbeenden" : "f_spielbeenden"));
    svc().setCaption(gameMenuDlg, gameMenuEndId - 1, svc().getFragment(kt::cp(tutorial ? "f_Zurücktut" : "f_Zurück2")));
    // Fitted after the captions are set, since the tutorial and normal texts differ in length.
    app_.fitCaption(gameMenuDlg, gameMenuEndId, 0, 1.35f, 0.6f);
    app_.fitCaption(gameMenuDlg, gameMenuEndId - 1, 0, 1.35f, 0.6f);
  }
  void pressEndGame() override {
    if (!live()) return;
    svc().clickElement(gameMenuDlg, gameMenuEndId);
  }

  void startNewGame() override {
    if (!live()) return;
    // Read before loadenv, so the new game gets the kind that was current on entry.
    const int kind = cg.gameKind();
    app_.loadenv(false, true);
    // The range check guards the table index, and an id of 0 means there is no options dialog to
    // hide.
    if (kind >= 0 && kind < 19 && optionsDlgIds[kind]) svc().hideDialog(optionsDlgIds[kind]);
    svc().setPlayState(1);
    svc().newGame(kind, false, false);
  }

  // Without a live window the key itself comes back, so the caller still gets a text.
  std::string fragment(std::string_view key) override { return live() ? svc().getFragment(key) : std::string(key); }
  std::string filterText(const std::string& text) override {
    return filtertext(text, cg.gameKind(), envparam.namingSet, false);
  }

  void narration(int from, int to, bool reopen) override {
    // Without a narration track nothing plays.
    if (to <= 0 || !soundContainer) return;
    const std::string track(gameInternalName(cg.gameKind()));
    if (reopen) soundContainer->musicThread().requestplay2(track, from, to, 0);
    else soundContainer->musicThread().requestplay(track, from, to, 0);
    // Set only once a track was requested; the early return above leaves the flag as it was.
    soundHost.narrationPlaying = true;
  }
  void restoreMusic() override {
    // Cleared before the container check, so the flag falls even when there is no sound.
    soundHost.narrationPlaying = false;
    if (!soundContainer) return;
    soundContainer->selectmusic(true);
    soundContainer->applyvolumes(false);
  }

  void layoutTable(int mode) override {
    if (!live()) return;
    svc().layouttable(mode);
  }
  void placeOpenHands() override {
    if (!live()) return;
    svc().reseatOpenHands();
  }
  void prepareGameBar() override { ::prepareGameBar(true); }
  void afterLoad(bool) override {
    if (!live()) return;
    // The hand is shown again; a card is played only when the script says so.
    if (cg.gameKind() == gkTolb) cg.gs.q.playAllowed = 0;
    svc().layouttable(0);
  }
  void presetSpeeds() override {
    if (!live()) return;
    envparam.speedLevel = 3;  // "Geschwindigkeit"
    // Stored mirrored, as 7 minus the displayed value: a setting of 3 is kept as 4.
    envparam.pace = 7 - 3;    // "Anzeigedauer" 3
    envparam.dealMode = 2;    // "Austeilen": one by one
    // Runs after the three settings above, and paceDelay is copied only afterwards, so that it
    // matches them.
    deriveTiming(envparam, cg.gameKind(), app_.display.developerMode != 0);
    soundHost.paceDelay = envparam.delay;
  }

 private:
  // Compares addresses only and reads nothing through app_. svc() does read through it, so call
  // this first.
  bool live() const { return glapp == &app_; }
  TShellServices& svc() { return app_.svc; }
  Tglapp& app_;
};

}  // namespace

void openTutorialMenu(Tglapp& app) {
  TShellServices& svc = app.svc;
  const TTutorial::TChapters c = tutorial().prepareMenu();
  const int32_t buttons[5] = {tutorialBtn1, tutorialBtn2, tutorialBtn3, tutorialBtn4, tutorialBtn5};
  for (int i = 0; i < 5; ++i) {
    // An id of 0 marks a button that does not exist. Index 0 belongs to chapter 1.
    if (!buttons[i]) continue;
    if (c.shown[i]) svc.setCaption(tutorialDlg, buttons[i], c.captions[i]);
    svc.setVisible(tutorialDlg, buttons[i], c.shown[i]);
    app.fitCaption(tutorialDlg, buttons[i], 1, 1.3f, 0.6f);
  }
  svc.openDialog(tutorialDlg);
  app.fx.keyboardNavigation = 0;
}

void installTutorial(Tglapp& app) {
  // Keeps the one host between calls: a further install deletes the old one, and on the first call
  // the delete of null does nothing.
  static TWindowTutorialHost* host = nullptr;
  delete host;
  host = new TWindowTutorialHost(app);
  tutorial().setHost(host);
  installTutorialHooks();

  app.setDialogAction("tutorial", [&app](int32_t, int32_t e) {
    if (e == 2) {
      app.svc.closeDialog(tutorialDlg);
      return;
    }
    const int32_t buttons[5] = {tutorialBtn1, tutorialBtn2, tutorialBtn3, tutorialBtn4, tutorialBtn5};
    for (int c = 1; c <= 5; ++c) {
      // Without the zero check, an e of 0 would match a missing button. A click on tutorialBtn3
      // gives c = 3 and enters chapter 3.
      if (!buttons[c - 1] || e != buttons[c - 1]) continue;
      app.svc.hideDialog(tutorialDlg);
      tutorial().enterChapter(c);
      return;
    }
  });
  app.setDialogAction("tutorialPanel", [](int32_t, int32_t e) { tutorial().tutPanelClick(e); });
}
