#pragma once
// The shell's services with the subsystems that exist wired in: sound,
// speech and music. Everything else keeps the stand-in behaviour of
// TShellServices until its subsystem is wired here.
#include "app/shellservices.h"

class TShellCore : public TShellServices {
 public:
  ~TShellCore() override;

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
