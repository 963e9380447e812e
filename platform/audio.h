#pragma once
// Sound output: numbered channels that play PCM sounds with a volume and a pan
// given in hundredths of a decibel (0 full, -10000 silent; a positive pan turns
// the left side down, a negative one the right side), and one music stream.
// The real backend sits on SDL2_mixer; the null backend has no device, which is
// what headless runs and machines without sound use: nothing plays, nothing waits.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kt {

struct PcmFormat {
  int rate = 22050;
  int channels = 1;
  int bits = 16;
  int frameBytes() const { return channels * bits / 8; }
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Sampled sound. openDevice is idempotent; false means there is no device.
  virtual bool openDevice() = 0;
  virtual void closeDevice() = 0;
  virtual bool deviceOpen() const = 0;

  // A sound made from PCM bytes; 0 when it cannot be made.
  virtual uint32_t createSound(const PcmFormat& format, const uint8_t* data, size_t bytes) = 0;
  virtual void freeSound(uint32_t sound) = 0;
  // Plays on a channel (-1: any free one); the channel used, or -1.
  virtual int playSound(uint32_t sound, int channel, int volume, int pan, bool loop) = 0;
  // Volume and pan of a sound while it plays on its channel.
  virtual void setVolumePan(uint32_t sound, int channel, int volume, int pan) = 0;
  virtual bool isPlaying(uint32_t sound, int channel) = 0;
  // How far the sound has played, in bytes of its own PCM format.
  virtual uint32_t playedBytes(uint32_t sound, int channel) = 0;
  virtual void stop(uint32_t sound, int channel) = 0;

  // Music: one stream at a time (.ogg, .mp3). Positions are milliseconds.
  virtual bool musicOpen(const std::string& utf8Path) = 0;
  virtual void musicClose() = 0;
  // Plays from `fromMs`; playing stops by itself at `toMs` (0: the end).
  virtual bool musicPlay(uint32_t fromMs, uint32_t toMs) = 0;
  virtual void musicPause() = 0;
  virtual void musicResume() = 0;
  virtual bool musicPlaying() = 0;
  virtual bool musicPaused() = 0;
  virtual uint32_t musicLengthMs() = 0;
  virtual uint32_t musicPositionMs() = 0;
  // 0..1000, the scale of the media player's volume command.
  virtual void musicVolume(int level) = 0;
};

// The backend in use (the SDL2_mixer one unless another was installed).
AudioBackend& audio();
// Installs a backend (not owned); nullptr restores the SDL2_mixer one.
void setAudioBackend(AudioBackend* backend);

AudioBackend& sdlAudio();
AudioBackend& nullAudio();

// Conversions shared by the backends (hundredths of a decibel to linear gain).
double gainFromCentibels(int hundredthsDb);
// Side gains of a pan value: left, right in 0..1.
void panGains(int pan, double& left, double& right);

}  // namespace kt
