// Real output: SDL's disk audio driver writes what the mixer plays to a file.
// An effect and a speech phrase must come out non-silent, the phrase of seat 2
// (of three) on the left.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "core/music.h"
#include "core/sound.h"
#include "core/soundhost.h"
#include "core/speech.h"
#include "core/tests/soundfixture.h"
#include "platform/audio.h"

namespace fs = std::filesystem;

namespace {

// Loudness of one stretch of the recording: an RMS value per side, plus the number of frames in
// which at least one side exceeds an amplitude of 300.
struct Levels {
  double left = 0, right = 0;
  size_t loudFrames = 0;
};

// RMS of each side over stereo S16 frames [from, to).
Levels levels(const std::vector<int16_t>& s, size_t from, size_t to) {
  Levels l;
  double sl = 0, sr = 0;
  size_t n = 0;
  // The second condition ends the loop at the last whole frame, so a range reaching past the
  // recording is cut short and not read out of bounds.
  for (size_t f = from; f < to && 2 * f + 1 < s.size(); ++f, ++n) {
    sl += double(s[2 * f]) * s[2 * f];
    sr += double(s[2 * f + 1]) * s[2 * f + 1];
    if (std::abs(s[2 * f]) > 300 || std::abs(s[2 * f + 1]) > 300) ++l.loudFrames;
  }
  // An empty range keeps the zeros and avoids a division by zero.
  if (n) {
    l.left = std::sqrt(sl / n);
    l.right = std::sqrt(sr / n);
  }
  return l;
}

// Polls the slots every 10 ms until no sample with a buffer is playing. After 400 rounds, about
// four seconds, it returns even if something still plays, so a stuck sample cannot hang the test.
void waitWhilePlaying(TSoundContainer& sc) {
  for (int i = 0; i < 400; ++i) {
    bool playing = false;
    for (int s = 1; s <= kSoundSlots; ++s)
      if (sc.slot(s).sample && sc.slot(s).sample->hasBuffer() && sc.slot(s).sample->GetPlayStatus()) playing = true;
    if (!playing) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

TEST(AudioDisk, EffectAndSpeechReachTheOutputPannedToTheSpeaker) {
  const fs::path out = fs::temp_directory_path() / ("kt_disk_audio_" + std::to_string(::getpid()) + ".raw");
  // SDL reads the driver name when its audio starts, so both variables must be set before the
  // sound container opens the device.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  resetSoundHost();
  kt::setAudioBackend(nullptr);  // the real mixer
  ASSERT_TRUE(soundFileExists("\\data\\sound\\up.wav")) << "run from the build tree with its data folder";
  ASSERT_TRUE(soundFileExists("\\data\\sound\\4\\Kontra.wav"));

  {
    TSoundContainer sc;
    soundContainer = &sc;
    ASSERT_FALSE(sc.noDevice()) << "the disk driver is a device";
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The offsets below rest on this format: two channels of 16 bits make 4 bytes per frame.
    ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &channels));
    ASSERT_EQ(channels, 2);
    ASSERT_EQ(format, AUDIO_S16SYS);

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sc.playeffect(seUp, 0, 0);
    waitWhilePlaying(sc);
    // The extra pause lets the mixer write out the tail of the effect before the file size is
    // taken as the border between effect and speech.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto effectEnd = static_cast<size_t>(fs::file_size(out));

    soundHost.playerCount = 3;
    // Voice 4 for seat 2 makes "Kontra" resolve to the sample whose existence was checked at the
    // start.
    soundHost.seatVoices[2] = 4;
    speak("Kontra", 2, skSample, false);
    ASSERT_EQ(sc.queueCount(), 1);
    EXPECT_EQ(speechqueue(0), 3);
    EXPECT_EQ(speechqueue(2), 3) << "seat 2 is speaking";
    waitWhilePlaying(sc);
    EXPECT_EQ(speechqueue(0), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto speechEnd = static_cast<size_t>(fs::file_size(out));

    // A music track decodes and plays from a position given in milliseconds.
    TMediaPlayer player;
    player.fileName = musicfilename(1, 0);
    ASSERT_TRUE(player.Open());
    EXPECT_GT(player.length(), 30000u);
    // The start lies inside the track, which was just found to be longer than 30000 ms; the
    // position read after Play must therefore be at least 10000.
    player.startPos = 10000;
    player.setVolume(1000);
    ASSERT_TRUE(player.Play());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(player.playing());
    EXPECT_GE(player.position(), 10000u);
    player.Pause();
    EXPECT_TRUE(player.paused());
    player.Close();
    // The global pointer is cleared before the local container goes out of scope, and the device
    // is closed before the file is read, so nothing is appended to it any more.
    soundContainer = nullptr;
    kt::audio().closeDevice();

    std::ifstream f(out, std::ios::binary);
    std::vector<int16_t> samples(fs::file_size(out) / 2);
    f.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    // File sizes are in bytes and levels() counts frames, hence the division by 4: 40000 bytes are
    // 10000 frames. The sample vector holds single 16-bit values, so its size is only halved for
    // the end of the music.
    const size_t split = effectEnd / 4;
    const Levels effect = levels(samples, 0, split);
    const Levels speech = levels(samples, split, speechEnd / 4);
    const Levels music = levels(samples, speechEnd / 4, samples.size() / 2);
    EXPECT_GT(music.loudFrames, 2000u) << "the music is heard";
    EXPECT_GT(effect.loudFrames, 500u) << "the effect is heard";
    EXPECT_NEAR(effect.left / effect.right, 1.0, 0.05) << "the effect sits in the centre";
    EXPECT_GT(speech.loudFrames, 2000u) << "the phrase is heard";
    EXPECT_GT(speech.left, 3 * speech.right) << "seat 2 of three speaks from the left";
  }
  // The environment belongs to the whole process; without the cleanup, later tests would also open
  // the disk driver.
  resetSoundHost();
  fs::remove(out);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

// Opening an audio device under X loads D-Bus, which keeps a buffer for the
// life of the process; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
