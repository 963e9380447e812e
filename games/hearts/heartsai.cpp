// Hearts' computer players.
#include "games/hearts/heartsai.h"

#include <algorithm>
#include <vector>

#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/sound.h"
#include "games/hearts/hearts.h"

namespace {

// heartsAiKey multiplies these weights by 10, less than the span of ranks 2 to 14, so neighbouring
// suits overlap: the ace of hearts (34) sorts above the two of spades (32).
constexpr int kSuitValue[5] = {0, 0, 3, 2, 1};  // by suit code: clubs, spades, hearts, diamonds

bool isQueen(TCard c) { return sameCard(c, kQueenOfSpades); }
bool isSpade(TCard c) { return c.f == sfSpades; }
bool highSpade(TCard c) { return isSpade(c) && (c.t == rkKing || c.t == rkAce); }

std::vector<TCard> toList(const THand& h) {
  std::vector<TCard> v;
  for (int i = 1; i <= h.anz; ++i) v.push_back(handAt(h, i));
  return v;
}

void byKeyAscending(std::vector<TCard>& l) {
  std::stable_sort(l.begin(), l.end(), [](TCard a, TCard b) { return heartsAiKey(a) < heartsAiKey(b); });
}
void byKeyDescending(std::vector<TCard>& l) {
  std::stable_sort(l.begin(), l.end(), [](TCard a, TCard b) { return heartsAiKey(a) > heartsAiKey(b); });
}
// Puts spades below the queen first, highest leading, then ace, king and queen, then the other
// suits. With queen, king and nine of spades the order is nine, king, queen, so the queen is the
// last spade to go.
void lowSpadesFirst(std::vector<TCard>& l) {
  auto group = [](TCard c) { return !isSpade(c) ? 2 : heartsRank(c) < 12 ? 0 : 1; };
  std::stable_sort(l.begin(), l.end(), [&](TCard a, TCard b) {
    if (group(a) != group(b)) return group(a) < group(b);
    return heartsAiKey(a) > heartsAiKey(b);
  });
}
// Order for getting rid of cards when void in the led suit: queen, ace and king of spades, then
// hearts from the top, then the rest by key. In that rest low spades (32 to 41) come before
// diamonds and clubs.
void discardOrder(std::vector<TCard>& l) {
  auto prio = [](TCard c) {
    if (isQueen(c)) return 0;
    if (isSpade(c) && c.t == rkAce) return 1;
    if (isSpade(c) && c.t == rkKing) return 2;
    return c.f == sfHearts ? 3 : 4;
  };
  std::stable_sort(l.begin(), l.end(), [&](TCard a, TCard b) {
    if (prio(a) != prio(b)) return prio(a) < prio(b);
    return heartsAiKey(a) > heartsAiKey(b);
  });
}
// The list must not be empty. The queen of spades is still returned when it is the only card.
TCard avoidQueen(const std::vector<TCard>& l) { return isQueen(l[0]) && l.size() > 1 ? l[1] : l[0]; }

// The trick as it lies on the table pile.
THand tableTrick() {
  THand t{};
  const TSpieler& p = pileAt(kHeartsTrick);
  for (int i = 1; i <= p.count; ++i)
    if (pileCardAt(p, i).code.t != 0) handaddk(t, pileCardAt(p, i).code);
  return t;
}

// Any skill other than 1 or 2 counts as 3, the strongest player.
int seatSkill(int seat) {
  const int s = cg.gs.seatOptions[std::clamp(seat, 0, 6)].skill;
  return s == 1 || s == 2 ? s : 3;
}

}  // namespace

int heartsAiKey(TCard card) { return heartsRank(card) + 10 * kSuitValue[card.f <= 4 ? card.f : 0]; }

THeartsAIPlayer::THeartsAIPlayer(int seat) : TAIPlayer(seat) {}

// Rewrites each card's nr to its 1-based slot in the hand pile. The playCard methods return that
// nr, so it must survive their sorting.
THand THeartsAIPlayer::legalCards() const {
  // The main step has sorted the hand and listed its legal cards before asking.
  const THand& legal = heartsRegion().legalCards;
  TSpieler& p = pileAt(seat());
  THand out{};
  for (int i = 1; i <= p.count; ++i) {
    TCard c = pileCardAt(p, i).code;
    bool ok = false;
    for (int k = 1; k <= legal.anz && !ok; ++k) ok = sameCard(handAt(legal, k), c);
    c.nr = static_cast<uint16_t>(i);
    if (ok) handaddk(out, c);
  }
  // If none of the listed cards is found in the hand, every card is offered, so the result is
  // empty only for an empty hand.
  if (out.anz == 0) {
    for (int i = 1; i <= p.count; ++i) {
      TCard c = pileCardAt(p, i).code;
      c.nr = static_cast<uint16_t>(i);
      handaddk(out, c);
    }
  }
  return out;
}

int THeartsAIPlayer::playCard() {
  const THand l = legalCards();
  return l.anz > 0 ? handAt(l, 1).nr : 0;
}

// Picks up to three cards: first the queen, king and ace of spades, then a card that is alone in
// clubs, diamonds or hearts, in that order, and otherwise the highest key. Each pick leaves the
// rest smaller, so a suit of two can become a single for the next round.
void THeartsAIPlayer::choosePass(THand& pass) {
  handclear(pass);
  const TSpieler& p = pileAt(seat());
  std::vector<TCard> rest;
  for (int i = 1; i <= p.count; ++i) {
    TCard c = pileCardAt(p, i).code;
    c.nr = static_cast<uint16_t>(i);
    if (isSpade(c) && (c.t == rkQueen || c.t == rkKing || c.t == rkAce) && pass.anz < 3) handaddk(pass, c);
    else rest.push_back(c);
  }
  while (pass.anz < 3 && !rest.empty()) {
    // Index in rest of the suit's only card, or -1 when the suit has none or several.
    auto single = [&](int suit) {
      int n = 0, at = -1;
      for (size_t i = 0; i < rest.size(); ++i)
        if (rest[i].f == suit) ++n, at = int(i);
      return n == 1 ? at : -1;
    };
    int pick = single(sfClubs);
    if (pick < 0) pick = single(sfDiamonds);
    if (pick < 0) pick = single(sfHearts);
    if (pick < 0) {
      pick = 0;
      for (size_t i = 1; i < rest.size(); ++i)
        if (heartsAiKey(rest[i]) > heartsAiKey(rest[pick])) pick = int(i);
    }
    handaddk(pass, rest[pick]);
    rest.erase(rest.begin() + pick);
  }
}

int THeartsProAIPlayer::playCard() {
  const THand legal = legalCards();
  if (legal.anz == 0) return 0;
  std::vector<TCard> l = toList(legal);
  const THand trick = tableTrick();
  const int s = seat();
  // Leading takes the lowest key, so low clubs tend to go first; holding just queen, king and ace
  // of spades it leads the king.
  if (trick.anz == 0) {
    byKeyAscending(l);
    return avoidQueen(l).nr;
  }
  const TCard led = handAt(trick, 1);
  const bool penalty = heartsPenaltyPoints(trick) > 0;
  bool holdsLed = false;
  // Looks at the whole hand rather than the legal list, because this decides between following
  // suit and discarding.
  for (int i = 1; i <= pileAt(s).count; ++i) holdsLed = holdsLed || pileCardAt(pileAt(s), i).code.f == led.f;
  if (!penalty) {
    if (holdsLed) {
      byKeyDescending(l);
      if (led.f == sfSpades) {
        bool queen = false, high = false;
        for (const TCard& c : l) queen = queen || isQueen(c);
        for (int i = 1; i <= trick.anz; ++i) high = high || highSpade(handAt(trick, i));
        // A king or ace of spades already in the trick beats the queen, so she can be dropped here
        // without winning it.
        if (queen && high)
          for (const TCard& c : l)
            if (isQueen(c)) return c.nr;
        // Last to play with no penalty in the trick: the highest spade goes, and the queen only if
        // she is the sole choice.
        if (trick.anz == 3) {
          const TCard c = isQueen(l[0]) && l.size() > 1 ? l[1] : l[0];
          if (isQueen(c)) comment(s, 0, -2, -3, 70);
          return c.nr;
        }
        lowSpadesFirst(l);
        return l[0].nr;
      }
      return l[0].nr;
    }
    discardOrder(l);
    if (isQueen(l[0])) comment(s, 0, 0, 3, 90);
    else comment(s, 0, 2, 1, 70);
    return l[0].nr;
  }
  if (!holdsLed) {
    discardOrder(l);
    return l[0].nr;
  }
  // Penalty cards lie in the trick: stay under the highest card of the led suit if possible.
  TCard high{};
  for (int i = 1; i <= trick.anz; ++i) {
    const TCard c = handAt(trick, i);
    if (c.f == led.f && (high.t == 0 || heartsRank(c) > heartsRank(high))) high = c;
  }
  byKeyDescending(l);
  TCard remembered{};
  for (size_t p = 0; p < l.size(); ++p) {
    // Only a card of the led suit can take the trick, so any other suit counts as staying under.
    const bool takes = l[p].f == high.f && heartsRank(l[p]) >= heartsRank(high);
    if (!takes) return l[p].nr;
    if (trick.anz == 3) {
      comment(s, 0, -1, -1, 70);
      return avoidQueen(l).nr;
    }
    byKeyAscending(l);
    // The list has just been sorted ascending, so this is the lowest card, played if the loop
    // finds none that stays under.
    remembered = l[0];
  }
  return remembered.t != 0 ? remembered.nr : l[0].nr;
}

namespace {

struct SimState {
  std::vector<TCard> hands[4];
  int64_t score[4] = {};
  int64_t tricks = 0;
};

// Plays one trick and then recurses once for each card the winner could lead next. Followers do
// not branch: each plays its first card of the led suit in list order, or its first card if it has
// none. The hands are copied on every call, so the branches do not disturb each other.
void simTrick(const std::vector<TCard> (&hands)[4], int leader, size_t leadIndex, SimState& acc) {
  std::vector<TCard> h[4] = {hands[0], hands[1], hands[2], hands[3]};
  const TCard led = h[leader][leadIndex];
  h[leader].erase(h[leader].begin() + leadIndex);
  TCard best = led;
  int winner = leader;
  int penalty = heartsPenalty(led);
  for (int k = 1; k < 4; ++k) {
    const int s = (leader + k) % 4;
    if (h[s].empty()) continue;
    size_t pick = 0;
    for (size_t i = 0; i < h[s].size(); ++i)
      if (h[s][i].f == led.f) {
        pick = i;
        break;
      }
    const TCard c = h[s][pick];
    h[s].erase(h[s].begin() + pick);
    penalty += heartsPenalty(c);
    // Strength comes from the shared cardorder table, which must hold the Hearts order before a
    // simulation starts.
    if (c.f == led.f && cardorder.at(c.f, c.t) > cardorder.at(best.f, best.t)) best = c, winner = s;
  }
  ++acc.tricks;
  // Scores add up over all branches, so a late trick counts once for every line that reaches it.
  // With seven cards in each hand one lead gives 1 + 6 + 30 + 120 + 360 + 720 + 720 = 1957 tricks.
  acc.score[winner] += penalty;
  for (size_t i = 0; i < h[winner].size(); ++i) simTrick(h, winner, i, acc);
}

}  // namespace

// Returns the penalty the leader (seat 1 to 4) collects, summed over all lines and not averaged.
// If the card is not in the leader's hand the result is 0 and tricks is left unchanged.
int64_t heartsSimulateLead(const THand hands[4], int leader, TCard card, int64_t& tricks) {
  std::vector<TCard> h[4];
  for (int s = 0; s < 4; ++s) h[s] = toList(hands[s]);
  SimState acc;
  const int li = leader - 1;
  size_t at = h[li].size();
  for (size_t i = 0; i < h[li].size(); ++i)
    if (sameCard(h[li][i], card)) at = i;
  if (at == h[li].size()) return 0;
  simTrick(h, li, at, acc);
  tricks = acc.tricks;
  return acc.score[li];
}

int THeartsUltraProAIPlayer::playCard() {
  const int s = seat();
  // The search grows factorially with the hand: eight cards each would mean 1 + 7 x 1957 = 13700
  // tricks per lead. Larger hands and all follows therefore use the simpler player.
  if (tableTrick().anz > 0 || pileAt(s).count > 7) return THeartsProAIPlayer::playCard();
  const THand legal = legalCards();
  // The simulation works on the real cards of all four seats, read from their piles.
  THand hands[4];
  for (int i = 0; i < 4; ++i) {
    TSpieler& p = pileAt(i + 1);
    handclear(hands[i]);
    for (int k = 1; k <= p.count; ++k)
      if (pileCardAt(p, k).code.t != 0) handaddk(hands[i], pileCardAt(p, k).code);
  }
  int bestSlot = 0;
  int64_t bestScore = 0;
  for (int i = 1; i <= legal.anz; ++i) {
    int64_t tricks = 0;
    const int64_t score = heartsSimulateLead(hands, s, handAt(legal, i), tricks);
    // Slots start at 1, so 0 means nothing chosen yet. On equal scores the earlier legal card
    // stays.
    if (bestSlot == 0 || score < bestScore) bestScore = score, bestSlot = handAt(legal, i).nr;
  }
  return bestSlot;
}

THeartsAIImpl::THeartsAIImpl() : TAbstractCardAIImpl("Hearts KI", gkHearts) {
  log("creating");
  // Indexed by seat number, so entry 0 stays unused; playerFor creates the players when first
  // needed.
  for (int i = 0; i <= std::max(4, int(playerCount)); ++i) players_.push_back(nullptr);
  log("creation done");
}

void THeartsAIImpl::cleanup() {
  log("Cleaning up ...");
  players_.clear();
  log("Cleaning up done!");
}

// The reference holds until the seat's player is replaced after a skill change or cleanup empties
// the list. The resize lets a decision after cleanup work again.
THeartsAIPlayer& THeartsAIImpl::playerFor(int seat) {
  if (seat >= int(players_.size())) players_.resize(seat + 1);
  // The skill is read at every decision: a seat's setting may change between matches.
  const int skill = seatSkill(seat);
  std::unique_ptr<THeartsAIPlayer>& p = players_[seat];
  if (!p || p->skill() != skill) {
    if (skill == 1) p = std::make_unique<THeartsAIPlayer>(seat);
    else if (skill == 2) p = std::make_unique<THeartsProAIPlayer>(seat);
    else p = std::make_unique<THeartsUltraProAIPlayer>(seat);
  }
  return *p;
}

void THeartsAIImpl::play() {
  TGameState& g = cg.gs;
  const int seat = g.akspieler;
  if (seat < 1 || seat > 4 || g.subPhase != kSubPhaseAsking) return;
  const TQuestionBlock& q = g.q;
  THeartsAIPlayer& player = playerFor(seat);
  if (q.answerAllowed && q.question >= kHeartsPassLeftQuestion && q.question <= kHeartsPassQuestion) {
    THeartsRegion& r = heartsRegion();
    handclear(r.passCards);
    piletohand(pileAt(seat));
    player.choosePass(r.passCards);
    const THand pass = r.passCards;
    // The answer below carries only the button's code, so the chosen cards are handed over first
    // as a selection.
    cg.applyDecision(dkSelection, 0, 0, &pass);
    cg.applyDecision(dkAnswer, 0, kHeartsPassAnswer);
    return;
  }
  if (q.playAllowed && (q.question == kHeartsCardQuestion || q.question == kHeartsFirstCardQuestion)) {
    const int slot = player.playCard();
    // Slot 0 means the hand was empty; no decision is made then.
    if (slot >= 1) cg.applyDecision(dkPlayCard, 0, slot);
  }
}

std::unique_ptr<TAbstractCardAIImpl> heartsCreateAI() { return std::make_unique<THeartsAIImpl>(); }
