// Effects, samples, the speech queue, comments, volumes and the speech codes.
#include <gtest/gtest.h>

#include <set>

#include "core/music.h"
#include "core/piles.h"
#include "core/sound.h"
#include "core/speech.h"
#include "core/tests/soundfixture.h"

// Checks the path from sound settings to playback: volume and pan tables, effects, the phrase
// queue, chance comments and the speech codes read from codes.txt. After this first test, which
// calls the table functions directly, the tests share a fixture whose `fake` device records the
// plays. A typical test adds its samples, makes the container, changes `soundHost` and compares
// the recorded volume, pan or channel. A changed volume step is followed by applyvolumes, which
// carries it into the container, and queued phrases start when speechqueue(0) is polled.
TEST(SoundTables, VolumeStepsAttenuationPlacementPanAndMargins) {
  const int32_t levels[6] = {100, 80, 56, 40, 24, 0};
  for (int step = 1; step <= 6; ++step) EXPECT_EQ(volumelevel(step), levels[step - 1]) << step;
  // Steps outside 1 to 6 take the nearest end: 0 is as loud as step 1, and 9 is as silent as step
  // 6.
  EXPECT_EQ(volumelevel(0), 100);
  EXPECT_EQ(volumelevel(9), 0);

  // The attenuation falls in bands, and the pairs sit on both sides of several edges: 90 still
  // gives 0 while 89 and 85 share -50, and 50 gives -500 while 49 drops to -650. Even volume 1
  // gives -1250.
  const std::pair<int32_t, int32_t> att[] = {{100, 0},   {90, 0},     {89, -50},   {85, -50},  {84, -100},
                                             {72, -200}, {65, -280},  {60, -360},  {55, -430}, {50, -500},
                                             {49, -650}, {30, -800},  {20, -950},  {10, -1100}, {9, -1250},
                                             {1, -1250}};
  for (auto [v, a] : att) EXPECT_EQ(attenuationOf(v), a) << v;

  int32_t factor = 0, pan = 0;
  effectPlacement(12, 650, -2500, factor, pan);  // far back: not heard
  EXPECT_EQ(factor, 0);
  EXPECT_EQ(pan, 0);
  effectPlacement(12, 650, 500, factor, pan);  // in front: never above 100
  EXPECT_EQ(factor, 100);
  // Depth -1250 is halfway to the silent -2500, hence factor 50. Sideways, 56 units from the
  // centre at 650 make a pan of 10.
  effectPlacement(12, 650 + 56, -1250, factor, pan);
  EXPECT_EQ(factor, 50);
  EXPECT_EQ(pan, 10);
  effectPlacement(-1, 650 + 56, 0, factor, pan);  // the human's hand spreads three times wider
  EXPECT_EQ(pan, 30);
  // 650 units off centre would be a pan of about -116 at that rate, so the result is held at -100.
  effectPlacement(1, 0, 0, factor, pan);
  EXPECT_EQ(pan, -100);

  // The arguments are the seat and the player count, and a seat's pan depends on both: seat 3 gets
  // 100 among three players, 0 among four and -50 among six.
  EXPECT_EQ(speechPan(2, 3), -100);
  EXPECT_EQ(speechPan(3, 3), 100);
  EXPECT_EQ(speechPan(3, 4), 0);
  EXPECT_EQ(speechPan(2, 4), -100);
  EXPECT_EQ(speechPan(4, 4), 100);
  EXPECT_EQ(speechPan(1, 4), 0);
  EXPECT_EQ(speechPan(2, 2), 0);
  EXPECT_EQ(speechPan(3, 6), -50);
  EXPECT_EQ(speechPan(4, 6), 0);

  // The index is the pace, and pace 0 shares the margins of pace 1. From pace 2 on the idle margin
  // is the larger one, so a phrase counts as finished earlier when no other is waiting.
  const int32_t waiting[] = {11000, 11000, 12000, 13000, 15000, 15000};
  const int32_t idle[] = {11000, 11000, 15000, 20000, 30000, 40000};
  for (int pace = 0; pace <= 5; ++pace) {
    EXPECT_EQ(speechMargin(pace, true), waiting[pace]) << pace;
    EXPECT_EQ(speechMargin(pace, false), idle[pace]) << pace;
  }
}

using SoundContainer = SoundFixture;

TEST_F(SoundContainer, VolumeStepsReachSpeechEffectsAndMusic) {
  makeContainer();
  const int32_t levels[6] = {100, 80, 56, 40, 24, 0};
  const int32_t music[6] = {52, 41, 27, 17, 8, 0};
  for (int step = 1; step <= 6; ++step) {
    soundHost.speechStep = soundHost.effectStep = soundHost.musicStep = step;
    container->applyvolumes(true);
    EXPECT_EQ(container->speechVolume, levels[step - 1]);
    EXPECT_EQ(container->effectVolume, levels[step - 1]);
    EXPECT_EQ(container->musicVolume, music[step - 1]);
    // The music thread is asked for ten times the level, so 52 becomes a request of 520.
    EXPECT_EQ(container->musicThread().volumeRequest, music[step - 1] * 10);
  }
  // While the tutorial's narration plays, music is at step 2.
  soundHost.tutorialRunning = true;
  soundHost.narrationPlaying = true;
  // `musicStep` is still 6 from the loop, which alone would give 0, so 41 shows that narration
  // overrides the music setting.
  container->applyvolumes(false);
  EXPECT_EQ(container->musicVolume, 41);
}

TEST_F(SoundContainer, EffectsFollowTheSettingAndTheDistance) {
  addSample("sound/_leg.wav");
  addSample("sound/up.wav");
  makeContainer();
  double cardX = 650, cardZ = -1250;
  // The hook captures both coordinates by reference, so changing the locals moves the card for the
  // next play.
  soundHost.cardPlace = [&](int, int, double& x, double& z) {
    x = cardX;
    z = cardZ;
    return true;
  };
  soundHost.effectStep = 3;  // 56 %
  container->applyvolumes(false);
  container->playeffect(seLeg, 12, 1);
  ASSERT_EQ(fake.plays.size(), 1u);
  EXPECT_EQ(fake.plays[0].volume, attenuationOf(28));  // 56 % of 50 %
  EXPECT_EQ(fake.plays[0].volume, -950);

  cardZ = -2500;  // too far back to be heard
  container->playeffect(seLeg, 12, 1);
  // An effect with factor 0 is not sent to the device at all, so the count stays at 1.
  EXPECT_EQ(fake.plays.size(), 1u);

  cardZ = 0;
  // 560 units to the side are ten times 56, so the pan is -100. The device gets 12 times that,
  // -1200.
  cardX = 650 - 560;
  soundHost.effectStep = 1;
  container->applyvolumes(false);
  container->playeffect(seLeg, 12, 1);
  ASSERT_EQ(fake.plays.size(), 2u);
  EXPECT_EQ(fake.plays[1].volume, 0);
  EXPECT_EQ(fake.plays[1].pan, -100 * 12);

  // Without a hook the card's place comes from the pile table.
  soundHost.cardPlace = nullptr;
  TSpieler& pile = pileAt(12);
  pile.shownPlacement.x = 600;
  pile.shownPlacement.z = -1250;
  // The card's offset is added to its pile's place: 600 + 106 = 706, which is 56 past the centre
  // and gives pan 10. The pile's depth of -1250 gives the 50 %.
  pileCardAt(pile, 2).place.pos.x = 106;
  soundHost.effectStep = 1;
  container->applyvolumes(false);
  container->playeffect(seLeg, 12, 2);
  EXPECT_EQ(fake.plays.back().volume, attenuationOf(50));
  EXPECT_EQ(fake.plays.back().pan, 10 * 12);
  // The values were written through a reference into the pile table, so they are put back here.
  // The extra play is dropped as well, because the counts below go on from two plays.
  pile.shownPlacement = TPlacement{};
  pileCardAt(pile, 2).place.pos.x = 0;
  fake.plays.pop_back();

  // Interface sounds sit in the centre; codes 4, 5 and unknown codes play nothing.
  container->playeffect(seUp, 0, 0);
  container->playeffect(4, 12, 1);
  container->playeffect(99, 12, 1);
  ASSERT_EQ(fake.plays.size(), 3u);
  EXPECT_EQ(fake.plays[2].pan, 0);

  // The music player has no say over effects; the effect setting "Aus" has.
  container->noPlayer = 1;
  container->playeffect(seUp, 0, 0);
  EXPECT_EQ(fake.plays.size(), 4u);
  soundHost.effectStep = 6;
  container->applyvolumes(false);
  container->playeffect(seUp, 0, 0);
  EXPECT_EQ(fake.plays.size(), 4u);
}

TEST_F(SoundContainer, SlotsRotateOneToNineAndVariantsAreAllChosen) {
  addSample("sound/up.wav");
  addSample("sound/a.wav");
  addSample("sound/a2.wav");
  addSample("sound/a3.wav");
  addSample("sound/a5.wav");  // not reached: a4 is missing
  makeContainer();
  for (int i = 1; i <= 10; ++i) {
    container->playeffect(seUp, 0, 0);
    // Slots count from 1 and the tenth play wraps to slot 1. Device channels count from 0, so slot
    // 9 plays on channel 8.
    EXPECT_EQ(container->lastSlot(), i == 10 ? 1 : i);
    EXPECT_EQ(fake.plays.back().channel, container->lastSlot() - 1);
  }
  std::set<std::string> chosen;
  // The variant is drawn at random. With an even choice among three, the chance that 60 draws miss
  // one of them is below one in a billion.
  for (int i = 0; i < 60; ++i) {
    EXPECT_TRUE(container->playsample("a", 0, "", 100, 0, false));
    chosen.insert(container->lastFile());
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"\\data\\sound\\a.wav", "\\data\\sound\\a2.wav", "\\data\\sound\\a3.wav"}));
  EXPECT_FALSE(container->playsample("nothere", 0, "", 100, 0, false));

  // The questioning form "x_.wav" falls back to "x.wav".
  addSample("sound/2/Ja.wav");
  EXPECT_TRUE(container->playsample("\\data\\sound\\2\\Ja_.wav", 2, "", 100, 0, true));
  EXPECT_EQ(container->lastFile(), "\\data\\sound\\2\\Ja.wav");
}

TEST_F(SoundContainer, SpeechIsPannedBySeatAndLouderAtTheSides) {
  addSample("sound/2/Hallo.wav");
  makeContainer();
  soundHost.playerCount = 3;
  container->playspeech("\\data\\sound\\2\\Hallo.wav", 2);
  ASSERT_EQ(fake.plays.size(), 1u);
  // Seat 2 of three has pan -100, again times 12 for the device.
  EXPECT_EQ(fake.plays[0].pan, -1200);
  EXPECT_EQ(fake.plays[0].volume, 0);
  EXPECT_EQ(container->slot(container->lastSlot()).speech, 1);
  EXPECT_EQ(container->slot(container->lastSlot()).seat, 2);

  soundHost.speechStep = 5;  // 24: round(24 * 1.05 + 5) = 30, + 5 at the side = 35
  container->applyvolumes(false);
  container->playspeech("\\data\\sound\\2\\Hallo.wav", 3);
  EXPECT_EQ(fake.plays.back().pan, 1200);
  EXPECT_EQ(fake.plays.back().volume, attenuationOf(35));

  soundHost.speechStep = 6;  // "Aus": silent
  container->applyvolumes(false);
  container->playspeech("\\data\\sound\\2\\Hallo.wav", 3);
  EXPECT_EQ(fake.plays.size(), 2u);
}

TEST_F(SoundContainer, QueueHoldsFivePhrasesAndFiltersByTheSpeechAmount) {
  makeContainer();
  for (int i = 1; i <= 6; ++i) {
    std::string text = "t" + std::to_string(i);
    container->queuespeech("f" + std::to_string(i), text, 2, 0);
    // The text is passed by reference and emptied when the phrase is accepted. The sixth call
    // finds five phrases waiting, so its text stays as it was.
    EXPECT_EQ(text.empty(), i <= 5) << "the text is consumed when queued";
  }
  EXPECT_EQ(container->queueCount(), 5);
  EXPECT_EQ(container->queued(5).file, "f5");
  // Taking the first phrase moves the others up, so "f2" is then at position 1.
  EXPECT_EQ(container->popPhrase().file, "f1");
  EXPECT_EQ(container->queued(1).file, "f2");

  struct Case {
    int amount, game, code;
    bool queued;
  };
  // Code 15 shows the effect of the amount: refused at 2, accepted at 3. At amount 2 game 9
  // accepts 33 and 39 but not 34.
  const Case cases[] = {{2, 1, 27, true},  {2, 1, 41, true}, {2, 1, 15, false}, {2, 9, 33, true},
                        {2, 9, 39, true},  {2, 9, 34, false}, {1, 1, 30, false}, {3, 1, 15, true}};
  for (const Case& c : cases) {
    // A new container for each case starts with an empty queue, so the count can only be 0 or 1.
    makeContainer();
    soundHost.speechAmount = c.amount;
    soundHost.gameKind = c.game;
    std::string text;
    container->queuespeech("f", text, 2, c.code);
    EXPECT_EQ(container->queueCount(), c.queued ? 1 : 0) << c.amount << " " << c.game << " " << c.code;
  }
}

TEST_F(SoundContainer, BusyTestUsesTheByteMarginsAndStartsTheNextPhrase) {
  addSample("sound/2/Eins.wav", 22050);  // 44100 bytes
  addSample("sound/3/Zwei.wav", 22050);
  makeContainer();
  soundHost.pace = 3;
  EXPECT_EQ(speechqueue(0), 0);
  std::string text = "Eins";
  container->queuespeech("\\data\\sound\\2\\Eins.wav", text, 2, 0);
  text = "Zwei";
  container->queuespeech("\\data\\sound\\3\\Zwei.wav", text, 3, 0);

  EXPECT_EQ(speechqueue(2), 0) << "a seat's test never starts a phrase";
  // The 3 means busy and is not a seat number: the phrase now playing belongs to seat 2. Asked
  // about one seat, the function answers 3 only while that seat speaks, so seat 3 gets 0 below.
  EXPECT_EQ(speechqueue(0), 3);
  EXPECT_EQ(container->queueCount(), 1);
  const uint32_t sound = fake.plays.back().sound;
  // With a phrase waiting at pace 3 the margin is 13000 bytes: busy until 1300 bytes remain.
  fake.setProgress(sound, 44100 - 1301);
  EXPECT_EQ(speechqueue(0), 3);
  EXPECT_EQ(speechqueue(2), 3);
  EXPECT_EQ(speechqueue(3), 0);
  EXPECT_EQ(container->queueCount(), 1);
  fake.setProgress(sound, 44100 - 1300);
  // Still busy although the first phrase is done, because the same call starts the next one. The
  // pan of 1200 below is that of seat 3.
  EXPECT_EQ(speechqueue(0), 3);  // the second phrase starts
  EXPECT_EQ(container->queueCount(), 0);
  EXPECT_EQ(fake.plays.back().pan, 1200);
  // With nothing waiting the margin at pace 3 is 20000 bytes.
  const uint32_t second = fake.plays.back().sound;
  fake.setProgress(second, 44100 - 2001);
  EXPECT_EQ(speechqueue(0), 3);
  fake.setProgress(second, 44100 - 2000);
  EXPECT_EQ(speechqueue(0), 0);
  fake.finishAll();
  EXPECT_EQ(speechqueue(0), 0);
}

TEST_F(SoundContainer, WithoutADeviceNothingPlaysNothingWaits) {
  fake.hasDevice = false;
  addSample("sound/up.wav");
  makeContainer();
  EXPECT_TRUE(container->noDevice());
  container->playeffect(seUp, 0, 0);
  std::string text = "x";
  container->queuespeech("f", text, 2, 0);
  // Without a device phrases are dropped rather than kept, so code that waits for the queue to
  // empty is not held up.
  EXPECT_EQ(container->queueCount(), 0);
  EXPECT_EQ(speechqueue(0), 0);
  EXPECT_TRUE(fake.plays.empty());
}

TEST_F(SoundContainer, CommentsComeByChanceAndNeverFromSeatOne) {
  makeContainer();
  soundHost.gameKind = 1;
  int said = 0;
  // The last argument is not a percentage: 50 gives about 400 of 2000. The standard deviation is
  // near 18, so the limits of 300 and 500 leave more than five of them on either side.
  for (int i = 0; i < 2000; ++i) said += comment(2, 0, 2, 3, 50);
  EXPECT_GT(said, 300);  // about one in five
  EXPECT_LT(said, 500);
  said = 0;
  for (int i = 0; i < 200; ++i) said += comment(2, 0, 2, 3, 100);
  EXPECT_GT(said, 160);
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(comment(1, 0, 2, 3, 100));
  soundHost.commentSwitch = 1;
  for (int i = 0; i < 50; ++i) EXPECT_FALSE(comment(2, 0, 2, 3, 100));
  // The switch goes back to 3, and the chance is 1000, so the two refusals below come from the
  // emotion level and not from the switch or bad luck.
  soundHost.commentSwitch = 3;
  EXPECT_FALSE(comment(2, 0, 0, 0, 1000)) << "emotion level 0 says nothing";
  EXPECT_FALSE(comment(2, 2, 3, 0, 1000)) << "Kontra family above level 2 says nothing";

  // Mau-Mau: one comment per move counter and seat on turn.
  soundHost.gameKind = 0;
  soundHost.akspieler = 3;
  soundHost.turnCounter = 7;
  bool first = false;
  // One call is not relied on to speak, so up to 20 are tried and the loop stops at the first
  // success. Later calls must fail while the counter stays at 7.
  for (int i = 0; i < 20 && !first; ++i) first = comment(3, 4, 42, 0, 1000);
  EXPECT_TRUE(first);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(comment(3, 4, 42, 0, 1000));
  soundHost.turnCounter = 8;
  bool again = false;
  for (int i = 0; i < 20 && !again; ++i) again = comment(3, 4, 42, 0, 1000);
  EXPECT_TRUE(again);
}

using SpeechCodes = SoundFixture;

TEST_F(SpeechCodes, ReaderCountsVariantsAndLogsMissingFilesOnce) {
  std::string text;
  for (int code = 10; code <= 43; ++code) {
    // Each code has a line that starts with its label. Fields end with "#" and an empty field
    // closes the list, so code 12 holds five variants, "XSilent", "%?" and "%" among them.
    text += "L" + std::to_string(code) + "#";
    if (code == 12) text += "Ich schiebe#Schieben#XSilent#%?#%##";
    else if (code == 13) for (int i = 1; i <= 20; ++i) text += "v" + std::to_string(i) + "#";  // no empty field
    else if (code == 14) text += "Na gut##";  // read on after twenty fields: no empty field consumed
    else if (code == 24) text += "Ich spiele##";
    else text += "#";
    text += "\r\n";
  }
  addFile("sound/1/codes.txt", text);
  // The space in "Ich schiebe" becomes an underscore in the file name, so this variant is not
  // reported missing.
  addSample("sound/1/Ich_schiebe.wav");
  makeContainer();
  TSCReader reader;
  EXPECT_EQ(reader.count(1, 12), 5);
  EXPECT_EQ(reader.variant(1, 12, 2), "Schieben");
  EXPECT_EQ(reader.count(1, 13), 19) << "a 20th variant is stored but not counted";
  EXPECT_EQ(reader.variant(1, 13, 20), "v20");
  EXPECT_EQ(reader.count(1, 24), 0) << "codes out of use count no variants";
  EXPECT_EQ(reader.variant(1, 24, 1), "Ich spiele");
  EXPECT_EQ(reader.variant(1, 14, 1), "Na gut");
  // Missing: "Schieben" of code 12, v1..v19 of code 13 and "Na gut"; placeholders and unused codes are not checked.
  EXPECT_EQ(reader.missingFiles().size(), 21u);
  EXPECT_EQ(reader.missingFiles().front(), "\\data\\sound\\s1\\Schieben.wav");
  // Five voices have no codes.txt: one plain message each, no question.
  EXPECT_EQ(messages.size(), 5u);
  EXPECT_NE(messages[0].find("SCReader.Create: Datei "), std::string::npos);
  EXPECT_NE(messages[0].find("dont exist!"), std::string::npos);

  // Variants never repeat back to back; with one or none, variant 1.
  std::string name, last;
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    reader.pickvariant(12, 1, name);
    // `last` starts empty, so the first pick passes as long as it has a name.
    EXPECT_NE(name, last);
    last = name;
    seen.insert(name);
  }
  EXPECT_EQ(seen.size(), 5u);
  // Code 24 counts no variants, yet its first one is still returned. Code 30 has only an empty
  // field, so the name comes back empty.
  reader.pickvariant(24, 1, name);
  EXPECT_EQ(name, "Ich spiele");
  reader.pickvariant(30, 1, name);
  EXPECT_EQ(name, "");

  // An invalid voice is logged and voice 4 is used, without a message box.
  messages.clear();
  reader.pickvariant(12, 9, name);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(name, "");  // voice 4 has no file here

  // In fast play the bid codes use only their first variant.
  soundHost.isFastPlay = [](int) { return true; };
  for (int i = 0; i < 10; ++i) {
    reader.pickvariant(12, 1, name);
    EXPECT_EQ(name.empty(), false);
  }
  // Texts such as "%", "%?" and "X12" are placeholders. They count as variants and can be picked,
  // but no file is looked for.
  EXPECT_FALSE(isPlaceholderVariant("Ja"));
  EXPECT_TRUE(isPlaceholderVariant("%"));
  EXPECT_TRUE(isPlaceholderVariant("%?"));
  EXPECT_TRUE(isPlaceholderVariant("X12"));
  EXPECT_TRUE(codeunused(10) && codeunused(26) && codeunused(39) && !codeunused(27) && !codeunused(42));
}
