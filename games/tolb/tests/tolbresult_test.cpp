/*
 * Checks what the program makes of a finished Tolb game: sentences, score-sheet row, points,
 * tallies, Bock list, status line and highscores. Most tests describe a game as a TolbDeal, write
 * it into the table with install(), run finish() and then compare the returned result with the
 * shared game state and the sheet. Because install() overwrites part of the options and the phase,
 * tests that need other values set them after it. Expected texts are built from echoed keys, so
 * they pin order, blanks and numbers rather than shipped wording. The highscore tests work on the
 * seat balance directly and keep their list in a temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/highscores.h"
#include "games/tolb/tests/tolbresult_fixture.h"
#include "platform/text.h"

namespace tolbtest {
namespace {


// Grand Hand of Bert with two matadors (clubs and spades jack, not hearts).
TolbDeal grandHand() {
  // The tricks hold 63 Augen in aces and tens plus DK, DQ and CJ for 4 + 3 + 2, together 72: a
  // majority, but below the 90 for Schneider. The tests below rely on both facts.
  TolbDeal d = game(tgGrand, 2, "CJ SJ CA C10 SA S10 HA H10 DK DQ", "CA C10 SA S10 HA H10 DK DQ CJ");
  d.hand = true;
  d.bid = 48;
  return d;
}

using TolbResult = TolbResultTest;

TEST_F(TolbResult, GrandHandWithTwoIsWorthNinetySix) {
  const TolbDeal d = grandHand();
  install(d);
  const TGameResult r = finish();
  const std::string desc = "<f_tolb_mit>2 <f_tolb_spiel>3 <f_tolb_hand>4 <f_tolb_mal>Grand <f_tolb_ergibt>96";
  EXPECT_EQ(r.resultText, "Bert <f_dialog_gewinntmit>72<f_tolb_augen>.\r\r" + desc + ".");
  EXPECT_EQ(r.sheetText, desc);
  EXPECT_EQ(r.winner, 2);
  EXPECT_EQ(r.extra1, 1);   // majority
  EXPECT_EQ(r.extra2, 72);  // the declarer's Augen
  EXPECT_EQ(tolbGame().points, 96);
  EXPECT_EQ(tolbGame().multiplier, 4);
  EXPECT_TRUE(tolbGame().won);
  EXPECT_EQ(sheet(1), 0);
  EXPECT_EQ(sheet(2), 96);
  EXPECT_EQ(sheet(3), 0);
  EXPECT_EQ(scoreDescription(cg.gs, 1), desc);
  // A won Grand is counted in tally 3, while the lost one in CommonEndOfTheTexts goes to tally 4.
  // Null games have tallies 1 and 2.
  EXPECT_EQ(tolbTally(3), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TolbResult, WinnerSentenceHasOneBlankBetweenNameAndVerb) {
  // The shipped "gewinnt mit" starts with a blank, "verliert mit" does not.
  tolbEnv().fragment = [](std::string_view key) -> std::string {
    if (key == "f_dialog_gewinntmit") return " gewinnt mit ";
    if (key == "f_dialog_verliertmit") return "verliert mit ";
    if (key == "f_tolb_augen") return " Augen";
    return "<" + std::string(key) + ">";
  };
  // The texts are read from the fragments at this call. SetUp() already filled them with echoed
  // keys, so the new function would have no effect on them without it.
  tolbInitTexts();
  install(grandHand());
  // 27 characters reach exactly to the first line break, so a doubled or missing blank anywhere in
  // the sentence shows up.
  EXPECT_EQ(finish().resultText.substr(0, 27), "Bert gewinnt mit 72 Augen.\r");
  TolbDeal lost = game(tgGrand, 2, "CJ SJ CA C10 SA S10 HA H10 DK DQ", "CA C10");
  lost.bid = 18;
  install(lost);
  EXPECT_EQ(finish().resultText.substr(0, 18), "Bert verliert mit ");
}

TEST_F(TolbResult, LevelsSpitzeRumBockAndKontraExtendTheDescription) {
  // Hearts Hand, Schneider announced and reached, Spitze, Kontra and Re, in a Bock game.
  TolbDeal d = game(tgHearts, 1, "CJ HA H10 HK HQ H9 CA C10 SA S10", "CJ HA H10 HK HQ H9 CA C10 SA S10 DA D10 DK DQ");
  d.hand = true;
  d.level = tlSchneiderAnnounced;
  d.spitze = true;
  d.kontraOn = true;
  d.kontra = tkRe;
  d.bockGame = true;
  install(d);
  tolbInitTexts();
  const TGameResult r = finish();
  // With one (clubs jack held, spades jack missing): game 2, Hand 3,
  // Schneider announced 5, Spitze 6: 60; Bock 120, Kontra 240, Re 480.
  EXPECT_EQ(r.sheetText,
            "<f_tolb_mit>1 <f_tolb_spiel>2 <f_tolb_hand>3 - <f_tolb_schneiderangesagt> 5 <f_tolb_spitze> 6 "
            "<f_tolb_mal>Herz <f_tolb_ergibt>60<f_tolb_bbock>120 - <f_tolb_kontra> 240 - <f_tolb_re> 480");
  EXPECT_EQ(sheet(1), 480);
  EXPECT_EQ(tolbGame().level, tlSchneiderAnnounced);

  // Rum and Schwarz reached without Hand: the defenders took no trick.
  d = game(tgClubs, 3, "CJ SJ HJ DJ CA C10 CK CQ C9 SA", kDeck, "D7 D8");
  d.tricks[1] = d.tricks[2] = THand{};
  handsubhand(d.tricks[3], d.widow);
  d.rum = true;
  install(d);
  const TGameResult s = finish();
  // With 4 and the clubs down to the Nine: 9 matadors, game 10, Schwarz 12, Rum 13.
  EXPECT_EQ(s.sheetText, "<f_tolb_mit>9 <f_tolb_spiel>10 - <f_tolb_schwarz> 12 <f_tolb_rumliste> 13 "
                         "<f_tolb_mal>Kreuz <f_tolb_ergibt>156");
  EXPECT_EQ(tolbGame().level, tlSchwarz);
}

TEST_F(TolbResult, SchwarzReachedInAHandGameCountsOneMore) {
  // SJ is missing, so this is with one however many diamonds follow. In the clubs game above,
  // without Hand, a reached Schwarz took the count from 10 to 12, a step of 2; with Hand the step
  // is 3.
  TolbDeal d = game(tgDiamonds, 1, "CJ DA D10 DK DQ D9 D8 D7 SA S10", kDeck);
  d.tricks[2] = d.tricks[3] = THand{};
  handsubhand(d.tricks[1], d.widow);
  d.hand = true;
  install(d);
  finish();
  // With 1: game 2, Hand 3, Schwarz +3 = 6; 9 x 6.
  EXPECT_EQ(tolbGame().points, 54);
  EXPECT_EQ(tolbGame().level, tlSchwarz);
}

TEST_F(TolbResult, OverbidGameLosesTwiceTheValueReachingTheBid) {
  TolbDeal d = game(tgDiamonds, 1, "CJ DA D10 S7 S8 S9 H7 H8 H9 DK", "CA C10 SA S10 HA H10 DA D10");
  // The game is worth 9 x 2 = 18 with one matador. The first multiple of 9 that reaches 33 is 36,
  // and it is lost twice: -72. The 84 Augen in the tricks do not help.
  d.bid = 33;
  install(d);
  const TGameResult r = finish();
  EXPECT_EQ(r.resultText, "Anna <f_tolb_hat" + kt::cp("ü") + "berreizt>.\r\r<f_tolb_gereizt>33 <f_tolb_verloren>-72.");
  EXPECT_EQ(r.sheetText, "<f_tolb_gereizt>33 <f_tolb_verloren>-72");
  EXPECT_EQ(tolbGame().gameType, tgNone);
  // The result clears gameType, so the suit that was played can be read only from overbidGameType
  // afterwards.
  EXPECT_EQ(tolbGame().overbidGameType, tgDiamonds);
  EXPECT_FALSE(tolbGame().won);
  EXPECT_EQ(sheet(1), -72);
  // Overbid games are neither won nor lost suit games in the tallies.
  EXPECT_EQ(tolbTally(3) + tolbTally(4), 0);
}

TEST_F(TolbResult, OverbidCheckKeepsTheHouseRules) {
  // Diamonds with one, bid 36, Schwarz reached: the reached Schwarz does not
  // count in the check (9 x (2 + 1 for 90 Augen) = 27 < 36), so it is overbid.
  TolbDeal d = game(tgDiamonds, 1, "CJ DA D10 DK DQ D9 D8 D7 SA S10", kDeck);
  d.tricks[2] = d.tricks[3] = THand{};
  handsubhand(d.tricks[1], d.widow);
  // The bid is chosen to tell the rules apart: a reached Schwarz would bring 9 x (2 + 2) = 36 and
  // just hold it. The penalty is again twice 36.
  d.bid = 36;
  install(d);
  finish();
  EXPECT_EQ(tolbGame().gameType, tgNone);
  EXPECT_EQ(sheet(1), -72);
  // The 90-Augen step is counted on top of an announced Schneider.
  d = game(tgHearts, 2, "CJ HA H10 HK HQ H9 CA C10 SA S10", "CJ HA H10 HK HQ H9 CA C10 SA S10 DA D10 DK DQ");
  d.hand = true;
  d.level = tlSchneiderAnnounced;
  d.bid = 60;  // 10 x (1 + 1 + Hand + 2 + 1 for 90) = 60
  install(d);
  finish();
  EXPECT_EQ(tolbGame().gameType, tgHearts);
  // The extra step exists only in the bid check. The game itself counts game 2, Hand 3, Schneider
  // announced 5, so 10 x 5 = 50 is written although 60 was bid.
  EXPECT_EQ(tolbGame().points, 50);
}

TEST_F(TolbResult, NoGameOverANullOrderIsValuedAsNull) {
  // The previous game was a Ramsch; the Null order must not value the bid by it.
  TolbDeal d = game(tgNone, 2, "C7 C8 C9 S7 S8 S9 H7 H8 H9 D7", "");
  d.orderType = tgNull;
  // A plain Null is worth 23 and does not reach 30. The next value without Hand is the open Null
  // with 46, and twice that is the expected 92.
  d.bid = 30;
  install(d);
  // install() does not touch this field, so the value stands for one left over from an earlier
  // game.
  tolbGame().overbidGameType = tgRamsch;
  const TGameResult r = finish();
  EXPECT_EQ(r.sheetText, "<f_tolb_gereizt>30 <f_tolb_verloren>-92");
  EXPECT_EQ(sheet(2), -92);
  // Over a suit order the bid itself counts.
  d.orderType = tgSpades;
  // Now the bid of 30 is simply doubled, without rounding up to a multiple of the spades value:
  // -60.
  install(d);
  finish();
  EXPECT_EQ(sheet(2), -60);
}

TEST_F(TolbResult, AllPassedScoresNothingAndMayEarnBockGames) {
  TolbDeal d;
  d.gameType = tgAllPassed;
  d.declarer = 0;
  install(d);
  TTolbOptions& o = tolbOptions();
  // Set after install(), which has just switched this option off because the deal is not a Bock
  // game.
  o.bockRamschOn = 1;
  o.bockIfPassed = 1;
  o.bockRounds = 3;
  const TGameResult r = finish();
  EXPECT_EQ(r.resultText, "<f_tolb_spieleingepasst>.\r\r<f_tolb_spieleingepasst><f_tolb_neuebockspiele>. ");
  EXPECT_EQ(r.sheetText, "<f_tolb_eingepasst>");
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(sheet(s), 0) << s;
  // A bockRounds of 3 puts three games on the list here; the later tests that use 2 get a single B
  // from one trigger.
  EXPECT_EQ(bockRamschList(), "BBB");
  // The game went in with declarer 0, but the result leaves a valid seat number behind.
  EXPECT_EQ(tolbGame().declarer, 1);
  EXPECT_EQ(tolbContract().orderType, tgAllPassed);
  EXPECT_TRUE(errors.empty());
}

TEST_F(TolbResult, NullSentences) {
  // A won Null counts once and a lost one twice: 23 and -46, with Hand 35 and so -70, open 46,
  // open with Hand 59 and so -118. The rows where seat 1 errs or gives up also set earlyLoss, as
  // the random games of the scorer test do for a Null declarer.
  struct Case {
    const char* name;
    bool earlyLoss;
    int giveUp, wrong, level;
    bool hand;
    const char* head;
    const char* desc;
    int32_t points;
  } cases[] = {
      {"won", false, 0, 0, 0, false, "Anna <f_tolb_gewinntnullspiel>", "<f_tolb_null> 23", 23},
      {"lost", true, 0, 0, 0, true, "Anna <f_tolb_verliertnullspiel>", "<f_tolb_nullhand> <f_tolb_verloren>-70", -70},
      {"ouvert", false, 0, 0, 5, false, "Anna <f_tolb_gewinntnullspiel>", "<f_tolb_nulloffen>", 46},
      {"hand ouvert", true, 0, 0, 5, true, "Anna <f_tolb_verliertnullspiel>",
       "<f_tolb_nullhandoffen> <f_tolb_verloren>-118", -118},
      {"own wrong card", true, 0, 1, 0, false, "Anna <f_tolb_verliertnullspiel> wegen eines Spielfehlers",
       "<f_tolb_null> 23 <f_tolb_verloren>-46", -46},
      {"defender's wrong card", false, 0, 3, 0, false,
       "Anna <f_tolb_gewinntnullspiel> wegen eines Spielfehlers von Carl", "<f_tolb_null> 23", 23},
      {"declarer gave up", true, 1, 0, 0, false, "Anna schenkt und <f_tolb_verliertnullspiel>",
       "<f_tolb_null> 23 <f_tolb_verloren>-46", -46},
      {"defender gave up", false, 2, 0, 0, false, "Anna <f_tolb_gewinntnullspiel>, weil Bert geschenkt hat",
       "<f_tolb_null> 23", 23},
  };
  for (const Case& c : cases) {
    TolbDeal d = game(tgNull, 1, "C7 C8 C9 S7 S8 S9 H7 H8 H9 D7", "");
    d.earlyLoss = c.earlyLoss;
    d.giveUpSeat = c.giveUp;
    d.wrongPlaySeat = c.wrong;
    d.level = c.level;
    d.hand = c.hand;
    install(d);
    const TGameResult r = finish();
    EXPECT_EQ(r.resultText, std::string(c.head) + ".\r\r" + c.desc + ".") << c.name;
    EXPECT_EQ(r.sheetText, c.desc) << c.name;
    EXPECT_EQ(sheet(1), c.points) << c.name;
  }
  // Four of the eight rows are won and four lost, whatever ended the game.
  EXPECT_EQ(tolbTally(1), 4);
  EXPECT_EQ(tolbTally(2), 4);
}

TEST_F(TolbResult, GiveUpAndWrongCardSentences) {
  // Anna plays clubs; her tricks hold 42 Augen, the cards still out 30.
  const char* out = "DA D10 DK DQ";  // 28 Augen
  // Clubs with two is worth 12 x 3 = 36, lost -72. The open cards are added to Anna's count only
  // when a defender gives up: 42 + 28 = 70. After a defender's wrong card she wins with her 42 as
  // they stand.
  struct Case {
    const char* name;
    int giveUp, wrong;
    const char* head;
    int32_t declarerAugen;
    int32_t points;
  } cases[] = {
      {"defender gives up", 2, 0, "Anna gewinnt, weil Bert das Spiel geschenkt hat, mit ", 70, 36},
      {"declarer gives up", 1, 0, "Anna schenkt und verliert mit ", 42, -72},
      {"defender's wrong card", 0, 3, "Anna gewinnt wegen eines Spielfehlers von Carl mit ", 42, 36},
      {"declarer's wrong card", 0, 1, "Anna verliert wegen eines Spielfehlers mit ", 42, -72},
  };
  for (const Case& c : cases) {
    TolbDeal d = game(tgClubs, 1, "CJ SJ C7 C8 C9 S7 S8 S9 H7 H8", "CA C10 SA S10");
    d.unplayed = hand(out);
    // game() gave the defenders everything outside Anna's tricks and the widow, so the cards still
    // out have to leave their piles or they would count twice.
    handsubhand(d.tricks[2], d.unplayed);
    handsubhand(d.tricks[3], d.unplayed);
    d.giveUpSeat = c.giveUp;
    d.wrongPlaySeat = c.wrong;
    install(d);
    const TGameResult r = finish();
    // Only the part up to the first full stop is compared; the value row behind it is checked
    // through the sheet points.
    EXPECT_EQ(r.resultText.substr(0, r.resultText.find('.')),
              c.head + std::to_string(c.declarerAugen) + "<f_tolb_augen>")
        << c.name;
    EXPECT_EQ(r.extra2, c.declarerAugen) << c.name;
    EXPECT_EQ(sheet(1), c.points) << c.name;
  }
}

TEST_F(TolbResult, ADeclarerWhoGivesUpLosesWhateverHisAugen) {
  TolbDeal d = grandHand();  // 72 Augen already
  d.giveUpSeat = 2;
  install(d);
  const TGameResult r = finish();
  EXPECT_EQ(r.resultText.substr(0, r.resultText.find('.')), "Bert schenkt und verliert mit 72<f_tolb_augen>");
  EXPECT_FALSE(tolbGame().won);
  // The game keeps its full value of 24 x 4 = 96 and is lost twice, although 72 Augen would have
  // won it.
  EXPECT_EQ(sheet(2), -192);
}

TEST_F(TolbResult, GivenUpCardsGoToTheOtherSideAndWrongCardsToNobody) {
  auto setUp = [&](int giveUp, int wrong) {
    TolbDeal d = game(tgClubs, 1, "CJ SJ C7 C8 C9 S7 S8 S9 H7 H8", "CA C10 SA S10");
    install(d);
    // Still out: one card in the trick, two in each hand.
    TTolbImage& st = tolbState();
    // These five cards carry 11 + 4 + 10 + 10 + 4 = 39 Augen. They leave the defenders' pile
    // first, so that trick, hands and piles together still make 120.
    handsubhand(st.defendersWon, hand("DA HK H10 D10 DK"));
    st.trickList = hand("DA");
    deal(1, "HK H10");
    deal(2, "D10 DK");
    deal(3, "");
    tolbTransient().giveUpSeat = giveUp;
    tolbTransient().wrongPlaySeat = wrong;
  };
  // Each call installs the game anew, since finish() has moved the cards. When Anna gives up, the
  // 39 go back to the defenders and they hold all but her 42.
  setUp(1, 0);
  finish();
  EXPECT_EQ(augenOf(tolbState().defendersWon), 120 - 42);
  EXPECT_EQ(augenOf(tolbState().declarerWon), 42);
  setUp(3, 0);
  finish();
  EXPECT_EQ(augenOf(tolbState().declarerWon), 42 + 39);
  // After a wrong card the 39 open Augen stay out of both piles, which is why the two sums below
  // do not reach 120.
  setUp(0, 2);
  finish();
  EXPECT_EQ(augenOf(tolbState().declarerWon), 42);
  EXPECT_EQ(augenOf(tolbState().defendersWon), 120 - 42 - 39);
}

TEST_F(TolbResult, SchwarzAnnouncedOuvertAndSpitzeLose) {
  TolbDeal d = grandHand();
  d.level = tlSchwarzAnnounced;
  // The low bid rules out an overbid, so the loss can come only from the tricks the defenders
  // took.
  d.bid = 18;
  install(d);
  finish();
  EXPECT_FALSE(tolbGame().won);
  EXPECT_EQ(tolbGame().level, tlSchwarzAnnounced);
  // With 2, game 3, Hand 4, Schwarz announced 8: 192, lost twice.
  EXPECT_EQ(sheet(2), -384);

  d = grandHand();
  d.spitze = true;
  d.spitzeLost = true;
  install(d);
  const TGameResult r = finish();
  // Both statements appear: the 72 Augen would have been enough, and the second sentence names the
  // lost Spitze that turns the game into a loss.
  EXPECT_EQ(r.resultText.substr(0, r.resultText.find('.')),
            "Bert <f_dialog_gewinntmit>72<f_tolb_augen>Bert <f_tolb_spitzefalsch>");
  EXPECT_FALSE(tolbGame().won);
  EXPECT_EQ(sheet(2), -240);  // 24 x (4 + Spitze), lost
}

TEST_F(TolbResult, SchneiderAnnouncedNeedsNinety) {
  TolbDeal d = grandHand();
  d.level = tlSchneiderAnnounced;
  install(d);
  finish();
  EXPECT_FALSE(tolbGame().won);
  // With two is game 3, Hand 4 and announced Schneider 6. The 72 Augen are a majority but less
  // than 90, so 24 x 6 = 144 is lost twice.
  EXPECT_EQ(sheet(2), -2 * 24 * 6);
}

TEST_F(TolbResult, ScoringModesShareThePoints) {
  // A won Grand with one (48), an overbid diamonds game (-72), a lost Grand with one (-96).
  TolbDeal won = game(tgGrand, 1, "CJ C7 C8 C9 S7 S8 S9 H7 H8 H9", "CA C10 SA S10 HA H10 DK DQ CJ");
  TolbDeal overbid = game(tgDiamonds, 1, "CJ DA D10 S7 S8 S9 H7 H8 H9 DK", "CA C10 SA S10 HA H10 DA D10");
  overbid.bid = 33;
  // 11 + 10 + 11 = 32 Augen is just above 30, so no Schneider step is added and the loss stays at
  // 2 x 48 = 96.
  TolbDeal lost = game(tgGrand, 1, "CJ C7 C8 C9 S7 S8 S9 H7 H8 H9", "CA C10 SA");
  // Mode 1 writes the points to the declarer. Mode 2 adds 50 to a win (48 to 98), takes 50 more
  // for a loss (-96 to -146) and gives each opponent 40 then. Mode 3 writes only minus points,
  // charging both opponents for a won game; mode 4 writes only plus points, crediting both
  // opponents with a lost one.
  struct Case {
    int scoring;
    const TolbDeal* deal;
    int32_t anna, bert, carl;
  } cases[] = {
      {1, &won, 48, 0, 0},      {1, &overbid, -72, 0, 0},  {1, &lost, -96, 0, 0},
      {2, &won, 98, 0, 0},      {2, &overbid, -122, 40, 40}, {2, &lost, -146, 40, 40},
      {3, &won, 0, -48, -48},   {3, &overbid, -72, 0, 0},  {3, &lost, -96, 0, 0},
      {4, &won, 48, 0, 0},      {4, &overbid, 0, 72, 72},  {4, &lost, 0, 96, 96},
  };
  for (const Case& c : cases) {
    // A copy is changed because the three deals are shared by all the modes.
    TolbDeal d = *c.deal;
    d.scoring = c.scoring;
    install(d);
    finish();
    EXPECT_EQ(sheet(1), c.anna) << c.scoring << " " << tolbGame().points;
    EXPECT_EQ(sheet(2), c.bert) << c.scoring << " " << tolbGame().points;
    EXPECT_EQ(sheet(3), c.carl) << c.scoring << " " << tolbGame().points;
  }
}

TEST_F(TolbResult, RamschSentenceAndRow) {
  TolbDeal d = ramsch("CA C10 SA", "S10 HA H10 DA", "D10 DK DQ DJ CK CQ", "HK HQ");
  d.lastTrickWinner = 1;  // the widow's 7 Augen go to Anna: 39, Bert 42, Carl 26
  d.pushRamsch = true;
  // Each push doubles Bert's 42 once: 84, then 168. The sentence lists Anna with 32, her tricks
  // alone, and shows the widow's 7 separately.
  d.pushCount = 2;
  install(d);
  const TGameResult r = finish();
  const std::string desc = "<f_tolb_schieberamsch> 42 - 2<f_tolb_geschoben> 168";
  EXPECT_EQ(r.resultText, "Bert <f_tolb_verliertramsch>42<f_tolb_augen>.\r(Anna: 32, Bert: 42, Carl: 26, "
                          "<f_tolb_tolb> 7)\r\r" + desc + ". ");
  EXPECT_EQ(r.sheetText, desc);
  EXPECT_EQ(r.winner, 2);
  EXPECT_EQ(r.extra1, 0);
  EXPECT_EQ(tolbGame().declarer, 2);
  EXPECT_EQ(tolbGame().points, -168);
  EXPECT_EQ(sheet(2), -168);
  EXPECT_EQ(sheet(1) + sheet(3), 0);
}

TEST_F(TolbResult, RamschLoserAndWidow) {
  // None of these cards carries Augen, so they only fill up Carl's tricks without disturbing the
  // sums.
  const char* zeros = " C9 S7 S8 S9 H7 H8 H9 D7 D8 D9";
  // Equal Augen, 40 : 40 : 40 with an empty widow: the lower seat loses.
  TolbDeal d = ramsch("CA C10 CK CQ CJ S10", "SA SK SQ SJ H10 HK HQ DQ", (std::string("HA HJ DA D10 DK DJ") + zeros).c_str());
  install(d);
  finish();
  EXPECT_EQ(tolbGame().declarer, 1);
  EXPECT_EQ(sheet(1), -40);
  // With HK HQ (7) in the widow: Anna 40, Bert 33, Carl 40 before the widow.
  d = ramsch("CA C10 CK CQ CJ S10", "SA SK SQ SJ H10 DQ C7 C8", (std::string("HA HJ DA D10 DK DJ") + zeros).c_str(),
             "HK HQ");
  // The last trick brings Carl the widow, 40 + 7 = 47, and makes him the loser.
  d.lastTrickWinner = 3;
  install(d);
  finish();
  EXPECT_EQ(tolbGame().declarer, 3);
  EXPECT_EQ(sheet(3), -47);
  // Now Bert gets the widow: 33 + 7 = 40 puts all three level again, and the lowest seat loses as
  // in the first game.
  d.lastTrickWinner = 2;
  install(d);
  finish();
  EXPECT_EQ(tolbGame().declarer, 1);
  EXPECT_EQ(sheet(1), -40);
  // The widow goes to the seat with the most Augen instead.
  d.widowToMostAugen = true;
  d.lastTrickWinner = 3;
  install(d);
  finish();
  EXPECT_EQ(tolbGame().declarer, 1);
  EXPECT_EQ(sheet(1), -47);
  // A wrong card gives the offender every card still out.
  d = ramsch("CA", "S10", "HA", "HK HQ");
  d.unplayed = deckWithout({&d.tricks[1], &d.tricks[2], &d.tricks[3], &d.widow});
  d.wrongPlaySeat = 2;
  install(d);
  finish();
  EXPECT_EQ(tolbGame().declarer, 2);
  // Only CA and HA, 22 Augen, lie with the others. The remaining 98 are Bert's, so the widow's 7
  // are charged to him along with the open cards.
  EXPECT_EQ(sheet(2), -(120 - 22));
}

TEST_F(TolbResult, RamschJungfrauAndDurchmarsch) {
  // Bert takes every trick: Anna and Carl are Jungfrau, Anna announced it.
  TolbDeal d = ramsch("", "", "");
  d.tricks[2] = deckWithout({&d.widow});
  d.lastTrickWinner = 2;
  d.jungfrauSaid[1] = true;
  install(d);
  TGameResult r = finish();
  EXPECT_EQ(r.sheetText, "<f_tolb_ramsch> 120 - Anna<f_tolb_istjungfrau> 240 - <f_tolb_jungfrau_angesagt> 480 - "
                         "Carl<f_tolb_istjungfrau> 960");
  // Four figures make the row: 120, doubled for Anna without a trick, again for her announcement,
  // and again for Carl.
  EXPECT_EQ(sheet(2), -960);
  // With Durchmarsch allowed the same game is won.
  d.durchmarsch = true;
  d.pushRamsch = true;
  d.pushCount = 1;
  install(d);
  r = finish();
  EXPECT_EQ(r.resultText.substr(0, r.resultText.find('.')),
            "Bert <f_tolb_verliertramsch>120<f_tolb_augen>Bert <f_tolb_gewinntdurchmarsch>");
  EXPECT_EQ(r.sheetText, "<f_tolb_durchmarsch> 120 - 1<f_tolb_geschoben> 240");
  EXPECT_TRUE(tolbGame().won);
  EXPECT_EQ(sheet(2), 240);
  // Carl announced Jungfrau and won a trick: he loses 120, doubled once.
  d = ramsch("CA C10 SA S10 HA H10", "DA D10 C9", "S7");
  // Anna gets everything not named elsewhere, 120 less Bert's 21 = 99 Augen. She has by far the
  // most, yet the broken announcement makes Carl the loser with a fixed 120, although his one card
  // is worth nothing.
  d.tricks[1] = deckWithout({&d.tricks[2], &d.tricks[3], &d.widow});
  d.jungfrauSaid[3] = true;
  d.jungfrauBrokenBy = 3;
  d.durchmarsch = true;
  install(d);
  r = finish();
  EXPECT_EQ(r.resultText.substr(0, r.resultText.find('.')),
            "Carl <f_tolb_verliertramsch>99<f_tolb_augen>Carl <f_tolb_verliertjungfrau>");
  EXPECT_EQ(r.sheetText, "<f_tolb_ramsch> 120 - Carl <f_tolb_hat_jungfrau_angesagt> 240");
  EXPECT_EQ(tolbGame().declarer, 3);
  EXPECT_EQ(sheet(3), -240);
}

TEST_F(TolbResult, WidowIsTurnedAtTheEnd) {
  install(grandHand());
  deal(11, "C7 C8");
  finish();
  EXPECT_EQ(pileCardAt(pileAt(11), 1).place.pos.a3, 20.0f);
  EXPECT_EQ(pileCardAt(pileAt(11), 2).place.pos.a3, 50.0f);
  // Not while the deal runs.
  install(grandHand());
  // Clears the pile so that the cards turned in the first half cannot be the ones measured again.
  pileAt(11) = TSpieler{};
  deal(11, "C7 C8");
  // Has to follow install(), which sets the phase to phPlay.
  tolbPhase() = phDeal;
  finish();
  EXPECT_EQ(pileCardAt(pileAt(11), 1).place.pos.a3, 0.0f);
}

TEST_F(TolbResult, ResultTextOnlyForCountedGames) {
  TGameResult r;
  r.resultText = "Anna gewinnt.";
  // The old content shows that an uncounted result empties the text rather than leaving it alone.
  std::string text = "stale";
  tolbResultText(r, text);
  EXPECT_EQ(text, "Anna gewinnt.");
  r.notCounted = 1;
  tolbResultText(r, text);
  EXPECT_EQ(text, "");
}

TEST_F(TolbResult, StatusLine) {
  TTolbOptions& o = tolbOptions();
  o.listLength = 36;
  std::string text;
  // One game played takes the singular key, other counts the plural one; the list length replaces
  // the % in either.
  cg.gs.gamesPlayed = 1;
  tolbStatusLine(text);
  EXPECT_EQ(text, "1<f_tolb_spielgespielt 36>");
  cg.gs.gamesPlayed = 5;
  tolbStatusLine(text);
  EXPECT_EQ(text, "5<f_tolb_spielegespielt 36>");

  o.bockRamschOn = 1;
  // The list is cut to the games left: with 7 - 5 = 2 of them, BBR shows as BB. Up to 22 letters
  // are written whole; from 30 only 21 remain, followed by two dots. In that row 31 games are
  // left, so the cut comes from the width alone. With ramschRounds at 1002 the stored list is not
  // shown.
  struct Case {
    int32_t listLength, played, ramschRounds;
    std::string list, shown;
  } cases[] = {
      {36, 5, 1, "", "<f_tolb_keine>"},
      {36, 5, 1002, "BR", "Nur Ramsch."},
      {36, 5, 1, "BBR", "BBR"},
      {7, 5, 1, "BBR", "BB"},                                  // two games left
      {36, 5, 1, std::string(22, 'B'), std::string(22, 'B')},  // 22 are written whole
      {36, 5, 1, std::string(30, 'R'), std::string(21, 'R') + ".."},
  };
  for (const Case& c : cases) {
    o.listLength = c.listLength;
    o.ramschRounds = c.ramschRounds;
    cg.gs.gamesPlayed = c.played;
    setBockRamschList(c.list);
    tolbStatusLine(text);
    const std::string expected = std::to_string(c.played) + "<f_tolb_spielegespielt " +
                                 std::to_string(c.listLength) + "> <f_tolb_sonderspiele>: " + c.shown;
    EXPECT_EQ(text, expected) << c.list;
  }
}

TEST_F(TolbResult, MatchEndsWhenTheListIsPlayed) {
  tolbOptions().listLength = 3;
  cg.gs.gamesPlayed = 2;
  EXPECT_FALSE(tolbMatchOver());
  cg.gs.gamesPlayed = 3;
  EXPECT_TRUE(tolbMatchOver());
  // The game object counts the last game and asks through the module.
  tolbOptions().listLength = 1;
  // finish() raises the count from 0 to 1, which equals the list length, and that sets matchEnded
  // without a direct call of tolbMatchOver().
  cg.gs.gamesPlayed = 0;
  install(grandHand());
  finish();
  EXPECT_EQ(cg.gs.matchEnded, 1);
}

TEST_F(TolbResult, DeclarationText) {
  struct Case {
    int orderType, level;
    bool hand;
    int32_t spitze;
    std::string text;
  } cases[] = {
      {tgHearts, 0, false, 0, "Herz"},
      {tgGrand, 0, true, 0, "Grand Hand"},
      {tgClubs, tlSchneiderAnnounced, true, 1, "Kreuz Hand <f_tolb_schneider> <f_tolb_spitze>"},
      {tgSpades, tlSchwarzAnnounced, true, 0, "Pik Hand <f_tolb_schwarz>"},
      {tgNull, tlOuvert, false, 0, "Null <f_tolb_offen>"},
      {tgNull, tlOuvert, true, 0, "Null Hand <f_tolb_offen>"},
  };
  for (const Case& c : cases) {
    // No game is installed: the text depends on the order type in the contract and on level, Hand
    // and Spitze in the game record, so all four are set for each row.
    tolbContract().orderType = c.orderType;
    tolbGame().level = uint8_t(c.level);
    tolbGame().hand = c.hand;
    tolbGame().spitze = c.spitze;
    std::string text;
    tolbDeclarationText(text);
    EXPECT_EQ(text, c.text);
  }
}

TEST_F(TolbResult, CommonEndOfTheTexts) {
  // The Bock trigger's notice follows the sentence on its own line.
  TolbDeal d = game(tgGrand, 1, "CJ C7 C8 C9 S7 S8 S9 H7 H8 H9", "CA C10 SQ");
  install(d);
  tolbOptions().bockRamschOn = 1;
  tolbOptions().bockRounds = 2;
  tolbOptions().bockIfSchneider = 1;
  const TGameResult r = finish();
  EXPECT_NE(r.resultText.find("<f_tolb_schneider> 3 <f_tolb_mal>Grand <f_tolb_ergibt>72 <f_tolb_verloren>-144.\r\r<f_tolb_spielerschneider><f_tolb_neuesbockspiel>. "),
            std::string::npos)
      << r.resultText;
  EXPECT_EQ(bockRamschList(), "B");
  EXPECT_EQ(tolbTally(4), 1);
}

TEST_F(TolbResult, OlderNetworkPeersCheckTheTriggersTwice) {
  auto run = [&](int32_t peerVersion) {
    TolbDeal d = grandHand();
    d.level = tlSchneiderAnnounced;  // lost: -288
    install(d);
    // run() is called twice, and a B left from the first call would spoil the second count.
    setBockRamschList("");
    TTolbOptions& o = tolbOptions();
    o.bockRamschOn = 1;
    o.bockRounds = 2;
    // The loss of 288 is what fires this trigger.
    o.bockIfOver100 = 1;
    tolbEnv().netActive = [] { return true; };
    tolbEnv().isRelayGame = [] { return true; };
    tolbEnv().netOptionRow = [](int row) { return row == 6 ? 5 : 1; };
    tolbEnv().netSeatStatus = [](int seat) { return seat == 1 ? 2 : 1; };
    tolbEnv().netSeatVersion = [peerVersion](int) { return peerVersion; };
    return finish().resultText;
  };
  const std::string notice = "\r<f_tolb_spiel" + kt::cp("ü") + "ber><f_tolb_neuesbockspiel>. ";
  std::string text = run(141);
  // The tail is taken one character longer than the notice to include the line break before it.
  // The list with a single B proves that the trigger ran once.
  EXPECT_EQ(text.substr(text.size() - notice.size() - 1), "\r" + notice);
  EXPECT_EQ(bockRamschList(), "B");
  text = run(140);
  // With version 140 the same notice stands twice at the end, each with its line break, and the
  // list has grown by two games.
  EXPECT_EQ(text.substr(text.size() - 2 * notice.size() - 2), "\r" + notice + "\r" + notice);
  EXPECT_EQ(bockRamschList(), "BB");
}

TEST_F(TolbResult, TheFinishedGameIsSeenBeforeTheResultChangesIt) {
  TolbDeal d = game(tgClubs, 1, "CJ SJ C7 C8 C9 S7 S8 S9 H7 H8", "CA C10 SA S10");
  d.widow = hand("HA H10");
  d.unplayed = hand("DA");
  d.giveUpSeat = 2;
  install(d);
  int seen = 0;
  // The hook has to see four won cards, the unchanged game type and the open card. Afterwards the
  // pile holds 4 tricks' cards + 2 of the widow + 1 open card given up by Bert. The lambda refers
  // to a local variable; the fixture's TearDown() removes it.
  tolbBeforeResult() = [&] {
    ++seen;
    EXPECT_EQ(tolbState().declarerWon.anz, 4);
    EXPECT_EQ(tolbGame().gameType, tgClubs);
    EXPECT_EQ(tolbDealFromState().unplayed.anz, 1);
  };
  finish();
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(tolbState().declarerWon.anz, 4 + 2 + 1);
}

class TolbHighscore : public TolbResultTest {
 protected:
  // The highscore file is looked up below XDG_DATA_HOME, so the variable is pointed at a directory
  // of this process before anything is loaded. The process id keeps test runs in parallel apart.
  void SetUp() override {
    TolbResultTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("kt_tolbhs_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    const char* old = std::getenv("XDG_DATA_HOME");
    oldHome_ = old ? old : "";
    // An unset variable and an empty one are different states, and TearDown() has to restore the
    // right one.
    hadHome_ = old != nullptr;
    ::setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    resetHighscores(false);
    // As the program's start does: the list is written back only where it was read.
    ASSERT_TRUE(loadHighscores());
  }
  void TearDown() override {
    if (hadHome_) ::setenv("XDG_DATA_HOME", oldHome_.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(dir_);
    TolbResultTest::TearDown();
  }
  std::filesystem::path dir_;
  std::string oldHome_;
  bool hadHome_ = false;
};

TEST_F(TolbHighscore, CategoryByRulesAndMatchLength) {
  // Up to 12 games the rules decide between categories 1 and 2; from 13 on category 3 is used for
  // either setting.
  struct Case {
    int32_t played;
    bool standard;
    int category;
  } cases[] = {{12, true, 1}, {12, false, 2}, {13, true, 3}, {13, false, 3}};
  for (const Case& c : cases) {
    resetHighscores(false);
    cg.gs.gamesPlayed = c.played;
    tolbOptions().standardRules = c.standard;
    // One more than the current first place, so the entry must land at the top whatever the list
    // starts with.
    const int32_t score = highscoreAt(gkTolb, c.category, 1).score + 1;
    cg.gs.balanceAt(1) = score;
    std::string text;
    tolbHighscoreEntry(text);
    EXPECT_EQ(text, highscorePlaceText(gkTolb, 1)) << c.played;
    EXPECT_EQ(highscoreAt(gkTolb, c.category, 1).score, score) << c.played;
    EXPECT_EQ(highscoreAt(gkTolb, c.category, 1).name.str(), "Anna");
    EXPECT_EQ(highscoreAt(gkTolb, c.category, 1).empty, 0);
    // A new entry may appear only in its own category.
    for (int other = 1; other <= 3; ++other) {
      if (other == c.category) continue;
      EXPECT_NE(highscoreAt(gkTolb, other, 1).name.str(), "Anna") << c.played;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ / "kartentisch" / "hs.dat"));
}

TEST_F(TolbHighscore, EntersOnlyAboveZeroAndAtItsPlace) {
  cg.gs.gamesPlayed = 5;
  tolbOptions().standardRules = 1;
  std::string text = "stale";
  cg.gs.balanceAt(1) = 0;
  tolbHighscoreEntry(text);
  EXPECT_EQ(text, "");
  // Equal to the third place: the new entry takes it and the old one moves down.
  const THighscoreEntry third = highscoreAt(gkTolb, 1, 3);
  const THighscoreEntry ninth = highscoreAt(gkTolb, 1, 9);
  cg.gs.balanceAt(1) = third.score;
  tolbHighscoreEntry(text);
  EXPECT_EQ(text, highscorePlaceText(gkTolb, 3));
  EXPECT_EQ(highscoreAt(gkTolb, 1, 3).name.str(), "Anna");
  EXPECT_EQ(highscoreAt(gkTolb, 1, 4).name.str(), third.name.str());
  // The insertion pushes the old ninth entry to place 10, and the old tenth drops off the list.
  EXPECT_EQ(highscoreAt(gkTolb, 1, 10).score, ninth.score);
  // Below the tenth place: nothing.
  cg.gs.balanceAt(1) = std::max(1, highscoreAt(gkTolb, 1, 10).score - 1);
  if (highscoreAt(gkTolb, 1, 10).score > 1) {
    tolbHighscoreEntry(text);
    EXPECT_EQ(text, "");
  }
}

}  // namespace
}  // namespace tolbtest
