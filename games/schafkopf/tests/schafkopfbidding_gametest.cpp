// The bidding, declaring and doubling of the real main step with scripted
// answers: every seat passes (no game or a Ramsch), one bidder alone, a first
// bidder who gives way, and Kontra followed by Re. The computer players
// decide whatever the script leaves open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/infopanel.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/schafkopf/schafkopf.h"
#include "table/headlesstable.h"

namespace {

constexpr int kOpen = -1000;  // the script leaves the answer to the computer

struct Asked {
  int seat, question;
  std::vector<std::string> said;  // seats 1..4: the bid shown beside each when asked
};

struct Script {
  const char* name;
  bool ramsch;
  // The answer code for the n-th question 93 (0-based) and for the other codes.
  std::vector<int> play;   // answers to 93 in the order asked (37 "Weiter", 93 "Spielen")
  int giveWay = kOpen;     // answer to 97
  int type = kOpen, suit = kOpen, tout = kOpen, kontra = kOpen, re = kOpen;
};

struct Outcome {
  std::vector<Asked> asked;
  TGameResult result;
  TSchafkopfGame game{};
  int declarer = 0, doubling = 0, tricks = 0;
};

Outcome play(const Script& s, uint64_t seed) {
  resetCore();
  installBuiltGames();
  TSchafkopfOptionsPage& page = schafkopfOptionsPage();
  const TSchafkopfOptionsPage saved = page;
  page.ramsch = s.ramsch;
  page.roundsText = "1 Runde";
  page.firstDealer = 2;  // seat 1 deals, seat 2 speaks first
  TGameModule* m = gameModule(gkSchafkopf);
  const auto original = m->computerMove;
  Outcome out;
  int plays = 0;
  m->computerMove = [&] {
    const TQuestionBlock& q = cg.gs.q;
    Asked a{cg.gs.akspieler, q.question, {}};
    for (int seat = 1; seat <= 4; ++seat)
      a.said.push_back(infoPanelView().seatLabelShown[size_t(seat)] ? infoPanelView().seatLabel[size_t(seat)] : "");
    out.asked.push_back(a);
    int code = kOpen;
    switch (q.question) {
      case 93: code = plays < int(s.play.size()) ? s.play[plays] : kOpen; ++plays; break;
      case 97: code = s.giveWay; break;
      case 92: code = s.type; break;
      case 91: code = s.suit; break;
      case 94: code = s.tout; break;
      case 44: code = s.kontra; break;
      case 63: code = s.re; break;
      default: break;
    }
    if (code != kOpen && q.answerAllowed) {
      for (int i = 1; i <= q.optionCount; ++i)
        if (q.codeAt(i) == code) {
          cg.applyDecision(dkAnswer, i, code);
          return;
        }
      ADD_FAILURE() << s.name << ": answer " << code << " not offered in question " << q.question;
    }
    original();
  };
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) {
    out.result = r;
    out.game = schafkopfRegion().currentGame;
    out.declarer = schafkopfRegion().declarer;
    out.doubling = schafkopfRegion().doubling;
    for (int p = 7; p <= 10; ++p) out.tricks += pileAt(p).count / 4;
  };
  {
    const TGameObserverScope watching(std::move(watch));
    kt::HeadlessDriver driver;
    useInstantTable(driver);
    kt::DriverOptions o;
    o.kind = gkSchafkopf;
    o.players = 4;
    o.seed = seed;
    const kt::GameReport r = driver.playMatch(o);
    EXPECT_TRUE(r.errors.empty()) << s.name << ": " << r.resultLine();
  }
  m->computerMove = original;
  page = saved;
  resetCore();
  return out;
}

std::vector<Asked> only(const Outcome& o, int question) {
  std::vector<Asked> v;
  for (const Asked& a : o.asked)
    if (a.question == question) v.push_back(a);
  return v;
}

TEST(SchafkopfBidding, EverybodyPasses) {
  const Outcome none = play({"noGame", false, {37, 37, 37, 37}}, 3);
  EXPECT_EQ(only(none, 93).size(), 4u);
  EXPECT_TRUE(only(none, 47).empty());
  EXPECT_EQ(none.result.sheetText, "Kein Spiel");
  EXPECT_NE(none.result.resultText.find("Niemand will spielen."), std::string::npos);
  const Outcome ramsch = play({"ramsch", true, {37, 37, 37, 37}}, 3);
  EXPECT_EQ(ramsch.game.type, sgRamsch);
  EXPECT_TRUE(only(ramsch, 92).empty());
  EXPECT_TRUE(only(ramsch, 44).empty());  // no doubling in a Ramsch
  EXPECT_EQ(ramsch.tricks, 8);
}

TEST(SchafkopfBidding, ALoneBidderDeclaresOnceAllHaveSpoken) {
  Script s{"alone", true, {93, 37, 37, 37}};
  s.type = 2, s.suit = 1, s.tout = 95, s.kontra = -1;
  const Outcome o = play(s, 5);
  const std::vector<Asked> asks = only(o, 93);
  ASSERT_EQ(asks.size(), 4u);
  EXPECT_EQ(asks[0].seat, 2);
  const std::vector<Asked> types = only(o, 92);
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].seat, 2);
  // The type question came after every seat had been asked.
  size_t lastPlay = 0, firstType = 0;
  for (size_t i = 0; i < o.asked.size(); ++i) {
    if (o.asked[i].question == 93) lastPlay = i;
    if (o.asked[i].question == 92 && firstType == 0) firstType = i;
  }
  EXPECT_LT(lastPlay, firstType);
  EXPECT_EQ(o.declarer, 2);
  EXPECT_EQ(o.game.type, sgSolo);
  EXPECT_EQ(o.game.suit, 1);
  EXPECT_EQ(o.game.tout, 0);
  EXPECT_EQ(o.doubling, 0);
  // Whoever is asked sees what each seat before him said, the others nothing yet.
  const std::vector<std::vector<std::string>> said = {
      {"", "", "", ""},
      {"", "?Ich spiele", "", ""},
      {"", "?Ich spiele", "?Weiter", ""},
      {"", "?Ich spiele", "?Weiter", "?Weiter"},
  };
  for (size_t i = 0; i < asks.size(); ++i) EXPECT_EQ(asks[i].said, said[i]) << "ask " << i + 1;
  // Once the doubling begins, the bids go: only the declarer's plate stays,
  // naming the game the defenders are asked to double.
  const std::vector<Asked> k = only(o, 44);
  ASSERT_FALSE(k.empty());
  const std::string game = schafkopfGameName(o.game);
  for (const Asked& a : k)
    for (int seat = 1; seat <= 4; ++seat) {
      const std::string& shown = a.said[size_t(seat - 1)];
      if (seat == o.declarer) EXPECT_NE(shown.find(game), std::string::npos) << "the declarer's game is not shown";
      else EXPECT_EQ(shown, "") << "seat " << seat << "'s bid left over into the doubling";
    }
}

TEST(SchafkopfBidding, AFirstBidderWhoGivesWayLeavesTheGameToTheSecond) {
  Script s{"giveWay", true, {93, 93, 37, 37}};
  s.giveWay = 43, s.type = 2, s.suit = 4, s.tout = 95, s.kontra = -1;
  const Outcome o = play(s, 7);
  const std::vector<Asked> gw = only(o, 97);
  ASSERT_EQ(gw.size(), 1u);
  EXPECT_EQ(gw[0].seat, 2);
  const std::vector<Asked> types = only(o, 92);
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].seat, 3);
  EXPECT_EQ(o.declarer, 3);
  EXPECT_EQ(o.game.type, sgSolo);
  EXPECT_EQ(o.game.suit, 4);
}

TEST(SchafkopfBidding, ReComesOnlyAfterKontraFromTheDeclarersParty) {
  Script s{"kontraRe", true, {93, 37, 37, 37}};
  s.type = 3, s.tout = 95, s.kontra = 1, s.re = 2;  // a Wenz by seat 2
  const Outcome o = play(s, 11);
  const std::vector<Asked> k = only(o, 44), r = only(o, 63);
  ASSERT_EQ(k.size(), 1u);
  EXPECT_NE(k[0].seat, 2);
  EXPECT_EQ(k[0].seat, 3);  // the first seat after the declarer
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].seat, 2);
  EXPECT_EQ(o.doubling, 2);
  EXPECT_NE(o.result.sheetText.find(" - Kontra "), std::string::npos);
  EXPECT_NE(o.result.sheetText.find(" - Re "), std::string::npos);
  size_t kAt = 0, rAt = 0;
  for (size_t i = 0; i < o.asked.size(); ++i) {
    if (o.asked[i].question == 44) kAt = i;
    if (o.asked[i].question == 63) rAt = i;
  }
  EXPECT_LT(kAt, rAt);
}

}  // namespace
