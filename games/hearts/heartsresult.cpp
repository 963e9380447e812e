// Hearts' result, texts, match end, highscore and module.
#include <algorithm>
#include <string>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/headless.h"
#include "core/highscores.h"
#include "core/infopanel.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "games/hearts/hearts.h"
#include "games/hearts/heartsai.h"
#include "games/hearts/heartslayout.h"

namespace {

constexpr int32_t kNoLimit = 99999;
std::string frag(std::string_view key) { return coreServices().shell.fragment(key); }

// Both 0 and kNoLimit count as no points limit. Without the test for 0, heartsMatchOver would end
// the match at once, since a total of 0 already reaches a limit of 0.
bool pointsLimitSet(int32_t limit) { return limit != 0 && limit != kNoLimit; }
// A text with two values filled in.
std::string fill(const std::string& text, const std::string& a, const std::string& b) { return fillPercents(text, {a, b}); }

}  // namespace

// Scores the finished hand from the cards lying in the piles and hands it to the core. The fewest
// points win, and the strict comparison gives a tie to the lowest seat: 5, 3, 3, 15 makes seat 2
// the winner.
void heartsBuildResult() {
  TGameResult result;
  result.winner = 1;
  for (int seat = 1; seat <= 4; ++seat) {
    result.points[seat] = heartsHandPoints(seat);
    if (result.points[seat] < result.points[result.winner]) result.winner = seat;
  }
  cg.gameOver(result, 0);
}

void heartsResultText(const TGameResult& result, std::string& text) {
  text.clear();
  if (result.notCounted) return;
  text = winnerText(result) + "." + "\r\r" + frag("f_dialog_abrechnung") + ": ";
  for (int seat = 1; seat <= playerCount; ++seat)
    text += "\r" + playerShortName(seat) + ": " + pointsText(result.points[seat], true, true) + pointsWord(result.points[seat]);
}

// Shows how far the match has come against its limit. A rounds limit takes precedence: the points
// line appears only when rounds are unlimited and a points limit is set. With neither, only the
// number of games played is shown.
void heartsStatusLine(std::string& text) {
  const THeartsRegion& r = heartsRegion();
  const TGameState& g = cg.gs;
  int32_t best = g.totalAt(1);
  // The highest total is the one that matters here, because heartsMatchOver ends the match as soon
  // as a single seat reaches the points limit.
  for (int p = 2; p <= playerCount; ++p) best = std::max(best, g.totalAt(p));
  if (r.roundsLimit == kNoLimit && pointsLimitSet(r.pointsLimit))
    text = fill(frag("f_dialog_spiellistepunkte"), std::to_string(best), std::to_string(r.pointsLimit));
  else if (r.roundsLimit != kNoLimit)
    text = fill(frag("f_dialog_spiellisterunden1"), std::to_string(g.gamesPlayed), std::to_string(r.roundsLimit));
  else
    text = std::to_string(g.gamesPlayed) + frag(g.gamesPlayed == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt");
}

// Rounds are tested first, then points, so with both limits set the one reached first ends the
// match. An unlimited rounds value needs no test of its own, as it is simply the count 99999.
bool heartsMatchOver() {
  const THeartsRegion& r = heartsRegion();
  const TGameState& g = cg.gs;
  if (g.gamesPlayed >= r.roundsLimit) return true;
  if (!pointsLimitSet(r.pointsLimit)) return false;
  for (int p = 1; p <= playerCount; ++p)
    if (g.totalAt(p) >= r.pointsLimit) return true;
  return false;
}

void heartsHighscoreEntry(std::string& text) {
  text.clear();
  // Fewer points rank higher.
  const int place = insertHighscore(gkHearts, 1, cg.gs.balanceAt(1), true, playerShortName(1).substr(0, 100));
  // Below 1 there is no place in the list: the text stays empty and nothing is saved.
  if (place < 1) return;
  text = highscorePlaceText(gkHearts, place);
  saveHighscores();
}

// Uncovers the hands of seats 2 to playerCount once the hand is over. Step state 99 is set by the
// main step before the result is built, so they are already open while the points are announced.
bool heartsHandOpen(int pile) {
  return pile >= 2 && pile <= playerCount && (cg.gs.stepState == 99 || cg.gs.phase == phGameOver);
}

namespace {

// Checks the headless driver runs after every landing and frame.
void registerInvariants() {
  kt::clearGameInvariants(gkHearts);
  kt::registerGameInvariant(gkHearts, "every card once", []() -> std::string {
    // Cards in flight would upset the count, and before the play phase the deck is still being
    // dealt, so both cases pass unchecked.
    if (cg.gs.cardsMoving != 0 || (cg.gs.phase != phPlay && cg.gs.phase != phGameOver)) return {};
    bool seen[5][15] = {};
    int n = 0;
    for (int p = 1; p <= kHeartsTrick; ++p)
      for (int i = 1; i <= pileAt(p).count; ++i) {
        const TCard c = pileCardAt(pileAt(p), i).code;
        // Empty slots, which flights leave behind, are skipped and not reported.
        if (c.t == 0) continue;
        // The range tests must stand before the look into seen, which they keep within its bounds.
        // Valid cards have rank codes 1 to 13 and suit codes 1 to 4.
        if (c.t > 13 || c.f < 1 || c.f > 4 || seen[c.f][c.t]) return "a card lies twice or is no card";
        seen[c.f][c.t] = true;
        ++n;
      }
    return n == 52 ? std::string() : std::to_string(n) + " cards on the table";
  });
  // Cross-checks heartsHandPoints over all four seats once the hand is finished.
  kt::registerGameInvariant(gkHearts, "hand points add up", []() -> std::string {
    if (cg.gs.phase != phGameOver || cg.gs.stepState != 99) return {};
    int sum = 0;
    for (int s = 1; s <= 4; ++s) sum += heartsHandPoints(s);
    // A normal hand shares out 13 hearts and 13 points for the queen, 26 in all. A Durchmarsch
    // gives three seats 26 each, 78, and a Sonne gives three seats 52 each, 156.
    return sum == 26 || sum == 78 || sum == 156 ? std::string() : "a hand's points add up to " + std::to_string(sum);
  });
  kt::registerGameInvariant(gkHearts, "the trick goes round", []() -> std::string {
    const TGameState& g = cg.gs;
    const THand& trick = heartsRegion().trickCards;
    if (g.decisionPending != kDecisionAwaited || g.phase != phPlay || trick.anz == 0) return {};
    if (g.q.question != kHeartsCardQuestion && g.q.question != kHeartsFirstCardQuestion) return {};
    // nr of the first trick card is the seat that led. If seat 3 led and two cards lie, (3 - 1 +
    // 2) % 4 + 1 = 1, so seat 1 must be on turn. This counts seats upward, which matches
    // heartsDirection 1 as set by heartsNewGame.
    const int expected = (handAt(trick, 1).nr - 1 + trick.anz) % 4 + 1;
    return g.akspieler == expected ? std::string() : "seat " + std::to_string(g.akspieler) + " plays out of turn";
  });
}

}  // namespace

void registerHeartsModule() {
  heartsRegisterLayout();
  registerInvariants();
  registerKindPanel(gkHearts, heartsUpdatePanel);
  TGameModule m;
  m.name = "Hearts";
  m.newGame = [](bool newMatch) { heartsNewGame(newMatch); };
  m.setupView = [](int part) {
    if (part == 0) {
      heartsCardOrder();
      heartsCheckPassSelection();
    }
  };
  m.mainStep = [](TGameState&) { heartsMainStep(); };
  m.createAI = [] { return heartsCreateAI(); };
  m.buildResult = [] { heartsBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { heartsResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { heartsStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return heartsMatchOver(); };
  m.highscoreEntry = [](std::string& text) { heartsHighscoreEntry(text); };
  m.handOpen = [](int pile, bool) { return heartsHandOpen(pile); };
  // Compares the card in the slot with the list heartsLegalList stored for the seat on turn. It
  // compares cards and not slots, so the list may be ordered differently from the pile.
  m.legalCard = [](int pile, int slot) {
    if (cg.gs.phase != phPlay || pile < 1 || pile > 4 || slot < 1 || slot > pileAt(pile).count) return false;
    const TCard c = pileCardAt(pileAt(pile), slot).code;
    const THand& legal = heartsRegion().legalCards;
    for (int i = 1; i <= legal.anz; ++i)
      if (sameCard(handAt(legal, i), c)) return true;
    return false;
  };
  // Tests the suit only. That hearts may not be led yet, or that penalty cards are barred from the
  // first trick, is decided by the legal list.
  m.mayPlayOn = [](TCard played, TCard onto) { return cg.gs.phase == phPlay && heartsFollowsSuit(played, onto); };
  m.refusedCardText = [](int pile, int slot) {
    if (pile != cg.gs.akspieler || slot < 1 || slot > pileAt(pile).count) return std::string();
    return heartsRefusedCardText(pileCardAt(pileAt(pile), slot).code);
  };
  m.heartsSetPassHand = [](const THand& pass) { heartsRegion().passCards = pass; };
  // Pile 14 copies the card last laid on the table pile.
  m.copyPile = [](int pile) { return pile == 14; };
  m.dealSummary = [] {
    const THeartsRegion& r = heartsRegion();
    std::string s = "pass " + std::to_string(r.passOffset) + ", points";
    for (int seat = 1; seat <= 4; ++seat) s += " " + std::to_string(heartsHandPoints(seat));
    if (r.durchmarschSeat) s += ", Durchmarsch " + std::to_string(r.durchmarschSeat);
    if (r.sonneSeat) s += ", Sonne " + std::to_string(r.sonneSeat);
    return s;
  };
  m.questions.build = [](TQuestionBlock& q, int question) {
    THeartsQuestionView v;
    const int off = heartsRegion().passOffset;
    // Turns the seat offset into the question's direction code: 1 gives 2 (right), 2 gives 3
    // (across) and -1 gives 1 (left). Offset 0 also gives 1, but passingStep asks no pass question
    // in such a hand.
    v.passDirection = off == 1 ? 2 : off == 2 ? 3 : 1;
    v.checkPassSelection = [] { heartsCheckPassSelection(); };
    return heartsBuildQuestion(q, question, v);
  };
  m.questions.heartsCheckPassSelection = [] { heartsCheckPassSelection(); };
  registerGameModule(gkHearts, std::move(m));
}
