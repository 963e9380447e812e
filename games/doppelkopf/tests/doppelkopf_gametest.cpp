// Whole Doppelkopf matches on the headless driver, watched by a referee that
// scores every deal again from the rules (the hands as dealt, the tricks as
// taken, the announcements as made) and checks the cards, the deadlines of
// the announcements and the parties as the play goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "app/builtgames.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/tests/corefixture.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/tests/doppelkopfreferee.h"
#include "testsupport/refereedmatches.h"

namespace {

struct Variant {
  const char* name;
  bool specials, secondDulle, jackQueen;
  int leadInSolo;
  bool announcements[5];
  int matches;
};

class DoppelkopfMatches : public ::testing::TestWithParam<Variant> {};

TEST_P(DoppelkopfMatches, RefereeAgreesWithEveryDeal) {
  const Variant v = GetParam();
  resetCore();
  installBuiltGames();
  TDoppelkopfOptionsPage& page = doppelkopfOptionsPage();
  const TDoppelkopfOptionsPage saved = page;
  page.fox = page.doppelkopf = page.karlchen = v.specials;
  page.secondDulleHigher = v.secondDulle;
  page.jackQueenSolo = v.jackQueen;
  page.leadInSolo = v.leadInSolo;
  for (int l = 0; l < 5; ++l) page.announcement[l] = v.announcements[l];
  page.roundsText = "8 Runden";

  DoppelkopfReferee ref;
  const kt::TRefereeWatch watch{[&] { return ref.look(); }, [&](const TGameResult& r) { ref.gameOver(r); },
                                [&] { return ref.fault; }};
  const std::string failure = kt::playRefereedMatches(
      gkDoppelkopf, 4, v.matches, watch, [](int seed, int seat) { return 1 + (seed + seat) % 3; }, true);
  ASSERT_EQ(failure, "") << v.name;
  EXPECT_EQ(ref.scored, v.matches * 8);
  std::string mix;
  for (int k = 0; k < 12; ++k) mix += " " + std::to_string(ref.kinds[k]);
  std::printf("%s: %d deals, kinds%s, %d announcements, %d special points, %d without winner\n", v.name, ref.scored,
              mix.c_str(), ref.announcements, ref.specialPoints, ref.nobodyWins);
  // Normal games, Hochzeiten and solos all come up; computer players announce and score special points.
  int solos = 0;
  for (int k = 1; k <= 8; ++k) solos += ref.kinds[k];
  EXPECT_GT(ref.kinds[0], 0);
  EXPECT_GT(ref.kinds[9] + ref.kinds[10], 0);
  EXPECT_GT(solos, 0);
  EXPECT_GT(ref.announcements, 0);
  if (v.specials) {
    EXPECT_GT(ref.specialPoints, 0);
  }
  page = saved;
  resetCore();
}

// Seat 2 says its next announcement at random moments whenever the game offers
// one, so the deadlines are pressed: the referee checks every announcement
// against the cards the seat still held.
TEST(DoppelkopfDeadlines, AnnouncementsOfferedLateStayWithinTheirDeadlines) {
  resetCore();
  installBuiltGames();
  TGameModule* m = gameModule(gkDoppelkopf);
  const auto move = m->computerMove;
  std::mt19937 coin(7);
  int late = 0;
  m->computerMove = [&] {
    const TQuestionBlock& q = cg.gs.q;
    const bool offered = q.answerAllowed && q.optionCount > 0 && (q.question == kDkAskCard || q.question == kDkAskAnnounce);
    if (cg.gs.akspieler == 2 && offered && coin() % 4 == 0) {
      late += doppelkopfRegion().partyView[0].gameType == 0 && pileAt(2).count < 12;
      cg.applyDecision(dkAnswer, 1, q.codeAt(1));
      return;
    }
    move();
  };
  DoppelkopfReferee ref;
  const kt::TRefereeWatch watch{[&] { return ref.look(); }, [&](const TGameResult& r) { ref.gameOver(r); },
                                [&] { return ref.fault; }};
  const std::string failure = kt::playRefereedMatches(gkDoppelkopf, 4, 60, watch, [](int, int) { return 2; }, false);
  m->computerMove = move;
  ASSERT_EQ(failure, "");
  EXPECT_GT(late, 20);
  resetCore();
}

INSTANTIATE_TEST_SUITE_P(
    Options, DoppelkopfMatches,
    ::testing::Values(Variant{"standard", true, true, false, 2, {true, true, true, true, true}, 150},
                      Variant{"plain", false, false, true, 1, {true, false, true, false, true}, 100},
                      Variant{"onlyReKontra", true, true, true, 3, {true, false, false, false, false}, 100}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
