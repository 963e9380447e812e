/*
 * Checks the pre-flop chance table, which holds one byte per first rank, second rank, suited flag
 * and player count, and the words shown for poker actions. The fixture tests share the global
 * preflopTable: SetUp copies it and TearDown puts it back, so a test may load over it or fill it
 * by hand. Tests of the real figures load from kt::dataDir(), while those of the loading rules
 * write pfp.txt files into a scratch folder and load from there. The action words use neither the
 * table nor the folder.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "framework/messagebox.h"
#include "games/poker/preflop.h"
#include "platform/userfiles.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pokerhands.h"

namespace fs = std::filesystem;

namespace {

// Keeps the module's table as it was and gives each test a scratch folder.
class Preflop : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = preflopTable;
    // Named after the process too: the same test of another run may be at work.
    dir_ = fs::temp_directory_path() / ("kt_preflop_" + std::to_string(::getpid()) + "_" +
                                        std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids recur, and a data/pfp.txt left by an aborted run would win over the file a test
    // writes directly into the folder.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    preflopTable = saved_;
    fs::remove_all(dir_);
  }
  // A file of `size` bytes of `fill`; a whole table's suited pairs are 0, as
  // in every sound table.
  static void writeFile(const fs::path& p, size_t size, uint8_t fill) {
    fs::create_directories(p.parent_path());
    std::string bytes(size, static_cast<char>(fill));
    // Going through a real TPreflopTable lets preflopAt find the suited-pair cells. A file of
    // another size keeps its plain fill, as it stands for a damaged one.
    if (size == sizeof(TPreflopTable)) {
      TPreflopTable t;
      std::memcpy(&t, bytes.data(), size);
      for (int rank = 1; rank <= 13; ++rank)
        for (int players = 2; players <= 7; ++players) preflopAt(t, rank, rank, 1, players) = 0;
      std::memcpy(bytes.data(), &t, size);
    }
    std::ofstream(p, std::ios::binary) << bytes;
  }
  TPreflopTable saved_;
  fs::path dir_;
};

constexpr float kByteStep = 1.0f / 255.0f;

}  // namespace

TEST_F(Preflop, ShippedTableHoldsTheKnownHeadsUpEquities) {
  ASSERT_TRUE(loadPreflopTable(kt::dataDir()));
  struct Known {
    const char* first;
    const char* second;
    float equity;
  };
  // Unpaired hands appear in both card orders because each order reads its own cell.
  const Known known[] = {
      {"As", "Ad", 0.852f}, {"Kh", "Kc", 0.824f}, {"As", "Ks", 0.670f}, {"Ks", "As", 0.670f},
      {"Ad", "Kc", 0.654f}, {"Kc", "Ad", 0.654f}, {"7c", "2d", 0.346f}, {"2h", "7s", 0.346f},
  };
  for (const Known& k : known)
    EXPECT_NEAR(preflopChance(card(k.first), card(k.second), 2), k.equity, kByteStep) << k.first << k.second;
}

TEST_F(Preflop, ShippedTableFallsWithEveryFurtherPlayerAndIsSymmetric) {
  ASSERT_TRUE(loadPreflopTable(kt::dataDir()));
  const TPreflopTable& t = preflopTable;
  for (int fr = 1; fr <= 13; ++fr)
    for (int sr = 1; sr <= 13; ++sr)
      for (int suited = 0; suited <= 1; ++suited) {
        // Two cards of one rank cannot share a suit. These cells are 0 at each player count, so
        // the strict fall checked below would fail on them.
        if (fr == sr && suited) continue;  // never read
        for (int players = 2; players <= 7; ++players) {
          EXPECT_EQ(preflopAt(t, fr, sr, suited, players), preflopAt(t, sr, fr, suited, players));
          // Seven players is the last column, so there is no next one to compare with.
          if (players < 7) {
            EXPECT_GT(preflopAt(t, fr, sr, suited, players), preflopAt(t, fr, sr, suited, players + 1))
                << fr << "/" << sr << "/" << suited << " at " << players;
          }
        }
        // Suited hands play better than the same ranks offsuit.
        if (fr != sr) {
          EXPECT_GT(preflopAt(t, fr, sr, 1, 2), preflopAt(t, fr, sr, 0, 2));
        }
      }
}

TEST_F(Preflop, LookupUsesCardOrderSuitAndPlayers) {
  // The cells not set below stay 0, which the last expectation, for two players, relies on.
  preflopTable = TPreflopTable{};
  // Ace-King suited and King-Ace suited are two entries.
  preflopAt(preflopTable, 13, 12, 1, 3) = 200;
  preflopAt(preflopTable, 12, 13, 1, 3) = 100;
  preflopAt(preflopTable, 13, 12, 0, 3) = 51;
  preflopAt(preflopTable, 13, 12, 1, 7) = 255;
  EXPECT_FLOAT_EQ(preflopChance(card("Ah"), card("Kh"), 3), 200.0f / 255.0f);
  EXPECT_FLOAT_EQ(preflopChance(card("Kh"), card("Ah"), 3), 100.0f / 255.0f);
  EXPECT_FLOAT_EQ(preflopChance(card("Ah"), card("Kd"), 3), 0.2f);
  EXPECT_FLOAT_EQ(preflopChance(card("Ac"), card("Kc"), 7), 1.0f);
  EXPECT_FLOAT_EQ(preflopChance(card("Ac"), card("Kc"), 2), 0.0f);
}

TEST_F(Preflop, PlayersOutsideTwoToSevenAndJokersAreReportedAndGiveZero) {
  std::vector<std::string> messages;
  auto previous = setMessageBoxHandler([&](std::string_view text, int) {
    messages.emplace_back(text);
    return 1;
  });
  // With each byte at 255 a lookup inside the table would give 1.0, so a 0 must come from the
  // rejection itself.
  for (uint8_t& b : reinterpret_cast<uint8_t(&)[sizeof(TPreflopTable)]>(preflopTable)) b = 255;
  EXPECT_EQ(preflopChance(card("Ah"), card("Kh"), 1), 0.0f);
  EXPECT_EQ(preflopChance(card("Ah"), card("Kh"), 8), 0.0f);
  EXPECT_EQ(preflopChance(TCard{14, 1, 0}, card("Kh"), 2), 0.0f);
  // Put back before the assertions: a failing ASSERT leaves the test at once, and the handler
  // refers to the local messages.
  setMessageBoxHandler(previous);
  ASSERT_EQ(messages.size(), 3u);
  for (const std::string& m : messages) EXPECT_EQ(m.rfind("ACHTUNG! preflopChance", 0), 0u) << m;
}

TEST_F(Preflop, LoadingPrefersTheDataSubfolder) {
  // With no data subfolder yet, the file in the folder itself is read. Once both exist, reading 9
  // instead of 7 shows which one wins.
  writeFile(dir_ / "pfp.txt", sizeof(TPreflopTable), 7);
  ASSERT_TRUE(loadPreflopTable(dir_));
  EXPECT_EQ(preflopAt(preflopTable, 5, 9, 0, 4), 7);
  writeFile(dir_ / "data" / "pfp.txt", sizeof(TPreflopTable), 9);
  ASSERT_TRUE(loadPreflopTable(dir_));
  EXPECT_EQ(preflopAt(preflopTable, 5, 9, 0, 4), 9);
}

TEST_F(Preflop, AMissingOrDamagedUserCopyGivesWayToTheShippedTable) {
  ASSERT_TRUE(loadPreflopTable(kt::dataDir()));
  const TPreflopTable shipped = preflopTable;
  struct Case {
    const char* what;
    bool exists;
    size_t size;
  };
  // The log goes to the scratch folder during the cases and is reset after them, before TearDown
  // deletes that folder.
  kt::setUserFileLog(dir_ / "errors.txt");
  for (const Case c : {Case{"missing", false, 0}, Case{"short", true, sizeof(TPreflopTable) - 1},
                       Case{"long", true, sizeof(TPreflopTable) + 1}, Case{"empty", true, 0}}) {
    SCOPED_TRACE(c.what);
    // A successful load leaves a full-sized pfp.txt behind, so each case must clear what the one
    // before it left.
    fs::remove_all(dir_ / "pfp.txt");
    fs::remove_all(dir_ / "pfp.txt.bad");
    if (c.exists) writeFile(dir_ / "pfp.txt", c.size, 1);
    // Overwrites the table, so that the shipped values of the previous case cannot pass for a
    // fresh load.
    for (uint8_t& b : reinterpret_cast<uint8_t(&)[sizeof(TPreflopTable)]>(preflopTable)) b = 42;
    EXPECT_TRUE(loadPreflopTable(dir_));
    EXPECT_EQ(std::memcmp(&preflopTable, &shipped, sizeof shipped), 0);
    EXPECT_EQ(fs::file_size(dir_ / "pfp.txt"), sizeof(TPreflopTable));
    // A damaged copy is kept under the .bad name; a missing one leaves nothing to keep.
    EXPECT_EQ(fs::exists(dir_ / "pfp.txt.bad"), c.exists);
  }
  kt::setUserFileLog({});
  // Bytes of the wrong size leave the table in use as it was.
  EXPECT_NE(readPreflopTable(std::string(10, 'x')), "");
  EXPECT_EQ(std::memcmp(&preflopTable, &shipped, sizeof shipped), 0);
}

TEST(PokerActionWords, GermanAndEnglish) {
  struct Case {
    int code;
    bool betMade;
    int32_t setsum, poteinsatz;
    const char* german;  // UTF-8
    const char* english;
  };
  // Code 0 depends on betMade. Codes 1 and 2 depend on the two amounts: 4 against 10 is a call, 10
  // against 10 a check. Codes outside 0 to 10 give an empty word. Trailing blanks belong to the
  // expected text.
  const Case cases[] = {
      {0, true, 0, 0, "Erhöhen ", "Raise "},
      {0, false, 0, 0, "Setzen ", "Bet "},
      {1, false, 4, 10, "Mitgehen ", "Call "},
      {2, false, 4, 10, "Mitgehen ", "Call "},
      {1, true, 10, 10, "Weiter ", "Check"},
      {2, false, 10, 10, "Weiter ", "Check"},
      {3, false, 0, 0, "Passen", "Fold"},
      {4, false, 0, 0, "Alles setzen", "All-In"},
      {5, false, 0, 0, "Erhöht um", "Raised"},
      {6, false, 0, 0, "Geht mit", "Called"},
      {7, false, 0, 0, "Weiter", "Checked"},
      {8, false, 0, 0, "Passt", "Folded"},
      {9, false, 0, 0, "Alles gesetzt", "All-In"},
      {10, false, 0, 0, "Setzt", "Bet"},
      {11, false, 0, 0, "", ""},
      {255, true, 0, 5, "", ""},
      {-1, true, 0, 5, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pokerActionWord(c.code, true, c.betMade, c.setsum, c.poteinsatz), kt::cp(c.german)) << c.code;
    EXPECT_EQ(pokerActionWord(c.code, false, c.betMade, c.setsum, c.poteinsatz), c.english) << c.code;
  }
}
