/*
 * Plays the game's background music and narration tracks on a thread of their own, so that opening
 * a file does not hold up the main thread. Callers leave requests as flags, some with a payload
 * under a mutex; the thread polls them, serves them in a fixed order and drives the one media
 * player. When a watched track runs to its end, the thread asks itself for the next one. Volume, a
 * stop and a running narration decide whether music may play. A missing file is left as a notice,
 * which showMusicMessages fetches later.
 */
#include "core/music.h"

#include <chrono>
#include <cmath>

#include "core/sound.h"
#include "core/soundhost.h"
#include "core/speech.h"
#include "platform/audio.h"

namespace {
// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int32_t roundEven(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
bool narrationPlays() { return soundHost.tutorialRunning && soundHost.narrationPlaying; }
}  // namespace

// ---- media player

TMediaPlayer::~TMediaPlayer() { Close(); }

// The old track is closed before the name is tested, so a missing file also ends what was open. A
// negative volume means no level has been set yet, and the device's level is then left alone.
bool TMediaPlayer::Open() {
  Close();
  if (fileName.empty() || !soundFileExists(fileName)) return false;
  open_ = kt::audio().musicOpen(soundRealPath(fileName));
  openedFile_ = open_ ? fileName : std::string();
  if (open_ && volume >= 0) kt::audio().musicVolume(volume);
  return open_;
}

void TMediaPlayer::Close() {
  if (open_) kt::audio().musicClose();
  open_ = false;
}

bool TMediaPlayer::Play() { return open_ && kt::audio().musicPlay(startPos, endPos); }
void TMediaPlayer::Pause() {
  if (open_) kt::audio().musicPause();
}
void TMediaPlayer::Resume() {
  if (open_) kt::audio().musicResume();
}
bool TMediaPlayer::playing() { return open_ && kt::audio().musicPlaying(); }
bool TMediaPlayer::paused() { return open_ && kt::audio().musicPaused(); }
uint32_t TMediaPlayer::length() { return open_ ? kt::audio().musicLengthMs() : 0; }
uint32_t TMediaPlayer::position() { return open_ ? kt::audio().musicPositionMs() : 0; }
// The level is kept even while nothing is open; Open applies it to the next track.
void TMediaPlayer::setVolume(int level) {
  volume = level;
  if (open_) kt::audio().musicVolume(level);
}

// Group 1 and number 3 give \data\music\13.ogg.
std::string musicfilename(int32_t group, int32_t number) {
  return "\\data\\music\\" + std::to_string(group) + std::to_string(number) + ".ogg";
}

// ---- the thread

TMPThread::TMPThread(TSoundContainer& owner) : owner_(owner) {}

TMPThread::~TMPThread() { terminate(); }

// A thread that is still joinable counts as started, so repeated calls do nothing until terminate
// has joined it.
void TMPThread::start() {
  if (thread_.joinable()) return;
  terminated = false;
  finished = 0;
  thread_ = std::thread([this] { execute(); });
}

// Waits for the request being served and the sleep after it. It must be called from another
// thread, since a thread cannot join itself.
void TMPThread::terminate() {
  terminated = true;
  if (thread_.joinable()) thread_.join();
}

// There is room for one request: a second call before the thread has taken the first replaces it.
// The flag is set under the same lock as the payload, so the thread cannot read a half-written
// request.
void TMPThread::requestplay(const std::string& name, int32_t from, int32_t to, uint8_t mode) {
  std::lock_guard lock(payloadMutex_);
  play1_ = TMusicRequest{name, from, to, mode};
  playRequest1 = 1;
}

void TMPThread::requestplay2(const std::string& name, int32_t from, int32_t to, uint8_t mode) {
  std::lock_guard lock(payloadMutex_);
  play2_ = TMusicRequest{name, from, to, mode};
  playRequest2 = 1;
}

void TMPThread::requestreopen(const std::string& file) {
  std::lock_guard lock(payloadMutex_);
  reopenFile_ = file;
  reopenRequest = 1;
}

void TMPThread::execute() {
  volumeRequest = -1;
  while (!terminated) {
    servePass();
    std::this_thread::sleep_for(std::chrono::milliseconds(soundHost.tutorialRunning ? 30 : 100));
  }
  finished = 1;
}

// Serves up to two requests before the next sleep, or three during a tutorial, where the sleep is
// shorter too.
void TMPThread::servePass() {
  const int checks = soundHost.tutorialRunning ? 3 : 2;
  for (int i = 0; i < checks; ++i) serveOne();
}

// Serves the first pending request in a fixed order; true when one was served.
bool TMPThread::serveOne() {
  // This pointer dangles once a branch replaces owner_.player, so such a branch must read what it
  // needs from p first and then return.
  TMediaPlayer* p = owner_.player.get();
  // 1. The watched track has stopped.
  if (watching && !(p && p->playing())) {
    // Cleared first, so that one stop is reported once; a resume or a new start sets it again.
    watching = 0;
    musicended(owner_);
    return true;
  }
  // Resume stands before pause: if both are pending, the pause is served last and the track ends
  // up paused.
  if (resumeRequest) {
    resumeRequest = 0;
    if (p && p->paused()) {
      watching = 1;
      p->Resume();
    }
    return true;
  }
  if (pauseRequest) {
    pauseRequest = 0;
    if (p && p->playing()) p->Pause();
    return true;
  }
  // A request is taken before it is served: one the main thread makes while
  // it is served (another title while a track opens) is served next, not lost.
  if (stopAtEndCheck.exchange(0)) {
    // An endPos of 0 means that no end is set, so the track plays on.
    if (p && p->playing() && p->endPos > 0 && p->position() >= p->endPos) p->Pause();
    return true;
  }
  // -1 stands for no request, because 0 is a valid level.
  if (const int32_t volume = volumeRequest.exchange(-1); volume >= 0) {
    if (p) owner_.setmcivolume(*p, volume);
    return true;
  }
  for (auto* slot : {&playRequest2, &playRequest1}) {
    if (!*slot) continue;
    TMusicRequest r;
    {
      // The lock is held just for the copy; playmusic runs without it, so a caller of requestplay
      // need not wait while a file opens.
      std::lock_guard lock(payloadMutex_);
      r = slot == &playRequest2 ? play2_ : play1_;
      *slot = 0;
    }
    owner_.playmusic(r.name, r.from, r.to, r.mode);
    return true;
  }
  if (nextTrackRequest.exchange(0)) {
    owner_.nexttrack();
    return true;
  }
  if (reopenRequest) {
    std::string file;
    {
      std::lock_guard lock(payloadMutex_);
      file = reopenFile_;
      reopenRequest = 0;
    }
    // The level must be saved before the old player is destroyed by the next assignment.
    const int volume = p ? p->volume : -1;
    owner_.player = std::make_unique<TMediaPlayer>();
    owner_.player->volume = volume;
    owner_.player->fileName = file;
    if (owner_.player->Open() && owner_.player->Play()) {
      owner_.opened = 1;
      watching = 1;
    } else {
      // A fresh player was the last attempt. From here on musicallowed refuses and selectmusic
      // returns at once, until a create request finds the device open.
      owner_.noPlayer = 1;
    }
    return true;
  }
  if (createPlayerRequest) {
    createPlayerRequest = 0;
    owner_.player = std::make_unique<TMediaPlayer>();
    owner_.noPlayer = kt::audio().deviceOpen() ? 0 : 1;
    return true;
  }
  if (closeRequest) {
    closeRequest = 0;
    if (p) p->Close();
    watching = 0;
    owner_.opened = 0;
    // Marks the music as stopped, so that selectmusic starts the title again once the volume is
    // back up, even if the title is unchanged.
    owner_.musicStopped = 1;
    return true;
  }
  return false;
}

// ---- the container's music operations (run on the music thread unless noted)

void musicended(TSoundContainer& sc) {
  TMediaPlayer* p = sc.player.get();
  if (!p || sc.noPlayer || sc.musicStopped || sc.musicVolume <= 0) return;
  // A track that stopped short of its end, for example by a pause, must not lead on to the next
  // one.
  if (p->position() < p->length()) return;
  if (narrationPlays()) return;
  sc.musicThread().nextTrackRequest = 1;
}

bool TSoundContainer::musicallowed() {
  if (noPlayer) return false;
  // Narration is allowed even with the music volume at 0 or the music stopped.
  if (narrationPlays()) return true;
  return musicVolume >= 1 && !musicStopped;
}

// Plays a named piece, or the part between from and to, both given in thousandths of its length. A
// nonzero mode reopens the file even if it is already open.
void TSoundContainer::playmusic(const std::string& name, int32_t from, int32_t to, uint8_t mode) {
  applyvolumes(true);
  if (!musicallowed()) return;
  busy = 1;
  std::string file = "\\data\\music\\" + name + ".ogg";
  if (!soundFileExists(file)) file = "\\data\\music\\" + name + ".mp3";
  {
    std::lock_guard lock(musicMutex);
    // No title name is empty, so the next selectmusic sees a difference and starts the chosen
    // title again after this piece.
    wantedTrack.clear();
  }
  const auto openAndPlay = [&]() {
    player->fileName = file;
    if (!player->isOpen() || mode != 0 || player->openedFile() != file) {
      if (!player->Open()) return false;
      opened = 1;
    }
    const uint32_t len = player->length();
    // For a track of 200000 ms, a from of 250 gives 200 * 250 = 50000 ms.
    player->startPos = static_cast<uint32_t>(std::max(0, roundEven(len / 1000.0 * from)));
    player->endPos = static_cast<uint32_t>(std::max(0, roundEven(len / 1000.0 * to)));
    if (player->paused()) {
      player->Resume();
      return true;
    }
    if (!player->Play()) return false;
    thread_->watching = 1;
    return true;
  };
  // One retry with a new player object, which takes over the old volume.
  if (!openAndPlay()) {
    const int volume = player->volume;
    player = std::make_unique<TMediaPlayer>();
    player->volume = volume;
    openAndPlay();
  }
  if (mode != 0) applyvolumes(true);
  busy = 0;
}

void TSoundContainer::nexttrack() {
  // The chosen title plays; "Gemischt" goes round the tracks that exist.
  std::string chosen;
  {
    std::lock_guard lock(musicMutex);
    chosen = chosenTrack;
  }
  const int group = trackGroup;
  std::string file;
  if (chosen.size() == 2 && chosen[0] == '1' && chosen[1] >= '0' && chosen[1] <= '9') {
    trackNumber = chosen[1] - '0';
    file = musicfilename(group, trackNumber);
  } else {
    const int start = trackNumber;
    for (int i = 1; i <= 10; ++i) {
      // Wraps from 9 to 0: after track 8 come 9, 0, 1 and so on. The tenth step is the starting
      // track itself, so a lone track repeats. If none exists, trackNumber stays and the missing
      // file is reported below.
      const int n = (start + i) % 10;
      if (soundFileExists(musicfilename(group, n))) {
        trackNumber = n;
        break;
      }
    }
    file = musicfilename(group, trackNumber);
  }
  if (player) player->fileName = file;
  if (player && soundFileExists(file)) {
    busy = 1;
    // Drops the range a piece from playmusic may have left behind.
    player->startPos = player->endPos = 0;
    if (player->Open() && player->Play()) {
      opened = 1;
      thread_->watching = 1;
    } else {
      // Leaves the second attempt, with a new player, to a later request.
      thread_->requestreopen(file);
    }
    busy = 0;
  } else {
    std::lock_guard lock(musicMutex);
    pendingMusicNotice = file;
  }
  applyvolumes(true);
}

void TSoundContainer::setmusicname(const std::string& name) {
  {
    std::lock_guard lock(musicMutex);
    wantedTrack = name;
    chosenTrack = name;
  }
  thread_->nextTrackRequest = 1;
}

void TSoundContainer::selectmusic(bool force) {
  // The player object belongs to the music thread: the main thread asks the flag.
  if (narrationPlays() || noPlayer) return;
  applyvolumes(false);
  // Titles 2 to 11 map to "10" to "19", so title 5 is "13" and plays track 3. "xx" fails the digit
  // test in nexttrack and so selects the round of tracks.
  static const char* const names[12] = {"xx", "xx", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};
  const int title = soundHost.musicTitle;
  const std::string name = title >= 1 && title <= 11 ? names[title] : "xx";
  if (musicVolume < 1) {
    thread_->closeRequest = 1;
    return;
  }
  std::string wanted;
  {
    std::lock_guard lock(musicMutex);
    wanted = wantedTrack;
  }
  if (name != wanted || force || musicStopped) {
    setmusicname(name);
    applyvolumes(true);
    musicStopped = 0;
  }
  startMusicThread();
}

void TSoundContainer::pausemusic() {
  if (!noPlayer && (musicVolume > 0 || narrationPlays())) thread_->pauseRequest = 1;
}

void TSoundContainer::resumemusic() {
  if ((musicVolume > 0 || narrationPlays()) && !soundHost.windowMinimised && soundHost.appActive && !noPlayer)
    thread_->resumeRequest = 1;
}

// Unlike resumemusic, this also resumes while the window is minimised or the game inactive.
void TSoundContainer::resumemusic2() {
  if ((musicVolume > 0 || narrationPlays()) && !noPlayer) thread_->resumeRequest = 1;
}

void TSoundContainer::showMusicMessages() {
  std::string file;
  {
    std::lock_guard lock(musicMutex);
    // The swap empties the notice, so it is shown once, and the lock is free again before the
    // message appears.
    file.swap(pendingMusicNotice);
  }
  if (file.empty()) return;
  if (soundHost.showMessage) soundHost.showMessage(40, soundRealPath(file));
  else soundLog("Musikdatei fehlt: " + soundRealPath(file));
}

void TSoundContainer::startMusicThread() {
  if (!noPlayer) thread_->start();
}

void TSoundContainer::stopMusicThread() {
  if (thread_) thread_->terminate();
}
