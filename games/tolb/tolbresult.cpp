/*
 * Scores a finished game and words its outcome. tolbBuildResult completes the won piles (except in
 * a Ramsch), has tolbResultSentence fill the record and passes it to the game core.
 * tolbResultSentence branches to ramschSentence or gameSentence, then appends the Bock notices,
 * counts the tallies and trims the sheet text. Both branches write type, level, won and points
 * back into the shared game record as they go, so later steps depend on what earlier ones left
 * there. The remaining functions supply status, highscore and declaration texts.
 */
#include "games/tolb/tolbresult.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>

#include "core/cardnames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/highscores.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "games/tolb/tolbbock.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbmain.h"
#include "games/tolb/tolboptions.h"
#include "games/tolb/tolbrules.h"
#include "platform/text.h"

namespace {

constexpr char kLineBreak = '\r';
// Piles 1 to 3 are the seats' hands; this one is the widow on the table.
constexpr int kWidowPile = 11;

std::array<int32_t, 4> g_tallies{};

std::string frag(std::string_view key, std::string_view s1 = {}) { return tolbText(key, s1); }
std::string num(int32_t n) { return std::to_string(n); }
std::string shortName(int seat) { return playerShortName(seat); }
std::string fullName(int seat) { return playerName(seat, false); }

// Zero and negative seat values, which stand for no seat or a completed give-up vote, fail this
// test.
bool validSeat(int32_t seat) { return seat >= 1 && seat <= 3; }
// Seats count from 1 and the array from 0; callers must pass 1 to 3, as nothing is checked here.
THand& seatWonOf(int seat) { return tolbState().seatWon[seat - 1]; }
const THand& dealtHandOf(int seat) { return tolbState().dealtHands[seat - 1]; }

// The game-type name of the deck's naming set ("Kreuz", "Grand", "Null").
std::string typeName(int32_t type) {
  // A type outside 0 to 30 gives an empty name, so the text merely lacks it.
  return type >= 0 && type <= 30 ? gameTypeNames[currentNamingSet()][type] : std::string();
}

// The codes lying on a pile, as the table holds them.
THand pileCards(int pile) {
  THand h{};
  const TSpieler& p = pileAt(pile);
  for (int i = 1; i <= p.count; ++i) handaddk(h, pileCardAt(p, i).code);
  return h;
}

// Every card not yet played: the current trick and the three hands.
THand unplayedCards() {
  THand h = tolbState().trickList;
  for (int s = 1; s <= 3; ++s) handaddhand(h, pileCards(s));
  return h;
}

// The game ended by giving up: a proposal that needed no vote, or a completed vote.
bool gaveUp() {
  // The sign carries the state: 2 is a proposal by seat 2, which counts at once only when no vote
  // is needed, and -2 is a completed vote. Callers that want the seat itself therefore take the
  // absolute value.
  const int32_t g = tolbTransient().giveUpSeat;
  return (g > 0 && !tolbGiveUpVote()) || g < 0;
}

void setSeatPoints(TGameResult& r, int seat, int32_t points) {
  if (validSeat(seat)) r.points[seat] = points;
}

// ---- Ramsch ----------------------------------------------------------------

void ramschSentence(TGameResult& r) {
  TTolbGame& g = tolbGame();
  TTolbImage& st = tolbState();
  const TTolbOptions& o = tolbOptions();
  const int32_t wrong = tolbTransient().wrongPlaySeat;
  const int32_t widow = augenSum(st.widowCards);

  // 1. Each seat's Augen; the widow goes to the last trick's winner unless it
  // goes to the seat with the most Augen; a seat that played a wrong card takes
  // every card still out.
  g.points = 0;
  // Two sums per seat: tricks holds what was won in play, augen adds the widow and open cards.
  // Index 0 stays unused.
  int32_t tricks[4] = {}, augen[4] = {};
  for (int s = 1; s <= 3; ++s) {
    tricks[s] = augenSum(seatWonOf(s));
    augen[s] = tricks[s];
    if (s == tolbAkspieler() && !o.widowToMostAugen && !wrong) augen[s] += widow;
    // With tricks of 40, 20 and 10, 40 Augen still out and 10 in the widow, a wrong card by seat 2
    // gives it 20 + 40 + 10 = 70 and makes it the loser.
    if (s == wrong) augen[s] += augenSum(unplayedCards()) + widow;
  }
  // The comparison is strict, so on a tie the lower seat loses: 50, 50 and 20 picks seat 1.
  int loser = 1;
  for (int s = 2; s <= 3; ++s)
    if (augen[s] > augen[loser]) loser = s;
  g.points = augen[loser];

  // 2. A broken Jungfrau loses whatever the Augen.
  const bool broken = validSeat(g.jungfrauBrokenBy);
  if (broken) loser = g.jungfrauBrokenBy;
  g.declarer = loser;
  if (o.widowToMostAugen) g.points = tricks[loser] + widow;

  // 3. and 4.
  std::string head = shortName(loser) + " " + frag("f_tolb_verliertramsch") + num(g.points) + frag("f_tolb_augen");
  if (broken) {
    head += shortName(loser) + " " + frag("f_tolb_verliertjungfrau");
    // Set after the head has quoted the Augen; the doublings below start from 120. One push makes
    // 240 and the broken Jungfrau 480.
    g.points = 120;
  }
  std::string desc = frag(g.pushRamsch ? "f_tolb_schieberamsch" : "f_tolb_ramsch") + " " + num(g.points);

  // 5. Durchmarsch: the loser took every Augen and wins.
  g.won = 0;
  // The test on broken is needed because the step above has just set the points to 120 for a seat
  // that may not have taken them.
  if (o.durchmarsch && g.points == 120 && !broken && !wrong) {
    g.won = 1;
    head += shortName(loser) + " " + frag("f_tolb_gewinntdurchmarsch");
    desc = frag("f_tolb_durchmarsch") + " " + num(g.points);
  }

  // 6. Every push doubles (three seats push at most once each).
  const int32_t pushes = std::clamp<int32_t>(g.pushCount, 0, 3);
  // Two pushes turn 60 into 240.
  for (int i = 0; i < pushes; ++i) g.points *= 2;
  if (pushes >= 1) desc += " - " + num(pushes) + frag("f_tolb_geschoben") + " " + num(g.points);

  // 7. Jungfrau doublings.
  if (!g.won) {
    if (broken) {
      g.points *= 2;
      desc += " - " + shortName(loser) + " " + frag("f_tolb_hat_jungfrau_angesagt") + " " + num(g.points);
    } else {
      for (int s = 1; s <= 3; ++s) {
        // Each seat without a trick doubles once, and once more if it had announced it: 70 becomes
        // 140, then 280.
        if (!noTrickYetOf(g, s)) continue;
        g.points *= 2;
        desc += " - " + shortName(s) + frag("f_tolb_istjungfrau") + " " + num(g.points);
        if (jungfrauSaidOf(g, s)) {
          g.points *= 2;
          desc += " - " + frag("f_tolb_jungfrau_angesagt") + " " + num(g.points);
        }
      }
    }
    // 8.
    g.points = -g.points;
  }

  // 9. The Augen of every seat's tricks and of the widow.
  head += ".";
  head += kLineBreak;
  head += "(";
  // Lists the plain trick sums, because the widow is shown separately and would otherwise appear
  // twice.
  for (int s = 1; s <= 3; ++s) head += shortName(s) + ": " + num(tricks[s]) + ", ";
  head += frag("f_tolb_tolb") + " " + num(widow) + ")";

  // 10.
  r.winner = loser;
  r.extra1 = 0;
  r.notCounted = 0;
  for (int s = 1; s <= 6; ++s) r.points[s] = 0;
  r.points[loser] = g.points;
  r.resultText = head + std::string(2, kLineBreak) + desc + ". ";
  r.sheetText = desc + ". ";
}

// ---- Every other game ---------------------------------------------------------

// The Null values: 23, Hand 35, ouvert 46, Hand ouvert 59.
int32_t nullValue(const TTolbGame& g) {
  if (g.level == tlOuvert) return g.hand ? 59 : 46;
  return g.hand ? 35 : 23;
}

// Carries one running value in g.points through the steps: base value times multiplier, Bock and
// Kontra doublings, then the sign for a loss, and last the split among the seats. A Grand at 24
// with multiplier 2 is 48, with one Kontra 96, and lost -192.
void gameSentence(TGameResult& r) {
  TTolbGame& g = tolbGame();
  TTolbContract& c = tolbContract();
  TTolbImage& st = tolbState();
  const TTolbOptions& o = tolbOptions();
  const int32_t giveUp = tolbTransient().giveUpSeat;
  const int32_t wrong = tolbTransient().wrongPlaySeat;

  // Nobody declared, so seat 1 fills the place and the check below reports no error.
  if (g.gameType == tgAllPassed) g.declarer = 1;
  if (!validSeat(g.declarer)) {
    tolbEnv().showError("ACHTUNG! tolbResultSentence: kein Alleinspieler (" + num(g.declarer) + ")");
    g.declarer = 1;
  }
  const int decl = g.declarer;
  // Matadors are counted on the dealt hand plus the dealt widow, so what the declarer discarded
  // makes no difference.
  THand dealt{};
  handjoin(dealtHandOf(decl), st.dealtWidow, dealt);

  // 1.
  g.declarerAugen = augenSum(st.declarerWon);
  g.defenderAugen = augenSum(st.defendersWon);
  const bool ninety = g.declarerAugen >= 90 || g.defenderAugen >= 90;

  // 2. Overbid: the game's value by the dealt cards and the declared level
  // must reach the bid.
  bool overbid = false;
  if (g.gameType != tgNone && g.gameType != tgAllPassed) {
    g.bidReached = bidOf(g, decl);
    g.multiplier = tolbMultiplier(dealt) + (ninety && g.level != tlSchwarzAnnounced ? 1 : 0);
    // Null has a fixed value. For the others, a Grand at 24 with multiplier 2 is worth 48: it
    // holds a bid of 48 but is overbid at 50.
    const int32_t value = g.gameType == tgNull
                              ? nullValue(g)
                              : gameBaseValue(g.gameType) * (g.multiplier + g.widowShown + g.spitze);
    if (value < g.bidReached) {
      // The declared type is saved before tgNone replaces it; from here on the steps treat the
      // game as undeclared and lost.
      g.overbidGameType = g.gameType;
      g.gameType = tgNone;
      overbid = true;
    }
  }

  // 3. The head.
  const bool declarerGaveUp = giveUp == decl;
  // A completed vote is stored negated, hence the absolute value: -3 with declarer 1 is still a
  // defender giving up.
  const bool defenderGaveUp = giveUp != 0 && std::abs(giveUp) != decl;
  std::string head = shortName(decl) + " ";
  if (g.gameType == tgNone) {
    head += frag(kt::cp("f_tolb_hatüberreizt"));
    g.won = 0;
  } else if (g.gameType == tgNull) {
    // The Augen play no part in a Null; earlyLoss alone decides it.
    g.won = !tolbState().earlyLoss;
    if (declarerGaveUp) head += "schenkt und ";
    head += frag(g.won ? "f_tolb_gewinntnullspiel" : "f_tolb_verliertnullspiel");
    if (wrong == decl) {
      head += " wegen eines Spielfehlers";
    } else if (!declarerGaveUp) {
      // One reason is named, in this order: a wrong card, the vote of both defenders, a single
      // defender giving up.
      if (validSeat(wrong))
        head += " wegen eines Spielfehlers von " + fullName(wrong);
      else if (giveUp != 0 && tolbGiveUpVote())
        head += ", weil beide Spieler geschenkt haben.";
      else if (defenderGaveUp)
        head += ", weil " + fullName(std::abs(giveUp)) + " geschenkt hat";
    }
  } else if (g.gameType != tgAllPassed) {
    // The declarer needs more than half, so 60 to 60 is lost.
    g.won = g.declarerAugen > g.defenderAugen;
    if (g.level == tlSchneiderAnnounced && g.declarerAugen < 90) g.won = 0;
    // The number of cards is tested, not their Augen: a trick worth nothing still breaks an
    // announced Schwarz or an Ouvert.
    if (((g.level == tlSchwarzAnnounced || g.level == tlOuvert) && st.defendersWon.anz > 0) || st.earlyLoss) g.won = 0;
    // Counts for whichever side reached 90, so a declarer beaten 25 to 95 loses at Schneider
    // level.
    if (ninety && g.level == tlNormal) g.level = tlSchneider;
    // A declarer who gives up loses, whatever his Augen so far; after a wrong
    // card the offender's side loses.
    if (declarerGaveUp && gaveUp()) g.won = 0;
    // Comes last among the win tests because a wrong card overrides Augen, announcements and
    // giving up.
    if (validSeat(wrong)) g.won = wrong != decl;
    int silent = 0;
    for (int s = 1; s <= 3; ++s) silent += noTrickYetOf(g, s) ? 1 : 0;
    // Two seats without a trick mean that the third took them all. Announced levels stay as they
    // are.
    if (silent == 2 && g.level != tlSchwarzAnnounced && g.level != tlOuvert) {
      const int32_t winnerAugen = g.won ? g.declarerAugen : g.defenderAugen;
      // A wrong card can end the game before a seat has had its trick, so Schwarz then needs the
      // full 120 Augen.
      if (!validSeat(wrong) || winnerAugen == 120) g.level = tlSchwarz;
    }
    if (validSeat(wrong)) {
      if (g.won)
        head += "gewinnt wegen eines Spielfehlers von " + fullName(wrong) + " mit ";
      else
        head += "verliert wegen eines Spielfehlers mit ";
    } else if (!gaveUp()) {
      // The shared "gewinnt mit" text starts with its own blank (other games
      // put it straight after a name); the head already ends in one.
      std::string verb = frag(g.won ? "f_dialog_gewinntmit" : "f_dialog_verliertmit");
      if (!verb.empty() && verb.front() == ' ') verb.erase(0, 1);
      head += verb;
    } else if (g.won) {
      head += "gewinnt, weil " + fullName(std::abs(giveUp)) + " das Spiel geschenkt hat, mit ";
    } else if (declarerGaveUp) {
      head += "schenkt und verliert mit ";
    } else if (tolbGiveUpVote()) {
      head += "verliert, weil beide Gegner geschenkt haben, mit ";
    } else {
      head += "verliert, weil " + fullName(std::abs(giveUp)) + " das Spiel geschenkt hat, mit ";
    }
    head += num(g.declarerAugen) + frag("f_tolb_augen");
    // A lost Spitze overrides the Augen result, and resetting the level keeps step 4 from adding
    // any level steps.
    if (g.spitzeLost) {
      head += shortName(decl) + " " + frag("f_tolb_spitzefalsch");
      g.level = tlNormal;
      g.won = 0;
    }
  }

  // 4. The description and the game's value.
  std::string desc;
  if (g.gameType == tgNone) {
    // The description quotes the bid itself; the branches below then settle the points that step 5
    // doubles.
    g.points = g.bidReached;
    desc = frag("f_tolb_gereizt") + num(g.points);
    g.bidReached = bidOf(g, decl);
    if (overbid) {
      g.points = tolbValueAtLeast(g.bidReached);
    } else if (c.orderType == tgNull) {
      // No game declared over a Null card order: valued by the evaluated
      // type, not by whatever the previous game left in the record.
      g.overbidGameType = c.orderType;
      g.points = tolbValueAtLeast(g.bidReached);
    } else {
      g.points = g.bidReached;
    }
  } else if (g.gameType == tgNull) {
    if (g.level == tlOuvert) {
      desc = frag(g.hand ? "f_tolb_nullhandoffen" : "f_tolb_nulloffen");
    } else if (g.hand) {
      desc = frag("f_tolb_nullhand");
    } else {
      // This 23 must match the plain case of nullValue, which supplies the points.
      desc = frag("f_tolb_null") + " " + num(23);
    }
    g.points = nullValue(g);
  } else if (g.gameType == tgAllPassed) {
    // Replaces the head begun with the declarer's name, since nobody played.
    head = frag("f_tolb_spieleingepasst");
    g.points = 0;
    g.won = 0;
    g.declarer = 1;
    c.declarer = 1;
    c.orderType = tgAllPassed;
  } else {
    bool with = false;
    const int32_t n = tolbMatadors(dealt, with, g.gameType);
    desc = frag(with ? "f_tolb_mit" : "f_tolb_ohne") + num(n) + " ";
    // The multiplier is built afresh here and the one from the overbid check is dropped, so each
    // step can be written out with its running total.
    if (!g.hand && g.level == tlNormal) {
      g.multiplier = n + 1;
      desc += frag("f_tolb_spiel") + num(g.multiplier) + " ";
    } else {
      if (g.hand) {
        g.multiplier = n + 2;
        desc += frag("f_tolb_spiel") + num(n + 1) + " " + frag("f_tolb_hand") + num(g.multiplier) + " ";
      } else {
        g.multiplier = n + 1;
        desc += frag("f_tolb_spiel") + num(g.multiplier) + " ";
      }
      // Each figure already includes the lower levels and is added once. With 2 matadors, a Hand
      // game starts at 4 and Schneider makes 5; Schwarz would make it 7.
      switch (g.level) {
        case tlSchneider: g.multiplier += 1; break;
        case tlSchneiderAnnounced: g.multiplier += 2; break;
        case tlSchwarz: g.multiplier += g.hand ? 3 : 2; break;
        case tlSchwarzAnnounced: g.multiplier += 4; break;
        case tlOuvert: g.multiplier += 5; break;
        default: break;
      }
      if (g.level > tlNormal && g.level <= tlOuvert)
        desc += "- " + levelText(g.level) + " " + num(g.multiplier) + " ";
    }
    // Added as a number, not as a flag, in line with the overbid check.
    if (g.spitze) {
      g.multiplier += g.spitze;
      desc += frag("f_tolb_spitze") + " " + num(g.multiplier) + " ";
    }
    if (g.widowShown) {
      g.multiplier += 1;
      desc += frag("f_tolb_rumliste") + " " + num(g.multiplier) + " ";
    }
    desc += frag("f_tolb_mal") + typeName(g.gameType);
    g.points = gameBaseValue(c.orderType) * g.multiplier;
    desc += " " + frag("f_tolb_ergibt") + num(g.points);
  }

  // 5. An overbid (or undeclared) game is lost double.
  if (g.gameType == tgNone && !g.won) {
    g.points = -2 * g.points;
    desc += " " + frag("f_tolb_verloren") + num(g.points);
  }
  // 6. Bock.
  if (o.bockRamschOn && tolbRegion().specialGame.str() == "B") {
    g.points *= 2;
    desc += frag("f_tolb_bbock") + num(g.points);
  }
  // 7. Kontra and the levels after it.
  if (o.kontraOn) {
    // Each level reached doubles again: 48 at the second level becomes 96, then 192. The cap at
    // tkHirsch bounds the loop.
    for (int k = 1; k <= std::min<int32_t>(g.kontra, tkHirsch); ++k) {
      g.points *= 2;
      desc += " - " + kontraText(k) + " " + num(g.points);
    }
  }
  // 8.
  if (g.gameType != tgNone && g.gameType != tgAllPassed && !g.won) {
    g.points = -2 * g.points;
    desc += " " + frag("f_tolb_verloren") + num(g.points);
  }

  // 9.
  r.resultText = head + "." + std::string(2, kLineBreak) + desc;
  r.sheetText = desc;

  // 10. The seats' points by the scoring mode.
  for (int s = 1; s <= 6; ++s) r.points[s] = 0;
  // Leaves after the points were cleared, so no seat scores in any mode, and replaces the texts
  // step 9 put together.
  if (g.gameType == tgAllPassed) {
    r.resultText = frag("f_tolb_spieleingepasst") + ".";
    r.sheetText = frag("f_tolb_eingepasst") + ".";
    return;
  }
  // Gives the same points to both seats other than the declarer.
  auto defenders = [&](int32_t points) {
    for (int s = 1; s <= 3; ++s)
      if (s != decl) setSeatPoints(r, s, points);
  };
  switch (o.scoring) {
    case 2:  // "Turnierwertung"
      if (g.won) {
        // A game won at 48 brings 98. One lost at -96 costs the declarer 146 and brings each
        // defender 40.
        setSeatPoints(r, decl, g.points + 50);
      } else {
        setSeatPoints(r, decl, g.points - 50);
        defenders(40);
      }
      break;
    case 3:  // "Nur Minuspunkte"
      // A win at 48 is booked as -48 for each defender; a loss at -96 stays with the declarer.
      if (g.points < 0) setSeatPoints(r, decl, g.points);
      else if (g.points > 0) defenders(-g.points);
      break;
    case 4:  // "Nur Pluspunkte"
      // The reverse: a loss at -96 is booked as +96 for each defender.
      if (g.points > 0) setSeatPoints(r, decl, g.points);
      else if (g.points < 0) defenders(-g.points);
      break;
    default:  // "Standardwertung"
      setSeatPoints(r, decl, g.points);
      break;
  }
}

// Removes at most one character per test, the blank before the full stop, so a Ramsch text ending
// in ". " loses both.
void trimDescription(std::string& d) {
  if (!d.empty() && d.back() == ' ') d.pop_back();
  if (!d.empty() && d.back() == '.') d.pop_back();
  if (!d.empty() && d.front() == ' ') d.erase(0, 1);
}

}  // namespace

// ---- Building the result ---------------------------------------------------------

void tolbBuildResult() {
  if (tolbBeforeResult()) tolbBeforeResult()();
  TTolbGame& g = tolbGame();
  TTolbImage& st = tolbState();

  // 1. The widow still on the table is turned for the end of the game.
  TSpieler& widow = pileAt(kWidowPile);
  if (widow.count >= 1 && widow.count <= 2 && tolbPhase() != phDeal) {
    pileCardAt(widow, 1).place.pos.a3 = 20.0f;
    if (widow.count == 2) pileCardAt(widow, 2).place.pos.a3 = 50.0f;
  }

  // A Ramsch skips the block below: ramschSentence sets winner and extra1 itself and counts widow
  // and open cards in its own sums.
  TGameResult result;
  // 2. The cards still out go to the side that did not give up; after a wrong
  // card to nobody. The widow belongs to the declarer.
  if (g.gameType != tgRamsch) {
    const int32_t giveUp = tolbTransient().giveUpSeat;
    if (gaveUp() || validSeat(tolbTransient().wrongPlaySeat)) {
      const THand rest = unplayedCards();
      // A negative giveUp from a completed vote never equals the declarer, so the cards then go to
      // him. After a wrong card they stay out, which is why Schwarz needs 120 Augen in
      // gameSentence.
      if (!validSeat(tolbTransient().wrongPlaySeat)) handaddhand(giveUp == g.declarer ? st.defendersWon : st.declarerWon, rest);
    }
    // Must come before the sums here and in gameSentence, as both read this pile.
    handaddhand(st.declarerWon, st.widowCards);
    result.winner = g.declarer;
    result.extra2 = augenSum(st.declarerWon);
    // 61 Augen set the flag, 60 do not.
    result.extra1 = result.extra2 > 60 ? 1 : 0;
    result.notCounted = 0;
    result.sheetText.clear();
  }

  // 3.
  tolbResultSentence(result);
  cg.gameOver(result, 0);
}

void tolbResultSentence(TGameResult& result) {
  // gameBaseValue returns a reference, so the option is written into the shared value here, before
  // either branch or the overbid check reads it.
  gameBaseValue(tgGrand) = tolbOptions().grand20 ? 20 : 24;
  TTolbGame& g = tolbGame();
  if (g.gameType == tgRamsch)
    ramschSentence(result);
  else
    gameSentence(result);

  // The common end.
  std::string& text = result.resultText;
  // Looks at the last two characters because the Ramsch text ends in a full stop and a blank;
  // neither ending gets a second stop.
  const size_t n = text.size();
  if (!(n >= 1 && text[n - 1] == '.') && !(n >= 2 && text[n - 2] == '.')) text += ".";

  std::string notice;
  bockRamschTriggers(notice);
  if (!notice.empty()) text += kLineBreak + notice;
  // Peers older than the single trigger run check the triggers twice; so must we.
  if (tolbEnv().netActive() && !netPeersAtLeast141(false)) {
    std::string second;
    bockRamschTriggers(second);
    text += notice.empty() ? second : kLineBreak + second;
  }

  if (g.gameType == tgNull) ++tolbTally(g.won ? 1 : 2);
  // An overbid game has become tgNone by now, so it enters neither these tallies nor those for
  // Null.
  if ((g.gameType >= tgClubs && g.gameType <= tgDiamonds) || g.gameType == tgGrand) ++tolbTally(g.won ? 3 : 4);

  trimDescription(result.sheetText);
}

// ---- The game core's hooks --------------------------------------------------------

void tolbResultText(const TGameResult& result, std::string& text) {
  text = result.notCounted ? std::string() : result.resultText;
}

void tolbStatusLine(std::string& text) {
  const TTolbOptions& o = tolbOptions();
  const int32_t played = tolbGamesPlayed();
  // One game takes the singular text; the list length is handed to the text as its argument.
  text = num(played) + frag(played == 1 ? "f_tolb_spielgespielt" : "f_tolb_spielegespielt", num(o.listLength));
  if (!o.bockRamschOn) return;
  text += " " + frag("f_tolb_sonderspiele") + ": ";
  const std::string list = bockRamschList();
  if (o.ramschRounds >= 1000) {
    text += "Nur Ramsch.";
  } else if (list.empty()) {
    text += frag("f_tolb_keine");
  } else {
    // The list holds one character per special game, and no more are shown than games remain:
    // after 30 of 36 games at most 6. The lower bound of 0 keeps the conversion to size_t from
    // wrapping.
    const int32_t left = std::max<int32_t>(0, o.listLength - played);
    const size_t shown = std::min(list.size(), size_t(left));
    // Up to 22 entries appear in full; 30 would be cut to 21 plus two dots.
    if (shown <= 22 || list.size() < 23)
      text += list.substr(0, shown);
    else
      text += list.substr(0, 21) + "..";
  }
}

bool tolbMatchOver() { return tolbGamesPlayed() >= tolbOptions().listLength; }

void tolbHighscoreEntry(std::string& text) {
  text.clear();
  // The length of the match comes first: from 13 games on it is category 3 whatever the rules.
  const int category = tolbGamesPlayed() > 12 ? 3 : tolbOptions().standardRules ? 1 : 2;
  // Only seat 1 is entered. A place of 0 leaves the text empty and nothing is saved.
  const int place = insertHighscore(gkTolb, category, cg.gs.balanceAt(1), false, playerShortName(1).substr(0, 100));
  if (!place) return;
  text = highscorePlaceText(gkTolb, place);
  saveHighscores();
}

void tolbDeclarationText(std::string& text) {
  const TTolbGame& g = tolbGame();
  text = typeName(tolbContract().orderType);
  if (g.hand) text += " Hand";
  // Only Ouvert and announced levels are named here; a Schneider or Schwarz merely reached in play
  // adds nothing.
  if (g.level == tlOuvert) text += " " + frag("f_tolb_offen");
  if (g.level == tlSchwarzAnnounced) text += " " + frag("f_tolb_schwarz");
  if (g.level == tlSchneiderAnnounced) text += " " + frag("f_tolb_schneider");
  if (g.spitze == 1) text += " " + frag("f_tolb_spitze");
}

int32_t& tolbTally(int which) {
  // Callers count through the returned reference. The assert disappears in builds with NDEBUG, so
  // which must stay within 1 to 4.
  assert(which >= 1 && which <= 4);
  return g_tallies[size_t(which - 1)];
}

void tolbClearTallies() { g_tallies.fill(0); }

std::function<void()>& tolbBeforeResult() {
  // Created on first use and empty until someone assigns to the reference, which is why
  // tolbBuildResult tests it before the call.
  static std::function<void()> hook;
  return hook;
}
