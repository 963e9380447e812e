/*
 * Gives sound tests a known starting state and takes it away afterwards. SetUp resets the global
 * host, seeds the random numbers, installs the fake audio backend, switches to an empty data
 * folder and collects message box texts; TearDown undoes these installations. In between, a test
 * writes its samples, whose bytes come from pcmWave, and then creates the container, which is also
 * reachable through the global soundContainer.
 */
#include "core/tests/soundfixture.h"

#include <unistd.h>

#include <fstream>

#include "core/speech.h"
#include "framework/messagebox.h"
#include "platform/paths.h"
#include "platform/rng.h"

void resetSoundHost() {
  TSoundHost& h = soundHost;
  h.gameKind = 18;
  h.playerCount = 3;
  h.akspieler = 1;
  h.turnCounter = 0;
  h.networkGame = false;
  h.tolbBidValue = 0;
  // The seat tables may have been pointed elsewhere, so they return to the host's own arrays. Only
  // those arrays are cleared below.
  h.seatVoices = h.ownVoices;
  h.bubbleState = h.ownBubbleState;
  h.speechBubbles = h.ownBubbles;
  for (auto& v : h.ownVoices) v = 0;
  for (auto& b : h.ownBubbleState) b = 0;
  for (auto& b : h.ownBubbles) b = TSpeechBubble{};
  h.speechAmount = 3;
  h.pace = 1;
  h.commentSwitch = 3;
  h.paceDelay = 1000;
  h.pokerFastForward = false;
  h.pokerFastFactor = 1.0;
  h.speechStep = h.effectStep = 1;
  h.musicStep = 3;
  h.musicTitle = 1;
  h.simulationMode = false;
  h.tutorialRunning = false;
  h.narrationPlaying = false;
  h.isClosing = false;
  h.windowMinimised = false;
  h.appActive = true;
  h.ipanelDlg = 0;
  for (int i = 0; i < kBubbleSeats; ++i) h.seatLabelIds[i] = 0;
  h.setCaption = nullptr;
  h.setVisible = nullptr;
  h.elementFade = nullptr;
  h.isFastPlay = nullptr;
  h.isSeatDropped = nullptr;
  h.cardPlace = nullptr;
  h.statusText = nullptr;
  h.isFemaleVoice = nullptr;
  h.tolbCharacter = nullptr;
  h.showMessage = nullptr;
}

std::string pcmWave(int frames, int16_t amplitude) {
  std::string s;
  // Appends the low n bytes of v, lowest first: 44100 (0xAC44) in four bytes becomes 44 AC 00 00.
  const auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s += static_cast<char>(v >> (8 * i));
  };
  const uint32_t bytes = static_cast<uint32_t>(frames) * 2;
  s += "RIFF";
  // The 36 covers "WAVE" (4), the format chunk (8 + 16) and the data header (8). With 2205 frames
  // the field is 36 + 4410 = 4446.
  le(36 + bytes, 4);
  s += "WAVEfmt ";
  le(16, 4);
  le(1, 2);
  le(1, 2);
  le(22050, 4);
  le(44100, 4);
  le(2, 2);
  le(16, 2);
  s += "data";
  le(bytes, 4);
  // A square wave of 25 high and 25 low frames, 441 Hz at this rate. The cast keeps the low 16
  // bits of negative values.
  for (int i = 0; i < frames; ++i) le(static_cast<uint16_t>(i % 50 < 25 ? amplitude : -amplitude), 2);
  return s;
}

void SoundFixture::SetUp() {
  resetSoundHost();
  kt::seedRandom(11);
  kt::setAudioBackend(&fake);
  previousDataDir = kt::dataDir();
  // Process id and test name keep test processes running side by side out of each other's folder.
  dataDir = std::filesystem::temp_directory_path() /
            ("kt_sound_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir / "sound");
  kt::setDataDir(dataDir);
  setMessageBoxHandler([this](std::string_view text, int) {
    messages.emplace_back(text);
    return 1;
  });
}

void SoundFixture::TearDown() {
  // The global pointer goes first so that it never points at a destroyed container. The container
  // goes while the fake backend is still installed.
  soundContainer = nullptr;
  container.reset();
  setMessageBoxHandler(nullptr);
  kt::setAudioBackend(nullptr);
  kt::setDataDir(previousDataDir);
  std::filesystem::remove_all(dataDir);
  resetSoundHost();
}

void SoundFixture::addFile(const std::string& relative, const std::string& bytes) {
  const std::filesystem::path p = dataDir / relative;
  std::filesystem::create_directories(p.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // soundFilesChanged runs.
  std::ofstream(p, std::ios::binary) << bytes;
  soundFilesChanged();
}

void SoundFixture::makeContainer() {
  container = std::make_unique<TSoundContainer>();
  soundContainer = container.get();
}
