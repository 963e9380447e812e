#pragma once
// What the shell uses of sound, speech and music. Stand-in bodies note the
// call; the running program's adapter overrides them.
#include "app/servicelog.h"

class TSoundServices : public virtual TServiceLog {
 public:
  virtual void playeffect(int code, int pile, int slot);
  virtual void selectmusic(bool force);
  virtual void speakBid(int seat, int entry, bool optionsOnTop);
  virtual void stopMusicThread();    // terminate, no wait
  virtual bool musicPlayerOpen();
  virtual void closeMusicPlayer();   // may throw; the caller swallows

  // ---------------- stand-in state ----------------
  bool musicOpen = false;
};
