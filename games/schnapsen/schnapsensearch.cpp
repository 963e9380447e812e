// The Schnapsen game-tree search and its controller.
#include "games/schnapsen/schnapsensearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>

#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/piles.h"
#include "games/schnapsen/schnapsen.h"
#include "framework/messagebox.h"
#include "platform/clock.h"
#include "platform/rng.h"

namespace {

struct TSearchContext {
  int seat = 2;           // the search seat
  int trumpSuit = 0;
  TCard16 trumpCard{};    // the turned-up card of the real table, t 0 when none
  bool deck24 = false;
  bool closingAllowed = false;
  THand25 talon{};        // the talon searched, top card last; nodes count what is left
};
TSearchContext ctx;

int other(int seat) { return seat % 2 + 1; }

double realMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

TCard16 compact(TCard c) { return TCard16{c.t, c.f}; }

// THand25 or TBaumHand: a list that silently takes no card beyond its capacity.
template <class Hand>
constexpr int capacityOf() {
  return static_cast<int>(sizeof(Hand::k) / sizeof(TCard16));
}

template <class Hand>
void add25(Hand& h, TCard16 c) {
  if (h.anz >= capacityOf<Hand>()) return;
  ++h.anz;
  handAt(h, h.anz) = c;
}

template <class Hand>
TCard16 take25(Hand& h, int i) {
  const TCard16 c = handAt(h, i);
  for (int k = i; k < h.anz; ++k) handAt(h, k) = handAt(h, k + 1);
  --h.anz;
  return c;
}

template <class Hand>
Hand handOf(int pile) {
  Hand h{};
  const TSpieler& p = pileAt(pile);
  for (int i = 1; i <= p.count; ++i) {
    const TCard c = pileCardAt(p, i).code;
    if (c.t != 0) add25(h, compact(c));
  }
  return h;
}

template <class Hand>
bool holds(const Hand& h, int rank, int suit) {
  for (int i = 1; i <= h.anz; ++i)
    if (handAt(h, i).t == rank && handAt(h, i).f == suit) return true;
  return false;
}

bool better(const TBaumNode& a, const TBaumNode& b) {
  return double(a.value) * 1000.0 + a.average > double(b.value) * 1000.0 + b.average;
}

int trickWinner(TCard16 led, TCard16 second, int secondSeat) {
  const bool beats = (second.f == led.f && second.t > led.t) || (second.f == ctx.trumpSuit && led.f != ctx.trumpSuit);
  return beats ? secondSeat : other(secondSeat);
}

// Applies the node's own move to it (a copy of its parent): the card leaves
// the hand, a complete trick goes to its winner and both seats draw, a led
// Queen or King with its partner scores its marriage.
void applyMove(TBaumNode& n, const TBaumNode* parent) {
  if (n.move >= 1) {
    n.mover = parent ? parent->toMove : n.mover;
    n.toMove = other(n.mover);
    const uint8_t ps = parent ? parent->side : n.side;
    n.prevSide = ps;
    n.side = ps == 1 ? 0 : ps == 0 ? 1 : 3;
    TBaumHand& hand = baumHand(n, n.mover);
    if (n.move > hand.anz) return;
    n.card = take25(hand, n.move);
    n.trickWinner = 0;
    if (n.leads) {
      n.ledCard = n.card;
      n.trickCount = 1;
      const int partner = n.card.t == rkQueen ? rkKing : n.card.t == rkKing ? rkQueen : 0;
      if (partner != 0 && holds(hand, partner, n.card.f))
        n.marriagePoints[n.mover] = static_cast<int16_t>(n.marriagePoints[n.mover] + (n.card.f == ctx.trumpSuit ? 40 : 20));
      return;
    }
    n.secondCard = n.card;
    const int w = trickWinner(n.ledCard, n.secondCard, n.mover);
    n.trickWinner = static_cast<uint8_t>(w);
    n.toMove = w;
    n.side = w == ctx.seat ? 1 : 0;
    baumWon(n, w) |= baumCardBit(n.ledCard) | baumCardBit(n.secondCard);
    n.trickCount = 0;
    n.cardPoints[w] = static_cast<int16_t>(n.cardPoints[w] + schnapsenCardPoints(n.ledCard.t) + schnapsenCardPoints(n.secondCard.t));
    if (!n.talonDone) {
      if (n.talon > 0) add25(baumHand(n, w), handAt(ctx.talon, n.talon--));
      if (n.talon > 0) add25(baumHand(n, other(w)), handAt(ctx.talon, n.talon--));
      else if (ctx.trumpCard.t != 0) add25(baumHand(n, other(w)), ctx.trumpCard);
      if (n.talon == 0) n.talonDone = 1;
    }
    return;
  }
  // Closing the talon: the closer still leads.
  if (parent) {
    n.prevSide = n.side = parent->side;
    n.mover = n.toMove = parent->toMove;
  }
  n.talonDone = 1;
  n.closer = static_cast<uint8_t>(n.mover);
}

void evaluate(TBaumBuilder& b, TBaumNode& n) {
  const TBaumNode* parent = n.parent >= 0 ? &b.nodes[n.parent] : nullptr;
  n.depth = static_cast<uint8_t>(parent ? parent->depth + 1 : 0);
  b.maxDepth = std::max<int32_t>(b.maxDepth, n.depth);
  applyMove(n, parent);
  int win = 0;
  for (int s = 1; s <= 2; ++s)
    if (n.cardPoints[s] + n.marriagePoints[s] >= 66) win = s;
  if (baumHand(n, 1).anz == 0 && baumHand(n, 2).anz == 0 && n.trickWinner > 0 && win == 0) {
    if (n.closer == 0) {
      win = n.trickWinner;
      if (ctx.deck24) n.marriagePoints[win] = static_cast<int16_t>(n.marriagePoints[win] + 10);
      else n.marriagePoints[win] = static_cast<int16_t>(std::max(0, 100 - (n.marriagePoints[win] + n.cardPoints[win])));
    } else {
      win = other(n.closer);
    }
  }
  const int s = ctx.seat, o = other(s);
  const float base = n.talonDone && n.closer > 0 ? 2.0f : 1.0f;
  const float d = 0.01f * float((n.cardPoints[s] + n.marriagePoints[s]) - (n.cardPoints[o] + n.marriagePoints[o]));
  if (win == s) {
    n.value = base - 0.01f * n.depth + d;
    n.side = 2;
  } else if (win == o) {
    n.value = -base + 0.01f * n.depth + d;
    n.side = 2;
  } else {
    n.value = n.talonDone && n.closer == s ? -0.5f : d;
  }
  n.average = n.value;
}

// The moves a node leaves out while the talon is open: a Ten or Ace led
// while a lower plain card could go, a trump led while a plain card up to
// the Ten could, a high card thrown off while a lower one could, a card of
// the led suit next to the one above it, and a card under the led one
// while a lower one of its suit is there. The hand is looked over once and
// each card is then judged by the lowest and highest ranks it found.
class DropRule {
 public:
  DropRule(const TBaumNode& n, const TBaumHand& h) : led_(n.ledCard), leads_(n.trickCount == 0) {
    for (int k = 1; k <= h.anz; ++k) {
      const TCard16 x = handAt(h, k);
      lowestAny_ = std::min<int>(lowestAny_, x.t);
      if (x.f != ctx.trumpSuit) lowestPlain_ = std::min<int>(lowestPlain_, x.t);
      if (x.f == led_.f) {
        lowestLed_ = std::min<int>(lowestLed_, x.t);
        highestLed_ = std::max<int>(highestLed_, x.t);
      }
    }
  }
  bool drops(TCard16 c) const {
    const int tr = ctx.trumpSuit;
    if (leads_) {
      if (c.f != tr && (c.t == rkTen || c.t == rkAce) && lowestPlain_ < c.t) return true;
      return c.f == tr && lowestPlain_ <= rkTen;
    }
    if (c.f != led_.f && c.f != tr) return c.t > rkJack && lowestAny_ < c.t;
    if (c.f == led_.f) return (c.t > led_.t && highestLed_ == c.t + 1) || (c.t < led_.t && lowestLed_ < c.t);
    return false;
  }

 private:
  static constexpr int kNone = 1000;
  TCard16 led_;
  bool leads_;
  int lowestAny_ = kNone, lowestPlain_ = kNone, lowestLed_ = kNone, highestLed_ = 0;
};

void expand(TBaumBuilder& b, int index) {
  TBaumNode& n = b.nodes[index];
  const TBaumHand& h = baumHand(n, n.toMove);
  const int count = h.anz;
  bool legal[kBaumHandCapacity + 1] = {};
  int legalCount = 0;
  legal[0] = !n.talonDone && n.trickCount == 0 && ctx.closingAllowed;
  legalCount += legal[0];
  const bool strict = n.trickCount != 0 && n.talonDone;
  const TSchnapsenFollow duty =
      strict ? schnapsenFollowDuty(n.ledCard, h, ctx.trumpSuit) : TSchnapsenFollow::any;
  for (int i = 1; i <= count; ++i) {
    legal[i] = schnapsenMeetsDuty(duty, handAt(h, i), n.ledCard, ctx.trumpSuit);
    legalCount += legal[i];
  }
  // Closing is never dropped, nor is anything once the talon is done.
  if (!n.talonDone && legalCount > 1) {
    const DropRule rule(n, h);
    for (int i = 1; i <= count && legalCount > 1; ++i)
      if (legal[i] && rule.drops(handAt(h, i))) {
        legal[i] = false;
        --legalCount;
        ++b.statDropped;
      }
  }
  // At most eleven children, and none beyond the pool's budget. The loop
  // works on copies: its stores into the pool would otherwise make the
  // compiler read every field of the parent and the builder again.
  const int32_t first = b.nodeCount;
  const int room = std::min(11, b.nodeBudget - first);
  TBaumNode* const pool = b.nodes;
  int32_t* const open = b.queue + b.queueHead + b.openCount;
  const uint8_t depth = static_cast<uint8_t>(n.depth + 1), side = n.side, talonDone = n.talonDone;
  const uint8_t followerLeads = n.trickCount == 0;
  const float value = n.value, average = n.average;
  int made = 0;
  for (int i = 0; i <= count && made < room; ++i) {
    if (!legal[i]) continue;
    const int32_t k = first + made;
    TBaumNode& c = pool[k];
    // Most children are never evaluated: a child holds only what the queue
    // and the backup read until then, and takes the position from its parent
    // when it is evaluated (takePosition).
    c.index = k;
    c.childCount = 0;
    c.bestChild = -1;
    c.parent = index;
    c.depth = depth;
    c.move = static_cast<uint8_t>(i);
    c.leads = i == 0 ? 1 : followerLeads;
    c.side = side;
    c.talonDone = talonDone;
    c.value = value;
    c.average = average;
    open[made++] = k;
  }
  n.children = first;
  n.childCount = static_cast<uint8_t>(made);
  if (made > 0) b.parents[b.parentCount++] = index;
  b.nodeCount = first + made;
  b.openCount += made;
}

// The child's position before its move is its parent's; the parent does not
// change while its children wait in the queue.
void takePosition(TBaumBuilder& b, TBaumNode& c) {
  if (c.parent < 0) return;
  const int32_t index = c.index, parent = c.parent;
  const uint8_t depth = c.depth, move = c.move, leads = c.leads;
  c = b.nodes[parent];
  c.index = index;
  c.childCount = 0;
  c.bestChild = -1;
  c.parent = parent;
  c.depth = depth;
  c.move = move;
  c.leads = leads;
}

// One node from its children, which are backed up already.
void backupNode(TBaumBuilder& b, TBaumNode& n) {
  if (n.childCount == 0) return;
  double sum = 0;
  for (int k = 0; k < n.childCount; ++k) {
    const TBaumNode& c = b.nodes[n.children + k];
    if (k == 0) {
      n.value = c.value;
      n.average = c.average;
      n.bestChild = c.index;
    } else {
      // The node so far: its value, with the mean of the children seen so far.
      const bool take = n.side == 1 ? better(c, n) : n.side == 0 ? better(n, c) : false;
      if (take) {
        n.value = c.value;
        n.bestChild = c.index;
      }
    }
    sum += c.average;
    n.average = static_cast<float>(sum / (k + 1));
  }
  if (n.move == 0) {
    if (n.depth <= 1) n.value *= 1.6f;
    else if (n.depth == 2) n.value *= 1.4f;
    else if (n.depth == 3) n.value *= 1.2f;
  }
}

// A child always lies after its parent in the pool, so one sweep from the
// last parent to the first finishes every child before its parent: the same
// values as a walk down the tree, without jumping through the pool. Nodes
// without children keep their values, so only the parents are visited.
void backup(TBaumBuilder& b) {
  for (int i = b.parentCount - 1; i >= 0; --i) backupNode(b, b.nodes[b.parents[i]]);
}

// The cards the search may not see, dealt at random as the skill allows.
void sampleHidden(TBaumNode& root, THand25& rootTalon, int skill) {
  const int s = ctx.seat, o = other(s);
  THand25 unseen = rootTalon;
  for (int i = 1; i <= baumHand(root, o).anz; ++i) add25(unseen, handAt(baumHand(root, o), i));
  TSchnapsenRegion& r = schnapsenRegion();
  kt::RandomStream& rnd = kt::gameRandom();
  THand25 talon{};
  TBaumHand opp{};
  if (r.ponderSeat == o && r.ponderCard >= 1 && r.ponderCard <= pileAt(o).count) {
    const TCard16 hovered = compact(pileCardAt(pileAt(o), r.ponderCard).code);
    for (int i = 1; i <= unseen.anz; ++i)
      if (sameCard(handAt(unseen, i), hovered)) {
        add25(opp, take25(unseen, i));
        break;
      }
  }
  if (rootTalon.anz > 0 && unseen.anz > 0) add25(talon, take25(unseen, 1));
  while (talon.anz < rootTalon.anz && unseen.anz > 0) add25(talon, take25(unseen, 1 + rnd.below(unseen.anz)));
  while (opp.anz < baumHand(root, o).anz && unseen.anz > 0) add25(opp, take25(unseen, 1 + rnd.below(unseen.anz)));
  if (skill == 1 || (skill == 2 && rnd.unit() < 0.5)) {
    baumHand(root, o) = opp;
    rootTalon = talon;
  }
}

int seatSkill(int seat) {
  if (seat < 1 || seat > 6) return 2;
  return std::clamp<int>(cg.gs.seatOptions[seat].skill, 1, 3);
}

void precalc(TBaumBuilder& b, TBaumNode& root, int slot) {
  TSchnapsenRegion& r = schnapsenRegion();
  root.leads = root.trickCount == 0;
  if (root.mover != r.ponderSeat) messageBox("Fehler bei precalc");
  const int seat = std::clamp<int>(root.mover, 1, 2);
  if (slot < 1 || slot > pileAt(seat).count) return;
  const TCard16 hovered = compact(pileCardAt(pileAt(seat), slot).code);
  int at = 0;
  for (int i = 1; i <= baumHand(root, seat).anz && at == 0; ++i)
    if (sameCard(handAt(baumHand(root, seat), i), hovered)) at = i;
  if (at == 0) return;
  // The root then stands for the position after the hovered card.
  root.toMove = seat;
  root.move = static_cast<uint8_t>(at);
  const uint8_t side = root.side;
  TBaumNode parent = root;
  parent.side = side == 1 ? 1 : 0;
  applyMove(root, &parent);
  root.move = 100;
  root.depth = 0;
  (void)b;
}

void expandRoot(TBaumBuilder& b) {
  TSchnapsenRegion& r = schnapsenRegion();
  const int s = schnapsenSearchSeat();
  ctx.seat = s;
  ctx.trumpSuit = r.trumpSuit;
  ctx.deck24 = r.deck24 != 0;
  ctx.closingAllowed = r.closingAllowed != 0;
  ctx.trumpCard = pileAt(kSnpTrump).count > 0 ? compact(pileCardAt(pileAt(kSnpTrump), 1).code) : TCard16{};
  b.nodeCount = 1;
  b.parentCount = 0;
  b.openCount = b.queueHead = b.forcedTaken = b.openAtForced = b.maxDepth = 0;
  TBaumNode& root = b.nodes[0];
  root = TBaumNode{};
  root.parent = -1;
  root.bestChild = -1;
  root.index = 0;
  root.prevSide = 3;
  root.side = 1;
  root.mover = root.toMove = s;
  root.talonDone = r.talonClosed;
  root.closer = static_cast<uint8_t>(r.closedByPlayer ? r.closer : 0);
  for (int seat = 1; seat <= 2; ++seat) {
    baumHand(root, seat) = handOf<TBaumHand>(seat);
    const THand25 won = handOf<THand25>(snpWonPile(seat));
    for (int i = 1; i <= won.anz; ++i) baumWon(root, seat) |= baumCardBit(handAt(won, i));
    root.cardPoints[seat] = static_cast<int16_t>(schnapsenPilePoints(snpWonPile(seat)));
    root.marriagePoints[seat] = static_cast<int16_t>(marriageOf(r, seat));
  }
  ctx.talon = handOf<THand25>(kSnpTalon);
  const TSpieler& trick = pileAt(kSnpTrick);
  root.trickCount = static_cast<uint8_t>(std::min(trick.count, 1));
  if (trick.count >= 1) root.ledCard = compact(pileCardAt(trick, 1).code);
  if (trick.count >= 2) root.secondCard = compact(pileCardAt(trick, 2).code);
  root.move = 100;
  root.leads = trick.count == 0;
  sampleHidden(root, ctx.talon, seatSkill(s));
  root.talon = static_cast<uint8_t>(ctx.talon.anz);
  if (schnapsenPonderActive()) {
    root.mover = cg.gs.akspieler;
    precalc(b, root, r.ponderCard);
  }
  expand(b, 0);
}

bool deterministic() { return schnapsenSearchDeterministic(); }

}  // namespace

TSchnapsenSearchSettings& schnapsenSearchSettings() {
  static TSchnapsenSearchSettings s;
  return s;
}

bool schnapsenSearchDeterministic() {
  const int mode = schnapsenSearchSettings().mode;
  if (mode != 0) return mode == 2;
  return dynamic_cast<kt::VirtualClock*>(&kt::clock()) != nullptr;
}

const THand25& baumTalon() { return ctx.talon; }

TBaumBuilder& baumBuilder() {
  static TBaumBuilder b;
  // The pool is zeroed memory from the system: pages the search never reaches
  // cost nothing, and creating it runs no constructors over 200,001 nodes.
  static std::unique_ptr<void, void (*)(void*)> nodes(nullptr, std::free);
  static std::unique_ptr<void, void (*)(void*)> queue(nullptr, std::free);
  static std::unique_ptr<void, void (*)(void*)> parents(nullptr, std::free);
  if (!b.nodes) {
    nodes.reset(std::calloc(kBaumPoolSize, sizeof(TBaumNode)));
    queue.reset(std::calloc(kBaumPoolSize, sizeof(int32_t)));
    parents.reset(std::calloc(kBaumPoolSize, sizeof(int32_t)));
    if (!nodes || !queue || !parents) throw std::bad_alloc();
    b.nodes = static_cast<TBaumNode*>(nodes.get());
    b.queue = static_cast<int32_t*>(queue.get());
    b.parents = static_cast<int32_t*>(parents.get());
  }
  return b;
}

double& baumLongestSliceMs() {
  static double longest = 0;
  return longest;
}

void schnapsenSearchReset() { baumBuilder().state = 0; }

bool schnapsenPonderActive() {
  const TSchnapsenRegion& r = schnapsenRegion();
  return r.ponderSeat >= 1 && r.ponderCard >= 1;
}

int schnapsenSearchSeat() { return schnapsenPonderActive() ? 2 : cg.gs.akspieler; }
bool schnapsenSearchDone() { return baumBuilder().state == 3; }

void baumStart(int depth) {
  TBaumBuilder& b = baumBuilder();
  b.statTime = b.statOpen = b.statOpen1 = b.statForced = b.statProcessed = b.statDropped = 0;
  b.state = 1;
  b.depthLimit = depth + (schnapsenPonderActive() ? 1 : 0);
  expandRoot(b);
}

int baumSliceBudget(double f) {
  if (f > 250) return static_cast<int>(std::lround((std::max(20.0, std::round((f - 250) / 4)) + 100) * 1000 / f));
  if (f > 100) return static_cast<int>(std::lround((std::max(20.0, std::round((f - 100) / 4)) + 80) * 1000 / f));
  return static_cast<int>(std::lround(80000 / std::max(1.0, f)));
}

bool baumSlice() {
  TBaumBuilder& b = baumBuilder();
  if (b.state != 1 && b.state != 2) return b.state == 3;
  const bool det = deterministic();
  const TSchnapsenSearchSettings& set = schnapsenSearchSettings();
  const int budget = baumSliceBudget(set.frameRate);
  const double start = realMs();
  const std::clock_t cpuStart = std::clock();
  int done = 0;
  while (b.openCount > 0 && done < budget && (b.depthLimit > b.maxDepth || b.state == 2)) {
    if (!det && done >= 20 && realMs() - start >= 50.0) break;
    int index = -1;
    if (b.state == 1) {
      index = b.queue[b.queueHead++];
      --b.openCount;
    } else {
      while (b.openCount > 0) {
        const int k = b.queue[b.queueHead++];
        --b.openCount;
        ++b.forcedTaken;
        if (b.nodes[k].talonDone) {
          index = k;
          break;
        }
      }
      if (index < 0) break;
    }
    TBaumNode& n = b.nodes[index];
    takePosition(b, n);
    evaluate(b, n);
    if ((n.depth < b.depthLimit || n.talonDone) && n.side != 2) expand(b, index);
    b.statOpen = b.openCount;
    b.statOpen1 = b.openAtForced;
    b.statForced = b.forcedTaken;
    ++b.statProcessed;
    ++done;
  }
  b.statTime += static_cast<int32_t>(std::lround(realMs() - start));
  if (b.state == 1 && (b.depthLimit <= b.maxDepth || b.openCount == 0)) {
    b.openAtForced = b.openCount;
    b.state = 2;
  }
  const bool spent = det ? b.statProcessed > std::lround(b.timeBudget * set.nodesPerMs) : b.statTime > b.timeBudget;
  if ((b.state == 2 && b.openCount == 0) || spent || b.statProcessed > b.nodeBudget) {
    b.state = 3;
    backup(b);
    TSchnapsenRegion& r = schnapsenRegion();
    r.ponderSeat = r.ponderCard = 0;
  }
  // The work of the slice as a frame sees it, the backup included (processor
  // time, so that a busy machine does not blur the figure).
  baumLongestSliceMs() = std::max(baumLongestSliceMs(), 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC);
  return b.state == 3;
}

int baumBestChild() {
  TBaumBuilder& b = baumBuilder();
  const TBaumNode& root = b.nodes[0];
  int best = -1;
  for (int k = 0; k < root.childCount; ++k) {
    const int c = baumChild(root, k);
    if (best < 0 || better(b.nodes[c], b.nodes[best])) best = c;
  }
  return best;
}

std::string baumStatsText(bool comma) {
  const TBaumBuilder& b = baumBuilder();
  const std::string sep = comma ? ", " : "\r";
  return "Verarbeitet: " + std::to_string(b.statProcessed) + sep + "Offen: " + std::to_string(b.statOpen) + sep +
         "Offene1: " + std::to_string(b.statOpen1) + sep + "Pflicht: " + std::to_string(b.statForced) + sep +
         "Gedroppt: " + std::to_string(b.statDropped) + sep + "Zeit: " + std::to_string(b.statTime) + sep +
         "Tiefe: " + std::to_string(b.maxDepth) + sep;
}

void schnapsenPonder(int slot, int seat) {
  TSchnapsenRegion& r = schnapsenRegion();
  if (slot == r.ponderCard) return;
  r.ponderSeat = seat;
  r.ponderCard = slot;
  schnapsenSearchReset();
  schnapsenComputerMove();
}

void schnapsenComputerMove() {
  TGameState& g = cg.gs;
  TBaumBuilder& b = baumBuilder();
  TSchnapsenRegion& r = schnapsenRegion();
  const TQuestionBlock& q = g.q;
  const bool exchange = q.question == 106 || q.question == 108;
  const int seat = schnapsenSearchSeat();
  kt::RandomStream& rnd = kt::gameRandom();
  if (b.state == 0) {
    const int skill = seatSkill(seat);
    b.timeBudget = skill == 1 ? 100 : skill == 2 ? 150 : 200;
    b.nodeBudget = 199999;
    baumStart(r.deck24 ? 8 : 10);
    return;
  }
  if (b.state == 1 || b.state == 2) {
    baumSlice();
    return;
  }
  // Only the seat on turn decides; a finished ponder search waits for its turn.
  if (b.state != 3 || g.decisionPending != kDecisionAwaited) return;
  b.state = 0;
  const int mover = g.akspieler;
  const bool ignore = seatSkill(mover) == 1 && rnd.unit() < 0.25;
  const int best = ignore ? -1 : baumBestChild();
  if (best < 0) {
    r.ponderCard = 0;
    schnapsenSearchReset();
    if (q.answerAllowed && q.optionCount > 0 && rnd.unit() > 0.9) {
      cg.applyDecision(dkAnswer, 0, q.codeAt(1));
      return;
    }
    if (q.playAllowed) {
      for (int i = 1; i <= pileAt(mover).count; ++i)
        if (schnapsenLegalCard(pileCardAt(pileAt(mover), i).code)) {
          cg.applyDecision(dkPlayCard, 0, i);
          return;
        }
    }
    if (q.takeAllowed && pileAt(q.takeFrom).count > 0) cg.applyDecision(dkTakeCard, 0, 1 + rnd.below(pileAt(q.takeFrom).count));
    return;
  }
  if (exchange) {
    cg.applyDecision(dkAnswer, 0, kSnpExchange);
    return;
  }
  const TBaumNode& child = b.nodes[best];
  if (child.move == 0) {
    cg.applyDecision(dkAnswer, 0, kSnpClose);
    return;
  }
  const TBaumNode& root = b.nodes[0];
  const int rootSeat = std::clamp(mover, 1, 2);
  if (child.move <= baumHand(root, rootSeat).anz) {
    const TCard16 card = handAt(baumHand(root, rootSeat), child.move);
    for (int i = 1; i <= pileAt(mover).count; ++i) {
      const TCard c = pileCardAt(pileAt(mover), i).code;
      if (sameCard(compact(c), card) && schnapsenLegalCard(c)) {
        cg.applyDecision(dkPlayCard, 0, i);
        return;
      }
    }
  }
  r.ponderCard = 0;
  schnapsenSearchReset();
}
