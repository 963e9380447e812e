// Hearts' rules, scoring, texts and computer players on set hands.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include <string>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/helptexts.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/rulesfixture.h"
#include "games/hearts/hearts.h"
#include "games/hearts/heartsai.h"

namespace {

TCard k(int rank, int suit) { return makecard(rank, suit); }
constexpr int C = sfClubs, S = sfSpades, H = sfHearts, D = sfDiamonds;

// The value initialisation matters: handaddk counts on from anz, which has to start at 0.
THand hand(const std::vector<TCard>& cards) {
  THand h{};
  for (TCard c : cards) handaddk(h, c);
  return h;
}

// Keeps rank and suit and zeroes the third field, so slot or seat numbers do not come along into
// the comparison.
std::vector<TCard> list(const THand& h) {
  std::vector<TCard> v;
  for (int i = 1; i <= h.anz; ++i) v.push_back(TCard{handAt(h, i).t, handAt(h, i).f, 0});
  return v;
}

class HeartsRules : public ::testing::Test {
 protected:
  // The core is reset first and then given the least a Hearts rule needs: the module, four
  // computer seats of skill 2, the card order and the play phase. showTextKeys makes texts appear
  // as their keys in angle brackets, which the expected strings below rely on.
  void SetUp() override {
    resetCore();
    registerHeartsModule();
    showTextKeys();
    nameSeats();
    cg.header.gameKind = gkHearts;
    playerCount = 4;
    cg.header.savedPlayerCount = 4;
    for (int s = 1; s <= 4; ++s) cg.setSeatKind(s, skComputer), cg.gs.seatOptions[s].skill = 2;
    heartsRegion().heartsDirection = 1;
    heartsCardOrder();
    cg.gs.phase = phPlay;
    cg.gs.subPhase = 4;
  }
  void TearDown() override { resetCore(); }
  // Replaces whatever the pile held, so an empty list clears it.
  static void put(int pile, const std::vector<TCard>& cards) { coreServices().piles.setCards(pile, hand(cards)); }
  // Lays a trick on the table: the cards and their seats from `leader` on.
  static void trick(int leader, const std::vector<TCard>& cards) {
    // The trick is kept twice, in the region with seat numbers and on the table pile without them,
    // and both have to show the same cards.
    THeartsRegion& r = heartsRegion();
    handclear(r.trickCards);
    int seat = leader;
    for (TCard c : cards) {
      // The seat travels in nr, as the region lays down for trickCards; a card's place in the
      // trick alone does not name its player.
      c.nr = static_cast<uint16_t>(seat);
      handaddk(r.trickCards, c);
      // Wraps from 4 to 1: with leader 3 the cards belong to seats 3, 4, 1, 2.
      seat = seat % 4 + 1;
    }
    put(kHeartsTrick, cards);
    // This is the position of the card still to be played, so two cards on the table give 3 and an
    // empty trick gives 1.
    r.cardsInTrick = static_cast<int32_t>(cards.size()) + 1;
  }
  // The card the computer seat on turn plays.
  static TCard decide(int seat, int skill) {
    // Sets up a turn as the game would, with seat, skill, legal cards and an open question, then
    // lets the computer player answer it. Hands and trick must be laid before the call, because
    // the legal cards are worked out here.
    cg.gs.akspieler = seat;
    cg.gs.seatOptions[seat].skill = skill;
    THeartsRegion& r = heartsRegion();
    r.seatHand = hand({});
    heartsLegalList(seat, 0, r.legalCards);
    cg.askHuman(kHeartsCardQuestion);
    THeartsAIImpl ai;
    ai.play();
    EXPECT_EQ(cg.gs.getBlender.kind, dkPlayCard);
    // The answer is a slot in the seat's pile, not a card. The card can still be read there, since
    // the answer has not been carried out.
    const TCard c = pileCardAt(pileAt(seat), cg.gs.getBlender.res_ii).code;
    return TCard{c.t, c.f, 0};
  }
};

TEST_F(HeartsRules, LegalCards) {
  // The legal cards are compared one by one, so each expected list must stand in the order of the
  // hand.
  const struct {
    const char* name;
    std::vector<TCard> hand, trick;
    bool broken;
    std::vector<TCard> legal;
  } cases[] = {
      {"the two of clubs leads", {k(rkAce, C), k(rkTwo, C), k(rkFive, H)}, {}, false, {k(rkTwo, C)}},
      {"no heart led unbroken", {k(rkAce, S), k(rkFive, H), k(rkSix, D)}, {}, false, {k(rkAce, S), k(rkSix, D)}},
      {"only hearts may lead hearts", {k(rkFive, H), k(rkKing, H)}, {}, false, {k(rkFive, H), k(rkKing, H)}},
      {"hearts lead once broken", {k(rkAce, S), k(rkFive, H)}, {}, true, {k(rkAce, S), k(rkFive, H)}},
      {"follow suit", {k(rkAce, S), k(rkFive, D), k(rkSix, D)}, {k(rkTen, D)}, true, {k(rkFive, D), k(rkSix, D)}},
      {"void: anything", {k(rkAce, S), k(rkFive, H)}, {k(rkTen, D)}, false, {k(rkAce, S), k(rkFive, H)}},
  };
  for (const auto& c : cases) {
    THand out{};
    // The third argument is the position of the card to be played, one more than the cards already
    // in the trick. These hands are far short of thirteen cards, so the void case may throw a
    // heart; the first trick has its own test below.
    heartsLegalFrom(hand(c.hand), hand(c.trick), static_cast<int>(c.trick.size()) + 1, c.broken, out);
    const std::vector<TCard> got = list(out);
    // An assertion rather than an expectation, because the loop below indexes both lists by the
    // same number.
    ASSERT_EQ(got.size(), c.legal.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(sameCard(got[i], c.legal[i])) << c.name;
  }
}

TEST_F(HeartsRules, FirstTrickKeepsPenaltyCardsBackUnlessForced) {
  // Thirteen cards, void in clubs: neither hearts nor the queen of spades.
  std::vector<TCard> cards = {k(rkQueen, S), k(rkTwo, S)};
  // Eleven hearts and two spades make thirteen cards. King and ace of hearts are left out, so the
  // king can replace the two of spades below without a duplicate.
  for (int r : {rkTwo, rkThree, rkFour, rkFive, rkSix, rkSeven, rkEight, rkNine, rkTen, rkJack, rkQueen})
    cards.push_back(k(r, H));
  ASSERT_EQ(cards.size(), 13u);
  THand out{};
  heartsLegalFrom(hand(cards), hand({k(rkTwo, C)}), 2, false, out);
  ASSERT_EQ(out.anz, 1);
  EXPECT_TRUE(sameCard(handAt(out, 1), k(rkTwo, S)));
  // Only penalty cards: then any of them.
  cards[1] = k(rkKing, H);
  // The same out is used again. All thirteen cards are now legal, and a count of 14 would mean
  // that the earlier result had been added to instead of replaced.
  heartsLegalFrom(hand(cards), hand({k(rkTwo, C)}), 2, false, out);
  EXPECT_EQ(out.anz, 13);
}

TEST_F(HeartsRules, PassingCycleByGamesPlayed) {
  // The cycle is left, right, across, none, and game 4 starts it again with -1.
  const int expected[] = {-1, 1, 2, 0, -1, 1, 2, 0};
  for (int g = 0; g < 8; ++g) EXPECT_EQ(heartsPassOffsetFor(g), expected[g]) << g;
}

TEST_F(HeartsRules, ThePassButtonTakesExactlyThreeHeldUpCards) {
  std::map<int, bool> enabled;
  // A start value the game does not set, so that an empty line proves the hook was called with an
  // empty text.
  std::string line = "unset";
  coreServices().shell.enableAnswer = [&](int answer, bool on) { enabled[answer] = on; };
  coreServices().shell.setQuestionLine = [&](const std::string& text) { line = text; };
  put(1, {k(2, C), k(3, C), k(4, S), k(5, H), k(6, D)});
  cg.gs.akspieler = 1;
  // Puts all five cards down before raising the chosen ones; otherwise the cards of the previous
  // case would stay up and be counted too.
  auto hold = [](const std::vector<int>& slots) {
    for (int slot = 1; slot <= 5; ++slot) pileCardAt(pileAt(1), slot).anim = TCardAnim{};
    for (int slot : slots) pileCardAt(pileAt(1), slot).anim.moving = 1;
  };
  const struct {
    std::vector<int> slots;
    // Four raised cards close the button just as two do: the count has to be exactly three.
    bool open;
  } cases[] = {{{}, false}, {{1, 4}, false}, {{1, 4, 5}, true}, {{1, 2, 3, 4}, false}};
  for (const auto& c : cases) {
    hold(c.slots);
    heartsCheckPassSelection();
    EXPECT_EQ(enabled[1], c.open) << c.slots.size() << " cards";
    EXPECT_EQ(line, c.open ? "" : "<f_hearts_3waehlen>");
    // The raised cards are collected whatever their number, even while the button is closed.
    EXPECT_EQ(int(heartsRegion().passCards.anz), int(c.slots.size()));
  }
  hold({1, 4, 5});
  // Slot 5 still has its moving mark but no longer counts, which leaves slots 1 and 4. The second
  // chosen card must then report slot 4, not its place 2 in the selection.
  pileCardAt(pileAt(1), 5).anim.animKind = 1;  // sinking back: no longer chosen
  heartsCheckPassSelection();
  EXPECT_FALSE(enabled[1]);
  EXPECT_EQ(handAt(heartsRegion().passCards, 2).nr, 4) << "each card keeps its slot";

  // Only the player on turn is checked.
  enabled.clear();
  cg.gs.akspieler = 2;
  heartsCheckPassSelection();
  EXPECT_TRUE(enabled.empty());
}

TEST_F(HeartsRules, TrickWinnerIsTheHighestOfTheLedSuit) {
  THeartsRegion& r = heartsRegion();
  // Seats 2, 3, 4, 1 play in this order. The jack from seat 1 beats the ten, and the ace of spades
  // does not count because diamonds were led.
  trick(2, {k(rkTen, D), k(rkAce, S), k(rkTwo, D), k(rkJack, D)});
  EXPECT_EQ(heartsTrickWinner(r.trickCards), 1);
  // Seats 3, 4, 1, 2 play here. Both aces are off suit, so the three of hearts from seat 2 wins
  // over the two that was led.
  trick(3, {k(rkTwo, H), k(rkAce, C), k(rkAce, D), k(rkThree, H)});
  EXPECT_EQ(heartsTrickWinner(r.trickCards), 2);
}

TEST_F(HeartsRules, HandPoints) {
  std::vector<TCard> all;
  for (int s = 1; s <= 4; ++s)
    for (int r = 1; r <= 13; ++r) all.push_back(k(r, s));
  std::vector<TCard> hearts, rest;
  // Despite its name, hearts also takes the queen of spades: 14 penalty cards worth 26 points,
  // which leaves 38 cards in rest.
  for (TCard c : all) (c.f == H || sameCard(c, kQueenOfSpades) ? hearts : rest).push_back(c);
  struct Case {
    const char* name;
    bool sonne;
    std::vector<std::vector<TCard>> piles;  // trick piles of seats 1..4
    std::vector<int> points;
  };
  // The first five are the queen and four hearts, 13 + 4 = 17 points; the other nine hearts make
  // 9.
  const std::vector<TCard> someHearts(hearts.begin(), hearts.begin() + 5);
  const std::vector<TCard> otherHearts(hearts.begin() + 5, hearts.end());
  // The same piles appear with the rule off and on: seat 3 holding all cards costs the others 26
  // each without it and 52 with it. In the Durchmarsch case seat 2 has all the penalty cards but
  // not all the cards.
  const Case cases[] = {
      {"plain", false, {someHearts, otherHearts, rest, {}}, {17, 9, 0, 0}},  // the queen comes first
      {"Durchmarsch", false, {rest, hearts, {}, {}}, {26, 0, 26, 26}},
      {"Sonne off: a Durchmarsch", false, {{}, {}, all, {}}, {26, 26, 0, 26}},
      {"Sonne", true, {{}, {}, all, {}}, {52, 52, 0, 52}},
  };
  for (const Case& c : cases) {
    heartsRegion().sonneRule = c.sonne;
    int sum = 0;
    for (int s = 1; s <= 4; ++s) {
      put(s, {});
      put(heartsTrickPile(s), c.piles[s - 1]);
    }
    // A second loop, because one seat's points depend on all four piles: seat 1 gets 26 if seat 2
    // took every penalty card. All piles must lie before the first count.
    for (int s = 1; s <= 4; ++s) {
      EXPECT_EQ(heartsHandPoints(s), c.points[s - 1]) << c.name << " seat " << s;
      sum += heartsHandPoints(s);
    }
    EXPECT_TRUE(sum == 26 || sum == 78 || sum == 156) << c.name;
  }
  // The points said at the deal's end: one point is "Punkt".
  heartsRegion().sonneRule = false;
  // The last entry is a plain heart, worth one point. The thirteen left for seat 2 are the queen
  // and twelve hearts, 13 + 12 = 25.
  put(heartsTrickPile(1), {hearts.back()});
  put(heartsTrickPile(2), std::vector<TCard>(hearts.begin(), hearts.end() - 1));
  put(heartsTrickPile(3), rest);
  EXPECT_EQ(heartsPointsText(1), "1<f_dialog_punkt>");
  EXPECT_EQ(heartsPointsText(2), "25<f_dialog_punkte>");
}

TEST_F(HeartsRules, LimitsAndMatchEnd) {
  EXPECT_EQ(heartsParseLimit("12 Runden"), 12);
  EXPECT_EQ(heartsParseLimit("1000 Punkte"), 1000);
  // A text without a number stands for no limit.
  EXPECT_EQ(heartsParseLimit("Keine Grenze"), 99999);
  THeartsOptionsPage& page = heartsOptionsPage();
  const THeartsOptionsPage saved = page;
  page.roundsChecked = false;
  page.pointsText = "Keine Grenze";
  heartsReadOptions();
  // No limit is written differently in the two fields: 0 for points but 99999 for rounds. Code
  // that tests either one has to use the right marker.
  EXPECT_EQ(heartsRegion().pointsLimit, 0);
  EXPECT_EQ(heartsRegion().roundsLimit, 99999);
  cg.gs.gamesPlayed = 3;
  std::string status;
  heartsStatusLine(status);
  EXPECT_EQ(status, "3<f_dialog_spielegespielt>");
  page.pointsText = "100 Punkte";
  heartsReadOptions();
  EXPECT_EQ(heartsRegion().pointsLimit, 100);
  // One point short must go on and exactly 100 must end the match, so the limit counts as reached
  // on equality.
  cg.gs.totalAt(3) = 99;
  EXPECT_FALSE(heartsMatchOver());
  cg.gs.totalAt(3) = 100;
  EXPECT_TRUE(heartsMatchOver());
  page.roundsChecked = true;
  page.roundsText = "6 Runden";
  heartsReadOptions();
  // Choosing rounds switches the points limit off. Seat 3 still has 100 points, yet the match goes
  // on, because only 3 of 6 games are played.
  EXPECT_EQ(heartsRegion().pointsLimit, 0);
  EXPECT_FALSE(heartsMatchOver());
  cg.gs.gamesPlayed = 6;
  EXPECT_TRUE(heartsMatchOver());
  // The options page is shared, so its old contents go back for the tests that follow.
  page = saved;
}

TEST_F(HeartsRules, ResultWinnerIsTheFirstWithFewestPoints) {
  TGameResult seen;
  TGameObserver watch;
  watch.gameOver = [&](const TGameResult& r, bool) { seen = r; };
  const TGameObserverScope watching(std::move(watch));
  // Piles 7 to 10 are the trick piles of seats 1 to 4: two hearts give seat 1 its 2 points, and
  // the queen in pile 8 gives seat 2 its 13.
  put(7, {k(rkTwo, H), k(rkThree, H)});
  put(8, {k(rkQueen, S)});
  put(9, {k(rkFour, H), k(rkFive, H)});
  // Seat 4 took nothing, and its 0 points make it the winner.
  put(10, {});
  put(1, {});
  heartsRegion().pointsLimit = 100;
  heartsRegion().roundsLimit = 99999;
  heartsBuildResult();
  EXPECT_EQ(seen.points[1], 2);
  EXPECT_EQ(seen.points[2], 13);
  EXPECT_EQ(seen.winner, 4);
  put(10, {k(rkSix, H), k(rkSeven, H)});
  heartsBuildResult();
  EXPECT_EQ(seen.winner, 1);  // seats 1, 3 and 4 hold 2: the lowest seat wins
}

TEST_F(HeartsRules, HighscoreLowerIsBetterAndTiesGoAbove) {
  resetHighscores(false, gkHearts);
  std::string first, second, worst;
  // The entry is ranked by this total, and a lower one is better.
  cg.gs.balanceAt(1) = 30;
  heartsHighscoreEntry(first);
  EXPECT_NE(first.find("<f_dialog_hs_habenplatz>"), std::string::npos);
  // An equal total goes above the older entry: the same place again.
  heartsHighscoreEntry(second);
  // The text names the place, so equal texts mean that the second 30 took the same place as the
  // first.
  EXPECT_EQ(second, first);
  // A higher total ranks below.
  cg.gs.balanceAt(1) = 35;
  heartsHighscoreEntry(second);
  EXPECT_NE(second, first);
  // A total this high gets no place, which shows as an empty text.
  cg.gs.balanceAt(1) = 99999;
  heartsHighscoreEntry(worst);
  EXPECT_TRUE(worst.empty());
}

TEST_F(HeartsRules, RookiePassesHighSpadesFirst) {
  // The ace of hearts and the single diamond are there as temptations: both would be passed if the
  // three high spades did not come first.
  put(1, {k(rkTwo, C), k(rkThree, C), k(rkQueen, S), k(rkAce, H), k(rkAce, S), k(rkKing, S), k(rkFour, D)});
  THeartsAIPlayer p(1);
  THand pass{};
  p.choosePass(pass);
  ASSERT_EQ(pass.anz, 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(handAt(pass, i).f, S) << i;
  // Without high spades: a single diamond goes before the highest card.
  put(1, {k(rkTwo, C), k(rkThree, C), k(rkFour, D), k(rkAce, H), k(rkKing, H), k(rkSix, H)});
  // The same player and the same pass hand are used again, so choosePass has to read the pile
  // afresh and replace its earlier choice.
  p.choosePass(pass);
  ASSERT_EQ(pass.anz, 3);
  EXPECT_TRUE(sameCard(handAt(pass, 1), k(rkFour, D)));
  EXPECT_TRUE(sameCard(handAt(pass, 2), k(rkAce, H)));
  EXPECT_TRUE(sameCard(handAt(pass, 3), k(rkKing, H)));
  // Each card carries its hand slot.
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(sameCard(pileCardAt(pileAt(1), handAt(pass, i).nr).code, handAt(pass, i))) << i;
}

TEST_F(HeartsRules, NormalPlayerChoices) {
  // With hearts broken, the leading case is decided by the player's choice and not by the ban on
  // leading hearts.
  heartsRegion().heartsBroken = 1;
  struct Case {
    const char* name;
    std::vector<TCard> hand, trick;
    TCard expected;
  };
  // Each case isolates one choice. With a heart on the ten of diamonds, the nine stays under it
  // and avoids the trick; a last player with only ace and king must win anyway and gives up the
  // ace.
  const Case cases[] = {
      {"spades led, not last: highest spade below the queen", {k(rkQueen, S), k(rkFive, S), k(rkNine, S)}, {k(rkTen, S)}, k(rkNine, S)},
      {"spades led under the king: the queen goes", {k(rkQueen, S), k(rkFive, S)}, {k(rkKing, S)}, kQueenOfSpades},
      {"void: the queen of spades first", {k(rkAce, H), kQueenOfSpades, k(rkKing, S)}, {k(rkTen, D)}, kQueenOfSpades},
      {"void, hearts before the rest", {k(rkAce, C), k(rkTwo, H)}, {k(rkTen, D)}, k(rkTwo, H)},
      {"leading: the lowest that is not the queen", {kQueenOfSpades, k(rkNine, S), k(rkThree, D)}, {}, k(rkThree, D)},
      {"penalty in the trick: stay under", {k(rkAce, D), k(rkNine, D), k(rkTwo, D)}, {k(rkTen, D), k(rkTwo, H)}, k(rkNine, D)},
      {"penalty in the trick, last, must take", {k(rkAce, D), k(rkKing, D)}, {k(rkTen, D), k(rkTwo, H), k(rkThree, D)}, k(rkAce, D)},
  };
  for (const Case& c : cases) {
    // The trick starts at seat 1, so the seat on turn follows from its length: three cards put
    // seat 4 on turn, in last place.
    const int seat = 1 + static_cast<int>(c.trick.size());
    // Clears the hands left by the previous case, which sat at another seat if its trick was of
    // another length.
    for (int s = 1; s <= 4; ++s) put(s, {});
    put(seat, c.hand);
    trick(1, c.trick);
    EXPECT_TRUE(sameCard(decide(seat, 2), c.expected)) << c.name;
  }
}

TEST_F(HeartsRules, ProPlayerSimulatesOnlyWithSevenCardsOrFewer) {
  // Seat 1 leads; with eight cards it plays like the normal player (lowest key).
  heartsRegion().heartsBroken = 1;
  trick(1, {});
  const std::vector<TCard> eight = {k(rkTwo, D), k(rkAce, C), k(rkKing, C), k(rkQueen, C), k(rkJack, C), k(rkTen, C), k(rkNine, C), k(rkEight, C)};
  put(1, eight);
  for (int s = 2; s <= 4; ++s) put(s, {k(rkThree, D), k(rkFour, D), k(rkFive, D), k(rkSix, D)});
  put(2, {k(rkThree, D), k(rkTwo, H), k(rkThree, H), k(rkFour, H), k(rkFive, H), k(rkSix, H), k(rkSeven, H), k(rkEight, H)});
  put(3, {k(rkFour, D), k(rkNine, H), k(rkTen, H), k(rkJack, H), k(rkQueen, H), k(rkKing, H), k(rkAce, H), k(rkTwo, S)});
  put(4, {k(rkFive, D), k(rkThree, S), k(rkFour, S), k(rkFive, S), k(rkSix, S), k(rkSeven, S), k(rkEight, S), k(rkNine, S)});
  // Keys: clubs count below diamonds, so the eight of clubs is the lowest.
  EXPECT_TRUE(sameCard(decide(1, 2), k(rkEight, C)));
  // Skill 3 has to give the same card as skill 2, since eight cards are one too many for the
  // simulation.
  EXPECT_TRUE(sameCard(decide(1, 3), k(rkEight, C)));
  // With seven: the two of diamonds would be beaten by nobody's higher diamond
  // and win itself a trick later; the simulation finds the clubs cheaper.
  put(1, {k(rkTwo, D), k(rkAce, C), k(rkKing, C), k(rkQueen, C), k(rkJack, C), k(rkTen, C), k(rkNine, C)});
  // None of these three hands has a club or a diamond, so nobody can follow seat 1, whichever card
  // it leads.
  put(2, {k(rkTwo, H), k(rkThree, H), k(rkFour, H), k(rkFive, H), k(rkSix, H), k(rkSeven, H), k(rkEight, H)});
  put(3, {k(rkNine, H), k(rkTen, H), k(rkJack, H), k(rkQueen, H), k(rkKing, H), k(rkAce, H), k(rkTwo, S)});
  put(4, {k(rkThree, S), k(rkFour, S), k(rkFive, S), k(rkSix, S), k(rkSeven, S), k(rkEight, S), k(rkNine, S)});
  // Every lead of seat 1 wins the trick with the others' hearts on it; the score
  // is what the tree adds up, and seat 1 plays the card with the lowest.
  const TCard played = decide(1, 3);
  // The hands as the player saw them: sorted for display when asked.
  THand hands[4];
  // The hands array counts from 0 and seats from 1, so seat 1 is hands[0].
  for (int s = 0; s < 4; ++s) piletohand(pileAt(s + 1)), hands[s] = pileAt(s + 1).hand;
  // Minus one means no score yet; real scores are sums of penalties and cannot be below 0.
  int64_t best = -1;
  TCard bestCard{};
  for (int i = 1; i <= hands[0].anz; ++i) {
    int64_t tricks = 0;
    const int64_t score = heartsSimulateLead(hands, 1, handAt(hands[0], i), tricks);
    EXPECT_GT(tricks, 0);
    // The strict comparison keeps the first of equal scores. The computer player must settle ties
    // the same way, or the two cards compared at the end could differ.
    if (best < 0 || score < best) best = score, bestCard = handAt(hands[0], i);
  }
  EXPECT_TRUE(sameCard(played, bestCard));
}

TEST_F(HeartsRules, SimulationCountsTheLeadersPenalties) {
  heartsCardOrder();
  // One card each: the leader's ace of hearts wins a trick holding two hearts.
  THand hands[4] = {hand({k(rkAce, H)}), hand({k(rkTwo, H)}), hand({k(rkTwo, C)}), hand({k(rkThree, C)})};
  int64_t tricks = 0;
  // Both clubs are off suit, so the ace wins the trick and its two hearts count 2 points against
  // the leader.
  EXPECT_EQ(heartsSimulateLead(hands, 1, k(rkAce, H), tricks), 2);
  EXPECT_EQ(tricks, 1);
  // Two cards: after leading the two of clubs seat 4 wins and leads on; the leader
  // then takes the hearts trick only in the branch where it follows with the ace.
  THand two[4] = {hand({k(rkTwo, C), k(rkAce, H)}), hand({k(rkKing, H), k(rkThree, H)}), hand({k(rkFour, C), k(rkFour, D)}),
                  hand({k(rkFive, C), k(rkFive, D)})};
  // Seat 1 wins neither trick: the five of clubs beats its two, and its ace of hearts is then off
  // suit on the five of diamonds.
  EXPECT_EQ(heartsSimulateLead(two, 1, k(rkTwo, C), tricks), 0);
  EXPECT_EQ(tricks, 2);  // seat 4 wins the clubs and leads its last card
}

// The hint book holds a chapter for every question the game puts.
TEST(HeartsHelp, EveryQuestionHasAHint) {
  std::ifstream in(std::string(KT_SOURCE_DIR) + "/data/help/heartsi.txt", std::ios::binary);
  std::string text, line;
  while (std::getline(in, line)) text += line + "\r\n";
  THelpContainer hints;
  ASSERT_TRUE(hints.loadText("heartsi", text));
  // These are the hint numbers that the table in heartsquestions_test.cpp expects, among them
  // separate ones for passing left, passing right and the first trick.
  for (int code : {114, 115, 116, 117, 118}) {
    bool found = false;
    // Chapters count from 1, so the last one is at chapterCount itself.
    for (int i = 1; i <= hints.chapterCount; ++i) found = found || hints.chapters[i].id == code;
    EXPECT_TRUE(found) << code;
  }
}

}  // namespace
