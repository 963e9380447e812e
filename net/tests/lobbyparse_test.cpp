// The lobby's reply parsing and request URLs: what a server sends is checked
// before anything uses it.
#include <gtest/gtest.h>

#include "net/lobbyparse.h"

namespace {

// Builds n records that differ in name and first number; record 0 is "host0|0|||game|#". Its empty
// number fields read as 0 and its empty last field as an empty short text, which is what the row
// of 201 records expects of the first entry.
std::string records(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "host" + std::to_string(i) + "|" + std::to_string(i) + "|||game|#";
  return s;
}

// Each row parses one reply into a table that already holds entries. A rejected reply must leave
// the list empty even when earlier records were good: "a|1#b|1e3#" yields no entries, not one. The
// rows of 201 and 202 records pin the largest accepted list.
TEST(LobbyTable, ParsesRecordsFieldsAndLimits) {
  struct Case {
    const char* what;
    std::string reply;
    bool valid;
    int count;
    // Holds number1, number2, number3, number3Received, name, text and short text. Straight after
    // parsing the third and fourth numbers are equal, as in 61, 61; splitServerAddresses can make
    // them differ later.
    TLobbyEntry first;
  };
  // Six characters more than the 64 a name keeps, so its row shows that an overlong field is cut
  // and the reply still accepted.
  const std::string longName(70, 'n');
  const Case cases[] = {
      {"empty reply", "", true, 0, {}},
      {"whole record", "Tisch|7|9|61|Beschreibung|kurz#", true, 1, {7, 9, 61, 61, "Tisch", "Beschreibung", "kurz"}},
      {"extra fields skipped, empty numbers read 0", "a||||t|s|x|y#b|1#", true, 2, {0, 0, 0, 0, "a", "t", "s"}},
      {"record cut short by #", "a|5#b|6#", true, 2, {5, 0, 0, 0, "a", "", ""}},
      {"last record without #", "a|1|2|3|t|s", true, 1, {1, 2, 3, 3, "a", "t", "s"}},
      {"negative and blank-padded numbers", "a| -4 |+2|0#", true, 1, {-4, 2, 0, 0, "a", "", ""}},
      {"fields cut to capacity", longName + "|1|2|3|" + std::string(140, 't') + "|" + std::string(30, 's') + "#", true, 1,
       {1, 2, 3, 3, std::string(64, 'n'), std::string(128, 't'), std::string(18, 's')}},
      {"201 records", records(201), true, 201, {0, 0, 0, 0, "host0", "game", ""}},
      {"202 records", records(202), false, 0, {}},
      {"letter in a number", "a|1|x|3|t|s#", false, 0, {}},
      {"number beyond int32", "a|2147483648#", false, 0, {}},
      {"sign alone", "a|-#", false, 0, {}},
      {"bad number in a later record", "a|1#b|1e3#", false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLobbyTable t;
    t.entries.resize(3);  // a previous list must not survive
    EXPECT_EQ(parseLobbyTable(c.reply, t, 77), c.valid);
    EXPECT_EQ(t.valid, c.valid);
    // Fatal, because entries[0] is read below and would not exist in an empty list.
    ASSERT_EQ(t.count(), c.count);
    if (c.count == 0) continue;
    const TLobbyEntry& e = t.entries[0];
    EXPECT_EQ(e.name, c.first.name);
    EXPECT_EQ(e.number1, c.first.number1);
    EXPECT_EQ(e.number2, c.first.number2);
    EXPECT_EQ(e.number3, c.first.number3);
    EXPECT_EQ(e.number3Received, c.first.number3Received);
    EXPECT_EQ(e.text, c.first.text);
    EXPECT_EQ(e.shortText, c.first.shortText);
    EXPECT_EQ(t.tick, 77u);
  }
}

// A matching id is accepted and cut off together with its bar. Any other id fails and empties the
// reply while not connected or closing; in the other states tried here it neither passes nor
// fails, but keeps the reply and returns a message.
TEST(LobbyReplyId, CutsTheMatchingIdElseFailsOrReports) {
  const TRequestCounters counters{0, 1, 2};
  struct Case {
    const char* what;
    std::string reply;
    int expected;
    int state;
    // When set, a reply without an id can pass as a plain list of addresses. Its line break
    // becomes # and a closing # is added, which is the record form parseLobbyTable reads.
    bool serverList;
    bool accepted, failed;
    std::string out, message;
  };
  // The message for "3|x" while id 2 is awaited; its last three numbers are the counters above.
  // Without an early bar the first nine characters are reported as the id, so "abcdefghij|x" gives
  // abcdefghi.
  const std::string mismatch = "HttpRequest-CheckID Error: wanted=2, received=3\rThreads (waiting,running,sum): 0,1,2";
  const Case cases[] = {
      {"matching id", "2|Raum|1#", 2, lsConnected, false, true, false, "Raum|1#", ""},
      {"id alone", "6|", 6, lsInGame, false, true, false, "", ""},
      {"other id while connected", "3|x", 2, lsConnected, false, false, false, "3|x", mismatch},
      {"other id while connecting", "3|x", 2, lsConnecting, false, false, false, "3|x", mismatch},
      {"other id, not connected", "3|x", 2, lsNotConnected, false, false, true, "", ""},
      {"other id while closing", "3|x", 2, lsClosing, false, false, true, "", ""},
      {"no bar within 9 characters", "abcdefghij|x", 2, lsInRoom, false, false, false, "abcdefghij|x",
       "HttpRequest-CheckID Error: wanted=2, received=abcdefghi\rThreads (waiting,running,sum): 0,1,2"},
      {"non-numeric id, not connected", "OK", 5, lsNotConnected, false, false, true, "", ""},
      {"plain server list", "https://a.example/l\r\nhttps://b.example/l", 1, lsConnecting, true, true, false,
       "https://a.example/l#https://b.example/l#", ""},
      {"short plain text is no list", "lobby.example", 1, lsNotConnected, true, false, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TReplyCheck r = checkReplyId(c.reply, c.expected, c.state, c.serverList, counters);
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.failed, c.failed);
    EXPECT_EQ(r.reply, c.out);
    EXPECT_EQ(r.message, c.message);
  }
}

TEST(LobbyServers, SplitsHostPortAndTitle) {
  TLobbyTable t;
  ASSERT_TRUE(parseLobbyTable("relay.example:70|3|9|60|Relay/Zb#https://l.example:8080/x|0|5|1|Web#"
                              "bad:zz|0|5|2|B#late:5|0|5|3|L#",
                              t, 0));
  // Works in place: "relay.example:70" becomes the name relay.example and number3 70, replacing
  // the 60 parsed from the record. The https address stays whole, port included.
  splitServerAddresses(t);
  EXPECT_EQ(t.entries[0].name, "relay.example");
  EXPECT_EQ(t.entries[0].number3, 70);
  EXPECT_EQ(t.entries[0].number3Received, 60);  // the server mode comes from the list's own number
  EXPECT_EQ(t.entries[1].name, "https://l.example:8080/x");
  // A bad port ends the splitting: the later entry keeps its name.
  EXPECT_EQ(t.entries[2].name, "bad:zz");
  EXPECT_EQ(t.entries[3].name, "late:5");

  // The generated text goes through the same parser as a server's reply, and its one entry must
  // replace the four already in t.
  ASSERT_TRUE(parseLobbyTable(singleServerList("10.0.0.9"), t, 0));
  ASSERT_EQ(t.count(), 1);
  EXPECT_EQ(t.entries[0].number1, 3);
  EXPECT_EQ(t.entries[0].number2, 9);
  EXPECT_EQ(t.entries[0].number3, 60);
  EXPECT_EQ(t.entries[0].number3Received % 10, 0);

  std::string title, letters;
  splitServerTitle("Stammtisch/Zb3", title, letters);
  EXPECT_EQ(title, "Stammtisch");
  EXPECT_EQ(letters, "Zb3");
  // Both outputs still hold the first call's results, so a title without a slash has to clear
  // letters rather than leave "Zb3" in it.
  splitServerTitle("Ohne", title, letters);
  EXPECT_EQ(title, "Ohne");
  EXPECT_EQ(letters, "");
}

// An accepted address comes back exactly as received, surrounding blanks included; a refused one
// comes back empty.
TEST(LobbyPublicAddress, AcceptsOnlyDottedNumbers) {
  const std::pair<std::string, std::string> cases[] = {
      {"192.168.10.4", "192.168.10.4"}, {" 84.12.1.200 ", " 84.12.1.200 "}, {"192.168.10.4x", ""},
      {"1.2.3", ""},                    {"12345678", ""},                   {"1.2.3.\xe4", ""},
      {"", ""},                         {std::string(40, '1'), ""},
  };
  for (const auto& [reply, want] : cases) EXPECT_EQ(validPublicAddress(reply), want) << reply;
}

TEST(LobbyUrls, CarryActionParametersAndPrivatePart) {
  EXPECT_EQ(lobbyUrl("http://l.example/lobby", "GET_ROOMLIST", "", lobbySuffix(1, "tolba")),
            "http://l.example/lobby?ACTION=GET_ROOMLIST&LOCAL=1&IDF=tolba");
  // The text after the mark is padded with blanks to ten characters, so "abc" gets seven. Longer
  // text is not cut, and empty text gives no mark either.
  EXPECT_EQ(privatePart("abc"), "!abc       ");
  EXPECT_EQ(privatePart("0123456789AB"), "!0123456789AB");
  EXPECT_EQ(privatePart(""), "");
  // The value contains & and =, which also separate parameters. It has to be escaped while
  // building the URL and restored by splitLobbyUrl, or "b" would turn into a parameter of its own.
  const std::string url = lobbyUrl("http://h/l", "GET_GAMELIST", "4" + privatePart("a&b=c"), lobbySuffix(2, "tolba"));
  const TUrlParts p = splitLobbyUrl(url);
  EXPECT_EQ(p.host, "http://h/l");
  // The URL carries ACTION in capitals, so this lookup also shows that parameter names are found
  // regardless of case.
  EXPECT_EQ(p.param("action"), "GET_GAMELIST");
  EXPECT_EQ(p.param("Param1"), "4!a&b=c     ");
  EXPECT_EQ(p.param("local"), "2");
  EXPECT_FALSE(p.has("PARAM2"));
  EXPECT_EQ(lobbyActionCode("get_roomlist"), laGetRoomList);
  EXPECT_EQ(lobbyActionCode("GET_STATE2"), laGetState2);
  // One character off a known action gives laNone, so a shared beginning is not enough for a
  // match.
  EXPECT_EQ(lobbyActionCode("GET_STATE3"), laNone);
  EXPECT_EQ(lobbyActionName(laCreate), "CREATE");
}

TEST(LobbyRefresh, IntervalHasATwoSecondFloor) {
  EXPECT_EQ(refreshIntervalMs(-5), 2000);
  EXPECT_EQ(refreshIntervalMs(0), 2000);
  // One second would be 1000 ms and is raised to 2000.
  EXPECT_EQ(refreshIntervalMs(1), 2000);
  EXPECT_EQ(refreshIntervalMs(9), 9000);
}

TEST(LobbyLists, RoomAndRelayLinesAndProbeTimes) {
  EXPECT_EQ(roomListLine({1, 0, 0, 0, "Skat", "Für alle", "kurz"}), "Skat|kurz|Für alle|");
  // With no short text the long one moves up into its place and the last field stays empty, so the
  // line keeps three fields.
  EXPECT_EQ(roomListLine({1, 0, 0, 0, "Skat", "Für alle", ""}), "Skat|Für alle||");
  EXPECT_EQ(relayGameLine({0, 0, 0, 0, "", "Tisch~3 Spieler~offen", ""}), "Tisch|3 Spieler|offen");
  // Two steps are pinned from both sides: 3 to 4 games goes from 1800 to 1600 ms, and 15 to 16
  // from 1200 to 1000.
  const std::pair<int, int> probe[] = {{0, 1800}, {3, 1800}, {4, 1600}, {7, 1400}, {15, 1200}, {16, 1000}};
  for (const auto& [games, ms] : probe) EXPECT_EQ(probeMsForGames(games), ms) << games;
}

}  // namespace
