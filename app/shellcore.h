#pragma once
// The shell's services with the subsystems that exist wired in: the game
// object, sound, speech and music. Everything else keeps the stand-in behaviour of
// TShellServices until its subsystem is wired here.
#include "app/shellservices.h"

class TShellCore : public TShellServices {
 public:
  // Points the card layer's naming set and the core's settings hooks at the
  // shell's settings.
  TShellCore();
  ~TShellCore() override;

  TGameView view() override;
  void step() override;
  bool applyDecision(int kind, int a, int b) override;
  bool refuseClick(int kind, int pile, int slot) override;
  void cardDone(int fromPile, int toPile, int fromIndex, int toIndex) override;
  void setPlayState(int state) override;
  void newGame(int kind, bool continueMatch, bool noStart) override;
  void showDecisionButtons(int flag, int text) override;
  void clearPickKey() override;
  void clearTutorialRunning() override;
  void tutEnd() override;
  uint8_t aStatus() override;
  void setAStatus(uint8_t s) override;
  int pickSeat() override;
  void previewAnswer(int position) override;

  bool exists(TSharedObject o) override;
  void create(TSharedObject o) override;
  void destroy(TSharedObject o) override;
  void playeffect(int code, int pile, int slot) override;
  void selectmusic(bool force) override;
  bool musicPlayerOpen() override;
  void closeMusicPlayer() override;
  void stopMusicThread() override;

 private:
  bool musicThreadWanted_ = false;
};
