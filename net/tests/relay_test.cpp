// Lobby requests as records: the URL's record, reassembly of records cut
// anywhere, and the reply built from the answer records; the number of a game
// a relay lists.
#include <gtest/gtest.h>

#include "net/lobbyparse.h"
#include "net/lobbyclient.h"
#include "net/netz.h"
#include "net/relay.h"
#include "net/relayjoin.h"

namespace {

TNetzMsg entry(const std::string& text, int number1 = 0, const std::string& tag = {}) {
  TNetzMsg m = initLobbyRecord();
  m.text.set(text);
  m.number1 = number1;
  m.tag.set(tag);
  return m;
}

TEST(RelayRecord, UrlBecomesLobbyRecord) {
  TNetzMsg m = urlToLobbyRecord("relay.example?action=get_roomlist&LOCAL=2&IDF=tolba", false);
  EXPECT_EQ(m.subtype, laGetRoomList);
  EXPECT_EQ(m.seatBytes[3], 2);
  EXPECT_EQ(m.text.str(), "");
  EXPECT_EQ(m.msgType, EMPTY);
  EXPECT_EQ(m.sender, 5);
  EXPECT_EQ(m.route, 5);
  EXPECT_EQ(m.tag.str(), "<empty>");

  m = urlToLobbyRecord("relay.example?ACTION=GET_GAMELIST&PARAM1=4%21pw&LOCAL=12", false, "x");
  EXPECT_EQ(m.subtype, laGetGameList);
  EXPECT_EQ(m.seatBytes[3], 0);  // "local" of two characters is not carried
  EXPECT_EQ(m.text.str(), "4!pw!x");

  EXPECT_EQ(urlToLobbyRecord("relay.example?ACTION=REBOOTX", false).subtype, 0);
  EXPECT_EQ(urlToLobbyRecord("relay.example?ACTION=CLOSE", true).text.str(), "relay.example");

  std::string rest = "a?b?c";
  EXPECT_EQ(cutToken('?', rest), "a");
  EXPECT_EQ(rest, "b?c");
  rest = "abc";
  EXPECT_EQ(cutToken('?', rest), "abc");
  EXPECT_EQ(rest, "");
}

TEST(RelayRecord, ReassemblesRecordsCutAnywhere) {
  const TNetzBytes one = encodeNetzMsg(entry("eins"));
  TNetzMsg bad = entry("zwei");
  bad.magic2 = 1;
  const TNetzBytes two = encodeNetzMsg(bad);
  std::vector<uint8_t> stream(one.begin(), one.end());
  stream.insert(stream.end(), two.begin(), two.end());
  for (size_t cut : {size_t(1), size_t(100), size_t(243), size_t(244), size_t(300)}) {
    SCOPED_TRACE(cut);
    TRecordAssembly a;
    std::vector<int> results;
    std::vector<std::string> texts;
    for (size_t at = 0; at < stream.size(); at += cut) {
      const uint8_t* p = stream.data() + at;
      size_t n = std::min(cut, stream.size() - at);
      while (n > 0) {
        TNetzMsg m;
        const int r = collectLobbyRecord(a, p, n, m);
        if (r > 0) {
          results.push_back(r);
          texts.push_back(m.text.str());
        } else {
          EXPECT_EQ(-r, a.fill);
        }
      }
    }
    EXPECT_EQ(results, (std::vector<int>{1, 2}));
    EXPECT_EQ(texts, (std::vector<std::string>{"eins", "zwei"}));
    EXPECT_EQ(a.fill, 0);
  }
}

TEST(RelayRecord, ReplyJoinsEntriesAndContinuesLongOnes) {
  EXPECT_EQ(buildLobbyReply(3, {entry("a"), entry("b"), entry("c")}), "3|a#b#c");
  EXPECT_EQ(buildLobbyReply(3, {entry("text", 64, "tag"), entry("text", 65, "tag")}), "3|text#texttag");
  EXPECT_EQ(buildLobbyReply(-1, {}), "-1|");
}

// A listed game is joined by the relay's number for it; a list entry that is
// no such number joins nothing and leaves the table's fields alone.
TEST(RelayRecord, ListedGameNumbers) {
  const struct {
    const char* listed;
    int number;
  } cases[] = {{"12", 12}, {"7", 7}, {"0", 0}, {"", 0}, {"12a", 0}, {"-3", 0}, {" 5", 0}, {"1234567890", 0}};
  for (const auto& c : cases) EXPECT_EQ(relayGameNumber(c.listed), c.number) << "\"" << c.listed << "\"";

  THTTPServer lobby;
  lobby.kind = 3;
  lobby.address = "127.0.0.1";
  lobby.port = 1;
  TNetz n;
  n.gameId = 4;
  n.ownSeat = 2;
  EXPECT_FALSE(connectRelayed(n, lobby, "Anna"));
  EXPECT_EQ(n.gameId, 4);
  EXPECT_EQ(n.ownSeat, 2);
  EXPECT_FALSE(n.relayGame);
  EXPECT_FALSE(n.clientFlag);
  lobby.kind = 0;  // not a relay: nothing to join there
  EXPECT_FALSE(connectRelayed(n, lobby, "12"));
  EXPECT_FALSE(n.clientFlag);
}

}  // namespace
