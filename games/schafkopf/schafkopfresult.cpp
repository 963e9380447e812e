// Schafkopf's result: the Ramsch loser, the tariff, the texts, the match end
// and the highscore.
#include <algorithm>
#include <string>
#include <vector>

#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "games/schafkopf/schafkopf.h"
#include "games/trickparty/trickpartysteps.h"

namespace {

TSchafkopfRegion& region() { return schafkopfRegion(); }

// Uses view 0 of the parties. A seat with no known party counts with the defenders, and every
// value other than kPartyNone and kPartyOther counts for the declarer.
bool declarerParty(int seat) {
  const int32_t b = beliefOf(region().partyView[0], seat);
  return b != kPartyNone && b != kPartyOther;
}

}  // namespace

// One static array serves all callers through this pointer and lasts as long as the program runs.
// Entry 0 counts the deals that nobody played.
int64_t* schafkopfTypeCounts() {
  static int64_t counts[10] = {};
  return counts;
}

// Gives the highest prlwert among the cards, or 0 for an empty hand. The Ramsch comparison adds it
// as its smallest term.
int32_t schafkopfRamschValue(const THand& hand) {
  int32_t best = 0;
  for (int i = 1; i <= hand.anz; ++i) best = std::max(best, prlwert(handAt(hand, i)));
  return best;
}

// Settles the deal along one of three paths: nobody played, Ramsch, or a declared game. It needs
// the trumps, the party view and the won piles as play left them, and ends by handing the result
// to cg.gameOver.
void schafkopfBuildResult() {
  TSchafkopfRegion& r = region();
  TGameResult result;
  result.notCounted = 0;
  // If all 32 cards are still in the hands, no trick was played. This has to be tested first,
  // because the other paths judge the won cards.
  if (schafkopfCardsInHands() == 32) {
    result.resultText = "Niemand will spielen.";
    result.sheetText = "Kein Spiel";
    ++schafkopfTypeCounts()[0];
  } else if (r.currentGame.type == sgRamsch) {
    int loser = 0;
    int64_t worst = -1;
    for (int s = 1; s <= 4; ++s) {
      const THand won = schafkopfWonCards(s);
      int trumps = 0;
      for (int i = 1; i <= won.anz; ++i) trumps += schafkopfIsTrump(handAt(won, i));
      // Card points weigh most, then tricks, trumps and the highest card. With 40 points, 3 tricks
      // and 5 trumps the sum is 200000 + 1500 + 250 plus that card's value.
      const int64_t value = int64_t(schafkopfHandPoints(won)) * 5000 + int64_t(won.anz / 4) * 500 + trumps * 50 +
                            schafkopfRamschValue(won);
      // Starting from -1 makes sure a loser is found even if a seat took nothing. On a full tie
      // the later seat loses.
      if (value >= worst) worst = value, loser = s;
    }
    // The loser's 6 are shared out as 2 to each of the other three, so the points add up to zero.
    for (int s = 1; s <= 4; ++s) result.points[s] = s == loser ? -6 : 2;
    const int augen = schafkopfHandPoints(schafkopfWonCards(loser));
    result.resultText = playerShortName(loser) + " verliert beim Ramsch mit " + std::to_string(augen) + " Augen.";
    result.sheetText = "Ramsch " + std::to_string(augen);
  } else {
    const TSchafkopfGame& g = r.currentGame;
    const int declarer = r.declarer;
    THand partyCards{}, otherCards{};
    for (int s = 1; s <= 4; ++s) handaddhand(declarerParty(s) ? partyCards : otherCards, schafkopfWonCards(s));
    const int partyAugen = schafkopfHandPoints(partyCards);
    // The cards hold 120 points in all, so a 60 to 60 split is lost for the declarer's party.
    bool won = partyAugen > 60;
    // This is a number of cards, not of tricks: 32 means all eight tricks. Only the declarer's own
    // pile counts, not a partner's.
    const int declarerTricks = declarer >= 1 ? pileAt(declarer + kSchafkopfWonBase).count : 0;
    if (g.type == sgBettel) won = declarerTricks == 0;
    else if (g.tout) won = declarerTricks == 32;
    std::vector<int> winners, losers;
    // Seats whose side matches the outcome win: if the declarer's party lost, those are the seats
    // outside it.
    for (int s = 1; s <= 4; ++s) (declarerParty(s) == won ? winners : losers).push_back(s);
    int32_t value;
    std::string text, sheet;
    if (g.type == sgBettel) {
      text = playerShortName(declarer) + (won ? " gewinnt den Bettel." : " verliert den Bettel.");
      sheet = "Bettel 3";
      value = 3;
    } else {
      const THand& w = won ? partyCards : otherCards;
      const THand& l = won ? otherCards : partyCards;
      const int wAugen = schafkopfHandPoints(w), lAugen = schafkopfHandPoints(l);
      value = g.type == sgRufspiel || g.type == sgNone ? 1 : 2;
      sheet = schafkopfGameName(g) + " " + (won ? "(gewonnen)" : "(verloren)") + " " + std::to_string(value);
      // Schwarz replaces Schneider and doesn't add to it. A Tout gets neither, since taking every
      // trick is already its condition.
      if (!g.tout) {
        if (w.anz == 32) {
          value += 2;
          sheet += " - Schwarz " + std::to_string(value);
        } else if (wAugen >= 91) {
          value += 1;
          sheet += " - Schneider " + std::to_string(value);
        }
      }
      if (r.options.countLaufende && declarer >= 1) {
        const int32_t lauf = r.seats[declarer].laufende;
        const bool low = g.type == sgSolo || g.type == sgRufspiel;
        // Laufende count from two in a Solo or Rufspiel and from three in the other games, and
        // then in full: three of them add 3.
        if ((low && lauf >= 2) || (!low && lauf >= 3)) {
          value += lauf;
          sheet += " - Laufende " + std::to_string(value);
        }
      }
      // The multipliers come after all additions. A Wenz-Tout with three Laufende is worth (2 + 3)
      // x 2 = 10.
      if (g.tout) {
        value *= 2;
        sheet += " - Tout " + std::to_string(value);
      }
      if (g.type == sgSie) {
        value *= 4;
        sheet += " - Sie (x4) " + std::to_string(value);
      }
      // Names the smaller side: one or two winners by name, while three winners are told through
      // their single loser.
      if (winners.size() == 1) {
        text = playerShortName(winners[0]) + " gewinnt mit " + std::to_string(wAugen) + " Augen.";
      } else if (winners.size() == 2) {
        text = playerShortName(winners[0]) + " und " + playerShortName(winners[1]) + " gewinnen mit " +
               std::to_string(wAugen) + " Augen.";
      } else if (losers.size() == 1) {
        text = playerShortName(losers[0]) + " verliert mit " + std::to_string(lAugen) + " Augen.";
      }
    }
    if (r.doubling > 0) {
      value *= 2;
      sheet += " - Kontra " + std::to_string(value);
    }
    // A Re comes on top of the Kontra doubled just above, so a value of 3 becomes 6 and then 12.
    if (r.doubling == 2) {
      value *= 2;
      sheet += " - Re " + std::to_string(value);
    }
    // Whoever plays alone settles with three opponents and so gets or pays triple: 4 becomes 12
    // against three times 4. A Rufspiel with silentSolo set is settled the same way.
    const bool soloist = g.type != sgRufspiel || r.silentSolo;
    for (int s = 1; s <= 4; ++s) {
      int32_t p = declarerParty(s) == won ? value : -value;
      if (soloist && s == r.soloist) p *= 3;
      result.points[s] = p;
    }
    result.winner = won ? declarer : (losers.empty() ? 1 : winners.empty() ? 1 : winners[0]);
    result.extra1 = won ? 1 : 0;  // the declarer's party won
    result.resultText = text;
    result.sheetText = sheet;
  }
  // The paths for no game and for Ramsch set no winner, and a game may lack a declarer; a number
  // below 1 becomes seat 1.
  if (result.winner < 1) result.winner = 1;
  result.resultText += "\r\n\r\n" + result.sheetText;
  cg.gameOver(result, 0);
}

void schafkopfResultText(const TGameResult& result, std::string& text) { text = result.resultText; }

void schafkopfStatusLine(std::string& text) {
  const TSchafkopfOptions& o = region().options;
  text = trickStatusLine(o.roundsLimit, o.pointsLimit);
}

bool schafkopfMatchOver() {
  const TSchafkopfOptions& o = region().options;
  return trickMatchOver(o.roundsLimit, o.pointsLimit);
}

void schafkopfHighscoreEntry(std::string& text) { trickHighscoreEntry(gkSchafkopf, text); }
