// Saved games of the test game in the middle of a match: byte-identical round
// trips, files that are refused without touching the running game, and a save
// interrupted before its rename.
#include <gtest/gtest.h>
#include "platform/fileio.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/ai.h"
#include "core/cards.h"
#include "core/melds.h"
#include "core/savegame.h"
#include "core/tests/corefixture.h"
#include "core/tests/testgame.h"
#include "core/userfile.h"
#include "framework/dialogmodel.h"
#include "platform/rng.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytesOf(const fs::path& p) {
  std::vector<uint8_t> b;
  EXPECT_TRUE(kt::readWholeFile(p, b)) << p;
  return b;
}

class SaveGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kt_savegame_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "kartentisch" / "saves");
    oldHome_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    resetCore();
    resetSaveGameHooks();
    kt::setUserFileBeforeRename(nullptr);
    saveGameHooks().refuse = [this](const std::string& why) { refusals_.push_back(why); };
    kt::seedRandom(11);
    testgame::install(clock_);
    // Into the second game of a match, with the local player's moves automatic.
    fastForward = 1;
    playerCount = testgame::kPlayers;
    cg.setPlayState(1);
    ASSERT_TRUE(cg.newGame(testgame::kKind, 0, false));
    for (int frame = 0; frame < 20000 && !(cg.gs.gamesPlayed >= 1 && cg.gs.phase == phPlay && cardsFlying() == 0 &&
                                            testgame::region().turns >= 2);
         ++frame)
      runFrame();
    ASSERT_EQ(cg.gs.phase, phPlay);
    ASSERT_GE(cg.gs.gamesPlayed, 1);
  }
  void TearDown() override {
    kt::setClock(nullptr);  // the test game's clock dies with the fixture
    kt::setUserFileBeforeRename(nullptr);
    resetSaveGameHooks();
    if (oldHome_.empty())
      ::unsetenv("XDG_DATA_HOME");
    else
      ::setenv("XDG_DATA_HOME", oldHome_.c_str(), 1);
    fs::remove_all(dir_);
    resetCore();
  }
  int cardsFlying() const { return int(testgame::landings().size()); }
  void runFrame(bool pressScoreDialog = true) {
    clock_.advance(16);
    cg.step();
    while (!testgame::landings().empty()) {
      const testgame::TLanding l = testgame::landings().front();
      testgame::landings().erase(testgame::landings().begin());
      cg.cardDone(l.pile, l.slot);
    }
    // The score dialog after a game: on to the next game of the match.
    if (pressScoreDialog && cg.gs.phase == phGameOver && !cg.gs.matchEnded) cg.scoreDialogPressed();
  }
  fs::path saved(const std::string& suffix) const {
    return dir_ / "kartentisch" / "saves" / ("spiel" + suffix + saveGameHooks().gameCode(cg.gameKind()).substr(0, 3));
  }
  // A copy of the saved game with one change made to it.
  void writeChanged(const std::function<void(std::vector<uint8_t>&)>& change) {
    std::vector<uint8_t> b = bytesOf(saved("."));
    change(b);
    std::ofstream(saved("."), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()), b.size());
  }

  fs::path dir_;
  std::string oldHome_;
  kt::VirtualClock clock_;
  std::vector<std::string> refusals_;
};

TEST_F(SaveGameTest, SaveLoadSaveGivesIdenticalFiles) {
  // A name with folders is saved under its last part in the saved-games folder.
  ASSERT_FALSE(saveGame("C:\\irgendwo\\spiel", "spiel", true));
  const std::vector<uint8_t> first = bytesOf(saved("."));
  const std::vector<uint8_t> firstImage = bytesOf(saved("._"));
  ASSERT_EQ(first.size(), kSaveGameSize);
  ASSERT_EQ(firstImage.size(), kDialogImageSize);

  const int32_t games = cg.gs.gamesPlayed;
  const int turns = testgame::region().turns;
  // The running game moves on, then the saved one comes back.
  for (int i = 0; i < 300; ++i) runFrame();
  ASSERT_TRUE(loadGame("spiel"));
  EXPECT_TRUE(refusals_.empty());
  EXPECT_EQ(cg.gs.gamesPlayed, games);
  EXPECT_EQ(testgame::region().turns, turns);
  EXPECT_EQ(testgame::cardsOnTable(), 52);
  // Every pile and its shadow pile hold the saved cards.
  for (int pile = 1; pile <= 20; ++pile) {
    ASSERT_EQ(coreServices().piles.count(-pile), coreServices().piles.count(pile)) << pile;
    for (int slot = 1; slot <= coreServices().piles.count(pile); ++slot)
      EXPECT_TRUE(coreServices().piles.card(-pile, slot) == coreServices().piles.card(pile, slot));
  }

  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  EXPECT_TRUE(bytesOf(saved(".")) == first);
  EXPECT_TRUE(bytesOf(saved("._")) == firstImage);

  // And the loaded game plays on to the end of its match.
  for (int i = 0; i < 20000 && !cg.gs.matchEnded; ++i) runFrame();
  EXPECT_TRUE(testgame::log().errors.empty()) << testgame::log().errors.front();
}

TEST_F(SaveGameTest, MeldsOnTheTableSurviveAFreshStart) {
  // Two melds, one of the other side, and a lay-off under way.
  k12.ownCount = 1;
  k12.otherCount = 1;
  k12.slot(1).count = 3;
  k12.slot(1).owner = 1;
  k12.slot(kOwnMelds + 1).count = 4;
  k12.slot(kOwnMelds + 1).owner = 2;
  for (int place = 1; place <= 4; ++place) {
    if (place <= 3) k12.entry(1, place) = int16_t(place);
    k12.entry(kOwnMelds + 1, place) = int16_t(3 + place);
  }
  k12.target = kOwnMelds + 1;
  handaddk(k12.layoffList, TCard{rkKing, 1});
  cg.gs.meldView = 1;
  k12.linkCards();
  const Tk12Container before = k12;
  ASSERT_FALSE(saveGame("spiel", "spiel", true));

  // What a new start of the program has: no melds, and no card of the meld
  // pile naming one.
  k12 = Tk12Container{};
  k12.clear();
  ASSERT_TRUE(loadGame("spiel"));
  EXPECT_EQ(k12.ownCount, 1);
  EXPECT_EQ(k12.entry(kOwnMelds + 1, 4), 7);
  EXPECT_EQ(std::memcmp(static_cast<const void*>(&k12), static_cast<const void*>(&before),
                        offsetof(Tk12Container, stacked)),
            0);
  // Each card names its meld and place again: the table draws it and the
  // rules count it by them.
  for (const int meld : {1, kOwnMelds + 1})
    for (int place = 1; place <= k12.slot(meld).count; ++place) {
      const TPileCard& card = pileCardAt(pileAt(kMeldPile), k12.entry(meld, place));
      EXPECT_EQ(card.place.hi, meld) << place;
      EXPECT_EQ(card.place.slot, place) << meld;
    }
  k12 = Tk12Container{};
}

TEST_F(SaveGameTest, AMissingSavedGamesFolderIsMadeNotBypassed) {
  fs::remove_all(dir_ / "kartentisch" / "saves");
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  EXPECT_TRUE(fs::exists(saved(".")));
  EXPECT_FALSE(fs::exists(fs::current_path() / saved(".").filename()));
}

TEST_F(SaveGameTest, ANameWithAFolderIsLoadedFromExactlyThere) {
  // A user's saved game and a snapshot elsewhere carry the same name.
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  const int userTurns = testgame::region().turns;
  for (int i = 0; i < 300 && testgame::region().turns == userTurns; ++i) runFrame();
  const int snapshotTurns = testgame::region().turns;
  ASSERT_NE(snapshotTurns, userTurns);
  fs::create_directories(dir_ / "snap");
  ASSERT_FALSE(saveGameTo(saveGameFiles(dir_ / "snap" / "spiel", cg.gameKind()), "spiel", true));
  for (int i = 0; i < 300; ++i) runFrame();

  ASSERT_TRUE(loadGame((dir_ / "snap" / "spiel").string()));
  EXPECT_EQ(testgame::region().turns, snapshotTurns);
  // A bare name still means the saved-games folder.
  ASSERT_TRUE(loadGame("spiel"));
  EXPECT_EQ(testgame::region().turns, userTurns);
  // A folder without the snapshot is refused, never answered from the saved games.
  EXPECT_FALSE(loadGame((dir_ / "nowhere" / "spiel").string()));
  EXPECT_EQ(refusals_.size(), 1u);
}

TEST_F(SaveGameTest, AGameSavedAtItsResultIsNotCountedAgain) {
  for (int i = 0; i < 20000 && cg.gs.phase != phGameOver; ++i) runFrame(false);
  ASSERT_EQ(cg.gs.phase, phGameOver);
  ASSERT_EQ(cg.gs.matchEnded, 0);
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  const int32_t games = cg.gs.gamesPlayed;
  int32_t totals[7] = {}, last[7] = {};
  for (int p = 1; p <= testgame::kPlayers; ++p) totals[p] = cg.gs.totalAt(p), last[p] = scorePoints(cg.gs, games, p);

  cg.scoreDialogPressed();
  for (int i = 0; i < 200; ++i) runFrame();
  ASSERT_TRUE(loadGame("spiel"));
  EXPECT_EQ(cg.gs.gamesPlayed, games);
  for (int p = 1; p <= testgame::kPlayers; ++p) {
    EXPECT_EQ(cg.gs.totalAt(p), totals[p]) << p;
    EXPECT_EQ(scorePoints(cg.gs, games, p), last[p]) << p;
    EXPECT_EQ(scorePoints(cg.gs, games + 1, p), 0) << p;
  }
  for (int i = 0; i < 20000 && !cg.gs.matchEnded; ++i) runFrame();
  EXPECT_TRUE(cg.gs.matchEnded);
  EXPECT_TRUE(testgame::log().errors.empty());
}

// A computer player that remembers one word, kept in the ".x" companion.
class MemoryAI : public TAbstractCardAIImpl {
 public:
  explicit MemoryAI(const bool& writable) : TAbstractCardAIImpl("Merker", testgame::kKind), writable_(writable) {}
  void cleanup() override {}
  bool saveToFile(const std::string& file) override {
    return writable_ && kt::writeUserFile(file, std::string_view("gesehen"));
  }
  bool loadFromFile(const std::string& file) override {
    std::vector<uint8_t> b;
    return kt::readWholeFile(file, b) && std::string(b.begin(), b.end()) == "gesehen";
  }

 private:
  const bool& writable_;
};

TEST_F(SaveGameTest, TheComputerPlayersMemoryTravelsWithTheGame) {
  bool writable = true;
  aiList().push_back(std::make_unique<MemoryAI>(writable));
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  EXPECT_EQ(bytesOf(saved(".x")).size(), 7u);
  EXPECT_TRUE(loadGame("spiel"));
  // Memory that cannot be written makes the save a failure.
  writable = false;
  EXPECT_TRUE(saveGame("spiel", "spiel", true));
  // Memory that does not read back is the load's answer.
  ASSERT_TRUE(kt::writeUserFile(saved(".x"), std::string_view("anders")));
  EXPECT_FALSE(loadGame("spiel"));
  freeCardAIs();
}

TEST_F(SaveGameTest, InfoPanelImageComesFromTheDialogModel) {
  auto model = std::make_unique<TFXLDialogModel>();
  model->textWidth = [](std::string_view s) { return float(s.size()); };
  const int d = model->addDialog(0, 0, 800, 100, 1, "#ipanel", 1, 0, "", 1.0f);
  const int label = model->addElement(ekLabel, 10, 10, "Zug 1", 100, 2, 0.0f, 1.0f);
  useDialogModelImage(*model, d);
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  const std::vector<uint8_t> image = bytesOf(saved("._"));
  ASSERT_EQ(image.size(), kDialogImageSize);
  model->setCaption(d, label, "Zug 2");
  ASSERT_TRUE(loadGame("spiel"));
  EXPECT_EQ(model->readCaption(d, label), "Zug 1");
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  EXPECT_TRUE(bytesOf(saved("._")) == image);
  // A damaged image is refused before anything is replaced; ids that would
  // index the model's arrays count as damage too.
  model->setCaption(d, label, "Zug 3");
  const auto put16 = [](std::vector<uint8_t>& b, size_t at, int16_t v) { std::memcpy(&b[at], &v, 2); };
  const size_t el1 = offsetof(TFXLDialog, elements);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"element count 999", [&](std::vector<uint8_t>& b) { put16(b, offsetof(TFXLDialog, elementCount), 999); }},
      {"member id -218",
       [&](std::vector<uint8_t>& b) {
         put16(b, el1 + offsetof(TFXLElement, memberCount), 1);
         put16(b, el1 + offsetof(TFXLElement, members), -218);
       }},
      {"member id 181",
       [&](std::vector<uint8_t>& b) {
         put16(b, el1 + offsetof(TFXLElement, memberCount), 2);
         put16(b, el1 + offsetof(TFXLElement, members) + 2, 181);
       }},
      {"owner -3", [&](std::vector<uint8_t>& b) { put16(b, el1 + offsetof(TFXLElement, owner), -3); }},
      {"focused element 500", [&](std::vector<uint8_t>& b) { put16(b, offsetof(TFXLDialog, focusedElement), 500); }},
      {"return dialog 77", [&](std::vector<uint8_t>& b) { put16(b, offsetof(TFXLDialog, returnDialog), 77); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = image;
    c.damage(bad);
    ASSERT_TRUE(kt::writeUserFile(saved("._"), bad));
    refusals_.clear();
    EXPECT_FALSE(loadGame("spiel"));
    EXPECT_EQ(refusals_.size(), 1u);
    EXPECT_EQ(model->readCaption(d, label), "Zug 3");
  }
  resetSaveGameHooks();
}

TEST_F(SaveGameTest, CompanionsOfAnotherSaveAreRefused) {
  // The info panel differs from save to save, as in the program.
  int saveNumber = 0;
  saveGameHooks().saveDialogImage = [&saveNumber] {
    std::vector<uint8_t> image(kDialogImageSize, 0);
    image[100] = uint8_t(saveNumber);
    return image;
  };
  bool writable = true;
  aiList().push_back(std::make_unique<MemoryAI>(writable));
  saveNumber = 1;
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  const std::vector<uint8_t> oldImage = bytesOf(saved("._"));
  for (int i = 0; i < 100; ++i) runFrame();
  saveNumber = 2;
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  const std::vector<uint8_t> newRecord = bytesOf(saved("."));
  // The newer record beside the older image, and beside a changed memory.
  ASSERT_TRUE(kt::writeUserFile(saved("._"), oldImage));
  refusals_.clear();
  EXPECT_FALSE(loadGame("spiel"));
  EXPECT_EQ(refusals_.size(), 1u);
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  ASSERT_TRUE(kt::writeUserFile(saved(".x"), std::string_view("gesehen!")));
  EXPECT_FALSE(loadGame("spiel"));
  fs::remove(saved(".x"));  // a missing memory file is a mismatch too
  EXPECT_FALSE(loadGame("spiel"));
  EXPECT_EQ(refusals_.size(), 3u);
  // A whole set loads.
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  EXPECT_TRUE(loadGame("spiel"));
  freeCardAIs();
}

// A child process saves over and over and is killed at a random moment; the
// set left behind always loads, as the save before the kill or the one being
// written.
TEST_F(SaveGameTest, KilledWhileSavingLoadsAsTheOldOrTheNewSave) {
  // Every file of a save names the state of the record it belongs to.
  const auto stateMark = [] {
    uint32_t h = 2166136261u;
    const auto* p = reinterpret_cast<const uint8_t*>(&cg.gs);
    for (size_t i = 0; i < sizeof(TGameState); ++i) h = (h ^ p[i]) * 16777619u;
    return h;
  };
  saveGameHooks().saveDialogImage = [&] {
    std::vector<uint8_t> image(kDialogImageSize, 0);
    const uint32_t mark = stateMark();
    std::memcpy(image.data(), &mark, 4);
    return image;
  };
  class MarkAI : public TAbstractCardAIImpl {
   public:
    explicit MarkAI(std::function<uint32_t()> mark) : TAbstractCardAIImpl("Marke", testgame::kKind), mark_(std::move(mark)) {}
    void cleanup() override {}
    bool saveToFile(const std::string& file) override {
      const uint32_t m = mark_();
      return kt::writeUserFile(file, std::string_view(reinterpret_cast<const char*>(&m), 4));
    }
    bool loadFromFile(const std::string&) override { return true; }

   private:
    std::function<uint32_t()> mark_;
  };
  aiList().push_back(std::make_unique<MarkAI>(stateMark));
  const auto gsMarkOf = [](const std::vector<uint8_t>& record) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < sizeof(TGameState); ++i) h = (h ^ record[kSaveGsOffset + i]) * 16777619u;
    return h;
  };
  const auto markIn = [](const fs::path& p) {
    std::vector<uint8_t> b;
    uint32_t m = 0;
    if (kt::readWholeFile(p, b) && b.size() >= 4) std::memcpy(&m, b.data(), 4);
    return m;
  };

  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  uint32_t committed = gsMarkOf(bytesOf(saved(".")));
  kt::RandomStream killRandom(2024);
  int asOld = 0, asNew = 0;
  for (int round = 0; round < 20; ++round) {
    int marks[2];
    ASSERT_EQ(::pipe(marks), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(marks[0]);
      // Before the record's rename the child tells which state it is about to
      // commit; each rename waits a little, as on a slow disk, so kills land
      // between them too.
      const fs::path recordTemp = kt::userFileTemp(saved("."));
      kt::setUserFileBeforeRename([&](const fs::path& temp) {
        if (temp == recordTemp) {
          std::vector<uint8_t> b;
          kt::readWholeFile(temp, b);
          const uint32_t m = b.size() == kSaveGameSize ? gsMarkOf(b) : 0;
          if (::write(marks[1], &m, 4) != 4) ::_exit(1);
        }
        ::usleep(1500);
        return true;
      });
      for (;;) {
        runFrame();
        saveGame("spiel", "spiel", true);
      }
    }
    ::close(marks[1]);
    ::usleep(useconds_t(15000 + killRandom.below(60000)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The last state announced is the new save, the one before it the old.
    uint32_t announced[2] = {committed, committed}, m = 0;
    while (::read(marks[0], &m, 4) == 4) {
      announced[0] = announced[1];
      announced[1] = m;
    }
    ::close(marks[0]);
    kt::removeStaleTemporaries(dir_ / "kartentisch" / "saves");
    refusals_.clear();
    ASSERT_TRUE(loadGame("spiel")) << round << (refusals_.empty() ? "" : ": " + refusals_[0]);
    committed = gsMarkOf(bytesOf(saved(".")));
    EXPECT_TRUE(committed == announced[0] || committed == announced[1]) << round;
    (committed == announced[1] ? asNew : asOld) += 1;
    // The companions it loaded beside carry its mark, under one name or the other.
    for (const char* suffix : {"._", ".x"}) {
      fs::path prev = saved(suffix);
      prev += ".prev";
      EXPECT_TRUE(markIn(saved(suffix)) == committed || markIn(prev) == committed) << round << suffix;
    }
  }
  RecordProperty("loadedAsOld", asOld);
  RecordProperty("loadedAsNew", asNew);
  freeCardAIs();
}

TEST_F(SaveGameTest, HugeFilesAndFoldersAreRefusedUnread) {
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  struct Case {
    const char* what;
    const char* suffix;
    bool folder;
  } cases[] = {
      {"sparse 3 GB record", ".", false}, {"record a folder", ".", true},
      {"sparse 3 GB image", "._", false}, {"image a folder", "._", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = saved(c.suffix);
    const std::vector<uint8_t> good = bytesOf(file);
    fs::remove(file);
    if (c.folder) {
      fs::create_directories(file / "inside");
    } else {
      std::ofstream(file, std::ios::binary) << "x";
      fs::resize_file(file, std::uintmax_t(3) << 30);
    }
    refusals_.clear();
    EXPECT_FALSE(loadGame("spiel"));
    EXPECT_EQ(refusals_.size(), 1u);
    fs::remove_all(file);
    ASSERT_TRUE(kt::writeUserFile(file, good));
    EXPECT_TRUE(loadGame("spiel"));
  }
}

TEST_F(SaveGameTest, OverwriteAsksUnlessQuiet) {
  int asked = 0;
  saveGameHooks().askOverwrite = [&](const std::string&) { return ++asked, 7; };  // "no"
  ASSERT_FALSE(saveGame("spiel", "spiel", false));
  EXPECT_EQ(asked, 0);  // nothing to overwrite yet
  const std::vector<uint8_t> before = bytesOf(saved("."));
  for (int i = 0; i < 200; ++i) runFrame();
  EXPECT_FALSE(saveGame("spiel", "spiel", false));  // declined: nothing written, not a failure
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(bytesOf(saved(".")) == before);
  EXPECT_FALSE(saveGame("spiel", "spiel", true));  // quiet: replaced without a question
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(bytesOf(saved(".")) == before);
}

TEST_F(SaveGameTest, SaveFailureIsReportedAsFailure) {
  // A saved-games folder that cannot be made (a file has its name).
  fs::remove_all(dir_ / "kartentisch" / "saves");
  std::ofstream(dir_ / "kartentisch" / "saves") << "x";
  EXPECT_TRUE(saveGame((dir_ / "fehlt" / "spiel").string(), "spiel", true));  // folder missing
}

TEST_F(SaveGameTest, BadFilesAreRefusedAndTheGameGoesOn) {
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
  };
  const Case cases[] = {
      {"truncated", [](std::vector<uint8_t>& b) { b.erase(b.end() - 1000, b.end()); }},
      {"longer", [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"other game kind", [](std::vector<uint8_t>& b) { b[0] = gkHearts; }},
      {"unknown game kind", [](std::vector<uint8_t>& b) { b[0] = 77; }},
      {"hand count 200",
       [](std::vector<uint8_t>& b) {
         const int32_t n = 200;
         std::memcpy(&b[4 + 676 * 1 + 664], &n, 4);
       }},
      {"a pile card that is no card",
       [](std::vector<uint8_t>& b) {
         const int32_t n = 1;
         std::memcpy(&b[4 + 676 * 1 + 664], &n, 4);
         b[4 + 676 * 1] = 0;  // rank 0
         b[4 + 676 * 1 + 1] = 9;  // suit 9
       }},
      {"selection count 200",
       [](std::vector<uint8_t>& b) {
         const int16_t n = 200;
         std::memcpy(&b[kSaveGsOffset + offsetof(TGameState, q) + offsetof(TQuestionBlock, bl) + 664], &n, 2);
       }},
      {"player count 0", [](std::vector<uint8_t>& b) { std::memset(&b[17768], 0, 4); }},
      {"phase 11", [](std::vector<uint8_t>& b) { b[kSaveGsOffset + offsetof(TGameState, phase)] = 11; }},
      {"answer count 9",
       [](std::vector<uint8_t>& b) { b[kSaveGsOffset + offsetof(TGameState, q) + offsetof(TQuestionBlock, optionCount)] = 9; }},
      {"caption length 81",
       [](std::vector<uint8_t>& b) { b[kSaveGsOffset + offsetof(TGameState, q) + offsetof(TQuestionBlock, optionCaption)] = 81; }},
      {"question code 300",
       [](std::vector<uint8_t>& b) {
         const int32_t code = 300;
         std::memcpy(&b[kSaveGsOffset + offsetof(TGameState, q) + offsetof(TQuestionBlock, question)], &code, 4);
       }},
      {"meld places 65",
       [](std::vector<uint8_t>& b) {
         const int16_t n = 65;
         std::memcpy(&b[kSaveGsOffset + offsetof(TGameState, meldSlots) + 3 * 260 + 256], &n, 2);
       }},
      {"meld record 167",
       [](std::vector<uint8_t>& b) {
         const int16_t n = 167;
         std::memcpy(&b[kSaveGsOffset + offsetof(TGameState, meldSlots) + 2 * 260 + 4 * 5], &n, 2);
       }},
      {"own meld count 21",
       [](std::vector<uint8_t>& b) {
         const int32_t n = 21;
         std::memcpy(&b[kSaveGsOffset + offsetof(TGameState, meldCounters) + 4], &n, 4);
       }},
      {"meld hand count 200",
       [](std::vector<uint8_t>& b) {
         const int16_t n = 200;
         std::memcpy(&b[kSaveGsOffset + offsetof(TGameState, meldHands) + 794 + 664], &n, 2);
       }},
      {"description length 201",
       [](std::vector<uint8_t>& b) { b[kSaveGsOffset + offsetof(TGameState, scoreDescriptions)] = 201; }},
  };
  const std::vector<uint8_t> good = bytesOf(saved("."));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(saved("."), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(good.data()), good.size());
    writeChanged(c.change);
    for (int i = 0; i < 50; ++i) runFrame();
    auto before = std::make_unique<TGameState>(cg.gs);
    const TCGHeader headerBefore = cg.header;
    refusals_.clear();
    EXPECT_FALSE(loadGame("spiel"));
    EXPECT_EQ(refusals_.size(), 1u);
    EXPECT_EQ(std::memcmp(before.get(), &cg.gs, sizeof(TGameState)), 0);
    EXPECT_EQ(std::memcmp(&headerBefore, &cg.header, sizeof(TCGHeader)), 0);
  }
  // A missing dialog image is refused too.
  std::ofstream(saved("."), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(good.data()), good.size());
  fs::remove(saved("._"));
  refusals_.clear();
  EXPECT_FALSE(loadGame("spiel"));
  EXPECT_EQ(refusals_.size(), 1u);
  // The game goes on.
  for (int i = 0; i < 20000 && !cg.gs.matchEnded; ++i) runFrame();
  EXPECT_TRUE(testgame::log().errors.empty());
}

// A variant runs as its base game: a program that has just started knows
// only the variant chosen in its menu, and loads the save that names both.
TEST_F(SaveGameTest, AVariantsSaveLoadsFromItsOwnMenuOnly) {
  std::vector<uint8_t> record = currentGameRecord();
  const auto saveOf = [&record](int played, int chosen) {
    std::vector<uint8_t> b = record;
    b[offsetof(TCGHeader, gameKind)] = uint8_t(played);
    b[kSaveGsOffset + offsetof(TGameState, menuGameKind)] = uint8_t(chosen);
    return b;
  };
  struct Case {
    int played, chosen, menu;
    bool loads;
  } cases[] = {
      {gkSchnapsen, gkSechsundsechzig, gkSechsundsechzig, true},
      {gkBlackjack, gkSiebzehnUndVier, gkSiebzehnUndVier, true},
      {gkRomme, gkGinRummy, gkGinRummy, true},
      {gkSchnapsen, gkSechsundsechzig, gkSchnapsen, true},  // the game played is the file's game
      {gkSchnapsen, gkSchnapsen, gkSechsundsechzig, false},   // a plain Schnapsen game is no 66
      {gkRomme, gkGinRummy, gkSechsundsechzig, false},
      {gkSechsundsechzig, gkSechsundsechzig, gkSchnapsen, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(checkSavedGame(saveOf(c.played, c.chosen), c.menu).empty(), c.loads)
        << c.played << " chosen as " << c.chosen << " in the menu of " << c.menu;
}

TEST_F(SaveGameTest, KilledBeforeTheRenameLeavesThePreviousSave) {
  ASSERT_FALSE(saveGame("spiel", "spiel", true));
  const std::vector<uint8_t> before = bytesOf(saved("."));
  const std::vector<uint8_t> imageBefore = bytesOf(saved("._"));
  for (int i = 0; i < 200; ++i) runFrame();
  kt::setUserFileBeforeRename([](const fs::path&) { return false; });  // the process dies here
  EXPECT_TRUE(saveGame("spiel", "spiel", true));
  kt::setUserFileBeforeRename(nullptr);
  EXPECT_TRUE(bytesOf(saved(".")) == before);
  EXPECT_TRUE(bytesOf(saved("._")) == imageBefore);
  EXPECT_TRUE(loadGame("spiel"));
  EXPECT_TRUE(refusals_.empty());

  // Cut off after each of the renames of a save with memory (its own write,
  // then memory, image, record): the older record loads until the record's
  // rename, the newer one after it, and the next save mends the set.
  int imageNumber = 0;
  saveGameHooks().saveDialogImage = [&imageNumber] {
    std::vector<uint8_t> image(kDialogImageSize, 0);
    image[7] = uint8_t(++imageNumber);
    return image;
  };
  bool writable = true;
  aiList().push_back(std::make_unique<MemoryAI>(writable));
  for (int renamesDone = 0; renamesDone <= 4; ++renamesDone) {
    SCOPED_TRACE(renamesDone);
    ASSERT_FALSE(saveGame("spiel", "spiel", true));
    const std::vector<uint8_t> old = bytesOf(saved("."));
    for (int i = 0; i < 60; ++i) runFrame();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int renames = 0;
      kt::setUserFileBeforeRename([&](const fs::path&) {
        if (renames++ == renamesDone) ::_exit(0);  // the process dies here
        return true;
      });
      saveGame("spiel", "spiel", true);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    refusals_.clear();
    EXPECT_TRUE(loadGame("spiel"));
    EXPECT_TRUE(refusals_.empty());
    EXPECT_EQ(bytesOf(saved(".")) == old, renamesDone < 4);
    ASSERT_FALSE(saveGame("spiel", "spiel", true));
    EXPECT_TRUE(loadGame("spiel"));
    for (const char* suffix : {"._", ".x"}) {
      fs::path prev = saved(suffix);
      prev += ".prev";
      EXPECT_FALSE(fs::exists(prev)) << suffix;
    }
  }
  freeCardAIs();
}

TEST(SeatImages, ImageToPileChangesCodesCountAndSeatButKeepsPlacement) {
  resetCore();
  TSpieler& pile = pileAt(3);
  THand h{};
  handAt(h, 1) = TCard{8, 1, 0};
  handAt(h, 2) = TCard{7, 2, 0};
  h.anz = 2;
  coreServices().piles.setCards(3, h);
  coreServices().piles.setSeat(3, 2);
  pileCardAt(pile, 1).place.cardId = 77;
  TSeatImage image{};
  pileToImage(image, 3);
  EXPECT_EQ(image.count, 2);
  EXPECT_EQ(image.seat, 2);
  image.codes[0] = TCard{1, 4, 0};
  image.seat = 5;
  image.count = 1;
  imageToPile(image, 3);
  EXPECT_EQ(pile.count, 1);
  EXPECT_EQ(coreServices().piles.seat(3), 5);
  EXPECT_EQ(coreServices().piles.card(3, 1).t, 1);
  EXPECT_EQ(coreServices().piles.card(3, 1).f, 4);
  EXPECT_EQ(pileCardAt(pile, 1).place.cardId, 77);
  resetCore();
}

}  // namespace
