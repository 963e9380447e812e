#include "games/poker/pokerwkt.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/statistics.h"
#include "games/poker/pokereval.h"

namespace {

// Cards as pokerCardBit positions: 16 x (suit - 1) + (rank - 1), rank 1 Two .. 13 Ace.
struct Cards {
  uint8_t c[52];
  int n = 0;
  void add(uint8_t x) { c[n++] = x; }
  int find(int rank, int suit) const {  // first match; rank or suit 0 = any
    for (int i = 0; i < n; ++i)
      if ((rank == 0 || rankOf(c[i]) == rank) && (suit == 0 || suitOf(c[i]) == suit)) return i;
    return -1;
  }
  bool has(uint8_t x) const {
    for (int i = 0; i < n; ++i)
      if (c[i] == x) return true;
    return false;
  }
  void removeAt(int i) {
    for (int j = i + 1; j < n; ++j) c[j - 1] = c[j];
    --n;
  }
  void remove(uint8_t x) {
    for (int i = 0; i < n; ++i)
      if (c[i] == x) return removeAt(i);
  }
  int count(int rank, int suit) const {
    int k = 0;
    for (int i = 0; i < n; ++i)
      if ((rank == 0 || rankOf(c[i]) == rank) && (suit == 0 || suitOf(c[i]) == suit)) ++k;
    return k;
  }
  uint64_t mask() const {
    uint64_t m = 0;
    for (int i = 0; i < n; ++i) m |= uint64_t{1} << c[i];
    return m;
  }
  static int rankOf(uint8_t x) { return x % 16 + 1; }
  static int suitOf(uint8_t x) { return x / 16 + 1; }
};

// The card positions of a rank and suit; rank or suit 0 = any.
uint64_t matching(int rank, int suit) {
  uint64_t s = rank == 0 ? 0x1FFF1FFF1FFF1FFFull : 0x0001000100010001ull << (rank - 1);
  if (suit != 0) s &= uint64_t{0xFFFF} << (16 * (suit - 1));
  return s;
}

// The unseen cards: always kept in ascending position order, so a bit set
// answers "the first of these" with its lowest bit, and the counts the
// engines ask for candidate after candidate with a population count.
struct Unseen {
  uint64_t m = 0;
  int n() const { return std::popcount(m); }
  int find(int rank, int suit) const {  // lowest match; -1 when none
    const uint64_t hit = m & matching(rank, suit);
    return hit ? std::countr_zero(hit) : -1;
  }
  int count(int rank, int suit) const { return std::popcount(m & matching(rank, suit)); }
  void remove(uint8_t x) { m &= ~(uint64_t{1} << x); }
  // Each card, lowest position first, until `each` answers false.
  template <class F>
  void forEach(F&& each) const {
    for (uint64_t b = m; b; b &= b - 1)
      if (!each(static_cast<uint8_t>(std::countr_zero(b)))) return;
  }
};

constexpr int kAce = 13, kTwo = 1;

uint8_t indexOf(const TCard& c) { return static_cast<uint8_t>(16 * (c.f - 1) + pokerRank(c.t) - 1); }

// Poker rank 1..13 back to the game's rank code.
int rankCodeOf(int rank) {
  for (int code = 1; code <= 13; ++code)
    if (pokerRank(code) == rank) return code;
  return 0;
}

void sortHighToLow(Cards& k) {
  std::stable_sort(k.c, k.c + k.n, [](uint8_t a, uint8_t b) { return Cards::rankOf(a) > Cards::rankOf(b); });
}

float clamp01(float p) { return std::isfinite(p) ? std::clamp(p, 0.0f, 1.0f) : 0.0f; }

// Hypergeometric chance of at least k good among m draws from t, with the good
// count gFirst for the first two draws and g after them.
float atLeast(float gFirst, float g, int t, int m, int k) {
  if (m < k || k < 0) return 0;
  if (t <= 0) return k == 0 ? 1.0f : 0.0f;
  double sum = 0;
  for (int j = k; j <= m; ++j) {
    // One fixed order: j good cards first, then m - j others.
    double pr = 1;
    for (int i = 0; i < m && pr > 0; ++i) {
      const double gg = i < 2 ? gFirst : g;
      const int goodDrawn = std::min(i, j);
      const int otherDrawn = i - goodDrawn;
      const double left = t - i;
      if (left <= 0) {
        pr = 0;
        break;
      }
      pr *= i < j ? std::max(0.0, gg - goodDrawn) / left : std::max(0.0, t - gg - otherDrawn) / left;
    }
    double choose = 1;
    for (int i = 1; i <= j; ++i) choose = choose * (m - j + i) / i;
    sum += choose * pr;
  }
  return clamp01(static_cast<float>(sum));
}

float anyOf(float gFirst, float g, int t, int m) {
  if (m <= 0 || t <= 0) return 0;
  if (m == 1) return clamp01(gFirst / t);
  double none = 1;
  for (int i = 0; i < m; ++i) {
    const double gg = i < 2 ? gFirst : g;
    none *= t - i > 0 ? std::max(0.0, t - gg - i) / (t - i) : 0.0;
  }
  return clamp01(static_cast<float>(1 - none));
}

float anyOfPair(float g1, float g2, float g, float gg2, int t, int m) {
  if (t < 2 || m < 2) return 0;
  const float r = (g1 / t) * (g2 / (t - 1));
  if (m == 2) return clamp01(r);
  return clamp01((anyOf(g1, g, t, m) * anyOf(g2, gg2, t - 1, m - 1) + r) / 2);
}

// Per-candidate state shared by both engines.
struct Engine {
  const Cards* known = nullptr;  // remaining known cards, high to low
  const Cards* board = nullptr;  // the board as this view sees it
  Unseen* unseen = nullptr;      // shared by the whole loop
  int draws = 0;
  int boardToCome = 0;
  bool tie = false;
  uint64_t reference = 0;        // the hand to beat with the tie flag
  bool withOpponents = false;
  bool second = false;           // the two-count engine
  bool opponentView = false;
  const TAnalyticOptions* o = nullptr;
};

TCategoryResult runEngine(const Engine& e, int category);

// Chance that no opponent does better than the seat's hand, per player count.
void opponentsBelow(const Engine& seat, const Unseen& unseen, const Cards& board, uint64_t hand, int category,
                    float out[2]) {
  Unseen u = unseen;
  Cards known = board;
  sortHighToLow(known);
  Engine e;
  e.known = &known;
  e.board = &board;
  e.unseen = &u;
  e.boardToCome = 5 - board.n;
  e.draws = 2 + e.boardToCome;
  e.reference = hand;
  e.second = seat.second;
  e.opponentView = true;
  e.o = seat.o;
  float v[2] = {1, 1};
  out[0] = out[1] = 1;
  for (int d = 10; d >= std::max(1, category); --d) {
    e.tie = d == category;
    const float pd = runEngine(e, d).pCat;
    for (int i = 0; i < seat.o->counts; ++i) {
      // The player count includes the seat itself: only the others are opponents.
      const int a = seat.o->players[i] - 1;
      const float p = a >= 2 ? 1 - std::pow(1 - pd, static_cast<float>(a)) : pd;
      out[i] -= p * v[i];
      v[i] -= v[i] * p;
    }
  }
  out[0] = clamp01(out[0]);
  out[1] = clamp01(out[1]);
}

TCategoryResult runEngine(const Engine& e, int category) {
  TCategoryResult r;
  TPokerHandShape shape;
  pokerHandShape(category, shape);
  const int n = shape.cardCount;
  const Unseen& U = *e.unseen;
  const int referenceValue = static_cast<int>(e.tie ? pokerMaskValue(e.reference) : 0);

  int wantRank[5], wantSuit[5];
  const uint64_t knownCards = e.known->mask();
  // Whether the candidate's cards can be had at all, by counting alone: the
  // wanted cards of one candidate are alike (one rank, one suit) or distinct,
  // so which matching card a want takes does not change the count. Most
  // candidates fail here, before the cards are searched in their order.
  auto reachable = [&]() {
    uint64_t k = knownCards, u = U.m;
    int draws = e.draws;
    for (int i = 0; i < n; ++i) {
      const uint64_t want = matching(wantRank[i], wantSuit[i]);
      if (const uint64_t hit = k & want) {
        k &= ~(hit & (~hit + 1));  // the lowest matching card is used
        continue;
      }
      const uint64_t hit = u & want;
      if (draws-- <= 0 || !hit) return false;
      u &= ~(hit & (~hit + 1));
    }
    return true;
  };
  // Cards of each rank among the known and the unseen ones: a candidate that
  // wants ranks alone is reachable when the unseen cards and the draws cover
  // what the known ones lack, which the counts answer without a search.
  int knownOfRank[kAce + 1] = {}, unseenOfRank[kAce + 1] = {};
  const bool byRank = category != phcRoyalFlush && category != phcStraightFlush && category != phcStraight &&
                      category != phcFlush;
  if (byRank) {
    for (int i = 0; i < e.known->n; ++i) ++knownOfRank[Cards::rankOf(e.known->c[i])];
    for (int rank = kTwo; rank <= kAce; ++rank) {
      // The rank's four bits gathered into the top 16 bits by one multiply.
      constexpr uint64_t lanes = 0x0001000100010001ull;
      unseenOfRank[rank] = static_cast<int>(((U.m >> (rank - 1)) & lanes) * lanes >> 48);
    }
  }
  // Two groups: c1 cards of rank r1, c2 of another rank r2 (c2 0 for none).
  auto ranksReachable = [&](int r1, int c1, int r2, int c2) {
    const int need1 = std::max(0, c1 - knownOfRank[r1]), need2 = c2 > 0 ? std::max(0, c2 - knownOfRank[r2]) : 0;
    return need1 <= unseenOfRank[r1] && need2 <= unseenOfRank[r2] && need1 + need2 <= e.draws;
  };
  auto tryCandidate = [&](bool counted = false) {
    if (!counted && !reachable()) return;
    Cards kn = *e.known;
    uint64_t inKnown = knownCards;
    Unseen u = U;
    Cards T, N;
    int draws = e.draws;
    for (int i = 0; i < n; ++i) {
      // Most wanted cards are not among the few known ones: the bit set says
      // so before the list is searched for the first that is.
      const int at = inKnown & matching(wantRank[i], wantSuit[i]) ? kn.find(wantRank[i], wantSuit[i]) : -1;
      if (at >= 0) {
        inKnown &= ~(uint64_t{1} << kn.c[at]);
        T.add(kn.c[at]);
        kn.removeAt(at);
        continue;
      }
      if (draws <= 0) return;
      const int atU = u.find(wantRank[i], wantSuit[i]);
      if (atU < 0) return;
      const uint8_t x = static_cast<uint8_t>(atU);
      T.add(x);
      N.add(x);
      u.remove(x);
      --draws;
    }
    if (category == phcRoyalFlush && T.find(kAce, 0) < 0) return;

    // Completion chance.
    const int t = U.n(), D = e.draws;
    float x = 1;
    if (e.second && e.opponentView && e.o->weightRow >= 1 && e.o->weightRow <= 3 && N.n > 0) {
      // As opponentHoleWeight on the needed cards, without building a hand.
      float sum = 0;
      for (int i = 0; i < N.n; ++i) sum += pokerCounter().factor(e.o->weightRow, rankCodeOf(Cards::rankOf(N.c[i])));
      x = 0.8f * (sum / N.n) + 0.2f;
    }
    auto least = [&](int g, int k) { return atLeast(g * x, static_cast<float>(g), t, D, k); };
    auto any = [&](int g) { return anyOf(g * x, static_cast<float>(g), t, D); };
    float p = 1;
    if (N.n > 0) {
      const int firstRank = Cards::rankOf(N.c[0]);
      switch (category) {
        case phcRoyalFlush:
        case phcStraightFlush: p = N.n == 1 ? any(1) : least(N.n, N.n); break;
        case phcFlush: {
          const int g = U.count(0, wantSuit[0]);
          p = N.n == 1 ? any(g) : least(g, N.n);
          break;
        }
        case phcStraight: {
          const int g = U.count(firstRank, 0);
          p = N.n == 1 ? any(g) : least(g, N.n);
          break;
        }
        case phcFourOfAKind:
        case phcThreeOfAKind:
        case phcPair: p = least(U.count(wantRank[0], 0), N.n); break;
        case phcFullHouse:
        case phcTwoPairs:
          if (N.n == 1) {
            p = least(U.count(firstRank, 0), 1);
          } else if (N.n == 2 && Cards::rankOf(N.c[1]) == firstRank) {
            p = least(U.count(firstRank, 0), 2);
          } else if (N.n == 2) {
            const int g1 = U.count(firstRank, 0), g2 = U.count(Cards::rankOf(N.c[1]), 0);
            p = anyOfPair(g1 * x, g2 * x, static_cast<float>(g1), static_cast<float>(g2), t, D);
          } else {
            p = 0;
          }
          break;
        default: p = 1; break;
      }
    }
    if (N.n == 1) {
      e.unseen->remove(N.c[0]);  // later candidates and categories cannot use it again
      --unseenOfRank[Cards::rankOf(N.c[0])];
    }
    p = std::min(clamp01(p), 1 - r.pCat);
    if (p <= 0) return;

    // The five-card hand: the candidate, the other known cards, then unseen ones.
    Cards F = T;
    for (int i = 0; i < kn.n && F.n < 5; ++i) F.add(kn.c[i]);
    if (F.n < 5) u.forEach([&F](uint8_t y) {
      F.add(y);
      return F.n < 5;
    });

    if (!e.tie) {
      r.pCat += p;
    } else if (category == phcFlush && N.n > 0) {
      int variants = 1, beats = static_cast<int>(pokerMaskValue(T.mask())) > referenceValue ? 1 : 0;
      const uint64_t rest = T.mask() & ~(uint64_t{1} << N.c[0]);
      U.forEach([&](uint8_t y) {
        if (Cards::suitOf(y) != wantSuit[0] || N.has(y)) return true;
        ++variants;
        if (static_cast<int>(pokerMaskValue(rest | uint64_t{1} << y)) > referenceValue) ++beats;
        return true;
      });
      r.pCat += p * beats / variants;
    } else if (category != phcFlush && T.n < 5 && (T.mask() & ~e.reference) == 0) {
      // Same cards as the seat's: only a higher side card beats it.
      int highest = 0;
      for (int b = 0; b < 64; ++b)
        if ((e.reference >> b & 1) && !(T.mask() >> b & 1)) highest = std::max(highest, Cards::rankOf(static_cast<uint8_t>(b)));
      int above = 0;
      U.forEach([&](uint8_t y) {
        above += Cards::rankOf(y) > highest ? 1 : 0;
        return true;
      });
      if (U.n() > 0) r.pCat += p * above / U.n();
    } else if (static_cast<int>(pokerMaskValue(F.mask())) > referenceValue) {
      r.pCat += p;
    }

    if (e.withOpponents && !(e.second && p <= 1e-7f)) {
      Cards seen = *e.board;
      Unseen rest = *e.unseen;
      for (int i = 0; i < N.n; ++i) {
        seen.add(N.c[i]);
        rest.remove(N.c[i]);
      }
      float q[2];
      opponentsBelow(e, rest, seen, F.mask(), pokerValueCategory(pokerMaskValue(T.mask())), q);
      for (int i = 0; i < 2; ++i) r.pWin[i] += q[i] * p;
    }
  };

  auto sequenceFrom = [&](int top, int suit) {
    int rank = top;
    for (int i = 0; i < 5; ++i) {
      if (rank == 0) return false;
      wantRank[i] = rank;
      wantSuit[i] = suit;
      if (rank == kAce && i > 0) rank = 0;  // the low ace ends the run
      else if (rank == kTwo) rank = category != phcRoyalFlush && pokerWheelAllowed() ? kAce : 0;
      else --rank;
    }
    return true;
  };
  int knownOfSuit[5] = {};
  for (int i = 0; i < e.known->n; ++i) ++knownOfSuit[Cards::suitOf(e.known->c[i])];
  auto flushPossible = [&](int suit) { return knownOfSuit[suit] + e.draws > 4; };

  switch (category) {
    case phcRoyalFlush:
    case phcStraightFlush:
      // A royal flush runs from the Ace: a lower run never holds one (no low
      // Ace here) and would be passed over once found.
      for (int top = kAce; top >= (category == phcRoyalFlush ? kAce : kTwo); --top)
        for (int suit = 1; suit <= 4; ++suit)
          if (flushPossible(suit) && sequenceFrom(top, suit)) tryCandidate();
      break;
    case phcStraight:
      for (int top = kAce; top >= kTwo; --top)
        if (sequenceFrom(top, 0)) tryCandidate();
      break;
    case phcFlush:
      for (int suit = 1; suit <= 4; ++suit) {
        if (!flushPossible(suit)) continue;
        std::fill(wantRank, wantRank + 5, 0);
        std::fill(wantSuit, wantSuit + 5, suit);
        tryCandidate();
      }
      break;
    case phcTwoPairs:
    case phcFullHouse:
      // Any suit: set once, since each candidate changes only its ranks.
      std::fill(wantSuit, wantSuit + 5, 0);
      for (int r1 = kAce; r1 >= kTwo + 1; --r1) {
        // No second rank helps a first group that cannot be had.
        if (!ranksReachable(r1, shape.firstSize, 0, 0)) continue;
        for (int r2 = category == phcTwoPairs ? r1 - 1 : kAce; r2 >= kTwo; --r2) {
          if (r2 == r1 || !ranksReachable(r1, shape.firstSize, r2, shape.secondSize)) continue;
          for (int i = 0; i < n; ++i) wantRank[i] = i < shape.firstSize ? r1 : r2;
          tryCandidate(true);
        }
      }
      break;
    default:
      std::fill(wantSuit, wantSuit + 5, 0);
      for (int rank = kAce; rank >= kTwo; --rank) {
        if (!ranksReachable(rank, n, 0, 0)) continue;
        for (int i = 0; i < n; ++i) wantRank[i] = rank;
        tryCandidate(true);
      }
      break;
  }
  return r;
}

}  // namespace

float drawAtLeast(int g, int t, int m, int k) { return atLeast(static_cast<float>(g), static_cast<float>(g), t, m, k); }
float drawAnyOf(int g, int t, int m) { return anyOf(static_cast<float>(g), static_cast<float>(g), t, m); }
float drawAnyOf(int g, int t, int m, bool pair, int g2) {
  if (!pair) return drawAnyOf(g, t, m);
  return anyOfPair(static_cast<float>(g), static_cast<float>(g2), static_cast<float>(g), static_cast<float>(g2), t, m);
}
float drawAtLeastWeighted(int g, int t, int m, int k, float x) { return atLeast(g * x, static_cast<float>(g), t, m, k); }
float drawAnyOfWeighted(int g, int t, int m, float x) { return anyOf(g * x, static_cast<float>(g), t, m); }
float drawAnyOfWeighted(int g, int t, int m, bool pair, int g2, float x) {
  if (!pair) return drawAnyOfWeighted(g, t, m, x);
  return anyOfPair(g * x, g2 * x, static_cast<float>(g), static_cast<float>(g2), t, m);
}

THand64 fullDeck52() {
  THand64 deck;
  static constexpr int kCodes[13] = {9, 10, 11, 12, 13, 1, 2, 3, 4, 5, 6, 7, 8};  // Two .. Ace
  for (int suit = 1; suit <= 4; ++suit)
    for (int code : kCodes) handAt(deck, ++deck.anz) = TCard{static_cast<uint8_t>(code), static_cast<uint8_t>(suit), 0};
  return deck;
}

bool flushStillPossible(const THand64& known, int suit, int draws) {
  int k = draws;
  for (int i = 1; i <= known.anz; ++i)
    if (handAt(known, i).f == suit) ++k;
  return k > 4;
}

float opponentHoleWeight(const THand64& needed, int row) {
  if (row < 1 || row > 3 || needed.anz <= 0) return 1;
  float sum = 0;
  int count = 0;
  for (int i = 1; i <= needed.anz; ++i) {
    const int code = handAt(needed, i).t;
    if (code < 1 || code > 13) continue;
    sum += pokerCounter().factor(row, code);
    ++count;
  }
  return count > 0 ? 0.8f * (sum / count) + 0.2f : 1.0f;
}

namespace {

// The estimate is a pure function of the cards, the player counts and the
// weight row's rank factors, and a seat asks for it several times in one
// betting round (its situation, then its decision, again after a raise), so
// the last answers are kept by exactly those inputs.
struct TChanceKey {
  uint8_t cards[7][2];  // hole, then the board's first five (rank, suit)
  uint8_t boardCount;
  uint8_t spare;
  int32_t counts, players[2], weightRow;
  float rankFactor[13];  // of the weight row, else zero
  bool operator==(const TChanceKey& k) const { return std::memcmp(this, &k, sizeof k) == 0; }
};

static_assert(sizeof(TChanceKey) == 84, "no padding: keys compare byte for byte");

struct TChanceMemo {
  TChanceKey key;
  float result[2];
  TCategoryResult per[11];
};

struct TChanceMemos {
  TChanceMemo memo[8];
  int used = 0, next = 0;
};

TChanceMemos& chanceMemos() {
  static TChanceMemos m;
  return m;
}

TChanceKey chanceKey(const TCard hole[2], const THand64& board, const TAnalyticOptions& o) {
  TChanceKey k;
  std::memset(&k, 0, sizeof k);  // padding too, for the byte comparison
  k.cards[0][0] = hole[0].t, k.cards[0][1] = hole[0].f;
  k.cards[1][0] = hole[1].t, k.cards[1][1] = hole[1].f;
  k.boardCount = static_cast<uint8_t>(std::clamp<int>(board.anz, 0, 5));
  for (int i = 1; i <= k.boardCount; ++i) {
    k.cards[1 + i][0] = handAt(board, i).t;
    k.cards[1 + i][1] = handAt(board, i).f;
  }
  k.counts = o.counts;
  k.players[0] = o.players[0];
  k.players[1] = o.players[1];
  k.weightRow = o.weightRow;
  if (o.weightRow >= 1 && o.weightRow <= 3)
    for (int r = 1; r <= 13; ++r) k.rankFactor[r - 1] = pokerCounter().factor(o.weightRow, r);
  return k;
}

void computeChances(const TCard hole[2], const THand64& board, const TAnalyticOptions& o, float result[2],
                    TCategoryResult* perCategory);

}  // namespace

void pokerAnalyticForget() { chanceMemos().used = 0; }

void pokerAnalyticChances(const TCard hole[2], const THand64& board, const TAnalyticOptions& o, float result[2],
                          TCategoryResult* perCategory) {
  TChanceMemos& m = chanceMemos();
  const TChanceKey key = chanceKey(hole, board, o);
  for (int i = 0; i < m.used; ++i) {
    const TChanceMemo& e = m.memo[i];
    if (!(e.key == key)) continue;
    result[0] = e.result[0];
    result[1] = e.result[1];
    if (perCategory) std::copy(std::begin(e.per), std::end(e.per), perCategory);
    return;
  }
  TChanceMemo& e = m.memo[m.next];
  m.next = (m.next + 1) % 8;
  m.used = std::min(m.used + 1, 8);
  e.key = key;
  computeChances(hole, board, o, e.result, e.per);
  result[0] = e.result[0];
  result[1] = e.result[1];
  if (perCategory) std::copy(std::begin(e.per), std::end(e.per), perCategory);
}

namespace {

void computeChances(const TCard hole[2], const THand64& board, const TAnalyticOptions& o, float result[2],
                    TCategoryResult* perCategory) {
  result[0] = result[1] = 0;
  Cards known, boardCards;
  Unseen unseen;
  uint64_t seen = 0;
  auto take = [&](const TCard& c, Cards* also) {
    if (c.f < 1 || c.f > 4 || pokerRank(c.t) < 1) return;
    const uint8_t x = indexOf(c);
    if (seen >> x & 1) return;
    seen |= uint64_t{1} << x;
    known.add(x);
    if (also) also->add(x);
  };
  for (int i = 1; i <= board.anz && i <= 5; ++i) take(handAt(board, i), &boardCards);
  take(hole[0], nullptr);
  take(hole[1], nullptr);
  for (int suit = 0; suit < 4; ++suit)
    for (int rank = 0; rank < 13; ++rank) {
      const uint8_t x = static_cast<uint8_t>(16 * suit + rank);
      if (!(seen >> x & 1)) unseen.m |= uint64_t{1} << x;
    }
  sortHighToLow(known);

  Engine e;
  e.known = &known;
  e.board = &boardCards;
  e.unseen = &unseen;
  e.boardToCome = 5 - boardCards.n;
  e.draws = e.boardToCome;
  e.withOpponents = true;
  e.second = o.counts == 2;
  e.o = &o;
  float w[2] = {1, 1};
  for (int c = 10; c >= 1; --c) {
    const TCategoryResult r = runEngine(e, c);
    if (perCategory) perCategory[c] = r;
    for (int i = 0; i < 2; ++i) {
      result[i] += r.pWin[i] * w[i];
      w[i] *= 1 - r.pCat;
    }
    if (o.afterCategory) o.afterCategory();
  }
  for (int i = 0; i < 2; ++i) result[i] = clamp01(result[i]);
}

}  // namespace
