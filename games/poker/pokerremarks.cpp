// The table's character and pace: spoken remarks of the computer seats,
// silent speech bubbles, the aggression level, fast forward and the trace.
#include <algorithm>
#include <cmath>

#include "core/central.h"
#include "core/chips.h"
#include "core/sound.h"
#include "games/poker/poker.h"
#include "platform/rng.h"

namespace {
TPokerState& P() { return pokerState(); }
std::string& traceText() {
  static std::string t;
  return t;
}
bool appFastForward = false;
}  // namespace

// Turns a remark kind into a call of comment() for the seat and passes on whether it spoke; an
// unknown kind returns false. Kinds 1 to 3 are used for a winner, 11 to 13 for a loser, the higher
// number for the bigger amount.
bool pokerRemark(int kind, int seat, int chance) {
  TPokerState& p = P();
  switch (kind) {
    case 1: return comment(seat, 0, 2, 1, chance);
    case 2: return comment(seat, 0, 3, 2, chance);
    case 3: return comment(seat, 0, 3, 3, chance);
    case 11: return comment(seat, 0, -1, -2, chance);
    case 12: return comment(seat, 0, -2, -3, chance);
    case 13: return comment(seat, 0, -3, -3, chance);
    case 36:
    case 37:
    case 38: {
      // Kinds 37 and 38 are crossed here: 37 passes code 38, and 38 passes code 37.
      const int code = kind == 36 ? 36 : kind == 37 ? 38 : 37;
      const bool said = !p.bet.boastSaid && comment(seat, 3, code, code, chance);
      // Set even when comment() declined, so one attempt uses up the boast until the flag is
      // cleared.
      p.bet.boastSaid = 1;
      return said;
    }
    default: return false;
  }
}

bool pokerEndRemarks() {
  TPokerState& p = P();
  const int32_t b = std::max(1, p.bet.bigBlind), S = p.table.startingChips;
  int w = 0, k = 0, l = 0;
  for (int s = 1; s <= pokerPlayers(); ++s) {
    const TBettingSeat& r = p.seat(s);
    if (!pokerInHand(s)) continue;
    if (r.won >= 1 && r.potRank == 1) {
      ++k;
      // On equal winnings the higher seat number is taken.
      if (w == 0 || r.won >= p.seat(w).won) w = s;
    }
    if (r.won == 0 && (l == 0 || r.setsum >= p.seat(l).setsum)) l = s;
  }
  bool said = false;
  const int inHand = pokerInHandCount();
  // Needs a sole winner of the first pot; if all others folded, only about half of such wins go
  // further.
  if (k == 1 && p.seat(w).won >= 3 * b && (inHand >= 2 || kt::cosmeticRandom().unit() > 0.5)) {
    const double pct = p.seat(w).modelChance / 2.55;
    // The lower the winner's chance was, the likelier the remark: a modelChance of 51 is 20
    // percent and adds 10.
    int m = pct <= 40 ? 10 : pct <= 50 ? 5 : pct <= 62 ? 0 : pct <= 75 ? -3 : pct <= 100 ? -6 : 0;
    if (inHand == 1) m = -20;
    const int32_t W = p.seat(w).won, T = chipTotal(w) + p.seat(w).setsum;
    if (W >= 3 * T || W >= 2 * S || W >= 30 * b) said = pokerRemark(3, w, std::min(100, m + 92));
    else if (W >= 2 * T || W >= S) said = pokerRemark(2, w, std::min(100, m + 88));
    else if (W >= T || 2 * W >= S || W >= 10 * b) said = pokerRemark(1, w, std::min(100, m + 85));
  }
  if (l != 0 && p.seat(l).setsum >= 2 * b && p.seat(l).callValue >= 2 * b) {
    const double pct = p.seat(l).modelChance / 2.55;
    // Mirrored for the loser: here a high chance that still lost adds to the likelihood.
    const int m = pct >= 75 ? 10 : pct >= 60 ? 5 : pct >= 45 ? 0 : pct >= 30 ? -4 : pct >= -100 ? -8 : 0;
    const int32_t A = p.seat(l).setsum, T = chipTotal(l) + A;
    // Kept apart from said, so the loser gets its try even after the winner spoke.
    bool s2 = false;
    if (A >= T || A >= S || A >= 20 * b) s2 = pokerRemark(13, l, std::min(100, m + 95));
    else if (2 * A >= T || 2 * A >= S || A >= 12 * b) s2 = pokerRemark(12, l, std::min(100, m + 92));
    else if (4 * A >= T || 4 * A >= S || A >= 6 * b) s2 = pokerRemark(11, l, std::min(100, m + 88));
    said = said || s2;
  }
  return said;
}

void pokerSay(int seat, const std::string& text) {
  if (seat < 1 || seat > kPokerMaxSeats) return;
  TBettingSeat& r = P().seat(seat);
  r.bubbleText.set(text.substr(0, 150));
  r.bubbleAge = 0;
}

// Records whether seat 1 pushed this hand (100 or 0), then rates the recent hands, newest weighing
// most.
void pokerAggression() {
  TPokerState& p = P();
  int32_t e = 0;
  if (pokerInHand(1) && pokerInHandCount() == 1 &&
      (p.bet.pot >= 5 * p.bet.bigBlind || p.bet.pot >= p.table.startingChips))
    e = 100;
  else if (pokerInHand(1) && p.seat(1).allIn)
    e = 100;
  int32_t* h = p.bet.aggressionHistory;
  // Runs from the oldest entry down, so each value is copied before it is overwritten; the history
  // needs 31 entries.
  for (int i = 30; i >= 1; --i) h[i] = h[i - 1];
  h[0] = e;
  const int c = std::min(30, cg.gs.gamesPlayed + 1);
  const double w = c >= 24 ? 1.8 : c >= 18 ? 1.6 : c >= 12 ? 1.4 : c >= 7 ? 1.2 : 1.0;
  const int n = pokerPlayers();
  double f = 0;
  for (int i = 0; i < c; ++i) {
    if (i <= 3) f += w * h[i] / 50.0;
    else if (i <= 6) f += w * h[i] / 75.0;
    else if (i <= n + 5) f += h[i] / 100.0;
    else if (i <= 2 * n + 10) f += h[i] / 150.0;
    else f += h[i] / 300.0;
  }
  const int c2 = std::min(c, 20);
  // Example: two hands, four players, history 100 then 0: f is 2, so 2 / 2 * 4 * 100 gives 400.
  // With a single hand the level is a fixed 180.
  p.bet.aggressionLevel = c2 < 2 ? 180 : static_cast<int32_t>(std::lround(f / c2 * n * 100));
}

bool pokerFastForward() { return !pokerInHand(1) || appFastForward; }

float pokerFastFactor() {
  const int s = P().table.fastSpeed;
  return s == 3 ? 2.8f : s == 2 ? 1.7f : 1.0f;
}

bool pokerGermanTerms() { return P().table.germanTerms != 0; }

// An empty text clears the trace; anything else is appended after a comma.
void pokerTrace(const std::string& text) {
  std::string& t = traceText();
  if (text.empty()) {
    t.clear();
    return;
  }
  t += "," + text;
  // Only the recent part is ever shown.
  if (t.size() > 4000) t.erase(0, t.size() - 2000);
}

const std::string& pokerTraceText() { return traceText(); }
