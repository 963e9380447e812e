#pragma once
// A sound backend for tests: a device that is always there, plays nothing and
// lets the test decide what is playing and how far. Music calls are logged.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"

struct FakePlay {
  uint32_t sound;
  int channel;
  int volume;
  int pan;
};

class FakeAudio final : public kt::AudioBackend {
 public:
  bool openDevice() override { return hasDevice; }
  void closeDevice() override {}
  bool deviceOpen() const override { return hasDevice; }
  uint32_t createSound(const kt::PcmFormat& f, const uint8_t*, size_t bytes) override;
  void freeSound(uint32_t id) override;
  int playSound(uint32_t id, int channel, int volume, int pan, bool loop) override;
  void setVolumePan(uint32_t, int, int, int) override {}
  bool isPlaying(uint32_t id, int channel) override;
  uint32_t playedBytes(uint32_t id, int channel) override;
  void stop(uint32_t id, int channel) override;

  bool musicOpen(const std::string& path) override;
  void musicClose() override;
  bool musicPlay(uint32_t fromMs, uint32_t toMs) override;
  void musicPause() override;
  void musicResume() override;
  bool musicPlaying() override;
  bool musicPaused() override;
  uint32_t musicLengthMs() override { return 60000; }
  uint32_t musicPositionMs() override;
  void musicVolume(int level) override;

  // Test controls.
  bool hasDevice = true;
  std::vector<FakePlay> plays;
  std::map<int, uint32_t> channelSound;      // what each channel plays
  std::map<uint32_t, size_t> soundBytes;
  std::map<uint32_t, uint32_t> progress;     // bytes played per sound
  void finishAll() { channelSound.clear(); }
  void setProgress(uint32_t sound, uint32_t bytes) { progress[sound] = bytes; }

  std::vector<std::string> musicLog();  // "open <file>", "play 0 0", "pause", ...
  void endTrack();                       // the playing track runs out

 private:
  uint32_t lastId_ = 0;
  std::mutex musicMutex_;
  std::vector<std::string> musicLog_;
  bool open_ = false, playing_ = false, paused_ = false, ended_ = false;
};
