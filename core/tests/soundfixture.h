#pragma once
// A sound container over the fake backend, with a data folder of its own that
// each test fills with the sample files it needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/sound.h"
#include "core/soundhost.h"
#include "core/tests/fakeaudio.h"

// The default settings of the host, restored before every test.
void resetSoundHost();
// A small PCM file of `frames` 16-bit mono frames at 22050 Hz.
std::string pcmWave(int frames, int16_t amplitude = 8000);

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes a file below the test's data folder ("sound/2/x.wav").
  void addFile(const std::string& relative, const std::string& bytes);
  void addSample(const std::string& relative, int frames = 2205) { addFile(relative, pcmWave(frames)); }
  // Makes the container (after the files it needs exist).
  void makeContainer();

  FakeAudio fake;
  std::filesystem::path dataDir;
  std::filesystem::path previousDataDir;
  std::unique_ptr<TSoundContainer> container;
  std::vector<std::string> messages;  // texts of message boxes shown
};
