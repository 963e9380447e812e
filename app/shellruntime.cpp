#include "app/shellruntime.h"

#include <GL/gl.h>

#include <cmath>

#include <algorithm>

#include "app/appentry.h"
#include "app/cardtextures.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/gameoptionsdialogs.h"
#include "app/glapp.h"
#include "app/menuactions.h"
#include "app/netdialogs.h"
#include "app/shellhelpers.h"
#include "app/nametables.h"
#include "app/opponentnames.h"
#include "app/scenelink.h"
#include "app/seatpanelhost.h"
#include "app/secondhalfoptions.h"
#include "app/shellfiles.h"
#include "app/tablechips.h"
#include "app/tablelabels.h"
#include "core/central.h"
#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/helptexts.h"
#include "core/highscores.h"
#include "core/infopanel.h"
#include "core/kindshellhooks.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/savegame.h"
#include "core/seatpanels.h"
#include "core/sound.h"
#include "core/soundhost.h"
#include "core/statistics.h"
#include "framework/fxlapp.h"
#include "games/poker/pokerwin.h"
#include "table/scenegl.h"
#include "games/tolb/tolbenv.h"
#include "framework/fxllog.h"
#include "framework/graphicsglue.h"
#include "framework/panels.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/rng.h"
#include "net/netsession.h"
#include "table/animation.h"
#include "table/chipview.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/rules.h"
#include "table/tablehooks.h"

void TShellRuntime::attach(TFXLApplication& app) {
  app_ = &app;
  TFXLStateFiles& files = app.dialogs.files;
  // The main menu carries the program's title; its state is never restored.
  files.programTitle = "Tolb";
  // The last trick of a running Tolb game is not kept across runs.
  files.playingTolb = [] { return playState != 0 && cg.gameKind() == 1; };
  // Without a usable user folder the text tables cannot be copied there:
  // they are read where they ship, and the program starts all the same.
  if (!userFoldersUsable()) {
    const std::filesystem::path shipped = kt::dataDir() / "local";
    app.dialogs.texts.setFolders(shipped, shipped);
  }

  // The speech bubbles, seat panels and messages of the core reach the dialogs.
  soundHost.setCaption = [](int d, int e, const std::string& caption) {
    if (glapp) glapp->svc.setCaption(d, e, caption);
  };
  soundHost.setVisible = [](int d, int e, bool visible) {
    if (glapp) glapp->svc.setVisible(d, e, visible);
  };
  soundHost.showMessage = [](int id, const std::string& value) {
    if (glapp) glapp->showMessage(id, value);
  };

  // Tolb's last trick lies on the table as far as its dialog has faded in: the
  // game's stand-in said never, so the dialog showed its title over a table
  // without the trick.
  tolbEnv().lastTrickDialogFade = [] {
    if (!glapp || lastTrickDlg <= 0) return 0.0f;
    return glapp->dialog(lastTrickDlg).fade.level;
  };
  sceneRenderer().drawLastTrickBackdrop = drawLastTrickPanel;

  // Saved games carry the shell's three-letter codes.
  saveGameHooks().gameCode = [](int kind) {
    return kind >= 0 && kind < kGameKinds ? gameCodes[kind].substr(0, 3) : std::string();
  };

  // Voices by the opponents' and the player's names.
  TShellHooks& shell = coreServices().shell;
  shell.assignVoice = [](const std::string& name, int seat) { return assignSeatVoice(name, seat); };
  shell.assignOwnVoice = [] { return assignOwnSeatVoice(); };

  // What the table model reads of the settings and the window.
  TTableLink& t = tableLink();
  t.cameraMode = [] { return static_cast<int>(envparam.cameraMode); };
  t.cardSpeed = [] { return static_cast<float>(envparam.cardSpeed); };
  // The hooks outlive the window: they reach it through glapp.
  t.frameRate = [] { return glapp && glapp->fpsInfo.current > 0 ? glapp->fpsInfo.current : 60.0f; };
  t.windowAspect = [] { return static_cast<float>(screenAspect); };
  t.namingSet = [] { return static_cast<int>(envparam.namingSet); };
  t.slider = [](int which) {
    if (!glapp) return 50;
    return which == 0 ? glapp->varx : which == 1 ? glapp->vary : glapp->varz;
  };
  t.pickHover = []() -> int& {
    static int none = 0;
    return glapp ? glapp->pickHover : none;
  };
  t.playEffect = [](int effect, int pile, int slot) {
    if (soundContainer) soundContainer->playeffect(effect, pile, slot);
  };
  installTableLabels();
  installSeatPanelHost();
  installTableChips();

  // A computer poker seat's long win-chance estimate runs frames of its own
  // so that the table keeps moving. They are waiting frames, which never step
  // the game, and the moves that land meanwhile wait for the game's next step:
  // the game is in the middle of its own. The frame that started the estimate
  // has not drawn its scene yet: it gets the cleared picture its own start
  // gave it, not the last waiting frame's.
  TWinChanceFrames& chances = winChanceFrames();
  chances.frameRate = [] { return glapp ? double(glapp->fpsInfo.current) : 0.0; };
  chances.runFrame = [] {
    static bool inside = false;
    if (!glapp || glapp->appState != kAppRunning || inside) return;
    struct Inside {
      Inside() {
        inside = true;
        glapp->fx.holdLandedMoves = 1;
      }
      ~Inside() {
        inside = false;
        if (glapp) glapp->fx.holdLandedMoves = 0;
      }
    } mark;
    glapp->runFrame(true);
    if (glapp->platform().hasGL()) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  };
}

namespace {

// The shown entry of a seat's voice list in the current game's options
// dialog; 1 ("Zufällig") while the list is not built.
int voiceEntry(int seat) {
  const int kind = cg.gameKind();
  if (!glapp || kind < 0 || kind >= 19) return 1;
  // The own edition's computer rows name each seat's voice.
  if (kind == voicegame && kind != gkTolb && seat >= 2 && seat <= 8 && opponentVoiceListIds[seat] > 0) {
    const int entry = glapp->svc.getTopIndex(voiceRowDialog, opponentVoiceListIds[seat]);
    return entry >= 1 ? entry : 1;
  }
  if (seat < 1 || seat > 3) return 1;
  const int32_t d = optionsDlgIds[kind], list = voiceListIds[kind][seat - 1];
  const int entry = d && list ? glapp->svc.getTopIndex(d, list) : 0;
  return entry >= 1 ? entry : 1;
}

bool femaleName(const std::string& name) {
  return checkmaedel(name, kt::userDataDir(), kt::dataDir().parent_path());
}

// The voices of the other seats at the table: seats before `seat` (they were
// given theirs this game), or for the local player every other seat.
std::vector<int> voicesTaken(int seat) {
  std::vector<int> taken;
  const int seats = std::min<int>(::playerCount, 6);
  for (int s = 1; s <= seats; ++s)
    if (s != seat && (seat == 1 || s < seat)) taken.push_back(cg.gs.setupAt(s).voice);
  return taken;
}

}  // namespace

namespace {

// The name the player gave a computer seat in the own edition's options, or
// empty while its "Zufällig" box is checked.
std::string ownOpponentName(int seat) {
  const int kind = cg.gameKind();
  if (!glapp || kind != voicegame || kind == gkTolb || seat < 2 || seat > 6 || voiceRowDialog <= 0 ||
      opponentNameEditIds[seat] <= 0 || opponentRandomNameIds[seat] <= 0 ||
      glapp->isChecked(voiceRowDialog, opponentRandomNameIds[seat]))
    return {};
  std::string name = glapp->readCaption(voiceRowDialog, opponentNameEditIds[seat]);
  name.erase(0, std::min(name.find_first_not_of(' '), name.size()));
  name.erase(name.find_last_not_of(' ') + 1);
  return name.substr(0, 100);
}

}  // namespace

int assignSeatVoice(const std::string& drawn, int seat) {
  // A computer seat the player named goes by that name (the draw before it
  // stays, so the random stream is the same), and its voice follows it.
  std::string name = ownOpponentName(seat);
  if (name.empty()) {
    name = drawn;
  } else {
    nameOf(cg.gs.setupAt(seat)).set(name);
    cg.seatName(seat).set(name);
  }
  // A drawn voice is one no other seat has while one is free: redrawing ten
  // times could still leave two seats speaking alike.
  const int voice = pickFreeVoice(voiceEntry(seat), femaleName(name), voicegame, voicesTaken(seat), false,
                                  kt::cosmeticRandom());
  cg.gs.setupAt(seat).voice = static_cast<uint8_t>(voice);
  return voice;
}

int assignOwnSeatVoice() {
  const bool female = femaleName(nameOf(cg.gs.setupAt(1)).str());
  const int voice = pickFreeVoice(voiceEntry(1), female, voicegame, voicesTaken(1), true, kt::cosmeticRandom());
  cg.gs.setupAt(1).voice = static_cast<uint8_t>(voice);
  cg.seatVoices[1] = voice;
  return voice;
}

void TShellRuntime::dialogsBuilt() {
  // A saved game keeps the in-game panel's dialog image beside its record.
  if (valid(ipanelDlg)) useDialogModelImage(app_->dialogs.model, ipanelDlg);
  if (glapp) bindFileHooks(*glapp);
}

void TShellRuntime::newGame(int kind, bool continueMatch, bool noStart) {
  if (app_) readSecondHalfOptionPage(*app_, kind);
  TShellCore::newGame(kind, continueMatch, noStart);
}

bool TShellRuntime::valid(int dialog) const { return app_ && dialog >= 1 && dialog <= app_->dialogs.model.count(); }
bool TShellRuntime::valid(int dialog, int element) const {
  return valid(dialog) && element >= 1 && element <= app_->dialog(dialog).elementCount;
}
TFXLAppGraphics* TShellRuntime::graphics() const { return glapp ? glapp->graphics.get() : nullptr; }

// ---------------- dialog layer ----------------
void TShellRuntime::setLanguage(std::string_view name, int column) { app_->setLanguage(name, column); }
void TShellRuntime::loadFragments() { app_->loadFragments(); }
void TShellRuntime::loadMessages() { app_->loadMessages(); }
std::string TShellRuntime::getFragment(std::string_view key) { return app_ ? app_->getFragment(key) : std::string(); }
// Filling each "%" with "%" keeps the text as stored: the search for the next
// "%" starts at the beginning again and finds the same one.
std::string TShellRuntime::rawFragment(std::string_view key) {
  return app_ ? app_->getFragment(key, "%", "%", "%", "%") : std::string();
}
int TShellRuntime::showMessage(int id) { return app_->showMessage(id); }
int TShellRuntime::messageBox(std::string_view text, std::string_view caption) {
  return app_->messageBox(text, caption, 0);
}
int TShellRuntime::askYesNo(std::string_view text, std::string_view caption) {
  return app_->messageBox(text, caption, 4);
}
void TShellRuntime::setLoadingText(std::string_view text) {
  if (TFXLAppGraphics* g = graphics()) g->setLoadingText(std::string(text));
}
void TShellRuntime::drawLoadingScreen(int percent, bool clear) {
  if (TFXLAppGraphics* g = graphics(); g && app_->platform().hasGL()) g->drawLoadingScreen(percent, clear);
}
void TShellRuntime::logStartup(std::string_view line) { fxlLog(line); }
void TShellRuntime::logTrace(std::string_view line) { fxlLog(line); }

int TShellRuntime::addStandardDialog(int kind, std::string_view title) { return app_->addStandardDialog(kind, title); }
int TShellRuntime::addDialog(int x, int y, int width, int height, int returnTarget, std::string_view title,
                             int border, int style, std::string_view background, float titleScale) {
  return app_->addDialog(x, y, width, height, returnTarget, title, border, style, background, titleScale);
}
void TShellRuntime::setDialogLook(int dialog, int style, std::string_view, float titleScale, int border) {
  if (!valid(dialog)) return;
  TFXLDialog& d = app_->dialog(dialog);
  d.style = static_cast<int16_t>(style);
  d.border = static_cast<uint8_t>(border);
  // A titled dialog's title is its element 1.
  const std::string title = d.title.str();
  if (d.elementCount >= 1 && !title.empty() && title != "h" && title.front() != '#') d.el(1).scale = titleScale;
}
int TShellRuntime::graphicsDialog() { return app_->dialogs.ids.graphicsDialog; }
int TShellRuntime::frameworkIngameBar() { return app_->dialogs.ids.firstPanel; }
void TShellRuntime::loadDialogStates() { app_->loadDialogStates(); }
void TShellRuntime::saveDialogStates() { app_->saveDialogStates(); }
void TShellRuntime::makeAmericanSettings() { ::makeAmericanSettings(*app_); }
int TShellRuntime::buildFixedDialog(std::string_view) {
  // The fixed dialogs' builder comes with the highscore and tutorial dialogs;
  // until then an empty dialog keeps the place in the numbering, which names
  // the state files of every later dialog.
  return app_->addStandardDialog(1, "h");
}

void TShellRuntime::setDialogShown(int dialog, bool shown) {
  if (valid(dialog)) app_->setDialogShown(dialog, shown ? 1 : 0);
}
void TShellRuntime::hideDialog(int dialog) {
  if (valid(dialog)) app_->hideDialog(dialog);
}
void TShellRuntime::openDialog(int dialog) {
  if (valid(dialog)) app_->openDialog(dialog);
}
void TShellRuntime::closeDialog(int dialog) {
  if (valid(dialog)) app_->closeDialog(dialog);
}
bool TShellRuntime::isDialogShown(int dialog) { return valid(dialog) && app_->dialog(dialog).shown != 0; }
int TShellRuntime::topDialog() { return app_->topDialog(); }
void TShellRuntime::setTopDialog(int dialog) {
  if (valid(dialog)) app_->setActiveDialog(dialog);
}
void TShellRuntime::setVisible(int dialog, int element, bool visible) {
  if (valid(dialog, element)) app_->setVisible(dialog, element, visible);
}
void TShellRuntime::setVisibleNow(int dialog, int element, bool visible) {
  if (valid(dialog, element)) app_->setVisibleNow(dialog, element, visible);
}
bool TShellRuntime::isVisible(int dialog, int element) {
  return valid(dialog, element) && app_->element(dialog, element).visible != 0;
}
void TShellRuntime::setEnabled(int dialog, int element, bool enabled) {
  if (valid(dialog, element)) app_->setEnabled(dialog, element, enabled);
}
void TShellRuntime::enableMembers(int dialog, int element, bool enabled) {
  if (valid(dialog, element)) app_->enableMembers(dialog, element, enabled);
}
void TShellRuntime::setChecked(int dialog, int element, bool checked) {
  if (valid(dialog, element)) app_->setChecked(dialog, element, checked);
}
bool TShellRuntime::isChecked(int dialog, int element) {
  return valid(dialog, element) && app_->isChecked(dialog, element);
}
int TShellRuntime::getTopIndex(int dialog, int element) {
  return valid(dialog, element) ? app_->getTopIndex(dialog, element) : 0;
}
std::string TShellRuntime::getCaption(int dialog, int element) {
  return valid(dialog, element) ? app_->readCaption(dialog, element) : std::string();
}
void TShellRuntime::setCaption(int dialog, int element, std::string_view text) {
  if (valid(dialog, element)) app_->setCaption(dialog, element, text);
}
int TShellRuntime::elementCount(int dialog) { return valid(dialog) ? app_->dialog(dialog).elementCount : 0; }
int TShellRuntime::elementValue(int dialog, int element) {
  return valid(dialog, element) ? app_->element(dialog, element).value : 0;
}
void TShellRuntime::setElementX(int dialog, int element, int x) {
  if (!valid(dialog, element)) return;
  // The relayout fits the base position to the screen shape.
  TFXLElement& e = app_->element(dialog, element);
  e.x = static_cast<int16_t>(x);
  e.baseX = x;
}
void TShellRuntime::setElementY(int dialog, int element, int y) {
  if (valid(dialog, element)) app_->element(dialog, element).y = static_cast<int16_t>(y);
}
void TShellRuntime::clickElement(int dialog, int element) {
  if (valid(dialog, element)) app_->clickElement(dialog, element);
}
void TShellRuntime::setSpecialKeyHandler(bool installed) {
  if (!installed) {
    app_->setSpecialKeyHandler(nullptr);
  } else if (!app_->onSpecialKey) {
    app_->setSpecialKeyHandler([](int32_t dialog, int32_t element) {
      if (glapp) glapp->specialKey13(dialog, element);
    });
  }
}
void TShellRuntime::setTopIndex(int dialog, int element, int index) {
  if (valid(dialog, element)) app_->setTopIndex(dialog, element, index);
}
void TShellRuntime::setListEntries(int dialog, int element, const std::vector<std::string>& entries) {
  if (!valid(dialog, element)) return;
  const int top = app_->getTopIndex(dialog, element);
  app_->clearList(dialog, element, false);
  app_->selectDialog(dialog);
  for (const std::string& e : entries) app_->addstring(element, e, 0);
  // The chosen entry stays where it was when the list still holds it.
  if (top >= 1 && top <= static_cast<int>(entries.size())) app_->setTopIndex(dialog, element, top);
}
int TShellRuntime::getSelIndex(int dialog, int element) {
  return valid(dialog, element) ? app_->getSelIndex(dialog, element) : 0;
}
void TShellRuntime::setSelIndex(int dialog, int element, int index) {
  if (valid(dialog, element)) app_->setSelIndex(dialog, element, index);
}
int TShellRuntime::elementY(int dialog, int element) {
  return valid(dialog, element) ? app_->element(dialog, element).y : 0;
}
void TShellRuntime::setFocus(int dialog, int element) {
  if (valid(dialog, element)) app_->setFocus(dialog, element);
}
int TShellRuntime::listRowCount(int dialog, int element) {
  return valid(dialog, element) ? app_->element(dialog, element).Stringscount : 0;
}
int TShellRuntime::pictureStyle(int dialog, int element) {
  return valid(dialog, element) ? app_->element(dialog, element).pictureStyle : 0;
}

void TShellRuntime::slrefresh() {
  if (glapp) ::slrefresh(*glapp);
}
void TShellRuntime::showinnerhelp() {
  if (glapp) ::showinnerhelp(*glapp);
}
void TShellRuntime::showladen(bool noOpen) {
  if (glapp) ::showladen(*glapp, noOpen);
}
void TShellRuntime::showspeichern(bool noOpen) {
  if (glapp) ::showspeichern(*glapp, noOpen);
}
void TShellRuntime::buildhelp(std::string_view fileName) {
  if (glapp) ::buildhelp(*glapp, std::string(fileName));
}
void TShellRuntime::buildhighscore(int category) {
  if (glapp) ::buildhighscore(*glapp, category);
}

void TShellRuntime::helpShowContents() {
  if (!app_ || !valid(helpDlg)) return;
  TFXLDialogModel& model = app_->dialogs.model;
  const int building = model.buildDialog;
  helpContainer().showContents(helpTextListId);
  if (building >= 1 && building <= model.count()) model.selectDialog(building);
}

void TShellRuntime::bildrebuild() {
  hintContainer().reload();
  if (!app_) return;
  const uint8_t kind = cg.gameKind();
  if (valid(helpPanelDlg, helpPanelTextId) && app_->dialog(helpPanelDlg).shown) {
    std::string text = hintChapterText(contextHintChapter());
    app_->setCaption(helpPanelDlg, helpPanelTextId, text);
    if (text.empty() || text == "0") app_->setDialogShown(helpPanelDlg, 0);
  }
  const auto filter = [&](const std::string& text) {
    return filtertext(text, kind, envparam.namingSet, pokerGermanTerms != 0);
  };
  for (int seat = 1; seat <= std::min<int>(::playerCount, 11); ++seat)
    if (valid(ipanelDlg, seatLabelIds[seat]))
      app_->setCaption(ipanelDlg, seatLabelIds[seat], filter(app_->readCaption(ipanelDlg, seatLabelIds[seat])));
  const int32_t dk = optionsDlgIds[gkDoppelkopf];
  if (valid(dk, doppelkopfOptJackQueenSolo))
    app_->setCaption(dk, doppelkopfOptJackQueenSolo, filter("Buben-Damensolo erlaubt"));
}

// A dialog fading in or out; a resting one has its fade idle.
bool TShellRuntime::dialogFadeStarted(int dialog) { return valid(dialog) && app_->dialog(dialog).fade.mode != 0; }

// ---------------- game object ----------------
void TShellRuntime::loadHighscores() { ::loadHighscores(); }
void TShellRuntime::saveHighscores() { ::saveHighscores(); }

void TShellRuntime::keepGameOnClose() {
  // Nothing closes the window with a question, so the deal is not lost with
  // it: it can be loaded again under this name. A tutorial or a network game
  // cannot be taken up again alone.
  if (playState != 1 || cg.gs.tutorialRunning || netActive(*this) || !userFoldersUsable()) return;
  ::saveGame(kClosedGameName, kClosedGameName, true);
}

void TShellRuntime::dotestsave(bool withMessage) {
  if (!userFoldersUsable()) return;
  const int kind = cg.gameKind();
  const std::string code = kind >= 0 && kind < kGameKinds ? gameCodes[kind].substr(0, 3) : std::string();
  // Without a game there is nothing to save and no code to name it by.
  if (code.empty()) return;
  const TTestSave save = writeTestSave(kt::savedGamesDir(), code, [](const std::string& name) -> bool {
    return !::saveGame(name, name, true);
  });
  if (withMessage && save.written) messageBox("Spiel gespeichert in " + save.path.string(), "");
}

void TShellRuntime::setnames() { Setnames(); }
void TShellRuntime::resetPokerCounter() { pokerCounter().reset(); }

void TShellRuntime::seatSetupNames() {
  for (int seat = 1; seat <= 6; ++seat) {
    const TOpponentInfo& setup = cg.gs.setupAt(seat);
    cg.seatName(seat).set(nameOf(setup).str().substr(0, 100));
    cg.seatVoices[seat] = setup.voice;
    coreServices().shell.tutSetPlayers();
  }
}

namespace {

// A seat somebody holds in a network game keeps the name and voice he brought.
bool heldInNetGame(int seat) {
  const uint8_t status = netSession().net.seats[seat].status;
  return status == ssRemote || status == ssHost;
}

}  // namespace

void TShellRuntime::seatVoicesAndNames(bool newPlayers) {
  const bool net = netActive(*this);
  const TGameView g = view();
  // The player's wish decides the computer seats' voices outside network games.
  const bool ownFemale = net ? !(netFigureList && getTopIndex(netGameDlg, netFigureList) > 1)
                             : cg.gs.setupAt(1).voice == 1;
  // Drawn voices avoid those the earlier seats have: the formula alone could
  // give two seats one voice.
  std::vector<int> taken;
  for (int seat = 1; seat <= 6; ++seat) {
    if (net && heldInNetGame(seat)) {
      taken.push_back(cg.gs.setupAt(seat).voice);
      continue;
    }
    if (g.gamesPlayed == 0 && newPlayers) {
      const bool female = net ? seat % 2 == 0 : ownFemale;
      const int voice = pickFreeVoice(1, female, voicegame, taken, seat == 1, kt::cosmeticRandom());
      cg.gs.setupAt(seat).voice = static_cast<uint8_t>(voice);
      cg.seatVoices[seat] = voice;
    }
    taken.push_back(cg.gs.setupAt(seat).voice);
    coreServices().shell.tutSetPlayers();
  }
  if (!glapp) return;
  const int kind = cg.gameKind();
  if (net)
    setPlayerName(*glapp, netGameDlg, netPlayerNameEdit);
  else if (kind >= 0 && kind < kGameKinds)
    setPlayerName(*glapp, optionsDlgIds[kind], nameEditIds[kind]);
}

void TShellRuntime::meldCounts(int& otherSide, int& ownSide) {
  otherSide = k12.otherCount;
  ownSide = k12.ownCount;
}

void TShellRuntime::tolbAiInit() {
  if (const auto& init = kindShellHooks(gkTolb).aiInit) init();
}

void TShellRuntime::setgrey(int gray) {
  if (TFXLAppGraphics* g = graphics(); g && g->hasGLContext()) ::setgrey(gray);
}

// ---------------- table scene ----------------
int32_t TShellRuntime::moveCount() { return ::moveCount; }
bool TShellRuntime::takeNewestLanded(TLandedMove& out) {
  return ::takeNewestLanded(out);
}
void TShellRuntime::animtick() { ::animtick(); }
// Without a table scene the chips are not drawn, yet landed chips leave their stacks.
void TShellRuntime::drawChips(int) { removeLandedChips(); }
TGameView TShellRuntime::view() {
  TGameView v = TShellCore::view();
  v.internetGame = netSession().net.internetGame;
  return v;
}
// The local player's move time limit of the network game.
bool TShellRuntime::moveTimerRunning() { return netSession().net.timer.running; }
float TShellRuntime::moveTimeLeft() { return netSession().net.moveTimeLeft(); }

void TShellRuntime::renderscene(int mode, bool benchmark) { renderTableScene(*app_, view(), mode, benchmark); }
void TShellRuntime::layouttable(int mode) { ::layouttable(mode != 0); }
void TShellRuntime::reseatOpenHands() {
  const auto& isOpen = coreServices().table.isHandOpen;
  for (int seat = 1; seat <= ::playerCount; ++seat) {
    if (!isOpen || !isOpen(seat, false)) continue;
    TPlacement p;
    getseatpos(0, seat, p);
    pileAt(seat).homePlacement = p;
    pileAt(seat).shownPlacement = p;
  }
}
bool TShellRuntime::cardLifted(int pile, int slot) {
  TSpieler& p = pileAt(pile);
  return slot >= 1 && slot <= p.count && pileCardAt(p, slot).anim.moving != 0;
}
void TShellRuntime::startflip(int pile, int slot, int kind) { ::startflip(static_cast<uint8_t>(kind), pile, slot); }
void TShellRuntime::updateseatpanels() {
  refreshSeatPanelView();
  ::updateseatpanels();
}
void TShellRuntime::setCardScale(float scale) { cg.gs.cardScale = scale; }
bool TShellRuntime::isplayable(int slot) {
  TSpieler& hand = pileAt(cg.pickSeat());
  return slot >= 1 && slot <= hand.count && ::isplayable(pileCardAt(hand, slot));
}
bool TShellRuntime::topCardIsTrump() {
  TPileCard top;
  ::topcard(top);
  return istrump(top.code);
}
int TShellRuntime::topCardSuit() {
  TPileCard top;
  ::topcard(top);
  return top.code.f;
}

void TShellRuntime::speakBid(int seat, int value, bool on) {
  const std::string sample = voicePreview_.step(seat, value, on, kt::getTickCount(), voicegame, cg.gameKind());
  if (!sample.empty() && soundContainer) soundContainer->playspeech(sample, seat);
}

// ---------------- game hooks ----------------
void TShellRuntime::afterSelectionToggle(uint8_t gameKind) {
  const TGameModule* m = gameModule(gameKind);
  if (gameKind == gkHearts && m && m->questions.heartsCheckPassSelection)
    m->questions.heartsCheckPassSelection();
  else if (gameKind == gkRomme && m && m->questions.updateSelection)
    m->questions.updateSelection();
  else if (gameKind == gkCanasta && m && m->questions.canastaUpdateSelection)
    m->questions.canastaUpdateSelection();
  else
    TShellCore::afterSelectionToggle(gameKind);
}
float TShellRuntime::tolbLastTrickFade() {
  const TGameModule* m = gameModule(gkTolb);
  return m && m->tolbLastTrickFade ? m->tolbLastTrickFade() : 0.0f;
}
TGameHookServices::TBidList TShellRuntime::tolbBids() {
  TBidList out;
  const TTolbBidTable& t = tolbBidTable();
  out.length = std::clamp<int32_t>(t.count, 0, 100);
  for (int i = 1; i <= out.length; ++i) out.values[i] = bidValue(t, i);
  out.lowest = std::max<int32_t>(t.nextIndex, 1);
  return out;
}

void TShellRuntime::heartsShowPanel() { updateKindPanel(gkHearts); }
int TShellRuntime::gofishSelectedCount() {
  const auto& count = kindShellHooks(gkGoFish).selectedCount;
  return count ? count() : 0;
}
void TShellRuntime::schnapsenPonderStep() {
  if (const auto& step = kindShellHooks(gkSchnapsen).ponderStep) step();
}
int TShellRuntime::tolbGiveUpSeat() {
  const auto& seat = kindShellHooks(gkTolb).giveUpSeat;
  return seat ? seat() : 0;
}
bool TShellRuntime::tolbGiveUpVote() {
  const auto& vote = kindShellHooks(gkTolb).giveUpVote;
  return vote && vote();
}
void TShellRuntime::clearTolbGiveUp() {
  if (const auto& clear = kindShellHooks(gkTolb).clearGiveUp) clear();
  giveUpVote = 0;
}

// ---------------- card, table and room textures ----------------
void TShellRuntime::loadCardTextures() { loadFaces(view().gameKind); }

// The start screen's flying cards show a few of the short deck's faces: each
// is read as it is first drawn, and the second sheet waits for a game of the
// long deck.
void TShellRuntime::loadStartScreenCardTextures() { loadFaces(gkTolb, true); }

void TShellRuntime::loadFaces(uint8_t kind, bool onFirstDraw) {
  TFXLAppGraphics* g = graphics();
  if (!g) return;
  const auto progress = [this](int32_t percent, std::string_view text) {
    if (!text.empty()) setLoadingText(text);
    drawLoadingScreen(percent, false);
  };
  const int32_t detail = glapp ? glapp->fx.textureDetail : 2;
  if (onFirstDraw) {
    lkbOnFirstDraw(*g, envparam.namingSet, detail, envparam.cardBack, progress);
  } else {
    TComposedFaces faces;
    kbladen(*g, envparam.namingSet, kind, detail, faces, progress);
    lkb(*g, faces, kind, detail, envparam.cardBack, progress);
  }
  // The info panel's suit pictures follow the suit icons just loaded.
  if (valid(ipanelDlg))
    for (int k = 1; k <= 4; ++k)
      if (ipanelIconIds[k] > 0) app_->dialogs.model.setPicture(ipanelDlg, ipanelIconIds[k], ipanelIconTex.at(size_t(k - 1)));
}

bool TShellRuntime::cardFacesLack(uint8_t gameKind) { return graphics() && ::cardFacesLack(gameKind); }

void TShellRuntime::loadTableTextures() {
  TFXLAppGraphics* g = graphics();
  if (!g) return;
  ::loadTableTextures(*g, envparam.tablePath, envparam.roomPath, [this](int32_t percent, std::string_view text) {
    if (!text.empty()) setLoadingText(text);
    drawLoadingScreen(percent, false);
  });
}

void TShellRuntime::setCardBackTexture(int back) {
  if (TFXLAppGraphics* g = graphics()) setCardBack(*g, back);
}
