// Go Fish's result, texts, match end, highscore and questions.
#include <algorithm>
#include <string>
#include <vector>

#include "core/central.h"
#include "core/coreservices.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/questions.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "games/gofish/gofish.h"
#include "platform/text.h"

namespace {

// Turns Go Fish's score and its open questions into what the player reads and can click. At a
// game's end gofishBuildResult counts the books and passes the result to cg.gameOver; the status
// line, the match end and the highscore work from the match totals and limits. During play
// gofishBuildQuestion fills the question block with captions and answer codes, which the rules
// read back as the decision. The texts about an ask depend on gfAsker, gfAskedSeat and
// gfAskedRank, so they hold only while that ask stands.
constexpr int32_t kNoLimit = 99999;
std::string frag(std::string_view key) { return coreServices().shell.fragment(key); }
// The leading "!" marks a caption and is not meant to be read: gofishRefusedClickText strips it
// before quoting one.
std::string cap(std::string_view key) { return "!" + frag(key); }

// A text with two values filled in.
std::string fill(const std::string& text, const std::string& a, const std::string& b) { return fillPercents(text, {a, b}); }

}  // namespace

// One book is one point. The comparison is strict, so on a tie the lowest seat stays the winner:
// books of 3, 5 and 5 make seat 2 win.
void gofishBuildResult() {
  for (int seat = 1; seat <= playerCount; ++seat) handtopile(pileAt(seat));
  TGameResult result;
  result.winner = 1;
  for (int seat = 1; seat <= playerCount; ++seat) {
    result.points[seat] = gofishBooks(seat);
    if (result.points[seat] > result.points[result.winner]) result.winner = seat;
  }
  cg.gameOver(result, 0);
}

void gofishResultText(const TGameResult& result, std::string& text) {
  text = winnerText(result) + "." + "\r\r" + frag("f_dialog_abrechnung") + ": ";
  for (int seat = 1; seat <= playerCount; ++seat)
    text += "\r" + playerShortName(seat) + ": " + pointsText(result.points[seat], true, false) + pointsWord(result.points[seat]);
}

// A round limit takes precedence over a points limit, and with neither the line just counts the
// games. With rounds at 99999 and points at 50, a best total of 32 is shown against 50.
void gofishStatusLine(std::string& text) {
  const TGoFishRegion& r = gofishRegion();
  const TGameState& g = cg.gs;
  int32_t best = g.totalAt(1);
  for (int p = 2; p <= playerCount; ++p) best = std::max(best, g.totalAt(p));
  if (r.gfRoundsLimit != kNoLimit)
    text = fill(frag("f_dialog_spiellisterunden1"), std::to_string(g.gamesPlayed), std::to_string(r.gfRoundsLimit));
  else if (r.gfPointsLimit != 0 && r.gfPointsLimit != kNoLimit)
    text = fill(frag("f_dialog_spiellistepunkte"), std::to_string(best), std::to_string(r.gfPointsLimit));
  else
    text = std::to_string(g.gamesPlayed) + frag(g.gamesPlayed == 1 ? "f_dialog_spielgespielt" : "f_dialog_spielegespielt");
}

bool gofishMatchOver() {
  const TGoFishRegion& r = gofishRegion();
  const TGameState& g = cg.gs;
  if (g.gamesPlayed >= r.gfRoundsLimit) return true;
  // Zero and kNoLimit both mean that points do not end the match; without this test a limit of 0
  // would end it after any game.
  if (r.gfPointsLimit <= 0 || r.gfPointsLimit == kNoLimit) return false;
  for (int p = 1; p <= playerCount; ++p)
    if (g.totalAt(p) >= r.gfPointsLimit) return true;
  return false;
}

void gofishHighscoreEntry(std::string& text) {
  text.clear();
  const int skill = cg.gs.seatOptions[2].skill;
  // Skills 2 and 3 have their own highscore level, and every other value falls back to level 1.
  // Seat 2 alone decides, even when more computer seats play.
  const int level = skill == 2 || skill == 3 ? skill : 1;
  const int place = insertHighscore(gkGoFish, level, cg.gs.totalAt(1), false, playerShortName(1).substr(0, 100));
  // Without a place the text stays empty and nothing is saved.
  if (place < 1) return;
  text = highscorePlaceText(gkGoFish, place);
  saveHighscores();
}

namespace {

// Over the player's answer stands who asks him for which rank: the asker's
// bubble is small and names no one, and the player must answer for the
// right rank.
std::string askedLine(int seat) {
  const TGoFishRegion& r = gofishRegion();
  if (seat != 1 || r.gfAsker < 1 || r.gfAsker == 1 || r.gfAskedRank < 1) return {};
  const TShellHooks& shell = coreServices().shell;
  // The rankName hook may be unset; the line then ends after the colon instead of calling an empty
  // function.
  return shell.playerName(r.gfAsker, true) + " fragt Sie nach: " + (shell.rankName ? shell.rankName(r.gfAskedRank) : std::string());
}

}  // namespace

// An empty string means there is no complete ask to show, and gofishUpdatePanel then leaves the
// asker's plate alone.
std::string gofishAskPlate() {
  const TGoFishRegion& r = gofishRegion();
  if (r.gfAsker < 1 || r.gfAskedSeat < 1 || r.gfAskedSeat == r.gfAsker || r.gfAskedRank < 1) return {};
  const TShellHooks& shell = coreServices().shell;
  const std::string whom = r.gfAskedSeat == 1 ? std::string("Sie") : shell.playerName(r.gfAskedSeat, true);
  return "Fragt " + whom + " nach: " + (shell.rankName ? shell.rankName(r.gfAskedRank) : std::string());
}

std::string gofishRefusedClickText(int kind) {
  const int question = cg.gs.q.question;
  const bool handOver = question == kGoFishHandOver || question == kGoFishHandOverMany;
  if (kind != dkPlayCard || (question != kGoFishGoFish && !handOver)) return {};
  // The answer's own caption, as its button shows it.
  std::string answer = cg.gs.q.optionCaption[1].str();
  // If the caption holds nothing but marks, the search returns npos and erase empties the whole
  // string.
  answer.erase(0, answer.find_first_not_of("! "));
  // Asked for a rank he holds, the player hands over all of it by the answer.
  if (handOver) return "Sie haben den erfragten Rang: Antworten Sie mit \"" + answer + "\".";
  return "Sie haben keine Karte des erfragten Rangs: Antworten Sie mit \"" + answer + "\".";
}

// The question stored in q can differ from the one passed in: a local player gets
// kGoFishHandOverMany or kGoFishDrawNothing as variants, and answeredStep treats each like its
// plain form. An unknown question returns false and leaves q untouched.
bool gofishBuildQuestion(TQuestionBlock& q, int question) {
  const TGoFishRegion& r = gofishRegion();
  const int seat = cg.gs.akspieler;
  const bool local = seat == 1 && !coreServices().shell.keepRunning();
  switch (question) {
    case kGoFishAsk: {
      q.takeAllowed = 0;
      q.playAllowed = 1;
      // Cards are selected rather than played until a seat has been chosen.
      q.multiSelect = r.gfAskedSeat == 0 ? 1 : 0;
      std::vector<TOption> seats;
      // Seats are offered in turn order and those without cards are skipped, so a button's number
      // is not a seat number. If seat 1 of four asks, counting up, and seat 3 is empty, buttons 1
      // and 2 carry codes 2 and 4.
      for (int step = 1; step < playerCount; ++step) {
        const int other = gofishNextSeat(step);
        if (other != seat && pileAt(other).count > 0)
          seats.emplace_back(cap("f_gofish_frage") + " " + coreServices().shell.playerName(other, true), other);
      }
      // All eight slots are written, the spare ones blank with code 0, so that no button of an
      // earlier question remains.
      for (int i = 1; i <= 8; ++i) {
        q.optionCaption[i].set(i <= int(seats.size()) ? seats[i - 1].first : std::string());
        q.codeAt(i) = static_cast<int16_t>(i <= int(seats.size()) ? seats[i - 1].second : 0);
      }
      // The player chose whom to ask before a card: the button leaves no
      // mark, so the line says whom the next card asks.
      const int chosen = r.gfAskedSeat;
      if (local && chosen >= 1 && chosen != seat)
        q.optionCaption[0].set("Sie fragen " + coreServices().shell.playerName(chosen, true) +
                               kt::cp(": Wählen Sie jetzt eine Karte des Rangs, nach dem Sie fragen."));
      else
        q.optionCaption[0].set("");
      q.answerAllowed = 1;
      q.optionCount = int32_t(seats.size());
      q.question = kGoFishAsk;
      return true;
    }
    case kGoFishGoFish:
      q.takeAllowed = 0;
      q.playAllowed = 0;
      setOptions(q, {{cap("f_say_gofish"), kGoFishGoFish}});
      q.optionCaption[0].set(askedLine(seat));
      q.question = kGoFishGoFish;
      return true;
    case kGoFishHandOver: {
      q.takeAllowed = 0;
      q.playAllowed = 0;
      int held = 0;
      for (int i = 1; i <= pileAt(seat).count; ++i) held += pileCardAt(pileAt(seat), i).code.t == r.gfAskedRank;
      if (held == 1) {
        setOptions(q, {{cap("f_gofish_givecard"), kGoFishHandOver}});
        q.question = kGoFishHandOver;
      } else {
        setOptions(q, {{cap("f_gofish_givecards"), kGoFishHandOver}});
        q.question = local ? kGoFishHandOverMany : kGoFishHandOver;
      }
      q.optionCaption[0].set(askedLine(seat));
      return true;
    }
    case kGoFishDraw:
      q.takeAllowed = 1;
      q.playAllowed = 0;
      q.takeFrom = kGoFishStock;
      if (pileAt(kGoFishStock).count > 0) {
        setOptions(q, {{cap("f_gofish_drawcard"), kGoFishDraw}});
        q.question = kGoFishDraw;
      } else {
        // With the stock empty the answer keeps the code kGoFishDraw: the turn still passes
        // through the fishing step, where draw finds nothing to take.
        setOptions(q, {{cap("f_dialog_weiter"), kGoFishDraw}});
        q.takeAllowed = 0;
        q.question = local ? kGoFishDrawNothing : kGoFishDraw;
      }
      return true;
    default: return false;
  }
}
