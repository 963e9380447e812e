/*
 * Plays a scripted tutorial on the real game object, with an instant table and a clock that moves
 * only when a frame is run. The constructor redirects process-wide hooks to this object and resets
 * the shared game state; the caller then alternates runUntilHeld with pressNext or pressBack. Each
 * frame steps the game, and the engine calls back through the host methods, which record what
 * happened. Game, tables and hooks are globals, so two instances must not run side by side. The
 * destructor puts the saved hooks back but not the earlier game state.
 */
#include "app/tutorialheadless.h"

#include "app/builtgames.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/savegame.h"
#include "games/tolb/tolbenv.h"
#include "platform/rng.h"
#include "table/animation.h"
#include "table/headlesstable.h"
#include "table/movequeue.h"

struct TTutorialHeadless::Saved {
  TShellHooks shell;
  std::function<void(const std::string&)> tolbLog;
  std::function<std::string(int)> gameCode;
  TTutorialHost* host = nullptr;
};

TTutorialHeadless::TTutorialHeadless(int gameKind, std::filesystem::path helpFolder, std::filesystem::path userFolder)
    : kind_(gameKind), help_(std::move(helpFolder)), user_(std::move(userFolder)) {
  // Copies must be taken before the assignments below, since the destructor has nothing else to
  // restore from.
  saved_ = std::make_unique<Saved>();
  saved_->shell = coreServices().shell;
  saved_->host = tutorial().host();
  // Snapshots carry the game's own three-letter code, as in the window.
  saved_->gameCode = saveGameHooks().gameCode;
  saveGameHooks().gameCode = [](int kind) {
    const TGameKindInfo* info = gameKindInfo(kind);
    return info ? std::string(info->code) : std::string();
  };
  installBuiltGames();
  driver_ = std::make_unique<kt::HeadlessDriver>();
  useInstantTable(*driver_);
  installTutorialHooks();
  tutorial().setHost(this);
  // The game's own complaints (a scripted card it cannot play) are the run's too.
  saved_->tolbLog = tolbEnv().logLine;
  // The lambda holds this, so the hook must not outlive the object.
  tolbEnv().logLine = [this](const std::string& line) { gameLog.push_back(line); };
  coreServices().shell.logAttention = [this](const std::string& line) { gameLog.push_back(line); };
  // A result hides the tutorial's panel, as in the window.
  coreServices().shell.hideHintPanels = [this] { panelShown = false; };
  // Without the window's name tables every opponent would be nameless, and
  // the texts that name a seat could not be checked.
  coreServices().shell.randomOpponent = [](int seat) {
    // Seat 1 gives index 0, "Anna"; adding 6 keeps seat 0 from going negative, giving index 5,
    // "Frank". Odd seats are female with voices 1 to 3, even seats male with 4 to 6: seat 2 is
    // "Bernd" with voice 4 + 2 = 6.
    static constexpr const char* kNames[6] = {"Anna", "Bernd", "Clara", "Dieter", "Eva", "Frank"};
    TOpponentInfo o{};
    nameOf(o).set(kNames[(seat - 1 + 6) % 6]);
    o.female = seat % 2;
    o.voice = static_cast<uint8_t>(o.female ? 1 + seat % 3 : 4 + seat % 3);
    return o;
  };
  std::error_code ec;
  std::filesystem::create_directories(user_, ec);

  // A fresh game object of the tutorial's kind, as at program start.
  kt::seedRandom(1);
  freeCardAIs();
  cg.clear();
  for (TSpieler* table : {pileTable, shadowTable})
    for (int n = 0; n < kPileCount; ++n) table[n] = TSpieler{};
  clearMoveQueue();
  landedMoves.count = 0;
  resetAllChips();
  cg.header.gameKind = static_cast<uint8_t>(gameKind);
  playerCount = gameKind == gkTolb ? 3 : kt::defaultPlayers(gameKind);
  playState = 0;
  fastForward = 0;
  aStatus = 0;
}

TTutorialHeadless::~TTutorialHeadless() {
  tutorial().setHost(saved_->host);
  cg.setPlayState(0);
  driver_.reset();
  coreServices().shell = saved_->shell;
  tolbEnv().logLine = saved_->tolbLog;
  saveGameHooks().gameCode = saved_->gameCode;
}

void TTutorialHeadless::startNewGame() {
  cg.setPlayState(1);
  cg.newGame(kind_, 0, false);
}

bool TTutorialHeadless::decide(int kind, int a, int b) {
  // Seat and step are read before the decision, because applying it can change both.
  const int seat = cg.gs.akspieler;
  const std::string where = "step " + std::to_string(tutorial().tutCur) + " (seat " + std::to_string(seat) + ")";
  const TGameModule* m = gameModule(kind_);
  // An illegal card is only logged; the decision still goes on to the base class, so one move can
  // leave two entries.
  if (kind == dkPlayCard && m && m->legalCard && !m->legalCard(seat, b))
    gameLog.push_back(where + " plays card " + std::to_string(b) + ", which the game does not allow");
  const bool taken = TTutorialHost::decide(kind, a, b);
  if (!taken) gameLog.push_back(where + ": the game refused the decision");
  return taken;
}

void TTutorialHeadless::pressEndGame() { tutorial().tutEnd(); }

bool TTutorialHeadless::running() const { return cg.gs.tutorialRunning != 0; }

void TTutorialHeadless::frame() {
  ++framesRun;
  driver_->clock().advance(100);
  cg.step();
  // Called again after animtick so that moves landing during the tick are handed off within the
  // same frame.
  handOffLandedMoves();
  animtick();
  handOffLandedMoves();
  if (onFrame) onFrame();
}

bool TTutorialHeadless::runUntilHeld(int frameLimit) {
  for (int i = 0; i < frameLimit && running(); ++i) {
    frame();
    // Tested only after a frame, so at least one runs when the limit is positive and the tutorial
    // is running. False means either ended or limit reached; running() tells them apart.
    if (tutorial().nextShown) return true;
  }
  return false;
}

void TTutorialHeadless::pressNext() { tutorial().panelNext(); }
void TTutorialHeadless::pressBack() { tutorial().panelBack(); }
