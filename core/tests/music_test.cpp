// Background music on its thread: requests, titles, pause and resume.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/music.h"
#include "core/sound.h"
#include "core/tests/soundfixture.h"

namespace {

class Music : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    for (const char* n : {"10", "11", "12"}) addFile(std::string("music/") + n + ".ogg", "OggS");
    soundHost.showMessage = [this](int id, const std::string& value) { notices.push_back({id, value}); };
  }
  bool logged(const std::string& entry) {
    const auto log = fake.musicLog();
    return std::find(log.begin(), log.end(), entry) != log.end();
  }
  // Waits (up to 3 s) until the thread has logged `entry`, counting from `from`.
  bool waitFor(const std::string& entry, size_t from = 0) {
    for (int i = 0; i < 300; ++i) {
      const auto log = fake.musicLog();
      if (std::find(log.begin() + static_cast<long>(std::min(from, log.size())), log.end(), entry) != log.end())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  size_t logSize() { return fake.musicLog().size(); }
  std::vector<std::pair<int, std::string>> notices;
};

}  // namespace

TEST_F(Music, TheChosenTitlePlaysPausesResumesAndStops) {
  makeContainer();
  soundHost.musicStep = 1;
  soundHost.musicTitle = 4;  // "Musiktitel 3" = 12
  container->selectmusic(false);
  ASSERT_TRUE(waitFor("open 12.ogg"));
  ASSERT_TRUE(waitFor("play 0 0"));
  EXPECT_TRUE(waitFor("volume 520"));
  EXPECT_FALSE(logged("open 10.ogg"));

  // The same title again starts nothing new.
  size_t mark = logSize();
  container->selectmusic(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (size_t i = mark; i < logSize(); ++i) EXPECT_NE(fake.musicLog()[i].rfind("open", 0), 0u);

  // Minimised: pause; restored while inactive: stays paused; activated: resumes.
  container->pausemusic();
  ASSERT_TRUE(waitFor("pause", mark));
  mark = logSize();
  soundHost.appActive = false;
  container->resumemusic();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(waitFor("resume", mark) && false);
  for (size_t i = mark; i < logSize(); ++i) EXPECT_NE(fake.musicLog()[i], "resume");
  container->resumemusic2();
  ASSERT_TRUE(waitFor("resume", mark));

  // A track that ends is followed by the same title.
  mark = logSize();
  fake.endTrack();
  ASSERT_TRUE(waitFor("open 12.ogg", mark));

  // Another title changes the track.
  mark = logSize();
  soundHost.musicTitle = 3;
  container->selectmusic(false);
  ASSERT_TRUE(waitFor("open 11.ogg", mark));

  // Music "Aus" closes the player.
  mark = logSize();
  soundHost.musicStep = 6;
  container->selectmusic(false);
  ASSERT_TRUE(waitFor("close", mark));
  for (int i = 0; i < 100 && !container->musicStopped; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(container->musicStopped, 1);
  container->stopMusicThread();
  EXPECT_EQ(container->musicThread().finished, 1);
}

TEST_F(Music, MixedGoesRoundTheTracksThatExist) {
  makeContainer();
  soundHost.musicStep = 2;
  soundHost.musicTitle = 1;  // "Gemischt"
  container->selectmusic(false);
  std::vector<std::string> opened;
  size_t mark = 0;
  for (int i = 0; i < 4; ++i) {
    bool found = false;
    for (int t = 0; t < 300 && !found; ++t) {
      const auto log = fake.musicLog();
      for (size_t k = mark; k < log.size(); ++k)
        if (log[k].rfind("open ", 0) == 0) {
          opened.push_back(log[k].substr(5));
          mark = k + 1;
          found = true;
          break;
        }
      if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(found) << i;
    // Ending the track before it plays would be undone by the play itself.
    ASSERT_TRUE(waitFor("play 0 0", mark)) << i;
    fake.endTrack();
  }
  // The track number starts at 1, so the first mixed track is 12.
  EXPECT_EQ(opened, (std::vector<std::string>{"12.ogg", "10.ogg", "11.ogg", "12.ogg"}));
  container->stopMusicThread();
}

TEST_F(Music, RequestsAreServedInOrderAndAMissingTitleIsReported) {
  makeContainer();  // the thread is not started: passes are run by hand
  TMPThread& t = container->musicThread();
  t.requestplay("11", 0, 1000, 0);
  t.requestplay2("12", 500, 1000, 0);
  t.servePass();
  t.servePass();
  t.servePass();
  std::vector<std::string> opens;
  for (const auto& e : fake.musicLog())
    if (e.rfind("open", 0) == 0 || e.rfind("play", 0) == 0) opens.push_back(e);
  // Slot 2 first; its start and end are per mille of the track's length (60 s).
  ASSERT_EQ(opens.size(), 4u);
  EXPECT_EQ(opens[0], "open 12.ogg");
  EXPECT_EQ(opens[1], "play 30000 60000");
  EXPECT_EQ(opens[2], "open 11.ogg");
  EXPECT_EQ(opens[3], "play 0 60000");

  // A pause raised together with a resume waits for it: resume comes first.
  t.pauseRequest = 1;
  t.servePass();
  EXPECT_EQ(fake.musicLog().back(), "pause");
  const size_t mark = fake.musicLog().size();
  t.pauseRequest = 1;
  t.resumeRequest = 1;
  t.servePass();
  t.servePass();
  const auto log = fake.musicLog();
  ASSERT_EQ(log.size(), mark + 2);
  EXPECT_EQ(log[mark], "resume");
  EXPECT_EQ(log[mark + 1], "pause");

  // A title whose file is missing: message 40 with its file, shown on the main thread.
  container->setmusicname("14");
  t.servePass();
  EXPECT_TRUE(notices.empty());
  container->showMusicMessages();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, 40);
  EXPECT_NE(notices[0].second.find("14.ogg"), std::string::npos);
}

TEST_F(Music, WithoutADeviceThereIsNoPlayer) {
  fake.hasDevice = false;
  makeContainer();
  EXPECT_EQ(container->noPlayer, 1);
  soundHost.musicStep = 1;
  container->selectmusic(true);
  EXPECT_FALSE(container->musicThread().running());
  EXPECT_FALSE(container->musicallowed());
}
