#include "app/glapp.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <system_error>

#include "app/appentry.h"
#include "app/builtgames.h"
#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/nametables.h"
#include "app/netactions.h"
#include "app/panelservice.h"
#include "app/scenelink.h"
#include "app/shellhelpers.h"
#include "app/secondhalfoptions.h"
#include "app/tolbpage.h"
#include "core/cardhooks.h"
#include "core/central.h"
#include "core/cardnames.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/soundhost.h"
#include "games/poker/preflop.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/userfiles.h"
#include "table/tablewiring.h"

Tglapp* glapp = nullptr;

namespace {

// The collection goes by the program's name; a single-game edition by "Tolb"
// until its game's name replaces it.
const char* applicationTitle() { return productEdition.game >= gkNone ? "Kartentisch" : "Tolb"; }

// Keys that open the chat in a network game.
bool isChatKey(int32_t key) {
  if (key == 13 || key == 32 || (key >= 48 && key <= 122)) return true;
  for (int32_t k : {186, 187, 188, 189, 190, 192, 219, 220, 222, 226})
    if (key == k) return true;
  return false;
}

bool endsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

Tglapp::Tglapp(kt::Platform* platform, TShellServices& services, const TWindowParts& parts)
    : TFXLApplication(platform, &frameworkTableScene(), &startShell), svc(services), parts_(parts) {
  startShell.ui = this;
  glapp = this;
  eventHandler = [this](const TFXLEvent& e, uint8_t&) { FormMouseWheelDown(e.shift, e.x, e.y); };
  svc.clickSink = [this](int32_t dialog, int32_t element) { FormMouseWheelDown(kEventShift, dialog, element); };
  svc.attach(*this);
  // The graphics services hook into the frame loop before its first paint.
  graphics = std::make_unique<TFXLAppGraphics>(*this);
  graphics->install();
  auto signatureBefore = TFXLApplication::parts.pictureSignature;
  TFXLApplication::parts.pictureSignature = [this, signatureBefore] {
    return (signatureBefore ? signatureBefore() : 0) * 0x100000001b3ull + svc.pictureSignature();
  };
  TFXLApplication::parts.slowMotionOnly = [this] { return svc.cardsSway(); };
  // The game modules and the table model's link to the game object are
  // process-wide: plugged in once, by the first window.
  static bool plugged = false;
  if (!plugged) {
    plugged = true;
    installBuiltGames();
    wireTableToGameObject();
  }
  buildDialogFamilies();
  if (parts_.install) parts_.install(*this);
  FormCreate();
}

Tglapp::~Tglapp() {
  shutdown();
  if (tolbPage_) {
    setTolbOptionsPage(nullptr);
    bindBlackjackPages(nullptr);
  }
  if (parts_.release) parts_.release(*this);
  svc.clickSink = nullptr;
  if (glapp == this) {
    glapp = nullptr;
    uninstallInfoPanel();
  }
}

// ---------------------------------------------------------------------------
// Creation and close

void Tglapp::FormCreate() {
  // Framework switches.
  display.developerMode = 0;
  dialogsDrawn = 1;
  fx.devSwitch = 1;
  fx.keyboardNavigation = 1;

  // The game object with its computer-player thread and its music thread.
  if (!svc.exists(TSharedObject::gameObject)) {
    svc.create(TSharedObject::gameObject);
    svc.create(TSharedObject::aiThread);
    svc.create(TSharedObject::musicThread);
  }
  for (TSharedObject o : {TSharedObject::helpContainer, TSharedObject::hintContainer, TSharedObject::k12,
                          TSharedObject::speechCodes, TSharedObject::soundContainer, TSharedObject::chipAnimation,
                          TSharedObject::pokerCounter})
    if (!svc.exists(o)) svc.create(o);
  svc.resetPokerCounter();

  // The pre-flop table from the user folder, copied there first when missing.
  const std::filesystem::path user = kt::userDataDir();
  std::error_code ec;
  if (userFoldersUsable() && !std::filesystem::exists(user / "pfp.txt", ec))
    std::filesystem::copy_file(kt::dataPath("\\data\\pfp.txt"), user / "pfp.txt", ec);
  loadPreflopTable(user);

  if (!svc.exists(TSharedObject::netPlay)) svc.create(TSharedObject::netPlay);
  // The opponent model reads "brain.txt" of the user folder; made once only.
  if (!svc.exists(TSharedObject::opponentModel)) svc.create(TSharedObject::opponentModel);
  // An agreed close is a confirmed one: the frame loop ends on it.
  if (!onCloseQuery)
    onCloseQuery = [this] {
      const bool close = ccapp();
      if (close) closeConfirmed = 1;
      return close;
    };
  svc.setnames();
  svc.tolbAiInit();
}

bool Tglapp::ccapp() { return netActive(svc) ? wirklichbeenden() : true; }

bool Tglapp::wirklichbeenden() {
  if (closeConfirmed) return true;
  // A second close request while the question is open goes through.
  if (quitQuestionOpen) return true;
  quitQuestionOpen = true;
  const bool quit = svc.showMessage(35) == 6 || skipQuitQuestion();
  quitQuestionOpen = false;
  return quit;
}

TShellCardAI* Tglapp::getCardAIByType(uint8_t gameKind) {
  for (auto& ai : aiList)
    if (ai->isGameType(gameKind)) return ai.get();
  return nullptr;
}

// ---------------------------------------------------------------------------
// Dialog set-up

void Tglapp::diagcreate() {
  setProductConfiguration();
  onElementOver = [this](int32_t d, int32_t e) { mouseover(d, e); };
  onElementOut = [this](int32_t d, int32_t e) { mouseout(d, e); };
  const TFragmentSource fragment = [this](std::string_view key) { return svc.getFragment(key); };
  fillGameNames(fragment);
  fillNamingSets(fragment);
  svc.setPlayState(0);
  svc.clearTutorialRunning();

  // The window's own dialog layer: the framework's dialogs are built, so the
  // application's follow them with every element.
  if (dialogs.ids.graphicsDialog > 0) {
    buildApplicationDialogs(*this, dialogBuildHooks());
    wireDialogIds();
    svc.dialogsBuilt();
    return;
  }

  const auto content = [this](const std::string& name, int32_t id) {
    if (buildDialogContent) buildDialogContent(name, id);
  };
  const auto menuLook = [this](int32_t d) { svc.setDialogLook(d, 10, "menu2.jpg", 1.8f, 0); };
  const auto standard = [&](int32_t& id, const std::string& name, int kind, std::string_view title, bool look) {
    id = svc.addStandardDialog(kind, title);
    if (look) menuLook(id);
    content(name, id);
  };
  const auto panel = [&](int32_t& id, const std::string& name, std::string_view marker, int x, int y, int w,
                         int h) {
    id = svc.addDialog(x, y, w, h, 0, marker, 0, 0, "", 1.0f);
    content(name, id);
  };
  const auto options = [&](int kind) {
    standard(optionsDlgIds[kind], "options" + std::to_string(kind), 1, gameDisplayNames[kind], true);
  };

  spareOptionsDlg = svc.addStandardDialog(3, "Optionen");
  di_fxlgrafik = svc.graphicsDialog();
  menuLook(di_fxlgrafik);
  ingameBarDlg = svc.frameworkIngameBar();

  // The order below numbers the dialogs and so names their state files.
  panel(fpsPanelDlg, "fpsPanel", "#fpspanel", 0, 0, 0, 0);
  panel(ipanelDlg, "ipanel", "#ipanel", 0, 0, 0, 600);
  soundHost.ipanelDlg = ipanelDlg;
  panel(helpPanelDlg, "helpPanel", "#helppanel", 0, 0, 0, 0);
  menuLook(helpPanelDlg);
  standard(gameStartMenuDlg, "gameStartMenu", 3, kt::cp("Game Menü"), false);
  highscoreDlg = svc.buildFixedDialog("highscore");
  content("highscore", highscoreDlg);
  standard(helpDlg, "help", 1, "Hilfe", true);
  panel(tolbSortMenuDlg, "tolbSortMenu", kt::cp("#farbsortiermenü_tolb"), 0, 0, 0, 0);
  standard(tolbKontraDlg, "tolbKontra", 1, "Kontra", true);
  standard(tolbBockRamschDlg, "tolbBockRamsch", 1, "Bock und Ramsch", true);
  standard(tolbMoneyDlg, "tolbMoney", 1, "Um Geld spielen", true);
  options(gkTolb);
  options(gkMauMau);
  standard(displayOptionsDlg, "displayOptions", 1, "Anzeige", true);
  standard(optionsMenuDlg, "optionsMenu", 3, "Optionen", false);
  standard(gameMenuDlg, "gameMenu", 3, kt::cp("Spielmenü"), false);
  standard(mainMenuDlg, "mainMenu", 3, applicationTitle(), false);
  panel(suitPanelDlg, "suitPanel", "#farbpanel", 0, 0, 0, 0);
  panel(ingameDlg, "ingame", "#ingamedialog", 0, 0, 0, 0);
  panel(textPanelDlg, "textPanel", "#textpanel", 0, 0, 0, 0);
  panel(buttonPanelDlg, "buttonPanel", "#buttonpanel", 0, 0, 0, 0);
  panel(debugPanelDlg, "debugPanel", "#infopanel", 0, 0, 0, 0);
  standard(saveDlg, "save", 3, "Speichern", false);
  standard(loadDlg, "load", 3, "Spiel laden", false);
  standard(scoreListDlg, "scoreList", 1, "Spielliste", true);

  // Second half.
  options(gkSchwimmen);
  options(gkRomme);
  options(gkCanasta);
  options(gkDoppelkopf);
  options(gkSchafkopf);
  options(gkPoker);
  content("frameworkPanels", 0);
  standard(gameModeDlg, "gameMode", 3, "Neues Spiel", false);
  netGameDlg = svc.addDialog(22, 8, 752, 585, 1, "Netzwerkspiel", 1, 0, "", 1.0f);
  menuLook(netGameDlg);
  content("netGame", netGameDlg);
  standard(netMenuDlg, "netMenu", 3, "Netzwerkspiel", false);
  netJoinDlg = svc.addDialog(100, 170, 600, 280, 1, "Netzwerkspiel teilnehmen", 1, 0, "", 1.0f);
  menuLook(netJoinDlg);
  content("netJoin", netJoinDlg);
  panel(chatPanelDlg, "chatPanel", "#chatpanel", 185, 230, 440, 85);
  noticeDlg = svc.addDialog(80, 420, 640, 190, 1, " ", 1, 0, "", 1.0f);
  content("notice", noticeDlg);
  lanGamesDlg = svc.addDialog(120, 120, 580, 378, 1, "Spiele im Netzwerk", 1, 0, "", 1.0f);
  menuLook(lanGamesDlg);
  content("lanGames", lanGamesDlg);
  lobbyWaitDlg = svc.addDialog(90, 240, 620, 120, 1, "Internetspiel", 1, 0, "", 1.0f);
  content("lobbyWait", lobbyWaitDlg);
  lobbyDlg = svc.addDialog(85, 18, 640, 570, 1, "Internetspiel", 1, 0, "", 1.0f);
  menuLook(lobbyDlg);
  content("lobby", lobbyDlg);
  netHostDlg = svc.addDialog(100, 140, 600, 320, 1, "Netzwerkspiel einleiten", 1, 0, "", 1.0f);
  menuLook(netHostDlg);
  content("netHost", netHostDlg);
  standard(creditsDlg, "credits", 1, " ", true);
  panel(pokerPanelDlg, "pokerPanel", "#pokerpanel", 15, 520, 140, 60);
  panel(rommeSortMenuDlg, "rommeSortMenu", kt::cp("#sortiermenü_romme"), 0, 0, 0, 0);
  panel(clusterPanelDlg, "clusterPanel", "#clusterpanel", 5, 500, 155, 100);
  for (int kind : {gkSchnapsen, gkBlackjack, gkSiebzehnUndVier, gkSechsundsechzig,
                   gkJass, gkHearts, gkGoFish, gkOldMaid, gkWar,
                   gkGinRummy})
    options(kind);
  standard(extrasDlg, "extras", 3, "Extras", false);
  tutorialPanelDlg = svc.buildFixedDialog("tutorial");
  content("tutorialPanel", tutorialPanelDlg);
  standard(tutorialDlg, "tutorial", 3, svc.getFragment("f_tutorialtitel"), false);
  lastTrickDlg = svc.addDialog(188, 35, 424, 410, 1, "Letzter Stich", 1, 0, "", 1.0f);
  content("lastTrick", lastTrickDlg);
  svc.dialogsBuilt();
}

// The game's own state: the frame loop draws the soft shadows only while a
// game is on the table.
int32_t TGlappShell::playState() { return ::playState; }

bool TGlappShell::startScreenShown() { return ::playState == 0; }

void TGlappShell::fitStartTexts() {
  if (ui) ::fitStartTexts(*ui);
  // The start-up has laid the dialogs out: the info panel's text lines stand
  // where a new deal puts them back.
  noteInfoPanelDefaults();
}

TDialogBuildHooks Tglapp::dialogBuildHooks() {
  TDialogBuildHooks h;
  h.fragment = [this](std::string_view key) { return svc.getFragment(key); };
  if (graphics) {
    h.loadTexture = [this](int32_t& id, std::string_view file) { graphics->loadTexture(id, file, true); };
    h.titleTexture = graphics->texTitle;
  }
  h.applicationTitle = applicationTitle();
  h.chooseGame = [this](int game) {
    cg.gs.menuGameKind = uint8_t(game);
    cg.header.gameKind = uint8_t(game);
    setCurrentGameKind(uint8_t(game));
    svc.setnames();
  };
  h.setWindowTitle = [this](const std::string& title) { platform().setTitle(kt::cp1252ToUtf8(title)); };
  return h;
}

void Tglapp::wireDialogIds() {
  // In the single-game configuration the main menu and the game's options
  // dialog share the game's name: the main menu is skipped by its id.
  dialogs.files.mainDialog = mainMenuDlg;
  tolbPage_ = std::make_unique<TTolbDialogPage>(*this);
  setTolbOptionsPage(tolbPage_.get());
  bindBlackjackPages(this);
  if (parts_.bindDialogs) parts_.bindDialogs(*this);
  // What speech, the seat panels and the turn markers address in the info panel.
  soundHost.ipanelDlg = ipanelDlg;
  for (int s = 1; s <= 10; ++s) soundHost.seatLabelIds[s] = seatLabelIds[s];
  for (int s = 1; s <= 6; ++s) soundHost.seatPanelIds[s] = seatPanelButtonIds[s];
  for (int s = 1; s <= 11; ++s) soundHost.turnMarkerIds[s] = turnMarkerIds[s];
  // The games' panel updates reach the info panel from here on.
  installInfoPanel();
}

// ---------------------------------------------------------------------------
// Environment settings

void Tglapp::loadenv(bool reloadTextures, bool newPlayers) {
  const TGameView g = svc.view();
  const auto readList = [this](int32_t element, int32_t current) {
    return element && displayOptionsDlg ? svc.getTopIndex(displayOptionsDlg, element) : current;
  };
  if (!svc.netHosting() && !svc.netClient()) svc.seatSetupNames();

  const int32_t oldTable = envparam.table, oldRoom = envparam.room, oldNaming = envparam.namingSet;
  envparam.commentSwitch = 3;
  setksize();

  envparam.table = readList(tableListId, envparam.table);
  envparam.room = readList(roomListId, envparam.room);
  envparam.cardBack = readList(cardBackListId, envparam.cardBack);
  envparam.namingSet = readList(cardPictureListId, envparam.namingSet);
  if (envparam.namingSet == 0) envparam.namingSet = 1;
  svc.bildrebuild();
  envparam.operatingAid = readList(operatingAidListId, envparam.operatingAid);
  if (g.gameKind == gkTolb && envparam.operatingAid != 1) envparam.operatingAid = 4;
  envparam.speedLevel = readList(cardSpeedListId, envparam.speedLevel);
  if (displayTimeListId && displayOptionsDlg) envparam.pace = 7 - svc.getTopIndex(displayOptionsDlg, displayTimeListId);
  envparam.dealMode = readList(dealModeListId, envparam.dealMode);
  envparam.speechMode = readList(speechListId, envparam.speechMode);
  if (autoHintsCheckId && displayOptionsDlg)
    envparam.autoHints = svc.isChecked(displayOptionsDlg, autoHintsCheckId) ? 1 : 0;

  camRefresh();
  if (g.tutorialRunning) {
    envparam.speedLevel = 3;
    envparam.pace = 7 - 3;
    envparam.dealMode = 2;
  }
  // A relay server's speed settings hold for its whole game.
  const bool relaySpeed = relaySpeedOver(envparam, g.gameKind, true, false);
  if (const int floor = svc.serverSLimit(); floor > 0) {
    envparam.speedLevel = std::max(envparam.speedLevel, floor);
    envparam.pace = std::max(envparam.pace, floor);
  }
  deriveTiming(envparam, g.gameKind, display.developerMode != 0);
  if (relaySpeed) relaySpeedOver(envparam, g.gameKind, false, true);

  if (envparam.table == 0) envparam.table = 1;
  if (envparam.room == 0) envparam.room = 1;
  svc.setCardBackTexture(envparam.cardBack);
  // A game of the long deck after one of Seven to Ace needs the Two to Six faces.
  if (!startupLoadenvDone_ && reloadTextures) svc.loadStartScreenCardTextures();
  else if (envparam.namingSet != oldNaming || reloadTextures || svc.cardFacesLack(g.gameKind)) svc.loadCardTextures();
  if (envparam.table != oldTable || envparam.room != oldRoom || reloadTextures) {
    svc.drawLoadingScreen(70, false);
    envparam.tablePath = "\\" + std::to_string(fx.textureDetail) + "\\env" + std::to_string(envparam.table);
    envparam.roomPath = "\\" + std::to_string(fx.textureDetail) + "\\env" + std::to_string(envparam.room);
    // Read in place: the table folder's file is the one to use, never a copy.
    storeTableParams(envparam, readTableParams(kt::dataPath("\\data\\bilder" + envparam.tablePath + "\\param.txt")));
    svc.setgrey(envparam.gray);
    svc.setLoadingText("Umgebungstexturen laden..");
    svc.loadTableTextures();
  }
  // The Mau-Mau special-card lists name the cards in the naming set in use.
  const int32_t maumau = optionsDlgIds[gkMauMau];
  for (int32_t list : maumauSpecialCardListIds)
    if (maumau && list)
      svc.setListEntries(maumau, list, maumauCardListEntries(envparam.namingSet, svc.getFragment("*Keine")));
  svc.seatVoicesAndNames(newPlayers);

  // What the speech and music code reads of the settings.
  soundHost.speechAmount = envparam.speechMode;
  soundHost.pace = envparam.pace;
  // A seat's bubble shows as long as the display time ("Anzeigedauer") and
  // the game's factor give, and the table waits for it no longer than that.
  soundHost.paceDelay = envparam.delay;
  soundHost.commentSwitch = envparam.commentSwitch;
  soundHost.tutorialRunning = g.tutorialRunning;
  if (!soundHost.isFastPlay) soundHost.isFastPlay = [](int level) { return isFastPlay(level); };
}

void Tglapp::setksize() {
  const TGameView g = svc.view();
  if (cardSizeListId && displayOptionsDlg) envparam.cardSize = svc.getTopIndex(displayOptionsDlg, cardSizeListId);
  if (envparam.cardSize < 1 || envparam.cardSize > 3) envparam.cardSize = 3;
  if (envparam.cardSize != lastCardSize_ && lastCardSize_ != 0 && g.gameKind == gkTolb) {
    svc.layouttable(0);
    svc.reseatOpenHands();
  }
  lastCardSize_ = envparam.cardSize;
  if (g.gameKind == gkCanasta) {
    int other = 0, own = 0;
    svc.meldCounts(other, own);
    envparam.cardSize = canastaCardSize(envparam.cardSize, envparam.cameraMode, pileAt(12).count, other, own);
  }
  cardScale = cardScaleFor(g.gameKind, envparam.cardSize, envparam.cameraMode, envparam.chipScale);
  svc.setCardScale(cardScale);
}

void Tglapp::anzactualize(int32_t element) {
  if (cardSizeListId && element >= cardSizeListId && element <= cardSizeListId + 3) setksize();
  if (!displayOptionsDlg) return;
  if (cardBackListId) envparam.cardBack = svc.getTopIndex(displayOptionsDlg, cardBackListId);
  svc.setCardBackTexture(envparam.cardBack);
  if (operatingAidListId) envparam.operatingAid = svc.getTopIndex(displayOptionsDlg, operatingAidListId);
  if (svc.view().gameKind == gkTolb && operatingAidListId && operatingAidCheckId)
    svc.setTopIndex(displayOptionsDlg, operatingAidListId, svc.isChecked(displayOptionsDlg, operatingAidCheckId) ? 2 : 1);
  camRefresh();
}

void Tglapp::camRefresh() {
  const TGameView g = svc.view();
  if (g.cardsMoving != 0) return;
  if (displayOptionsDlg && viewListId) {
    if (g.tutorialRunning) {
      svc.setEnabled(displayOptionsDlg, viewListId, false);
      svc.setTopIndex(displayOptionsDlg, viewListId, 2);
    } else {
      svc.setEnabled(displayOptionsDlg, viewListId, true);
    }
  }
  const TCameraMode mode =
      displayOptionsDlg && viewListId
          ? (svc.getTopIndex(displayOptionsDlg, viewListId) == 1 ? cmTop : cmSide)
          : (g.tutorialRunning ? cmSide : envparam.cameraMode);
  if (mode == envparam.cameraMode) return;
  envparam.cameraMode = mode;
  svc.layouttable(0);
  if (g.gameKind == gkTolb) svc.reseatOpenHands();
}

void Tglapp::setFastForward(bool on) {
  fastForwardOn = on ? 1 : 0;
  // The game's step makes the player's moves while it is on.
  fastForward = fastForwardOn;
  svc.clearTolbGiveUp();
  loadenv(false, false);
  if (on) applyFastForward(envparam);
}

// ---------------------------------------------------------------------------
// The controller

void Tglapp::FormMouseWheelDown(int32_t marker, int32_t x, int32_t y) {
  if (closed_) return;

  // 1. Double click on a server or game list.
  if (x > 0) {
    const uint32_t now = kt::getTickCount();
    if (now - listClickTick <= 300) {
      if (x == lobbyDlg && y == lobbyServerListId && lobbyDlg && svc.view().internetGame &&
          svc.listRowCount(x, y) >= 1 && svc.getSelIndex(x, y) >= 1) {
        svc.lobbyButton(1);
      } else if (x == lanGamesDlg && lanGamesDlg && y == lanGamesListId) {
        svc.clickElement(lanGamesDlg, lanJoinButtonId);
      }
    }
    listClickTick = kt::getTickCount();
  }
  // 2. Blackjack sees every event first.
  if (svc.view().gameKind == gkBlackjack) svc.blackjackEvent(x, y);

  // 3.-7. Events that need no marker.
  switch (x) {
    case evStartup: {
      const kt::DisplayMode screen = platform().desktopMode();
      if (platform().hasWindow()) platform().setWindowSize(screen.width, screen.height);
      panini.caption += '.';
      panini.width = 100;
      panini.height = 20;
      panini.left = screen.width / 2 - 50;
      panini.top = screen.height - 100;
      panini.visible = true;
      return;
    }
    case evStartupDone:
      panini.visible = false;
      return;
    case evBenchmarkPass:
      if (y == 1) svc.renderscene(0, true);
      if (y == 2) svc.renderscene(5, true);
      if (y == 3)
        for (int i = 0; i < 5; ++i) {
          svc.renderscene(5, true);
          svc.renderscene(0, true);
        }
      return;
    case evSound1:
      svc.playeffect(1, 0, 0);
      return;
    case evElementPressed:
      svc.playeffect(2, 0, 0);
      return;
    case evWheel: {
      if (svc.view().gameKind != gkTolb) return;
      const bool onBid = fx.wheelDialog == ingameDlg && ingameDlg &&
                         (fx.wheelElement == answerYesId || fx.wheelElement == bidUpId || fx.wheelElement == bidDownId);
      const int q = svc.view().question;
      if (onBid && (tolbBidStepOn(svc) || tolbHoldStepOn(svc)) && svc.isVisible(ingameDlg, answerYesId) &&
          (q == 48 || q == 49))
        bidStep(svc, y > 0 ? 1 : y < 0 ? -1 : 0);
      return;
    }
    default:
      break;
  }

  // 8. From here on only the framework's own events and our re-raised ones.
  if (marker != kEventShift) return;

  // 9. The table click.
  // A mouse click on the table counts also while keyboard navigation is on
  // (the start-up turns it on, and the mouse would never play a card).
  if (x == evTableClick || (fx.keyboardNavigation && ipanelDlg && x == ipanelDlg)) {
    tableClick();
    return;
  }
  switch (x) {
    case evClose:
      shutdownSequence();
      return;
    case evTexturesLoaded:
      // While the window first opens, the start-up sequence is still to load
      // the settings and then the card and table textures with them.
      if (startupLoadenvDone_) loadenv(true, true);
      return;
    case evFrame:
      main(y == 0);
      return;
    case evEditKey:
      if (saveDlg && (svc.topDialog() == saveDlg || svc.topDialog() == loadDlg)) svc.slrefresh();
      return;
    case evKey:
      keyboard(y);
      return;
    case evRelayout:
      relayoutTable();
      return;
    case evGraphicsApplied:
      svc.selectmusic(false);
      return;
    case evDisplayChanged:
      svc.selectmusic(true);
      return;
    case evBeforeInit:
      return;
    case evInit:
      startupSequence();
      startSwitch();
      return;
    default:
      break;
  }
  if (x > 0) dialogAction(x, y);
}

bool Tglapp::startupPart(const char* what, const std::function<void()>& part) {
  // One part failing must not skip the others; what it did not load is not
  // written back at exit.
  try {
    part();
    return true;
  } catch (const std::exception& e) {
    svc.logStartup(std::string(what) + " failed: " + e.what());
    kt::logUserFileLine(std::string("start-up: ") + what + " failed: " + e.what());
  } catch (...) {
    svc.logStartup(std::string(what) + " failed");
    kt::logUserFileLine(std::string("start-up: ") + what + " failed");
  }
  return false;
}

void Tglapp::startupSequence() {
  svc.logStartup("Init Unit1");
  svc.setLanguage("deutsch", 1);
  const bool fragmentsLoaded = startupPart("fragments", [&] { svc.loadFragments(); });
  const bool messagesLoaded = startupPart("messages", [&] { svc.loadMessages(); });
  svc.setLoadingText("Objekte erstellen..");
  svc.drawLoadingScreen(20, true);
  svc.logStartup("Diagcreate proc..");
  const bool dialogsCreated = startupPart("dialogs", [&] { diagcreate(); });
  svc.logStartup("OK");
  highscoresLoaded_ = startupPart("highscores", [&] { svc.loadHighscores(); });
  svc.setLoadingText("Einstellungen laden..");
  svc.drawLoadingScreen(22, true);
  svc.logStartup("Loadall proc..");
  // Dialogs built without their texts would write blank captions back at exit:
  // a start that fell back keeps the user's dialog states as they are.
  dialogStatesLoaded_ = dialogsCreated && fragmentsLoaded && messagesLoaded &&
                        startupPart("dialog states", [&] { svc.loadDialogStates(); });
  svc.logStartup("OK");
  svc.logStartup("Loadenv proc..");
  loadenv(true, true);
  startupLoadenvDone_ = true;
  svc.logStartup("OK");
  svc.logStartup("Initk proc..");
  svc.resetflyingcards();
  setksize();
  aiList.clear();
  aiListCreated = true;
  svc.logStartup("OK..All Load Procs Done!");
  svc.selectmusic(false);
  svc.logStartup("...");
  svc.logStartup("...GAMEPLAY...");
  svc.logStartup("...");
  // The poker check box that the display dialog's numbering once pointed at is
  // made visible by the poker options themselves; nothing to do here.
  svc.setLanguage("deutsch", 1);
  svc.makeAmericanSettings();
  if (displayOptionsDlg && cardPictureListId) {
    // The card-picture row: label, list and the list's three children.
    for (int32_t e = cardPictureListId - 1; e <= cardPictureListId + 3; ++e) svc.setVisible(displayOptionsDlg, e, true);
    for (int32_t e = cardPictureListId; e <= cardPictureListId + 3; ++e) svc.setEnabled(displayOptionsDlg, e, false);
  }
  if (displayOptionsDlg && operatingAidListId)
    for (int32_t e = operatingAidListId; e <= operatingAidListId + 3; ++e) svc.setVisible(displayOptionsDlg, e, false);
  if (displayOptionsDlg && directionListId)
    for (int32_t e = directionListId - 1; e <= directionListId + 3; ++e) svc.setVisible(displayOptionsDlg, e, false);
}

// KARTENTISCH_START=<game> (a game's internal name: "tolb", "hearts", "66",
// ...) deals that game right after the start (tests and demonstrations use
// it); "tolb-play" also lets the computer answer for the human until a card
// is asked for (app/startplay); any other value is ignored.
void Tglapp::startSwitch() {
  const char* start = std::getenv("KARTENTISCH_START");
  if (!start || !parts_.dealAtStart) return;
  const std::string_view name = start;
  const int kind = name == "tolb-play" ? int(gkTolb) : gameKindByName(name);
  if (kind < 0 || kind >= gkNone) return;
  parts_.dealAtStart(*this, kind);
}

void Tglapp::shutdownSequence() {
  closed_ = true;
  // Before the computer players go: their memory is saved with the game.
  svc.keepGameOnClose();
  for (auto& ai : aiList) ai->cleanup();
  aiList.clear();
  try {
    if (svc.musicPlayerOpen()) svc.closeMusicPlayer();
  } catch (...) {
    // The player may fail to stop; the shutdown goes on.
  }
  svc.stopAiThread();
  svc.stopMusicThread();
  const bool save = userFoldersUsable();
  // Every step is traced by its name and answered "OK" once done.
  const auto step = [this](std::string_view name, const auto& run) {
    svc.logTrace("unit1.onclose(-5)." + std::string(name));
    run();
    svc.logTrace("OK");
  };
  step("SAVEALL", [&] {
    if (save && dialogStatesLoaded_) svc.saveDialogStates();
  });
  step("SAVESETTZ", [&] {
    if (save && highscoresLoaded_) svc.saveHighscores();
  });
  // The shared objects, freed in this order.
  using O = TSharedObject;
  const std::pair<std::string_view, std::vector<O>> frees[] = {
      {"K12_FREE", {O::k12}},           {"HC_FREE,IHC_FREE", {O::helpContainer, O::hintContainer}},
      {"CG_FREE", {O::gameObject}},     {"SNDFREE", {O::soundContainer}},
      {"SCODEFREE", {O::speechCodes}},
  };
  for (const auto& free : frees)
    step(free.first, [&] {
      for (O o : free.second) svc.destroy(o);
    });
  step("POKC_FREE", [&] {
    svc.destroy(O::pokerCounter);
    svc.destroy(O::netPlay);
    if (svc.exists(O::lobby)) svc.destroy(O::lobby);
  });
  svc.destroy(O::opponentModel);
  svc.logTrace("OK");
}

void Tglapp::carddone(int32_t fromPile, int32_t toPile, int32_t fromIndex, int32_t toIndex, int32_t) {
  svc.cardDone(fromPile, toPile, fromIndex, toIndex);
}

void Tglapp::specialKey13(int32_t, int32_t) {
  const int32_t top = svc.topDialog();
  int32_t list = 0;
  if (top != 0 && top == lobbyDlg) list = lobbyServerListId;
  else if (top != 0 && top == lanGamesDlg) list = lanGamesListId;
  else return;
  // The list action that follows counts as the second click of a double click.
  listClickTick = kt::getTickCount();
  FormMouseWheelDown(kEventShift, top, list);
}

void Tglapp::mouseover(int32_t dialog, int32_t element) {
  heldDialog = dialog;
  if (dialog == 0 || dialog != ingameDlg) return;
  if (const int32_t position = answerPosition(element)) svc.previewAnswer(position);
}

// A hand sorted by the preview stays sorted when the pointer leaves the button.
void Tglapp::mouseout(int32_t, int32_t) {}

void Tglapp::tableClick() {
  // The click picks where it happened. A slow window picks only when the
  // pointer moved, and the last pick at this place may have found nothing
  // (a question had just reset the mouse flag, or the table was busy).
  selState.lastKey = {};
  performSelTests();
  if (pickCentreSlot != 0 && svc.aStatus() == asWaitCard) {
    svc.applyDecision(dkTakeCard, pickCentrePile, pickCentreSlot);
    pickCentrePile = 0;
    pickCentreSlot = 0;
  } else if (selState.untakenSlot != 0 && pickHover == 0 && svc.aStatus() == asWaitCard) {
    // A card of the table the question takes none from: the game says why.
    svc.refuseClick(dkTakeCard, pickCentrePile, selState.untakenSlot);
  }
  svc.clickChipStack();
  // A hand card while the question takes no card (Go Fish's "Geh angeln!",
  // Old Maid's pair to lay down), or another seat's pile: not lifted, but
  // the game says why.
  if (pickHover == 0 && selState.unplayedSlot != 0 && svc.aStatus() == asWaitCard &&
      (!svc.view().playAllowed || selState.unplayedSlot > kOtherPileHover))
    svc.refuseClick(dkPlayCard, svc.pickSeat(), selState.unplayedSlot);
  if (pickHover == 0 || svc.aStatus() != asWaitCard) return;

  const TGameView g = svc.view();
  if (g.multiSelect) {
    // Toggle the card into or out of the selection.
    const int pile = svc.pickSeat();
    if (!svc.cardLifted(pile, pickHover) && (g.gameKind != gkGoFish || svc.gofishSelectedCount() == 0))
      svc.startflip(pile, pickHover, 0);
    else
      svc.startflip(pile, pickHover, 1);
    svc.playeffect(15, pile, pickHover);
    if (g.gameKind == gkHearts || g.gameKind == gkRomme || g.gameKind == gkCanasta)
      svc.afterSelectionToggle(g.gameKind);
    else if (ingameDlg && answerYesId)
      svc.setEnabled(ingameDlg, answerYesId, true);
    return;
  }
  if (g.gameKind == gkTolb && envparam.operatingAid == 1 && g.akspieler == 1 && pickCentrePile <= 1 &&
      !svc.isplayable(pickHover)) {
    if (netActive(svc) && !svc.peersAtLeast(141, false)) {
      // Older peers cannot take a refused card: explain the rule instead.
      std::string text = kt::cp("Sie dürfen diese Karte nicht spielen, sondern müssen ");
      if (svc.topCardIsTrump()) {
        text += "Trumpf";
      } else {
        const int set = envparam.namingSet >= 1 && envparam.namingSet <= kNamingSets ? envparam.namingSet : 1;
        const int suit = svc.topCardSuit();
        if (suit >= 0 && suit <= 30) text += gameTypeNames[set][suit];
      }
      svc.messageBox(text + " bedienen.", kt::cp("Ungültige Karte"));
      return;
    }
    svc.hideDialog(buttonPanelDlg);
    svc.applyDecision(dkPlayCard, 19, pickHover);
    svc.setAStatus(kStatusAnimation);
    return;
  }
  // A hand card clicked while the question takes none (Rommé's draw from the
  // stock, say) is refused with the game's word; the table keeps waiting.
  if (!g.playAllowed) {
    svc.refuseClick(dkPlayCard, svc.pickSeat(), pickHover);
    return;
  }
  svc.hideDialog(buttonPanelDlg);
  if (svc.applyDecision(dkPlayCard, pickCentrePile, pickHover)) {
    svc.setAStatus(kStatusAnimation);
    return;
  }
  // Turned away: the card the pointer lifted goes back into the hand, not
  // left standing as if chosen. It rises again when the pointer comes back.
  const int pile = g.gameKind == gkOldMaid && pickCentrePile != 0 ? pickCentrePile : svc.pickSeat();
  if (svc.cardLifted(pile, pickHover)) svc.startflip(pile, pickHover, 1);
}

void Tglapp::keyboard(int32_t key) {
  svc.clearPickKey();
  selState.lastKey = {};
  // A key may move the focus onto another hand card without a change of the
  // picture: the next picking frame picks anew.
  pickPending = 1;
  const TGameView g = svc.view();
  bool chatDone = false;
  const int32_t focusDialog = dialogs.model.focusDialog, focusElement = dialogs.model.focusElement;
  if (key == 13 && netGameDlg && svc.isDialogShown(netGameDlg) && focusDialog == netGameDlg &&
      netChatEditId && focusElement == netChatEditId) {
    const std::string text = svc.getCaption(netGameDlg, netChatEditId);
    if (!text.empty()) svc.sendChat(text);
    svc.setCaption(netGameDlg, netChatEditId, "");
    keyHandled = 1;
    chatDone = true;
  } else if (key == 13 && chatPanelDlg && svc.isDialogShown(chatPanelDlg)) {
    svc.chatInput(0);
    chatDone = true;
  }
  if (!chatDone && isChatKey(key) && !(netActive(svc) && svc.netState() < 2)) {
    const bool shown = chatPanelDlg && svc.isDialogShown(chatPanelDlg);
    bool toggle = !shown;
    if (key == 13) {
      const bool focusGone = focusElement == 0 || (focusDialog && (!svc.isVisible(focusDialog, focusElement)));
      if (!fx.keyboardNavigation || focusDialog == chatPanelDlg || focusGone) toggle = true;
    }
    if (!shown && g.playState != 1) toggle = false;
    if (netActive(svc) && svc.netState() == 2 && toggle) {
      if (!shown) {
        svc.openDialog(chatPanelDlg);
        svc.chatInput(1);
        keyHandled = 1;
      } else {
        svc.chatInput(2);
      }
    }
  }
  if (!chatDone && key == 27) {
    if (g.playState == 1) {
      if (chatPanelDlg && svc.isDialogShown(chatPanelDlg)) svc.chatInput(2);
      else FormMouseWheelDown(kEventShift, ingameBarDlg, 1);
    } else if (mainMenuDlg && svc.topDialog() == mainMenuDlg) {
      requestClose();
    }
  }

  // The typed words.
  if (typedKeys.size() > 32) typedKeys.erase(0, 1);
  typedKeys += static_cast<char>(key);
  const bool dev = display.developerMode != 0;
  if (dev && endsWith(typedKeys, "ZOLQ")) {
    dialogsDrawn = !dialogsDrawn;
    svc.playeffect(2, 0, 0);
  } else if (dev && endsWith(typedKeys, "PLIMBERQ")) {
    fx.devSwitch = !fx.devSwitch;
    svc.playeffect(2, 0, 0);
  } else if (endsWith(typedKeys, "DRUMQ")) {
    display.developerMode = !display.developerMode;
    loadenv(false, false);
    svc.playeffect(2, 0, 0);
  } else if (endsWith(typedKeys, "FENKZ")) {
    // Shift+Q toggles the automatic play, which the key handler allows only
    // in the developer mode.
    if (dev) {
      loadenv(false, false);
      fx.autoPlay = !fx.autoPlay;
      display.developerMode = 0;
      loadenv(false, false);
    } else {
      display.developerMode = 1;
      loadenv(false, false);
      fx.autoPlay = !fx.autoPlay;
    }
    svc.playeffect(2, 0, 0);
  }

  if (key == 112 && ingameBarDlg && barHelpId && svc.isVisible(ingameBarDlg, barHelpId)) svc.showinnerhelp();
  if (display.developerMode) {
    if (key == 187) {
      svc.setPlayState(0);
      if (svc.view().tutorialRunning) svc.tutEnd();
      leaveNetGame(svc, modalActive());
      svc.setDialogShown(helpPanelDlg, false);
      svc.setDialogShown(tutorialPanelDlg, false);
      svc.closeDialog(gameMenuDlg);
      svc.openDialog(mainMenuDlg);
      svc.resetflyingcards();
      svc.hideDialog(gameStartMenuDlg);
      svc.closeDialog(mainMenuDlg);
      svc.setPlayState(1);
      svc.newGame(svc.view().gameKind, false, false);
    } else if (key == 191) {
      svc.dotestsave(true);
    }
  }
}

void Tglapp::relayoutTable() {
  const TGameView g = svc.view();
  // The window's shape as the framework has just fitted it: a shape kept
  // aside of it never changed, and a table dealt in a 4:3 window kept its
  // 4:3 places when the window was drawn out to 16:9 (Romm�'s stock lay on
  // the hand's first cards).
  const float aspect = static_cast<float>(screenAspect);
  const bool reshaped = std::fabs(aspect - lastAspect) > 0.05f;
  tableRelayoutPending = reshaped && g.cardsMoving != 0;
  if (reshaped && g.cardsMoving == 0) {
    svc.layouttable(0);
    svc.reseatOpenHands();
    lastAspect = aspect;
  }
  if (g.answerAllowed) svc.showDecisionButtons(0, 1);
  svc.helpShowContents();
  if (g.playState == 1 && g.gameKind == gkHearts) svc.heartsShowPanel();
  const int32_t x = static_cast<int32_t>(std::lround(807.0 - 39.0 / aspectFactor()));
  for (int32_t d : {rommeSortMenuDlg, tolbSortMenuDlg}) {
    if (!d) continue;
    for (int32_t e = 1; e <= svc.elementCount(d); ++e)
      if (svc.pictureStyle(d, e) == 12) svc.setElementX(d, e, x);
  }
  if (g.gameKind == gkBlackjack) svc.blackjackLayoutChips();
  // On a 4:3 window the centred tutorial panel reaches a few units into the
  // info panel's picture column at the left edge: it stands clear of it.
  if (tutorialPanelDlg && ipanelDlg && ipanelRoundPicIds[1]) {
    TFXLDialogModel& m = dialogs.model;
    const TFXLElement& column = m.element(ipanelDlg, ipanelRoundPicIds[1]);
    const int32_t clear = m.dialog(ipanelDlg).x + column.x + column.width + 4;
    TFXLDialog& panel = m.dialog(tutorialPanelDlg);
    if (panel.x < clear) panel.x = static_cast<int16_t>(clear);
  }
}

void Tglapp::buildDialogFamilies() {
  const auto is = [](const int32_t& id) { return [&id](int32_t d) { return id != 0 && d == id; }; };
  const auto add = [&](const std::string& name, std::function<bool(int32_t)> m) {
    dialogFamilies.push_back({name, std::move(m), nullptr});
  };
  add("graphics", is(di_fxlgrafik));
  add("helpPanel", is(helpPanelDlg));
  add("save", is(saveDlg));
  add("load", is(loadDlg));
  add("ingame", is(ingameDlg));
  add("clusterPanel", is(clusterPanelDlg));
  add("debugPanel", is(debugPanelDlg));
  add("lastTrick", is(lastTrickDlg));
  add("ingameBar", is(ingameBarDlg));
  add("scoreList", is(scoreListDlg));
  add("netHost", is(netHostDlg));
  add("lobby", is(lobbyDlg));
  add("lanGames", is(lanGamesDlg));
  add("netJoin", is(netJoinDlg));
  add("chatPanel", is(chatPanelDlg));
  add("netGame", is(netGameDlg));
  add("netMenu", is(netMenuDlg));
  add("help", is(helpDlg));
  add("notice", is(noticeDlg));
  add("highscore", is(highscoreDlg));
  add("rommeSortMenu", is(rommeSortMenuDlg));
  add("tolbSortMenu", is(tolbSortMenuDlg));
  add("credits", is(creditsDlg));
  add("gameOptions", [](int32_t d) {
    if (d == 0) return false;
    return isinga(d, optionsDlgIds) || d == tolbKontraDlg || d == tolbBockRamschDlg || d == tolbMoneyDlg;
  });
  add("displayOptions", is(displayOptionsDlg));
  add("optionsMenu", is(optionsMenuDlg));
  add("gameMenu", is(gameMenuDlg));
  add("tutorialPanel", is(tutorialPanelDlg));
  add("gameMode", is(gameModeDlg));
  add("gameStartMenu", [this](int32_t d) { return d != 0 && d == gameStartMenuDlg && svc.view().playState == 0; });
  add("tutorial", is(tutorialDlg));
  add("extras", is(extrasDlg));
  add("mainMenu", is(mainMenuDlg));
}

void Tglapp::setDialogAction(const std::string& family, TDialogAction action) {
  for (auto& f : dialogFamilies)
    if (f.name == family) f.action = std::move(action);
}

void Tglapp::dialogAction(int32_t dialog, int32_t element) {
  for (auto& f : dialogFamilies) {
    if (!f.matches(dialog)) continue;
    if (f.action) f.action(dialog, element);
    return;
  }
}
