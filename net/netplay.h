#pragma once
// The game core's network object backed by direct play: decisions go out as
// CGINPUT records, the other machines' decisions come back from the move
// queue, and the move timer, seat tests and synchronisation phase are TNetz's.
#include <functional>
#include <string>

#include "core/coreservices.h"

class TNetz;
struct TSpieler;

class TNetPlay : public INetPlay {
 public:
  explicit TNetPlay(TNetz& n) : n_(n) {}
  bool active() const override;
  bool busy() const override;
  bool isActingHost() const override;
  bool moveTimerRunning() const override;
  void startMoveTimer(int ms) override;
  void stopMoveTimer() override;
  int moveTimerStep(int announce) override;
  // No move is taken while a hand-over holds the records back.
  bool hasMove() const override;
  // A card index beyond the mover's hand is dropped before the game sees it.
  bool takeMove(TNetMove& out) override;
  bool peekMove(TNetMove& out) const override;
  void sortMoverHand(bool keep) override;
  bool decodeHand(const std::string& text, THand& out) override;
  void sendDecision(int kind, int a, int b) override;
  bool isSeatDropped(int seat, bool skipSelf, bool needSilence) const override;
  bool isTransferLocked() const override;
  void setOwnPhase(int phase) override;
  void pushState(bool flag) override;
  bool humansInPlay() const override;
  int tolbCounter() const override { return takeBacks_; }
  void resetTolbCounter() override { takeBacks_ = 0; }
  void countTolbTakeBack() override { ++takeBacks_; }
  // Meets the other machines; the acting host builds the deck and sends it,
  // every other machine builds its own and lays the received order over it.
  void nextDeal(bool force, const std::function<void()>& buildDeck) override;
  int globalToLocal(int seat) const override;
  // The result of a game waits in its dialog until this machine's player
  // continues it (or the time limit runs out, or the connection ends); only
  // then does this machine report that it is ready for the next deal.
  bool autoContinue() const override { return autoContinue_; }
  void setAutoContinue() override { autoContinue_ = true; }
  bool localSeatDropped() const override;
  void showResultDialog(const std::string& text) override;
  // The activation of the result dialog's button: the result has been seen.
  void continueResultDialog() override;
  void runModalUntilClosed() override;
  bool resultWaiting() const;
  // A match begins: nothing waits, nothing continues by itself.
  void resetResult();

  // The dialog of the program; without them the result waits in this object alone.
  struct ResultHooks {
    std::function<void(const std::string& text)> show;
    std::function<bool()> shown;  // the player has not closed it yet
    std::function<void()> close;
  } resultHooks;

 private:
  TNetz& n_;
  int takeBacks_ = 0;
  bool autoContinue_ = false;
  bool resultOpen_ = false;
};

// Position of card number `index` of `pile`'s hand within the hand sorted by
// the shared card order (highest first); 0 when there is no such card.
int sortedHandPosition(const TSpieler& pile, int index);
