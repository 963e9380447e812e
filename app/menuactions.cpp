#include "app/menuactions.h"

#include <string>
#include <vector>

#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/gameoptionsdialogs.h"
#include "app/glapp.h"
#include "app/nametables.h"
#include "app/netactions.h"
#include "app/secondhalfoptions.h"
#include "app/shellhelpers.h"
#include "app/tutorialshell.h"
#include "core/gamekinds.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/cardorder.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "core/scoresheet.h"
#include "core/seatpanels.h"
#include "games/maumau/maumau.h"
#include "games/romme/romme.h"
#include "games/tolb/tolboptions.h"
#include "platform/fileio.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/text.h"

int32_t giveUpVote = 0;

namespace {

constexpr const char* kPublisherSite = "https://kartentisch.example.org";
constexpr const char* kDeveloperSite = "https://werkstatt.example.org";

bool valid(Tglapp& app, int32_t d, int32_t e) {
  return d >= 1 && d <= app.dialogs.model.count() && e >= 1 && e <= app.dialog(d).elementCount;
}

bool is(int32_t element, int32_t id) { return id != 0 && element == id; }

void openCredits(Tglapp& app) {
  if (valid(app, creditsDlg, creditsText)) app.element(creditsDlg, creditsText).scrollOffset = -100;
  app.svc.openDialog(creditsDlg);
}

void openWebSite(Tglapp& app, const char* address) {
  // A full-screen display gets out of the way of the browser first.
  if (app.display.fullScreen && valid(app, app.dialogs.ids.windowPanel, 2)) app.clickElement(app.dialogs.ids.windowPanel, 2);
  app.platform().openUrl(address);
}

// ---------------------------------------------------------------------------
// Main menu, start menu, game-mode and extras menus

void mainMenuAction(Tglapp& app, int32_t, int32_t e) {
  for (int k = 0; k < 19; ++k)
    if (is(e, mainMenuGameButtons[k])) {
      selectGame(app, k, e, app.dialogBuildHooks());
      return;
    }
  if (e == 1) openCredits(app);
  else if (is(e, mainMenuEndId)) app.requestClose();
}

// The help book of the game and the first highscore table, filled as they open.
void openHelp(TShellServices& s) {
  s.buildhelp("");
  s.openDialog(helpDlg);
}
void openHighscores(TShellServices& s) {
  s.buildhighscore(1);
  s.openDialog(highscoreDlg);
}

void gameStartMenuAction(Tglapp& app, int32_t, int32_t e) {
  TShellServices& s = app.svc;
  if (is(e, startMenuLoadId)) {
    s.showladen(false);
  } else if (is(e, startMenuBackId)) {
    // The single-game edition has nothing behind its own menu.
    if (voicegame != 18) app.requestClose();
    else s.closeDialog(gameStartMenuDlg);
  } else if (is(e, startMenuExtrasId)) {
    s.setEnabled(extrasDlg, extrasTutorialBtn, true);
    s.openDialog(extrasDlg);
  } else if (is(e, startMenuOptionsId)) {
    s.openDialog(optionsMenuDlg);
  } else if (is(e, startMenuNewGameId)) {
    s.openDialog(gameModeDlg);
  }
}

void gameModeAction(Tglapp& app, int32_t, int32_t e) {
  if (e == 2) app.svc.closeDialog(gameModeDlg);
  else if (is(e, gameModeSingleBtn)) callEinzelspielDialog(app);
  else if (is(e, gameModeNetBtn)) openNetMenu(app);
  else if (is(e, gameModeInternetBtn)) openInternetGame(app);
  // "Turnier" does nothing.
}

void extrasAction(Tglapp& app, int32_t, int32_t e) {
  TShellServices& s = app.svc;
  if (e == 2) s.closeDialog(extrasDlg);
  else if (is(e, extrasHelpBtn)) openHelp(s);
  else if (is(e, extrasCreditsBtn)) openCredits(app);
  else if (is(e, extrasHighscoreBtn)) openHighscores(s);
  else if (is(e, extrasTutorialBtn)) openTutorialMenu(app);
}

// ---------------------------------------------------------------------------
// In-game menu, button bar, last trick, credits

// Back to the main menu with the start menu open, the game given up.
void endGame(Tglapp& app) {
  TShellServices& s = app.svc;
  freeCardAIs();
  s.setPlayState(0);
  if (s.view().tutorialRunning) s.tutEnd();
  leaveNetGame(s, app.modalActive());
  s.setVisible(ingameBarDlg, barHelpId, false);
  s.setDialogShown(helpPanelDlg, false);
  s.setDialogShown(tutorialPanelDlg, false);
  s.hideDialog(ingameDlg);
  s.closeDialog(gameMenuDlg);
  s.openDialog(mainMenuDlg);
  s.openDialog(gameStartMenuDlg);
  s.resetflyingcards();
  s.setnames();
  backToMenuGame(app);
}

void gameMenuAction(Tglapp& app, int32_t, int32_t e) {
  TShellServices& s = app.svc;
  const TGameView g = s.view();
  if (is(e, gameMenuHelpId)) {
    openHelp(s);
  } else if (is(e, gameMenuScoreListId)) {
    if (g.phase == phGameOver) {
      s.closeDialog(gameMenuDlg);
      return;
    }
    showScoreList();
    s.setCaption(scoreListDlg, 2, s.getFragment(kt::cp("*Zurück")).substr(0, 26));
    s.openDialog(scoreListDlg);
  } else if (e == 2) {
    if (g.playState == 2) s.setPlayState(1);
    s.closeDialog(gameMenuDlg);
    if (g.tutorialRunning && !s.isDialogShown(app.dialogs.ids.messageDialog))
      s.setDialogShown(tutorialPanelDlg, true);
  } else if (is(e, gameMenuSaveId)) {
    s.showspeichern(false);
  } else if (is(e, gameMenuEndId)) {
    endGame(app);
  } else if (is(e, gameMenuSettingsId)) {
    s.openDialog(optionsMenuDlg);
  }
}

// The question before giving the game up, asked until one is answered yes.
bool confirmGiveUp(Tglapp& app) {
  TShellServices& s = app.svc;
  const std::string caption = "Schenken";
  const std::string plain = "Möchten Sie dieses Spiel wirklich schenken?";
  const std::string partner =
      "Möchten Sie dieses Spiel schenken? Ihr Mitspieler muss dies dann auch tun, damit das Spiel geschenkt wird.";
  const bool vote = s.tolbGiveUpVote() && giveUpVote < 0;
  const bool null = s.view().tolbGameType == 10;
  if (null && !s.peersAtLeast(150, false)) return s.askYesNo(kt::cp(plain), caption) == 6;
  if (vote && s.askYesNo(kt::cp(partner), caption) == 6) return true;
  if (null) return s.askYesNo(kt::cp(plain), caption) == 6;
  return s.askYesNo(kt::cp(plain + " Alle restlichen Karten gehen dann an die Gegenpartei."), caption) == 6;
}

void openGameMenu(Tglapp& app) {
  TShellServices& s = app.svc;
  const TGameView g = s.view();
  // No picking while the menu is open.
  if (!netActive(s)) s.setPlayState(2);
  if (chatPanelDlg && s.isDialogShown(chatPanelDlg)) s.chatInput(2);
  if (g.tutorialRunning) s.setDialogShown(tutorialPanelDlg, false);
  const std::string name = g.gameKind < 19 ? gameDisplayNames[g.gameKind] : std::string();
  const bool poker = name == "Texas Hold`em Poker";
  s.setCaption(gameMenuDlg, gameMenuTitleId, poker ? "Texas Hold`em" : "");
  // Centred under the title whatever a saved menu state says.
  app.setTopIndex(gameMenuDlg, gameMenuTitleId, 1);
  s.setCaption(gameMenuDlg, 1, poker ? "Poker" : name);
  // The title was fitted to "Spielmen�" at the start; a longer game name
  // ("Doppelkopf") ran over the panel's rim.
  fitMenuTitle(app, gameMenuDlg, 2.1f);
  s.setCaption(gameMenuDlg, gameMenuSubtitleId, "");
  s.setEnabled(gameMenuDlg, gameMenuScoreListId, g.gamesPlayed >= 1 || g.gameKind == gkPoker);
  s.setVisible(gameMenuDlg, gameMenuScoreListId, !g.tutorialRunning);
  // Saving a running deal is offered outside tutorials and network games.
  s.setEnabled(gameMenuDlg, gameMenuSaveId, !g.tutorialRunning && !netActive(s));
  s.openDialog(gameMenuDlg);
}

void ingameBarAction(Tglapp& app, int32_t, int32_t e) {
  TShellServices& s = app.svc;
  if (is(e, ingameBarPicture)) return;
  if (is(e, barAutoFinishId)) {
    if (s.askYesNo(kt::cp("Möchten Sie dieses Spiel wirklich automatisch fertigspielen lassen?"),
                   "Automatisch fertigspielen") != 6)
      return;
    const int32_t vote = giveUpVote;
    app.setFastForward(true);
    giveUpVote = 0;
    if (vote == 1) giveUpVote = 1;
  } else if (is(e, barConcedeId)) {
    if (confirmGiveUp(app)) s.applyDecision(dkPlayCard, 17, 17);
  } else if (is(e, barLastTrickId)) {
    showIngameBar(s, !s.isDialogShown(lastTrickDlg));
  } else if (is(e, barHelpId)) {
    s.showinnerhelp();
  } else if (is(e, barNameId)) {
    seatPanelHost.seatLabelMode = (seatPanelHost.seatLabelMode + 1) % 2;
  } else if (is(e, barChatId)) {
    if (chatPanelDlg && s.isDialogShown(chatPanelDlg)) {
      s.chatInput(2);
    } else {
      s.openDialog(chatPanelDlg);
      s.chatInput(1);
    }
  } else if (e == 1) {
    if (s.view().playState == 0) app.requestClose();
    else openGameMenu(app);
  }
}

void creditsAction(Tglapp& app, int32_t, int32_t e) {
  if (e == 2) {
    app.svc.selectmusic(false);
    app.svc.closeDialog(creditsDlg);
  } else if (is(e, creditsLogo1)) {
    openWebSite(app, kPublisherSite);
  } else if (is(e, creditsLogo2)) {
    openWebSite(app, kDeveloperSite);
  }
}

// ---------------------------------------------------------------------------
// Options

// Reloads a game's rules from a shipped rules file; a missing file changes nothing.
void loadRulesFile(Tglapp& app, int32_t dialog, const char* suffix, int mode) {
  const auto file = kt::dataPath("\\data\\settings\\di_" + std::to_string(dialog) + suffix);
  std::vector<uint8_t> bytes;
  if (!kt::readWholeFile(file, bytes)) return;
  reloadOptionsDialog(app, dialog, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), mode);
}

void gameOptionsAction(Tglapp& app, int32_t d, int32_t e) {
  TShellServices& s = app.svc;
  const bool options = isinga(d, optionsDlgIds);
  const int32_t g = options ? getga(d, optionsDlgIds) : -1;
  const int kind = s.view().gameKind;
  if (options) {
    if (is(e, tabGeneralIds[g])) return app.selectPage(d, tabFrameIds[g], 1);
    if (is(e, tabRulesIds[g])) return app.selectPage(d, tabFrameIds[g], 2);
    if (is(e, tabThirdIds[g])) return app.selectPage(d, tabFrameIds[g], 3);
    if (is(e, tabPlayersIds[g])) return app.selectPage(d, tabFrameIds[g], opponentRowsPage(g));
    if (is(e, tabBackIds[g])) return s.closeDialog(d);
  } else {
    // The Tolb sub-dialogs only close.
    if (e == 2) s.closeDialog(d);
    return;
  }
  if (e == 2) {
    s.hideDialog(d);
    s.setPlayState(1);
    s.clearTutorialRunning();
    seatPlayersForNewGame(kind);
    readGameOptionsPage(app, kind);
    s.newGame(kind, false, false);
    return;
  }
  const bool ownDialog = kind < 19 && d == optionsDlgIds[kind];
  // The rules files were written with the first page shown: the page on
  // screen is shown again after reading one.
  const auto showPageAgain = [&] {
    if (valid(app, d, tabFrameIds[kind])) app.selectPage(d, tabFrameIds[kind], app.element(d, tabFrameIds[kind]).value);
  };
  if (ownDialog && is(e, resetButtonIds[kind])) {
    loadRulesFile(app, d, "_def2.dco", 3);
    showPageAgain();
    if (kind == gkTolb) tolbOptionsDialog();
    return;
  }
  if (ownDialog && is(e, stdRulesButtonIds[kind])) {
    loadRulesFile(app, d, "_def.dco", 2);
    showPageAgain();
    secondHalfOptionsChanged(app, kind, e, app.dialogBuildHooks());
    if (ownsOptionsDialog(kind)) gameOptionsChanged(app, kind, e, false);
    return;
  }
  if (g == gkTolb) {
    if (e == 37) tolbDefaultOptions();
    if (is(e, tolbKontraOptId)) s.openDialog(tolbKontraDlg);
    else if (is(e, tolbBockOptId)) s.openDialog(tolbBockRamschDlg);
    else if (is(e, tolbMoneyOptId)) s.openDialog(tolbMoneyDlg);
    tolbOptionsDialog();
  }
  if (g == gkJass || g == gkGoFish || g == gkBlackjack || g == gkSiebzehnUndVier) {
    // The hook gets the list a click on its arrows belongs to.
    const int32_t owner = valid(app, d, e) ? app.element(d, e).owner : 0;
    secondHalfOptionsChanged(app, g, owner == 0 || owner == tabFrameIds[g] ? e : owner, app.dialogBuildHooks());
  }
  if (ownsOptionsDialog(g)) {
    // A list's arrows and text report the list; Schwimmen also takes a box
    // on a tab page as its tab frame, with down when the box follows it.
    const int32_t owner = app.element(d, e).owner;
    if (g == gkSchwimmen ? owner >= 1 : owner != 0 && owner != tabFrameIds[g])
      gameOptionsChanged(app, g, owner, e == owner + 1);
    else
      gameOptionsChanged(app, g, e, false);
  }
}

void optionsMenuAction(Tglapp& app, int32_t, int32_t e) {
  if (e == 2) app.svc.closeDialog(optionsMenuDlg);
  else if (is(e, optionsMenuGraphicsId)) app.showGraphicsPage();
  else if (is(e, optionsMenuSoundId)) app.showSoundPage();
  else if (is(e, optionsMenuDisplayId)) app.svc.openDialog(displayOptionsDlg);
}

void displayOptionsAction(Tglapp& app, int32_t, int32_t e) {
  if (e == 2) {
    app.loadenv(false, false);
    app.svc.closeDialog(displayOptionsDlg);
  } else {
    app.anzactualize(e);
  }
}

void graphicsAction(Tglapp& app, int32_t, int32_t) {
  if (!app.svc.isChipGame()) return;
  app.dialogs.files.applyOptions(false);
  app.svc.blackjackLayoutChips();
}

void tolbSortMenuAction(Tglapp&, int32_t, int32_t e) {
  const int32_t type = tolbSortType(e);
  if (type == 0) return;
  TSpieler& hand = pileAt(1);
  piletohand(hand);
  handsort(hand.hand, type);
  handtopile(hand);
}

// The sort column of Rommé and Mau-Mau: the first button sorts the human's
// hand by suit, the second by rank, and the game's options page keeps the
// choice for the next deal.
void rommeSortMenuAction(Tglapp& app, int32_t, int32_t e) {
  const bool byRank = is(e, rommeSortRankBtn);
  if (!byRank && !is(e, rommeSortSuitBtn)) return;
  const auto keep = [&app, byRank](int32_t d, int32_t list) {
    if (valid(app, d, list)) app.svc.setTopIndex(d, list, byRank ? 2 : 1);
  };
  if (cg.gameKind() == gkMauMau) {
    maumauSetVariant(byRank ? 1 : 0);
    keep(optionsDlgIds[gkMauMau], maumauSortListId);
  } else if (cg.gameKind() == gkRomme) {
    rommeSetSortMode(byRank);
    if (rommeGin()) keep(optionsDlgIds[gkGinRummy], ginOptSortBy);
    else keep(optionsDlgIds[gkRomme], rommeOptSortBy);
  }
}

}  // namespace

int32_t tolbSortType(int32_t element) {
  for (int k = 1; k <= 4; ++k)
    if (is(element, tolbSortButtonIds[k])) return k;
  if (is(element, tolbSortNullId)) return 10;
  if (is(element, tolbSortGrandId)) return 11;
  return 0;
}

void seatPlayersForNewGame(int kind) {
  if (kind >= 0 && kind < 19 && playerCountListIds[kind] == 0)
    ::playerCount = kind == gkTolb ? 3 : defaultPlayers(kind);
}

namespace {

// The options of a game as they stand when its dialog opens.
void prepareOptions(Tglapp& app, int kind) {
  if (kind == gkTolb) tolbOptionsDialog();
  secondHalfOptionsChanged(app, kind, 0, app.dialogBuildHooks());
  if (ownsOptionsDialog(kind)) gameOptionsChanged(app, kind, 0, false);
}

}  // namespace

void dealAtStart(Tglapp& app, int kind) {
  TShellServices& s = app.svc;
  s.closeDialog(mainMenuDlg);
  // The single-game edition chose its game while its dialogs were built.
  if (kind != voicegame) selectGame(app, kind, 0, app.dialogBuildHooks());
  s.hideDialog(gameStartMenuDlg);
  seatPlayersForNewGame(kind);
  // Tolb keeps the set-up it always had; the others read their options page
  // as "Starten" does.
  if (kind != gkTolb && kind < 19 && optionsDlgIds[kind] != 0) {
    prepareOptions(app, kind);
    readGameOptionsPage(app, kind);
  }
  s.setPlayState(1);
  s.newGame(kind, false, false);
}

void backToMenuGame(Tglapp& app) {
  TShellServices& s = app.svc;
  resetGameNames([&s](std::string_view key) { return s.getFragment(key); });
  // A variant ran as its base game: it is the chosen game again, so the next
  // "Einzelspiel" opens its own options and a start reads them.
  const int menu = cg.gs.menuGameKind;
  if (menu < kGameKindCount && isVariantKind(menu) && runningKind(menu) == cg.gameKind())
    app.dialogBuildHooks().chooseGame(menu);
}

int32_t callEinzelspielDialog(Tglapp& app) {
  const int kind = app.svc.view().gameKind;
  if (kind < 0 || kind >= 19 || optionsDlgIds[kind] == 0) return 0;
  prepareOptions(app, kind);
  const int32_t d = optionsDlgIds[kind];
  if (valid(app, d, tabFrameIds[kind])) app.selectPage(d, tabFrameIds[kind], 1);
  app.svc.openDialog(d);
  return d;
}

void installMenuActions(Tglapp& app) {
  const auto on = [&app](const char* family, void (*action)(Tglapp&, int32_t, int32_t)) {
    app.setDialogAction(family, [&app, action](int32_t d, int32_t e) { action(app, d, e); });
  };
  on("mainMenu", mainMenuAction);
  on("gameStartMenu", gameStartMenuAction);
  on("gameMode", gameModeAction);
  on("extras", extrasAction);
  on("gameMenu", gameMenuAction);
  on("ingameBar", ingameBarAction);
  on("lastTrick", [](Tglapp& a, int32_t, int32_t) { showIngameBar(a.svc, !a.svc.isDialogShown(lastTrickDlg)); });
  on("credits", creditsAction);
  on("gameOptions", gameOptionsAction);
  on("optionsMenu", optionsMenuAction);
  on("displayOptions", displayOptionsAction);
  on("graphics", graphicsAction);
  on("tolbSortMenu", tolbSortMenuAction);
  on("rommeSortMenu", rommeSortMenuAction);
  // The Rommé sort menu's two buttons act once Rommé or Mau-Mau is played.
}
