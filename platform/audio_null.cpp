#include "platform/audio.h"

#include <algorithm>
#include <cmath>

namespace kt {

namespace {
// No device: every sound is refused and nothing ever plays.
class NullAudio final : public AudioBackend {
 public:
  bool openDevice() override { return false; }
  void closeDevice() override {}
  bool deviceOpen() const override { return false; }
  uint32_t createSound(const PcmFormat&, const uint8_t*, size_t) override { return 0; }
  void freeSound(uint32_t) override {}
  int playSound(uint32_t, int, int, int, bool) override { return -1; }
  void setVolumePan(uint32_t, int, int, int) override {}
  bool isPlaying(uint32_t, int) override { return false; }
  uint32_t playedBytes(uint32_t, int) override { return 0; }
  void stop(uint32_t, int) override {}
  bool musicOpen(const std::string&) override { return false; }
  void musicClose() override {}
  bool musicPlay(uint32_t, uint32_t) override { return false; }
  void musicPause() override {}
  void musicResume() override {}
  bool musicPlaying() override { return false; }
  bool musicPaused() override { return false; }
  uint32_t musicLengthMs() override { return 0; }
  uint32_t musicPositionMs() override { return 0; }
  void musicVolume(int) override {}
};

AudioBackend* installed = nullptr;
}  // namespace

AudioBackend& nullAudio() {
  static NullAudio instance;
  return instance;
}

AudioBackend& audio() { return installed ? *installed : sdlAudio(); }
void setAudioBackend(AudioBackend* backend) { installed = backend; }

// A gain factor from hundredths of a decibel: 0 gives 1.0, -2000 gives 0.1. Values above 0 are
// clamped, so a sound is never amplified.
double gainFromCentibels(int v) {
  v = std::clamp(v, -10000, 0);
  return std::pow(10.0, v / 2000.0);
}

// Only the side away from the pan is damped: pan 2000 gives left 0.1 and right 1.0.
void panGains(int pan, double& left, double& right) {
  pan = std::clamp(pan, -10000, 10000);
  left = pan > 0 ? gainFromCentibels(-pan) : 1.0;
  right = pan < 0 ? gainFromCentibels(pan) : 1.0;
}

}  // namespace kt
