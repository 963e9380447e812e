// Doppelkopf's computer player: the hand evaluation behind its health answer,
// reservation, solo choice and announcements, and its card play. It learns
// what the play shows (voids, cards that must lie with a seat), guesses the
// hidden parties from the points given to tricks and from the queens of
// clubs not shown, and may show its own party by giving points to its partner.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "framework/messagebox.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/trickparty/trickparty.h"
#include "games/trickparty/trickpartyai.h"

namespace {

TGameState& gs() { return cg.gs; }
TDoppelkopfRegion& region() { return doppelkopfRegion(); }

bool isSolo() {
  const int t = region().gameType;
  return t >= dgClubsSolo && t <= dgJackQueenSolo;
}

// Joins the shared trick-party code to the rules of this game. The overrides hold no rules of
// their own but forward to the doppelkopf functions, so the shared code sees the trumps and
// winners of the game type now in the region.
class DoppelkopfParties final : public TTrickPartyRegionGame<TDoppelkopfRegion, doppelkopfRegion> {
 public:
  bool isTrump(TCard card) const override { return doppelkopfIsTrump(card); }
  int cardPoints(TCard card) const override { return doppelkopfCardPoints(card); }
  THand seatHand(int seat) const override { return doppelkopfSeatHand(seat); }
  THand wonCards(int seat) const override { return doppelkopfWonCards(seat); }
  bool solo() const override { return isSolo(); }
  int trickWinner(const THand& t) const override { return doppelkopfTrickWinner(t); }
  TCard winningCard(const THand& t) const override { return doppelkopfWinningCard(t); }
  void partiesChanged() override { doppelkopfPartyEvent(8, 0); }
};

DoppelkopfParties& parties() { return trickPartiesOf<DoppelkopfParties>(); }
// The knowledge is one shared object: build(seat) fills it for one seat, and the next build
// replaces that view. Whoever reads chances from it must know which seat it was last built for.
TTrickKnowledge& knowledge() { return trickKnowledgeOf<DoppelkopfParties>(); }

// Blurs a 0..100 rating for the two lower skills, by a spread of 10 at skill 2 and 20 at skill 1.
// Any other skill gets the value back unchanged.
int noise(int value, int skill) {
  if (skill == 2) value = std::clamp(value + trickRandomBelow(10) - 5, 0, 100);
  else if (skill == 1) value = std::clamp(value + trickRandomBelow(20) - 10, 0, 100);
  return value;
}

int countHigherUnknown(const TTrickKnowledge& k, TCard c) { return doppelkopfCountHigher(c, k.work.unknownCards); }

}  // namespace

// ---- Hand values --------------------------------------------------------------------------------

int doppelkopfCountHigher(TCard card, const THand& hand) {
  // The comparison is strict, so the second copy of the same card is not counted as higher. The
  // result depends on the card order in force, so doppelkopfCardOrder() must have run for the game
  // type in question.
  int n = 0;
  for (int i = 1; i <= hand.anz; ++i) n += prlwert(handAt(hand, i)) > prlwert(card);
  return n;
}

// Each trump in the hand adds a share that falls with the number k of trumps above it. In a list
// of 11 trumps the highest (k = 0) gives 2/11/1.5, about 0.12, and one with ten above it half of
// that. The sum is scaled by 100. A list with fewer than two trumps is skipped, which also keeps n
// - 1 from dividing by zero.
int doppelkopfTrumpValue(const THand& hand) {
  const THand& trumps = region().trumps;
  const int n = trumps.anz;
  double sum = 0;
  if (n >= 2) {
    for (int i = 1; i <= hand.anz; ++i) {
      const TCard c = handAt(hand, i);
      if (!doppelkopfIsTrump(c)) continue;
      const int k = doppelkopfCountHigher(c, trumps);
      sum += (2.0 - double(k) / double(n - 1)) / n / 1.5;
    }
  }
  return noise(roundHalfEven(sum * 100), trickSkillOf(gs().akspieler));
}

// Rates each side suit from 0 to 1 and returns the average times 100, leaving out the trump suit
// of a suit solo. With the lead, the aces count by their chance of winning, so the shared
// knowledge must already be built for this hand's seat.
int doppelkopfSideValue(const THand& hand, bool leads) {
  TTrickKnowledge& k = knowledge();
  const int type = region().gameType;
  double total = 0;
  int suits = 0;
  for (int suit = 1; suit <= 4; ++suit) {
    if (type >= dgClubsSolo && type <= dgDiamondsSolo && suit == type) continue;
    ++suits;
    int a = 0, z = 0, n = 0, p = 0;
    for (int i = 1; i <= hand.anz; ++i) {
      const TCard c = handAt(hand, i);
      if (c.f != suit || doppelkopfIsTrump(c)) continue;
      ++n;
      a += c.t == rkAce;
      z += c.t == rkTen;
      if (leads && c.t == rkAce) {
        const float w = k.winChance(c);
        // Points for aces likely to win add up per suit: chances of 0.9 and 0.8 give 5 + 4 = 9,
        // which rates the suit 1.0 below, while the first ace alone gives 5 and 0.85.
        p += w > 0.85f ? 5 : w > 0.78f ? 4 : w > 0.72f ? 3 : 0;
      }
    }
    double v;
    if (n == 0) {
      // Being void is worth the full 1.0 where the suit can be trumped. Fleischlos is rated
      // without trumps, so there a void suit earns little.
      v = type == dgFleischlos ? (leads ? 0.4 : 0.2) : 1.0;
    } else if (leads) {
      if (p >= 9) v = 1.0;
      else if (p == 8) v = 0.9;
      else if (p >= 5) v = 0.85;
      else if (p == 4) v = 0.78;
      else if (p == 3) v = 0.64;
      else if (a + z == n) v = 0.3 - (a + z) / 10.0;
      else v = a >= 1 ? 0.3 : 0.0;
    } else {
      if (n <= 3 && a >= 2) v = 1.0;
      else if (a + z >= 2 && n >= 3) v = 0.5;
      else if (a + z == n) v = 0.0;
      else v = 0.2;
    }
    total += v;
  }
  const int value = suits > 0 ? roundHalfEven(100 * total / suits) : 100;
  return noise(value, trickSkillOf(gs().akspieler));
}

namespace {

// w is a one-based index into f, and 0 means no damping. The caller must keep w within the length
// of its table.
int dampingFactor(double u, const double* f, int w) { return w == 0 ? roundHalfEven(u) : roundHalfEven(u * f[w - 1]); }

// Rates the hand against a solo of the given type, from 0 to 4; the level later becomes the
// announcement aim of a defender. M is the trump value, O the side value, and F, E and G are the
// marks for M, O and their sum. With the lead (E 42, F 72, G 145), level 4 needs a sum of 160, O
// of 46 and M of 79.
void defenderRating(TDoppelkopfSeat& rec, int type, int M, int O, int E, int F, int G) {
  const int P = M + O;
  uint8_t level = 0;
  if (type == dgFleischlos) {
    level = O >= 60 ? 3 : O >= 50 ? 2 : O >= 40 ? 1 : 0;
  } else {
    auto reach = [&](double f) {
      return P >= roundHalfEven(G * f) && O >= roundHalfEven(E * f) && M >= roundHalfEven(F * f);
    };
    if (reach(1.1)) level = 4;
    else if (P >= G && O >= E && M >= F) level = 3;
    else if (reach(0.85)) level = 2;
    else if (reach(0.65)) level = 1;
  }
  defenderRatingOf(rec, type) = level;
}

}  // namespace

// Fills the seat's record with the hand value, the announcement aim, the wished solo and a level
// per solo type. To try the types it changes the region's game type and card order, and it leaves
// them at dgSoloPending or dgNormal, so it belongs before the game type is settled. The skill is
// that of the seat on turn, so seat should be that seat.
void doppelkopfEvaluateHand(int seat) {
  TDoppelkopfRegion& r = region();
  TGameState& g = gs();
  seat = std::clamp(seat, 1, 4);
  TDoppelkopfSeat& rec = r.seats[seat];
  const int skill = trickSkillOf(g.akspieler);
  piletohand(pileAt(seat));
  const THand H = doppelkopfSeatHand(seat);
  const int savedType = r.gameType;
  r.gameType = dgNormal;
  doppelkopfCardOrder();
  TTrickKnowledge& k = knowledge();
  k.build(seat);

  // The normal game.
  int high = 0, aces = 0, trumpPoints = -12;
  for (int i = 1; i <= H.anz; ++i) {
    const TCard c = handAt(H, i);
    if (doppelkopfIsQueenOfClubs(c)) high += 4;
    if (doppelkopfIsDulle(c)) high += 5;
    if (c.t == rkAce && !doppelkopfIsTrump(c)) {
      const float w = k.winChance(c);
      aces += w > 0.85f ? 5 : w > 0.75f ? 4 : 0;
    }
    if (doppelkopfIsTrump(c)) trumpPoints += doppelkopfIsDulle(c) ? 4 : c.t == rkQueen ? 4 : c.t == rkJack ? 3 : 2;
  }
  rec.evalHighTrumps = high;
  rec.evalAces = aces;
  const bool afterDealer = seat == doppelkopfNextSeat(g.startSeat, 1);
  int voids = 0, side = 0;
  for (int suit = 1; suit <= 4; ++suit) {
    int n = 0, a = 0;
    bool ace = false, ten = false;
    for (int i = 1; i <= H.anz; ++i) {
      const TCard c = handAt(H, i);
      if (c.f != suit) continue;
      if (c.t == rkTen) ten = true;  // the ten of hearts counts although it is a trump
      if (doppelkopfIsTrump(c)) continue;
      ++n;
      a += c.t == rkAce;
      ace = ace || c.t == rkAce;
    }
    // Trumps were skipped in the count, so a suit held only in trumps scores as void too.
    if (n == 0) voids += 5;
    if (n == 1 && ace) side += 1;
    if (n == 2) side += (a == 2 ? 1 : 0) + (ace && ten ? 1 : 0);
  }
  if (voids > 0 && afterDealer) voids += 2;
  rec.evalVoids = voids;
  rec.evalSideSuits = side;
  rec.evalTrumps = roundHalfEven(std::max(trumpPoints, 0) / 2.0);
  const int h = rec.evalTrumpTotal = rec.evalHighTrumps + rec.evalTrumps;
  const int t = rec.evalSideTotal = rec.evalVoids + rec.evalSideSuits + rec.evalAces;
  int u = h + t;
  // Counts how many marks the trump total h and the side total t miss. With h = 12 and t = 9 each
  // misses two, so w is 4 and the value 21 becomes 21 * 0.68, rounded to 14. All nine marks can be
  // missed, hence the cap at the table's seven entries.
  int w = (h < 15) + (h < 13) + (h < 11) + (h < 9) + (h < 7) + (t < 12) + (t < 10) + (t < 8) + (t < 6);
  static const double kFirst[7] = {0.92, 0.84, 0.76, 0.68, 0.6, 0.5, 0.4};
  u = dampingFactor(u, kFirst, std::min(w, 7));
  // Strong hands are measured a second time against higher marks. With h = 18 and t = 14 the first
  // step leaves 32; two marks are missed here, and 32 * 0.86 rounds to 28. The floor of 26 keeps
  // this step from pushing a hand below the point where it began. w is reused, so evalWeakness
  // then holds the second count.
  if (u > 26) {
    w = (h < 19) + (h < 18) + (h < 17) + (t < 15) + (t < 13);
    static const double kSecond[5] = {0.94, 0.86, 0.78, 0.72, 0.64};
    u = std::max(dampingFactor(u, kSecond, w), 26);
  }
  if (skill == 2) u += trickRandomBelow(4) - 2;
  else if (skill == 1) u += trickRandomBelow(8) - 4;
  rec.evalHandValue = u;
  rec.evalWeakness = w;
  // The aim is the highest announcement level this hand would go to, compared with the next
  // possible level in doppelkopfWantsToAnnounce. A value of 27 gives 2.
  rec.announceAim = u >= 56 ? 5 : u >= 48 ? 4 : u >= 40 ? 3 : u >= 27 ? 2 : u >= 23 ? 1 : 0;

  // The solos, as soloist and as defender.
  const int leadIn = r.options.leadInSolo;
  // Pass 0 rates the hand as soloist, pass 1 as defender. The lead option decides which of them
  // counts as leading: with 1 only the soloist does, with 3 neither, and otherwise the seat after
  // startSeat leads in both passes.
  for (int pass = 0; pass <= 1; ++pass) {
    bool leads = afterDealer;
    if (leadIn == 1) leads = pass == 0;
    else if (leadIn == 3) leads = false;
    // Marks for the side value (E), the trump value (F) and their sum (G). They are lower for a
    // seat that leads.
    const int E = leads ? 42 : 58, F = leads ? 72 : 78, G = leads ? 145 : 152;
    if (pass == 0) {
      rec.soloWish = rec.evalReserved = 0;
      for (int type = 1; type <= 8; ++type) soloistRatingOf(rec, type) = 0;
    } else {
      for (int type = 1; type <= 8; ++type) defenderRatingOf(rec, type) = 0;
    }
    int best = 0;
    for (int type : {5, 6, 8, 1, 2, 3, 4, 7}) {
      if (type == dgJackQueenSolo && !r.options.allowJackQueenSolo) continue;
      // The type and its card order must be set before the two value functions run, since these
      // read the trump list, the card values and the game type from the region.
      r.gameType = type;
      doppelkopfCardOrder();
      const int M = type == dgFleischlos ? 0 : doppelkopfTrumpValue(H);
      const int O = doppelkopfSideValue(H, leads);
      const int P = M + O;
      if (pass == 1) {
        defenderRating(rec, type, M, O, E, F, G);
        continue;
      }
      if (type == dgFleischlos) {
        if ((O >= 60 && leads) || O >= 65) {
          // A fleischlos wish replaces a solo found earlier in this loop unless that one reached a
          // sum of 160.
          if (best < 160) {
            rec.soloWish = dgFleischlos;
            uint8_t level = 0;
            if (leads) level = O >= 100 ? 4 : O >= 90 ? 3 : O >= 80 ? 2 : O >= 70 ? 1 : 0;
            else level = O >= 95 ? 2 : O >= 85 ? 1 : 0;
            soloistRatingOf(rec, type) = level;
          }
        }
        continue;
      }
      // Only a strictly better sum replaces the wish, so on a tie the type tried first stays. With
      // the lead, M = 85 and O = 75 give 160, above the mark of 145. That meets level 1 (76, 57,
      // over 153) but not level 2, which needs a sum over 163.
      if (M >= F && O >= E && P > best && P > G) {
        rec.soloWish = type;
        best = P;
        uint8_t level = 0;
        if (M >= F + 4 && O >= E + 15 && P > G + 8) level = 1;
        if (M >= F + 10 && O >= E + 27 && P > G + 18) level = 2;
        if (M >= F + 16 && O >= E + 35 && P > G + 26) level = 3;
        soloistRatingOf(rec, type) = level;
      }
    }
    // The aim was worked out for the normal game and does not hold for a solo. During a solo
    // doppelkopfWantsToAnnounce sets it afresh from the level stored for that type.
    if (rec.soloWish > 0) rec.announceAim = 0;
  }
  r.gameType = savedType == dgSoloPending ? dgSoloPending : dgNormal;
  doppelkopfCardOrder();
}

bool doppelkopfWantsToAnnounce(int seat) {
  TDoppelkopfRegion& r = region();
  if (seat < 1 || seat > 4) return false;
  TDoppelkopfSeat& rec = r.seats[seat];
  // In a solo the levels stored by doppelkopfEvaluateHand replace the aim, so the hands must have
  // been evaluated before the solo began.
  if (isSolo()) {
    rec.announceAim = seat == r.soloist ? soloistRatingOf(rec, r.gameType) : defenderRatingOf(rec, r.gameType);
  }
  const int next = doppelkopfNextAnnouncement(seat);
  return next != 0 && next <= rec.announceAim;
}

// ---- Card play -------------------------------------------------------------------------------------

namespace {

// What one legal card promises if played now; bestCard weighs these into a single score. chance is
// the chance that the trick goes to the seat's own side, and stake the points expected in it.
// foxValue and doppelkopfValue turn negative when the other side is likely to profit. revealRank
// stays 0 unless the card would show the seat's party.
struct CardRecord {
  float chance = 0;
  float stake = 0;
  int32_t revealRank = 0;
  int32_t foxValue = 0;
  int32_t doppelkopfValue = 0;
  float trumpCost = 0;
  float beatenPoints = 0;
};

class CardChooser final : public TTrickCardChooser {
 public:
  // The last argument is true for a defender in a solo. In other games it is true only when no
  // Hochzeit is open and the knowledge names a believed partner.
  explicit CardChooser(TTrickKnowledge& k)
      : TTrickCardChooser(k, doppelkopfNextSeat(k.seat, 1), doppelkopfNextSeat(doppelkopfNextSeat(k.seat, 1), 1),
                          trickSkillOf(gs().akspieler),
                          k.solo ? k.seat != region().soloist : !doppelkopfHochzeitOpen() && k.partnerBelieved > 0) {
    partnerLeadNeedsPartner_ = true;
  }

  // The index into the legal cards.
  int choose() {
    // The result counts from 1, and 0 means there is no legal card. A lead goes to the leading
    // rules of the base class; otherwise each legal card is rated and the best score wins.
    const THand& legal = k_.legal;
    if (legal.anz <= 0) return 0;
    const int fallback = trickRandomBelow(legal.anz) + 1;
    if (legal.anz == 1) return 1;
    if (k_.trickCount == 0) return lead(fallback);
    CardRecord rec[kHandCapacity + 1];
    for (int i = 1; i <= legal.anz && i <= kHandCapacity; ++i) rec[i] = rate(handAt(legal, i));
    const int best = bestCard(rec, fallback);
    // Choosing has a lasting effect: once the seat has shown its party, revealRankOf returns 0 for
    // it and the party-related changes to the trump cost in rate() stop.
    if (!solo_ && rec[best].revealRank > 0) region().partyView[s_].revealed = 1;
    return best;
  }

 private:
  int nextSeat(int seat) const override { return doppelkopfNextSeat(seat, 1); }
  int higherUnknown(TCard c) const override { return countHigherUnknown(k_, c); }

  float chanceFor(int w, TCard W, TCard L) {
    const TDoppelkopfRegion& r = region();
    float p = partyPlayChance(w, W, L);
    if (doppelkopfHochzeitOpen() && r.seats[0].hochzeitSeat == gs().akspieler) p = 1.0f;
    return std::clamp(noisy(p), 0.0f, 1.0f);
  }

  // Says whether a card would show the seat as Re. This counts only outside solos, for a Re seat
  // whose party is neither public nor already shown by it. A queen of clubs gives 1, or 2 while no
  // Re has been shown. A ten or an ace counts only if the known partner is nearly sure to take the
  // trick.
  int32_t revealRankOf(TCard c, const THand& T, int w, TCard wc, TCard ld) {
    const TDoppelkopfRegion& r = region();
    if (solo_) return 0;
    const bool publicParty = doppelkopfBelief0(s_, 0) != kPartyUnknown;
    const bool re = beliefOf(r.partyView[s_], s_) == kPartyDeclarer;
    if (r.partyView[s_].revealed || !re || publicParty) return 0;
    if (doppelkopfIsQueenOfClubs(c)) return doppelkopfNoReShown() ? 2 : 1;
    if (c.t != rkTen && c.t != rkAce) return 0;
    const int p = k_.partnerKnown, g = k_.trickCount;
    bool partnerTakes = false;
    if (p > 0) {
      const bool ldTrump = doppelkopfIsTrump(ld), wcTrump = doppelkopfIsTrump(wc);
      if (g == 3) {
        partnerTakes = w == p;
      } else if (k_.partnerKnownLast) {
        // For a partner still to play, the partner must be able to beat the winning card, and if a
        // side suit was trumped, also be void in that suit. With one card down, a chance above 0.2
        // that the next seat interferes cancels the sign.
        float h = ldTrump || !wcTrump ? k_.chanceAbove(p, wc) : k_.chanceVoid(p, cls(ld)) * k_.chanceAbove(p, wc);
        if (g == 1) {
          if (ldTrump || !wcTrump) {
            if (k_.chanceAbove(next_, wc) > 0.2f) h = 0;
          } else if (k_.chanceVoid(next_, cls(ld)) > 0.2f || k_.chanceAbove(next_, ld) > 0.2f) {
            h = 0;
          }
        }
        partnerTakes = h > 0.8f;
      } else if (w == p) {
        // The partner already wins by trumping a side suit. The trick counts as safe with the
        // partner if the seats still to play very likely have to follow suit, or if no uncertain
        // card of the same class is higher.
        if (!ldTrump && wcTrump) {
          float h = k_.chanceHolds(next_, cls(ld));
          if (g == 1) h *= k_.chanceHolds(across_, cls(ld));
          partnerTakes = h > 0.8f;
        }
        if (wcTrump && k_.higherSameClass(wc, k_.work.uncertainCards).anz == 0) partnerTakes = true;
      }
    }
    (void)T;
    if (!partnerTakes) return 0;
    const THand& legal = k_.legal;
    // Giving points is a sign only when it was a choice. With just one or two legal cards, all
    // tens or aces, the seat has to give them and shows nothing.
    bool other = legal.anz >= 3;
    for (int i = 1; i <= legal.anz && !other; ++i) {
      const TCard o = handAt(legal, i);
      if (o.t != rkTen && o.t != rkAce) other = true;
    }
    return other ? c.t : 0;
  }

  // Chance that seat x adds a fox to the trick. If not forced, holding it is enough on a trump
  // lead, while a side suit lead also requires x to be void in it. If forced, x must have no other
  // trump above or below it, or on a side suit lead the fox must be its last card.
  float foxChance(int x, int ledClass, bool forced) const {
    const TCard fox = makecard(rkAce, 4);
    TAiCriterion k;
    k.kind = 5;
    k.above = parties().orderValue(fox);
    k.reference = fox;
    if (!forced) {
      k.alsoVoidIn = ledClass == kClassTrump ? -1 : ledClass;
      return k_.holdChance(x, k, 1);
    }
    k.alsoVoidIn = -1;
    if (ledClass == kClassTrump)
      return k_.holdChance(x, k, 1) * (1.0f - k_.chanceAbove(x, fox)) * (1.0f - k_.chanceBelow(x, fox));
    return doppelkopfSeatHand(x).anz == 1 ? k_.holdChance(x, k, 1) : 0.0f;
  }

  int32_t foxValueOf(float q, const THand& T, int w, TCard ld) {
    if (!doppelkopfFoxRule()) return 0;
    const int g = k_.trickCount, lc = cls(ld);
    float l = 0.0f;
    if (g == 3) {
      for (int i = 1; i <= T.anz; ++i) l = doppelkopfIsFox(handAt(T, i)) ? 1.0f : l;
    } else if (g == 2) {
      // Tries the trick with a fox from the next seat, to see whether the fox itself would win.
      // That decides whether this seat would give it freely or only when forced.
      THand withFox = T;
      TCard fox = makecard(rkAce, 4);
      fox.nr = static_cast<uint16_t>(next_);
      handaddk(withFox, fox);
      const bool foxWins = doppelkopfTrickWinner(withFox) == next_;
      if (sureSide(w)) l = next_ == k_.partnerBelieved || foxWins ? foxChance(next_, lc, false) : foxChance(next_, lc, true);
      else l = next_ == k_.partnerBelieved && !foxWins ? foxChance(next_, lc, true) : foxChance(next_, lc, false);
    } else if (g == 1) {
      const int leader = handAt(region().trickList, 1).nr;
      if (sureSide(leader)) {
        // Chance that at least one of the two seats adds a fox: 0.3 and 0.2 give 1 - 0.7 * 0.8 =
        // 0.44.
        l = 1.0f - (1.0f - foxChance(next_, lc, true)) * (1.0f - foxChance(across_, lc, true));
      } else {
        const int a = sureSide(across_) ? across_ : next_, b = a == across_ ? next_ : across_;
        if (sureSide(w)) l = 1.0f - (1.0f - foxChance(a, lc, false)) * (1.0f - foxChance(b, lc, true));
        else l = 1.0f - (1.0f - foxChance(a, lc, true)) * (1.0f - foxChance(b, lc, false));
      }
    }
    // The result runs from -100 to 100 and is 0 for an even trick. A winning chance of 0.9 and a
    // fox chance of 0.5 give 40.
    return roundHalfEven((q - 0.5f) * l * 200.0f);
  }

  // Values the chance that the trick reaches the 40 points of a Doppelkopf, positive when the own
  // side is likely to win it and negative when the other side is. Chances from 0.4 to 0.6 count as
  // open and give 0. Three cards must already hold 30 points and two cards 20, or the rest cannot
  // fill it up.
  int32_t doppelkopfValueOf(float q, const THand& T, TCard ld) {
    const TDoppelkopfRegion& r = region();
    if (!doppelkopfDoppelkopfRule()) return 0;
    if (doppelkopfHochzeitOpen() && r.seats[0].hochzeitSeat != gs().akspieler) return roundHalfEven(q * 100);
    const bool ldTrump = doppelkopfIsTrump(ld);
    const TCard G = ldTrump ? makecard(rkQueen, 1) : makecard(rkKing, ld.f);
    const TCard H = ldTrump ? makecard(rkTen, 3) : makecard(rkTen, ld.f);
    const int P = doppelkopfHandPoints(T), g = k_.trickCount, p = k_.partnerBelieved;
    auto above = [&](int x, TCard c) { return k_.chanceAbove(x, c); };
    // above() asks whether a seat can add a high card, kk() whether it can and has nothing lower
    // to play instead. A seat on the side likely to win is rated with above(), an opponent of that
    // side with kk(). With q = 0.8, 30 points and a chance of 0.5 the value is 40.
    auto kk = [&](int x) { return above(x, G) * (1.0f - k_.chanceBelow(x, H)); };
    const bool lastFlag = k_.partnerKnownLast || k_.partnerBelievedLast;
    const int before = doppelkopfPrevSeat(s_, 1);
    if (q < 0.4f) {
      if (P >= 40) return roundHalfEven(-(1.0f - q) * 100);
      float h = 0;
      if (g == 2 && P >= 30) h = lastFlag ? kk(next_) : above(next_, G);
      else if (g == 1 && P >= 20)
        h = p == before ? above(next_, G) * above(across_, G) : p == next_ ? above(across_, G) * kk(next_) : p == across_ ? above(next_, G) * kk(across_) : 0;
      else return 0;
      return roundHalfEven(-h * 100 * (1.0f - q));
    }
    if (q > 0.6f) {
      if (P >= 40) return roundHalfEven(q * 100);
      float h = 0;
      if (g == 2 && P >= 30) h = lastFlag ? above(next_, G) : kk(next_);
      else if (g == 1 && P >= 20)
        h = p == before ? kk(next_) * kk(across_) : p == across_ ? above(across_, G) * kk(next_) : p == next_ ? above(next_, G) * kk(across_) : 0;
      else return 0;
      return roundHalfEven(h * 100 * q);
    }
    return 0;
  }

  CardRecord rate(TCard card) {
    const TDoppelkopfRegion& r = region();
    TCard c = card;
    // The card carries its seat in nr, which the trick winner is read from. The trick is copied,
    // so rating a card leaves the table unchanged.
    c.nr = static_cast<uint16_t>(s_);
    THand T = r.trickList;
    handaddk(T, c);
    const int w = doppelkopfTrickWinner(T);
    const TCard wc = doppelkopfWinningCard(T);
    const TCard ld = handAt(T, 1);
    CardRecord rec;
    const float q = rec.chance = chanceFor(w, wc, ld);
    rec.revealRank = revealRankOf(c, T, w, wc, ld);
    rec.foxValue = foxValueOf(q, T, w, ld);
    rec.doppelkopfValue = doppelkopfValueOf(q, T, ld);
    rec.stake = static_cast<float>(doppelkopfHandPoints(T));
    // Cards still to come count with 85 percent of the average unknown card. With one card down
    // and an average of 5, this adds 2 * 0.85 * 5 = 8.5.
    if (k_.trickCount < 3) rec.stake += float(3 - k_.trickCount) * 0.85f * k_.averageUnknownPoints();
    if (doppelkopfIsTrump(c)) {
      const int n = countHigherUnknown(k_, c);
      rec.trumpCost = trumpCostOf(n);
    }
    if (doppelkopfIsDulle(c)) rec.trumpCost += 40;
    if (!solo_ && r.gameType == dgNormal && !r.partyView[s_].revealed) {
      if (doppelkopfIsDulle(c)) rec.trumpCost += 20;
      if (doppelkopfIsQueenOfClubs(c)) rec.trumpCost -= 20;
    }
    if (r.trickList.anz > 0 && q > 0.85f) {
      const int cur = doppelkopfTrickWinner(r.trickList);
      // The own side already holds the trick and will very likely keep it, so a high trump spent
      // here costs three times as much.
      if (doppelkopfParteievt(cur, gs().akspieler) == doppelkopfParteievt(gs().akspieler, gs().akspieler))
        rec.trumpCost *= 3;
    }
    rec.beatenPoints = beatenPointsOf(c);
    return rec;
  }

  int bestCard(const CardRecord* rec, int fallback) {
    return bestScored(fallback, [&](int i) {
      const CardRecord& x = rec[i];
      const float q = x.chance, pts = x.stake;
      // Expected gain minus expected loss, in tenths of a point: q = 0.8 with 20 points gives 160
      // - 40 = 120.
      int64_t score = roundHalfEven(10.0f * q * pts) - roundHalfEven(10.0f * (1.0f - q) * pts);
      if (x.revealRank >= 2) score += roundHalfEven(220.0f * q + 120.0f);
      else if (x.revealRank == 1 && q > 0.3f) score += roundHalfEven(100.0f * q + 80.0f);
      const int64_t f = int64_t(x.foxValue) + x.doppelkopfValue;
      // Special points weigh four times as much once they are clearly for or against the card: 50
      // adds 250, but 51 adds 1020.
      score += f > 50 || f < -50 ? 20 * f : 5 * f;
      score -= q > 0.5f ? roundHalfEven(2.0f * x.trumpCost) : roundHalfEven(x.trumpCost);
      score += beatenScore(q, pts, x.beatenPoints);
      if (skill_ <= 2) score += trickRandomBelow(70) - 35;
      return score;
    });
  }

  // ---- Leading ----
  int leadSoloist() override {
    const THand& l = k_.legal;
    const THand& unknown = k_.work.unknownCards;
    const int type = region().gameType;
    int S = sureWinners();
    // When the sure winners match at least half of the unknown trumps, S is set to 5. That
    // switches off the bonuses below for leading a card that one or two unknown cards can still
    // beat.
    if (k_.countClass(unknown, kClassTrump) / 2 <= S) S = 5;
    int best = 0, bestV = 0;
    for (int i = 1; i <= l.anz; ++i) {
      const TCard c = handAt(l, i);
      const int above = doppelkopfCountHigher(c, unknown);
      int v = prlwert(c);
      if (doppelkopfIsTrump(c) && (c.t == rkJack || c.t == rkQueen || doppelkopfIsDulle(c))) v += 1;
      if (type >= dgClubsSolo && type <= dgDiamondsSolo && doppelkopfIsTrump(c) && above > 0) {
        if (c.t == rkTen && !doppelkopfIsDulle(c)) v -= 5;
        if (c.t == rkAce) v -= 6;
      }
      if (S < 3 && above == 1) v += 2;
      if (S < 3 && above == 2) v += 1;
      if (v > bestV) bestV = v, best = i;
    }
    // bestV starts at 0, so a card reduced to 0 or less is never picked. If no card scores above
    // that, the cheapest lead is taken.
    return best == 0 ? leadCheapest(true) : lastAlike(best);
  }
};

// Evidence that seat a plays for the party, in every other seat's view.
void partyHint(int a, int32_t party, int weight) {
  TDoppelkopfRegion& r = region();
  const int32_t other = party == kPartyDeclarer ? kPartyOther : kPartyDeclarer;
  for (int i = 1; i <= 4; ++i) {
    if (i == a) continue;
    // Evidence is kept relative to the viewer: it rises when the viewer's own party is the hinted
    // one and falls when it is the other. A negative weight turns the hint round. Each viewer must
    // know its own party, or the message box appears.
    const int32_t own = doppelkopfParteievt(i, i);
    if (own == party) evidenceOf(r.partyView[i], a, i) += weight;
    else if (own == other) evidenceOf(r.partyView[i], a, i) -= weight;
    else
      messageBox("ACHTUNG! Logikfehler: partei_evt[" + std::to_string(i) + "," + std::to_string(i) +
                 "]=" + std::to_string(own));
  }
}

// What a card shows in Doppelkopf beyond the points given to a trick.
void doppelkopfGuessRules(int a, TCard c) {
  // The card must not lie in trickList yet, because the trick before and after it are compared.
  // While a Hochzeit is open nothing is inferred.
  TDoppelkopfRegion& r = region();
  if (doppelkopfHochzeitOpen() || a < 1 || a > 4) return;
  const THand& before = r.trickList;
  THand T = before;
  TCard played = c;
  played.nr = static_cast<uint16_t>(a);
  handaddk(T, played);
  const TCard led = handAt(T, 1);
  const bool open = doppelkopfBelief0(a, 0) == kPartyUnknown;
  const int cc = knowledge().cardClass(c), lc = knowledge().cardClass(led);
  if (open && doppelkopfNoReShown() && cc != lc && !doppelkopfIsQueenOfClubs(c) && !doppelkopfIsFox(c))
    partyHint(a, kPartyOther, 100);
  if (before.anz == 0) return;
  const TCard bestNow = doppelkopfWinningCard(T), bestBefore = doppelkopfWinningCard(before);
  if (doppelkopfIsDulle(bestNow)) {
    if (doppelkopfIsQueenOfClubs(bestBefore)) partyHint(a, kPartyOther, 100);
    else if (doppelkopfNoReShown() && open) partyHint(a, kPartyOther, 60);
  }
  if (doppelkopfIsQueenOfClubs(bestBefore) && open && doppelkopfIsDulle(bestNow) && doppelkopfTrickWinner(T) == a) {
    const int w0 = doppelkopfTrickWinner(before);
    for (int j = 1; j <= 4; ++j) {
      if (j == a) continue;
      int weight = doppelkopfBelief0(w0, 0) != kPartyUnknown ? 60 : 0;
      if (weight == 0) continue;
      // The shared knowledge is rebuilt for each viewer j, so after this loop it no longer belongs
      // to the earlier seat. Each view that finds the play telling adds its own hint, which goes
      // against the party of the seat whose queen was beaten.
      knowledge().build(j);
      if (knowledge().chanceFewerPoints(a, c, cc) < 0.6f) continue;
      const int32_t party = doppelkopfParteievt(w0, j);
      if (party == kPartyDeclarer || party == kPartyOther) partyHint(a, party, -weight);
    }
  }
}

}  // namespace

// Expects the knowledge to be built for the seat on turn. An empty card comes back when there is
// no legal one.
TCard doppelkopfChooseCard() {
  TTrickKnowledge& k = knowledge();
  CardChooser chooser(k);
  const int i = chooser.choose();
  return i >= 1 && i <= k.legal.anz ? handAt(k.legal, i) : TCard{};
}

// ---- The memory after a card -------------------------------------------------------------------

void doppelkopfApplyDecision(uint8_t kind, int /*a*/, int b) {
  TCard card{};
  // The general lessons come first and supply the card; the Doppelkopf signs follow only if a card
  // was really played. The player is taken from akspieler, so this must run before the turn passes
  // on.
  if (trickLearnFromCard(knowledge(), kind, b, card)) doppelkopfGuessRules(gs().akspieler, card);
}

// ---- The move --------------------------------------------------------------------------------------

void doppelkopfComputerMove() {
  TGameState& g = gs();
  TDoppelkopfRegion& r = region();
  const TQuestionBlock& q = g.q;
  const int s = std::clamp<int>(g.akspieler, 1, 4);
  TDoppelkopfSeat& rec = r.seats[s];
  // A wanted announcement goes before the card, and the move ends there. In the announcing phase
  // an answer is given in any case: entry 1 to announce, otherwise entry 2, or the last entry if
  // there are fewer.
  if (q.playAllowed || g.phase == kDoppelkopfAnnouncing) {
    const bool wants = doppelkopfWantsToAnnounce(s);
    if (q.answerAllowed && q.optionCount > 0 && wants && doppelkopfCanAnnounce(s)) {
      trickAnswerEntry(1);
      return;
    }
    if (g.phase == kDoppelkopfAnnouncing) {
      trickAnswerEntry(wants ? 1 : std::min<int>(2, q.optionCount));
      return;
    }
    // Learning from earlier cards may have left the knowledge built for another seat, so it is
    // built anew before a card is chosen.
    knowledge().build(0);
    trickLayChosenCard(r.playable, doppelkopfChooseCard(), "doppelkopfComputerMove");
    return;
  }
  if (q.answerAllowed && q.optionCount > 0) {
    int entry = 0;
    const bool bothQueens = doppelkopfHoldsBothQueens(s);
    switch (q.question) {
      case kDkAskHealth:
        // The health question is where the hand is evaluated. The reservation and solo questions
        // reuse the stored soloWish, so they rely on this one having been answered first.
        doppelkopfEvaluateHand(s);
        piletohand(pileAt(s));
        entry = trickEntryOfCode(rec.soloWish > 0 || bothQueens ? kDkVorbehalt : kDkGesund);
        break;
      case kDkAskReservation:
        // A wished solo goes before a Hochzeit, even with both queens of clubs in hand.
        entry = trickEntryOfCode(rec.soloWish > 0 ? kDkSolo : bothQueens ? kDkHochzeit : kDkSolo);
        break;
      case kDkAskSolo: entry = trickEntryOfCode(rec.soloWish); break;
      default: break;
    }
    trickAnswerOrFirst(entry, s, "doppelkopfComputerMove");
  }
}
