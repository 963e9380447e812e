/*
 * Picks a computer player's betting action and submits it as the answer to the open question. The
 * path starts at pokerComputerMove, which has pokerDecide choose for the seat on turn. Before the
 * flop the choice comes from pokerRuleDecision; later it comes from the opponent model, or from
 * pokerFallbackDecision if the model has no entry. The rule and fallback paths boil the situation
 * down to a level from 0 to 6, which pokerLevelDecision turns into an action. pokerDecide then
 * corrects the choice against the table's limits, and pokerDecisionAnswer maps it to an entry and
 * an amount.
 */
#include "games/poker/pokerai.h"

#include <algorithm>
#include <cmath>

#include "core/central.h"
#include "core/chips.h"
#include "games/poker/poker.h"
#include "games/poker/pokermodel.h"
#include "games/poker/pokerwin.h"
#include "platform/rng.h"

namespace {

TPokerState& P() { return pokerState(); }
kt::RandomStream& rnd() { return kt::gameRandom(); }
double random01() { return rnd().unit(); }

// Snapshot of one seat: T is what it still owes to match the highest stake, and canPay asks
// whether its chips cover that debt plus x. With T = 20 and chips = 100, canPay(80) holds and
// canPay(81) does not.
struct TSeatView {
  int32_t BB, T, chips;
  bool canPay(int32_t x) const { return chips >= T + x; }
};

TSeatView view(int seat) {
  const TPokerState& p = P();
  return {std::max(1, p.bet.bigBlind), p.bet.poteinsatz - p.seat(seat).setsum, chipTotal(seat)};
}

// Smallest raise in whole big blinds, rounded up: a minimum of 50 at a blind of 20 gives 49 / 20 +
// 1 = 3, while 40 gives exactly 2.
int minRaiseBB() {
  const int32_t bb = std::max(1, P().bet.bigBlind);
  return (P().bet.rminimum - 1) / bb + 1;
}

TPokerDecision make(uint8_t action, uint8_t unit = 0, int32_t amount = 0) { return {action, unit, amount}; }

int othersRaised(int seat) { return pokerRaisersExcept(seat); }

int clampPct(double x) { return static_cast<int>(std::clamp(std::round(x), 0.0, 100.0)); }

}  // namespace

// Only the first row the level reaches is tried, so a raise that is too dear becomes a call, not a
// smaller raise. The table's minimum can push the size up; capped refuses it beyond the row's cap.
// At level 3 with a minimum of 5 blinds, the capped form calls and the uncapped one raises by 5.
TPokerDecision pokerLevelDecision(int seat, int level, bool capped) {
  const TSeatView v = view(seat);
  const int m = minRaiseBB();
  struct {
    int level, size, cap;
  } const raises[] = {{5, 10, 20}, {4, 4, 8}, {3, 2, 4}, {2, 1, 2}};
  if (level >= 6) return make(pdAllIn);
  for (const auto& r : raises) {
    if (level < r.level) continue;
    const int size = std::max(m, r.size);
    if ((!capped || m <= r.cap) && v.canPay(int32_t(size) * v.BB)) return make(pdRaise, 1, size);
    break;
  }
  if (level >= 1 && v.canPay(0)) return make(pdCall);
  // With nothing owed, pdCall serves as a check, so even level 0 does not fold for free.
  if (P().seat(seat).setsum == P().bet.poteinsatz) return make(pdCall);
  return make(pdFold);
}

TPokerDecision pokerRuleDecision(int seat) {
  TPokerState& p = P();
  const TSeatView sv = view(seat);
  const int H = pokerInHandCount(), L = pokerSeatedCount();
  const double pos = std::round(cg.gs.stepMode * 100.0 / pokerPlayers());
  TWinChances r;
  getwkt3(seat, std::max(2, H), std::max(2, L), r);
  double w = r.inHand * 100, v = r.seated * 100;
  const int skill = pokerSeatSkill(seat);
  const bool split = p.table.splitLimitFlag != 0;
  if (skill == 2) {
    // One random shift goes to both chances, so the gap between them survives except where
    // clamping cuts it.
    const int n = rnd().below(18) - 10;
    w = clampPct(w + n);
    v = clampPct(v + n);
  } else if (skill == 1) {
    int n = 0;
    if (random01() < 0.6) n = rnd().below(56) - 33;
    // These tests read w before any shift and add up: above 70 the total is -5 - 14 - 4 = -23,
    // below 20 it is +9 - 4 = +5, each on top of the random part.
    if (w > 50) n -= 5;
    if (w < 20) n += 9;
    if (w > 70) n -= 14;
    n -= 4;
    w = clampPct(w + n);
    v = clampPct(v + n);
  } else {
    const int risk = split ? 0 : pokerRiskFactor();
    if (!split) w = clampPct(w + risk - 6);
    // v is limited by the w just shifted, so the chance against all seated players cannot exceed
    // the one against those still in the hand.
    v = std::max(0.0, std::min(std::round(v - 7 + risk), w));
  }
  const double avg = (w + v) / 2;
  // o scales the raise probabilities drawn below; q moves the entry bars. The bar 22 * q + 22
  // becomes 23.76 for q = 0.08 and 20.24 for q = -0.08.
  double o = 1.1, q = 0;
  if (skill == 3) q = (seat == 1 || seat == 5) ? 0.02 : 0.08;
  if (skill == 1) o = 0.45, q = -0.08;
  int t;
  if (p.bet.raisesInHand > 0 || p.bet.allInInHand) {
    // After a raise or all-in, the seat gives up only if both chances are weak; with w from 45 to
    // under 50 it still stays in while the debt is at most one big blind.
    t = (v < 48 && w < 50 && (w < 45 || sv.T > sv.BB)) ? 0 : 1;
    if (p.bet.allInInHand && sv.T >= sv.chips && (w >= 60 || (w >= 50 && pokerAllInCount() == 1))) t = 6;
  } else if (pos >= 70 || H <= 2) {
    // Without a raise the bar depends on position: it is lowest for a high pos or two players in
    // the hand, and rises in the two branches that follow.
    t = avg >= 22 * q + 22 ? 1 : 0;
  } else if (pos >= 50 || H <= 3) {
    t = (w >= 29 * q + 29 || (p.seat(seat).isSmallBlind && w >= 19 * q + 19)) ? 1 : 0;
  } else {
    t = (avg >= 32 * q + 32 || w >= 42 * q + 42) ? 1 : 0;
  }
  // Each other raiser lifts all the band limits by 3 points: band 1 starts at an average of 73
  // with no raiser and at 79 with two.
  const double k = 3.0 * othersRaised(seat) - 2;
  int band = 0;
  if (avg >= k + 75 || (avg >= k + 70 && w >= k + 80)) band = 1;
  else if (avg >= k + 70 || (avg >= k + 64 && w >= k + 75)) band = 2;
  else if (avg >= k + 60 || (avg >= k + 53 && w >= k + 65)) band = 3;
  else if (avg >= k + 48 || (avg >= k + 43 && w >= k + 56)) band = 4;
  else if (avg >= k + 40 || (avg >= k + 35 && w >= k + 52)) band = 5;
  struct Draw {
    double p;
    int level;
  };
  static const Draw tableP[6][4] = {{},
                                    {{0.15, 6}, {0.21, 4}, {0.32, 3}, {0.43, 2}},
                                    {{0.05, 6}, {0.2, 4}, {0.3, 3}, {0.4, 2}},
                                    {{0.1, 4}, {0.2, 3}, {0.3, 2}},
                                    {{0.1, 4}, {0.15, 3}, {0.3, 2}},
                                    {{0.1, 3}, {0.2, 2}}};
  static const Draw tableQ[6][4] = {{},
                                    {{0.15, 4}, {0.21, 2}, {0.32, 2}, {0.43, 1}},
                                    {{0.05, 4}, {0.2, 3}, {0.3, 2}, {0.4, 1}},
                                    {{0.1, 5}, {0.2, 4}, {0.3, 3}},
                                    {{0.18, 6}, {0.2, 5}, {0.3, 4}},
                                    {{0.1, 5}, {0.2, 4}}};
  int level = t;
  if (band > 0) {
    // The random number is drawn only when there has been a raise, so the count of draws from the
    // game's stream depends on the betting.
    const bool facing = p.bet.raisesInHand > 0 && random01() <= 0.7;
    if (!facing && band >= 3) {
      static const double one[6] = {0, 0, 0, 0.5, 0.3, 0.2}, more[6] = {0, 0, 0, 0.2, 0.1, 0};
      // This replaces the skill's own o. A zero in the second list means that band never raises
      // from tableQ after two or more raises.
      if (p.bet.raisesInHand == 1) o = one[band];
      else if (p.bet.raisesInHand > 1) o = more[band];
    }
    const Draw* row = facing ? tableP[band] : tableQ[band];
    // Each entry gets its own draw and is reached only if the earlier ones failed. For tableP's
    // band 5 with o = 1.1, level 3 comes up in 11% of cases and level 2 in 0.89 * 0.22, about 20%;
    // otherwise the level stays at t.
    for (int i = 0; i < 4 && row[i].level != 0; ++i)
      if (random01() < row[i].p * o) {
        level = row[i].level;
        break;
      }
  }
  level = std::min(level, 6);
  if (skill == 1 && level >= 2 && random01() < 0.3) level = 1;
  return pokerLevelDecision(seat, level, true);
}

// S starts at 100 and loses points for raises, pot size, debt, the share of chips at stake and
// early position. The calmer the betting (high S), the more the result rests on w, the chance
// against players still in the hand; under pressure it leans on v.
TPokerDecision pokerFallbackDecision(int seat) {
  TPokerState& p = P();
  const TSeatView sv = view(seat);
  const int H = pokerInHandCount(), L = pokerSeatedCount();
  const double pos = std::round(cg.gs.stepMode * 100.0 / pokerPlayers());
  const double w = getwkt2(seat, std::max(2, H)) * 100, v = getwkt2(seat, std::max(2, L)) * 100;
  int raisers = 0, raises = 0;
  for (int t = 1; t <= pokerPlayers(); ++t) {
    if (!pokerInHand(t)) continue;
    raisers += p.seat(t).raisesByHand > 0 ? 1 : 0;
    if (t != seat) raises += p.seat(t).raisesByHand;
  }
  const int32_t B = p.seat(seat).setsum;
  double S = 100;
  S -= std::min(30, 5 * raisers + 3 * raises);
  S -= std::min<int32_t>(20, p.bet.pot / sv.BB);
  S -= std::min<int32_t>(20, std::max<int32_t>(0, 2 * (sv.T - B)) + 2 * (sv.T / sv.BB));
  // The added 0.01 keeps the division valid for a seat with no chips.
  S -= std::min(20.0, std::round(20.0 * sv.T / (sv.chips + 0.01)));
  S -= std::min(10.0, std::round(10 - pos / 10));
  double c;
  if (S <= 10) c = v - 0.05;
  else if (S <= 20) c = v;
  else if (S >= 80) c = w;
  else {
    // Linear blend between the two limits: S = 50 gives t = 0.5, the plain mean of w and v.
    const double t = (S - 20) / 60;
    c = t * w + (1 - t) * v;
  }
  int level = c >= 95 ? 6 : c >= 90 ? 5 : c >= 80 ? 4 : c >= 72 ? 3 : c >= 65 ? 2 : c >= 50 ? 1 : 0;
  if (raisers == 0 && ((c >= 30 && sv.T <= sv.BB) || (c >= 40 && sv.T <= 2 * sv.BB))) level = 1;
  if (level >= 2) {
    if (p.table.handStage == 3) {
      if (random01() * 100 > 0.6 * c) level = 1;
      if (random01() * 100 > 0.7 * c) level -= 1;
    }
    if (S >= 70 && c >= 60) {
      // Three independent draws can add up to 6, so the level may pass 6 until the clamp near the
      // end.
      for (int add : {3, 2, 1})
        if (random01() < 0.8) level += add;
    } else if (S >= 50 && c >= 40) {
      for (int add : {2, 1})
        if (random01() < 0.8) level += add;
    } else if (S >= 30 && c >= 20) {
      if (random01() < 0.8) level += 1;
    }
  }
  if (level >= 2 && random01() < 0.1) --level;
  if (random01() < 0.3) level = 1;
  if (p.table.handStage == 5) {
    // At this stage the level is worked out afresh from c and the one above is dropped, though its
    // draws have already advanced the random stream.
    level = c >= 90 ? 6 : c >= 84 ? 5 : c >= 75 ? 4 : c >= 68 ? 3 : c >= 60 ? 2 : c >= 50 ? 1 : 0;
    if (level < 2) {
      if (random01() < 0.9) ++level;
    } else if (random01() < 0.12) {
      --level;
      if (random01() < 0.9) level += 2;
      else if (random01() < 0.8) level += 1;
    }
  }
  level = std::clamp(level, 0, 6);
  return pokerLevelDecision(seat, level, false);
}

// Works in three steps: choose an action, go all-in if too little would remain, then apply the
// common corrections. Their order matters, since later ones override earlier ones.
TPokerDecision pokerDecide(int seat) {
  TPokerState& p = P();
  const TSeatView sv = view(seat);
  TPokerSituation s;
  TPokerDecision dec;
  const bool preflop = p.table.handStage <= 1;
  if (preflop) {
    dec = pokerRuleDecision(seat);
    pokerBuildSituation(seat, s);
    // Situation chances are stored on a scale of 0 to 255; dividing by 2.55 gives percent.
    const double c = s.blendChance / 2.55;
    const float cv = p.seat(seat).callValue;
    if (p.bet.raisesInHand > 0 && ((cv >= 1 && c >= 48) || (cv >= sv.BB && c >= 38) || (cv >= 2 * sv.BB && c >= 28)) &&
        dec.action == pdFold && sv.canPay(0))
      dec = make(pdCall);
  } else {
    pokerBuildSituation(seat, s);
    const double c = s.blendChance / 2.55, w = s.winChanceInHand / 2.55;
    const float cv = p.seat(seat).callValue;
    // As read below, l of 100 or more means all-in, 0 to 99 a raise of that many big blinds (at
    // least the minimum), -1 a call, and anything lower a fold unless nothing is owed.
    int l = pokerModel().nearest(s, seat);
    const int skill = pokerSeatSkill(seat);
    if (skill == 1 && l > 1 && random01() < 0.8) l = l == 100 ? rnd().below(8) + 4 : static_cast<int>(std::lround(l * 0.5));
    if (l == kModelNoEntry) {
      dec = pokerFallbackDecision(seat);
    } else {
      // f scales the chance of a stronger bet and stays 0 when callValue is below minus one big
      // blind. At stage 3 with a blind of 20 and callValue -5 it is 0.6 * 0.6 * 0.85 = 0.306.
      double f = 0;
      if (cv >= -sv.BB) f = p.table.handStage == 3 ? 0.6 : p.table.handStage == 5 ? 0.75 : 1.0;
      if (cv <= -sv.BB) f *= 0.35;
      else if (cv <= -sv.BB / 2) f *= 0.5;
      else if (cv < 0) f *= 0.6;
      else if (cv >= sv.BB) f *= 1.15;
      if (cv < sv.BB / 2) f *= 0.85;
      if (!p.table.splitLimitFlag) {
        const int r = p.bet.raisesInHand;
        // Many raises can make f negative; the draw below then never succeeds.
        f -= r >= 7 ? 0.44 : r == 6 ? 0.32 : r == 5 ? 0.2 : r == 4 ? 0.12 : r == 3 ? 0.06 : 0;
      }
      struct Band {
        double c1, c2, w2, p;
        int k, base;
      };
      static const Band bands[] = {{68, 62, 76, 0.7, 21, 8}, {63, 56, 72, 0.6, 21, 4}, {58, 50, 65, 0.52, 21, 2},
                                   {40, 32, 58, 0.46, 13, 1}, {28, 22, 50, 0.36, 9, 1}};
      // The first matching band ends the search even if its draw fails. With c = 60, w = 60 and f
      // = 1 the third band applies: in 52% of cases l grows by 2 or more, turning a call (-1) into
      // a raise.
      for (const Band& b : bands)
        if (c >= b.c1 || (c >= b.c2 && w >= b.w2)) {
          if (random01() < b.p * f) l += rnd().below(b.k) + b.base;
          break;
        }
      double g = 1;
      if (p.table.handStage == 3) g *= 0.75;
      if (p.table.handStage == 7) g *= 1.25;
      // These limits use the raw scale: 43 and 53 are about 17% and 21%.
      if (s.blendChance >= 43 && s.winChanceInHand >= 53 && l >= 1) {
        const double pr = (sv.BB <= 200 ? 0.3 : 0.2) * g;
        if (random01() < pr) l *= 2;
        else if (random01() < pr) l += rnd().below(6) + 1;
        else if (random01() < pr) l += rnd().below(5);
      }
      const int m = minRaiseBB();
      if (!sv.canPay(0) && (l >= -1 || cv >= 0)) l = 100;
      if (skill == 1 && l >= 1 && random01() < 0.4) l = -1;
      if (l >= 100) {
        dec = make(pdAllIn);
      } else {
        const int r = std::max(m, l);
        if (l >= 0 && sv.canPay(int32_t(r) * sv.BB)) dec = make(pdRaise, 1, r);
        else if (l == -1 && sv.canPay(0)) dec = make(pdCall);
        else if (p.seat(seat).setsum == p.bet.poteinsatz) dec = make(pdCall);
        else dec = make(pdFold);
      }
      // R is what the seat would have left. For a fold that is all its chips, so a seat holding
      // less than one big blind goes all-in here even instead of folding.
      int32_t R = sv.chips;
      if (dec.action == pdCall) R = sv.chips - sv.T;
      if (dec.action == pdRaise) R = sv.chips - sv.T - sv.BB * dec.amount;
      if (dec.action != pdAllIn && R < sv.BB) dec = make(pdAllIn);
    }
  }
  // Common corrections.
  const double c = s.blendChance / 2.55;
  const float cv = p.seat(seat).callValue;
  const TBettingSeat& r = p.seat(seat);
  if (pokerAllOthersAllIn(seat) && dec.action == pdRaise) dec = make(pdCall);
  if (!preflop && dec.action == pdFold && sv.canPay(0)) {
    // The bars below add up: a higher callValue opens further, looser tests. With one other raiser
    // and two raises in the hand k = 1, so c must reach 45 at worst but only 12 once callValue is
    // 0 or more. raw stays on the 0 to 255 scale.
    const double k = 3.0 * othersRaised(seat) - 4 + p.bet.raisesInHand;
    const int raw = s.winChanceInHand;
    const double BB = sv.BB;
    bool call = c >= k + 44 || (c >= k + 36 && raw >= 49);
    if (cv >= -10 * BB) call = call || c >= k + 40 || (c >= k + 32 && raw >= 46);
    if (cv >= -4 * BB) call = call || c >= k + 36 || (c >= k + 30 && raw >= 43);
    if (cv >= -2 * BB) call = call || c >= k + 22 || (c >= k + 18 && raw >= 36);
    if (cv >= -BB) call = call || c >= k + 18 || (c >= k + 15 && raw >= 28);
    if (cv >= 0) call = call || c >= k + 11 || (c >= k + 8 && raw >= 25);
    if (s.blendChance / 255.0 * 100 >= 70 || s.winChanceSeated / 255.0 * 100 >= 60) call = true;
    if (call) dec = make(pdCall);
  }
  // From here on raises are in chips (unit 3), because maxRaise and the remaining money are too: 4
  // blinds of 20 become 80.
  if (dec.action == pdRaise && dec.unit == 1) dec = make(pdRaise, 3, dec.amount * sv.BB);
  if (dec.action == pdAllIn && !r.mayAllIn) dec = r.mayRaise ? make(pdRaise, 3, p.bet.maxRaise) : make(pdCall);
  if (dec.action == pdRaise) dec.amount = std::min(dec.amount, p.bet.maxRaise);
  if (dec.action == pdRaise && p.table.splitLimitFlag && !r.mayRaise) dec = make(pdCall);
  if (dec.action == pdRaise && !r.mayRaise) dec = make(pdCall);
  // This can undo a call granted above. With 1000 starting chips, a blind of 20, 10 blinds to call
  // and 60 already staked, 260 reaches the quarter of 250 and the seat folds unless both chances
  // are high. The 64-bit product avoids overflow.
  if (cv <= sv.BB && int64_t(s.toCallBB) * sv.BB + r.setsum >= p.table.startingChips / 4 && s.toCallBB >= 3 &&
      (dec.action == pdRaise || dec.action == pdCall) && !(c > 48 && s.winChanceInHand / 2.55 > 68) && sv.T > 0)
    dec = make(pdFold);
  if (r.mayAllIn && dec.action != pdAllIn) {
    int32_t R = sv.chips;
    if (dec.action == pdCall) R = sv.chips - std::max(0, sv.T);
    if (dec.action == pdRaise) R = sv.chips - sv.T - dec.amount;
    // When gamesPlayed + 1 is a multiple of blindInterval, a remainder under two big blinds is
    // enough to go all-in, instead of under one. max guards against a zero interval.
    const bool rising = (cg.gs.gamesPlayed + 1) % std::max(1, p.table.blindInterval) == 0;
    if ((R > 0 && R < sv.BB) || (rising && R > 0 && R < 2 * sv.BB)) dec = make(pdAllIn);
  }
  return dec;
}

// Entry 1 folds, 2 checks or calls, 3 raises by a chip amount and 4 goes all-in. A raise lacking
// an amount or a unit is answered as entry 2.
void pokerDecisionAnswer(const TPokerDecision& d, int32_t bigBlind, int& entry, int32_t& amount) {
  amount = 0;
  switch (d.action) {
    case pdFold: entry = 1; break;
    case pdAllIn:
      entry = 4;
      amount = 1;
      break;
    case pdRaise:
      if (d.amount > 0 && d.unit != 0) {
        entry = 3;
        amount = d.unit == 3 ? d.amount : d.unit == 1 ? d.amount * bigBlind : 0;
      } else {
        entry = 2;
      }
      break;
    default: entry = 2; break;
  }
}

void pokerComputerMove() {
  const int seat = cg.gs.akspieler;
  if (seat < 1 || seat > pokerPlayers()) return;
  TPokerState& p = P();
  const TPokerDecision d = pokerDecide(seat);
  const int32_t bb = std::max(1, p.bet.bigBlind);
  // The remark draws from the cosmetic stream, so chatter does not shift the random numbers that
  // decide play.
  if (d.action == pdRaise && pokerInHandCount() > 1 && kt::cosmeticRandom().unit() < 0.2) {
    const int32_t x = d.unit == 1 ? d.amount * bb : d.amount;
    if (x >= 2 * bb) {
      // Sets the chance passed to the remark: a raise of 30 blinds gives 95, 10 gives 87 and 4
      // gives 75, while one of 2 or 3 blinds keeps the base of 85.
      const int level = x >= 30 * bb ? 10 : x >= 25 * bb ? 8 : x >= 20 * bb ? 5 : x >= 10 * bb ? 2 : x >= 8 * bb ? 0
                        : x >= 6 * bb ? -5 : x >= 4 * bb ? -10 : 0;
      pokerRemark(pokerInHandCount() < 3 ? 37 : 38, seat, std::min(100, 85 + level));
    }
  }
  int entry = 2;
  int32_t amount = 0;
  pokerDecisionAnswer(d, bb, entry, amount);
  // An answer the question does not offer falls back to check or call.
  if (entry > cg.gs.q.optionCount) entry = 2;
  if (!cg.answerEntry(entry, amount)) cg.answerEntry(2, 0);
}
