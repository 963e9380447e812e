#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "games/tolb/tests/tolbfixture.h"
#include "games/tolb/tolboptions.h"
#include "platform/text.h"
#include "platform/userfiles.h"

namespace tolbtest {
namespace {

namespace fs = std::filesystem;

class TolbOptions : public TolbTest {
 protected:
  void SetUp() override {
    TolbTest::SetUp();
    setTolbOptionsPage(&page);
    // Process id and test name keep the folders of tests running in parallel apart; clearing the
    // folder first drops what an aborted run with the same name may have left.
    dir = fs::path(::testing::TempDir()) / ("tolbopt_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "user");
    tolbEnv().userDataDir = [this] { return (dir / "user").string(); };
    tolbEnv().shippedCharacters = [this] { return (dir / "shipped.txt").string(); };
    tolbEnv().logLine = [this](const std::string& t) { logs.push_back(t); };
  }
  void TearDown() override {
    // The page is a member of this fixture, so the global pointer to it must be cleared before the
    // fixture is destroyed.
    setTolbOptionsPage(nullptr);
    fs::remove_all(dir);
    TolbTest::TearDown();
  }
  // Replaces the whole file. Binary mode keeps \r\n and the byte count exactly as the test wrote
  // them, which the raw field and size checks rely on.
  void writeCharacters(const std::string& text, const char* name = "user/ch.txt") {
    std::ofstream(dir / name, std::ios::binary) << text;
  }
  TTolbStandInDialog page;
  fs::path dir;
  std::vector<std::string> logs;
};

const std::initializer_list<int> kListRadios = {toeList3, toeList36, toeList72, toeListOwn};

TEST_F(TolbOptions, ListLengthFromRadiosOrTheEditField) {
  // The edit field counts just for the own-length radio, where its number is held to 1..999 and
  // written back: "1200" gives 999 and shows "999". With toeList72 the typed "10" is ignored and
  // stays as it was.
  struct Case { int radio; const char* typed; int32_t length; const char* shown; } cases[] = {
      {toeList3, "10", 3, "10"},
      {toeList72, "10", 72, "10"},
      {toeListOwn, "17", 17, "17"},
      {toeListOwn, "1200", 999, "999"},  // cut to 999
      {toeListOwn, "0", 1, "1"},         // a match has at least one game
      {toeListOwn, "", 1, "1"},
      {toeListOwn, "zehn", 1, "1"},      // not a number: no exception
      {toeListOwn, "-4", 1, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    page.pick(kListRadios, c.radio);
    page.setCaption(toeListEdit, c.typed);
    tolbReadOptions();
    EXPECT_EQ(tolbOptions().listLength, c.length);
    EXPECT_EQ(tolbOptions().ownLength, c.radio == toeListOwn);
    EXPECT_EQ(page.caption(toeListEdit), c.shown);
  }
}

TEST_F(TolbOptions, StandardRulesKeepTheListRadio) {
  page.pick(kListRadios, toeList3);
  page.setChecked(toeRum, true);
  page.setChecked(toeKontraOn, true);
  page.pick({toeScoring1, toeScoring2, toeScoring3, toeScoring4}, toeScoring2);
  page.setChecked(toeStandardRules, false);
  tolbDefaultOptions();
  const TTolbOptions& o = tolbOptions();
  EXPECT_EQ(o.listLength, 3);
  EXPECT_TRUE(page.checked(toeList3));
  EXPECT_FALSE(page.checked(toeList36));
  // One sum covers five switches: 0 means that none of them is left on. Rum and Kontra were ticked
  // above, so the reset has something to undo.
  EXPECT_EQ(o.withRum + o.withSpitze + o.grand20 + o.kontraOn + o.bockRamschOn, 0);
  EXPECT_EQ(o.scoring, 1);
  EXPECT_EQ(o.grandBase, 24);
  EXPECT_FALSE(page.checked(toeRum));
  EXPECT_TRUE(page.checked(toeScoring1));
  EXPECT_TRUE(page.checked(toeStandardRules));  // the reaction shows ITbO again
}

TEST_F(TolbOptions, EveryElementReachesItsFieldAndGoesBack) {
  page.pick(kListRadios, toeListOwn);
  page.setCaption(toeListEdit, "48");
  page.pick({toeDealer1, toeDealer2, toeDealer3, toeDealerRandom}, toeDealer3);
  page.pick({toeScoring1, toeScoring2, toeScoring3, toeScoring4}, toeScoring4);
  for (int e : {toeRum, toeSpitze, toeGrand20, toeKontraOn, toeBockRamschOn, toeMoney, toeKontraAll,
                toeBockIfPassed, toeBockIf6060, toeBockAtListEnd, toePushJacks, toeDurchmarsch, toeRamschIfNoBid,
                toeOnlyRamsch})
    page.setChecked(e, true);
  // These three go the other way from the group above, so a reader that set everything to 1 would
  // fail too.
  page.setChecked(toeKontraRe, false);
  page.setChecked(toeKontraAfterDeclaration, false);
  page.setChecked(toeWidowToMostAugen, false);
  page.setTopIndex(toeBockRounds, 4);
  page.setTopIndex(toeRamschRounds, 3);
  page.pick({toeRate1, toeRate2, toeRate3, toeRate4}, toeRate2);
  tolbReadOptions();
  // A copy, not a reference: it must keep the values read here while the live options are used
  // again further down.
  const TTolbOptions read = tolbOptions();
  EXPECT_EQ(read.listLength, 48);
  EXPECT_EQ(read.firstDealer, 3);
  EXPECT_EQ(read.scoring, 4);
  // The base follows toeGrand20: 20 when it is ticked, 24 when it is not, as the standard rules
  // test expects.
  EXPECT_EQ(read.grandBase, 20);
  EXPECT_EQ(read.kontraAll, 1);
  EXPECT_EQ(read.kontraRe, 0);
  EXPECT_EQ(read.kontraAfterDeclaration, 0);
  EXPECT_EQ(read.bockIfPassed + read.bockIf6060 + read.bockAtListEnd + read.pushJacks + read.durchmarsch, 5);
  EXPECT_EQ(read.bockIfKontraLost + read.bockIfSchneider + read.widowToMostAugen, 0);
  EXPECT_EQ(read.bockRounds, 4);
  // List index 3 is stored as 1003 here, and the fresh page must show index 3 again, so writing
  // has to take the 1000 off.
  EXPECT_EQ(read.ramschRounds, 1003);
  EXPECT_EQ(read.moneyRate, 2);
  EXPECT_EQ(read.forMoney, 1);

  // Written to a fresh page and read back, the options stay the same.
  TTolbStandInDialog fresh;
  setTolbOptionsPage(&fresh);
  tolbWriteOptions();
  // Compares the structs byte by byte, so a field added later is covered without a line of its
  // own.
  EXPECT_EQ(std::memcmp(&tolbOptions(), &read, sizeof read), 0);
  // A 0 in kontraAfterDeclaration or widowToMostAugen has to tick the opposite radio; otherwise
  // the group would come up with nothing chosen.
  EXPECT_TRUE(fresh.checked(toeKontraAfterFirstTrick));
  EXPECT_TRUE(fresh.checked(toeWidowToLastTrick));
  EXPECT_EQ(fresh.topIndex(toeRamschRounds), 3);
}

TEST_F(TolbOptions, AnUncheckedRadioGroupKeepsThePreviousValue) {
  tolbOptions().firstDealer = 2;
  tolbOptions().moneyRate = 3;
  for (int e : {toeDealer1, toeDealer2, toeDealer3, toeDealerRandom, toeRate1, toeRate2, toeRate3, toeRate4})
    page.setChecked(e, false);
  // With no button of a group ticked there is no value to take, so the dealer stays 2 and the rate
  // stays 3 instead of falling to 0.
  tolbReadOptions();
  EXPECT_EQ(tolbOptions().firstDealer, 2);
  EXPECT_EQ(tolbOptions().moneyRate, 3);
}

TEST_F(TolbOptions, PageReaction) {
  page.setChecked(toeRandom2, true);
  page.setChecked(toeRandom3, false);
  page.setCaption(toeName3, "Hugo");
  page.setChecked(toeKontraOn, true);
  page.pick(kListRadios, toeListOwn);
  tolbOptionsDialog();
  // A random opponent has its name field locked and overwritten, while seat 3 keeps the typed name
  // and is marked as a fixed character.
  EXPECT_FALSE(page.enabled[toeName2]);
  EXPECT_EQ(page.caption(toeName2), kt::cp("Zufällig"));
  EXPECT_TRUE(page.enabled[toeName3]);
  EXPECT_EQ(tolbOpponent(3).name.str(), "Hugo");
  EXPECT_EQ(tolbOpponent(3).fixedCharacter, 1);
  EXPECT_EQ(tolbOpponent(2).fixedCharacter, 0);
  EXPECT_FALSE(page.checked(toeStandardRules));  // Kontra is not the standard
  EXPECT_TRUE(page.enabled[toeKontraButton]);
  EXPECT_FALSE(page.enabled[toeBockButton]);
  EXPECT_FALSE(page.enabled[toeMoneyButton]);
  EXPECT_TRUE(page.enabled[toeListEdit]);
  EXPECT_TRUE(page.enabled[toeBockDialog]);
  // While a game runs the list length and the sub-dialogs are fixed.
  tolbEnv().playState = [] { return int32_t(1); };
  tolbOptionsDialog();
  EXPECT_FALSE(page.enabled[toeListEdit]);
  EXPECT_FALSE(page.enabled[toeListLabel]);
  EXPECT_FALSE(page.enabled[toeKontraDialog]);
  EXPECT_FALSE(page.enabled[toeMoneyDialog]);
}

TEST_F(TolbOptions, NothingIsReadInANetworkGame) {
  tolbOptions().listLength = 12;
  page.pick(kListRadios, toeList72);
  tolbEnv().netActive = [] { return true; };
  tolbReadOptions();
  // The page shows 72, yet the length stays 12. The seat value of 0 shows that the characters are
  // not loaded either.
  EXPECT_EQ(tolbOptions().listLength, 12);
  EXPECT_EQ(tolbSeatValue(2, tcReizen), 0);
}

// A record is a name and seven values, each followed by a comma, and ends with a semicolon. Skill
// 2 takes the second record for all three seats: seat value 0 holds the skill itself, tcReizen the
// first value (11) and tcKrafe the seventh (17).
TEST_F(TolbOptions, CharactersFromTheFileByRecordOfTheSkill) {
  writeCharacters("Eins,1,2,3,4,5,6,7,;Zwei, 11,12,13,14,15,16,17,;\r\nDrei,21,22,23,24,25,26,27,;\r\n");
  page.setTopIndex(toeSkill, 2);
  tolbReadOptions();
  for (int seat = 1; seat <= 3; ++seat) {
    EXPECT_EQ(tolbSeatValue(seat, 0), 2);
    EXPECT_EQ(tolbSeatValue(seat, tcReizen), 11);
    EXPECT_EQ(tolbSeatValue(seat, tcKrafe), 17);
  }
  EXPECT_EQ(tolbCharacterFor(1).v[6], 7);
  EXPECT_EQ(tolbCharacterFor(4).v[0], 21);  // no fourth record: the nearest
  EXPECT_TRUE(logs.empty());
  std::string field;
  // Records count from 1; field 0 is the name and fields 1 to 7 are the values, so field 8 fails.
  // The text comes back untrimmed, with the blank or line break before it, though the number
  // parser above accepts " 11" as 11.
  ASSERT_TRUE(readCharacterValue((dir / "user/ch.txt").string(), 2, 1, field));
  EXPECT_EQ(field, " 11");
  EXPECT_TRUE(readCharacterValue((dir / "user/ch.txt").string(), 3, 0, field));
  EXPECT_EQ(field, "\r\nDrei");
  EXPECT_FALSE(readCharacterValue((dir / "user/ch.txt").string(), 1, 8, field));
  EXPECT_FALSE(readCharacterValue((dir / "none.txt").string(), 1, 1, field));
}

// The self-play tools give each seat its own skill; the character follows it.
TEST_F(TolbOptions, APerSeatSkillChoicePicksEachSeatsCharacter) {
  writeCharacters("Eins,1,2,3,4,5,6,7,;Zwei,11,12,13,14,15,16,17,;Drei,21,22,23,24,25,26,27,;");
  page.setTopIndex(toeSkill, 2);
  // The hook outranks the page: skill 2 is selected there, but seat 3 gets record 3, whose first
  // value is 10 * (3 - 1) + 1 = 21.
  tolbEnv().seatSkillChoice = [](int seat) { return seat; };
  tolbReadOptions();
  tolbEnv().seatSkillChoice = nullptr;
  for (int seat = 1; seat <= 3; ++seat) {
    EXPECT_EQ(tolbSeatValue(seat, 0), seat);
    EXPECT_EQ(tolbSeatValue(seat, tcReizen), 10 * (seat - 1) + 1);
  }
}

TEST_F(TolbOptions, ABrokenCharacterFileGivesTheBuiltInCharacters) {
  const char* files[] = {
      nullptr,                                          // missing, nothing to copy
      "Eins,1,2,3,4,5,6,7,;Zwei,11,12,13,;",            // short
      "Eins,1,2,3,4,5,6,7;",                            // last field without its comma
      "Eins,1,2,drei,4,5,6,7,;",                        // not a number
      "",
  };
  for (const char* text : files) {
    SCOPED_TRACE(text ? text : "(missing)");
    // Each round starts without a user file, log lines or error file, so the counts below belong
    // to one case alone.
    fs::remove(dir / "user/ch.txt");
    if (text) writeCharacters(text);
    logs.clear();
    fs::remove(dir / "errors.txt");
    page.setTopIndex(toeSkill, 3);
    // The user-file log is switched on just around the read and switched off again before the test
    // opens errors.txt.
    kt::setUserFileLog(dir / "errors.txt");
    tolbReadOptions();
    kt::setUserFileLog({});
    EXPECT_EQ(logs.size(), 1u);
    // A damaged copy is set aside with a line naming it.
    EXPECT_EQ(fs::exists(dir / "user/ch.txt.bad"), text != nullptr);
    std::ifstream errors(dir / "errors.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(errors), {}).find("ch.txt: no character records") !=
                  std::string::npos,
              text != nullptr);
    fs::remove(dir / "user/ch.txt.bad");
    const TTolbCharacterRecord profi = tolbCharacterFor(3);
    // Skill 3 was chosen on the page, so seat 2 must hold the values of the third built-in
    // character.
    EXPECT_EQ(tolbSeatValue(2, tcReizen), profi.v[0]);
    EXPECT_EQ(tolbSeatValue(2, tcWahrs), 75);
    EXPECT_EQ(tolbCharacterFor(1).v[2], 100);
  }
  // Outside the loop this name no longer means the stream declared in it, but the collection the
  // tests share.
  EXPECT_TRUE(errors.empty());
}

// The file is read in one pass and its list is bounded: a huge or endless
// file is refused (one log line, the built-in characters), not parsed for minutes.
TEST_F(TolbOptions, CharacterFilesAreBoundedInRecordsAndSize) {
  // Record i has i as its first value, so reading 1 for skill 1 proves that the file was used and
  // 55 that the built-in character was.
  const auto records = [](int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "C" + std::to_string(i) + "," + std::to_string(i) + ",2,3,4,5,6,7,;\r\n";
    return text;
  };
  // 33 records stay far below 64 KB, so that case tests the record limit alone. The two padded
  // files hold one record each and test the size alone: 17 + 60,000 bytes pass, 17 + 70,000 exceed
  // 65,536.
  struct Case { std::string text; int32_t firstValue; size_t logLines; } cases[] = {
      {records(32), 1, 0},       // the most a file may hold
      {"A,1,2,3,4,5,6,7,;" + std::string(60000, ' '), 1, 0},  // blank tail under 64 KB
      {records(33), 55, 1},      // one record too many
      {records(20000), 55, 1},   // 20,000 records: refused at once
      {"A,9,9,9,9,9,9,9,;" + std::string(70000, ' '), 55, 1},  // over 64 KB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    writeCharacters(c.text);
    logs.clear();
    EXPECT_EQ(tolbCharacterFor(1).v[0], c.firstValue);
    EXPECT_EQ(logs.size(), c.logLines);
  }
}

TEST_F(TolbOptions, TheShippedFileIsCopiedWhenMissing) {
  writeCharacters("A,9,9,9,9,9,9,9,;", "shipped.txt");
  EXPECT_FALSE(fs::exists(dir / "user/ch.txt"));
  // Asking for a character is what triggers the copy; the file is absent just before this call and
  // present right after it.
  EXPECT_EQ(tolbCharacterFor(1).v[0], 9);
  EXPECT_TRUE(fs::exists(dir / "user/ch.txt"));
  // The user's copy wins from then on.
  writeCharacters("A,8,8,8,8,8,8,8,;", "shipped.txt");
  EXPECT_EQ(tolbCharacterFor(1).v[0], 9);
}

TEST_F(TolbOptions, TheShippedCharactersParse) {
  tolbEnv().shippedCharacters = [] { return std::string(KT_BUILD_DIR) + "/data/oldtb/ch.txt"; };
  EXPECT_EQ(tolbCharacterFor(1).v[2], 100);
  EXPECT_EQ(tolbCharacterFor(3).v[4], 55);
  // The built-in first character also has 100 in v[2], so the empty log is what shows that the
  // shipped file itself was parsed.
  EXPECT_TRUE(logs.empty());
}

// Risk 1 varies with the games played: after 2 games seat 3 would give (14 + 120) mod 5 = 4, and
// seat 2 gives (14 + 80) mod 5 = 4 as well, which maps to -1. The fixed choices 2 to 6 give risk -
// 4, so 6 becomes 2.
TEST_F(TolbOptions, RiskBias) {
  struct Case { int seat; int32_t risk; int32_t played; int bias; } cases[] = {
      {2, 1, 0, 0},  {3, 1, 1, 2},  {2, 1, 1, 2},   // random choice: (played x 7 + seat x 40) mod 5
      {3, 1, 0, 0},  {2, 1, 2, -1}, {3, 1, 3, -2},
      {2, 2, 0, -2}, {2, 3, 0, -1}, {3, 4, 0, 0}, {3, 5, 0, 1}, {2, 6, 0, 2},
      {1, 6, 0, 0},                                  // the human has none
  };
  for (const auto& c : cases) {
    if (c.seat != 1) tolbOpponent(c.seat).risk = c.risk;
    tolbGamesPlayed() = c.played;
    EXPECT_EQ(tolbRiskBias(c.seat), c.bias) << c.seat << " " << c.risk << " " << c.played;
  }
  tolbAkspieler() = 2;
  tolbOpponent(2).risk = 6;
  // Seat 0 stands for the current player, here seat 2 with risk 6. In a network game the bias is 0
  // whatever was chosen.
  EXPECT_EQ(tolbRiskBias(0), 2);
  tolbEnv().netActive = [] { return true; };
  EXPECT_EQ(tolbRiskBias(2), 0);
}

TEST_F(TolbOptions, NetworkSettings) {
  TTolbNetSettings net;
  net.listLength = 24;
  net.kontra = 3;
  net.bock = 4;
  net.ramschRounds = 2;
  net.variant = 4;
  tolbOptions().withRum = 1;  // everything else starts from zero
  tolbApplyNetOptions(net);
  const TTolbOptions& o = tolbOptions();
  EXPECT_EQ(o.listLength, 24);
  EXPECT_EQ(o.standardRules + o.ownLength + o.firstDealer + o.scoring, 4);
  EXPECT_EQ(o.withRum, 0);
  EXPECT_EQ(o.kontraOn + o.kontraOnly + o.kontraAfterDeclaration + o.kontraRe, 4);
  EXPECT_EQ(o.kontraAll, 0);
  EXPECT_EQ(o.bockRamschOn, 1);
  EXPECT_EQ(o.bockRounds, 2);  // offline the 1.42 gate says no: one game per trigger
  EXPECT_EQ(o.ramschRounds, 2);
  EXPECT_EQ(o.bockIfGrandHandWon + o.bockIfGrandHandLost + o.bockIf6060, 3);
  EXPECT_EQ(o.pushJacks + o.jungfrauAllowed + o.ramschGrandHand + o.durchmarsch + o.widowToMostAugen, 5);
  EXPECT_EQ(o.grand20, 1);
  EXPECT_EQ(o.grandBase, 20);
  // In a network game with newer peers: three games; row 4 shown keeps jacks home.
  tolbEnv().netActive = [] { return true; };
  // The same settings are applied again with only the variant changed, so the differences below
  // come from it and from the two hooks.
  tolbEnv().netRow4Shown = [] { return true; };
  net.variant = 6;
  tolbApplyNetOptions(net);
  EXPECT_EQ(tolbOptions().bockRounds, 3);
  EXPECT_EQ(tolbOptions().pushJacks, 0);
  EXPECT_EQ(tolbOptions().widowToMostAugen, 0);
}

TEST_F(TolbOptions, NetworkRuleGates) {
  EXPECT_FALSE(netPeersAtLeast133());
  // Offline the argument comes back as the answer: true for 1.41, false for 1.60. The 1.33 gate
  // takes none and says no.
  EXPECT_TRUE(netPeersAtLeast141(true));
  EXPECT_FALSE(netPeersAtLeast160(false));
  tolbEnv().netActive = [] { return true; };
  EXPECT_FALSE(netPeersAtLeast133());  // direct network game
  EXPECT_TRUE(netPeersAtLeast150(false));
  tolbEnv().isRelayGame = [] { return true; };
  tolbEnv().netSeatStatus = [](int seat) { return seat == 3 ? 0 : 1; };  // seat 3 a computer
  tolbEnv().netSeatVersion = [](int seat) { return seat == 1 ? 160 : seat == 2 ? 142 : 100; };
  // In a relay game the lowest version among the human seats decides. Seat 3 is a computer, so its
  // 100 is ignored and 142 counts: 1.33 and 1.42 pass, while 1.50 fails even though true is passed
  // in.
  EXPECT_TRUE(netPeersAtLeast133());
  EXPECT_TRUE(netPeersAtLeast142(false));
  EXPECT_FALSE(netPeersAtLeast150(true));
}

}  // namespace
}  // namespace tolbtest
