/*
 * Values a finished Tolb game from a TolbDeal alone, and fills such a deal from the live state.
 * Ramsch has a scorer of its own; the other games go from the won cards to each side's Augen, from
 * the dealt cards to the matadors, then through the overbid check, the game value and the
 * doublings to the seat points of the scoring mode. Scoring takes its facts from the deal it is
 * given, so a test can also build one by hand. Reading the live state has to happen while tricks,
 * hands and contract still stand as the game left them.
 */
#include "games/tolb/tests/tolbscorer.h"

#include <algorithm>
#include <cstdlib>

#include "core/cards.h"
#include "core/piles.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbmain.h"

namespace tolbtest {
namespace {

constexpr int kSeven = 1, kEight = 2, kNine = 3, kJack = 4, kQueen = 5, kKing = 6, kTen = 7, kAce = 8;
constexpr int kNull = 10, kGrand = 11, kRamsch = 12, kAllPassed = 100;

bool holds(const THand& h, int rank, int suit) {
  for (int i = 1; i <= h.anz; ++i)
    if (handAt(h, i).t == rank && handAt(h, i).f == suit) return true;
  return false;
}

// The array is filled from index 0 while handAt counts from 1, so k[anz] is the slot behind the
// last card. The caller must see to it that both hands fit into one.
THand join(const THand& a, const THand& b) {
  THand out = a;
  for (int i = 1; i <= b.anz; ++i) out.k[out.anz++] = handAt(b, i);
  return out;
}

// Matadors: the unbroken run of the top trumps held ("with") or missing
// ("without"), jacks first, then in a suit game the trump suit from the Ace down.
int matadors(const THand& h, int type) {
  struct Rank { int t, f; };
  Rank order[11];
  int n = 0;
  for (int suit = 1; suit <= 4; ++suit) order[n++] = {kJack, suit};
  if (type >= 1 && type <= 4)
    for (int t : {kAce, kTen, kKing, kQueen, kNine, kEight, kSeven}) order[n++] = {t, type};
  // The first jack decides between "with" and "without", and the run counts the cards that agree
  // with it. Holding jacks 1 and 2 but not 3 gives 2; missing 1 and 2 but holding 3 gives 2 as
  // well. Grand can reach 4, a suit game 11.
  const bool with = holds(h, order[0].t, order[0].f);
  int run = 0;
  while (run < n && holds(h, order[run].t, order[run].f) == with) ++run;
  return run;
}

// The 23 for Null matters only through valueReaching; a Null that is not overbid takes its fixed
// value from nullValue.
int32_t baseValue(int type, bool grand20) {
  switch (type) {
    case 1: return 12;
    case 2: return 11;
    case 3: return 10;
    case 4: return 9;
    case kNull: return 23;
    case kGrand: return grand20 ? 20 : 24;
    default: return 0;
  }
}

int32_t nullValue(bool hand, int level) { return level == 5 ? (hand ? 59 : 46) : (hand ? 35 : 23); }

// What a level adds to the multiplier; Schwarz reached counts one more in a Hand game.
int levelAdd(int level, bool hand) {
  switch (level) {
    case 1: return 1;
    case 2: return 2;
    case 3: return hand ? 3 : 2;
    case 4: return 4;
    case 5: return 5;
    default: return 0;
  }
}

// The smallest multiple of the type's base (1 to 18 times) that reaches the bid.
int32_t valueReaching(int type, int32_t bid, bool grand20) {
  // With base 10 a bid of 33 gives 40. A type without a base, or a bid beyond 18 times the base,
  // ends at 9999.
  const int32_t base = baseValue(type, grand20);
  for (int i = 1; i <= 18; ++i)
    if (i * base >= bid) return i * base;
  return 9999;
}

TolbScore scoreRamsch(const TolbDeal& d) {
  TolbScore s;
  const int32_t widow = augenOf(d.widow);
  int32_t augen[4] = {};
  // The widow goes with the last trick, unless the option gives it to the seat with the most
  // Augen. After a wrong card the seat that played it takes the widow and all unplayed cards
  // instead.
  for (int seat = 1; seat <= 3; ++seat) {
    augen[seat] = augenOf(d.tricks[seat]);
    if (seat == d.lastTrickWinner && !d.widowToMostAugen && !d.wrongPlaySeat) augen[seat] += widow;
    if (seat == d.wrongPlaySeat) augen[seat] += augenOf(d.unplayed) + widow;
  }
  // Only a strictly higher count replaces the loser, so a tie stays with the lower seat number.
  int loser = 1;
  for (int seat = 2; seat <= 3; ++seat)
    if (augen[seat] > augen[loser]) loser = seat;
  const bool broken = d.jungfrauBrokenBy >= 1 && d.jungfrauBrokenBy <= 3;
  if (broken) loser = d.jungfrauBrokenBy;
  int32_t value = d.widowToMostAugen ? augenOf(d.tricks[loser]) + widow : augen[loser];
  if (broken) value = 120;
  // This must be decided before the pushes are counted, as 120 is compared with the undoubled
  // value.
  s.won = d.durchmarsch && value == 120 && !broken && !d.wrongPlaySeat;
  value <<= std::clamp(d.pushCount, 0, 3);
  if (!s.won) {
    if (broken) {
      value *= 2;
    } else {
      // Each seat without a trick doubles the loss, or makes it fourfold if it had said Jungfrau:
      // 60 Augen with one such seat that said it cost 240 before any push.
      for (int seat = 1; seat <= 3; ++seat) {
        if (d.tricks[seat].anz) continue;
        value *= d.jungfrauSaid[seat] ? 4 : 2;
      }
    }
  }
  s.gamePoints = s.won ? value : -value;
  s.declarer = loser;
  s.seatPoints[loser] = s.gamePoints;
  return s;
}

}  // namespace

// Codes outside 1 to 8 count nothing and an empty hand gives 0. Four suits of 2 + 3 + 4 + 10 + 11
// make the 120 Augen the scorers compare with.
int32_t augenOf(const THand& h) {
  static const int32_t points[9] = {0, 0, 0, 0, 2, 3, 4, 10, 11};
  int32_t sum = 0;
  for (int i = 1; i <= h.anz; ++i) {
    const int t = handAt(h, i).t;
    sum += t >= 1 && t <= 8 ? points[t] : 0;
  }
  return sum;
}

TolbScore scoreTolb(const TolbDeal& d) {
  if (d.gameType == kRamsch) return scoreRamsch(d);
  TolbScore s;
  s.declarer = d.declarer;
  s.level = d.level;
  if (d.gameType == kAllPassed) {
    // Nobody scores when all passed; seat 1 merely fills the field.
    s.declarer = 1;
    return s;
  }
  const int decl = d.declarer;

  // The cards still out after giving up go to the side that did not give up;
  // after a wrong card to nobody. The widow is the declarer's.
  const bool gaveUp = (d.giveUpSeat > 0 && !d.giveUpVote) || d.giveUpSeat < 0;
  // An agreed proposal is negative and so never equals the declarer's seat: the rest then goes to
  // the declarer.
  const bool restToDeclarer = gaveUp && !d.wrongPlaySeat && d.giveUpSeat != decl;
  const bool restToDefenders = gaveUp && !d.wrongPlaySeat && d.giveUpSeat == decl;
  s.declarerAugen = augenOf(d.tricks[decl]) + augenOf(d.widow) + (restToDeclarer ? augenOf(d.unplayed) : 0);
  // Leftover cards that fall to the defenders count as a trick of theirs, which defeats an
  // announced Schwarz or ouvert even if they had won none.
  bool defenderTrick = restToDefenders && d.unplayed.anz > 0;
  for (int seat = 1; seat <= 3; ++seat) {
    if (seat == decl) continue;
    s.defenderAugen += augenOf(d.tricks[seat]);
    defenderTrick = defenderTrick || d.tricks[seat].anz > 0;
  }
  if (restToDefenders) s.defenderAugen += augenOf(d.unplayed);
  const bool ninety = s.declarerAugen >= 90 || s.defenderAugen >= 90;
  // Matadors are counted on the dealt hand plus the dealt widow, so cards laid away still count,
  // and so does the widow in a Hand game.
  const THand dealt = join(d.dealt[decl], d.dealtWidow);
  const int mats = matadors(dealt, d.gameType);

  // A declared game must be worth its bid, valued by the dealt cards and the
  // announced level (one more when either side reached 90).
  int32_t value = 0;
  if (d.gameType != 0) {
    const int32_t worth =
        d.gameType == kNull
            ? nullValue(d.hand, d.level)
            : baseValue(d.gameType, d.grand20) * (mats + 1 + (d.hand ? 1 : 0) + levelAdd(d.level, d.hand) +
                                                  (ninety && d.level != 4 ? 1 : 0) + (d.rum ? 1 : 0) +
                                                  (d.spitze ? 1 : 0));
    s.overbid = worth < d.bid;
  }

  // Overbid and undeclared games leave won at false and are therefore lost. Base 11 with two
  // matadors and Hand is worth 11 * 4 = 44; a bid of 45 overbids it, the value becomes 55 and the
  // result -110.
  if (s.overbid) {
    value = valueReaching(d.gameType, d.bid, d.grand20);
  } else if (d.gameType == 0) {
    // No game declared: the bid, or over a Null card order the Null multiple reaching it.
    value = d.orderType == kNull ? valueReaching(kNull, d.bid, d.grand20) : d.bid;
  } else if (d.gameType == kNull) {
    s.won = !d.earlyLoss;
    value = nullValue(d.hand, d.level);
  } else {
    // The declarer needs more than the defenders, so 60 to 60 is lost. The order of the checks
    // below matters: a wrong card overrides the Augen, the announcements and giving up, and a lost
    // Spitze overrides everything.
    s.won = s.declarerAugen > s.defenderAugen;
    if (d.level == 2 && s.declarerAugen < 90) s.won = false;
    if (((d.level == 4 || d.level == 5) && defenderTrick) || d.earlyLoss) s.won = false;
    if (ninety && s.level == 0) s.level = 1;
    if (gaveUp && d.giveUpSeat == decl) s.won = false;  // a declarer who gives up loses
    if (d.wrongPlaySeat) s.won = d.wrongPlaySeat != decl;
    int silent = 0;
    // Two seats without a trick mean that one seat took all the tricks played, which counts as
    // Schwarz reached. After a wrong card that holds only if the winning side has all 120 Augen.
    for (int seat = 1; seat <= 3; ++seat) silent += d.tricks[seat].anz == 0 ? 1 : 0;
    const int32_t winnerAugen = s.won ? s.declarerAugen : s.defenderAugen;
    if (silent == 2 && d.level != 4 && d.level != 5 && (!d.wrongPlaySeat || winnerAugen == 120)) s.level = 3;
    if (d.spitzeLost) {
      s.level = 0;
      s.won = false;
    }
    // Grand at 24 with one matador gives 24 * 2 = 48; reaching 90 Augen raises the level to 1 and
    // the value to 72.
    const int mult = mats + 1 + (d.hand ? 1 : 0) + levelAdd(s.level, d.hand) + (d.spitze ? 1 : 0) + (d.rum ? 1 : 0);
    value = baseValue(d.gameType, d.grand20) * mult;
  }

  if (d.bockGame) value *= 2;
  if (d.kontraOn) value <<= std::clamp(d.kontra, 0, 4);
  // A lost game counts double, on top of Bock and Kontra: 48 in a Bock game with one Kontra is 192
  // when won and -384 when lost.
  s.gamePoints = s.won ? value : -2 * value;

  const int32_t p = s.gamePoints;
  auto defenders = [&](int32_t v) {
    for (int seat = 1; seat <= 3; ++seat)
      if (seat != decl) s.seatPoints[seat] = v;
  };
  switch (d.scoring) {
    // A won 48 brings the declarer 98; lost, it is -96 and costs 146, and each defender receives
    // 40.
    case 2:
      s.seatPoints[decl] = s.won ? p + 50 : p - 50;
      if (!s.won) defenders(40);
      break;
    // A won game is charged to both defenders here, a lost one to the declarer; mode 4 turns this
    // round and only gives points.
    case 3:
      if (p < 0) s.seatPoints[decl] = p;
      if (p > 0) defenders(-p);
      break;
    case 4:
      if (p > 0) s.seatPoints[decl] = p;
      if (p < 0) defenders(-p);
      break;
    default:
      s.seatPoints[decl] = p;
      break;
  }
  return s;
}

TolbDeal tolbDealFromState() {
  TolbDeal d;
  const TTolbOptions& o = tolbOptions();
  const TTolbGame& g = tolbGame();
  const TTolbImage& st = tolbState();
  d.scoring = o.scoring;
  d.grand20 = o.grand20;
  d.kontraOn = o.kontraOn;
  d.bockGame = o.bockRamschOn && tolbRegion().specialGame.str() == "B";
  d.durchmarsch = o.durchmarsch;
  d.widowToMostAugen = o.widowToMostAugen;
  d.gameType = g.gameType;
  d.orderType = tolbContract().orderType;
  d.declarer = g.declarer;
  d.bid = g.declarer >= 1 && g.declarer <= 3 ? g.bids[g.declarer - 1] : 0;
  d.hand = g.hand;
  d.level = g.level;
  d.spitze = g.spitze != 0;
  d.spitzeLost = g.spitzeLost;
  d.rum = g.widowShown;
  d.kontra = g.kontra;
  d.earlyLoss = st.earlyLoss;
  d.giveUpSeat = tolbTransient().giveUpSeat;
  d.giveUpVote = tolbGiveUpVote();
  d.wrongPlaySeat = tolbTransient().wrongPlaySeat;
  for (int seat = 1; seat <= 3; ++seat) {
    // The game records count seats from 0, the deal from 1.
    d.dealt[seat] = st.dealtHands[seat - 1];
    d.tricks[seat] = st.seatWon[seat - 1];
    d.jungfrauSaid[seat] = g.jungfrauSaid[seat - 1];
  }
  d.dealtWidow = st.dealtWidow;
  d.widow = st.widowCards;
  // The current trick comes first and the cards still held are added to it, read from the pile
  // records and not from the hand lists.
  d.unplayed = st.trickList;
  for (int seat = 1; seat <= 3; ++seat) {
    const TSpieler& p = pileAt(seat);
    for (int i = 1; i <= p.count; ++i) handaddk(d.unplayed, pileCardAt(p, i).code);
  }
  // The seat on turn is taken as the last trick's winner, so this must be read before the turn
  // moves on.
  d.lastTrickWinner = tolbAkspieler();
  d.pushRamsch = g.pushRamsch;
  d.pushCount = g.pushCount;
  d.jungfrauBrokenBy = g.jungfrauBrokenBy;
  return d;
}

}  // namespace tolbtest
