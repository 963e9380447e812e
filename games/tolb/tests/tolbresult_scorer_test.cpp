// The program's results against the second scorer of tolbscorer.h: a table of
// hand-made games, then many random finished games played straight into the
// table state.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "games/tolb/tests/tolbresult_fixture.h"
#include "platform/rng.h"

namespace tolbtest {
namespace {

// compare() works on whatever game is in the table, so both the hand-made and the random games can
// use it. It runs the program's result step and checks the sheet, the game record and the recorded
// errors and messages against the second scorer.
class TolbScorer : public TolbResultTest {
 protected:
  // Scores the game in the table both ways; the sheet must hold the scorer's points.
  void compare(const std::string& name) {
    // The deal has to be read and scored before finish(), because the result step changes the
    // table: it hands out given-up cards and can replace the game type and the declarer. Below, d
    // still tells what was played and tolbGame() what the program made of it.
    const TolbDeal d = tolbDealFromState();
    const TolbScore want = scoreTolb(d);
    finish();
    SCOPED_TRACE(name);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(sheet(s), want.seatPoints[s]) << "seat " << s;
    EXPECT_EQ(tolbGame().points, want.gamePoints);
    EXPECT_EQ(bool(tolbGame().won), want.won);
    // A Ramsch has no declarer while it is played; the result step enters the loser there, so the
    // seat itself is compared.
    if (d.gameType == tgRamsch) {
      EXPECT_EQ(tolbGame().declarer, want.declarer);
    } else if (d.gameType != tgAllPassed) {
      // An overbid shows as a game type that was something else before and is tgNone afterwards. A
      // deal that began as tgNone gives false here, so the scorer must not call it overbid either.
      EXPECT_EQ(tolbGame().gameType == tgNone && d.gameType != tgNone, want.overbid);
      EXPECT_EQ(tolbGame().declarerAugen, want.declarerAugen);
      EXPECT_EQ(tolbGame().defenderAugen, want.defenderAugen);
      if (!want.overbid && d.gameType != tgNone) {
        EXPECT_EQ(tolbGame().level, want.level);
      }
    }
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(messages.texts.empty());
  }
};

TEST_F(TolbScorer, AgreesOnHandMadeGames) {
  struct Case {
    const char* name;
    TolbDeal deal;
  };
  // The deal is taken by value and returned changed, so one base deal can serve many rows without
  // one row's options reaching the next.
  auto with = [](TolbDeal d, auto change) {
    change(d);
    return d;
  };
  const TolbDeal grand = game(tgGrand, 2, "CJ SJ CA C10 SA S10 HA H10 DK DQ", "CA C10 SA S10 HA H10 DK DQ CJ");
  const TolbDeal hearts = game(tgHearts, 1, "CJ HA H10 HK HQ H9 CA C10 SA S10", "CJ HA H10 HK HQ H9 CA C10 SA S10 DA");
  // The declarer's tricks hold 11 + 10 + 3 = 24 Augen, well short of a majority.
  const TolbDeal lostSpades = game(tgSpades, 3, "SJ S7 S8 C7 C8 C9 H7 H8 H9 D7", "SA S10 CQ");
  TolbDeal schwarz = game(tgClubs, 1, "CJ SJ HJ DJ CA C10 CK CQ C9 SA", kDeck, "D7 D8");
  schwarz.tricks[2] = schwarz.tricks[3] = THand{};
  // The declarer was given the whole deck, so the widow's D7 and D8 must come out of his tricks
  // again; otherwise those two cards would be in the table twice.
  handsubhand(schwarz.tricks[1], schwarz.widow);
  TolbDeal sweep = ramsch("", "", "");
  sweep.tricks[3] = deckWithout({&sweep.widow});
  sweep.lastTrickWinner = 3;
  const Case cases[] = {
      {"grand", grand},
      {"grand hand, tournament", with(grand, [](TolbDeal& d) { d.hand = true; d.scoring = 2; })},
      {"grand, grand 20, Bock, Kontra to Hirsch",
       with(grand, [](TolbDeal& d) { d.grand20 = true; d.bockGame = true; d.kontraOn = true; d.kontra = 4; })},
      {"Kontra without the option", with(grand, [](TolbDeal& d) { d.kontra = 2; })},
      {"hearts Schneider reached, Spitze, Rum", with(hearts, [](TolbDeal& d) { d.spitze = true; d.rum = true; })},
      {"hearts hand, Schneider announced", with(hearts, [](TolbDeal& d) { d.hand = true; d.level = 2; })},
      {"hearts hand ouvert lost by a defender trick", with(hearts, [](TolbDeal& d) { d.hand = true; d.level = 5; })},
      {"spades lost, minus only", with(lostSpades, [](TolbDeal& d) { d.scoring = 3; })},
      {"spades lost, plus only", with(lostSpades, [](TolbDeal& d) { d.scoring = 4; })},
      {"spades overbid", with(lostSpades, [](TolbDeal& d) { d.bid = 99; })},
      {"spades Spitze lost", with(lostSpades, [](TolbDeal& d) { d.spitze = d.spitzeLost = d.earlyLoss = true; })},
      {"clubs Schwarz", schwarz},
      {"clubs Schwarz, Hand", with(schwarz, [](TolbDeal& d) { d.hand = true; })},
      {"clubs Schwarz announced", with(schwarz, [](TolbDeal& d) { d.hand = true; d.level = 4; d.bid = 216; })},
      {"Null hand", with(game(tgNull, 2, "C7 C8 C9 S7 S8 S9 H7 H8 H9 D7", ""), [](TolbDeal& d) { d.hand = true; })},
      {"Null ouvert lost", with(game(tgNull, 1, "C7 C8 C9 S7 S8 S9 H7 H8 H9 D7", "CA"),
                                [](TolbDeal& d) { d.level = 5; d.earlyLoss = true; })},
      {"Null overbid", with(game(tgNull, 1, "C7 C8 C9 S7 S8 S9 H7 H8 H9 D7", ""), [](TolbDeal& d) { d.bid = 24; })},
      {"no game over Null order", with(game(tgNone, 3, "C7", ""), [](TolbDeal& d) { d.orderType = tgNull; d.bid = 50; })},
      {"no game over Grand order", with(game(tgNone, 3, "C7", ""), [](TolbDeal& d) { d.orderType = tgGrand; d.bid = 50; })},
      {"declarer gives up", with(grand, [](TolbDeal& d) { d.giveUpSeat = 2; })},
      {"defender gives up", with(grand, [](TolbDeal& d) { d.giveUpSeat = 3; })},
      {"defender's wrong card", with(lostSpades, [](TolbDeal& d) { d.wrongPlaySeat = 1; })},
      {"Ramsch sweep", sweep},
      {"Ramsch Durchmarsch", with(sweep, [](TolbDeal& d) { d.durchmarsch = true; d.pushRamsch = true; d.pushCount = 3; })},
      {"Ramsch Jungfrau said", with(sweep, [](TolbDeal& d) { d.jungfrauSaid[1] = d.jungfrauSaid[2] = true; })},
      {"Ramsch Jungfrau broken",
       with(ramsch("CA", "C10 SA", "S10"), [](TolbDeal& d) { d.jungfrauSaid[2] = true; d.jungfrauBrokenBy = 2; })},
      {"Ramsch widow to the most Augen",
       with(ramsch("CA C10", "SA", "S10 HA", "DA D10"), [](TolbDeal& d) { d.widowToMostAugen = true; })},
  };
  for (const Case& c : cases) {
    // compare() reads the deal back from the table and not from the row, so each row has to be
    // installed first. install() also rewrites the options that the rows vary.
    install(c.deal);
    compare(c.name);
  }
}

// ---- Random finished games -----------------------------------------------------

// Puts a hand on a seat's pile, card records and hand list.
void putHand(int seat, const THand& h) {
  TSpieler& p = pileAt(seat);
  p.hand = h;
  handtopile(p);
  piletohand(p);
}

// Bids are drawn from this list without regard to the cards, so many exceed what the game is
// worth. That supplies the overbid games the final counts ask for.
const int32_t kBids[] = {18, 20, 22, 23, 24, 27, 30, 33, 35, 36, 40, 44, 45, 46, 48, 50, 54, 55, 59, 60,
                         63, 66, 70, 72, 77, 80, 81, 84, 88, 90, 96, 99, 100, 108, 110, 117, 120, 144};

// Plays a random game straight into the table: a shuffled deal, a random
// contract and options, then tricks of one random card per seat won by a
// random seat (or always the same seat), with the early ends of the rules:
// giving up, a wrong card, the Null declarer's first trick, the defenders'
// first trick against Schwarz announced or ouvert, a lost Spitze, a broken
// Jungfrau. Returns a short description for failure messages.
std::string playRandomGame(kt::RandomStream& rng) {
  // True once in n draws on average; below(n) is used throughout as a number from 0 to n - 1.
  auto chance = [&](int n) { return rng.below(n) == 0; };
  TTolbGame& g = tolbGame();
  TTolbImage& st = tolbState();
  // The records are replaced whole, because flags such as earlyLoss, spitzeLost or giveUpSeat are
  // set below only when their event happens and would otherwise survive from the previous game.
  g = TTolbGame{};
  st = TTolbImage{};
  tolbTransient() = TTolbTransient{};
  for (int p = 1; p <= 17; ++p) pileAt(p) = TSpieler{};

  TTolbOptions& o = tolbOptions();
  o.scoring = 1 + rng.below(4);
  o.grand20 = chance(3);
  o.grandBase = o.grand20 ? 20 : 24;
  o.kontraOn = chance(2);
  o.bockRamschOn = chance(2);
  tolbRegion().specialGame.set(chance(3) ? "B" : "");
  o.durchmarsch = chance(2);
  o.widowToMostAugen = chance(2);
  // Each random game starts from a count of zero games played, so a list this long keeps the end
  // of the match out of the comparison.
  o.listLength = 999;

  THand deck = hand(kDeck);
  // Fisher-Yates shuffle from the top: position i swaps with one of 1 to i, itself included, so
  // each order of the cards is equally likely.
  for (int i = deck.anz; i > 1; --i) std::swap(handAt(deck, i), handAt(deck, 1 + rng.below(i)));
  THand hands[4] = {};
  for (int s = 1; s <= 3; ++s) {
    // Seat 2, for example, skips 10 cards and takes the next 10, positions 11 to 20. Positions 31
    // and 32 remain for the widow.
    hands[s] = front(back(deck, 10 * (s - 1)), 10);
    st.dealtHands[s - 1] = hands[s];
  }
  st.dealtWidow = st.widowCards = back(deck, 30);

  // Out of 100 rolls, 6 are all passed, 8 no game, 20 Ramsch, 14 Null, 12 Grand and the remaining
  // 40 one of the four suits.
  const int roll = rng.below(100);
  const int type = roll < 6 ? tgAllPassed : roll < 14 ? tgNone : roll < 34 ? tgRamsch : roll < 48 ? tgNull
                 : roll < 60 ? tgGrand : 1 + rng.below(4);
  g.gameType = type;
  tolbContract().orderType = type;
  const int decl = type == tgRamsch || type == tgAllPassed ? 1 : 1 + rng.below(3);
  g.declarer = tolbContract().declarer = decl;
  std::ostringstream what;
  what << "type " << type << " declarer " << decl;
  if (type == tgAllPassed) {
    for (int s = 1; s <= 3; ++s) putHand(s, hands[s]);
    return what.str();
  }

  if (type == tgRamsch) {
    g.ramsch = 1;
    g.pushRamsch = chance(2);
    g.pushCount = g.pushRamsch ? rng.below(4) : 0;
    for (int s = 1; s <= 3; ++s) jungfrauSaidOf(g, s) = g.pushRamsch && chance(4);
  } else {
    bidOf(g, decl) = g.bidReached = kBids[rng.below(int(std::size(kBids)))];
    g.hand = chance(3);
    if (!g.hand) {
      // The declarer takes the widow and lays two cards away.
      handaddhand(hands[decl], st.widowCards);
      st.widowCards = THand{};
      // The first card is drawn from twelve and the second from eleven. dealtHands was stored
      // earlier, so it still shows the ten cards as dealt.
      for (int i = 0; i < 2; ++i) handaddk(st.widowCards, handdelat(hands[decl], 1 + rng.below(hands[decl].anz)));
      g.widowShown = chance(4);
    }
    if (type == tgNull) g.level = chance(2) ? tlOuvert : tlNormal;
    if (type != tgNull && type != tgNone && g.hand) {
      // Announcements need Hand. tlNormal fills three of the six places, so half of the Hand games
      // stay without one.
      const uint8_t levels[] = {tlNormal, tlNormal, tlNormal, tlSchneiderAnnounced, tlSchwarzAnnounced, tlOuvert};
      g.level = levels[rng.below(6)];
    }
    if (type != tgNull && type != tgNone) g.spitze = chance(4);
    g.kontra = rng.below(5);
    if (type == tgNone) {
      // No game declared: nothing is played; the card order is the evaluated type.
      const int orders[] = {1, 2, 3, 4, tgNull, tgGrand};
      tolbContract().orderType = orders[rng.below(6)];
      for (int s = 1; s <= 3; ++s) putHand(s, hands[s]);
      what << " no game, order " << tolbContract().orderType;
      return what.str();
    }
  }
  what << " hand " << int(g.hand) << " level " << int(g.level);

  // The tricks.
  const int sweeper = chance(6) ? 1 + rng.below(3) : 0;
  int leader = 1 + rng.below(3);
  bool over = false;
  for (int t = 1; t <= 10 && !over; ++t) {
    st.trickList = THand{};
    int seat = leader;
    for (int k = 0; k < 3; ++k, seat = seat % 3 + 1) {
      // Giving up is drawn before the seat plays, so its hand is still complete and the current
      // trick holds zero to two cards. The break leaves only the seat loop; over ends the trick
      // loop.
      if (type != tgRamsch && chance(60)) {
        tolbTransient().giveUpSeat = seat;
        tolbAkspieler() = seat;
        st.earlyLoss = type == tgNull && seat == decl;
        what << " gives up " << seat << " in trick " << t;
        over = true;
        break;
      }
      TCard c = handdelat(hands[seat], 1 + rng.below(hands[seat].anz));
      c.nr = uint16_t(seat);
      handaddk(st.trickList, c);
      // The wrong card is already in the trick at this point, so it belongs to the cards still
      // out.
      if (chance(80)) {
        tolbTransient().wrongPlaySeat = seat;
        st.earlyLoss = type == tgNull && seat == decl;
        what << " wrong card " << seat << " in trick " << t;
        over = true;
        break;
      }
    }
    // A broken-off trick stays in trickList and is credited to nobody here; sharing it out is left
    // to the result step.
    if (over) break;
    const int winner = sweeper ? sweeper : 1 + rng.below(3);
    handaddhand(st.seatWon[winner - 1], st.trickList);
    // The same three cards are recorded per seat, per side and in playedCards. The card count in
    // the test adds only the per-seat piles, or it would count them several times.
    handaddhand(winner == decl ? st.declarerWon : st.defendersWon, st.trickList);
    handaddhand(st.playedCards, st.trickList);
    st.trickList = THand{};
    noTrickYetOf(g, winner) = 0;
    tolbAkspieler() = leader = winner;
    // The early ends checked before the next lead.
    if (type == tgRamsch && jungfrauSaidOf(g, winner) && !g.jungfrauBrokenBy) {
      g.jungfrauBrokenBy = winner;
      over = true;
    } else if (type == tgNull && winner == decl) {
      st.earlyLoss = 1;
      over = true;
    } else if (type != tgNull && type != tgRamsch && g.level >= tlSchwarzAnnounced && winner != decl) {
      st.earlyLoss = 1;
      over = true;
    } else if (g.spitze && t < 10 && chance(8)) {
      g.spitzeLost = 1;
      st.earlyLoss = 1;
      over = true;
    }
    if (over) what << " ended after trick " << t;
  }
  for (int s = 1; s <= 3; ++s) {
    if (!st.seatWon[s - 1].anz) noTrickYetOf(g, s) = 1;
    putHand(s, hands[s]);
  }
  return what.str();
}

TEST_F(TolbScorer, AgreesOnRandomFinishedGames) {
  kt::seedRandom(20261212);
  kt::RandomStream& rng = kt::gameRandom();
  int ramsch = 0, lostEarly = 0, overbid = 0, won = 0;
  for (int i = 0; i < 3000; ++i) {
    cg.gs.gamesPlayed = 0;
    const std::string what = "game " + std::to_string(i) + ": " + playRandomGame(rng);
    // Every card is somewhere: tricks, the widow, the current trick or a hand.
    THand all = tolbState().widowCards;
    for (int s = 1; s <= 3; ++s) handaddhand(all, tolbState().seatWon[s - 1]);
    handaddhand(all, tolbState().trickList);
    for (int s = 1; s <= 3; ++s) handaddhand(all, pileAt(s).hand);
    ASSERT_EQ(all.anz, 32) << what;
    ASSERT_EQ(augenOf(all), 120) << what;

    // Kept because an overbid game has tgNone as its type once compare() has run; the overbid
    // count below needs both values.
    const int type = tolbGame().gameType;
    compare(what);
    // Stops at the first game that differs, so its description is not buried under the reports of
    // later games.
    if (HasFailure()) break;
    ramsch += type == tgRamsch;
    lostEarly += tolbState().earlyLoss;
    overbid += type != tgNone && tolbGame().gameType == tgNone;
    won += tolbGame().won;
  }
  // The random games reach the paths that matter.
  EXPECT_GT(ramsch, 300);
  EXPECT_GT(lostEarly, 100);
  EXPECT_GT(overbid, 100);
  EXPECT_GT(won, 300);
}

}  // namespace
}  // namespace tolbtest
