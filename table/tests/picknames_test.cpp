#include <gtest/gtest.h>

#include <cmath>

#include "table/carddraw.h"
#include "table/flyingcards.h"
#include "table/labeltext.h"
#include "table/picknames.h"

TEST(PickNames, EncodeDecodeRoundTrip) {
  struct Case {
    int32_t name;
    bool oldMaid;
    TPickDecoded want;
  };
  const Case cases[] = {
      {cardPickName(1, 5), false, {5, 0, 0}},
      {cardPickName(1, 1), false, {1, 0, 0}},
      {cardPickName(3, 4), true, {4, 3, 0}},      // Old Maid: seat 3's hand
      {cardPickName(11, 7), false, {0, 11, 7}},
      {cardPickName(12, 199), false, {0, 12, 199}},
      {cardPickName(12, 250), false, {0, 12, 1}},  // a very high slot stays in its pile's range
      {cardPickName(13, 2), false, {0, 13, 2}},
      {99, false, {0, 0, 0}},
      {15, false, {0, 0, 0}},                     // chip stack
      {100, false, {0, 0, 0}},
      {2100, false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const TPickDecoded d = decodePickName(c.name, c.oldMaid);
    EXPECT_EQ(d.hover, c.want.hover) << c.name;
    EXPECT_EQ(d.centrePile, c.want.centrePile) << c.name;
    EXPECT_EQ(d.centreSlot, c.want.centreSlot) << c.name;
  }
}

namespace {
std::vector<TPickHit> hitsOf(std::initializer_list<int32_t> names) {
  std::vector<TPickHit> h;
  for (int32_t n : names) h.push_back(TPickHit{n, 1, 2, 1});
  return h;
}
}  // namespace

TEST(PickNames, ChoosesTheRightHit) {
  TPickChoice own;  // the human's hand: the card drawn on top (highest slot) wins
  EXPECT_EQ(choosePickName(hitsOf({103, 105, 104}), own), 105);
  EXPECT_EQ(choosePickName(hitsOf({}), own), 0);
  EXPECT_EQ(choosePickName(hitsOf({12, 50}), own), 0);

  TPickChoice other;
  other.highestWins = false;
  EXPECT_EQ(choosePickName(hitsOf({304, 302, 2205}), other), 302);
  other.skipLowNames = true;
  // Nothing qualifies: no hit at all rather than a made-up pile.
  EXPECT_EQ(choosePickName(hitsOf({15, 101}), other), 0);
  EXPECT_EQ(decodePickName(choosePickName(hitsOf({15, 101}), other), false).centrePile, 0);

  TPickChoice hand;
  hand.handFirst = true;
  // A hand card in front of a meld, a pile or a trick card wins whichever
  // order the hits come in; among table cards the highest name still wins.
  EXPECT_EQ(choosePickName(hitsOf({2405, 103}), hand), 103);
  EXPECT_EQ(choosePickName(hitsOf({103, 2405}), hand), 103);
  EXPECT_EQ(choosePickName(hitsOf({2201, 105, 104}), hand), 105);
  EXPECT_EQ(choosePickName(hitsOf({2205, 2405}), hand), 2405);

  TPickChoice melds;
  melds.meldOrderAllows = [](int32_t, int32_t name) { return name != 2410; };
  EXPECT_EQ(choosePickName(hitsOf({2403, 2410, 2220}), melds), 2403);

  // Another side's meld lies behind the player's own, its cards laid later
  // (higher slots): the front meld's card wins in whatever order the hits come.
  TPickChoice rows;
  const auto front = [](int32_t name) { return name == 2401 || name == 2413; };
  rows.meldOrderAllows = [front](int32_t best, int32_t name) { return front(name) || !front(best); };
  EXPECT_EQ(choosePickName(hitsOf({2409, 2410, 2411, 2412, 2401}), rows), 2401);
  EXPECT_EQ(choosePickName(hitsOf({2401, 2412}), rows), 2401);
  EXPECT_EQ(choosePickName(hitsOf({2409, 2412, 2401, 2413}), rows), 2413);
  EXPECT_EQ(choosePickName(hitsOf({2410, 2409}), rows), 2410);
}

TEST(PickNames, SelectionBufferOverflowKeepsCompleteRecords) {
  const uint32_t buf[] = {1, 10, 20, 105, 1, 5, 6, 2405, 1, 7};  // the last record is cut short
  auto all = readSelectionBuffer(buf, std::size(buf), 2);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].name, 2405);
  EXPECT_EQ(all[1].minDepth, 5u);
  auto over = readSelectionBuffer(buf, std::size(buf), -1);
  ASSERT_EQ(over.size(), 2u);
  EXPECT_EQ(pickHitText(all), "2 s105(1|10|20),s2405(1|5|6),");
  // A name count running past the end of the buffer is not read.
  const uint32_t bad[] = {1000, 1, 2, 3};
  EXPECT_TRUE(readSelectionBuffer(bad, std::size(bad), 1).empty());
  EXPECT_TRUE(readSelectionBuffer(nullptr, 0, 3).empty());
}

TEST(PickNames, PickKeyCellsNeverCollide) {
  // x/2 + (y/2) * 64 makes these two cells equal; the pair keeps them apart.
  EXPECT_NE(pickKeyAt(128, 0), pickKeyAt(0, 2));
  EXPECT_EQ(pickKeyAt(10, 11), pickKeyAt(11, 10));
  EXPECT_NE(pickKeyAt(10, 10), pickKeyAt(12, 10));
}

TEST(PlateText, CaptionsAndSplits) {
  EXPECT_EQ(plateCaption("Jaa"), "Ja");
  EXPECT_EQ(plateCaption("Anna: Jaa!"), "Anna: Ja!");
  EXPECT_EQ(plateCaption("Nein"), "Nein");

  const TTextMeasure chars = [](std::string_view s) { return static_cast<float>(s.size()); };
  struct Case {
    const char* text;
    TPlateSplitParams p;
    const char* first;
    const char* second;
    float size;
  };
  TPlateSplitParams seat2;
  seat2.seat = 2;
  TPlateSplitParams poker;
  poker.poker = true;
  poker.seat = 3;
  TPlateSplitParams pokerSeat2 = poker;
  pokerSeat2.seat = 2;
  pokerSeat2.playerCount = 6;
  TPlateSplitParams top6;
  top6.topView = true;
  top6.seatClass = 6;
  top6.seat = 2;
  TPlateSplitParams settled = poker;
  settled.pokerPanelSettled = true;
  const Case cases[] = {
      {"Karin", seat2, "Karin", "", 0.8f},
      {"Karin", TPlateSplitParams{}, "Karin", "", 0.6f},
      // 33 characters and longer: broken at the first blank from position 25.
      {"Ein ganz langer Name mit vielen Worten", seat2, "Ein ganz langer Name mit", "vielen Worten", 0.8f},
      {"EinWortOhneLeerzeichenDasSehrLangIst", seat2, "EinWortOhneLeerzeichenDasSehrLangIst", "", 0.8f},
      // Poker, five and more players, seat 2: from 22 characters, break from length - 7.
      {"Hans Dampf im Schneckenloch", pokerSeat2, "Hans Dampf im Schneckenloch", "", 0.8f},
      {"Hans Dampf im Schnee xyz", pokerSeat2, "Hans Dampf im Schnee", "xyz", 0.8f},
      // Top view, seat class 6: from 20 characters.
      {"Maximilian Mustermann", top6, "Maximilian", "Mustermann", 0.8f},
      {"?Gewinner", seat2, "Gewinner", "", 0.7f},
      {"?Anna Schmidt (Zwei Paare)", settled, "Anna Schmidt (Zwei Paare)", "", 0.8f},
  };
  for (const Case& c : cases) {
    const TPlateLines l = splitPlateText(c.text, c.p, chars);
    EXPECT_EQ(l.first, c.first) << c.text;
    EXPECT_EQ(l.second, c.second) << c.text;
    EXPECT_EQ(l.lines, *c.second ? 2 : 1) << c.text;
    EXPECT_FLOAT_EQ(l.size, c.size) << c.text;
  }
  // A bracketed poker hand: two lines of equal width, the shorter padded.
  const TPlateLines l = splitPlateText("?Anna Schmidt (Drilling)", poker, chars);
  EXPECT_EQ(l.lines, 2);
  EXPECT_EQ(l.first, "Anna Schmidt");
  EXPECT_EQ(l.second, "  (Drilling)");
  // A measure that never grows cannot make the padding loop run away.
  const TPlateLines stuck = splitPlateText("?Anna Schmidt (Drilling)", poker, [](std::string_view s) {
    return s.find('(') != std::string_view::npos ? 100.0f : 1.0f;
  });
  EXPECT_LE(stuck.first.size(), 12u + 256u);
}

TEST(PlateText, ValueLabels) {
  EXPECT_EQ(valueLabelText("!21").text, "21");
  EXPECT_TRUE(valueLabelText("!21").centred);
  EXPECT_FALSE(valueLabelText("21").centred);
  EXPECT_EQ(valueLabelText("").text, "");
}

TEST(NetSeatStatus, Table) {
  TNetSeatInput between;
  between.syncStep = true;
  between.confirmedNext = true;
  between.status = TNetSeatInput::remote;
  between.seat = 3;

  struct Case {
    const char* what;
    TNetSeatInput in;
    std::string want;
  };
  std::vector<Case> cases;
  {
    TNetSeatInput in = between;
    in.seat = 1;
    in.status = TNetSeatInput::self;
    cases.push_back({"own seat waits", in, "Warte auf Spieler"});
  }
  cases.push_back({"not confirmed", between, "\x12"});
  {
    TNetSeatInput in = between;
    in.developerMode = true;
    in.confirmValue = 3;
    cases.push_back({"developer read-out", in, "\x12 (3)"});
    in.confirmValue = 1;
    in.developerMode = false;
    cases.push_back({"confirmed", in, "\x11"});
    in.out = true;
    cases.push_back({"out", in, "\x04"});
    in.live = true;
    in.outFragment = "ausgeschieden";
    cases.push_back({"live and out", in, "ausgeschieden"});
  }
  {
    TNetSeatInput in = between;
    in.status = TNetSeatInput::other;
    cases.push_back({"computer seat", in, ""});
    in = between;
    in.confirmedNext = false;
    in.scoreListShown = true;
    in.phase = 4;
    in.onTurn = true;
    in.subPhase = 3;
    cases.push_back({"score list at another phase", in, ""});
  }
  TNetSeatInput turn;
  turn.status = TNetSeatInput::remote;
  turn.seat = 2;
  turn.onTurn = true;
  turn.subPhase = 3;
  turn.phase = 4;
  cases.push_back({"on turn without timer", turn, "\x12"});
  {
    TNetSeatInput in = turn;
    in.ownText = "Hallo";
    cases.push_back({"on turn with own text", in, ""});
    in = turn;
    in.moveTimerOff = false;
    in.moveTimeLeft = 0.42;
    cases.push_back({"move gauge", in, std::string("\x18") + static_cast<char>(142)});
    in.moveTimeLeft = 7;  // clamped to the full gauge
    cases.push_back({"gauge clamped", in, std::string("\x18") + static_cast<char>(200)});
    in = turn;
    in.seat = 1;
    in.status = TNetSeatInput::self;
    cases.push_back({"own turn hidden", in, ""});
    in.ownTurnDisplay = true;
    cases.push_back({"own turn shown", in, "\x12"});
    in = turn;
    in.phase = 5;
    cases.push_back({"game over", in, ""});
  }
  TNetSeatInput dropped;
  dropped.dropped = true;
  dropped.seat = 2;
  cases.push_back({"dropped", dropped, "\x01"});
  dropped.ownText = "Weg?";
  cases.push_back({"dropped, own text not wanted", dropped, "\x01"});
  dropped.useOwnText = true;
  cases.push_back({"dropped with own text", dropped, "\x01 Weg"});
  dropped.ownText = "\x01 Weg";
  cases.push_back({"own text already marked", dropped, "\x01 Weg"});

  for (const Case& c : cases) EXPECT_EQ(netseatstatus(c.in), c.want) << c.what;
  EXPECT_EQ(seatstatustext("Karin", 1, "\x12"), "\x12");
  EXPECT_EQ(seatstatustext("Karin", 0, "\x12"), "Karin");
  EXPECT_EQ(seatstatustext("Karin", 1, ""), "Karin");
}

TEST(ChatBalloon, WrapsAndCuts) {
  const TTextMeasure chars = [](std::string_view s) { return static_cast<float>(s.size()); };
  EXPECT_FLOAT_EQ(chatLineLimit(8), 9);
  EXPECT_FLOAT_EQ(chatLineLimit(7), 10);
  EXPECT_FLOAT_EQ(chatLineLimit(4), 11);

  TChatWrap w = wrapChatText("Hallo", 11, chars);
  EXPECT_EQ(w.text, "Hallo");
  EXPECT_EQ(w.lines, 1);
  EXPECT_FLOAT_EQ(w.widest, 5);

  w = wrapChatText("Guten Abend zusammen", 11, chars);
  EXPECT_EQ(w.text, "Guten Abend\rzusammen");
  EXPECT_EQ(w.lines, 2);
  EXPECT_FLOAT_EQ(w.widest, 11);

  // No blank: the line is broken before the character that passes 1.5 times the limit.
  w = wrapChatText("abcdefghijklmnopqrstuvwxyz", 10, chars);
  EXPECT_EQ(w.text, "abcdefghijklmno\rpqrstuvwxyz");

  // A typed line break starts a new line.
  w = wrapChatText("a\rb", 11, chars);
  EXPECT_EQ(w.lines, 2);
  EXPECT_FALSE(w.cut);

  // Forty words: at most seven lines, the rest is cut.
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += (i ? " " : "") + std::string("Wort") + std::to_string(i % 10);
  w = wrapChatText(forty, 11, chars);
  EXPECT_TRUE(w.cut);
  EXPECT_EQ(w.lines, 7);
  EXPECT_EQ(w.text.rfind("\r") != std::string::npos, true);
  EXPECT_NE(w.text.back(), '\r');
  EXPECT_EQ(w.text.find("Wort0 Wort1\r"), 0u);

  // Trailing line breaks and fill characters are dropped at the cut.
  w = wrapChatText("1\r2\r3\r4\r5\r6\r7\x05\r\r\r8", 11, chars);
  EXPECT_EQ(w.text, "1\r2\r3\r4\r5\r6\r7");
  EXPECT_EQ(w.lines, 7);
  EXPECT_FLOAT_EQ(wrapChatText("", 11, chars).widest, 1);
}

TEST(ChatBalloon, TextSize) {
  EXPECT_FLOAT_EQ(chatTextSize(30, 2, 4), 0.6f * 1.12f);
  EXPECT_FLOAT_EQ(chatTextSize(20, 3, 4), 0.6f * 1.2f * 1.05f);
  EXPECT_FLOAT_EQ(chatTextSize(5, 1, 4), 0.6f * 1.3f * 0.55f);
}

TEST(FlyingCards, FirstRiseAndThrows) {
  TFlyingCardDeck deck(7);
  deck.reset();
  for (int n = 1; n <= 10; ++n) {
    const TFlyingCard& c = deck.cards[static_cast<size_t>(n - 1)];
    EXPECT_EQ(c.number, n);
    EXPECT_NEAR(c.y, 1000.0f * n / 3 + 500, 1e-3);
    EXPECT_NEAR(c.vy, -250 - c.y / 5, 1e-3);
    EXPECT_EQ(c.rising, 1);
    EXPECT_FLOAT_EQ(c.z, 175.0f * n - 2000);
  }
  // Paused: nothing moves, nothing is thrown.
  const TFlyingCards before = deck.cards;
  deck.step(60, true);
  EXPECT_FLOAT_EQ(deck.cards[9].y, before[9].y);

  // A standing frame rate moves nothing, but cards 7 to 10 beyond the lower bound are thrown anew.
  deck.step(0.05f, false);
  for (int n = 1; n <= 10; ++n) {
    const TFlyingCard& c = deck.cards[static_cast<size_t>(n - 1)];
    if (n >= 7) {
      EXPECT_FLOAT_EQ(c.y, 1800) << n;
      EXPECT_FLOAT_EQ(c.vy, -1500) << n;
      EXPECT_EQ(c.rising, 0) << n;
    } else {
      EXPECT_FLOAT_EQ(c.y, before[static_cast<size_t>(n - 1)].y) << n;
    }
    EXPECT_GE(c.suit, 1);
    EXPECT_LE(c.suit, 3);
    EXPECT_GE(c.rank, 1);
    EXPECT_LE(c.rank, 6);
    EXPECT_LE(std::fabs(TFlyingCardDeck::bend(c)), 25.0f);
  }

  // A thrown card peaks near y = -75 and comes back to be thrown again; its depth never changes.
  TFlyingCardDeck one(3);
  one.reset();
  TFlyingCard& c = one.cards[9];
  one.step(0.05f, false);
  float top = c.y;
  bool rethrown = false;
  for (int frame = 0; frame < 60 * 10 && !rethrown; ++frame) {
    const float prev = c.y;
    one.step(60, false);
    top = std::min(top, c.y);
    if (c.y < prev - 500) rethrown = true;  // from below the screen back to the throw
    EXPECT_FLOAT_EQ(c.z, 175.0f * 10 - 2000);
  }
  EXPECT_TRUE(rethrown);
  EXPECT_NEAR(top, -75, 15);

  // Angle and ripple limits.
  TFlyingCardDeck lim(1);
  lim.reset();
  lim.cards[0].a1 = 10000.5f;
  lim.cards[0].wavePhase = 359;
  lim.cards[0].y = 1000;
  lim.cards[0].spin1 = 0;
  lim.step(0.05f, false);
  EXPECT_FLOAT_EQ(lim.cards[0].a1, 0);
}

// Left without new throws, every card ends its flight out of sight and stays
// there unmoved; the next step that throws again sends them all up anew.
TEST(FlyingCards, RestOutOfSightUntilThrownAgain) {
  TFlyingCardDeck deck(5);
  deck.reset();
  int frames = 0;
  for (; frames < 60 * 20 && !deck.allResting(); ++frames) deck.step(60, false, false);
  ASSERT_TRUE(deck.allResting()) << "cards still flying after " << frames << " frames";
  for (const TFlyingCard& c : deck.cards) EXPECT_TRUE(c.y > 2600 || c.y < -800) << "card " << c.number;
  const TFlyingCards rested = deck.cards;
  for (int i = 0; i < 30; ++i) deck.step(60, false, false);
  for (size_t i = 0; i < rested.size(); ++i) {
    const TFlyingCard &a = rested[i], &b = deck.cards[i];
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.a1 == b.a1 && a.a2 == b.a2 && a.a3 == b.a3 &&
                a.wavePhase == b.wavePhase && a.vy == b.vy)
        << "resting card " << b.number << " moved";
  }
  deck.step(60, false, true);
  EXPECT_FALSE(deck.allResting());
  for (const TFlyingCard& c : deck.cards) {
    EXPECT_LT(c.y, 1800) << "card " << c.number << " was not thrown up";
    EXPECT_LT(c.vy, -1400);
  }
  // A new start screen sets them all up for their first rise.
  for (int i = 0; i < 60 * 20 && !deck.allResting(); ++i) deck.step(60, false, false);
  deck.reset();
  EXPECT_FALSE(deck.allResting());
}
