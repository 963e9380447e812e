#pragma once
// What the shell uses of the game object and the shared objects around it,
// and the per-game hooks the controller calls. Stand-in bodies note the call
// and answer from the plain state below; the running program's adapter
// overrides them.
#include <cstdint>
#include <map>

#include "app/servicelog.h"

// The shared objects the main window creates and frees.
enum class TSharedObject {
  gameObject, aiThread, musicThread, helpContainer, hintContainer, k12, speechCodes, soundContainer,
  chipAnimation, pokerCounter, netPlay, lobby, opponentModel
};
const char* sharedObjectName(TSharedObject o);

// The fields of the game object the shell reads each frame.
struct TGameView {
  int32_t playState = 0;       // 0 no game, 1 running, 2 over
  uint8_t gameKind = 18;
  int32_t phase = 0;
  int32_t stepState = 0;
  int32_t question = 0;
  int32_t akspieler = 0;
  int32_t gamesPlayed = 0;
  int32_t matchGames = 0;      // the match's game count
  bool tutorialRunning = false;
  int32_t cardsMoving = 0;
  bool answerAllowed = false;
  bool multiSelect = false;    // the human chooses several cards
  bool playAllowed = false;    // the open question takes a card played
  int32_t playerCount = 0;
  bool internetGame = false;
  int32_t tolbGameType = 0;
  int32_t pile17Count = 0;
};

class TGameServices : public virtual TServiceLog {
 public:
  virtual bool exists(TSharedObject o);
  virtual void create(TSharedObject o);
  virtual void destroy(TSharedObject o);
  virtual TGameView view();
  virtual void step();
  virtual bool applyDecision(int kind, int a, int b);
  // A click that makes no move: the game may say why (TCG.refuseClick).
  virtual bool refuseClick(int kind, int pile, int slot);
  virtual void cardDone(int fromPile, int toPile, int fromIndex, int toIndex);
  virtual void setPlayState(int state);
  virtual void newGame(int kind, bool continueMatch, bool noStart);
  virtual void showDecisionButtons(int flag, int text);
  virtual void clearPickKey();
  virtual void setAutoPlayOn(bool on);
  virtual int32_t stepFrames();
  virtual void addStepFrame();
  virtual void resetPokerCounter();
  virtual void stopAiThread();       // terminate and wait
  virtual void loadHighscores();
  virtual void saveHighscores();
  // A running single game is kept as a saved game when the window closes on it.
  virtual void keepGameOnClose();
  virtual void setnames();           // opponent name tables
  virtual void clearTutorialRunning();
  virtual void tutEnd();
  // Seat names and voices from the seat set-ups (before the settings are read)
  // and the opponents drawn for a new match (after), as loadenv runs them.
  virtual void seatSetupNames();
  virtual void seatVoicesAndNames(bool newPlayers);
  virtual void meldCounts(int& otherSide, int& ownSide);
  virtual void tolbAiInit();
  virtual void setgrey(int gray);
  virtual bool moveTimerRunning();
  virtual float moveTimeLeft();      // 0..1
  virtual bool isChipGame();

  // ---------------- stand-in state ----------------
  TGameView game;
  std::map<TSharedObject, bool> objects;
  int32_t frames = 0;
};

// The hooks of single games the controller calls.
class TGameHookServices : public virtual TServiceLog {
 public:
  virtual void blackjackEvent(int x, int y);
  virtual void clickChipStack();
  virtual int gofishSelectedCount();
  virtual void afterSelectionToggle(uint8_t gameKind);  // Hearts, Rommé, Canasta checks
  virtual void heartsShowPanel();
  virtual void blackjackLayoutChips();
  virtual int tolbGiveUpSeat();
  // The Tolb bid-value list of the game state: values 1..100, length, lowest allowed index.
  struct TBidList {
    int32_t values[101] = {};
    int32_t length = 0;
    int32_t lowest = 1;
  };
  virtual TBidList tolbBids();
  virtual bool tolbGiveUpVote();
  virtual float tolbLastTrickFade();
  virtual void clearTolbGiveUp();
  // Schnapsen: one more slice of the search while the human ponders a card.
  virtual void schnapsenPonderStep();
  // The hand sorted as the hovered answer (1..8) of the open question would
  // sort it; the game decides what, if anything, it previews.
  virtual void previewAnswer(int position);

  // ---------------- stand-in state ----------------
  int selectedGoFish = 0;
  TBidList bids;
};
