// speak, its sample-name forms, the bubbles and the opponents' voices.
#include <gtest/gtest.h>

#include <map>

#include "core/sound.h"
#include "core/speech.h"
#include "core/tests/soundfixture.h"
#include "platform/clock.h"
#include "platform/text.h"

// Checks how a spoken text becomes a sample's file name. The table shows the rules: umlauts turn
// into two small letters, blanks and most punctuation into "_", and "%" vanishes. Mode 1 drops the
// final "!", and so does loose outside Blackjack.
TEST(SpeechName, FileNameForms) {
  struct Case {
    const char* text;  // UTF-8
    int mode, loose;
    const char* name;
  };
  const Case cases[] = {
      {"Über alles?", 0, 0, "ueber_alles_"},
      {"Gut gemacht", 0, 0, "Gut_gemacht"},
      {"Ärger, Ödnis, Café", 0, 0, "aerger_oednis_Cafe"},
      {"Ich sage %", 0, 0, "Ich_sage_"},
      {"%, gern", 0, 0, "_gern"},
      {"Das gibt's doch nicht!", 0, 0, "Das_gibt_s_doch_nicht!"},
      {"Das gibt's doch nicht!", 1, 0, "Das_gibt_s_doch_nicht"},
      {"Re-Kontra.", 0, 0, "Re_Kontra_"},
      {"18?", 0, 1, "18_"},      // a final "?" after a digit stays
      {"Ja ?", 0, 1, "Ja_"},     // ...after a blank it is dropped
      {"%?", 0, 1, ""},
      {"%, gern", 0, 1, "gern"},  // blanks and commas right after a leading "%"
      {"Hurra!", 0, 1, "Hurra"},
  };
  // The table is UTF-8 while speechname works on the program's cp1252 text, hence the conversion.
  for (const Case& c : cases) EXPECT_EQ(speechname(kt::cp(c.text), c.mode, c.loose), c.name) << c.text;
  // No fixture resets the global host here, so the game kind is put back by hand below.
  soundHost.gameKind = 9;  // Blackjack drops apostrophes with loose, keeps "!"
  EXPECT_EQ(speechname("Das gibt's!", 0, 1), "Das_gibts!");
  soundHost.gameKind = 18;
}

// A table whose bubbles can be observed: seat s has element 100 + s in dialog 40, and the
// callbacks record what the speech code does to it. Seat 2 speaks with voice 2 and seat 3 with
// voice 5, which decides the sample folders expected in the tests. Time moves only when a test
// advances the clock.
class Speak : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    kt::setClock(&clock);
    clock.set(5000);
    soundHost.ipanelDlg = 40;
    for (int s = 0; s < kBubbleSeats; ++s) soundHost.seatLabelIds[s] = 100 + s;
    // The map keeps the latest caption of an element, while visibility keeps each call in order.
    // Tests clear them before checking that nothing further was shown.
    soundHost.setCaption = [this](int d, int e, const std::string& t) { captions[{d, e}] = t; };
    soundHost.setVisible = [this](int d, int e, bool v) { visibility.push_back({d, e, v}); };
    soundHost.seatVoices[2] = 2;
    soundHost.seatVoices[3] = 5;
  }
  // The clock is a member and must be uninstalled before it is destroyed. The base TearDown then
  // resets the host and drops the callbacks that hold this object.
  void TearDown() override {
    kt::setClock(nullptr);
    SoundFixture::TearDown();
  }
  std::vector<std::string> queuedFiles() {
    std::vector<std::string> f;
    // Queue positions count from 1.
    for (int i = 1; i <= container->queueCount(); ++i) f.push_back(container->queued(i).file);
    return f;
  }
  struct Vis {
    int dlg, el;
    bool visible;
  };
  kt::VirtualClock clock;
  std::map<std::pair<int, int>, std::string> captions;
  std::vector<Vis> visibility;
};

TEST_F(Speak, ShowsTheBubbleAtOnceAndQueuesTheSample) {
  addSample("sound/2/Guten_Tag.wav");
  makeContainer();
  soundHost.paceDelay = 1500;
  speak("Guten Tag", 2, skSample, false);
  EXPECT_EQ((captions[{40, 102}]), "?Guten Tag");
  ASSERT_FALSE(visibility.empty());
  EXPECT_TRUE(visibility.back().visible);
  // Bubble state 3 means a bubble is up, 0 that the seat has none.
  EXPECT_EQ(soundHost.bubbleState[2], 3);
  EXPECT_EQ(int{soundHost.speechBubbles[2].shownAt}, 5000);
  EXPECT_EQ(int{soundHost.speechBubbles[2].duration}, 1500);
  EXPECT_EQ(int{soundHost.speechBubbles[2].element}, 102);
  EXPECT_EQ(queuedFiles(), std::vector<std::string>{"\\data\\sound\\2\\Guten_Tag.wav"});
  // The bubble is already on screen, so the queued sample carries no text to show when it starts.
  EXPECT_TRUE(container->queued(1).text.empty());

  // The bubble ends in the game step once its time is over and the seat is silent.
  clock.advance(1499);
  // Shown at 5000 for 1500: at 6499 the bubble is still up, and at exactly 6500 it ends.
  expireSpeechBubbles();
  EXPECT_EQ(soundHost.bubbleState[2], 3);
  clock.advance(1);
  expireSpeechBubbles();
  EXPECT_EQ(soundHost.bubbleState[2], 0);
  EXPECT_FALSE(visibility.back().visible);
}

// Both samples last a second, so seat 3 is still talking when seat 2 speaks. The bubble of seat 2
// must then not appear ahead of its voice; its text travels with the queued sample instead.
TEST_F(Speak, WhileAnotherPhrasePlaysTheTextWaitsForItsSample) {
  addSample("sound/5/Weiter.wav", 22050);
  addSample("sound/2/Guten_Tag.wav", 22050);
  makeContainer();
  container->playspeech("\\data\\sound\\5\\Weiter.wav", 3);  // seat 3 is talking
  speak("Guten Tag", 2, skSample, false);
  EXPECT_TRUE(captions.empty());
  EXPECT_EQ(soundHost.bubbleState[2], 0);
  // Only the waiting phrase counts here; the one seat 3 is speaking is not in the queue.
  ASSERT_EQ(container->queueCount(), 1);
  EXPECT_EQ(container->queued(1).text, "Guten Tag");

  // Ends the phrase of seat 3, so that the next call of speechqueue can start the waiting one.
  fake.finishAll();
  EXPECT_EQ(speechqueue(0), 3);  // starts the phrase and shows its bubble
  EXPECT_EQ((captions[{40, 102}]), "?Guten Tag");
  EXPECT_EQ(fake.plays.back().pan, -1200);
  EXPECT_EQ(soundHost.bubbleState[2], 3);
}

// Checks how one text is cut into several samples. No sample files exist at first, and the names
// then point to the folder "s5" instead of "5". Each block pops what it queued, since queuedFiles
// lists the whole queue.
TEST_F(Speak, PartsSoloStemsAndWords) {
  makeContainer();
  speak("Herz-Wenz", 3, skParts, false);
  // The hyphen splits the text, and an underscore marks the side where each part joins the other.
  // "Solo" alone is spoken as a second part and has only the leading underscore.
  EXPECT_EQ(queuedFiles(), (std::vector<std::string>{"\\data\\sound\\s5\\Herz_.wav", "\\data\\sound\\s5\\_Wenz.wav"}));
  container->popPhrase();
  container->popPhrase();
  speak("Solo", 3, skParts, false);
  EXPECT_EQ(queuedFiles(), std::vector<std::string>{"\\data\\sound\\s5\\_Solo.wav"});
  container->popPhrase();

  // With these files present the solo name is cut into stem and ending, and both are taken from
  // the voice's own folder "5".
  addSample("sound/5/Damen_.wav");
  addSample("sound/5/_solo.wav");
  speak("Damensolo", 3, skSolo, false);
  EXPECT_EQ(queuedFiles(), (std::vector<std::string>{"\\data\\sound\\5\\Damen_.wav", "\\data\\sound\\5\\_solo.wav"}));
  container->popPhrase();
  container->popPhrase();

  // Each word is a sample of its own, split at the blank.
  speak("Keine 90", 3, skWords, false);
  EXPECT_EQ(queuedFiles(), (std::vector<std::string>{"\\data\\sound\\s5\\Keine.wav", "\\data\\sound\\s5\\90.wav"}));
  container->popPhrase();
  container->popPhrase();

  // Kind 0 and 2 queue nothing; 0 shows the bubble.
  speak("Hm", 3, skBubble, false);
  speak("Hm", 3, skQuiet, false);
  EXPECT_EQ(container->queueCount(), 0);
  EXPECT_EQ((captions[{40, 103}]), "?Hm");
}

// The sample a text was found in is kept: it must still follow the seat's
// voice, Blackjack's spelling and a sample that appears later.
TEST_F(Speak, TheKeptSampleFollowsTheVoiceTheSpellingAndNewFiles) {
  makeContainer();
  // Speaks, notes the queue and removes one phrase again. If the count is not 1, the result is a
  // text such as "(2 files)", which makes the failed comparison readable.
  const auto spoken = [&](const char* text, int seat) {
    speak(text, seat, skSample, false);
    const std::vector<std::string> files = queuedFiles();
    container->popPhrase();
    return files.size() == 1 ? files[0] : std::string("(" + std::to_string(files.size()) + " files)");
  };
  // The same text is spoken three times. No sample exists, so the first name lies in "s2"; voice 5
  // changes it to "s5"; once the file is added the name moves to "5". A remembered name that
  // ignored voice or files would fail here.
  EXPECT_EQ(spoken("Weiter", 2), "\\data\\sound\\s2\\Weiter.wav");
  soundHost.seatVoices[2] = 5;
  EXPECT_EQ(spoken("Weiter", 2), "\\data\\sound\\s5\\Weiter.wav");
  addSample("sound/5/Weiter.wav");
  EXPECT_EQ(spoken("Weiter", 2), "\\data\\sound\\5\\Weiter.wav");

  EXPECT_EQ(spoken("Gibt's", 3), "\\data\\sound\\s5\\Gibt_s.wav");
  soundHost.gameKind = 9;  // Blackjack drops the apostrophe
  EXPECT_EQ(spoken("Gibt's", 3), "\\data\\sound\\s5\\Gibts.wav");
  soundHost.gameKind = 18;
}

TEST_F(Speak, SpeechCodesFillThePercentAndNeverQueuePlaceholders) {
  // Builds the phrase file for codes 10 to 43. Each code is "L#", its variants each closed by "#",
  // and one more "#" as the end: code 14 gives "L#Ich sage %##", a code without variants "L##".
  std::string codes;
  for (int code = 10; code <= 43; ++code) {
    codes += "L#";
    if (code == 14) codes += "Ich sage %#";
    else if (code == 19) codes += "%#";
    else if (code == 15) codes += "Ja#";
    else if (code == 29) codes += "X1#";
    codes += "#";
  }
  addFile("sound/2/codes.txt", codes);
  addSample("sound/2/Ich_sage_.wav");
  addSample("sound/2/18.wav");
  addSample("sound/2/Ja.wav");
  makeContainer();
  // The reader is made after codes.txt is written. The global scReader points at this local
  // object, so it is cleared before the test ends.
  TSCReader reader;
  scReader = &reader;

  // The text replaces the "%" of the phrase. The bubble shows the full sentence, while the sound
  // is made of the phrase's sample and the number's.
  speak("18", 2, 14, false);
  EXPECT_EQ(queuedFiles(), (std::vector<std::string>{"\\data\\sound\\2\\Ich_sage_.wav", "\\data\\sound\\2\\18.wav"}));
  EXPECT_EQ((captions[{40, 102}]), "?Ich sage 18");
  container->popPhrase();
  container->popPhrase();

  speak("18", 2, 19, false);  // "%" alone: only the number is spoken
  EXPECT_EQ(queuedFiles(), std::vector<std::string>{"\\data\\sound\\2\\18.wav"});
  container->popPhrase();

  // Kind 115: "Ja", then the bid with its own bubble text.
  soundHost.tolbBidValue = 18;
  speak("18", 2, skHoldBid, false);
  EXPECT_EQ(queuedFiles(), (std::vector<std::string>{"\\data\\sound\\2\\Ja.wav", "\\data\\sound\\2\\18.wav"}));
  // The bubble starts with "Ja"; the second phrase brings its own text along in the queue.
  EXPECT_EQ(container->queued(2).text, "Bis 18");
  EXPECT_EQ((captions[{40, 102}]), "?Ja");
  container->popPhrase();
  container->popPhrase();

  // War: an "X" variant is a silent turn, no bubble and nothing queued.
  soundHost.gameKind = 15;
  // Captions from the earlier calls are still in the map and would hide whether this turn shows
  // one.
  captions.clear();
  speak("", 2, 29, false);
  EXPECT_EQ(container->queueCount(), 0);
  EXPECT_TRUE(captions.empty());
  scReader = nullptr;
}

// A kept bubble is marked by element 0 in its record. Replacing it must not treat that 0 as an
// element to hide, so the second speak may only produce calls that show something.
TEST_F(Speak, KeptBubbleIsReplacedWithoutHidingAnElement) {
  makeContainer();
  speak("Erster", 4, skBubble, true);
  EXPECT_EQ(int{soundHost.speechBubbles[4].element}, 0);
  visibility.clear();
  speak("Zweiter", 4, skBubble, false);
  for (const Vis& v : visibility) EXPECT_TRUE(v.visible);
  EXPECT_EQ((captions[{40, 104}]), "?Zweiter");
  // A kept bubble never expires.
  speak("Bleibt", 5, skBubble, true);
  clock.advance(100000);
  expireSpeechBubbles();
  EXPECT_EQ(soundHost.bubbleState[5], 3);
  // Seat 4 got an ordinary bubble from the second speak, so the same clock jump that leaves seat 5
  // alone ends it.
  EXPECT_EQ(soundHost.bubbleState[4], 0);
  // Simulation mode shows nothing.
  soundHost.simulationMode = true;
  // In simulation mode the state stays 0 too, so there is no bubble time to wait for.
  speak("Nichts", 6, skBubble, false);
  EXPECT_EQ(soundHost.bubbleState[6], 0);
}

TEST_F(Speak, HidingAKeptBubbleLeavesAnExpiringOneAlone) {
  makeContainer();
  speak("Hast du eine Dame?", 3, skBubble, true);
  speak("Gleich weg", 4, skBubble, false);
  visibility.clear();
  // Of these three calls only the first may act: seat 3 has a kept bubble, seat 4 an expiring one,
  // and kBubbleSeats is one past the last index.
  hideKeptBubble(3);
  hideKeptBubble(4);
  hideKeptBubble(kBubbleSeats);  // no such seat
  EXPECT_EQ(soundHost.bubbleState[3], 0);
  EXPECT_EQ(soundHost.bubbleState[4], 3);
  // One call in all, hiding element 103 of seat 3.
  ASSERT_EQ(visibility.size(), 1u);
  EXPECT_EQ(visibility[0].dlg, 40);
  EXPECT_EQ(visibility[0].el, 103);
  EXPECT_FALSE(visibility[0].visible);
  // The expiring one still ends when its time is over.
  clock.advance(100000);
  expireSpeechBubbles();
  EXPECT_EQ(soundHost.bubbleState[4], 0);
}

// Seat 0 has no bubble element in the window (its seats 1..10 have); its
// "warten.." must still hold the game for a bubble's time, showing nothing,
// and a headless table without bubbles must not wait for it.
TEST_F(Speak, SeatZeroPausesForABubblesTimeAndShowsNothing) {
  makeContainer();
  soundHost.paceDelay = 950;
  // An element id of 0 means the seat has no label. The bubble still gets its state and duration,
  // but no caption or visibility call is made.
  soundHost.seatLabelIds[0] = 0;
  speak("warten..", 0, skBubble, false);
  EXPECT_TRUE(captions.empty());
  EXPECT_TRUE(visibility.empty());
  EXPECT_EQ(soundHost.bubbleState[0], 3);
  EXPECT_EQ(int{soundHost.speechBubbles[0].duration}, 950);
  EXPECT_NE(int{soundHost.speechBubbles[0].element}, 0);  // not a kept bubble: it expires
  // The pause started at 5000 with a length of 950, so it holds at 5949 and ends at 5950.
  clock.advance(949);
  expireSpeechBubbles();
  EXPECT_EQ(soundHost.bubbleState[0], 3);
  clock.advance(1);
  expireSpeechBubbles();
  EXPECT_EQ(soundHost.bubbleState[0], 0);
  EXPECT_TRUE(visibility.empty());

  // With no label at any seat, speak leaves the state at 0, so there is nothing to wait for.
  for (int s = 0; s < kBubbleSeats; ++s) soundHost.seatLabelIds[s] = 0;
  speak("warten..", 0, skBubble, false);
  EXPECT_EQ(soundHost.bubbleState[0], 0);
}

// Women's names start at index 0 of the table and men's at 30, and the prefixes "Frau" and "Herr"
// show which half a name was drawn from.
TEST(Opponents, VoicesMatchTheSeatsSex) {
  for (int i = 0; i < 16; ++i) {
    opponentNames.names[i] = "Frau" + std::to_string(i);
    opponentNames.names[30 + i] = "Herr" + std::to_string(i);
  }
  opponentNames.count = 16;
  soundHost.isFemaleVoice = [](int seat) { return seat == 2; };
  // The choice is random, so the limits are checked over 200 draws for each seat. Voice 3 is in
  // both ranges: women get 1 to 3, men 3 to 5.
  for (int i = 0; i < 200; ++i) {
    TOpponentInfo info;
    randomopponent(2, info);
    EXPECT_EQ(info.female, 1);
    EXPECT_GE(info.voice, 1);
    EXPECT_LE(info.voice, 3);
    // The characters of the name start at index 1, so index 0 is skipped.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info.name + 1), 4), "Frau");
    randomopponent(3, info);
    EXPECT_EQ(info.female, 0);
    EXPECT_GE(info.voice, 3);
    EXPECT_LE(info.voice, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(info.name + 1), 4), "Herr");
  }
  // This test runs without the fixture and has to undo its changes to the globals itself.
  soundHost.isFemaleVoice = nullptr;
  opponentNames = TOpponentNames{};
}
