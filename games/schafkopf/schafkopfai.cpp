// Schafkopf's computer player: the game it wants to play, its answers in the
// bidding and the doubling, and its cards. It learns what the play shows
// (voids, cards that must lie with a seat) and guesses hidden partners from
// the points given to tricks; in Tout and Bettel it reads the other hands.
#include <algorithm>
#include <cmath>

#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "games/schafkopf/schafkopf.h"
#include "games/trickparty/trickparty.h"
#include "games/trickparty/trickpartyai.h"

namespace {

TGameState& gs() { return cg.gs; }
TSchafkopfRegion& region() { return schafkopfRegion(); }

// Binds the shared trick knowledge to Schafkopf's rules. Its answers come from the current game in
// the region, so currentGame and the card order must be set before the knowledge is built.
class SchafkopfParties final : public TTrickPartyRegionGame<TSchafkopfRegion, schafkopfRegion> {
 public:
  bool isTrump(TCard card) const override { return schafkopfIsTrump(card); }
  int cardPoints(TCard card) const override { return schafkopfCardPoints(card); }
  THand seatHand(int seat) const override { return schafkopfSeatHand(seat); }
  THand wonCards(int seat) const override { return schafkopfWonCards(seat); }
  // True for any game with known parties, so also for Bettel or Ramsch, not just a Solo. In a
  // Rufspiel it turns true once silentSolo is set, and the call then also copies the declarer into
  // soloist.
  bool solo() const override { return schafkopfPartiesKnown(); }
  bool soloistHoldsATrump() const override { return true; }
  int trickWinner(const THand& t) const override { return schafkopfTrickWinner(t); }
  TCard winningCard(const THand& t) const override { return schafkopfWinningCard(t); }
  void partiesChanged() override { schafkopfPartyEvent(8, 0); }
};

TTrickKnowledge& knowledge() { return trickKnowledgeOf<SchafkopfParties>(); }

// Counts by playing class, not by printed suit: a trump counts under kClassTrump and no longer
// under its own suit. The result therefore changes with the game whose trumps are in force.
int handCountClass(const THand& h, int cls) {
  int n = 0;
  for (int i = 1; i <= h.anz; ++i) n += (schafkopfIsTrump(handAt(h, i)) ? kClassTrump : int(handAt(h, i).f)) == cls;
  return n;
}

// Joins the real hands of the three other seats. Tout and Bettel are judged on these actual cards,
// not on an estimate.
THand othersCards(int seat) {
  THand o{};
  for (int s = 1; s <= 4; ++s)
    if (s != seat) handaddhand(o, schafkopfSeatHand(s));
  return o;
}

// Skill 2 shifts the value by -5 to +4, skill 1 by -10 to +9, and other skills leave it as it is.
// The clamp to 0..100 applies to every skill.
int noise(int value, int skill) {
  if (skill == 2) value += trickRandomBelow(10) - 5;
  else if (skill == 1) value += trickRandomBelow(20) - 10;
  return std::clamp(value, 0, 100);
}

}  // namespace

// ---- Hand values --------------------------------------------------------------------------------

int schafkopfTrumpValue(const THand& hand) {
  // The weights are scaled so that holding every trump sums to 1, or 100. With 14 trumps the
  // highest adds 2/14/1.5, about 0.095, and the lowest half of that. The list must belong to the
  // game being rated, and fewer than two trumps give 0, which keeps n - 1 from dividing by zero.
  const THand& trumps = region().trumps;
  const int n = trumps.anz;
  double sum = 0;
  int held = 0;
  if (n >= 2) {
    for (int i = 1; i <= hand.anz; ++i) {
      const TCard c = handAt(hand, i);
      if (!schafkopfIsTrump(c)) continue;
      ++held;
      int r = 0;
      for (int j = 1; j <= n; ++j) r += prlwert(handAt(trumps, j)) > prlwert(c);
      sum += (2.0 - double(r) / double(n - 1)) / n / 1.5;
    }
  }
  int value = noise(roundHalfEven(sum * 100), trickSkillOf(gs().akspieler));
  // Rewards length beyond a quarter of the hand. With eight cards that quarter is 2, so three
  // trumps multiply by 1.2, four by 1.4 and five or more by 1.6. This comes after the clamp, so
  // the result may pass 100: five trumps worth 70 become 112.
  const int x = held - hand.anz / 4;
  if (x == 1) value = roundHalfEven(value * 1.2);
  else if (x == 2) value = roundHalfEven(value * 1.4);
  else if (x >= 3) value = roundHalfEven(value * 1.6);
  return value;
}

// Averages a grade from 0 to 1 over the suits that are not trump, as a percentage. A void, a bare
// ace and a single low card in a Solo give (1 + 1 + 0.2) / 3, so 73 before the noise.
int schafkopfSideValue(const THand& hand, int calledSuit, int pass) {
  double total = 0;
  int suits = 0;
  for (int suit = 1; suit <= 4; ++suit) {
    // The seven is trump just where its whole suit is, so this skips the trump suit. Trumps that
    // merely bear a side suit's colour are dropped card by card below.
    if (schafkopfIsTrump(makecard(rkSeven, suit))) continue;
    ++suits;
    int m = 0, a = 0, z = 0;
    for (int i = 1; i <= hand.anz; ++i) {
      const TCard c = handAt(hand, i);
      if (c.f != suit || schafkopfIsTrump(c)) continue;
      ++m;
      a += c.t == rkAce;
      z += c.t == rkTen;
    }
    double v;
    if (m == 0) v = 1;
    else if (calledSuit > 0 && suit == calledSuit) {
      // In pass 1 the hand is rated as an opponent of the caller, and cards in the called suit are
      // worth nothing. In pass 0 it is the caller's own hand, and the shorter the called suit the
      // better the grade.
      if (pass == 1) v = 0;
      else if (z == 1 && m == 1) v = 1;
      else if (z == 0 && m == 1) v = 0.95;
      else if (z == 1 && m == 2) v = 0.9;
      else if (z == 0 && m == 2) v = 0.85;
      else if (m == 3) v = 0.75;
      else if (m == 4) v = 0.5;
      else v = 0.3;
    } else if ((a == 1 && z == 1) || (a == 1 && m == 1)) v = 1;
    else if (a == 1) v = 0.6;
    else if (z == 1 && m == 1) v = 0;
    else if (z == 1 && m == 2) v = 0.3;
    else if (z == 1) v = 0.4;
    else v = m == 1 ? 0.2 : 0;
    total += v;
  }
  // A game without any side suit scores full marks, which also avoids dividing by zero.
  const int value = suits > 0 ? roundHalfEven(total / suits * 100) : 100;
  return noise(value, trickSkillOf(gs().akspieler));
}

// Rates the game now in currentGame, so tryCandidate must have set the type and card order first.
// In each class the hand needs enough cards above everything the other seats really hold.
bool schafkopfToutPossible(const THand& hand, int seat) {
  const TSchafkopfRegion& r = region();
  const int type = r.currentGame.type;
  if (!r.options.allowTout || type < sgSie || type > sgFarbgeier) return false;
  const THand others = othersCards(seat);
  for (int c : {1, 2, 3, 4, kClassTrump}) {
    if (c != kClassTrump && schafkopfIsTrump(makecard(rkAce, c))) continue;
    const int d = handCountClass(others, c);
    // The more cards the others hold in a class, the more top cards are needed, but never more
    // than the hand has there; a void needs none. If the others hold five of a suit and the hand
    // has ace and king without the ten, two are needed, just the ace counts, and the Tout is
    // refused.
    int need = d <= 3 ? 1 : d <= 6 ? 2 : 3;
    need = std::min(need, handCountClass(hand, c));
    int32_t highest = 0;
    for (int i = 1; i <= others.anz; ++i) {
      const TCard o = handAt(others, i);
      if ((schafkopfIsTrump(o) ? kClassTrump : int(o.f)) == c) highest = std::max(highest, prlwert(o));
    }
    int top = 0;
    for (int i = 1; i <= hand.anz; ++i) {
      const TCard h = handAt(hand, i);
      if ((schafkopfIsTrump(h) ? kClassTrump : int(h.f)) == c && prlwert(h) > highest) ++top;
    }
    if (top < need) return false;
  }
  return true;
}

// Returns 100 less a danger count. A card is dangerous when the others hold lower cards of its
// suit, since it may then be left winning the trick. The caller wants at least 98, so a single 10
// rules the Bettel out.
int schafkopfBettelSafety(const THand& hand, int seat) {
  const THand others = othersCards(seat);
  int danger = 0;
  for (int suit = 1; suit <= 4; ++suit) {
    THand own{};
    for (int i = 1; i <= hand.anz; ++i)
      if (handAt(hand, i).f == suit) handaddk(own, handAt(hand, i));
    if (own.anz > 1) sorthand(own, 1, own.anz, true);
    for (int i = 1; i <= std::min<int>(4, own.anz); ++i) {
      const TCard x = handAt(own, i);
      int lo = 0, hi = 0;
      for (int j = 1; j <= others.anz; ++j) {
        const TCard o = handAt(others, j);
        if (o.f != suit) continue;
        lo += prlwert(o) < prlwert(x);
        hi += prlwert(o) > prlwert(x);
      }
      // Eases the count of lower cards. From the second card of the suit on, its position is
      // subtracted; the first card is forgiven one lower card when enough higher ones are out.
      // With one lower and four higher outside, the first card adds no danger.
      if (i >= 2) lo -= i;
      else if (hi >= 3 && lo == 1) lo = 0;
      else if (hi >= 5 && lo == 2) lo = 1;
      if (lo > 0) danger += lo >= 4 ? 10 : lo;
    }
  }
  return 100 - danger;
}

// ---- Game choice ----------------------------------------------------------------------------------

void schafkopfChooseGame(int seat) {
  TSchafkopfRegion& r = region();
  TGameState& g = gs();
  const TSchafkopfOptions& o = r.options;
  seat = std::clamp(seat, 1, 4);
  TSchafkopfSeat& rec = r.seats[seat];
  const bool qualifies = r.bidders == 0 && trickSkillOf(g.akspieler) == 3;
  // The bidding starts with the seat after startSeat, so startSeat answers last. With Ramsch in
  // force, the last two seats bid on slightly less at skill 3 if nobody has bid yet.
  const bool last = seat == g.startSeat;
  const bool third = seat == schafkopfNextSeat(g.startSeat, 3);
  int T = 56, C = 130;
  if (o.ramschIfAllPass) {
    if (last && qualifies) T = 54, C = 126;
    else if (third && qualifies) T = 55, C = 127;
    else T = 56, C = 128;
  }
  knowledge().build(seat);
  const THand H = schafkopfSeatHand(seat);
  const TSchafkopfGame saved = r.currentGame;
  for (int pass = 0; pass <= 1; ++pass) {
    int best = 0;
    if (pass == 0) {
      schafkopfClearGame(rec.aiWish);
      // The two-dimensional table is cleared as one flat run. sizeof serves as the element count,
      // so the elements must stay one byte wide.
      std::fill(&rec.reLevels[0][0], &rec.reLevels[0][0] + sizeof rec.reLevels, uint8_t{0});
    } else {
      std::fill(&rec.kontraLevels[0][0], &rec.kontraLevels[0][0] + sizeof rec.kontraLevels, uint8_t{0});
    }
    // The rating functions take the game from the region, so each candidate is written into
    // currentGame and the card order rebuilt before anything is measured.
    auto tryCandidate = [&](int type, int suit) {
      r.currentGame.type = static_cast<uint8_t>(type);
      r.currentGame.suit = static_cast<uint8_t>(suit);
      r.currentGame.tout = 0;
      schafkopfCardOrder();
      if (type == sgBettel) {
        const int J = schafkopfBettelSafety(H, seat);
        if (J >= 98) {
          schafkopfClearGame(rec.aiWish);
          rec.aiWish.type = sgBettel;
          // Sets how hard the Bettel is to displace. At 98 any other accepted game wins, since its
          // total exceeds C; at 99 it needs more than C + 10; at 100 more than 200.
          best = J == 100 ? 200 : J == 99 ? C + 10 : C;
        }
        return;
      }
      int I = schafkopfTrumpValue(H);
      int K = schafkopfSideValue(H, 0, 0);
      int total = I + K;
      // A Rufspiel gets fixed additions to both parts, more for late seats and more when Ramsch
      // threatens. For the last seat with Ramsch on, 40 and 45 become 63 and 70. The further 7
      // goes into total alone, so it helps against other candidates but not in passing C.
      if (type == sgRufspiel) {
        K = schafkopfSideValue(H, suit, pass);
        I += 12;
        K += 14;
        const int bonus = o.ramschIfAllPass ? (last ? 11 : third ? 8 : 4) : (last ? 2 : third ? 1 : 0);
        I += bonus;
        K += bonus;
        total = I + K + (o.ramschIfAllPass ? (last ? 7 : third ? 6 : 4) : 2);
      }
      if (pass == 0) {
        // Both parts must reach T and their sum must pass C. Only a strictly better total replaces
        // the wish, so on a tie the game tried earlier stays.
        if (I >= T && K >= T && I + K > C && total > best) {
          schafkopfClearGame(rec.aiWish);
          rec.aiWish.type = static_cast<uint8_t>(type);
          rec.aiWish.suit = static_cast<uint8_t>(suit);
          rec.aiWish.tout = schafkopfToutPossible(H, seat) ? 1 : 0;
          best = total;
          uint8_t level = 0;
          // Each level demands 5 more in both parts and 8 more in the sum, and builds on the level
          // before. With T 56 and C 128, parts of 67 and 80 reach level 2 but miss the 71 for
          // level 3.
          if (I >= T + 5 && K >= T + 5 && I + K > C + 8) level = 1;
          if (level == 1 && I >= T + 10 && K >= T + 10 && I + K > C + 16) level = 2;
          if (level == 2 && I >= T + 15 && K >= T + 15 && I + K > C + 24) level = 3;
          reLevel(rec, type, suit) = level;
        }
      } else {
        // The bars are tried from the strictest down, giving level 4 to 1. Against a Solo with T
        // 56 and C 128 the lowest factor is 0.95 * 0.65, so a sum of 79 with at least 35 in each
        // part gives level 1.
        const double F = type == sgRufspiel ? 1.15 : 0.95;
        uint8_t level = 0;
        const double factors[4] = {1.1, 1.0, 0.85, 0.65};
        for (int i = 0; i < 4 && level == 0; ++i) {
          const double f = F * factors[i];
          if (I + K >= roundHalfEven(C * f) && K >= roundHalfEven(T * f) && I >= roundHalfEven(T * f))
            level = static_cast<uint8_t>(4 - i);
        }
        kontraLevel(rec, type, suit) = level;
      }
    };
    // Bettel comes first so that its fixed score is the mark to beat. Pass 1 leaves it out, so its
    // Kontra levels stay 0 and the computer does not double a Bettel.
    if (pass == 0 && o.allowBettel) tryCandidate(sgBettel, 0);
    tryCandidate(sgWenz, 0);
    tryCandidate(sgGeier, 0);
    if (o.allowSie && schafkopfHasSie(H)) tryCandidate(sgSie, 0);
    for (int s = 1; s <= 4; ++s) tryCandidate(sgSolo, s);
    if (o.allowFarbwenz)
      for (int s = 1; s <= 4; ++s) tryCandidate(sgFarbwenz, s);
    if (o.allowFarbgeier)
      for (int s = 1; s <= 4; ++s) tryCandidate(sgFarbgeier, s);
    for (int s = 1; s <= 4; ++s) {
      r.currentGame.type = sgRufspiel;
      r.currentGame.suit = static_cast<uint8_t>(s);
      schafkopfCardOrder();
      if (schafkopfMayCall(H, s, false)) tryCandidate(sgRufspiel, s);
    }
  }
  // Undoes the trial games. Without the rebuilt order the table would go on sorting and comparing
  // cards by the last candidate.
  r.currentGame = saved;
  r.currentGame.type = sgNone;
  schafkopfCardOrder();
}

// ---- Card play -------------------------------------------------------------------------------------

namespace {

// The scoring inputs for one candidate card. The meaning of chance depends on the game: the
// party's hope of the trick in ordinary games, but the unwanted outcome in Bettel and Ramsch.
struct CardRecord {
  float chance = 0;
  float stake = 0;
  float trumpCost = 0;
  float beatenPoints = 0;
};

// Adjusts the shared estimate for a declarer leading the called suit while the called ace is still
// out, counting on his partner to win with it. With four or more unseen plain cards of the suit,
// or no unseen trump, the trick is taken as sure; with three it is 0.8.
float schafkopfWinChance(TTrickKnowledge& k, TCard c) {
  const TSchafkopfRegion& r = region();
  float w = k.winChance(c);
  if (r.currentGame.type == sgRufspiel && !r.calledAcePlayed && gs().akspieler == r.declarer &&
      c.f == r.currentGame.suit && !schafkopfIsTrump(c)) {
    int m = 0;
    for (int i = 1; i <= k.work.unknownCards.anz; ++i) {
      const TCard u = handAt(k.work.unknownCards, i);
      m += u.f == r.currentGame.suit && !schafkopfIsTrump(u);
    }
    if (m >= 4 || k.countClass(k.work.unknownCards, kClassTrump) == 0) w = 1.0f;
    else if (m >= 3) w = 0.8f;
  }
  return w;
}

class CardChooser final : public TTrickCardChooser {
 public:
  explicit CardChooser(TTrickKnowledge& k)
      : TTrickCardChooser(k, schafkopfNextSeat(k.seat, 1), schafkopfNextSeat(schafkopfNextSeat(k.seat, 1), 1),
                          trickSkillOf(k.seat), k.solo ? k.seat != region().soloist : k.partnerBelieved > 0) {}

  TCard choose() {
    const THand& legal = k_.legal;
    if (legal.anz <= 0) return TCard{};
    if (legal.anz == 1) return handAt(legal, 1);
    const int fallback = trickRandomBelow(legal.anz) + 1;
    // Bettel and Ramsch send leads through analyse too, because the ordinary lead rules look for
    // winning cards. The fallback is a random position in the legal hand, counted from 1.
    if (k_.trickCount > 0 || schafkopfIsRamschOrBettel()) return handAt(legal, analyse(fallback));
    return handAt(legal, lead(fallback));
  }

 private:
  int nextSeat(int seat) const override { return schafkopfNextSeat(seat, 1); }
  float leadChance(TCard c) override { return schafkopfWinChance(k_, c); }
  int higherUnknown(TCard c) const override { return k_.countAboveUnknown(c, false); }

  // Chance that seat x has nothing but trumps left, taken as the product of its chances of being
  // void in each suit.
  float onlyTrumps(int x) const {
    if (region().currentGame.type == sgBettel) return 0.0f;
    float p = 1.0f;
    for (int c = 1; c <= 4; ++c) p *= k_.chanceVoid(x, c);
    return p;
  }
  // The seat goes over L only if it has no lower card and does have a higher one. With 0.6 for a
  // lower and 0.5 for a higher card it stays under with 1 - 0.4 * 0.5 = 0.8. On a plain lead, a
  // seat down to trumps cannot stay under either.
  float stayUnder(int x, TCard L) const {
    float p = 1.0f - (1.0f - k_.chanceBelow(x, L)) * k_.chanceAbove(x, L);
    if (!schafkopfIsTrump(L)) p *= 1.0f - onlyTrumps(x);
    return p;
  }
  float keepUnder(int x, TCard W) const {
    float r = 1.0f - (1.0f - k_.chanceBelow(x, W)) * k_.chanceAbove(x, W);
    if (!schafkopfIsTrump(W)) r *= 1.0f - onlyTrumps(x);
    return r;
  }

  // For a defender in Bettel the result is the chance that the declarer escapes this trick; for
  // the Bettel declarer and in Ramsch it is the chance that the choosing seat takes it. Ordinary
  // games use the party's winning chance with the skill's noise.
  float chanceFor(TCard c, int w, TCard W, TCard L) {
    const TSchafkopfRegion& r = region();
    const int type = r.currentGame.type;
    const int D = r.declarer;
    const int tc = k_.trickCount;
    float p = 0.0f;
    if (type == sgBettel && s_ != D) {
      if (tc == 3) p = w != D ? 1.0f : 0.0f;
      else if (tc == 2) p = next_ == D ? stayUnder(D, L) : w == D ? 1.0f - stayUnder(next_, L) : 1.0f;
      else if (tc == 1) {
        // With the declarer next and one more seat behind him, he is caught only if he goes over
        // and that last seat stays under.
        if (next_ == D) p = 1.0f - (1.0f - stayUnder(next_, L)) * stayUnder(across_, L);
        else if (across_ == D) p = 1.0f - (1.0f - stayUnder(across_, L)) * stayUnder(next_, L);
        else p = w == D ? 1.0f - stayUnder(next_, L) * stayUnder(across_, L) : 1.0f;
      } else {
        p = D >= 1 ? stayUnder(D, L) : 1.0f;
      }
    } else if (type == sgBettel || type == sgRamsch) {
      if (tc == 3) p = w == s_ ? 1.0f : 0.0f;
      else if (tc == 2 || tc == 1) {
        if (w != s_) p = 0.0f;
        else {
          // If the winning card is of the led class, seat x is measured against it directly. Once
          // the trick has been trumped, x goes over only when it holds just trumps and none below
          // W.
          auto one = [&](int x) {
            if (cls(W) == cls(L)) return keepUnder(x, W);
            return 1.0f - onlyTrumps(x) * (1.0f - k_.chanceBelow(x, W));
          };
          p = tc == 2 ? one(next_) : one(next_) * one(across_);
        }
      } else {
        p = 1.0f;
        for (int x = 1; x <= 4; ++x)
          if (x != s_) p *= stayUnder(x, c);
      }
    } else {
      p = noisy(partyPlayChance(w, W, L));
    }
    return std::clamp(p, 0.0f, 1.0f);
  }

  int analyse(int fallback) {
    const THand& legal = k_.legal;
    const TSchafkopfRegion& r = region();
    const int type = r.currentGame.type;
    const float avg = k_.averageUnknownPoints();
    return bestScored(fallback, [&](int i) {
      TCard c = handAt(legal, i);
      // The trial card must carry its seat, because the trick winner is read from the cards
      // themselves.
      c.nr = static_cast<uint16_t>(s_);
      THand T = r.trickList;
      handaddk(T, c);
      const int w = schafkopfTrickWinner(T);
      const TCard W = schafkopfWinningCard(T);
      const TCard L = r.trickList.anz > 0 ? handAt(r.trickList, 1) : c;
      CardRecord rec;
      rec.chance = chanceFor(c, w, W, L);
      rec.stake = static_cast<float>(schafkopfHandPoints(T));
      // Adds the points expected from the seats still to play. As second player with 15 points in
      // the trick and an unseen average of 4, the stake is 15 + 2 * 0.85 * 4 = 21.8.
      const float extra = float(3 - k_.trickCount) * 0.85f * avg;
      if (extra > 0) rec.stake += extra;
      if (type != sgBettel && schafkopfIsTrump(c)) {
        const int n = k_.countAboveUnknown(c, false);
        rec.trumpCost = trumpCostOf(n);
        // Trumping a trick that the seat's own party, as this seat believes, already holds almost
        // surely is made three times as dear.
        if (type != sgRamsch && r.trickList.anz > 0 && rec.chance > 0.85f) {
          const int cur = schafkopfTrickWinner(r.trickList);
          if (schafkopfParteievt(cur, s_) == schafkopfParteievt(s_, s_)) rec.trumpCost *= 3;
        }
      }
      rec.beatenPoints = beatenPointsOf(c);
      const float p = rec.chance, stake = rec.stake;
      int64_t score;
      if (type == sgBettel) {
        // A low chance is good here for both sides. Except for a defender's lead, the extra term
        // favours shedding cards that still have many unseen ones below them.
        score = roundHalfEven((1.0 - p) * 10000);
        if (!(k_.trickCount == 0 && s_ != r.declarer))
          score += 110 * k_.countBelowUnknown(c, true) + prlwert(c);
      } else if (type == sgRamsch) {
        const float kf = p >= 0.999f ? 11.0f : 10.0f;
        // Taking the trick costs and avoiding it pays, both by stake. The trump cost is added
        // instead of subtracted, so high trumps are thrown off when that is harmless.
        score = -roundHalfEven(kf * p * stake) + roundHalfEven(11.0f * (1.0f - p) * stake) + roundHalfEven(rec.trumpCost);
      } else {
        const float f = p > 0.7f ? 2.0f : p > 0.6f ? 1.6f : p > 0.5f ? 1.3f : 1.0f;
        // With chance 0.8 and stake 20 this gives 160 - 70 = 90 before the trump cost. That cost
        // weighs up to double on likely tricks, where a cheaper card might do as well.
        score = roundHalfEven(10.0f * p * stake) - roundHalfEven((1.08f - p) * 12.5f * stake) -
                roundHalfEven(f * rec.trumpCost);
        score += beatenScore(p, stake, rec.beatenPoints);
        if (skill_ <= 2) score += trickRandomBelow(70) - 35;
      }
      return score;
    });
  }

  // ---- Leading ----
  int leadSoloist() override {
    const THand& l = k_.legal;
    int k = sureWinners();
    // Once the sure winners match half the unseen trumps, k becomes 5 and switches off the bonuses
    // below. Those favour leading a card with just one or two unseen cards above it, to draw them
    // out.
    if (k_.countClass(k_.work.unknownCards, kClassTrump) / 2 <= k) k = 5;
    int best = 1, bestV = 0;
    for (int i = 1; i <= l.anz; ++i) {
      const TCard c = handAt(l, i);
      int v = prlwert(c);
      if (schafkopfIsTrump(c) && (c.t == rkQueen || c.t == rkJack)) v += 1;
      const int above = k_.countAboveUnknown(c, false);
      if (above == 1 && k < 3) v += 2;
      if (above == 2 && k < 3) v += 1;
      if (v > bestV) bestV = v, best = i;
    }
    return lastAlike(best);
  }
};

}  // namespace

// Works on the knowledge as last built, so schafkopfComputerMove must build it first.
TCard schafkopfChooseCard() {
  CardChooser chooser(knowledge());
  return chooser.choose();
}

// ---- The memory after a card -------------------------------------------------------------------

void schafkopfApplyDecision(uint8_t kind, int /*a*/, int b) {
  TCard card{};
  trickLearnFromCard(knowledge(), kind, b, card);
}

// ---- The move --------------------------------------------------------------------------------------

void schafkopfComputerMove() {
  TGameState& g = gs();
  TSchafkopfRegion& r = region();
  const TQuestionBlock& q = g.q;
  const int s = std::clamp<int>(g.akspieler, 1, 4);
  TSchafkopfSeat& rec = r.seats[s];
  if (q.answerAllowed && q.optionCount > 0) {
    int entry = 0;
    switch (q.question) {
      case kSkAskPlay:
      case kSkAskGiveWay: {
        if (q.question == kSkAskPlay) {
          schafkopfChooseGame(s);
          piletohand(pileAt(s));
        }
        // Before any game is declared, having a wish is enough to bid; afterwards the wish must
        // outrank the top game.
        bool want = r.topSeat == 0 ? rec.aiWish.type > 0 : schafkopfBidRank(r.topGame) < schafkopfBidRank(rec.aiWish);
        if (q.question == kSkAskGiveWay) want = true;
        entry = want ? 1 : 2;
        break;
      }
      case kSkAskSuit: entry = trickEntryOfCode(rec.aiWish.suit); break;
      case kSkAskType: {
        bool want = true;
        // The second bidder may have said yes before the first one's game was known, so the ranks
        // are compared again here. If his wish is not higher he takes the first entry.
        if (r.bidCount == 1 && r.firstBidder >= 1)
          want = schafkopfBidRank(r.seats[r.firstBidder].wish) < schafkopfBidRank(rec.aiWish);
        entry = want ? trickEntryOfCode(rec.aiWish.type) : 1;
        break;
      }
      case kSkAskTout: entry = rec.aiWish.tout ? 1 : 2; break;
      case kSkAskKontra:
      case kSkAskRe: {
        const int t = r.currentGame.type, u = std::clamp<int>(r.currentGame.suit, 0, 4);
        int level = 0;
        if (t >= 1 && t <= 9)
          level = beliefOf(r.partyView[s], s) == kPartyDeclarer ? reLevel(rec, t, u) : kontraLevel(rec, t, u);
        // The stored level must exceed the doubling already reached: Kontra needs level 1, Re
        // needs level 2.
        entry = r.doubling < level ? 1 : 2;
        break;
      }
      default: break;
    }
    trickAnswerOrFirst(entry, s, "schafkopfComputerMove");
    return;
  }
  if (q.playAllowed) {
    knowledge().build(0);
    trickLayChosenCard(r.playable, schafkopfChooseCard(), "schafkopfComputerMove");
  }
}
