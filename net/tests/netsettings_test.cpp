/*
 * Pins down how a table's settings are written as text and read back: the settings text with its
 * list line, the option texts, the server's row letters and the refresh bytes. Refused input has
 * to leave earlier values standing. No state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/netsettings.h"
#include "platform/text.h"

namespace {

TEST(NetSettings, TolbTableOfThreeWithTheHostOnSeatOne) {
  TNetSettings s;
  s.gameKind = 1;
  s.rows[3] = 4;  // 12 games
  s.gameName = "Stammtisch";
  uint8_t status[9] = {0, 2, 3, 3, 5, 5, 5, 5, 5};
  uint8_t sub[9] = {};
  const std::string u = buildUniInfo(s, status, sub);
  // One digit for each of rows 1 to 8, so rows[3] = 4 is the third; then three characters for each
  // of seats 1 to 8, and the name from offset 32. Seat statuses 2, 3 and 5 are written as 3, 4 and
  // 5.
  EXPECT_EQ(u, "11411111" "300" "400" "400" "500" "500" "500" "500" "500" "Stammtisch");
  tUniRegelStruktur r;
  ASSERT_TRUE(parseUniInfo(1, u, r));
  EXPECT_EQ(r.players, 3);
  EXPECT_EQ(r.points, 12);
  EXPECT_EQ(r.timeLimit, 1);
  EXPECT_EQ(r.humans, 1);
  EXPECT_EQ(r.open, 2);
  EXPECT_EQ(r.computers, 0);
  EXPECT_EQ(r.gameName, "Stammtisch");
  EXPECT_EQ(uniInfoLine(1, r, " Spieler"), "Stammtisch (1/3 Spieler, Kein Zeitlimit, 12 Spiele)");
}

TEST(NetSettings, DamagedSettingsTextsAreRefused) {
  tUniRegelStruktur r;
  // A value no text here sets, so a parser that wrote before it had checked everything would show.
  r.players = 42;
  for (const char* bad : {"", "1141111", "1141111130040040050050050050050x", "11411111300400400500500500500x00"})
    EXPECT_FALSE(parseUniInfo(1, bad, r)) << bad;
  EXPECT_EQ(r.players, 42);
}

TEST(NetSettings, LongGameNameIsShortenedInTheListLine) {
  tUniRegelStruktur r;
  r.gameName = std::string(25, 'n');
  r.rows[3] = 1;
  // The 25 letters are cut to 18 and two dots; with the space and bracket that makes 22
  // characters.
  EXPECT_EQ(uniInfoLine(4, r, "").substr(0, 22), std::string(18, 'n') + ".. (");
}

TEST(NetSettings, OptionTextsAndLeadingNumbers) {
  EXPECT_EQ(netOptionCount(4, 1), 5);
  EXPECT_EQ(netOptionCount(1, 8), 6);
  EXPECT_EQ(netOptionCount(4, 8), 0);
  EXPECT_EQ(netOptionCount(13, 2), 0);
  // Choice 0 is the row's caption; a choice without a text gives an empty string.
  EXPECT_EQ(netOptionText(4, 6, 0), kt::cp("Kartensätze"));
  EXPECT_EQ(netOptionText(1, 3, -1), "9");
  EXPECT_EQ(netOptionText(1, 2, 7), "60 Sek. pro Zug");
  EXPECT_EQ(netOptionText(1, 2, 8), "");
  EXPECT_EQ(leadingNumber("Kein Zeitlimit"), 0);
  EXPECT_EQ(leadingNumber("10000 Punkte"), 10000);
  // The number need not lead the text; without digits the result is 0.
  EXPECT_EQ(leadingNumber("Ohne 3"), 3);
}

TEST(NetSettings, ServerLettersHideLockAndFixRows) {
  // Here b4 hides row 4, d6 locks row 6, f3:2 fixes row 3 at 2, s:4 sets the limit and x5:1 gives
  // row 5 a value without fixing it. A missing fixed or initial value reads as -1, a missing limit
  // as 0.
  const std::string letters = "b4d6f3:2s:4x5:1";
  EXPECT_TRUE(serverHidesRow(letters, 4));
  EXPECT_FALSE(serverHidesRow(letters, 5));
  EXPECT_TRUE(serverLocksRow(letters, 6));
  EXPECT_EQ(serverRowFixed(letters, 3), 2);
  EXPECT_EQ(serverRowFixed(letters, 5), -1);
  EXPECT_EQ(serverRowValue(letters, 5), 1);
  EXPECT_EQ(serverRowInitial(letters, 3), -1);
  EXPECT_EQ(serverSLimit(letters), 4);
  EXPECT_EQ(serverSLimit("b1"), 0);
  EXPECT_EQ(countHiddenRows(letters, 5, false), 1);
  EXPECT_EQ(countHiddenRows(letters, 4, true), 1);
}

TEST(NetSettings, RefreshSpeedBytes) {
  TSpeedSettings s;
  uint8_t b[9] = {0, 0, 0, 3, 4, 2, 1, 1, 0};
  applyRefreshSettings(b, true, s);
  EXPECT_EQ(s.speed, 3);
  EXPECT_EQ(s.step, 16);
  EXPECT_EQ(s.delay1, 725);  // 500 * 1.45 in Poker
  // The same factor: 620 * 1.45 = 899.
  EXPECT_EQ(s.delay2, 899);
  uint8_t ignored[9] = {0, 0, 0, 200, 200, 200, 200, 0, 0};
  applyRefreshSettings(ignored, false, s);
  // Bytes of 200 are refused, so the values of the first call remain.
  EXPECT_EQ(s.speed, 3);
  EXPECT_EQ(s.displayTime, 4);
}

}  // namespace
