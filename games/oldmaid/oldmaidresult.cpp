// Old Maid's result, texts, match end, highscore, questions and hooks.
#include <algorithm>
#include <string>

#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "games/oldmaid/oldmaid.h"

namespace {

// Marks an unlimited value in both omRoundsLimit and omPointsLimit; a points limit of 0 is also
// treated as none.
constexpr int32_t kNoLimit = 99999;
std::string frag(std::string_view key) { return coreServices().shell.fragment(key); }

// The computer seats draw at random; the object exists so the core finds a
// player for the kind, and remembers nothing.
class TOldMaidAI final : public TAbstractCardAIImpl {
 public:
  TOldMaidAI() : TAbstractCardAIImpl("Old Maid KI", gkOldMaid) {}
  void cleanup() override { log("done"); }
};

// A text with two values filled in.
std::string fill(const std::string& text, const std::string& a, const std::string& b) { return fillPercents(text, {a, b}); }

}  // namespace

void oldmaidBuildResult() {
  // oldmaidPenalty counts the cards in the piles, so the hands are written back to them first.
  for (int seat = 1; seat <= playerCount; ++seat) handtopile(pileAt(seat));
  TGameResult result;
  result.winner = 1;
  for (int seat = 1; seat <= playerCount; ++seat) {
    result.points[seat] = oldmaidPenalty(seat);
    // The "winner" is the seat with the fewest points, which here is the loser: with penalties 0,
    // 0 and -1 it becomes seat 3, and oldmaidResultText names that seat in its sentence about
    // losing. On a tie the lower seat stays.
    if (result.points[seat] < result.points[result.winner]) result.winner = seat;
  }
  cg.gameOver(result, 0);
}

void oldmaidResultText(const TGameResult& result, std::string& text) {
  // The game ends with the turn at the seat holding the last card, so the seat on turn is the one
  // whose points are shown. The clamp keeps the index within the six seats.
  const int seat = std::clamp<int>(cg.gs.akspieler, 1, 6);
  const int32_t points = result.points[seat];
  text = playerShortName(result.winner) + frag("f_dialog_verliertspiel") + "\r" + playerShortName(seat) + ": " +
         pointsText(points, true, true) + pointsWord(points);
}

void oldmaidStatusLine(std::string& text) {
  const TOldMaidRegion& r = oldmaidRegion();
  const TGameState& g = cg.gs;
  int32_t worst = 0;
  // Totals are sums of penalties and so not positive; the sign is turned to compare them with the
  // limit. Totals of -2, 0 and -5 give 5.
  for (int p = 1; p <= playerCount; ++p) worst = std::max(worst, -g.totalAt(p));
  const bool pointsLimited = r.omPointsLimit != 0 && r.omPointsLimit != kNoLimit;
  const std::string points = pointsLimited ? std::to_string(r.omPointsLimit) : frag("f_dialog_spielliste_unbegrenzt");
  const std::string rounds = r.omRoundsLimit == kNoLimit ? frag("f_dialog_spielliste_unbegrenzt") : std::to_string(r.omRoundsLimit);
  // A rounds limit takes precedence in the line: points are shown only when rounds are unlimited,
  // and with neither limit just the number of games played appears.
  if (r.omRoundsLimit == kNoLimit && pointsLimited)
    text = fill(frag("f_dialog_spiellistepunkte"), std::to_string(worst), points);
  else if (r.omRoundsLimit != kNoLimit)
    text = fill(frag("f_dialog_spiellisterunden1"), std::to_string(g.gamesPlayed), rounds);
  else
    text = std::to_string(g.gamesPlayed) + frag(g.gamesPlayed == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt");
}

bool oldmaidMatchOver() {
  const TOldMaidRegion& r = oldmaidRegion();
  const TGameState& g = cg.gs;
  // With a limit of 3 the match ends once three games are counted. This is tested first, so the
  // rounds limit holds whatever the points say.
  if (g.gamesPlayed >= r.omRoundsLimit) return true;
  if (r.omPointsLimit <= 0 || r.omPointsLimit == kNoLimit) return false;
  // One seat reaching the limit is enough: with a limit of 5, a total of -5 ends the match.
  for (int p = 1; p <= playerCount; ++p)
    if (-g.totalAt(p) >= r.omPointsLimit) return true;
  return false;
}

void oldmaidHighscoreEntry(std::string& text) {
  text.clear();
  // The list is chosen by the skill of seat 2, a computer seat; a value other than 2 or 3 goes to
  // list 1.
  const int skill = cg.gs.seatOptions[2].skill;
  const int level = skill == 2 || skill == 3 ? skill : 1;
  const int place = insertHighscore(gkOldMaid, level, cg.gs.balanceAt(1), false, playerShortName(1).substr(0, 100));
  // Without a place the text stays empty and nothing is saved.
  if (place < 1) return;
  text = highscorePlaceText(gkOldMaid, place);
  saveHighscores();
}

bool oldmaidHandOpen(int pile) {
  // Only the computer seats' hands are turned open, and only once the game is over; seat 1 is left
  // out.
  return cg.gs.phase == phGameOver && pile >= 2 && pile <= playerCount && pileAt(pile).count > 0;
}

std::string oldmaidRefusedDrawText(int pile) {
  if (oldmaidRegion().omChooseSource)
    return pile == cg.gs.akspieler ? "Ziehen Sie eine Karte aus der Hand eines anderen Spielers." : "";
  const int from = oldmaidDrawFrom();
  return pile == from ? "" : "Ziehen Sie eine Karte aus der Hand von " + playerShortName(from) + ".";
}

std::string oldmaidRefusedClickText(int kind) {
  if (kind != dkPlayCard || cg.gs.q.question != kOldMaidPairQuestion) return {};
  std::string answer = cg.gs.q.optionCaption[1].str();
  // The caption was built with a leading "!" for the button; it is cut off so that the sentence
  // quotes only the words the player sees.
  answer.erase(0, answer.find_first_not_of("! "));
  return "Legen Sie zuerst Ihr Paar ab: Klicken Sie auf \"" + answer + "\".";
}

std::string oldmaidPairPlate(int rank) {
  return fillPercents(frag("f_gofish_paircomplete"), {coreServices().shell.rankName(rank)});
}

bool oldmaidBuildQuestion(TQuestionBlock& q, int question) {
  switch (question) {
    case kOldMaidDrawQuestion:
      q.takeAllowed = 0;
      q.playAllowed = 1;
      q.answerAllowed = 0;
      q.optionCount = 0;
      // The caller asks with 122 in both modes; the number stored becomes 121 when the seat may
      // choose its source.
      q.question = oldmaidRegion().omChooseSource ? kOldMaidChooseQuestion : kOldMaidDrawQuestion;
      return true;
    case kOldMaidPairQuestion: {
      q.takeAllowed = 0;
      // No card can be played while the pair waits, so the single answer is the only way on.
      // omPairRank must be set before the question is asked, as pairsStep does, because the
      // caption names that rank.
      q.playAllowed = 0;
      setOptions(q, {{"!" + fillPercents(frag("f_oldmaid_ablegen"), {oldmaidPairPlate(oldmaidRegion().omPairRank)}),
                      kOldMaidPairQuestion}});
      q.question = kOldMaidPairQuestion;
      return true;
    }
    default: return false;
  }
}

std::unique_ptr<TAbstractCardAIImpl> oldmaidCreateAI() { return std::make_unique<TOldMaidAI>(); }
