// Mau-Mau's result, texts, match end, highscore and module.
#include <algorithm>
#include <string>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/infopanel.h"
#include "core/headless.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "core/tutorialrules.h"
#include "games/maumau/maumau.h"
#include "games/maumau/maumaulayout.h"
#include "table/tablehooks.h"

namespace {

// A limit holding this value does not apply. For the points, 0 counts as no limit too, which
// pointsLimitSet covers.
constexpr int32_t kNoLimit = 99999;
std::string frag(std::string_view key) { return coreServices().shell.fragment(key); }
int players() { return std::clamp<int>(playerCount, 2, 6); }
bool pointsLimitSet(int32_t limit) { return limit != 0 && limit != kNoLimit; }
// A text with two values filled in.
std::string fill(const std::string& text, const std::string& a, const std::string& b) { return fillPercents(text, {a, b}); }

// Gives the total that is measured against the points limit. With positive scoring it is the
// highest total; otherwise the totals are losses, so the sign is turned and the heaviest loss
// counts: totals of -30 and -75 give 75.
int32_t bestTotal() {
  const bool positive = maumauRegion().positiveScoring;
  int32_t best = positive ? cg.gs.totalAt(1) : -cg.gs.totalAt(1);
  for (int p = 2; p <= players(); ++p) best = std::max(best, positive ? cg.gs.totalAt(p) : -cg.gs.totalAt(p));
  return best;
}

}  // namespace

// playStep calls this on a step after endOfDeal has run. It relies on akspieler still naming the
// seat that laid its last card, so the turn must not pass on between the two.
void maumauBuildResult() {
  const TMauMauRegion& r = maumauRegion();
  TGameResult result;
  const int seat = cg.gs.akspieler;
  // Nobody could move: no winner, no points.
  const bool noWinner = cg.gs.playCounter >= players() || pileAt(seat).count > 0;
  result.winner = noWinner ? 0 : seat;
  if (!noWinner) {
    // The loop includes the winner, whose empty hand adds nothing. Hands worth 0, 12 and 50 give
    // the winner 62 with positive scoring; otherwise the three seats get 0, -12 and -50.
    for (int s = 1; s <= players(); ++s) {
      if (r.positiveScoring) result.points[seat] += maumauHandPoints(s);
      else result.points[s] = -maumauHandPoints(s);
    }
    result.resultText = playerShortName(seat) + frag("f_dialog_gewinntspiel");
  } else {
    result.resultText = frag("f_crazyeights_nowingame");
  }
  cg.gameOver(result, 0);
}

void maumauResultText(const TGameResult& result, std::string& text) {
  text.clear();
  // The text is cleared first, so a game that is not counted leaves it empty.
  if (result.notCounted) return;
  if (result.winner < 1) {
    text = frag("f_crazyeights_nowingame");
    return;
  }
  const bool positive = maumauRegion().positiveScoring;
  text = playerShortName(result.winner) + frag("f_dialog_gewinntspiel") + "\r\r" + frag("f_dialog_abrechnung") + ": ";
  for (int s = 1; s <= players(); ++s) {
    // With positive scoring the points all stand with the winner, so the losers' zero lines are
    // left out.
    if (positive && result.points[s] <= 0) continue;
    text += "\r" + playerShortName(s) + ": " + pointsText(result.points[s], true, false) + pointsWord(result.points[s]);
  }
}

void maumauStatusLine(std::string& text) {
  const TMauMauRegion& r = maumauRegion();
  const TGameState& g = cg.gs;
  // The points are shown when they are the sole limit. With a rounds limit set the rounds are
  // shown, even if a points limit holds as well.
  if (r.roundsLimit == kNoLimit && pointsLimitSet(r.pointsLimit))
    text = fill(frag("f_dialog_spiellistepunkte"), std::to_string(bestTotal()), std::to_string(r.pointsLimit));
  else if (r.roundsLimit != kNoLimit)
    text = fill(frag("f_dialog_spiellisterunden1"), std::to_string(g.gamesPlayed), std::to_string(r.roundsLimit));
  else
    text = std::to_string(g.gamesPlayed) + frag(g.gamesPlayed == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt");
}

bool maumauMatchOver() {
  const TMauMauRegion& r = maumauRegion();
  // The rounds are compared without a test for kNoLimit: its 99999 simply lies beyond the games
  // that are played in practice.
  if (cg.gs.gamesPlayed >= r.roundsLimit) return true;
  return pointsLimitSet(r.pointsLimit) && bestTotal() >= r.pointsLimit;
}

void maumauHighscoreEntry(std::string& text) {
  text.clear();
  // Matches of more than 10 games are entered in a category of their own, apart from the shorter
  // ones.
  const int category = cg.gs.gamesPlayed > 10 ? 2 : 1;
  const int place = insertHighscore(gkMauMau, category, cg.gs.totalAt(1), false, playerShortName(1).substr(0, 100));
  // Without a place the text stays empty and the list is not saved.
  if (place < 1) return;
  text = highscorePlaceText(gkMauMau, place);
  saveHighscores();
}

namespace {

// Checks the headless driver runs after every landing and frame.
void registerInvariants() {
  kt::clearGameInvariants(gkMauMau);
  kt::registerGameInvariant(gkMauMau, "every card in the game", []() -> std::string {
    // While a card is on its way the piles cannot be counted reliably, so the check waits until
    // nothing moves.
    if (cg.gs.cardsMoving != 0 || cg.gs.phase != phPlay) return {};
    const int packs = std::clamp<int>(maumauRegion().packs, 1, 2);
    int seen[5][15] = {};
    int n = 0;
    for (int p = 1; p <= kPileCount; ++p) {
      // This pile repeats the top discard, which would otherwise be counted twice.
      if (p == kMauMauTopCopy) continue;
      for (int i = 1; i <= pileAt(p).count; ++i) {
        const TCard c = pileCardAt(pileAt(p), i).code;
        if (c.t == 0) continue;
        // The ranks from Seven to Ace come once per pack, Two to Six once in all, just as
        // maumauBuildDeck lays them in.
        if (c.t > 13 || c.f < 1 || c.f > 4 || ++seen[c.f][c.t] > (c.t <= rkAce ? packs : 1)) return "a card lies too often";
        ++n;
      }
    }
    // Eight ranks in four suits per pack and 20 small cards make 52 cards with one pack and 84
    // with two.
    return n == 32 * packs + 20 ? std::string() : std::to_string(n) + " cards in the game";
  });
  kt::registerGameInvariant(gkMauMau, "the seat on turn holds cards", []() -> std::string {
    const TGameState& g = cg.gs;
    // The seat is tested just while a decision is awaited, since a hand may rightly be empty once
    // its last card is laid.
    if (g.decisionPending != kDecisionAwaited || g.phase != phPlay) return {};
    return pileAt(g.akspieler).count > 0 ? std::string() : "a seat without cards is asked";
  });
}

}  // namespace

void registerMauMauModule() {
  maumauRegisterLayout();
  registerInvariants();
  TTableLink& L = tableLink();
  L.maumauCardRole = [](TCard c) { return maumauCardRole(c); };
  L.maumauTableCard = [] { return maumauTopCard(); };
  L.maumauWishedSuit = [] { return int(maumauRegion().wishedSuit); };
  registerKindPanel(gkMauMau, maumauUpdatePanel);
  TGameModule m;
  m.name = "Mau-Mau";
  m.newGame = [](bool newMatch) { maumauNewGame(newMatch); };
  m.setupView = [](int) { maumauCardOrder(); };
  m.mainStep = [](TGameState&) { maumauMainStep(); };
  m.computerMove = [] { maumauComputerMove(); };
  setTutorialRules(gkMauMau, [] {
    // The default rules for four, seat 1 dealing; the player's own choices stay on his page.
    TMauMauOptionsPage& page = maumauOptionsPage();
    // maumauReadOptions reads the shared page, so the tutorial's values are put there for that
    // call and the player's own are restored after it. The rules in force are a copy in the region
    // and keep the tutorial's values.
    const TMauMauOptionsPage own = page;
    page = TMauMauOptionsPage{};
    // Both entries are shifted by one: dealer 2 stands for seat 1, as 1 means a drawn dealer, and
    // players 3 makes a table of four.
    page.dealer = 2;
    page.players = 3;
    maumauReadOptions();
    page = own;
  });
  m.buildResult = [] { maumauBuildResult(); };
  m.resultText = [](const TGameResult& r, std::string& text) { maumauResultText(r, text); };
  m.statusLine = [](const TGameResult&, std::string& text) { maumauStatusLine(text); };
  m.matchOver = [](const TGameResult&) { return maumauMatchOver(); };
  m.highscoreEntry = [](std::string& text) { maumauHighscoreEntry(text); };
  // Step state 99 is kDealOver in the rules, so the other hands open once the deal has ended.
  m.handOpen = [](int pile, bool) { return pile >= 2 && pile <= players() && cg.gs.stepState == 99; };
  m.legalCard = [](int pile, int slot) { return maumauLegalCard(pile, slot); };
  m.mayPlayOn = [](TCard a, TCard b) { return maumauMayPlayOn(a, b, false); };
  m.refusedCardText = [](int pile, int slot) { return maumauRefusedCardText(pile, slot); };
  m.winnerScoresTotals = [] { return maumauRegion().positiveScoring != 0; };
  // Pile 14 copies the card to match.
  m.copyPile = [](int pile) { return pile == kMauMauTopCopy; };
  m.dealSummary = [] {
    const TMauMauRegion& r = maumauRegion();
    std::string s = "dealer " + std::to_string(cg.gs.startSeat) + ", hand points";
    for (int seat = 1; seat <= players(); ++seat) s += " " + std::to_string(maumauHandPoints(seat));
    return s + ", passes " + std::to_string(cg.gs.playCounter) + ", direction " + std::to_string(r.direction);
  };
  m.questions.build = [](TQuestionBlock& q, int question) { return maumauBuildQuestion(q, question); };
  registerGameModule(gkMauMau, std::move(m));
}
