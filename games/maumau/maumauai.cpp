// Mau-Mau's computer player. It keeps no memory: every move is weighed from
// the table as it lies. Skill only decides how reliably it announces its
// last card.
#include <algorithm>
#include <vector>

#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "games/maumau/maumau.h"
#include "platform/rng.h"

namespace {

int countOf(int p) { return pileAt(p).count; }
TCard cardAt(int p, int i) { return pileCardAt(pileAt(p), i).code; }
int players() { return std::clamp<int>(playerCount, 2, 6); }

bool matches(TCard reference, TCard card) {
  return maumauCardRole(card) == kRoleWish || card.t == reference.t || card.f == reference.f;
}

// Share of the cards of a population that match the candidate: 1 the seat's
// own hand without it, 2 the discard pile, 3 the deck and the other hands.
double share(int population, int seat, int candidateSlot) {
  const TCard candidate = cardAt(seat, candidateSlot);
  int hit = 0, total = 0;
  auto look = [&](int pile, int skip) {
    for (int i = 1; i <= countOf(pile); ++i) {
      if (i == skip) continue;
      ++total;
      hit += matches(candidate, cardAt(pile, i));
    }
  };
  if (population == 1) look(seat, candidateSlot);
  if (population == 2) look(kMauMauDiscard, 0);
  if (population == 3) {
    look(kMauMauDeck, 0);
    for (int s = 1; s <= players(); ++s)
      if (s != seat) look(s, 0);
  }
  return total > 0 ? double(hit) / total : 0.0;
}

int seatAhead(int steps) { return maumauNextSeat(steps); }

struct Legal {
  int slot;
  TCard card;
  int role;
  double score = 0;
};

std::vector<Legal> legalCards(int seat) {
  std::vector<Legal> l;
  for (int i = 1; i <= countOf(seat); ++i)
    if (maumauLegalCard(seat, i)) l.push_back({i, cardAt(seat, i), maumauCardRole(cardAt(seat, i))});
  return l;
}

void scoreCards(std::vector<Legal>& l, int seat) {
  const int next = countOf(maumauNextSeat(1)), prev = countOf(maumauPrevSeat(1));
  const TCard top = maumauTopCard();
  const TQuestionBlock& q = cg.gs.q;
  if (l.size() == 1) {
    Legal& c = l[0];
    c.score = 100;
    if (countOf(seat) >= 2) {
      if (c.role == kRoleReverse && prev < 2 && prev < next) c.score = 0;
      if (c.role == kRoleSkip) {
        const int f = q.question == kRoleSkip ? 2 + q.optionCount : 2;
        if (f < 5 && f != seat && countOf(seatAhead(f)) < 2) c.score = 0;
      }
    }
    return;
  }
  for (Legal& c : l) {
    if (c.role == kRoleAgain) {
      int t = 0;
      for (const Legal& o : l) t += (o.card.f == c.card.f) + (o.role == kRoleAgain) + (o.role == kRoleWish);
      if (t >= 3) {
        c.score = 100 - t;
        continue;
      }
    }
    if (next >= 3) {
      if (c.role == kRoleReverse && prev < 3 && prev < next) {
        c.score = 0;
        continue;
      }
    } else {
      if (c.role == kRoleDraw || c.role == kRoleSkip) {
        c.score = 82;
        continue;
      }
      if (c.role == kRoleReverse && next < prev) {
        c.score = 81;
        continue;
      }
    }
    if (c.role == kRoleDraw || c.role == kRoleSkip || c.role == kRoleReverse) c.score = 5;
    else if (c.role == kRoleAgain) c.score = 10;
    else if (c.role == kRoleWish) c.score = 0;
    else
      c.score = 50 + 10 * share(1, seat, c.slot) + 10 * share(2, seat, c.slot) - 5 * share(3, seat, c.slot) +
                (c.card.t == top.t ? 1 : 0);
  }
}

bool answer(int code) { return cg.applyDecision(dkAnswer, 0, code); }

bool firstAnswer() { return cg.gs.q.optionCount > 0 && cg.answerEntry(1); }

bool playFirstLegal(int seat) {
  for (int i = 1; i <= countOf(seat); ++i)
    if (maumauLegalCard(seat, i)) return cg.applyDecision(dkPlayCard, 0, i);
  return false;
}

}  // namespace

int maumauBestSuit() {
  int counts[5] = {};
  const int seat = cg.gs.akspieler;
  for (int i = 1; i <= countOf(seat); ++i) {
    const TCard c = cardAt(seat, i);
    if (maumauCardRole(c) != kRoleWish && c.f >= 1 && c.f <= 4) ++counts[c.f];
  }
  int best = 1;
  for (int s = 2; s <= 4; ++s)
    if (counts[s] >= counts[best]) best = s;
  return best;
}

void maumauComputerMove() {
  TGameState& g = cg.gs;
  const TQuestionBlock& q = g.q;
  const int seat = g.akspieler;
  if (seat < 1 || seat > players()) return;
  const bool restricted = q.answerAllowed && q.optionCount > 0;
  // 1. The last card is announced, more reliably the stronger the seat.
  if (restricted && q.codeAt(std::min(q.optionCount, 8)) == kMauMauSayMau) {
    const int skill = g.seatOptions[std::clamp(seat, 1, 6)].skill;
    const double chance = skill == 3 ? 1.0 : skill == 2 ? 0.9 : 0.65;
    if (skill == 3 || kt::gameRandom().unit() < chance) {
      if (answer(kMauMauSayMau)) return;
    }
  }
  // 2. The special questions.
  if (restricted && q.question != kMauMauTurnQuestion) {
    if (q.question == kRoleWish) {
      // The button of the suit held most, as the question offers it.
      const int suit = maumauBestSuit();
      for (int i = 1; i <= std::min(q.optionCount, 8); ++i)
        if (q.codeAt(i) == suit && answer(suit)) return;
      firstAnswer();
      return;
    }
    if (playFirstLegal(seat)) return;
    firstAnswer();
    return;
  }
  // 3. The best card, else the first answer, else a card from the deck.
  std::vector<Legal> l = legalCards(seat);
  scoreCards(l, seat);
  if (l.size() >= 2 || (l.size() == 1 && (l[0].score > 0 || !restricted))) {
    size_t best = 0;
    for (size_t i = 1; i < l.size(); ++i)
      if (l[i].score >= l[best].score) best = i;
    if (cg.applyDecision(dkPlayCard, 0, l[best].slot)) return;
  }
  if (restricted && firstAnswer()) return;
  if (q.takeAllowed && countOf(kMauMauDeck) > 0 && cg.applyDecision(dkTakeCard, kMauMauDeck, countOf(kMauMauDeck))) return;
  // Nothing else was possible: any legal card, or any answer offered.
  if (!playFirstLegal(seat)) firstAnswer();
}
