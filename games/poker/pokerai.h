#pragma once
// The poker computer player: pre-flop rules, the learned opponent model or
// the fallback from the flop on, then the common corrections.
#include <cstdint>

struct TPokerDecision {
  uint8_t action = 1;  // 0 bet or raise, 1 call or check, 2 counts as call, 3 fold, 4 all-in
  uint8_t unit = 0;    // unit of amount: 1 big blinds, 3 chip units, 0 none
  int32_t amount = 0;
};
enum : uint8_t { pdRaise = 0, pdCall = 1, pdCallToo = 2, pdFold = 3, pdAllIn = 4 };

// Strength level 0..6 to a decision (capped: the pre-flop rules raise only
// while the minimum raise is small enough).
TPokerDecision pokerLevelDecision(int seat, int level, bool capped);
TPokerDecision pokerRuleDecision(int seat);
TPokerDecision pokerFallbackDecision(int seat);
TPokerDecision pokerDecide(int seat);
// The answer entry (1 fold, 2 check or call, 3 raise, 4 all-in) and amount of a decision.
void pokerDecisionAnswer(const TPokerDecision& d, int32_t bigBlind, int& entry, int32_t& amount);
