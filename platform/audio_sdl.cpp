/*
 * Plays sounds and music through SDL_mixer. Raw PCM is wrapped in a WAV image, decoded into a
 * chunk and filed under an id; playSound() puts that chunk on a channel and notes the id there, so
 * later calls must name both id and channel and a reused channel no longer answers to its old
 * sound. An effect on each started channel counts mixed bytes on the audio thread, from which
 * playedBytes() works out the position. openDevice() must succeed first, as sounds and music are
 * refused until then.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/audio.h"

namespace kt {

namespace {

constexpr int kChannels = 16;

// Lowest byte first, as RIFF wants it: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
void putLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// SDL_mixer converts a RIFF image to the device format; we hand it one.
std::vector<uint8_t> riffImage(const PcmFormat& f, const uint8_t* data, size_t bytes) {
  std::vector<uint8_t> out;
  out.reserve(bytes + 44);
  const auto tag = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  tag("RIFF");
  // The RIFF size leaves out its own tag and length field: of the 44 header bytes 36 remain, plus
  // the samples.
  putLe(out, static_cast<uint32_t>(36 + bytes), 4);
  tag("WAVE");
  tag("fmt ");
  putLe(out, 16, 4);
  putLe(out, 1, 2);
  putLe(out, static_cast<uint32_t>(f.channels), 2);
  putLe(out, static_cast<uint32_t>(f.rate), 4);
  putLe(out, static_cast<uint32_t>(f.rate * f.frameBytes()), 4);
  putLe(out, static_cast<uint32_t>(f.frameBytes()), 2);
  putLe(out, static_cast<uint32_t>(f.bits), 2);
  tag("data");
  putLe(out, static_cast<uint32_t>(bytes), 4);
  out.insert(out.end(), data, data + bytes);
  return out;
}

// Counts the bytes the mixer has taken from a channel; it runs on the audio thread.
std::atomic<uint64_t> mixedBytes[kChannels];
// The length is in bytes of the device's format, not the sound's; playedBytes() converts it.
void countMixed(int chan, void*, int len, void*) {
  if (chan >= 0 && chan < kChannels) mixedBytes[chan] += static_cast<uint64_t>(len);
}

class SdlAudio final : public AudioBackend {
 public:
  ~SdlAudio() override { closeDevice(); }

  bool openDevice() override {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // The dummy driver throws the sound away: treat it as no device at all.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kChannels);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    // The device may open with another format than the one asked for, so the byte counter is read
    // against the real one. 16-bit stereo gives 2 * (16 / 8) = 4 bytes a frame.
    outRate_ = freq;
    outFrameBytes_ = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    for (auto& p : playing_) p = 0;
    open_ = true;
    return true;
  }

  void closeDevice() override {
    if (!open_) return;
    // Channels and music stop before their data is freed, and all of it is freed before the mixer
    // closes.
    Mix_HaltChannel(-1);
    musicClose();
    std::lock_guard lock(soundsMutex_);
    for (auto& [id, s] : sounds_) Mix_FreeChunk(s.chunk);
    sounds_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
  }

  bool deviceOpen() const override { return open_; }

  uint32_t createSound(const PcmFormat& f, const uint8_t* data, size_t bytes) override {
    if (!open_ || (f.bits != 8 && f.bits != 16) || f.channels < 1 || f.channels > 2 || f.rate <= 0)
      return 0;
    std::vector<uint8_t> image = riffImage(f, data, bytes);
    // The mixer decodes into memory of its own, so the image may go when this function returns.
    // The final 1 makes it free the SDL_RWops as well.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), static_cast<int>(image.size())), 1);
    if (!chunk) return 0;
    std::lock_guard lock(soundsMutex_);
    // Counting starts at 1, which leaves 0 to mean failure. The counter runs on after
    // closeDevice(), so an id from before a reopen does not come to name a new sound.
    const uint32_t id = ++lastId_;
    sounds_[id] = Sound{chunk, f};
    return id;
  }

  void freeSound(uint32_t id) override {
    if (!open_) return;
    // A chunk must not be freed while a channel still mixes it, so every channel that last played
    // it is halted first.
    for (int ch = 0; ch < kChannels; ++ch)
      if (playing_[ch] == id) {
        Mix_HaltChannel(ch);
        playing_[ch] = 0;
      }
    std::lock_guard lock(soundsMutex_);
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    Mix_FreeChunk(it->second.chunk);
    sounds_.erase(it);
  }

  int playSound(uint32_t id, int channel, int volume, int pan, bool loop) override {
    Mix_Chunk* chunk = chunkOf(id);
    if (!chunk || channel >= kChannels) return -1;
    // Silent until volume, pan and the byte counter are in place.
    if (channel >= 0) Mix_Volume(channel, 0);
    // Channel -1 takes the first free channel and fails when there is none. A loop count of -1
    // repeats without end, 0 plays once.
    const int ch = Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
    if (ch < 0) return -1;
    Mix_Volume(ch, 0);
    mixedBytes[ch] = 0;
    // The mixer drops a channel's effects when its sound ends or is replaced, so the counter is
    // registered anew at each start.
    Mix_RegisterEffect(ch, countMixed, nullptr, nullptr);
    playing_[ch] = id;
    applyVolumePan(ch, volume, pan);
    return ch;
  }

  void setVolumePan(uint32_t id, int channel, int volume, int pan) override {
    if (isPlaying(id, channel)) applyVolumePan(channel, volume, pan);
  }

  bool isPlaying(uint32_t id, int channel) override {
    if (!open_ || id == 0 || channel < 0 || channel >= kChannels || playing_[channel] != id) return false;
    return Mix_Playing(channel) != 0;
  }

  uint32_t playedBytes(uint32_t id, int channel) override {
    if (!open_ || channel < 0 || channel >= kChannels || playing_[channel] != id || outFrameBytes_ == 0)
      return 0;
    std::lock_guard lock(soundsMutex_);
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return 0;
    const PcmFormat& f = it->second.format;
    // Mixed bytes become device frames, then frames of the sound at its own rate, cut to whole
    // ones. With 4-byte device frames at 44100 Hz, 88200 bytes are 22050 frames, or 11025 frames
    // of a 22050 Hz sound. A looping sound counts on past its length.
    const double frames = static_cast<double>(mixedBytes[channel].load()) / outFrameBytes_;
    return static_cast<uint32_t>(frames * f.rate / outRate_) * static_cast<uint32_t>(f.frameBytes());
  }

  void stop(uint32_t id, int channel) override {
    if (isPlaying(id, channel)) Mix_HaltChannel(channel);
  }

  bool musicOpen(const std::string& path) override {
    musicClose();
    if (!open_) return false;
    music_ = Mix_LoadMUS(path.c_str());
    return music_ != nullptr;
  }

  void musicClose() override {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }

  bool musicPlay(uint32_t fromMs, uint32_t toMs) override {
    if (!music_) return false;
    if (Mix_PlayMusic(music_, 0) != 0) return false;
    // Seeking works only on music that is already playing, hence after the start.
    if (fromMs > 0) Mix_SetMusicPosition(fromMs / 1000.0);
    toMs_ = toMs;
    return true;
  }

  void musicPause() override {
    if (music_) Mix_PauseMusic();
  }
  void musicResume() override {
    if (music_) Mix_ResumeMusic();
  }

  bool musicPlaying() override {
    if (!music_ || !Mix_PlayingMusic() || Mix_PausedMusic()) return false;
    // The end mark takes effect only when this is polled. The music is then paused, not halted, so
    // musicPaused() answers true afterwards; a mark of 0 plays to the end.
    if (toMs_ > 0 && musicPositionMs() >= toMs_) {
      Mix_PauseMusic();
      return false;
    }
    return true;
  }

  bool musicPaused() override { return music_ && Mix_PlayingMusic() && Mix_PausedMusic(); }

  uint32_t musicLengthMs() override {
    if (!music_) return 0;
    const double d = Mix_MusicDuration(music_);
    return d > 0 ? static_cast<uint32_t>(std::lround(d * 1000.0)) : 0;
  }

  uint32_t musicPositionMs() override {
    if (!music_) return 0;
    if (!Mix_PlayingMusic()) return musicLengthMs();  // ended
    const double p = Mix_GetMusicPosition(music_);
    return p > 0 ? static_cast<uint32_t>(std::lround(p * 1000.0)) : 0;
  }

  void musicVolume(int level) override {
    // Maps 0..1000 to the mixer's 0..128: 500 gives 64.
    if (open_) Mix_VolumeMusic(std::clamp(level, 0, 1000) * MIX_MAX_VOLUME / 1000);
  }

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    PcmFormat format;
  };

  Mix_Chunk* chunkOf(uint32_t id) {
    if (!open_) return nullptr;
    std::lock_guard lock(soundsMutex_);
    auto it = sounds_.find(id);
    return it == sounds_.end() ? nullptr : it->second.chunk;
  }

  void applyVolumePan(int ch, int volume, int pan) {
    double left = 1, right = 1;
    panGains(pan, left, right);
    Mix_SetPanning(ch, static_cast<Uint8>(std::lround(255 * left)), static_cast<Uint8>(std::lround(255 * right)));
    // Set last, since playSound() keeps the channel silent until the panning is in place. Volume
    // -2000 gives 128 * 0.1, rounded to 13.
    Mix_Volume(ch, static_cast<int>(std::lround(MIX_MAX_VOLUME * gainFromCentibels(volume))));
  }

  bool open_ = false;
  int outRate_ = 44100;
  int outFrameBytes_ = 4;
  std::mutex soundsMutex_;
  std::map<uint32_t, Sound> sounds_;
  uint32_t lastId_ = 0;
  // The id last started on each channel. It stays when a sound ends by itself, so isPlaying() must
  // also ask the mixer, while playedBytes() can still answer.
  uint32_t playing_[kChannels] = {};
  Mix_Music* music_ = nullptr;
  uint32_t toMs_ = 0;
};

}  // namespace

AudioBackend& sdlAudio() {
  // Never destroyed: the mixer must not be shut down after SDL itself at exit.
  static SdlAudio* instance = new SdlAudio;
  return *instance;
}

}  // namespace kt
