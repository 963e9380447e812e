// Betting rules between the decisions, the showdown, the division of the pot
// into a main pot and side pots, and the text that announces them.
#include <algorithm>
#include <cstring>

#include "core/cards.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "framework/messagebox.h"
#include "games/poker/poker.h"
#include "games/poker/pokereval.h"
#include "games/poker/pokermodel.h"

namespace {
TPokerState& P() { return pokerState(); }
}  // namespace

// Differences are only reported; the fields stay as they are. A seat may owe from 0 to 10000
// against the highest stake, so a negative difference means its setsum has passed poteinsatz.
void pokerCheckStakes() {
  TPokerState& p = P();
  for (int s = 1; s <= pokerPlayers(); ++s) {
    if (!pokerSeated(s)) continue;
    const int32_t d = p.bet.poteinsatz - p.seat(s).setsum;
    if (d < 0 || d > 10000)
      messageBox("ACHTUNG! Inkonsistenz Spieler" + std::to_string(s) + ": poteinsatz-setsum = " + std::to_string(d));
  }
  if (p.bet.rminimum < 1)
    messageBox("ACHTUNG! Inkonsistenz Spieler" + std::to_string(cg.gs.akspieler) +
               ":  rminimum = " + std::to_string(p.bet.rminimum));
}

// With oweOnly the answer is true when no live seat still has to act; a seat may be counted twice,
// which does no harm because the count is only tested for zero. Without oweOnly it is true when
// fewer than two live seats are not yet all-in.
bool pokerFewCanBet(bool oweOnly) {
  const TPokerState& p = P();
  int count = 0;
  for (int s = 1; s <= pokerPlayers(); ++s) {
    const TBettingSeat& r = p.seat(s);
    if (r.status != 1) continue;
    if (!r.allIn && (!oweOnly || r.setsum < p.bet.poteinsatz)) ++count;
    if (oweOnly && (r.lastAction == paBlind || r.lastAction == paNotActed)) ++count;
  }
  return oweOnly ? count == 0 : count < 2;
}

bool pokerRoundOver() {
  const TPokerState& p = P();
  if (p.table.roundOpen != 1) return true;
  // pokerFewCanBet also counts an all-in seat whose last action was a blind. The loop below skips
  // that seat, so somebody put all-in by the blind does not hold the round open.
  if (pokerFewCanBet(true)) return true;
  for (int s = 1; s <= pokerPlayers(); ++s) {
    const TBettingSeat& r = p.seat(s);
    if (r.status != 1 || r.allIn) continue;
    if (r.setsum < p.bet.poteinsatz || r.lastAction == paBlind || r.lastAction == paNotActed) return false;
  }
  return true;
}

// The limits come from the chips and stakes of this moment, so they go stale once either changes.
// With 500 chips, 20 already set, a stake of 60 and a minimum raise of 40, reach is 520 and
// raising needs 60 + 40 = 100.
void pokerTurnLimits(int seat) {
  TPokerState& p = P();
  TBettingSeat& r = p.seat(seat);
  switch (pokerVariant()) {
    case pvSplitLimit: p.bet.maxRaise = p.bet.roundLimit; break;
    case pvPotLimit: p.bet.maxRaise = p.bet.pot; break;
    default: p.bet.maxRaise = kPokerNoLimitRaise; break;
  }
  p.bet.raiseAmount = p.bet.rminimum;
  const int32_t chips = chipTotal(seat);
  r.reach = chips + r.setsum;
  r.mayCall = r.reach >= p.bet.poteinsatz || p.bet.poteinsatz == r.setsum;
  r.mayRaise = r.reach >= p.bet.poteinsatz + p.bet.rminimum;
  // The whole stack must fit into the amount owed plus the largest raise. In the example above,
  // with a pot limit and 100 in the pot, 100 + 60 - 20 = 140 is below 500, so all-in is refused.
  r.mayAllIn = !r.allIn && p.bet.maxRaise + p.bet.poteinsatz - r.setsum >= chips;
  if (pokerVariant() == pvSplitLimit &&
      (p.bet.raisesInRound >= 4 || (p.bet.raisesInRound >= 3 && p.table.handStage == 1))) {
    // Once the raises of the round are used up, the stack has to fit into maxRaise alone, without
    // the amount owed.
    r.mayRaise = 0;
    if (p.bet.maxRaise < chips) r.mayAllIn = 0;
  }
}

void pokerHandCards(int seat, THand64& out) {
  out = THand64{};
  TSpieler& hand = pileAt(seat);
  piletohand(hand);
  handto64(hand.hand, out);
  TSpieler& board = pileAt(kPokerBoard);
  piletohand(board);
  THand64 b;
  handto64(board.hand, b);
  // The board goes in after the seat's own cards. pokerFindWinners stores its bestCards flags by
  // position in this list, so another order would change which card each flag means.
  hand64addhand(out, b);
}

// Clears wins and won of every seat first, so a caller must store shares after this call, not
// before. Index 0 of candidates is unused, and a candidate whose status is not 1 is passed over.
void pokerFindWinners(const uint8_t candidates[7]) {
  TPokerState& p = P();
  const int n = pokerPlayers();
  for (int s = 1; s <= n; ++s) p.seat(s).wins = 0, p.seat(s).won = 0;
  bool haveBest = false;
  pokerEvalResult best;
  for (int s = 1; s <= n; ++s) {
    if (!candidates[s] || p.seat(s).status != 1) continue;
    THand64 cards;
    pokerHandCards(s, cards);
    pokerEvalResult r;
    pokerEvaluate(cards, true, r);
    for (int i = 1; i <= 7; ++i) {
      // Flags are set for each rated candidate, winner or not; positions beyond the card count get
      // 0.
      uint8_t used = 0;
      if (i <= cards.anz)
        for (int j = 1; j <= r.used.anz; ++j)
          used = used || (handAt(r.used, j).t == handAt(cards, i).t && handAt(r.used, j).f == handAt(cards, i).f);
      p.seat(s).bestCards[i - 1] = used;
    }
    const int c = haveBest ? pokerCompareResults(r, best) : 1;
    if (c == 1) {
      best = r;
      haveBest = true;
      // A better hand removes earlier winners, ties included; an equal one joins them.
      for (int t = 1; t <= n; ++t) p.seat(t).wins = 0;
      p.seat(s).wins = 1;
    } else if (c == 0) {
      p.seat(s).wins = 1;
    }
  }
}

void pokerMarkWinners() {
  uint8_t all[7] = {0, 1, 1, 1, 1, 1, 1};
  pokerFindWinners(all);
}

// Pass by pass: the best hands among the seats still contending take, from
// every seat that put chips in, as much as the smallest stake among them,
// shared equally. Amounts are counted in sixtieths of a unit, so every share
// of up to six winners is exact; the odd chips go to the highest-numbered
// winner. Money that no contending seat can win any more (stakes of folded
// seats above every live stake) goes to the winners of the last pass.
bool pokerSplitPot() {
  TPokerState& p = P();
  const int n = pokerPlayers();
  constexpr int64_t kParts = 60;
  uint8_t candidate[7] = {}, contributor[7] = {}, winner[7] = {};
  int64_t stake[7] = {}, winnings[7] = {};
  // The pass in which a seat first won: 1 means the main pot, higher numbers a side pot. It ends
  // up in potRank for pokerPotText.
  int firstPass[7] = {};
  int64_t total = 0;
  for (int s = 1; s <= n; ++s) {
    const TBettingSeat& r = p.seat(s);
    candidate[s] = r.status == 1;
    stake[s] = int64_t(std::max(0, r.setsum)) * kParts;
    contributor[s] = (r.status == 1 || r.status == 2) && stake[s] > 0;
    if (contributor[s]) total += stake[s];
  }
  // After a mismatch the division goes on with the sum of the stakes, not with the pot field.
  if (total != int64_t(p.bet.pot) * kParts)
    messageBox("ACHTUNG! Fehler: Potaufteilung Inkonsistenz, Potsum:" + std::to_string(p.bet.pot) +
               ", allsetsum:" + std::to_string(total / kParts));
  uint8_t lastWinners[7] = {};
  // Each pass with contenders uses up at least one winner's stake, so n passes suffice, plus one
  // for leftovers. With stakes 50, 100 and 100 and the 50 holding the best hand, pass 1 pays it
  // 150 and pass 2 pays 100 to the better of the others.
  for (int pass = 1; pass <= n + 1; ++pass) {
    bool anyStake = false;
    for (int s = 1; s <= n; ++s) anyStake = anyStake || (contributor[s] && stake[s] > 0);
    if (!anyStake) break;
    bool anyCandidate = false;
    for (int s = 1; s <= n; ++s) anyCandidate = anyCandidate || candidate[s];
    uint8_t passWinners[7] = {};
    int64_t m = 0;
    int count = 0;
    if (anyCandidate) {
      // This call resets wins and won, so the results are gathered in local arrays and written to
      // the seats after the last pass.
      pokerFindWinners(candidate);
      m = INT64_MAX;
      for (int s = 1; s <= n; ++s)
        if (p.seat(s).wins) {
          passWinners[s] = 1;
          ++count;
          m = std::min(m, stake[s]);
          if (firstPass[s] == 0) firstPass[s] = pass;
        }
    }
    if (count == 0) {
      // Nobody contends any more: what is left goes to the last winners.
      for (int s = 1; s <= n; ++s) passWinners[s] = lastWinners[s], count += lastWinners[s];
      // Without a limit this pass empties every stake left. With a live stake of 50 and a folded
      // one of 80, pass 1 takes 50 from each and the last 30 comes here.
      m = INT64_MAX;
      if (count == 0) break;
    }
    int64_t passPot = 0;
    for (int s = 1; s <= n; ++s) {
      if (!contributor[s]) continue;
      const int64_t give = std::min(m, stake[s]);
      stake[s] -= give;
      passPot += give;
    }
    for (int s = 1; s <= n; ++s)
      if (passWinners[s]) {
        winnings[s] += passPot / count;
        winner[s] = 1;
      }
    // The parts that do not divide stay with the last winner of the pass (given as odd chips below).
    int last = 0;
    for (int s = 1; s <= n; ++s)
      if (passWinners[s]) last = s;
    winnings[last] += passPot % count;
    for (int s = 1; s <= n; ++s) {
      if (stake[s] <= 0) candidate[s] = contributor[s] = 0;
    }
    std::memcpy(lastWinners, passWinners, sizeof lastWinners);
  }
  // Whole units; the rest goes to the highest-numbered winner.
  int64_t paid = 0;
  int last = 0;
  int32_t whole[7] = {};
  for (int s = 1; s <= n; ++s)
    if (winner[s]) {
      // Three winners of 100 hold 2000 parts each, which is 33 whole units. That pays 99, and the
      // last winner gets 34.
      whole[s] = static_cast<int32_t>(winnings[s] / kParts);
      paid += whole[s];
      last = s;
    }
  int64_t left = 0;
  for (int s = 1; s <= n; ++s) left += stake[s];
  // Also reached when nobody put in chips. The computed shares are then not written to the seats.
  if (last == 0 || left != 0) {
    messageBox("ACHTUNG! Fehler: Potaufteilung nicht gelungen, Potsum:" + std::to_string(p.bet.pot));
    return false;
  }
  whole[last] += static_cast<int32_t>(total / kParts - paid);
  for (int s = 1; s <= n; ++s) {
    TBettingSeat& r = p.seat(s);
    r.wins = winner[s];
    r.potRank = firstPass[s];
    r.won = winner[s] ? whole[s] : 0;
  }
  return true;
}

bool pokerChipsCanPay() {
  const TPokerState& p = P();
  int32_t counts[5];
  // A trial payment on copied counts; no chip moves. The winners share these counts, so chips used
  // for a lower seat are gone for the next. It needs the wins and won that pokerSplitPot stores.
  for (int t = 0; t < 5; ++t) counts[t] = chipCount(kPokerPot, t);
  for (int s = 1; s <= pokerPlayers(); ++s) {
    const TBettingSeat& r = p.seat(s);
    if (r.status != 1 || !r.wins) continue;
    int32_t rest = r.won;
    for (int t = 4; t >= 0 && rest > 0;) {
      if (rest >= chipValue(t) && counts[t] > 0) {
        --counts[t];
        rest -= chipValue(t);
      } else {
        --t;
      }
    }
    if (rest != 0) return false;
  }
  return true;
}

// With train set this does more than build text: it commits the winners' samples to the model and,
// if forgetAfterHand is set, drops those of the other seats.
std::string pokerPotText(bool train) {
  TPokerState& p = P();
  const int n = pokerPlayers();
  TPokerModel& model = pokerModel();
  for (int s = 1; s <= n && train; ++s) {
    if (p.seat(s).wins) model.commitSamples(s, false);
    else if (model.forgetAfterHand) model.forgetUsed(s);
  }
  auto list = [&](bool main) {
    std::string out;
    for (int s = 1; s <= n; ++s) {
      const TBettingSeat& r = p.seat(s);
      // All passes above 1 merge into one side pot list. A seat that wins in both appears once,
      // under the main pot, with its total.
      if (!r.wins || (main ? r.potRank != 1 : r.potRank <= 1)) continue;
      if (!out.empty()) out += ", ";
      out += playerShortName(s) + " (" + moneyText(r.won) + ")";
    }
    return out;
  };
  const std::string mainPot = list(true), sidePot = list(false);
  std::string text;
  if (!mainPot.empty()) text = "Pot geht an: " + mainPot;
  if (!sidePot.empty()) text += "\rSidepot: " + sidePot;
  int out = 0;
  for (int s = 1; s <= n; ++s) {
    // Reads the chips as they lie now, so the pot must be paid out first; otherwise a winner who
    // was all-in would be announced as out.
    if (!pokerSeated(s) || chipTotal(s) >= p.bet.bigBlind) continue;
    text += (out == 0 ? ". " : ", ") + playerShortName(s);
    ++out;
  }
  if (out == 1) text += " ist ausgeschieden.";
  if (out > 1) text += " sind ausgeschieden.";
  if (train) model.commitSamples(0, true);
  return text;
}
