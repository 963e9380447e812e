// Doppelkopf's special points after each trick (Fuchs, Doppelkopf, Karlchen,
// the Hochzeit's partner), their badges, and the scoring of a deal: targets
// by the announcements, the game value with extras, announcements and
// special points, the texts, the match end and the highscore.
#include <algorithm>
#include <string>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "core/results.h"
#include "core/resulttexts.h"
#include "core/speech.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/trickparty/trickpartysteps.h"

namespace {

TDoppelkopfRegion& region() { return doppelkopfRegion(); }

// Relies on the solo types being numbered without a gap from dgClubsSolo to dgJackQueenSolo; a
// type outside that range would be treated as a normal game.
bool isSolo() {
  const int t = region().gameType;
  return t >= dgClubsSolo && t <= dgJackQueenSolo;
}

// View 0 is the one doppelkopfScore takes the parties from, while view 1 is what seat 1 knows. One
// undecided seat is enough to make this true.
bool anyOpenInView0() {
  for (int s = 1; s <= 4; ++s)
    if (doppelkopfBelief0(s, 0) == kPartyUnknown) return true;
  return false;
}

// Card points a party needs out of 240. Level 2 asks for 151, which leaves the opponents at most
// 89; levels 0 and 1 ask for a bare majority.
int targetOf(int level) {
  switch (level) {
    case 2: return 151;
    case 3: return 181;
    case 4: return 211;
    case 5: return 240;
    default: return 121;
  }
}

}  // namespace

// The counters outlive the single deal and start at zero. Callers get the table itself, so writing
// through the pointer changes the counts.
int64_t* doppelkopfTypeCounts() {
  static int64_t counts[12] = {};
  return counts;
}

// ---- After each card and trick -------------------------------------------------------------

void doppelkopfCardPlayed(int seat) {
  TDoppelkopfRegion& r = region();
  // Reported before the tests below, so the event is sent in solos too.
  doppelkopfPartyEvent(2, seat);
  // The card is read back as the last one of the trick, so it must have been added before this
  // call.
  if (seat < 1 || seat > 4 || r.gameType != dgNormal || r.trickList.anz == 0) return;
  if (!doppelkopfIsQueenOfClubs(handAt(r.trickList, r.trickList.anz))) return;
  // Counted twice: for the seat, and in record 0 for the whole table.
  ++r.seats[seat].queensPlayed;
  ++r.seats[0].queensPlayed;
  // Both queens of clubs in one hand without a Hochzeit: the seat played alone.
  if (r.seats[seat].queensPlayed == 2 && r.seats[0].hochzeitSeat == 0) doppelkopfPartyEvent(7, seat);
}

// Marks the special points of a finished trick and settles an open Hochzeit. It must run while the
// trick still lies in trickList and after the winner's card has left his hand, because the hand
// count tells which trick this is. It returns 1 if a special point was marked; finding the partner
// does not count as one.
int doppelkopfTrickBonus(int winner) {
  TDoppelkopfRegion& r = region();
  if (r.gameType != dgNormal || winner < 1 || winner > 4) return 0;
  const TDoppelkopfOptions& o = r.options;
  const THand& trick = r.trickList;
  TDoppelkopfSeat& w = r.seats[winner];
  int scored = 0;
  // An empty hand means the last trick. Within a trick, nr holds the seat that played the card, so
  // this finds a jack of clubs with which the winner himself took the trick.
  if (o.allowKarlchen && pileAt(winner).count == 0) {
    for (int i = 1; i <= trick.anz; ++i) {
      const TCard c = handAt(trick, i);
      if (c.nr == winner && c.t == rkJack && c.f == 1) {
        w.karlchenMark = 1;
        scored = 1;
      }
    }
  }
  // Four tens make exactly 40, while three aces and a king reach only 37, so the trick has to
  // consist of aces and tens. The mark serves the badge, the count the score.
  if (o.allowDoppelkopf && doppelkopfHandPoints(trick) >= 40) {
    w.doppelkopfMark = 1;
    ++w.doppelkopfCount;
    scored = 1;
  }
  if (o.allowFox) {
    for (int i = 1; i <= trick.anz; ++i) {
      const TCard c = handAt(trick, i);
      const int victim = c.nr;
      if (victim == winner || victim < 1 || victim > 4 || !doppelkopfIsFox(c)) continue;
      // Judged by what seat 1 knows, so the badge gives away nothing. The catch stands while the
      // victim's party is unknown, and doppelkopfClearBadges takes it back if the two turn out to
      // be partners.
      const int32_t vp = doppelkopfBelief0(victim, 1), wp = doppelkopfBelief0(winner, 1);
      if (vp != wp || vp == kPartyUnknown) {
        // The deck holds two foxes, so two slots are enough. The victim is stored with the catch
        // for the later check of the parties.
        const int slot = w.foxCaught[0] ? 1 : 0;
        if (w.foxCaught[slot]) continue;
        w.foxCaught[slot] = 1;
        w.foxVictim[slot] = victim;
        scored = 1;
      }
    }
  }
  if (doppelkopfHochzeitOpen()) {
    // The trick just taken; every hand holds the same number of cards now.
    const int trickNo = 12 - pileAt(winner).count;
    const int hochzeit = r.seats[0].hochzeitSeat;
    // The first trick among these three that goes to another seat decides the partner. If the
    // Hochzeit seat takes the third as well, it plays alone; after its first or second trick the
    // question stays open.
    if (trickNo <= 3) {
      if (winner != hochzeit) {
        r.seats[0].hochzeitPartner = winner;
        doppelkopfPartyEvent(6, winner);
        speak("Hochzeit mit " + coreServices().shell.playerName(hochzeit, false), winner, 23, false);
      } else if (trickNo == 3) {
        doppelkopfPartyEvent(7, hochzeit);
      }
    }
  }
  return scored;
}

void doppelkopfClearBadges() {
  TDoppelkopfRegion& r = region();
  // Special points do not count in a solo. doppelkopfScore adds whatever stands in these fields
  // without asking for the game type, so they have to be emptied here.
  if (isSolo()) {
    for (TDoppelkopfSeat& e : r.seats) {
      e.foxCaught[0] = e.foxCaught[1] = 0;
      e.foxVictim[0] = e.foxVictim[1] = 0;
      e.karlchenMark = e.doppelkopfMark = 0;
      e.doppelkopfCount = 0;
    }
    return;
  }
  // A fox taken from one's own partner is no catch; both catches are tested,
  // and only once both parties are known.
  for (int s = 1; s <= 4; ++s) {
    TDoppelkopfSeat& e = r.seats[s];
    for (int k = 0; k < 2; ++k) {
      if (!e.foxCaught[k]) continue;
      const int victim = e.foxVictim[k];
      const int32_t vp = doppelkopfBelief0(victim, 0), sp = doppelkopfBelief0(s, 0);
      if (vp != kPartyUnknown && vp == sp) {
        e.foxCaught[k] = 0;
        e.foxVictim[k] = 0;
      }
    }
    // Keeps the first slot filled before the second. With victims 2 and 4, and 2 proving to be the
    // partner, the catch from 4 moves to the front.
    if (!e.foxCaught[0] && e.foxCaught[1]) {
      e.foxCaught[0] = 1;
      e.foxVictim[0] = e.foxVictim[1];
      e.foxCaught[1] = 0;
      e.foxVictim[1] = 0;
    }
  }
}

int doppelkopfFoxBadge(int seat) {
  if (seat < 1 || seat > 4) return 0;
  const TDoppelkopfSeat& e = region().seats[seat];
  if (!e.foxCaught[0] && !e.foxCaught[1]) return 0;
  // With two catches the badge follows the second one.
  const int victim = e.foxCaught[1] ? e.foxVictim[1] : e.foxVictim[0];
  // The result is 2 as long as a party is undecided in view 0, or the catcher or his victim still
  // counts as open; the victim's number is checked before it is used as a seat.
  if (anyOpenInView0() || doppelkopfSeatOpen(seat) || (victim >= 1 && victim <= 4 && doppelkopfSeatOpen(victim))) return 2;
  return 1;
}

int doppelkopfKarlchenBadge(int seat) {
  if (seat < 1 || seat > 4 || !region().seats[seat].karlchenMark) return 0;
  return anyOpenInView0() ? 2 : 1;
}

// Reads the mark and not the count, so several Doppelkopf tricks of one seat still give one badge.
int doppelkopfDoppelkopfBadge(int seat) {
  if (seat < 1 || seat > 4 || !region().seats[seat].doppelkopfMark) return 0;
  return anyOpenInView0() ? 2 : 1;
}

// ---- Scoring -----------------------------------------------------------------------------------

TDoppelkopfScore doppelkopfScore() {
  // The region is only read here. The won piles have to be complete, and catches from a partner
  // already removed by doppelkopfClearBadges.
  const TDoppelkopfRegion& r = region();
  TDoppelkopfScore sc;
  for (int s = 1; s <= 4; ++s) {
    const int32_t b = doppelkopfBelief0(s, 0);
    // A seat whose party is still unknown is counted with Re, so each seat's points land on one of
    // the two sides.
    sc.reParty[s] = b != kPartyNone && b != kPartyOther;
    (sc.reParty[s] ? sc.reAugen : sc.kontraAugen) += doppelkopfHandPoints(doppelkopfWonCards(s));
  }
  const int reLevel = r.seats[0].reLevel, kontraLevel = r.seats[0].kontraLevel;
  int reTarget = targetOf(reLevel);
  // Without announcements Re needs 121 and Kontra 120, so an even split goes to Kontra.
  int kontraTarget = kontraLevel > 0 ? targetOf(kontraLevel) : 120;
  // If one side alone has announced, the other needs just enough to spoil it: Re at 151 leaves
  // Kontra a target of 90. The two targets then add up to 241, so exactly one side gets there.
  if (reLevel > 0 && kontraLevel == 0) kontraTarget = 241 - reTarget;
  if (kontraLevel > 0 && reLevel == 0) reTarget = 241 - kontraTarget;
  sc.reReached = sc.reAugen >= reTarget;
  sc.kontraReached = sc.kontraAugen >= kontraTarget;
  // If both sides announced, both can fail: at 151 each, a result of 130 to 110 has no winner.
  // Both cannot succeed, as the targets add up to more than 240.
  sc.winnerSide = sc.reReached ? 1 : sc.kontraReached ? 2 : 0;
  const bool solo = r.gameType >= dgClubsSolo && r.gameType <= dgJackQueenSolo;

  // Who stands in the winners' place for the special points when nobody wins.
  int side = sc.winnerSide;
  // Special points still need a side to count for. The side with more seats holding some takes the
  // winners' place, and a tie goes to Re.
  if (side == 0) {
    int reHolders = 0, kontraHolders = 0;
    for (int s = 1; s <= 4; ++s) {
      const TDoppelkopfSeat& e = r.seats[s];
      if (e.foxCaught[0] || e.foxCaught[1] || e.doppelkopfCount > 0 || e.karlchenMark)
        ++(sc.reParty[s] ? reHolders : kontraHolders);
    }
    side = kontraHolders > reHolders ? 2 : 1;
  }
  auto onSide = [&](int s) { return (side == 1) == sc.reParty[s]; };

  int32_t value = 0;
  std::string d;
  if (sc.winnerSide == 0) {
    d = "Unentschieden 0";
  } else if (solo) {
    // A solo starts at 1 whoever wins; the extra point for beating Re belongs to the normal game.
    value = 1;
    d = doppelkopfGameName(r.gameType) + " " + (sc.kontraReached ? "verloren" : "gewonnen");
  } else {
    value = 1;
    d = "Gewonnen 1";
    if (sc.winnerSide == 2) {
      value = 2;
      d += " - Gegen die Alten " + std::to_string(value);
    }
  }
  // The running total is written after each item, so the order of the calls is the order of the
  // text: "Gewonnen 1 - Gegen die Alten 2 - Keine 90 gespielt 3".
  auto add = [&](int32_t by, const std::string& words) {
    value += by;
    d += " - " + words + " " + std::to_string(value);
  };
  if (sc.winnerSide != 0) {
    const int augen = sc.winnerSide == 1 ? sc.reAugen : sc.kontraAugen;
    // The steps add up, but only the highest is named: 181 points give 2 and the words "Keine 60".
    const int extra = augen >= 240 ? 4 : augen >= 211 ? 3 : augen >= 181 ? 2 : augen >= 151 ? 1 : 0;
    static const char* const kExtraWords[5] = {"", "Keine 90", "Keine 60", "Keine 30", "Schwarz"};
    if (extra > 0) add(extra, std::string(kExtraWords[extra]) + " gespielt");
    // The winners' announcements come first, then the losers'. Both raise the value, so a failed
    // announcement pays the other side.
    for (const bool winners : {true, false}) {
      const bool kontraSide = (sc.winnerSide == 2) == winners;
      const int level = kontraSide ? kontraLevel : reLevel;
      if (level >= 1) add(2, doppelkopfAnnouncementText(kontraSide, 1) + " gesagt");
      // Each level above the first adds one more: level 3 brings 2 and then 2, together 4.
      if (level >= 2) add(level - 1, doppelkopfAnnouncementText(kontraSide, level) + " gesagt");
    }
  }
  for (int s = 1; s <= 4; ++s) {
    const TDoppelkopfSeat& e = r.seats[s];
    // A special point of the other side is subtracted and shown with (-). Enough of them can push
    // the value below zero, and then the winners of the deal pay.
    const int32_t sign = onSide(s) ? 1 : -1;
    const std::string suffix = sign > 0 ? "" : " (-)";
    for (int k = 0; k < 2; ++k)
      if (e.foxCaught[k]) add(sign, "Fuchs" + suffix);
    if (e.doppelkopfCount == 1) add(sign, "Doppelkopf" + suffix);
    else if (e.doppelkopfCount > 1)
      add(sign * e.doppelkopfCount, "Doppelkopf " + std::to_string(e.doppelkopfCount) + "x" + suffix);
    if (e.karlchenMark) add(sign, "Karlchen" + suffix);
  }
  sc.value = value;
  sc.description = d;
  // Every deal settles to zero: the other side pays what one side gains,
  // also when nobody wins and only special points are settled.
  for (int s = 1; s <= 4; ++s) {
    int32_t p = onSide(s) ? value : -value;
    // The soloist settles with three opponents: at value 4 he gets 12 and each of them loses 4.
    if (solo && s == r.soloist) p *= 3;
    sc.points[s] = p;
  }
  return sc;
}

void doppelkopfBuildResult() {
  TDoppelkopfRegion& r = region();
  const TDoppelkopfScore sc = doppelkopfScore();
  TGameResult result;
  result.notCounted = 0;
  for (int s = 1; s <= 4; ++s) result.points[s] = sc.points[s];
  std::vector<int> winners;
  for (int s = 1; s <= 4; ++s)
    if (sc.winnerSide != 0 && sc.reParty[s] == (sc.winnerSide == 1)) winners.push_back(s);
  std::string text;
  if (winners.empty()) {
    text = "Keiner gewinnt das Spiel, weil beide Absagen nicht erreicht wurden. \rDie Re - Partei hat " +
           std::to_string(sc.reAugen) + " Augen.\rDie Kontra - Partei hat " + std::to_string(sc.kontraAugen) + " Augen.";
  } else {
    const std::string augen = std::to_string(sc.winnerSide == 1 ? sc.reAugen : sc.kontraAugen);
    if (winners.size() == 1) {
      text = playerShortName(winners[0]) + " gewinnt mit " + augen + " Augen.";
    } else {
      std::string names;
      for (size_t i = 0; i < winners.size(); ++i) {
        if (i > 0) names += i + 1 == winners.size() ? " und " : ", ";
        names += playerShortName(winners[i]);
      }
      text = names + " gewinnen mit " + augen + " Augen.";
    }
  }
  // Without winners the field still holds seat 1; extra1 is 0 then and tells the two cases apart.
  result.winner = winners.empty() ? 1 : winners[0];
  result.extra1 = sc.winnerSide;
  result.sheetText = sc.description;
  result.resultText = text + "\r\r" + sc.description;

  int64_t* counts = doppelkopfTypeCounts();
  const TDoppelkopfSeat& game = r.seats[0];
  // The order decides the slot. A Hochzeit is counted by whether a partner was found, and a
  // diamonds solo its player never asked for goes to slot 11 before the plain count by type could
  // take it.
  if (game.hochzeitSeat >= 1) ++counts[game.hochzeitFound ? 9 : 10];
  else if (r.gameType == dgDiamondsSolo && r.soloist >= 1 && !r.seats[r.soloist].wantsSolo) ++counts[11];
  else if (r.gameType >= dgNormal && r.gameType <= dgJackQueenSolo) ++counts[r.gameType];
  // Comes last, when texts, points and counters are complete.
  cg.gameOver(result, 0);
}

// The text was composed when the deal was scored and is only handed out here.
void doppelkopfResultText(const TGameResult& result, std::string& text) { text = result.resultText; }

void doppelkopfStatusLine(std::string& text) {
  const TDoppelkopfOptions& o = region().options;
  text = trickStatusLine(o.roundsLimit, o.pointsLimit);
}

// Uses the limits doppelkopfReadOptions stored, where 0 points stands for no points limit.
bool doppelkopfMatchOver() {
  const TDoppelkopfOptions& o = region().options;
  return trickMatchOver(o.roundsLimit, o.pointsLimit);
}

void doppelkopfHighscoreEntry(std::string& text) { trickHighscoreEntry(gkDoppelkopf, text); }
