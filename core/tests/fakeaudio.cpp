/*
 * Effects live in tables: createSound hands out an id, playSound ties it to a channel, and the
 * channel counts as busy until stop, freeSound or finishAll clears it. Music is tracked by four
 * flags that the open, play, pause and close calls switch. musicMutex_ guards those flags and the
 * music log.
 */
#include "core/tests/fakeaudio.h"

uint32_t FakeAudio::createSound(const kt::PcmFormat&, const uint8_t*, size_t bytes) {
  if (!hasDevice) return 0;
  // Counting up before use makes the first id 1, leaving 0 to mean failure.
  soundBytes[++lastId_] = bytes;
  return lastId_;
}

void FakeAudio::freeSound(uint32_t id) {
  // One sound may hold several channels; erase returns the next iterator, so the loop header must
  // not advance it.
  for (auto it = channelSound.begin(); it != channelSound.end();)
    it = it->second == id ? channelSound.erase(it) : std::next(it);
  soundBytes.erase(id);
}

int FakeAudio::playSound(uint32_t id, int channel, int volume, int pan, bool) {
  if (!soundBytes.count(id)) return -1;
  plays.push_back({id, channel, volume, pan});
  channelSound[channel] = id;
  // Progress is kept per sound, so a replay on another channel restarts the count for both.
  progress[id] = 0;
  return channel;
}

bool FakeAudio::isPlaying(uint32_t id, int channel) {
  auto it = channelSound.find(channel);
  return it != channelSound.end() && it->second == id;
}

uint32_t FakeAudio::playedBytes(uint32_t id, int) { return progress[id]; }

void FakeAudio::stop(uint32_t id, int channel) {
  // A channel since taken over by another sound keeps playing.
  if (isPlaying(id, channel)) channelSound.erase(channel);
}

bool FakeAudio::musicOpen(const std::string& path) {
  std::lock_guard lock(musicMutex_);
  // Without a slash, npos + 1 wraps to 0 and the whole path is logged.
  const size_t slash = path.find_last_of('/');
  musicLog_.push_back("open " + path.substr(slash + 1));
  open_ = hasDevice;
  playing_ = paused_ = ended_ = false;
  return open_;
}

void FakeAudio::musicClose() {
  std::lock_guard lock(musicMutex_);
  if (open_) musicLog_.push_back("close");
  open_ = playing_ = paused_ = false;
}

bool FakeAudio::musicPlay(uint32_t fromMs, uint32_t toMs) {
  std::lock_guard lock(musicMutex_);
  if (!open_) return false;
  musicLog_.push_back("play " + std::to_string(fromMs) + " " + std::to_string(toMs));
  playing_ = true;
  paused_ = ended_ = false;
  return true;
}

void FakeAudio::musicPause() {
  std::lock_guard lock(musicMutex_);
  musicLog_.push_back("pause");
  if (playing_) paused_ = true;
}

void FakeAudio::musicResume() {
  std::lock_guard lock(musicMutex_);
  musicLog_.push_back("resume");
  paused_ = false;
}

bool FakeAudio::musicPlaying() {
  std::lock_guard lock(musicMutex_);
  return open_ && playing_ && !paused_ && !ended_;
}

bool FakeAudio::musicPaused() {
  std::lock_guard lock(musicMutex_);
  return open_ && playing_ && paused_;
}

uint32_t FakeAudio::musicPositionMs() {
  std::lock_guard lock(musicMutex_);
  // The ended position equals musicLengthMs.
  return ended_ ? 60000 : 1000;
}

void FakeAudio::musicVolume(int level) {
  std::lock_guard lock(musicMutex_);
  musicLog_.push_back("volume " + std::to_string(level));
}

std::vector<std::string> FakeAudio::musicLog() {
  std::lock_guard lock(musicMutex_);
  return musicLog_;
}

void FakeAudio::endTrack() {
  std::lock_guard lock(musicMutex_);
  // playing_ stays set; musicPlay or musicOpen clears ended_.
  ended_ = true;
}
