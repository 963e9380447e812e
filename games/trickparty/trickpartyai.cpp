/*
 * Turns a computer seat's knowledge into decisions and hands them to the central state through
 * applyDecision, for offered questions and for cards alike. The card chooser reads the working
 * copy in TTrickKnowledge, so that must be built for the seat before a chooser is constructed. For
 * a lead it tries plain cards with a good win chance first, then the soloist's plan or a lead
 * aimed at the partner, then simple rules. The chance and score helpers give a game the pieces for
 * rating the cards it follows with.
 */
#include "games/trickparty/trickpartyai.h"

#include "core/cards.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "games/trickparty/trickpartysteps.h"
#include "platform/rng.h"

// ---- Answers ---------------------------------------------------------------------------------

int trickRandomBelow(int n) { return n <= 1 ? 0 : kt::gameRandom().below(n); }

float trickRandomReal() { return static_cast<float>(kt::gameRandom().unit()); }

// The inner clamp keeps the array index within 0..6, the outer one forces the stored skill into
// 1..3.
int trickSkillOf(int seat) { return std::clamp<int>(cg.gs.seatOptions[std::clamp(seat, 0, 6)].skill, 1, 3); }

bool trickAnswerEntry(int entry) {
  const TQuestionBlock& q = cg.gs.q;
  if (entry < 1 || entry > std::min(q.optionCount, 8)) return false;
  return cg.applyDecision(dkAnswer, entry, q.codeAt(entry));
}

// Where two entries carry the same code, the lower one is returned.
int trickEntryOfCode(int code) {
  const TQuestionBlock& q = cg.gs.q;
  for (int i = 1; i <= std::min(q.optionCount, 8); ++i)
    if (q.codeAt(i) == code) return i;
  return 0;
}

// With no options at all, entry 1 is refused as well, so the question stays unanswered.
void trickAnswerOrFirst(int entry, int seat, const std::string& who) {
  const TQuestionBlock& q = cg.gs.q;
  if (entry < 1 || entry > std::min(q.optionCount, 8)) {
    coreServices().shell.logAttention("ATTENTION! " + who + ": no answer for seat " + std::to_string(seat) +
                                      " in question " + std::to_string(q.question) + "; the first answer goes.");
    entry = 1;
  }
  trickAnswerEntry(entry);
}

void trickLayChosenCard(const THand& playable, TCard card, const std::string& who) {
  const int i = handfindk(playable, card);
  // nr is the card's place in the seat's hand, which dkPlayCard expects, not its index in the
  // playable list. With an empty list nothing is played.
  int slot = i >= 1 ? handAt(playable, i).nr : 0;
  if (slot < 1 && playable.anz > 0) {
    coreServices().shell.logAttention("ATTENTION! " + who + ": no card chosen; the first playable goes.");
    slot = handAt(playable, 1).nr;
  }
  if (slot >= 1) cg.applyDecision(dkPlayCard, 0, slot);
}

// ---- The memory after a card -----------------------------------------------------------------

bool trickLearnFromCard(TTrickKnowledge& k, uint8_t kind, int b, TCard& card) {
  if (cg.gs.phase != phPlay || kind != dkPlayCard) return false;
  const int seat = cg.gs.akspieler;
  if (seat < 1 || seat > 4 || b < 1 || b > pileAt(seat).count) return false;
  // The trick's lessons come first because guessParties works on the updated memory. They are also
  // learned in solo games, where the function still returns false.
  TTrickKnowledge::learnFromTrick(k.game());
  if (k.game().solo() || !partyAnyOpen(k.game().views())) return false;
  card = pileCardAt(pileAt(seat), b).code;
  guessParties(k, seat, card);
  return true;
}

// ---- Choosing a card -------------------------------------------------------------------------

bool TTrickCardChooser::sureSide(int x) {
  if (solo_) return k_.partners(x, s_, s_);
  return x == s_ || (hasPartner_ && x == k_.partnerKnown);
}

bool TTrickCardChooser::side(int x) {
  if (solo_) return k_.partners(x, s_, s_);
  return x == s_ || (hasPartner_ && (x == k_.partnerKnown || x == k_.partnerBelieved));
}

// With a plain card led and a trump winning, the seat must be void and also hold a higher trump:
// chances 0.3 and 0.5 give 1 - 0.15 = 0.85.
float TTrickCardChooser::notBeat(int x, TCard L, TCard W) const {
  const bool lt = game().isTrump(L), wt = game().isTrump(W);
  if (lt && wt) return 1.0f - k_.chanceAbove(x, W);
  if (!lt && wt) return 1.0f - k_.chanceVoid(x, cls(L)) * k_.chanceAbove(x, W);
  if (!lt && !wt) return (1.0f - k_.chanceRuff(x, cls(L), kClassTrump)) * (1.0f - k_.chanceAbove(x, L));
  return 0.0f;
}

// Splits by the cards already in the trick: with three the winner stands, with two only next_ can
// still change it, otherwise next_ and across_ both follow.
float TTrickCardChooser::partyPlayChance(int w, TCard W, TCard L) {
  const int tc = k_.trickCount;
  float p = 0.0f;
  const int leader = handAt(game().trick(), 1).nr;
  const bool lastFlag = k_.partnerKnownLast || k_.partnerBelievedLast;
  if (tc == 3) {
    p = sureSide(w) ? 1.0f : side(w) ? 0.9f : 0.0f;
  } else if (tc == 2) {
    if (side(w)) p = side(next_) ? (sureSide(w) && sureSide(next_) ? 1.0f : 0.9f) : notBeat(next_, L, W);
    else p = side(next_) ? (1.0f - notBeat(next_, L, W)) * (sureSide(next_) ? 1.0f : 0.9f) : 0.0f;
  } else if (side(leader)) {
    if (!solo_) {
      p = notBeat(next_, L, W) * notBeat(across_, L, W);
    } else {
      const bool ePartner = k_.partners(across_, s_, s_);
      const int f = ePartner ? across_ : next_, g = ePartner ? next_ : across_;
      // If the partner plays last, the trick is lost only when the opponent beats W and the
      // partner then fails: 0.4 and 0.5 give 1 - 0.2 = 0.8. A partner who plays before the
      // opponent adds nothing here.
      p = f == across_ ? 1.0f - (1.0f - notBeat(g, L, W)) * notBeat(f, L, W) : notBeat(g, L, W);
    }
  } else if ((w == s_ && !hasPartner_) || (solo_ && s_ == game().soloist() && w == s_)) {
    p = notBeat(next_, L, W) * notBeat(across_, L, W);
  } else if (!hasPartner_) {
    p = 0.0f;
  } else if (solo_) {
    p = side(w) ? 1.0f : 1.0f - notBeat(next_, L, W) * notBeat(across_, L, W);
  } else {
    const int f = side(across_) ? across_ : side(next_) ? next_ : 0;
    const int g = !side(across_) ? across_ : !side(next_) ? next_ : 0;
    const float a = f ? 1.0f - notBeat(f, L, W) : 0.0f;
    const float b = g ? 1.0f - notBeat(g, L, W) : 0.0f;
    // a is the chance that the own side's seat beats W, b that the opposing seat does, x that
    // neither does. With a = 0.1 and b = 0.2, x is 0.72; a winner on the side then counts 0.72, or
    // about 0.5 without lastFlag.
    const float x = (1.0f - a) * (1.0f - b);
    if (x > 0.6f) p = side(w) ? (lastFlag ? x : 0.7f * x) : 0.0f;
    else if (a > 0.8f && b < 0.5f) p = lastFlag ? 0.85f : 0.6f;
    else if (b > 0.8f && a < 0.5f) p = lastFlag ? 0.3f : 0.15f;
    else p = 0.0f;
  }
  return p;
}

// Shifts evenly by up to 0.1 for skill 2 and 0.15 for skill 1. The result is not clamped, so it
// can leave the range 0..1.
float TTrickCardChooser::noisy(float p) const {
  if (skill_ == 2) return p - 0.1f + 0.2f * trickRandomReal();
  if (skill_ == 1) return p - 0.15f + 0.3f * trickRandomReal();
  return p;
}

int TTrickCardChooser::trumpCostOf(int n) {
  return n == 0 ? 120 : n == 1 ? 80 : n == 2 ? 60 : n == 3 ? 40 : n <= 5 ? 20 : n <= 8 ? 10 : n <= 11 ? 5 : 0;
}

float TTrickCardChooser::beatenPointsOf(TCard c) const {
  const THand& unknown = k_.work.unknownCards;
  int beaten = 0;
  for (int j = 1; j <= unknown.anz; ++j)
    if (prlwert(handAt(unknown, j)) < prlwert(c)) beaten += game().cardPoints(handAt(unknown, j));
  return unknown.anz > 0 ? float(beaten) / float(unknown.anz) : 0.0f;
}

// Beaten points are measured against a quarter of the stake. With stake 40 and p 0.8, 25 points
// exceed twice the quarter and give 1.2 * -200 = -240, while 3 points give 90 * 0.3 = 27. A
// likelier win softens the penalty and raises the bonus.
int64_t TTrickCardChooser::beatenScore(float p, float stake, float bp) {
  if (!(p > 0.5f)) return 0;
  const float q = stake / 4.0f;
  float b = 0;
  if (bp > 2 * q) b = -200;
  else if (bp > 1.5f * q) b = -60;
  else if (bp > 1.2f * q) b = -30;
  else if (bp > q) b = -10;
  else if (bp > 0.6f * q) b = 50;
  else if (bp < 0.4f * q) b = 90;
  if (b < 0) return roundHalfEven((2.0f - p) * b);
  if (b > 0) return roundHalfEven(b * (p - 0.5f));
  return 0;
}

// The penalty of 50 puts trumps behind plain cards of similar points; the first of equals stays.
int TTrickCardChooser::leadCheapest(bool trumpPenalty) {
  const THand& l = k_.legal;
  int best = 1, bestV = 1 << 30;
  for (int i = 1; i <= l.anz; ++i) {
    const TCard c = handAt(l, i);
    const int v = game().cardPoints(c) + (trumpPenalty && game().isTrump(c) ? 50 : 0);
    if (v < bestV) bestV = v, best = i;
  }
  return best;
}

int TTrickCardChooser::leadHighest() {
  const THand& l = k_.legal;
  int best = 1;
  for (int i = 2; i <= l.anz; ++i)
    if (prlwert(handAt(l, i)) > prlwert(handAt(l, best))) best = i;
  return best;
}

int TTrickCardChooser::leadLowest() {
  const THand& l = k_.legal;
  int best = 1;
  for (int i = 2; i <= l.anz; ++i)
    if (prlwert(handAt(l, i)) < prlwert(handAt(l, best))) best = i;
  return best;
}

int TTrickCardChooser::leadWeighted() {
  const THand& l = k_.legal;
  int best = 1, bestV = -1;
  for (int i = 1; i <= l.anz; ++i) {
    const TCard c = handAt(l, i);
    // The random part is 1..10, so it only decides within a group: a king scores at least 101, a
    // queen or jack at most 60.
    const int v = trickRandomBelow(10) + 1 + (c.t == rkKing ? 100 : 0) + (c.t == rkQueen || c.t == rkJack ? 50 : 0);
    if (v > bestV) bestV = v, best = i;
  }
  return best;
}

int TTrickCardChooser::sureWinners() {
  int n = 0;
  for (int i = 1; i <= k_.legal.anz; ++i) n += higherUnknown(handAt(k_.legal, i)) == 0;
  return n;
}

int TTrickCardChooser::lastAlike(int chosen) const {
  const THand& l = k_.legal;
  // Taken once before the loop, so moving chosen does not change what is compared.
  const int above = higherUnknown(handAt(l, chosen));
  for (int i = 1; i <= l.anz; ++i)
    if (higherUnknown(handAt(l, i)) == above) chosen = i;
  return chosen;
}

int TTrickCardChooser::leadForPartner() {
  const int p = k_.partnerBelieved;
  if (p < 1 || (partnerLeadNeedsPartner_ && !hasPartner_)) return 0;
  const THand& l = k_.legal;
  int best = 0, bestV = 0;
  for (int i = 1; i <= l.anz; ++i) {
    const TCard c = handAt(l, i);
    // Starts from the chance that the partner is void in the card's class. Each other seat likely
    // void too costs 0.2, and a seat likelier void than the partner rules the card out.
    float v = k_.chanceVoid(p, cls(c));
    for (int j = 1; j <= 4; ++j) {
      if (j == s_ || j == p) continue;
      const float e = k_.chanceVoid(j, cls(c));
      if (e <= 0.5f) continue;
      if (!k_.partnerKnownLast && j == nextSeat(p)) v = 0;
      if (e > v) v = 0;
      v -= 0.2f;
    }
    int value = 0;
    // Card points count for the lead only when the void is nearly certain: 10 points at 0.9 give
    // 100, at 0.7 only 60.
    if (v > 0.6f) value = roundHalfEven(v * 100) + (v > 0.8f ? 1 : -1) * game().cardPoints(c);
    if (value > bestV) bestV = value, best = i;
  }
  return best;
}

int TTrickCardChooser::lead(int fallback) {
  const THand& l = k_.legal;
  float wBest = 0.0f;
  int iBest = 1;
  for (int i = 1; i <= l.anz; ++i) {
    const TCard c = handAt(l, i);
    const float w = game().isTrump(c) ? 0.0f : leadChance(c);
    if (w > wBest) wBest = w, iBest = i;
  }
  // Skill 1 skips this shortcut, yet as soloist still follows the trump plan below; its random
  // fallback comes only after that.
  if (skill_ >= 2 && (wBest > 0.7f || (wBest > 0.4f && k_.partnerBelievedLast))) return iBest;
  if (solo_ && s_ == game().soloist()) {
    const int t = k_.countClass(k_.myHand, kClassTrump), u = k_.countClass(k_.work.unknownCards, kClassTrump);
    // Integer division rounds the need down: 5 trumps suffice against 17 unseen, 3 against 7. With
    // no unseen trump left, the cheapest card goes instead.
    if (u > 0 && ((t >= 5 && t >= u / 3) || (t >= 1 && t <= 4 && t >= u / 2))) return leadSoloist();
    return leadCheapest(true);
  }
  if (skill_ == 1) return fallback;
  if (k_.partnerBelievedLast) {
    if (skill_ == 3) {
      if (const int i = leadForPartner(); i > 0) return i;
      return sureWinners() >= 2 ? leadHighest() : leadWeighted();
    }
    return leadLowest();
  }
  if (const int i = leadForPartner(); i > 0) return i;
  return leadCheapest(false);
}
