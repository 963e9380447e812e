/*
 * Decides and answers for the computer seats. blackjackComputerMove reads the pending question,
 * has bjKIBet work out a stake or bjKIDouble and bjKIDraw choose the play, and hands the answer to
 * cg. Skill 1 leans on chance, skill 3 weighs the unseen cards when drawing, and other skills
 * follow the tables. The decisions share bjKIState: bjKIInitDeck has to run for each new shoe
 * before bjKICountCard reports its cards, because it empties the count and deals out the betting
 * styles.
 */
#include "games/blackjack/bjai.h"

#include <algorithm>

#include "core/central.h"
#include "core/chips.h"
#include "core/piles.h"
#include "core/sound.h"
#include "games/blackjack/blackjack.h"
#include "games/blackjack/bjstake.h"
#include "platform/rng.h"

namespace {

kt::RandomStream& rnd() { return kt::gameRandom(); }

// Seats outside 1..6 have no option entry here and play by the tables.
int skillOf(int seat) { return seat >= 1 && seat <= 6 ? cg.gs.seatOptions[seat].skill : 2; }

void say(int seat, int family, int code, int importance) {
  comment(seat, static_cast<uint8_t>(family), code, 0, importance);
}

// How many of one card (rank and suit) the seat knows to be out of the shoe:
// those seen face up since the shuffle and its own face-down cards.
int knownCopies(int seat, int rank, int suit) {
  int n = 0;
  for (const TCard& c : bjKIState().seen) n += c.t == rank && c.f == suit ? 1 : 0;
  const TSpieler& own = pileAt(seat);
  for (int i = 1; i <= own.count; ++i) {
    const TCard c = pileCardAt(own, i).code;
    // Own cards lying face up are left out, as they are already among the seen ones and would
    // count twice.
    if (c.t == rank && c.f == suit && !blackjackCardFaceUp(seat, i)) ++n;
  }
  return n;
}

}  // namespace

TBjKIState& bjKIState() {
  static TBjKIState s;
  return s;
}

// The ranks worth 0 are tested first; by their value below 10 they would otherwise count +1.
int bjKIHiLo(TCard card) {
  if (card.t >= 1 && card.t <= 3) return 0;
  return blackjackCardValue(card, false) < 10 ? 1 : -1;
}

void bjKIInitDeck(int shoeSize) {
  TBjKIState& s = bjKIState();
  s.runningCount = 0;
  s.counted = 0;
  s.shoeSize = shoeSize;
  s.seen.clear();
  s.seen.reserve(static_cast<size_t>(std::max(shoeSize, 0)));
  // Index 0 stays unused; the limit of 12 keeps within the 13 entries of both arrays.
  for (int n = 1; n <= std::min<int>(playerCount, 12); ++n) {
    s.allowance[n] = rnd().between(0, 3);
    const int r = rnd().between(0, 99);
    // Above 80 the seat bets randomly, up to 50 strictly by the count, and from 51 to 80 with an
    // added bonus.
    s.style[n] = r > 80 ? bjStyleRandomly : r <= 50 ? bjStyleStrictly : bjStyleIncreasingly;
  }
}

void bjKICountCard(int event, bool faceUp, TCard card) {
  // A face-up card hopping while its hand is turned up was counted when it
  // landed; cards going back under the shoe are not seen again.
  if (event == bjEventNone || event == bjEventUnderShoe || event == bjEventHop || !faceUp) return;
  TBjKIState& s = bjKIState();
  s.seen.push_back(card);
  s.runningCount += bjKIHiLo(card);
  ++s.counted;
}

int bjKIBet() {
  const TBlackjackState& b = bjState();
  const int seat = cg.gs.akspieler;
  const int m = b.minStake;
  const int c = bjKIState().runningCount;
  const int style = seat >= 1 && seat <= 12 ? bjKIState().style[seat] : bjStyleStrictly;
  int64_t stake = 0;
  if (style == bjStyleStrictly) {
    // With a minimum of 2 and a count of 3 the stake is 6; at zero or below it is the minimum. The
    // product is 64 bits wide, so it cannot overflow before the clamp.
    stake = c <= 0 ? m : int64_t(std::max(m, 2)) * c;
  } else if (style == bjStyleIncreasingly) {
    const int64_t bonus = rnd().between(0, 1) > 0 ? std::min(2 * cg.gs.gamesPlayed, 12) : 0;
    stake = bonus + (c <= 0 ? m : int64_t(std::max(m, 2)) * c);
  } else {
    // At least 1, so that a maximum equal to or below the minimum still leaves a range to draw
    // from.
    const int64_t span = std::max<int64_t>(1, std::min<int64_t>(int64_t(b.maxStake) - m, 1000000));
    const int64_t r = rnd().below(static_cast<int>(span));
    // Dividing first makes the stake even: r = 17 and a minimum of 2 give 19 / 8 * 2 = 4. The
    // result stays within 2..10.
    stake = std::max<int64_t>(std::min<int64_t>((r + m) / 8 * 2, 10), 2);
  }
  int32_t placed = blackjackClampBet(static_cast<int32_t>(std::clamp<int64_t>(stake, 0, INT32_MAX)));
  if (placed == 0 && seat >= 1 && seat <= 12) {
    int& allowance = bjKIState().allowance[seat];
    // An allowance of 3 lets two zero stakes pass; the third draws a new allowance and tries a
    // stake of 2.
    if (--allowance < 1) {
      allowance = rnd().between(0, 3);
      // The fallback stake stays within the limits and the seat's money.
      placed = std::max(0, blackjackClampBet(2));
    }
  }
  return placed;
}

int bjKIUpCard() {
  const TSpieler& d = pileAt(bjDealerSeat());
  // While the dealer has no card, the decisions assume a ten.
  return d.count >= 1 ? blackjackCardValue(pileCardAt(d, 1).code, false) : 10;
}

// The hard total from which a seat stands: 12 against a 6, 17 against a 7. Values outside the
// table give 17.
int bjHardStand(int upCard) {
  static const int table[12] = {17, 17, 13, 13, 12, 12, 12, 17, 17, 17, 17, 17};
  return upCard >= 0 && upCard <= 11 ? table[upCard] : 17;
}

// Soft 18 stands against an 8 but draws against a 9 or 10.
bool bjSoftStands(int best, int upCard) { return best >= ((upCard == 9 || upCard == 10) ? 19 : 18); }

bool bjHardDoubles(int best, int upCard) {
  // Totals other than 9, 10 and 11 get 0 and do not double; 10 doubles up to an up card of 9.
  const int upTo = best == 9 ? 6 : best == 10 ? 9 : best == 11 ? 11 : 0;
  return upTo > 0 && upCard <= upTo;
}

// withoutAce is the soft total less 11: soft 17 gives 6 and doubles against 2 to 6, soft 18 gives
// 7 and starts at 3.
bool bjSoftDoubles(int withoutAce, int upCard) {
  static const int from[8] = {0, 0, 4, 4, 4, 4, 2, 3};
  return withoutAce >= 2 && withoutAce <= 7 && upCard >= from[withoutAce] && upCard < 7;
}

bool bjKIDouble() {
  const int seat = cg.gs.akspieler;
  if (skillOf(seat) == 1) return rnd().between(0, 1) == 1;
  const int u = bjKIUpCard();
  const int best = blackjackHandValue(seat, -1);
  if (blackjackSoftHand(seat)) return bjSoftDoubles(best - 11, u);
  return bjHardDoubles(best, u);
}

// True means draw: the share of unseen cards that would bust is below bjBustLimit. At 15 the limit
// is 7, so cards worth 7 or more bust; 50 of 120 give 0.42 and the seat draws. With nothing unseen
// it stands.
bool bjKIBustChance(int greedy, int best) {
  (void)greedy;
  const int seat = cg.gs.akspieler;
  const int limit = 22 - best;
  const TBlackjackState& b = bjState();
  const int ranks = bjVariant() ? 8 : 13;
  int unseen = 0, bust = 0;
  for (int rank = 1; rank <= ranks; ++rank)
    for (int suit = 1; suit <= 4; ++suit) {
      const int v = blackjackCardValue(TCard{uint8_t(rank), uint8_t(suit), 0}, true);
      const int left = std::max(0, b.deckCount - knownCopies(seat, rank, suit));
      unseen += left;
      if (v >= limit) bust += left;
    }
  if (unseen <= 0) return false;
  return double(bust) / unseen < bjBustLimit;
}

bool bjKIDraw() {
  const int seat = cg.gs.akspieler;
  const int best = blackjackHandValue(seat, -1);
  const int greedy = blackjackHandValue(seat, 1);
  // Comes before the skills, so even a seat playing by chance stops at 21.
  if (best == 21 || greedy == 21) {
    say(seat, 0, 3, 85);
    return false;
  }
  switch (skillOf(seat)) {
    case 1: return (best < 16 || greedy < 16) && rnd().between(0, 1) == 1;
    case 3: return bjKIBustChance(greedy, best);
    default: {
      const int u = bjKIUpCard();
      if (blackjackSoftHand(seat)) return !bjSoftStands(best, u);
      return greedy < bjHardStand(u);
    }
  }
}

void bjKIHandComment(int seat) {
  const TBettingSeat& r = bjState().seat(seat);
  const int best = blackjackHandValue(seat, -1);
  const int greedy = blackjackHandValue(seat, 1);
  const int p = playerCount;
  const int dealer = bjState().dealerValue;
  const bool has21 = best == 21 || greedy == 21;
  int importance = 84, code = -2;
  if (r.potRank == 1) {
    if (has21) importance = 84, code = 3;
    else if (best - dealer > 2) importance = 80, code = 1;
    else importance = 82, code = 2;
  } else if (r.potRank == -1) {
    // The more players, the less a lost hand matters: with four, a lost 21 has 86 - 8 = 78.
    if (has21) importance = 86 - 2 * p, code = -3;
    else if (dealer - best > 1) importance = 82 - 2 * p, code = -1;
    else importance = 84 - 2 * p, code = -2;
  }
  say(seat, 0, code, importance);  // the emotion family adds the 30 itself
}

void blackjackComputerMove() {
  TGameState& gs = cg.gs;
  const TQuestionBlock& q = gs.computerQuestion;
  if (!q.answerAllowed || q.optionCount < 1) return;
  const int seat = gs.akspieler;
  if (q.question == kBjQuestionStake) {
    const int32_t stake = bjKIBet();
    bjState().stake = stake;
    if (stake == bjState().maxStake) say(seat, 3, 11, 82);
    // The stake goes with the answer, so that every machine places it.
    cg.applyDecision(dkAnswer, blackjackStakeAmount(stake), q.codeAt(1));
    return;
  }
  if (q.question == kBjQuestionPlay || q.question == kBjAnswerDouble) {
    int answer = kBjAnswerStand;
    // Doubling is weighed only when it is the first option offered; if declined, the seat still
    // chooses between drawing and standing.
    if (q.codeAt(1) == kBjAnswerDouble && bjKIDouble()) answer = kBjAnswerDouble;
    else if (bjKIDraw()) answer = kBjAnswerDraw;
    const int best = blackjackHandValue(seat, -1);
    // Remarks draw from the cosmetic stream, so they do not shift the game's own random numbers.
    if (kt::cosmeticRandom().unit() < 0.55 && best >= 12 && best <= 14) say(seat, 3, 25, 84);
    else if (answer == kBjAnswerStand && best >= 12 && best <= 15) say(seat, 3, 23, 80);
    else if (answer == kBjAnswerDraw && best >= 12 && best <= 13) say(seat, 3, 24, 75);
    cg.applyDecision(dkAnswer, 0, answer);
  }
}
