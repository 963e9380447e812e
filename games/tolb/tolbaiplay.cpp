#include "games/tolb/tolbaiplay.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbrules.h"
#include "platform/rng.h"

namespace {

bool isCard(TCard c) { return c.t != 0; }

// istrump with the game asked once per choice of a card: the rules below test
// every card of several hands, and the game and its contract stay put while a
// card is chosen. Outside a choice (-1) every card is asked for itself.
int g_trumpType = -1;
bool trumpCard(TCard c) {
  if (g_trumpType < 0) return istrump(c);
  if (g_trumpType >= 1 && g_trumpType <= 4) return c.t == rkJack || c.f == g_trumpType;
  if (g_trumpType == 11 || g_trumpType == 12) return c.t == rkJack;
  return false;
}
class TrumpTypeScope {
 public:
  TrumpTypeScope() : saved_(g_trumpType) {
    switch (const uint8_t kind = currentGameKind()) {
      case gkDoppelkopf:
      case gkSchafkopf: g_trumpType = -1; break;  // trump lists of their own
      case gkPoker:
      case gkHearts: g_trumpType = 0; break;
      default: g_trumpType = std::max(0, tolbGameTypeOf(kind)); break;
    }
  }
  ~TrumpTypeScope() { g_trumpType = saved_; }
  TrumpTypeScope(const TrumpTypeScope&) = delete;
  TrumpTypeScope& operator=(const TrumpTypeScope&) = delete;

 private:
  int saved_;
};
// Card points; the empty card code (a selector over an empty set) has none.
int32_t pointsOf(TCard c) { return c.t >= 1 && c.t <= 15 ? cardpoints(c.t) : 0; }
bool isSeat(int32_t s) { return s >= 1 && s <= 3; }
int32_t seatAfter(int32_t seat, int n) { return (seat - 1 + n) % 3 + 1; }
double randomUnit() { return kt::gameRandom().unit(); }
bool holds(const THand& h, TCard c) { return isCard(c) && handhask(h, c); }
const THand& realHand(int32_t seat) { return pileAt(seat).hand; }
const THand& dealtHand(int32_t seat) { return tolbState().dealtHands[seat - 1]; }

// Whether c answers the led card: trumps answer a trump, a plain suit its own
// cards without the trumps among them.
bool follows(TCard c, TCard led) { return trumpCard(led) ? trumpCard(c) : c.f == led.f && !trumpCard(c); }

// The kept cards are never more than the hand's, so they are appended
// without the full-list check of handaddk (the rules filter hands by the hundred
// thousand per match).
// cardsInto writes only the cards and the count, so a working list of the
// choice is filled without clearing its 794 bytes first; out is never h.
template <class Pred>
void cardsInto(const THand& h, THand& out, Pred keep) {
  const int n = std::min<int>(h.anz, kHandCapacity);
  int16_t kept = 0;
  for (int i = 0; i < n; ++i)
    if (keep(h.k[i])) out.k[kept++] = h.k[i];
  out.anz = kept;
}
template <class Pred>
THand cardsWhere(const THand& h, Pred keep) {
  THand out{};
  cardsInto(h, out, keep);
  return out;
}
bool trumpPred(TCard c) { return trumpCard(c); }
THand trumpsOf(const THand& h) { return cardsWhere(h, trumpPred); }
void trumpsInto(const THand& h, THand& out) { cardsInto(h, out, trumpPred); }
// How many cards the filters above would keep, for the rules that only ask
// how long a suit is: no list is built.
template <class Pred>
int countWhere(const THand& h, Pred keep) {
  const int n = std::min<int>(h.anz, kHandCapacity);
  int kept = 0;
  for (int i = 0; i < n; ++i) kept += keep(h.k[i]) ? 1 : 0;
  return kept;
}
int trumpCount(const THand& h) { return countWhere(h, [](TCard c) { return trumpCard(c); }); }
int plainCount(const THand& h, int suit) {
  return countWhere(h, [&](TCard c) { return c.f == suit && !trumpCard(c); });
}
THand plainOf(const THand& h, int suit) {
  return cardsWhere(h, [&](TCard c) { return c.f == suit && !trumpCard(c); });
}
void plainInto(const THand& h, int suit, THand& out) {
  cardsInto(h, out, [&](TCard c) { return c.f == suit && !trumpCard(c); });
}
THand suitCodeOf(const THand& h, int suit) { return cardsWhere(h, [&](TCard c) { return c.f == suit; }); }
// The cards of h that a lead of c asks for (c's suit, or the trumps).
THand groupOf(const THand& h, TCard c) { return cardsWhere(h, [&](TCard p) { return follows(p, c); }); }

// The cards and the count of src, for the working lists that read nothing
// else: a whole list copy moved all 794 bytes.
void copyCards(THand& dst, const THand& src) {
  const int n = std::clamp<int>(src.anz, 0, kHandCapacity);
  std::copy(src.k, src.k + n, dst.k);
  dst.anz = int16_t(n);
}

// Cards of the current trick in play order.
TCard trickCard(int i) {
  const THand& t = tolbState().trickList;
  return i <= t.anz ? handAt(t, i) : TCard{};
}

void attention(const std::string& what) { tolbEnv().logLine("ATTENTION spielta: " + what); }

// ---- One choice of a card ----------------------------------------------------

// The working hands of a choice live on between choices: the computer players
// choose a card a hundred thousand times a match, and six hand records made
// afresh for each choice were cleared byte by byte. Every choice fills each
// list before it reads it, and reads no list beyond its cards. Choices never
// nest. The lists after K2 are the rules' scratch lists.
struct TChoiceHands {
  THand hand, legal, L, U, K1, K2;
  THand trumps, M, A1, A2, N, Bn, Ln, B, Lo;
};
TChoiceHands& choiceHands() {
  thread_local TChoiceHands hands;
  return hands;
}

// The working hands of one call, shared by the lead and the following rules.
class CardChoice {
 public:
  CardChoice(const TSpieler& pile, int32_t countdown);
  TCard choose();

 private:
  void buildGuess();
  TCard lead();
  TCard vorhand();
  TCard secondHand();
  TCard mithint();
  TCard mithintNull();
  TCard mithintSuit();
  TCard discardChoice(const THand& h);
  TCard winnerChoice(const THand& h);
  int beatenByCount(TCard x);
  TCard finish(TCard c);

  TChoiceHands& hands_ = choiceHands();
  THand& hand_ = hands_.hand;    // the seat's own hand (a copy)
  THand& legal_ = hands_.legal;  // its legal cards, kept apart from L, which rules may shrink
  THand& L_ = hands_.L;
  THand& U_ = hands_.U;
  THand& K1_ = hands_.K1;
  THand& K2_ = hands_.K2;
  int32_t seat_ = 1, o1_ = 2, o2_ = 3, partner_ = 0, declarer_ = 1;
  bool isDeclarer_ = false;
  int position_ = 0;  // cards already in the trick: 0 leading, 1 second hand, 2 third hand
  bool nullOrRamsch_ = false;
  bool krafeDraw_ = false;
  bool partnerWins_ = false;
  TCard led_{}, second_{}, W_{}, T1_{}, T2_{}, nl_{};
};

CardChoice::CardChoice(const TSpieler& pile, int32_t countdown) {
  copyCards(hand_, pile.hand);
  seat_ = pile.role;
  if (!isSeat(seat_)) seat_ = isSeat(tolbAkspieler()) ? tolbAkspieler() : 1;
  o1_ = seatAfter(seat_, 1);
  o2_ = seatAfter(seat_, 2);
  declarer_ = tolbContract().declarer;
  if (!isSeat(declarer_)) {
    attention("kein Alleinspieler, Sitz 1 angenommen");
    declarer_ = 1;
  }
  isDeclarer_ = seat_ == declarer_;
  partner_ = isDeclarer_ ? 0 : 6 - seat_ - declarer_;
  nullOrRamsch_ = tolbIsNullOrRamsch();

  // The trick as it lies decides the position; the countdown should agree.
  const int listed = tolbState().trickList.anz;
  position_ = 2 - countdown;
  if (listed >= 0 && listed <= 2 && listed != position_) {
    attention("Stichzaehler " + std::to_string(countdown) + " bei " + std::to_string(listed) + " Karten im Stich");
    position_ = listed;
  } else if (position_ < 0 || position_ > 2) {
    attention("Stichzaehler " + std::to_string(countdown));
    position_ = position_ < 0 ? 0 : 2;
  }
  led_ = position_ >= 1 ? trickCard(1) : TCard{};
  second_ = position_ >= 2 ? trickCard(2) : TCard{};
}

TCard CardChoice::choose() {
  // Legal cards and the strength draw.
  followCardsOf(seat_, hand_, legal_);
  if (legal_.anz < 1) {
    attention("keine Karte auf der Hand");
    return TCard{};
  }
  copyCards(L_, legal_);
  krafeDraw_ = tolbSeatValue(seat_, tcKrafe) > randomUnit() * 100;
  // The guess of the other hands.
  buildGuess();
  // By the position in the trick; the third hand knows the card to beat.
  if (position_ == 0) return finish(lead());
  if (position_ == 1) return finish(secondHand());
  W_ = tolbBeats(second_, led_) ? second_ : led_;
  T1_ = led_;
  T2_ = second_;
  return finish(mithint());
}

void CardChoice::buildGuess() {
  tolbUnseenCards(seat_, realHand(o1_), realHand(o2_), U_);
  K1_.anz = 0;
  K2_.anz = 0;
  THand& declarerGuess = declarer_ == o1_ ? K1_ : K2_;

  // A defender puts a share of the unseen trumps into the declarer's hand,
  // fewer when the bid was high enough to promise them anyway.
  if (!isDeclarer_ && !nullOrRamsch_) {
    THand& trumps = hands_.trumps;
    trumpsInto(U_, trumps);
    const int t = trumps.anz;
    int n = t >= 1 && t <= 3 ? 1 : 0;
    if (tolbGame().bidReached > 24) {
      if (t == 1) n = 0;
      if (t == 4) n = 1;
      if (t > 4) n = int(std::nearbyint(t / 3.0));
    } else {
      if (t == 4) n = 2;
      if (t > 4) n = int(std::nearbyint(t / 2.5));
    }
    if (U_.anz <= n) n = U_.anz - 1;
    for (int i = 0; i < n && trumps.anz > 0; ++i) {
      const TCard c = handtakerandom(trumps);
      handaddk(declarerGuess, c);
      handdelk(U_, c);
    }
  }

  // Pairs of a suit go one to each side, in the order the shuffle left them,
  // suit after suit; an odd card of a suit stays in U. Taking cards out keeps
  // the others in order, so one pass finds where each suit's cards lie and
  // one more closes the gaps of the paired ones.
  handshuffle(U_);
  const int n = std::min<int>(U_.anz, kHandCapacity);
  int16_t where[4][kHandCapacity];
  int len[4] = {};
  for (int i = 0; i < n; ++i) {
    const TCard c = U_.k[i];
    if (c.f >= sfClubs && c.f <= sfDiamonds && !trumpCard(c)) {
      const int s = c.f - sfClubs;
      where[s][len[s]++] = int16_t(i);
    }
  }
  bool paired[kHandCapacity] = {};
  for (int s = 0; s < 4; ++s)
    for (int j = 0; j + 1 < len[s]; j += 2) {
      handaddk(K1_, U_.k[where[s][j]]);
      handaddk(K2_, U_.k[where[s][j + 1]]);
      paired[where[s][j]] = paired[where[s][j + 1]] = true;
    }
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (!paired[i]) U_.k[kept++] = U_.k[i];
  U_.anz = int16_t(kept);
  // The rest fills the shorter guess (U keeps these cards).
  for (int i = 1; i <= U_.anz; ++i) {
    const TCard c = handAt(U_, i);
    if (K1_.anz < K2_.anz)
      handaddk(K1_, c);
    else if (K2_.anz < K1_.anz)
      handaddk(K2_, c);
    else
      handaddk(randomUnit() < 0.5 ? K1_ : K2_, c);
  }

  // Ouvert: the declarer's cards lie open.
  const TTolbGame& g = tolbGame();
  if (g.level == tlOuvert && !isDeclarer_) {
    if (g.widowShown) {
      K1_ = realHand(o1_);
      K2_ = realHand(o2_);
    } else {
      THand& partnerGuess = partner_ == o1_ ? K1_ : K2_;
      declarerGuess = realHand(declarer_);
      handjoin(realHand(partner_), tolbState().widowCards, partnerGuess);
    }
  }

  if (position_ == 0 && U_.anz == 0 && (K1_.anz == 0 || K2_.anz == 0)) tolbEnv().showError("UBEKANZ1/2=0");
}

TCard CardChoice::lead() {
  if (!nullOrRamsch_) return vorhand();
  const bool guess = guessChance(seat_);
  TCard c = nullLead(L_, guess ? K1_ : realHand(o1_), guess ? K2_ : realHand(o2_), true, seat_, partner_, declarer_);
  // A defender without a safe card leads the best-ranked top card of a suit.
  if (!isCard(c) && !isDeclarer_) {
    for (int suit = sfClubs; suit <= sfDiamonds; ++suit) {
      const TCard top = strongestCard(suitCodeOf(L_, suit));
      if (isCard(top) && (!isCard(c) || rankOrder(top.t) > rankOrder(c.t))) c = top;
    }
  }
  if (!isCard(c)) c = strongestCard(L_);
  return c;
}

TCard CardChoice::vorhand() {
  const bool guess = guessChance(seat_);
  const THand& H1 = guess ? K1_ : realHand(o1_);
  const THand& H2 = guess ? K2_ : realHand(o2_);
  const bool opponentsOutOfTrumps = trumpCount(H1) == 0 && trumpCount(H2) == 0;
  const bool allTrumps = trumpCount(L_) == L_.anz;
  // An empty opponent set leaves nothing to check or to beat.
  auto checkedTop = [](const THand& h, const char* tag) {
    const TCard c = strongestCard(h);
    if (h.anz > 0) tolbCheckCard(c, tag);
    return c;
  };
  auto beatsAll = [](TCard c, const THand& h, TCard top) { return h.anz == 0 || tolbBeats(c, top); };

  TCard best{};
  int score = 0;
  // The slot's strongest card is the one a rule leads.
  auto offer = [&](int s, TCard c) {
    if (score < s) {
      best = c;
      score = s;
    }
  };
  for (int slot = 1; slot <= 5; ++slot) {
    // Each list built once, in place: a suit slot only when the hand holds
    // a card of that suit, the trump slot only when it holds a trump.
    if (slot <= 4 ? countWhere(L_, [&](TCard c) { return c.f == slot; }) == 0 : trumpCount(L_) == 0) continue;
    THand& M = hands_.M;
    THand& A1 = hands_.A1;
    THand& A2 = hands_.A2;
    if (slot <= 4) {
      plainInto(L_, slot, M);
      plainInto(H1, slot, A1);
      plainInto(H2, slot, A2);
    } else {
      trumpsInto(L_, M);
      trumpsInto(H1, A1);
      trumpsInto(H2, A2);
    }
    const TCard t1 = checkedTop(M, "vorhand.ak1");
    const TCard t2 = checkedTop(A1, "vorhand.ak2");
    const TCard t3 = checkedTop(A2, "vorhand.ak3");
    // Every rule leads a card of M.
    if (M.anz == 0) continue;
    // A: nobody else holds the suit.
    if (A1.anz == 0 && A2.anz == 0 && !trumpCard(t1)) offer(20, t1);
    // B: the top trump, with trump length at least the opponents'.
    if (trumpCard(t1) && M.anz >= A1.anz && M.anz >= A2.anz && beatsAll(t1, A1, t2) && beatsAll(t1, A2, t3) &&
        (A1.anz > 0 || A2.anz > 0 || allTrumps)) {
      best = t1;
      score = 20;
    }
    // C: the top card of the suit; D: the same once the opponents cannot trump.
    const bool topCard = (A1.anz == 0 || winsu2(t1, t2)) && (A2.anz == 0 || winsu2(t1, t3)) &&
                         (t1.t != rkJack || (A1.anz > 0 && trumpCard(t2)) || (A2.anz > 0 && trumpCard(t3)));
    if (topCard) offer(10, t1);
    if (topCard && opponentsOutOfTrumps) offer(30, t1);
  }

  // No rule: the lowest card, but not a jack when a low plain card is there.
  if (!isCard(best)) {
    best = lowestRankCard(L_);
    if (best.t == rkJack && trumpCard(best)) {
      const TCard w = weakestCard(L_);
      if (w.t != rkTen && w.t != rkAce) best = w;
    }
  }
  // The declarer leads the lowest jack of a sequence.
  if (isDeclarer_ && best.t == rkJack && trumpCard(best)) {
    TCard x = best;
    for (int step = 0; step < 32; ++step) {
      const TCard down = nextLowerCard(x);
      if (!isCard(down) || sameCard(down, x)) break;
      if (!holds(L_, down) && !holds(tolbState().playedCards, down)) break;
      x = down;
    }
    if (holds(L_, x)) best = x;
  }
  // Now and then an Ace is kept back behind a low card of its suit.
  if (randomUnit() < 0.5 && best.t == rkAce && !trumpCard(best) && plainCount(H1, best.f) >= 2 &&
      plainCount(H2, best.f) >= 2) {
    const TCard low = lowestRankCard(plainOf(L_, best.f));
    if (isCard(low) && low.t <= rkNine) best = low;
  }
  // Ouvert suit games and Grand: cash points.
  const TTolbGame& g = tolbGame();
  if (g.level == tlOuvert && !g.ramsch && g.gameType != tgNull) {
    const TCard c = trumpCount(hand_) > 0 ? mostPointsCard(trumpsOf(L_)) : mostPointsCard(plainOf(L_, best.f));
    if (isCard(c)) best = c;
  }
  return best;
}

TCard CardChoice::secondHand() {
  // 1. What the next seat may play.
  THand& N = hands_.N;
  if (guessChance(seat_))
    followCardsOf(o1_, K1_, N);
  else
    seatLegalCards(o1_, N);
  nl_ = lowestRankCard(N);
  if (N.anz == 0) trumpsInto(realHand(o1_), N);
  // 2..4. The card it is expected to play, and the card that would then win.
  W_ = led_;
  TCard nx = N.anz > 0 ? handAt(N, 1) : TCard{};
  THand& Bn = hands_.Bn;
  THand& Ln = hands_.Ln;
  Bn.anz = Ln.anz = 0;
  if (N.anz > 0) {
    winhand(N, W_, Bn);
    loosehand(N, W_, Ln);
  }
  if (nullOrRamsch_) {
    if (Bn.anz > 0) {
      nx = weakestCard(Bn);
      W_ = nx;
    } else {
      nx = weakestCard(Ln);
    }
  } else if (Bn.anz > 0) {
    nx = strongestCard(Bn);
    if (o1_ == partner_) {
      if (pointsOf(led_) >= 10)
        nx = weakestCard(Bn);
      else
        nx = Ln.anz > 0 ? weakestCard(Ln) : weakestCard(Bn);
    }
    if (!tolbBeats(led_, nx)) W_ = nx;
  }
  tolbCheckCard(W_, "spielta(noch=1).wink");
  // 5. The trick as the rules see it.
  T1_ = led_;
  T2_ = nx;
  // 6. A forceful character plays its strongest card.
  if (krafeDraw_) return strongestCard(L_);
  return mithint();
}

TCard CardChoice::mithint() { return nullOrRamsch_ ? mithintNull() : mithintSuit(); }

TCard CardChoice::mithintNull() {
  THand F{};
  followCardsOf(seat_, hand_, F);
  if (F.anz > 0 && !follows(handAt(F, 1), led_)) F.anz = 0;
  const TCard w = position_ == 2 && winsu(led_, second_) ? second_ : led_;
  if (F.anz == 0) return weakestCard(hand_);
  return position_ == 1 ? strongestCard(F) : cheapestWinner(F, w);
}

TCard CardChoice::mithintSuit() {
  // 1. Does the partner win the trick?
  partnerWins_ = false;
  if (!isDeclarer_) {
    if (guessChance(seat_)) {
      // The guesses with the cards already played: o1 led when we play
      // third, and o2 has played.
      const bool o1Played = position_ == 2 && sameCard(led_, W_);
      const bool o2Played = sameCard(position_ == 2 ? second_ : led_, W_);
      auto inGuess = [&](const THand& K, bool played) { return isCard(W_) && (played || handhask(K, W_)); };
      partnerWins_ = (partner_ == o1_ && inGuess(K1_, o1Played)) || (partner_ == o2_ && inGuess(K2_, o2Played));
    } else {
      partnerWins_ = holds(dealtHand(partner_), W_);
      // The partner's lead is overtaken by the declarer sitting behind us.
      if (position_ == 1 && partner_ == o2_ && !sameCard(W_, led_)) partnerWins_ = false;
    }
  }
  // 2. Winning and losing cards.
  tolbCheckCard(W_, "spielta.mithint.wink");
  THand& B = hands_.B;
  THand& Lo = hands_.Lo;
  winhand(L_, W_, B);
  loosehand(L_, W_, Lo);
  bool mustBeat = B.anz > 0 && !partnerWins_;
  // 3. An Ace stays back while an opponent still holds the suit's Ten or King.
  if (B.anz >= 2) {
    TCard ace{};
    for (int i = 1; i <= B.anz; ++i)
      if (handAt(B, i).t == rkAce) ace = handAt(B, i);
    if (isCard(ace) && !trumpCard(ace)) {
      bool threatened = false;
      for (int32_t s : {o1_, o2_}) {
        if (s == partner_) continue;
        if (holds(realHand(s), makecard(rkTen, ace.f)) || holds(realHand(s), makecard(rkKing, ace.f))) threatened = true;
      }
      if (threatened) {
        handdelk(B, ace);
        handdelk(L_, ace);
      }
    }
  }
  // 4. A trump is too good for a cheap trick.
  if (mustBeat && trumpCard(mostPointsCard(B))) {
    const int32_t p = pointsOf(T1_) + (position_ == 2 ? pointsOf(T2_) : pointsOf(nl_));
    if (p < 7 && Lo.anz > 0 && pointsOf(discardChoice(Lo)) < 4) mustBeat = false;
  }
  // 5. Beat when every losing card would be safe from the other side anyway.
  if (!mustBeat && !partnerWins_) {
    mustBeat = true;
    for (int i = 1; i <= Lo.anz; ++i) {
      const TCard x = handAt(Lo, i);
      const bool beaten = isDeclarer_ ? winhandCount(realHand(o1_), x) > 0 || winhandCount(realHand(o2_), x) > 0
                                      : winhandCount(realHand(declarer_), x) > 0;
      if (beaten) mustBeat = false;
    }
    if (B.anz >= Lo.anz && pointsOf(discardChoice(Lo)) >= 2) mustBeat = true;
  }
  // 6. An announced declarer takes what it can.
  const TTolbGame& g = tolbGame();
  if (isDeclarer_ && (g.level == tlSchneiderAnnounced || g.level == tlSchwarzAnnounced || g.level == tlOuvert))
    mustBeat = true;
  // 7. The declarer trumps a plain lead once the defenders near 60.
  if (isDeclarer_ && B.anz > 0 && plainCount(hand_, led_.f) == 0 && !trumpCard(led_) &&
      (position_ == 1 || led_.t > rkNine || second_.t > rkNine) && augenSum(tolbState().defendersWon) >= 45)
    mustBeat = true;
  // 8. The trick must not carry the other side to 60.
  const THand& theirs = isDeclarer_ ? tolbState().defendersWon : tolbState().declarerWon;
  if (augenSum(theirs) + pointsOf(led_) + pointsOf(position_ == 1 ? T2_ : second_) >= 60) mustBeat = true;
  // 9. Only winners left must win; without a winner nothing can.
  if (Lo.anz == 0) mustBeat = true;
  if (B.anz == 0) mustBeat = false;

  // 10. The card.
  if (mustBeat) {
    TCard c = mostPointsCard(B);
    const int over1 = winhandCount(K1_, c);
    const int over2 = winhandCount(K2_, c);
    if (over1 == 0 && over2 == 0) c = winnerChoice(B);
    return c;
  }
  if (partnerWins_) {
    TCard c = mostPointsCard(Lo);
    if (trumpCard(c)) {
      if (winhandCount(realHand(declarer_), c) + 1 < trumpCount(hand_)) c = winnerChoice(Lo);
    }
    return c;
  }
  TCard c = discardChoice(Lo);
  if (c.t == rkJack) {
    const TCard w = weakestCard(Lo);
    if (w.t != rkTen && w.t != rkAce) c = w;
  }
  // A bare Ten or King with one guard is not given up to the suit's Ace.
  if (isCard(c) && !trumpCard(c)) {
    const int suit = c.f;
    const THand same = suitCodeOf(Lo, suit);
    const bool guarded = holds(same, makecard(rkTen, suit)) || holds(same, makecard(rkKing, suit));
    if (same.anz == 2 && guarded && countWhere(L_, [&](TCard c) { return c.f == suit; }) != L_.anz) {
      const THand R = cardsWhere(L_, [&](TCard p) { return !(p.f == suit && !trumpCard(p)); });
      const bool threat = tolbOpponentsHold(seat_, makecard(rkAce, suit)) || tolbOpponentsHold(seat_, makecard(rkTen, suit));
      if (threat && R.anz > 0) {
        const TCard d = discardChoice(R);
        if (pointsOf(d) < 4) c = d;
      }
    }
  }
  return c;
}

// How many cards of the other side x beats.
int CardChoice::beatenByCount(TCard x) {
  if (!isDeclarer_) return beatenhandCount(realHand(declarer_), x);
  return beatenhandCount(realHand(o1_), x) + beatenhandCount(realHand(o2_), x);
}

TCard CardChoice::discardChoice(const THand& h) {
  if (h.anz < 1) return TCard{};
  TCard choice = handAt(h, 1);
  int cv = beatenByCount(choice);
  for (int i = 2; i <= h.anz; ++i) {
    const TCard x = handAt(h, i);
    const int v = beatenByCount(x);
    if (v < cv) {
      choice = x;
      cv = v;
    } else if (v == cv) {
      if (x.t < choice.t) choice = x;
    } else if (v == cv + 1 && (x.t == rkTen || x.t == rkAce) && x.t < choice.t) {
      choice = x;
      cv = v;
    }
  }
  return choice;
}

TCard CardChoice::winnerChoice(const THand& h) {
  if (h.anz < 1) return TCard{};
  TCard c = mostPointsCard(h);
  const TCard first = handAt(h, 1);
  // 2. Low when both opponents can overtake our best card of the suit anyway.
  if (!trumpCard(W_) && !trumpCard(first)) {
    THand S = plainOf(h, W_.f);
    handdelk(S, c);
    const THand A = plainOf(realHand(o1_), W_.f), Bh = plainOf(realHand(o2_), W_.f);
    const TCard top = strongestCard(S);
    if (isCard(top) && A.anz > 0 && Bh.anz > 0 && tolbBeats(strongestCard(A), top) &&
        tolbBeats(strongestCard(Bh), top) && augenSum(h) <= 20)
      c = weakestCard(h);
  }
  // 3. Winning with trumps: the lowest will do.
  if (trumpCard(first)) c = weakestCard(h);
  // 4. Climb to the richest card that is just as good: cards that are gone
  // or on our side do not count between them.
  const TTolbImage& st = tolbState();
  auto passedOver = [&](TCard x) {
    if (holds(st.declarerWon, x) || holds(st.defendersWon, x)) return true;
    if (partnerWins_) {
      const THand& bySeat = st.trickBySeat;
      for (int i = 1; i <= bySeat.anz && i <= 3; ++i)
        if (sameCard(handAt(bySeat, i), x)) return true;
    }
    return isSeat(partner_) && holds(realHand(partner_), x);
  };
  for (TCard x = nextHigherCard(c); isCard(x);) {
    if (holds(h, x) && pointsOf(x) >= pointsOf(c))
      c = x;
    else if (!passedOver(x))
      break;
    const TCard up = nextHigherCard(x);
    if (sameCard(up, x)) break;  // the top of the order
    x = up;
  }
  return c;
}

TCard CardChoice::finish(TCard c) {
  if (!holds(hand_, c)) tolbEnv().showError("FALSCHE KARTE GESPIELT!");
  if (!holds(legal_, c)) {
    attention("keine erlaubte Karte gewaehlt, erste erlaubte Karte gespielt");
    c = handAt(legal_, 1);
  }
  // The card as the hand lists it, with its slot number.
  return handAt(hand_, handfindk(hand_, c));
}

}  // namespace

TCard spielta(const TSpieler& pile, int32_t countdown, bool) {
  const TrumpTypeScope trumps;
  return CardChoice(pile, countdown).choose();
}

TCard nullLead(const THand& L, const THand& a, const THand& b, bool, int32_t seat, int32_t partner,
               int32_t declarer) {
  TCard result{};
  if (!isSeat(seat)) return result;
  const THand& own = realHand(seat);
  if (seat == declarer) {
    // Cards below everything an opponent holds in their suit.
    THand X{};
    for (const THand* opp : {&a, &b})
      for (int i = 1; i <= own.anz; ++i) {
        const TCard c = handAt(own, i);
        const THand theirs = groupOf(*opp, c);
        if (theirs.anz > 0 && winsu(c, strongestCard(theirs))) handaddk(X, c);
      }
    if (X.anz == 0) return result;
    result = handAt(X, X.anz);
    // Prefer one backed by its neighbour, so the suit stays safe after it.
    for (int i = 1; i <= X.anz; ++i) {
      const TCard c = handAt(X, i);
      const TCard up = nextHigherCard(c), down = nextLowerCard(c);
      if ((!sameCard(up, c) && holds(L, up)) || (!sameCard(down, c) && holds(L, down) && c.t <= rkNine)) result = c;
    }
    // Better still a Seven or Eight that is alone or has its neighbour as the only other card.
    for (int i = 1; i <= X.anz; ++i) {
      const TCard c = handAt(X, i);
      if (c.t != rkSeven && c.t != rkEight) continue;
      const THand suit = plainOf(L, c.f);
      const TCard up = nextHigherCard(c), down = nextLowerCard(c);
      const bool neighbour = (!sameCard(up, c) && holds(suit, up)) || (!sameCard(down, c) && holds(suit, down));
      if (suit.anz == 1 || (suit.anz == 2 && neighbour)) result = c;
    }
    return result;
  }
  // A defender leads a suit that the declarer has to take, counting on the
  // partner to stay below.
  for (int i = 1; i <= own.anz; ++i) {
    const TCard c = handAt(own, i);
    TCard x = c;
    if (isSeat(partner)) {
      const THand ps = groupOf(realHand(partner), c);
      if (ps.anz > 0) {
        const TCard top = strongestCard(ps);
        if (winsu(c, top)) x = top;
      }
    }
    if (!isSeat(declarer)) continue;
    const THand ds = groupOf(realHand(declarer), x);
    if (ds.anz > 0 && !winsu(strongestCard(ds), x)) result = c;
  }
  return result;
}

TCard nextHigherCard(TCard card) {
  if (!trumpCard(card)) {
    int r = card.t < rkAce ? card.t + 1 : int(rkAce);
    if (r == rkJack && !tolbIsNullOrRamsch()) r = rkQueen;
    return makecard(r, card.f);
  }
  if (card.t == rkJack) return makecard(rkJack, card.f > sfClubs ? card.f - 1 : int(sfClubs));
  if (card.t >= rkAce) return makecard(rkJack, sfDiamonds);
  const int r = card.t + 1 == rkJack ? int(rkQueen) : card.t + 1;
  return makecard(r, card.f);
}

TCard nextLowerCard(TCard card) {
  if (!trumpCard(card)) {
    int r = card.t > rkSeven ? card.t - 1 : int(rkSeven);
    if (r == rkJack && !tolbIsNullOrRamsch()) r = rkNine;
    return makecard(r, card.f);
  }
  if (card.t == rkJack) {
    if (card.f < sfDiamonds) return makecard(rkJack, card.f + 1);
    const int32_t trumpSuit = tolbContract().orderType;
    return trumpSuit >= tgClubs && trumpSuit <= tgDiamonds ? makecard(rkAce, trumpSuit) : card;
  }
  if (card.t <= rkSeven) return TCard{};
  const int r = card.t - 1 == rkJack ? int(rkNine) : card.t - 1;
  return makecard(r, card.f);
}

void followCardsOf(int32_t, const THand& hand, THand& out) {
  const THand& trick = tolbState().trickList;
  const int n = std::clamp<int>(hand.anz, 0, kHandCapacity);
  const TCard led = trick.anz >= 1 ? handAt(trick, 1) : TCard{};
  // Without a led card, or without a card that follows it, every card may be
  // played. Otherwise the following cards keep their order; they are never
  // more than the hand's, so writing them over the hand itself (out may be
  // the hand) only ever overwrites cards already looked at.
  if (trick.anz < 1) {
    if (&out != &hand) out = hand;
    return;
  }
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (follows(hand.k[i], led)) out.k[kept++] = hand.k[i];
  // Nothing written over: a hand without a following card plays them all.
  if (kept == 0) {
    if (&out != &hand) out = hand;
    return;
  }
  out.anz = int16_t(kept);
}

void seatLegalCards(int32_t seat, THand& out) {
  if (!isSeat(seat)) {
    out.anz = 0;
    return;
  }
  followCardsOf(seat, realHand(seat), out);
}

void seatFollowCards(int32_t seat, THand& out) {
  seatLegalCards(seat, out);
  const THand& trick = tolbState().trickList;
  if (trick.anz < 1 || (out.anz > 0 && !follows(handAt(out, 1), handAt(trick, 1)))) out.anz = 0;
}

bool guessChance(int32_t seat) {
  const int32_t wahrs = isSeat(seat) ? tolbSeatValue(seat, tcWahrs) : 0;
  return wahrs != 0 && wahrs > randomUnit() * 100;
}
