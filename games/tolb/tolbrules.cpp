#include "games/tolb/tolbrules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "core/cardhooks.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "games/tolb/tolbenv.h"
#include "platform/text.h"

namespace {

// Card points and base values are valid before the first set-up.
std::array<int32_t, 15> g_cardpoints = {0, 0, 0, 2, 3, 4, 10, 11, 0, 0, 0, 0, 0, 0, 0};
std::array<int32_t, 15> g_rankOrder = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0};
std::array<int32_t, 20> g_gameBaseValue = {12, 11, 10, 9, 0, 0, 0, 0, 0, 23, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0};
std::array<std::string, 4> g_kontraTexts;
std::array<std::string, 8> g_rankTexts = {"7", "8", "9", "", "", "", "10", ""};
std::array<std::string, 6> g_levelTexts;

// The tables are bounded; a caller outside them is an internal error that the
// application's handler reports.
template <class Table>
auto& tableAt(Table& t, int i, int first, const char* what) {
  if (i < first || i >= first + int(t.size())) throw std::out_of_range(std::string("Tolb table ") + what);
  return t[size_t(i - first)];
}

TCard jackOf(int suit) { return makecard(rkJack, suit); }

// Rank for the rule of play, doubled so that the Null Ten sits between Nine and Jack.
int playRank(TCard c) {
  if (c.t == rkTen && tolbContract().orderType == tgNull) return 7;
  return c.t * 2;
}

// istrump with the game asked once: the comparisons below run for every card
// of a hand against one card, and the game and its contract stay put
// meanwhile. Games with trump lists of their own are asked card by card.
class TTrumpTest {
 public:
  TTrumpTest() {
    switch (currentGameKind()) {
      case gkDoppelkopf:
      case gkSchafkopf: perCard_ = true; break;
      case gkPoker:
      case gkHearts: break;
      default: type_ = cardHooks().tolbGameType(); break;
    }
  }
  bool operator()(TCard card) const {
    if (perCard_) return istrump(card);
    if (type_ >= 1 && type_ <= 4) return card.t == rkJack || card.f == type_;
    if (type_ == 11 || type_ == 12) return card.t == rkJack;
    return false;
  }

 private:
  bool perCard_ = false;
  int type_ = 0;
};

// The computer player's comparison: the rule of play with rankOrder inside a
// suit; jacks by suit code, in Ramsch reversed unless fixedJacks.
bool aiBeats(TCard card, TCard earlier, bool fixedJacks, const TTrumpTest& istrump) {
  const bool cardTrump = istrump(card), earlierTrump = istrump(earlier);
  if (cardTrump) {
    if (!earlierTrump) return true;
    if (card.t == earlier.t) {
      if (!fixedJacks && tolbContract().orderType == tgRamsch) return card.f > earlier.f;
      return card.f < earlier.f;
    }
    if (earlier.t == rkJack) return false;
    if (card.t == rkJack) return true;
    return rankOrder(card.t) > rankOrder(earlier.t);
  }
  if (earlierTrump || card.f != earlier.f) return false;
  return rankOrder(card.t) > rankOrder(earlier.t);
}

// Fills out with the cards p of hand for which keep(p) holds, in hand order.
template <class Pred>
void filterInto(const THand& hand, THand& out, Pred keep) {
  // out may be the input hand: card i is read before slot i or below is written.
  const int n = std::clamp<int>(hand.anz, 0, kHandCapacity);
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const TCard c = hand.k[i];
    if (keep(c)) out.k[kept++] = c;
  }
  out.anz = static_cast<int16_t>(kept);
}

// winsu for a whole hand against one card: the trumps, the contract and the
// rank order stay put meanwhile, so they are asked once.
class TBeatTest {
 public:
  TBeatTest() : ramsch_(tolbContract().orderType == tgRamsch) {}
  bool operator()(TCard card, TCard earlier) const {
    tolbCheckCard(earlier, "winsu.uk1");
    tolbCheckCard(card, "winsu.uk2");
    const bool cardTrump = trumps_(card), earlierTrump = trumps_(earlier);
    if (cardTrump) {
      if (!earlierTrump) return true;
      if (card.t == earlier.t) return ramsch_ ? card.f > earlier.f : card.f < earlier.f;
      if (earlier.t == rkJack) return false;
      if (card.t == rkJack) return true;
      return order(card.t) > order(earlier.t);
    }
    if (earlierTrump || card.f != earlier.f) return false;
    return order(card.t) > order(earlier.t);
  }

 private:
  static int32_t order(int rank) {
    if (rank < 1 || rank > int(g_rankOrder.size())) throw std::out_of_range("Tolb table rankOrder");
    return g_rankOrder[size_t(rank - 1)];
  }
  TTrumpTest trumps_;
  bool ramsch_;
};

int32_t order(TCard c) { return rankOrder(c.t); }

}  // namespace

void (*tolbResetRuleCache)() = nullptr;

int32_t& cardpoints(int rank) { return tableAt(g_cardpoints, rank, 1, "cardpoints"); }
int32_t& rankOrder(int rank) { return tableAt(g_rankOrder, rank, 1, "rankOrder"); }
int32_t& gameBaseValue(int gameType) { return tableAt(g_gameBaseValue, gameType, 1, "gameBaseValue"); }
const std::string& kontraText(int level) { return tableAt(g_kontraTexts, level, 1, "kontraText"); }
const std::string& rankText(int rank) { return tableAt(g_rankTexts, rank, 1, "rankText"); }
const std::string& levelText(int level) { return tableAt(g_levelTexts, level, 0, "levelText"); }

// ---- Tables and set-up ---------------------------------------------------------

void tolbBuildBidTable(int32_t grandBase) {
  TTolbBidTable& t = tolbBidTable();
  std::array<int32_t, 80> v{};
  size_t n = 0;
  for (int32_t i = 9; i <= 12; ++i)
    for (int32_t m = 2; m <= 18; ++m) v[n++] = i * m;
  for (int32_t nullValue : {23, 35, 46, 59}) v[n++] = nullValue;
  for (int32_t m = 1; m <= 8; ++m) v[n++] = grandBase * m;
  // Ascending without duplicates (a value can occur three times: 72 = 9 x 8 = 12 x 6 = 24 x 3).
  std::sort(v.begin(), v.end());
  const auto end = std::unique(v.begin(), v.end());
  std::fill(std::begin(t.values), std::end(t.values), 0);
  std::copy(v.begin(), end, t.values);
  t.count = int32_t(end - v.begin());
  t.nextIndex = 0;
  gameBaseValue(tgGrand) = grandBase;
}

void tolbInitTexts() {
  if (tolbResetRuleCache) tolbResetRuleCache();
  for (int r = 1; r <= 8; ++r) rankOrder(r) = r;
  const int32_t points[8] = {0, 0, 0, 2, 3, 4, 10, 11};
  for (int r = 1; r <= 8; ++r) cardpoints(r) = points[r - 1];
  gameBaseValue(tgClubs) = 12;
  gameBaseValue(tgSpades) = 11;
  gameBaseValue(tgHearts) = 10;
  gameBaseValue(tgDiamonds) = 9;
  gameBaseValue(tgNull) = 23;
  gameBaseValue(tgGrand) = 24;
  const char* kontraKeys[4] = {"f_tolb_kontra", "f_tolb_re", "f_tolb_sup", "f_tolb_hirsch"};
  for (int i = 0; i < 4; ++i) g_kontraTexts[size_t(i)] = tolbText(kontraKeys[i]);
  g_rankTexts = {"7", "8", "9", tolbText("f_en_bube"), tolbText("f_en_dame"), tolbText(kt::cp("f_en_könig")),
                 "10", tolbText("f_franz_as")};
  const char* levelKeys[6] = {"f_tolb_normal",  "f_tolb_schneider",       "f_tolb_schneiderangesagt",
                              "f_tolb_schwarz", "f_tolb_schwarzangesagt", "f_tolb_offen"};
  for (int i = 0; i < 6; ++i) g_levelTexts[size_t(i)] = tolbText(levelKeys[i]);
}

void tolbSetRankOrder(int32_t gameType) {
  static constexpr int32_t kPlain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  static constexpr int32_t kRamsch[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  static constexpr int32_t kNull[8] = {8, 7, 6, 4, 3, 2, 5, 1};
  const bool plain = (gameType >= 1 && gameType <= 4) || gameType == tgGrand;
  const int32_t* values = plain ? kPlain : gameType == tgRamsch ? kRamsch : kNull;
  for (int r = 1; r <= 8; ++r) rankOrder(r) = values[r - 1];
  setsortweights(gameType);
}

// ---- Seats ---------------------------------------------------------------------

int32_t hinterhandSeat() { return tolbRegion().dealer; }
int32_t vorhandSeat() { return tolbRegion().dealer % 3 + 1; }
int32_t mittelhandSeat() { return (tolbRegion().dealer + 1) % 3 + 1; }

// ---- Comparisons ---------------------------------------------------------------

bool tolbBeats(TCard card, TCard best) {
  const bool cardTrump = istrump(card), bestTrump = istrump(best);
  if (cardTrump) {
    if (!bestTrump) return true;
    // Jacks: clubs above spades above hearts above diamonds.
    if (card.t == best.t) return card.f < best.f;
    if (best.t == rkJack) return false;
    if (card.t == rkJack) return true;
    return card.t > best.t;
  }
  if (bestTrump || card.f != best.f) return false;
  return playRank(card) > playRank(best);
}

bool winsu(TCard card, TCard earlier) {
  tolbCheckCard(earlier, "winsu.uk1");
  tolbCheckCard(card, "winsu.uk2");
  return aiBeats(card, earlier, false, TTrumpTest());
}

bool winsu2(TCard card, TCard earlier) {
  tolbCheckCard(earlier, "winsu2.uk1");
  tolbCheckCard(card, "winsu2.uk2");
  return aiBeats(card, earlier, true, TTrumpTest());
}

int32_t tolbTrickWinner(const THand& trick, int32_t leader) {
  if (leader < 1 || leader > 3) throw std::out_of_range("tolbTrickWinner: leader");
  int32_t best = leader;
  int32_t seat = leader;
  for (int i = 0; i < 2; ++i) {
    seat = seat % 3 + 1;
    if (tolbBeats(handAt(trick, seat), handAt(trick, best))) best = seat;
  }
  return best;
}

// ---- Counting and values ---------------------------------------------------------

int32_t augenSum(const THand& hand) {
  int32_t sum = 0;
  for (int i = 1; i <= hand.anz; ++i) sum += cardpoints(handAt(hand, i).t);
  return sum;
}

int32_t tolbMatadors(const THand& hand, bool& with, int32_t gameType) {
  with = handhask(hand, jackOf(sfClubs));
  int32_t n = 0;
  for (int suit = sfClubs; suit <= sfDiamonds; ++suit) {
    if (handhask(hand, jackOf(suit)) != with) return n;
    ++n;
  }
  // Past the jacks only in suit games: the trump suit from the Ace down.
  if (gameType < tgClubs || gameType > tgDiamonds) return n;
  for (int rank : {rkAce, rkTen, rkKing, rkQueen, rkNine, rkEight, rkSeven}) {
    if (handhask(hand, makecard(rank, gameType)) != with) break;
    ++n;
  }
  return n;
}

int32_t tolbMultiplier(const THand& hand) {
  const TTolbGame& g = tolbGame();
  bool with = false;
  int32_t m = tolbMatadors(hand, with, g.gameType) + 1;
  if (g.hand) ++m;
  switch (g.level) {
    case tlSchneider: m += 1; break;
    case tlSchneiderAnnounced: m += 2; break;
    case tlSchwarz: m += g.hand ? 3 : 2; break;
    case tlSchwarzAnnounced: m += 4; break;
    case tlOuvert: m += 5; break;
    default: break;
  }
  return m;
}

int32_t tolbValueAtLeast(int32_t bid) {
  const int32_t type = tolbGame().overbidGameType;
  // A type without a base value (no game, all passed, Ramsch) would give no
  // product at all: such a game is valued as a Grand.
  int32_t base = type >= 1 && type <= 20 ? gameBaseValue(type) : 0;
  if (base <= 0) {
    tolbEnv().logLine("tolbValueAtLeast: Spieltyp " + std::to_string(type) + " ohne Grundwert, Grand angenommen");
    base = gameBaseValue(tgGrand);
  }
  for (int32_t i = 1; i <= 18; ++i)
    if (i * base >= bid) return i * base;
  return 9999;
}

bool tolbPointsGame() {
  const int32_t o = tolbContract().orderType;
  return !tolbGame().ramsch && o != tgNull && o != tgRamsch;
}

bool tolbIsNullOrRamsch() {
  const int32_t o = tolbContract().orderType;
  return o == tgNull || o == tgRamsch;
}

int32_t countByRankOrder(const THand& hand, int32_t rank, bool below) {
  const int32_t ref = rankOrder(rank);
  int32_t n = 0;
  for (int i = 1; i <= hand.anz; ++i) {
    const int32_t v = order(handAt(hand, i));
    if (below ? v < ref : v > ref) ++n;
  }
  return n;
}

// ---- Hand builders ---------------------------------------------------------------

void loosehand(const THand& hand, TCard card, THand& out) {
  tolbCheckCard(card, "loosehand.kar");
  const TBeatTest beats;
  filterInto(hand, out, [&](TCard p) { return !beats(p, card); });
}

void winhand(const THand& hand, TCard card, THand& out) {
  tolbCheckCard(card, "winhand.kar");
  const TBeatTest beats;
  filterInto(hand, out, [&](TCard p) { return beats(p, card); });
}

int winhandCount(const THand& hand, TCard card) {
  tolbCheckCard(card, "winhand.kar");
  const TBeatTest beats;
  const int n = std::clamp<int>(hand.anz, 0, kHandCapacity);
  int count = 0;
  for (int i = 0; i < n; ++i) count += beats(hand.k[i], card) ? 1 : 0;
  return count;
}

namespace {
// The trump contest card by card; a foreign card code is reported on the way.
bool trumpContestByCards(const THand& h, const THand& h1, const THand& h2) {
  int32_t a = 0, b1 = 0, b2 = 0;
  for (int i = 1; i <= 10; ++i) {
    if (i <= h.anz && istrump(handAt(h, i))) {
      b1 += winhandCount(h1, handAt(h, i));
      b2 += winhandCount(h2, handAt(h, i));
    }
    for (const THand* o : {&h1, &h2})
      if (i <= o->anz && istrump(handAt(*o, i))) a += winhandCount(h, handAt(*o, i));
  }
  return b1 > a || b2 > a;
}
}  // namespace

// Among trumps the beat test is a total order: a key per trump that grows
// with its strength (jacks above the suit cards, by suit code, reversed in
// Ramsch) turns each winhandCount of a trump into counting larger keys.
bool tolbLosesTrumpContest(const THand& h, const THand& h1, const THand& h2) {
  const THand* hands[3] = {&h, &h1, &h2};
  const TTrumpTest trump;
  const bool ramsch = tolbContract().orderType == tgRamsch;
  // The key of a trump.
  const auto key = [&](TCard c) -> int {
    if (c.t == rkJack) return 100 + (ramsch ? c.f : 5 - c.f);
    return g_rankOrder[size_t(c.t - 1)];
  };
  // The keys as set up (rank order 1..8, jacks 101..104) map in their order
  // onto buckets 1..12; 0 for any other key.
  const auto bucketOf = [](int k) { return k >= 1 && k <= 8 ? k : k >= 101 && k <= 104 ? k - 92 : 0; };
  // Per hand the keys above 0 of its trumps (all that above counts), and per
  // place of the first ten cards its key, kNoTrump for a card that is no
  // trump: the trump test runs once per card. Per hand and bucket the trumps
  // in that bucket or above, so a count above a key is one look-up.
  constexpr int kNoTrump = std::numeric_limits<int>::min();
  constexpr int kBuckets = 12;
  int trumps[3][kHandCapacity], placed[3][10];
  int nt[3] = {};
  int atLeast[3][kBuckets + 2] = {};
  bool bucketed = true;
  for (int j = 0; j < 3; ++j) {
    const int n = std::clamp<int>(hands[j]->anz, 0, kHandCapacity);
    for (int i = 0; i < n; ++i) {
      const TCard c = hands[j]->k[i];
      // A hand with a foreign card code takes the card-by-card route, which reports it.
      if (c.t < 1 || c.t > 8 || c.f < 1 || c.f > 4) return trumpContestByCards(h, h1, h2);
      const int k = trump(c) ? key(c) : kNoTrump;
      if (k > 0) {
        trumps[j][nt[j]++] = k;
        if (const int b = bucketOf(k)) ++atLeast[j][b];
        else bucketed = false;
      }
      if (i < 10) placed[j][i] = k;
    }
    for (int b = kBuckets; b >= 1; --b) atLeast[j][b] += atLeast[j][b + 1];
  }
  const auto above = [&](int j, int k) {
    if (bucketed) return atLeast[j][bucketOf(k) + 1];
    int count = 0;
    for (int i = 0; i < nt[j]; ++i) count += trumps[j][i] > k ? 1 : 0;
    return count;
  };
  int32_t a = 0, b1 = 0, b2 = 0;
  for (int i = 1; i <= 10; ++i) {
    if (i <= h.anz) {
      if (const int k = placed[0][i - 1]; k != kNoTrump) {
        b1 += k > 0 ? above(1, k) : winhandCount(h1, handAt(h, i));
        b2 += k > 0 ? above(2, k) : winhandCount(h2, handAt(h, i));
      }
    }
    for (int j = 1; j <= 2; ++j)
      if (i <= hands[j]->anz) {
        if (const int k = placed[j][i - 1]; k != kNoTrump) a += k > 0 ? above(0, k) : winhandCount(h, handAt(*hands[j], i));
      }
  }
  return b1 > a || b2 > a;
}

void beatenhand(const THand& hand, TCard card, THand& out) {
  tolbCheckCard(card, "loosehand.kar");
  const TBeatTest beats;
  filterInto(hand, out, [&](TCard p) { return beats(card, p); });
}

int beatenhandCount(const THand& hand, TCard card) {
  tolbCheckCard(card, "loosehand.kar");
  const TBeatTest beats;
  const int n = std::clamp<int>(hand.anz, 0, kHandCapacity);
  int count = 0;
  for (int i = 0; i < n; ++i) count += beats(card, hand.k[i]) ? 1 : 0;
  return count;
}

void handjoin(const THand& a, const THand& b, THand& out) {
  // out may be one of the inputs: only then are they copied first (the lists
  // are 794 bytes, and the computer player joins hands at every card).
  if (&out == &a || &out == &b) {
    const THand first = a, second = b;
    handjoin(first, second, out);
    return;
  }
  out.anz = 0;
  for (int i = 1; i <= a.anz; ++i) handaddk(out, handAt(a, i));
  for (int i = 1; i <= b.anz; ++i) handaddk(out, handAt(b, i));
}

void tolbUnseenCards(int32_t seat, const THand& a, const THand& b, THand& out) {
  handjoin(a, b, out);
  const TTolbGame& g = tolbGame();
  // The declarer who took the widow knows it, and so does everybody once it was shown.
  const bool widowKnown = (seat == g.declarer && !g.hand) || g.widowShown;
  if (widowKnown) return;
  const THand& widow = tolbState().widowCards;
  for (int i = 1; i <= widow.anz; ++i) handaddk(out, handAt(widow, i));
}

bool tolbOpponentsHold(int32_t seat, TCard card) {
  const int32_t declarer = tolbContract().declarer;
  auto holds = [&](int s) { return s >= 1 && s <= 3 && handhask(pileAt(s).hand, card); };
  if (seat == declarer) {
    for (int s = 1; s <= 3; ++s)
      if (s != seat && holds(s)) return true;
    return false;
  }
  return holds(declarer);
}

// ---- Selectors -------------------------------------------------------------------

TCard lowestRankCard(const THand& hand) {
  if (hand.anz < 1) return TCard{};
  TCard r = handAt(hand, 1);
  for (int i = 2; i <= hand.anz; ++i)
    if (handAt(hand, i).t < r.t) r = handAt(hand, i);
  return r;
}

TCard mostPointsCard(const THand& hand) {
  if (hand.anz < 1) return TCard{};
  TCard r = handAt(hand, 1);
  for (int i = 2; i <= hand.anz; ++i)
    if (cardpoints(handAt(hand, i).t) > cardpoints(r.t)) r = handAt(hand, i);
  return r;
}

TCard strongestCard(const THand& hand) {
  if (hand.anz < 1) return TCard{};
  TCard r = handAt(hand, 1);
  for (int i = 2; i <= hand.anz; ++i)
    if (winsu(handAt(hand, i), r)) r = handAt(hand, i);
  return r;
}

TCard weakestCard(const THand& hand) {
  if (hand.anz < 1) return TCard{};
  TCard r = handAt(hand, 1);
  const bool reversed = tolbIsNullOrRamsch();
  for (int i = 2; i <= hand.anz; ++i) {
    const TCard p = handAt(hand, i);
    if (reversed ? order(p) < order(r) : winsu(r, p)) r = p;
  }
  // In a pushing round the jacks go first, the highest of them.
  if (tolbGame().pushRamsch) {
    for (int i = 1; i <= hand.anz; ++i) {
      const TCard p = handAt(hand, i);
      if (p.t != rkJack) continue;
      if (r.t != rkJack || p.f < r.f) r = p;
    }
  }
  return r;
}

TCard cheapestWinner(const THand& hand, TCard card) {
  if (hand.anz < 1) return TCard{};
  TCard r = handAt(hand, 1);
  for (int i = 1; i <= hand.anz; ++i) {
    const TCard p = handAt(hand, i);
    if (winsu(card, p) && order(p) < order(r)) r = p;
  }
  for (int i = 1; i <= hand.anz; ++i)
    if (winsu(handAt(hand, i), card)) r = handAt(hand, i);
  for (int i = 1; i <= hand.anz; ++i) {
    const TCard p = handAt(hand, i);
    if (winsu(p, card) && order(p) < order(r)) r = p;
  }
  return r;
}

// ---- Check -----------------------------------------------------------------------

void tolbCardError(TCard card, std::string_view tag) {
  char values[48];
  std::snprintf(values, sizeof values, "Values t: %d f: %d", int(card.t), int(card.f));
  tolbEnv().showError("ConstructError, Caller: " + std::string(tag) + "\n\r" + values);
}
