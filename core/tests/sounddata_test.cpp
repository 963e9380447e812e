// The generated data folder holds every sound the program asks for, in a form
// the RIFF reader accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/music.h"
#include "core/sound.h"
#include "core/speech.h"
#include "core/tests/soundfixture.h"
#include "core/wave.h"
#include "framework/messagebox.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace fs = std::filesystem;

TEST(SoundData, EffectsAndMusicTracksExist) {
  for (const std::string& name : effectSampleNames()) {
    const std::string path = "\\data\\sound\\" + name + ".wav";
    ASSERT_TRUE(soundFileExists(path)) << path;
    TWaveInfo info;
    EXPECT_TRUE(ReadWaveFile(soundRealPath(path), info)) << path << " status " << int{info.status};
    EXPECT_EQ(int{info.format.formatTag}, 1);
  }
  // The music choice offers "Gemischt" and five titles, 10 to 14.
  for (int n = 0; n <= 4; ++n) EXPECT_TRUE(soundFileExists(musicfilename(1, n))) << n;
}

TEST(SoundData, EverySpeechVariantAndWordHasASampleInEveryVoice) {
  resetSoundHost();
  std::vector<std::string> messages;
  setMessageBoxHandler([&](std::string_view t, int) {
    messages.emplace_back(t);
    return 1;
  });
  TSCReader reader;
  setMessageBoxHandler(nullptr);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_TRUE(reader.missingFiles().empty()) << reader.missingFiles().front();
  for (int voice = 1; voice <= kVoices; ++voice)
    for (int code = kFirstSpeechCode; code <= kLastSpeechCode; ++code)
      if (!codeunused(code)) {
        EXPECT_GE(reader.count(voice, code), 1) << voice << "." << code;
      }

  std::ifstream words(fs::path(KT_SOURCE_DIR) / "tools" / "speechgen" / "words.txt");
  std::string line;
  int checked = 0;
  while (std::getline(words, line)) {
    if (line.empty() || line[0] == '#') continue;
    for (int voice = 1; voice <= kVoices; ++voice) {
      const std::string path = voiceSampleFile(speechname(kt::utf8ToCp1252(line), 0, 0), voice);
      EXPECT_TRUE(soundFileExists(path)) << line << " in voice " << voice;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);

  // Every generated speech sample is plain PCM the reader accepts.
  for (const auto& e : fs::recursive_directory_iterator(kt::dataPath("\\data\\sound\\"))) {
    if (e.path().extension() != ".wav") continue;
    TWaveInfo info;
    ASSERT_TRUE(ReadWaveFile(e.path().string(), info)) << e.path() << " status " << int{info.status};
    EXPECT_GT(info.dataSize, 0) << e.path();
  }
}

// Codes 23 and 25 are spoken by several games with their own words (Go Fish
// asks for a rank and says "Geh angeln!", Doppelkopf names the wedding
// partner, Schafkopf joins a bid): the bubble must show those words in every
// voice, not another game's fixed phrase.
TEST(SoundData, SharedSpeechCodesShowTheGamesOwnWords) {
  resetSoundHost();
  TSCReader reader;
  scReader = &reader;
  std::string caption;
  soundHost.ipanelDlg = 40;
  soundHost.seatLabelIds[2] = 102;
  soundHost.setCaption = [&](int, int, const std::string& t) { caption = t; };
  struct Case {
    int code;
    const char* text;
  };
  const Case cases[] = {{23, "Buben"}, {23, "Hochzeit mit Xaver"}, {25, "Geh angeln!"}, {25, "Ich spiele auch"}};
  for (int voice = 1; voice <= kVoices; ++voice)
    for (const Case& c : cases) {
      soundHost.seatVoices[2] = voice;
      caption.clear();
      speak(c.text, 2, c.code, false);
      EXPECT_EQ(caption, std::string("?") + c.text) << "code " << c.code << ", voice " << voice;
    }
  scReader = nullptr;
  resetSoundHost();
}

// Blackjack's seats say their decisions as samples of their own words and
// boast through the "IchGewinn" family with codes whose phrase in some voices
// is only the placeholder: every bubble must read as a sentence, neither a
// sample's name nor a bid phrase wrapped around the seat's words.
TEST(SoundData, BlackjackBubblesReadAsSentences) {
  resetSoundHost();
  TSCReader reader;
  scReader = &reader;
  std::string caption;
  soundHost.gameKind = 9;
  soundHost.ipanelDlg = 40;
  soundHost.seatLabelIds[2] = 102;
  soundHost.setCaption = [&](int, int, const std::string& t) { caption = t; };
  const char* const own[] = {"Black Jack", "Karte!", "Keine Karte.", "Ich verdopple!"};
  for (int voice = 1; voice <= kVoices; ++voice) {
    soundHost.seatVoices[2] = voice;
    for (const char* said : own)  // and are heard saying them
      EXPECT_TRUE(soundFileExists(voiceSampleFile(speechname(said, 0, 0), voice))) << said << ", voice " << voice;
    for (const char* said : own) {
      caption.clear();
      speak(said, 2, skSample, false);
      EXPECT_EQ(caption, std::string("?") + said) << "voice " << voice;
    }
    for (int code : {11, 23, 24, 25})
      for (int round = 0; round < 6; ++round) {
        caption.clear();
        while (!comment(2, 3, code, 0, 100)) {
        }
        EXPECT_EQ(caption.find("IchGewinn"), std::string::npos) << caption << ", code " << code << ", voice " << voice;
        EXPECT_GT(caption.size(), 1u) << "code " << code << ", voice " << voice;
      }
  }
  scReader = nullptr;
  resetSoundHost();
}
