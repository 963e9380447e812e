// Schafkopf's card orders, legal cards, calling rules, bidding ranks, names,
// option readers and the tariff, on set hands and set tricks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/cardnames.h"
#include "core/cardhooks.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/helptexts.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "core/tests/rulesfixture.h"
#include "games/schafkopf/schafkopf.h"

namespace {

TCard k(int rank, int suit) { return makecard(rank, suit); }
// Ober and Unter are the core's queen and jack, so rank tests on these cards use rkQueen and
// rkJack.
constexpr int U = rkJack, O = rkQueen, A = rkAce, Z = rkTen, K = rkKing, N = rkNine, E = rkEight, S = rkSeven;

// Keeps the given order, which matters for tricks: the first card is the one led. An empty list
// gives an empty hand, used below for "no trick yet" and for clearing a pile.
THand hand(std::vector<TCard> cards) {
  THand h{};
  for (TCard c : cards) handaddk(h, c);
  return h;
}

// Gives each test a freshly reset core with the Schafkopf module registered, four players and
// default options. Tests then call declare to choose the game whose card order they examine.
class SchafkopfRules : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCore();
    registerSchafkopfModule();
    showTextKeys();
    nameSeats();
    cg.header.gameKind = gkSchafkopf;
    setCurrentGameKind(gkSchafkopf);
    playerCount = 4;
    cg.header.savedPlayerCount = 4;
    // The expected game names below are built from these words, so "Kreuz-Rufspiel" depends on
    // entry 1 and "Keins-Fehler" on entry 0.
    gameTypeNames[1][1] = "Kreuz";
    gameTypeNames[1][2] = "Pik";
    gameTypeNames[1][3] = "Herz";
    gameTypeNames[1][4] = "Karo";
    gameTypeNames[1][0] = "Keins";
    // The page is reset before it is read, because schafkopfReadOptions carries its values into
    // the region. Without the reset, a page changed by one test would reach the next.
    schafkopfOptionsPage() = TSchafkopfOptionsPage{};
    schafkopfReadOptions();
    cg.gs.phase = phPlay;
  }
  void TearDown() override { resetCore(); }

  // Puts a game straight into the region without any bidding. schafkopfCardOrder has to come last,
  // since trumps and card values follow from the type and suit just stored.
  static void declare(int type, int suit, bool tout = false) {
    TSchafkopfRegion& r = schafkopfRegion();
    schafkopfClearGame(r.currentGame);
    r.currentGame.type = static_cast<uint8_t>(type);
    r.currentGame.suit = static_cast<uint8_t>(suit);
    r.currentGame.tout = tout;
    schafkopfCardOrder();
  }
  // Copies the region's trump list in its stored order, so a comparison checks the ranking as well
  // as the set of cards. Hands count from 1, hence the loop bounds.
  static std::vector<TCard> trumps() {
    std::vector<TCard> v;
    const THand& t = schafkopfRegion().trumps;
    for (int i = 1; i <= t.anz; ++i) v.push_back(handAt(t, i));
    return v;
  }
  // Turns cards into text so that a failed comparison prints readable lists. Only t and f are
  // written; nr, which holds the seat in a trick, does not affect equality.
  static std::string names(const std::vector<TCard>& cards) {
    std::string s;
    for (TCard c : cards) s += std::to_string(c.t) + "/" + std::to_string(c.f) + " ";
    return s;
  }
};

// Checks for each listed type both which cards are trumps and how they rank, by comparing the
// trump list and then the values prlwert gives to the whole deck.
TEST_F(SchafkopfRules, TrumpsAndOrderPerGameType) {
  const std::vector<TCard> ober = {k(O, 1), k(O, 2), k(O, 3), k(O, 4)};
  const std::vector<TCard> unter = {k(U, 1), k(U, 2), k(U, 3), k(U, 4)};
  // Takes its first list by value and extends that copy, so ober and unter stay intact for the
  // next rows.
  auto join = [](std::vector<TCard> a, const std::vector<TCard>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Expected trumps run from highest to lowest. In the Farbwenz row the Ober of the trump suit is
  // an ordinary card between King and Nine; in the Farbgeier row the Unter takes that place.
  const struct {
    const char* name;
    int type, suit;
    std::vector<TCard> expected;
  } cases[] = {
      {"Rufspiel", sgRufspiel, 1, join(join(ober, unter), {k(A, 3), k(Z, 3), k(K, 3), k(N, 3), k(E, 3), k(S, 3)})},
      {"Ramsch", sgRamsch, 0, join(join(ober, unter), {k(A, 3), k(Z, 3), k(K, 3), k(N, 3), k(E, 3), k(S, 3)})},
      {"Eichel-Solo", sgSolo, 1, join(join(ober, unter), {k(A, 1), k(Z, 1), k(K, 1), k(N, 1), k(E, 1), k(S, 1)})},
      {"Wenz", sgWenz, 0, unter},
      {"Geier", sgGeier, 0, ober},
      {"Sie", sgSie, 0, join(ober, unter)},
      {"Bettel", sgBettel, 0, {}},
      {"Herz-Farbwenz", sgFarbwenz, 3, join(unter, {k(A, 3), k(Z, 3), k(K, 3), k(O, 3), k(N, 3), k(E, 3), k(S, 3)})},
      {"Schellen-Farbgeier", sgFarbgeier, 4, join(ober, {k(A, 4), k(Z, 4), k(K, 4), k(U, 4), k(N, 4), k(E, 4), k(S, 4)})},
  };
  for (const auto& c : cases) {
    declare(c.type, c.suit);
    EXPECT_EQ(names(trumps()), names(c.expected)) << c.name;
    // Every card has its own value 1..32, the trumps highest first.
    std::vector<int> values;
    for (int r = 1; r <= 8; ++r)
      for (int s = 1; s <= 4; ++s) values.push_back(prlwert(k(r, s)));
    // Sorted values that equal 1..32 one by one leave no room for duplicates or gaps, so no two
    // cards can tie.
    std::sort(values.begin(), values.end());
    for (int i = 0; i < 32; ++i) EXPECT_EQ(values[i], i + 1) << c.name;
    // The first trump must be worth 32, the next 31 and so on. For a Wenz the four Unter get 32
    // down to 29, which leaves 28 and less for the rest. A Bettel has no trumps, so the loop does
    // not run.
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(prlwert(c.expected[i]), 32 - int(i)) << c.name;
  }
  // A Bettel orders each suit Ace, King, Ober, Unter, Ten, Nine, Eight, Seven.
  declare(sgBettel, 0);
  const int order[] = {A, K, O, U, Z, N, E, S};
  for (int i = 0; i + 1 < 8; ++i) EXPECT_GT(prlwert(k(order[i], 2)), prlwert(k(order[i + 1], 2)));
  // A Wenz: the side suits rank the Ober between King and Nine.
  declare(sgWenz, 0);
  EXPECT_GT(prlwert(k(K, 1)), prlwert(k(O, 1)));
  EXPECT_GT(prlwert(k(O, 1)), prlwert(k(N, 1)));
  // In a Wenz only the Unter are trumps, so an Ober belongs to its own suit.
  EXPECT_FALSE(schafkopfIsTrump(k(O, 1)));
}

TEST_F(SchafkopfRules, TricksAndLegalCards) {
  // Suit 1 is the called suit for both tables below; the limits on leading it depend on this
  // declaration.
  declare(sgRufspiel, 1);
  // A trick card carries its seat in nr, and that is the number schafkopfTrickWinner is expected
  // to return.
  auto played = [](int rank, int suit, int seat) {
    TCard c = k(rank, suit);
    c.nr = static_cast<uint16_t>(seat);
    return c;
  };
  // A trump takes a side suit; a higher card of the led suit takes it too; another suit never.
  const struct {
    // Cards stand in play order, so the first one sets the suit to follow. In the third trick
    // hearts Seven leads, the Unter from seat 1 beats it, and the Ober from seat 2 beats both and
    // the hearts Ace. In the last one nobody follows suit or trumps, so the leader, seat 3, wins.
    std::vector<TCard> trick;
    int winner;
  } tricks[] = {
      {{played(A, 1, 2), played(S, 3, 3), played(Z, 1, 4), played(K, 2, 1)}, 3},
      {{played(Z, 1, 2), played(A, 1, 3), played(A, 2, 4), played(S, 1, 1)}, 3},
      {{played(S, 3, 4), played(U, 4, 1), played(O, 4, 2), played(A, 3, 3)}, 2},
      {{played(K, 2, 3), played(A, 1, 4), played(Z, 4, 1), played(N, 2, 2)}, 3},
  };
  for (const auto& t : tricks) EXPECT_EQ(schafkopfTrickWinner(hand(t.trick)), t.winner) << names(t.trick);

  const struct {
    const char* name;
    // An empty trick means the hand is to lead. The first two rows differ by one card of the
    // called suit: with three in hand only the Ace of that suit may be led, with four each of them
    // may.
    std::vector<TCard> hand, trick, legal;
  } cases[] = {
      // The called ace's holder with two more clubs may not lead them.
      {"ace with three clubs, leading", {k(A, 1), k(N, 1), k(S, 1), k(O, 2), k(K, 4)}, {}, {k(A, 1), k(O, 2), k(K, 4)}},
      {"ace with four clubs, leading", {k(A, 1), k(N, 1), k(S, 1), k(E, 1), k(K, 4)}, {}, {k(A, 1), k(N, 1), k(S, 1), k(E, 1), k(K, 4)}},
      {"clubs led, the ace must go", {k(A, 1), k(N, 1), k(O, 2)}, {played(K, 1, 2)}, {k(A, 1)}},
      {"void in the led suit: anything", {k(A, 1), k(O, 2), k(S, 3)}, {played(K, 4, 2)}, {k(A, 1), k(O, 2), k(S, 3)}},
      {"a trump led: trumps, the Ober among them", {k(O, 1), k(A, 3), k(A, 2)}, {played(S, 3, 2)}, {k(O, 1), k(A, 3)}},
      {"hearts Ober does not follow hearts as a suit", {k(O, 3), k(A, 2)}, {played(K, 2, 2)}, {k(A, 2)}},
  };
  for (const auto& c : cases) {
    THand out;
    schafkopfPlayableOf(hand(c.hand), hand(c.trick), out);
    std::vector<TCard> got;
    for (int i = 1; i <= out.anz; ++i) got.push_back(handAt(out, i));
    std::vector<TCard> want = c.legal;
    // Legal cards may come back in another order than listed, so both sides are sorted by the same
    // key first. Rank and suit are both below ten, so the key differs for different cards.
    auto key = [](TCard x) { return x.t * 10 + x.f; };
    std::sort(got.begin(), got.end(), [&](TCard a, TCard b) { return key(a) < key(b); });
    std::sort(want.begin(), want.end(), [&](TCard a, TCard b) { return key(a) < key(b); });
    EXPECT_EQ(names(got), names(want)) << c.name;
  }
}

// Calling needs a suit other than hearts and a plain card of that suit in hand. The last two rows
// use the same hand, so only the ownAce flag decides whether one's own Ace may be called.
TEST_F(SchafkopfRules, CallingAnAce) {
  const struct {
    const char* name;
    std::vector<TCard> hand;
    int suit;
    bool ownAce, callable;
  } cases[] = {
      {"a club without its ace", {k(S, 1), k(O, 2)}, 1, false, true},
      {"hearts are never called", {k(S, 3), k(O, 2)}, 3, false, false},
      {"the suit must be held", {k(S, 2), k(O, 2)}, 1, false, false},
      {"an Ober of the suit is a trump, not the suit", {k(O, 1), k(U, 1)}, 1, false, false},
      {"the own ace", {k(A, 4), k(N, 4)}, 4, false, false},
      {"the own ace with the silent solo", {k(A, 4), k(N, 4)}, 4, true, true},
  };
  for (const auto& c : cases) EXPECT_EQ(schafkopfMayCall(hand(c.hand), c.suit, c.ownAce), c.callable) << c.name;
}

// Covers the bidding rank, the texts built from a game, the reading of limits, and the end of a
// match.
TEST_F(SchafkopfRules, RanksNamesAndLimits) {
  EXPECT_GT(schafkopfBidRankOf(sgWenz, true), schafkopfBidRankOf(sgSolo, false));
  // The Tout flag is set here, yet the expected rank is 2, one above the Rufspiel.
  EXPECT_EQ(schafkopfBidRankOf(sgBettel, true), 2);
  EXPECT_EQ(schafkopfBidRankOf(sgSie, false), 13);
  EXPECT_EQ(schafkopfBidRankOf(sgRufspiel, false), 1);
  EXPECT_EQ(schafkopfBidRankOf(sgRamsch, false), 0);
  const struct {
    int type, suit;
    bool tout;
    const char* name;
  } names[] = {{sgSolo, 3, false, "Herz-Solo"}, {sgWenz, 0, true, "Wenz-Tout"}, {sgRufspiel, 1, false, "Kreuz-Rufspiel"},
               {sgFarbwenz, 4, false, "Karo-Wenz"}, {sgNone, 0, false, "Keins-Fehler"}, {sgBettel, 0, false, "Bettel"}};
  for (const auto& n : names) {
    TSchafkopfGame g{};
    g.type = static_cast<uint8_t>(n.type);
    g.suit = static_cast<uint8_t>(n.suit);
    g.tout = n.tout;
    EXPECT_EQ(schafkopfGameName(g), n.name);
  }
  // The bare type word differs from the name of a declared game: a Solo in suit 3 is "Herz-Solo",
  // its type is "Farbsolo".
  EXPECT_EQ(schafkopfTypeWord(sgSolo, false), "Farbsolo");
  // The leading number is the limit and the unit after it has no effect; the text without a number
  // gives 99999.
  const struct {
    const char* text;
    int32_t value;
  } limits[] = {{"200 Runden", 200}, {"1 Runde", 1}, {"Keine Grenze", 99999}, {"5 Punkte", 5}};
  for (const auto& l : limits) EXPECT_EQ(schafkopfParseLimit(l.text), l.value) << l.text;
  // The same text ends up as two different markers, 0 for points and 99999 for rounds, so the
  // points reader must convert what schafkopfParseLimit returns.
  schafkopfOptionsPage().pointsText = "Keine Grenze";
  schafkopfOptionsPage().roundsText = "Keine Grenze";
  schafkopfOptionsPage().tariffChoice = 4;
  schafkopfReadOptions();
  EXPECT_EQ(schafkopfRegion().options.pointsLimit, 0);
  EXPECT_EQ(schafkopfRegion().options.roundsLimit, 99999);
  // The stored tariff is looked up from the choice rather than copied: choice 4 means 5 cents.
  EXPECT_EQ(schafkopfRegion().options.tariff, 5);
  // A match without limits still ends with the score sheet's 200 games.
  cg.gs.gamesPlayed = 199;
  // Checked on both sides of the boundary, since 199 games must still allow another one.
  EXPECT_FALSE(schafkopfMatchOver());
  cg.gs.gamesPlayed = 200;
  EXPECT_TRUE(schafkopfMatchOver());
}

// Walks one top bid through changing hands and options. The steps build on each other: Sie stays
// switched off after it is first disabled, so the last checks turn on Tout alone.
TEST_F(SchafkopfRules, NothingHigherFollowsTheOptions) {
  TSchafkopfRegion& r = schafkopfRegion();
  schafkopfClearGame(r.topGame);
  r.topGame.type = sgSolo;
  r.topGame.tout = 1;  // rank 12: only a Sie outbids it
  EXPECT_TRUE(schafkopfNothingHigher());  // nobody holds all Ober and Unter
  // Seat 2 now holds all eight Ober and Unter, which makes a Sie possible, and its rank 13 beats
  // 12.
  coreServices().piles.setCards(2, hand({k(O, 1), k(O, 2), k(O, 3), k(O, 4), k(U, 1), k(U, 2), k(U, 3), k(U, 4)}));
  EXPECT_FALSE(schafkopfNothingHigher());
  r.options.allowSie = 0;
  EXPECT_TRUE(schafkopfNothingHigher());
  r.topGame.tout = 0;  // a Solo: its Tout form and the Tout Wenz outbid it
  EXPECT_FALSE(schafkopfNothingHigher());
  // With Tout off as well, no bid above the plain Solo remains, although a plain Wenz is still a
  // game one could play.
  r.options.allowTout = 0;
  EXPECT_TRUE(schafkopfNothingHigher());
}

// ---- The tariff -------------------------------------------------------------------------------

class SchafkopfTariff : public SchafkopfRules {
 protected:
  // The won cards: the declarer's party takes cards worth `augen` (its seats
  // share them), the others the rest; `all` gives the party every card.
  void deal(const std::vector<int>& party, int augen, bool all = false) {
    // Builds the piles of won cards for a wanted point total. It must run after game, because the
    // parties written at the end depend on the declared type.
    std::vector<TCard> cards;
    for (int r = 8; r >= 1; --r)
      for (int s = 1; s <= 4; ++s) cards.push_back(k(r, s));
    // Highest points first, so that the greedy choice below fills up with small cards. For 61 it
    // takes four Aces (44), one Ten (54), one King (58) and one Ober (61), passing over each card
    // that would exceed the total.
    std::stable_sort(cards.begin(), cards.end(),
                     [](TCard a, TCard b) { return schafkopfCardPoints(a) > schafkopfCardPoints(b); });
    std::vector<TCard> mine, theirs;
    int sum = 0;
    for (TCard c : cards) {
      const int p = schafkopfCardPoints(c);
      // Cards without points go to the other side at first; they are the reserve for evening out
      // the tricks. With all set, augen is not used.
      if (all || (p > 0 && sum + p <= augen)) {
        mine.push_back(c);
        sum += p;
      } else {
        theirs.push_back(c);
      }
    }
    // A greedy choice need not reach an arbitrary total, so a new case with an unreachable number
    // stops here instead of scoring wrong cards. ASSERT_TRUE requires a function returning void,
    // as this one does.
    ASSERT_TRUE(all || sum == augen);
    // Fill both sides to whole tricks with the blank cards.
    while (!all && mine.size() % 4 != 0 && !theirs.empty()) {
      // For 95 points the party has four Aces, four Tens, two Kings and an Ober, eleven cards; one
      // blank makes twelve. The other side then has twenty, also whole tricks.
      auto blank = std::find_if(theirs.begin(), theirs.end(), [](TCard c) { return schafkopfCardPoints(c) == 0; });
      if (blank == theirs.end()) break;
      mine.push_back(*blank);
      theirs.erase(blank);
    }
    std::vector<int> others;
    for (int s = 1; s <= 4; ++s)
      if (std::find(party.begin(), party.end(), s) == party.end()) others.push_back(s);
    std::vector<std::vector<TCard>> piles(5);
    // Cards go round the party's seats in turn. Only the party's total is made of whole tricks:
    // twelve cards for two seats are six each.
    for (size_t i = 0; i < mine.size(); ++i) piles[party[i % party.size()]].push_back(mine[i]);
    for (size_t i = 0; i < theirs.size(); ++i) piles[others[i % others.size()]].push_back(theirs[i]);
    for (int s = 1; s <= 4; ++s) coreServices().piles.setCards(s + kSchafkopfWonBase, hand(piles[s]));
    TSchafkopfRegion& r = schafkopfRegion();
    for (int s = 1; s <= 4; ++s) {
      const bool in = std::find(party.begin(), party.end(), s) != party.end();
      // The parties are written into view 0 by hand, as no play has revealed them. A Ramsch has
      // none, so its seats get kPartyNone.
      beliefOf(r.partyView[0], s) = r.currentGame.type == sgRamsch ? kPartyNone : in ? kPartyDeclarer : kPartyOther;
    }
  }
  // Fetches the result through the gameOver observer, which stores it in seen while
  // schafkopfBuildResult runs. Declaring seen before the scope object keeps it alive for as long
  // as the observer refers to it.
  TGameResult score() {
    TGameResult seen;
    TGameObserver watch;
    watch.gameOver = [&](const TGameResult& res, bool) { seen = res; };
    const TGameObserverScope watching(std::move(watch));
    schafkopfBuildResult();
    return seen;
  }
  // Declares the game and clears what an earlier case may have left: doubling, the silent solo and
  // the Laufende. Values a case needs must therefore be set after this call.
  void game(int type, int suit, int declarer, bool tout = false) {
    declare(type, suit, tout);
    TSchafkopfRegion& r = schafkopfRegion();
    r.declarer = r.soloist = declarer;
    r.doubling = 0;
    r.silentSolo = 0;
    for (int s = 1; s <= 4; ++s) r.seats[s].laufende = 0;
  }
};

// Each row gives the whole calculation: the value grows step by step as in the sheet text, then
// each loser pays it and the winners share the sum.
TEST_F(SchafkopfTariff, WorkedValues) {
  const struct {
    const char* name;
    int type, suit;
    bool tout;
    std::vector<int> party;
    int augen;
    bool all;
    int laufende, doubling;
    // Indexed by seat, with entry 0 unused. A soloist settles with three opponents: a Solo worth 2
    // with two Laufende becomes 4, so the winner gets 12 and the others lose 4 each. The Sie goes
    // 2, 4 with Schwarz, then 16, which makes 48.
    int points[5];
    const char* sheet;
  } cases[] = {
      {"Rufspiel won with Schneider", sgRufspiel, 1, false, {1, 3}, 95, false, 0, 0, {0, 2, -2, 2, -2},
       "Kreuz-Rufspiel (gewonnen) 1 - Schneider 2"},
      {"Rufspiel lost with 60", sgRufspiel, 2, false, {2, 4}, 60, false, 0, 0, {0, 1, -1, 1, -1},
       "Pik-Rufspiel (verloren) 1"},
      {"Rufspiel won with 61", sgRufspiel, 2, false, {2, 4}, 61, false, 0, 0, {0, -1, 1, -1, 1},
       "Pik-Rufspiel (gewonnen) 1"},
      {"Rufspiel Schwarz", sgRufspiel, 1, false, {1, 3}, 120, true, 0, 0, {0, 3, -3, 3, -3},
       "Kreuz-Rufspiel (gewonnen) 1 - Schwarz 3"},
      {"Rufspiel with three Laufende, Kontra and Re", sgRufspiel, 4, false, {1, 2}, 70, false, 3, 2,
       {0, 16, 16, -16, -16}, "Karo-Rufspiel (gewonnen) 1 - Laufende 4 - Kontra 8 - Re 16"},
      {"Solo lost", sgSolo, 3, false, {1}, 50, false, 0, 0, {0, -6, 2, 2, 2}, "Herz-Solo (verloren) 2"},
      {"Solo with two Laufende", sgSolo, 3, false, {2}, 70, false, 2, 0, {0, -4, 12, -4, -4},
       "Herz-Solo (gewonnen) 2 - Laufende 4"},
      {"Wenz with two Laufende counts none", sgWenz, 0, false, {3}, 70, false, 2, 0, {0, -2, -2, 6, -2},
       "Wenz (gewonnen) 2"},
      {"Wenz-Tout won", sgWenz, 0, true, {1}, 120, true, 0, 0, {0, 12, -4, -4, -4}, "Wenz-Tout (gewonnen) 2 - Tout 4"},
      {"Sie won Schwarz", sgSie, 0, false, {4}, 120, true, 0, 0, {0, -16, -16, -16, 48},
       "Sie (gewonnen) 2 - Schwarz 4 - Sie (x4) 16"},
  };
  for (const auto& c : cases) {
    // The first seat in party is the declarer; a second one is the partner in a Rufspiel.
    game(c.type, c.suit, c.party[0], c.tout);
    schafkopfRegion().options.countLaufende = 1;
    // Set on the declarer's seat directly, since no cards are dealt out for counting here.
    schafkopfRegion().seats[c.party[0]].laufende = c.laufende;
    schafkopfRegion().doubling = c.doubling;
    deal(c.party, c.augen, c.all);
    const TGameResult res = score();
    int sum = 0;
    for (int s = 1; s <= 4; ++s) {
      EXPECT_EQ(res.points[s], c.points[s]) << c.name << " seat " << s;
      sum += res.points[s];
    }
    // Points only change hands between the seats, so a sum other than zero means a wrong share.
    EXPECT_EQ(sum, 0) << c.name;
    EXPECT_EQ(res.sheetText, c.sheet) << c.name;
  }
}

TEST_F(SchafkopfTariff, BettelRamschAndNoGame) {
  // A Bettel with Kontra: 6, the soloist times three.
  game(sgBettel, 0, 2);
  schafkopfRegion().doubling = 1;
  deal({1, 3, 4}, 120, true);
  // deal has just marked seats 1, 3 and 4, who took the cards, as the declarer's party. For a
  // Bettel that is the wrong way round, so the views are rewritten before scoring.
  for (int s = 1; s <= 4; ++s) beliefOf(schafkopfRegion().partyView[0], s) = s == 2 ? kPartyDeclarer : kPartyOther;
  TGameResult res = score();
  // The basic 3 is doubled to 6 by Kontra, and seat 2 collects it from three opponents.
  EXPECT_EQ(res.points[2], 18);
  EXPECT_EQ(res.points[1], -6);
  EXPECT_EQ(res.sheetText, "Bettel 3 - Kontra 6");
  EXPECT_EQ(res.resultText.substr(0, res.resultText.find('\r')), "P2 gewinnt den Bettel.");
  // The Ramsch: the most Augen lose 6, everybody else wins 2.
  game(sgRamsch, 0, 0);
  // Here the party argument only says who takes the 70 points; the remaining 50 are spread over
  // seats 1, 2 and 4.
  deal({3}, 70);
  res = score();
  EXPECT_EQ(res.points[3], -6);
  EXPECT_EQ(res.points[1] + res.points[2] + res.points[4], 6);
  EXPECT_EQ(res.sheetText, "Ramsch 70");
  // Equal values: the later seat loses.
  game(sgRamsch, 0, 0);
  // Seats 2 and 4 get identical cards worth 11 points each, and the other two piles are emptied,
  // so the tie is between these two alone.
  coreServices().piles.setCards(8, hand({k(A, 1), k(S, 1), k(E, 1), k(N, 1)}));
  coreServices().piles.setCards(10, hand({k(A, 1), k(S, 1), k(E, 1), k(N, 1)}));
  coreServices().piles.setCards(7, hand({}));
  coreServices().piles.setCards(9, hand({}));
  res = score();
  EXPECT_EQ(res.points[4], -6);
  // No game: every card still in the hands.
  for (int s = 1; s <= 4; ++s) {
    // Piles 1..4 are the hands; each seat receives one complete suit, eight cards.
    std::vector<TCard> h;
    for (int r = 1; r <= 8; ++r) h.push_back(k(r, s));
    coreServices().piles.setCards(s, hand(h));
  }
  game(sgNone, 0, 0);
  res = score();
  EXPECT_EQ(res.sheetText, "Kein Spiel");
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(res.points[s], 0);
}

TEST_F(SchafkopfTariff, LaufendeAreCountedInTheDeclaredGamesOrder) {
  // Seat 1 holds the two top Ober and the clubs Unter, seat 3 (the called ace) the spades Ober.
  for (int s = 1; s <= 4; ++s) coreServices().piles.setCards(s, hand({}));
  // For a Rufspiel on suit 2 seat 3 is the partner through its Ace. The top trumps are then two
  // Ober at seat 1, one at seat 3 and the fourth at seat 4, which ends the run at three.
  coreServices().piles.setCards(1, hand({k(O, 1), k(O, 2), k(U, 1), k(S, 2)}));
  coreServices().piles.setCards(2, hand({k(U, 2), k(A, 4), k(Z, 4), k(K, 4)}));
  coreServices().piles.setCards(3, hand({k(O, 3), k(A, 2), k(N, 4), k(E, 4)}));
  coreServices().piles.setCards(4, hand({k(O, 4), k(S, 4), k(K, 1), k(A, 1)}));
  TSchafkopfRegion& r = schafkopfRegion();
  // Seat 1 holds the highest bid and so becomes the declarer whose count is checked.
  r.topSeat = 1;
  TSchafkopfGame g{};
  g.type = sgRufspiel;
  g.suit = 2;
  // The order is set first: under "no game" the hearts Ober would not be a top card for the party.
  declare(sgWenz, 0);
  schafkopfStartGame(g);
  EXPECT_EQ(r.seats[1].laufende, 3);  // Ober of clubs, spades, hearts
  g.type = sgWenz;
  g.suit = 0;
  // The previous order is again a wrong one on purpose. Counting by it would begin with seat 1's
  // two Ober, while in a Wenz the second Unter already lies with seat 2 and ends the run at one.
  declare(sgRufspiel, 1);
  schafkopfStartGame(g);
  EXPECT_EQ(r.seats[1].laufende, 1);  // the clubs Unter only
}

}  // namespace

namespace {

// The badges beside the declarer's marker: the declared suit (never a
// Rufspiel's called suit) and Tout; while bidding the highest bid stands.
TEST_F(SchafkopfRules, DeclarerBadges) {
  const TGameModule* m = gameModule(gkSchafkopf);
  // A fatal check, because the lambda below calls through this pointer.
  ASSERT_TRUE(m && m->seatBadges);
  // Writes the badges as text in display order, so one comparison covers their number, kind, suit
  // and sequence.
  const auto pictures = [&](int seat) {
    std::string s;
    const TSeatBadges b = m->seatBadges(seat);
    for (int i = 0; i < b.count; ++i)
      s += b.badge[i].picture == bpSuit ? "suit" + std::to_string(b.badge[i].suit) + " " : "tout ";
    return s;
  };
  TSchafkopfRegion& r = schafkopfRegion();
  struct Case {
    int type, suit;
    bool tout;
    std::string declarer;
  } cases[] = {
      {sgRufspiel, 2, false, ""},
      {sgSolo, 3, false, "suit3 "},
      {sgSolo, 1, true, "suit1 tout "},
      {sgWenz, 0, true, "tout "},
      {sgFarbwenz, 4, false, "suit4 "},
      {sgRamsch, 0, false, ""},
  };
  for (const Case& c : cases) {
    declare(c.type, c.suit, c.tout);
    // Set after declare and tested from three sides: the declarer has the badges, another seat and
    // seat 0 have none.
    r.declarer = 2;
    EXPECT_EQ(pictures(2), c.declarer) << "type " << c.type;
    EXPECT_EQ(pictures(1), "") << "type " << c.type;
    EXPECT_EQ(pictures(0), "");
  }
  // Bidding: the top bid and its seat, not the (empty) game being played.
  cg.gs.phase = kSchafkopfBidding;
  // The current game is emptied and the declarer removed, so a badge at seat 3 can only come from
  // topGame and topSeat.
  schafkopfClearGame(r.currentGame);
  r.declarer = 0;
  r.topSeat = 3;
  r.topGame.type = sgSolo;
  r.topGame.suit = 2;
  r.topGame.tout = 0;
  EXPECT_EQ(pictures(3), "suit2 ");
  EXPECT_EQ(pictures(2), "");
  cg.gs.phase = phPlay;
  // The top bid is still stored, but outside the bidding phase it no longer counts.
  EXPECT_EQ(pictures(3), "");
}

}  // namespace

namespace {

// The hints of the questions every game type asks (the card, Kontra, Re)
// are shown in a Ramsch or a Solo too: what they say of the called suit and
// its Ace holds only in a Rufspiel and must say so.
TEST(SchafkopfHints, CalledAceOnlyWithinTheRufspiel) {
  auto hints = std::make_unique<THelpContainer>();
  ASSERT_TRUE(hints->loadFile("schafkopfi"));
  for (int question : {kSkAskCard, kSkAskKontra, kSkAskRe}) {
    const std::string& text = hints->getChapter(question).text;
    ASSERT_FALSE(text.empty()) << question;
    size_t start = 0;
    while (start < text.size()) {
      // Cuts the text at sentence marks. A last sentence without one runs to the end of the text;
      // start then passes the size and the loop stops.
      size_t end = text.find_first_of(".!?", start);
      if (end == std::string::npos) end = text.size();
      const std::string sentence = text.substr(start, end - start);
      // The search is for part of a word, so inflected forms such as "gerufene" are caught too.
      // The sentence itself must name the Rufspiel; a mention in the sentence before is not
      // enough.
      if (sentence.find("gerufen") != std::string::npos) {
        EXPECT_NE(sentence.find("Rufspiel"), std::string::npos) << question << ":" << sentence;
      }
      start = end + 1;
    }
  }
}

}  // namespace
