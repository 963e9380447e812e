#include "app/shellcore.h"

#include "core/music.h"
#include "core/sound.h"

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
