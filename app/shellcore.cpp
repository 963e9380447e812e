#include "app/shellcore.h"

#include "app/appentry.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "app/glapp.h"
#include "app/nametables.h"
#include "app/shellhelpers.h"
#include "app/tutorial.h"
#include "core/cardhooks.h"
#include "core/cardorder.h"
#include "core/piles.h"
#include "core/cardnames.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/kindshellhooks.h"
#include "core/music.h"
#include "core/sound.h"
#include "games/poker/pokermodel.h"
#include "platform/paths.h"
#include "table/tablehooks.h"

TShellCore::TShellCore() {
  cardHooks().namingSet = [] { return static_cast<int>(envparam.namingSet); };
  TShellHooks& h = coreServices().shell;
  h.pauseBeforeDecision = [] { return static_cast<int>(envparam.pause); };
  h.paceDelay = [] { return static_cast<int>(envparam.delay); };
  h.cardSizeSetting = [] { return static_cast<int>(envparam.cardSize); };
  // The hooks outlive this object: they reach the shell through glapp.
  h.fragment = [](std::string_view key) { return glapp ? glapp->svc.rawFragment(key) : std::string(); };
  h.suitName = [](int suit) { return suit >= 0 && suit <= 30 ? gameTypeNames[currentNamingSet()][suit] : std::string(); };
  h.rankName = [](int rank) {
    std::string name;
    if (rank >= 0 && rank <= 20) rankname(rank, name);
    return name;
  };
  h.playEffect = [](int effect) {
    if (soundContainer) soundContainer->playeffect(effect, 0, 0);
  };
  h.copyGameNames = [](int to, int from) { copyGameNames(to, from); };
  // The info panel's card buttons: the draw-pile and hand buttons take input
  // as the question allows, and a hand card that may not be played now fades
  // its button out, which dims the card while the operating aid asks for it.
  h.refreshCardButtons = [](const TCardButtons& b) {
    if (!glapp || !ipanelDlg) return;
    if (b.pokerSeats) {
      for (int seat = 1; seat <= 6; ++seat)
        if (cardButtonIds[seat]) glapp->setVisible(ipanelDlg, cardButtonIds[seat], b.seatShown[seat]);
      return;
    }
    for (int i = 1; i <= 54; ++i) {
      if (!cardButtonIds[i] || i == 50) continue;
      glapp->setEnabled(ipanelDlg, cardButtonIds[i], b.enabled[i]);
      if (i <= 48 && glapp->isShown(ipanelDlg, cardButtonIds[i]) != b.playable[i])
        glapp->setVisible(ipanelDlg, cardButtonIds[i], b.playable[i]);
    }
  };
  // A card landing in the own hand switches its button: on, or in Mau-Mau on
  // exactly when the card may go onto the card on the table. A button off
  // dims its card while the operating aid asks for it.
  tableLink().setHandButton = [](int slot, bool on) {
    const int32_t e = cardelemid(slot);
    if (!glapp || !ipanelDlg || !e || slot < 1 || slot > 48) return;
    glapp->setEnabled(ipanelDlg, e, on);
    glapp->setVisible(ipanelDlg, e, on);
    if (on) glapp->dialogs.model.element(ipanelDlg, e).value = 0;
  };
  h.reloadEnvironment = [] {
    if (!glapp) return;
    glapp->loadenv(false, true);
    glapp->setksize();
  };
  // The game bar's first button leaves the program outside a game and opens
  // the game menu during one: its hint says which.
  h.gameBarForPlayState = [](int state) {
    if (!glapp || ingameBarDlg <= 0) return;
    glapp->setHintText(ingameBarDlg, 1, glapp->svc.getFragment(state == 0 ? "f_label_exitbtn" : "f_label_menubtn"));
  };
  h.showIngameBar = [](bool show) {
    if (glapp) showIngameBar(glapp->svc, show);
  };
  h.answerTolbMessage = [] {
    if (!glapp) return;
    const TFXLFrameworkIds& ids = glapp->dialogs.ids;
    switch (glapp->topMessage()) {
      case TTopMessage::invalidCard:
        if (ids.msgButtonCenter) glapp->svc.clickElement(ids.messageDialog, ids.msgButtonCenter);
        break;
      case TTopMessage::tolbGiveAway:
        if (ids.msgButtonRight) glapp->svc.clickElement(ids.messageDialog, ids.msgButtonRight);
        break;
      default: break;
    }
  };
}

TGameView TShellCore::view() {
  TGameView v = TShellServices::view();
  const TGameState& gs = cg.gs;
  v.playState = playState;
  v.gameKind = cg.gameKind();
  v.phase = gs.phase;
  v.stepState = gs.stepState;
  v.question = gs.q.question;
  v.akspieler = gs.akspieler;
  v.gamesPlayed = gs.gamesPlayed;
  v.tutorialRunning = gs.tutorialRunning != 0;
  v.cardsMoving = gs.cardsMoving;
  v.answerAllowed = gs.q.answerAllowed != 0;
  v.multiSelect = gs.q.multiSelect != 0;
  v.playAllowed = gs.q.playAllowed != 0;
  v.playerCount = ::playerCount;
  v.tolbGameType = cardHooks().tolbGameType();
  return v;
}

void TShellCore::step() { cg.step(); }
bool TShellCore::applyDecision(int kind, int a, int b) { return cg.applyDecision(kind, a, b); }
bool TShellCore::refuseClick(int kind, int pile, int slot) { return cg.refuseClick(kind, pile, slot); }
void TShellCore::cardDone(int fromPile, int, int fromIndex, int) { cg.cardDone(fromPile, fromIndex); }
void TShellCore::setPlayState(int state) {
  cg.setPlayState(static_cast<uint8_t>(state));
  note("setPlayState " + std::to_string(state));
}
void TShellCore::newGame(int kind, bool continueMatch, bool noStart) {
  note("newGame " + std::to_string(kind));
  cg.newGame(kind, continueMatch ? 1 : 0, noStart);
}
void TShellCore::showDecisionButtons(int flag, int text) { cg.showDecisionButtons(flag != 0, text != 0); }
void TShellCore::clearPickKey() { cg.header.lastPickKey = 0; }
void TShellCore::clearTutorialRunning() { cg.gs.tutorialRunning = 0; }
void TShellCore::tutEnd() {
  tutorial().tutEnd();
  note("tutEnd");
}
uint8_t TShellCore::aStatus() { return ::aStatus; }
void TShellCore::setAStatus(uint8_t s) { ::aStatus = s; }
int TShellCore::pickSeat() { return cg.pickSeat(); }

void TShellCore::previewAnswer(int position) {
  const TGameState& gs = cg.gs;
  if (position < 1 || position > 8) return;
  // Tolb's game-type question: the hand as the hovered game type sorts it
  // (the first answer, "Kein Spiel", shows the Grand order).
  if (cg.gameKind() == gkTolb && gs.q.question == 55) {
    TSpieler& hand = pileAt(1);
    piletohand(hand);
    handsort(hand.hand, position == 1 ? 11 : gs.q.codeAt(position));
    handtopile(hand);
    return;
  }
  // The other games' previews belong to their modules.
  if (const auto& preview = kindShellHooks(cg.gameKind()).previewAnswer) {
    preview(gs.q.question, gs.q.codeAt(position));
    return;
  }
  TShellServices::previewAnswer(position);
}

TShellCore::~TShellCore() {
  delete soundContainer;
  soundContainer = nullptr;
  delete scReader;
  scReader = nullptr;
}

bool TShellCore::exists(TSharedObject o) {
  switch (o) {
    case TSharedObject::soundContainer: return soundContainer != nullptr;
    case TSharedObject::speechCodes: return scReader != nullptr;
    default: return TShellServices::exists(o);
  }
}

void TShellCore::create(TSharedObject o) {
  switch (o) {
    case TSharedObject::soundContainer:
      soundContainer = new TSoundContainer();
      note("create soundContainer");
      // The music thread belongs to the sound container here; it starts once
      // the container exists.
      if (musicThreadWanted_) soundContainer->startMusicThread();
      return;
    case TSharedObject::speechCodes:
      scReader = new TSCReader();
      note("create speechCodes");
      return;
    case TSharedObject::musicThread:
      musicThreadWanted_ = true;
      if (soundContainer) soundContainer->startMusicThread();
      note("create musicThread");
      return;
    case TSharedObject::opponentModel:
      pokerModelOpen(kt::userDataDir());
      TShellServices::create(o);
      return;
    default:
      TShellServices::create(o);
  }
}

void TShellCore::destroy(TSharedObject o) {
  switch (o) {
    case TSharedObject::soundContainer:
      delete soundContainer;
      soundContainer = nullptr;
      note("free soundContainer");
      return;
    case TSharedObject::speechCodes:
      delete scReader;
      scReader = nullptr;
      note("free speechCodes");
      return;
    case TSharedObject::opponentModel:
      // What the model learned goes back to the user's table, never the shipped one.
      if (userFoldersUsable()) pokerModelClose();
      TShellServices::destroy(o);
      return;
    default:
      TShellServices::destroy(o);
  }
}

void TShellCore::playeffect(int code, int pile, int slot) {
  if (soundContainer) soundContainer->playeffect(code, pile, slot);
}

void TShellCore::selectmusic(bool force) {
  if (soundContainer) soundContainer->selectmusic(force);
}

bool TShellCore::musicPlayerOpen() {
  return soundContainer && soundContainer->player && soundContainer->player->isOpen();
}

void TShellCore::closeMusicPlayer() {
  if (!soundContainer) return;
  // The player belongs to the music thread: stop the thread first so the two
  // never touch it at once, then close it.
  soundContainer->stopMusicThread();
  if (soundContainer->player && soundContainer->player->isOpen()) soundContainer->player->Close();
  soundContainer->opened = 0;
  note("closeMusicPlayer");
}

void TShellCore::stopMusicThread() {
  if (soundContainer) soundContainer->stopMusicThread();
  note("stopMusicThread");
}
