#include "net/netplay.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/central.h"
#include "core/piles.h"
#include "net/nettext.h"
#include "net/netz.h"
#include "platform/clock.h"

namespace {

bool moverPile(int& number) {
  number = cg.gs.akspieler;
  return number >= 1 && number <= 20;
}

}  // namespace

namespace {

// The order every machine sorts a mover's hand in: by rank, then by suit,
// highest first. It is fixed, unlike the game's card order, which a computer
// player may change while it thinks and which therefore differs between the
// machine that runs a computer seat and the others.
bool sortsBefore(TCard a, TCard b) { return a.t != b.t ? a.t > b.t : a.f > b.f; }

// The pile's card numbers 1..count in the shared order.
std::vector<int> sharedOrder(const TSpieler& pile) {
  std::vector<int> order;
  for (int i = 1; i <= std::min<int>(pile.count, kPileCapacity); ++i) order.push_back(i);
  std::stable_sort(order.begin(), order.end(),
                   [&pile](int l, int r) { return sortsBefore(pileCardAt(pile, l).code, pileCardAt(pile, r).code); });
  return order;
}

void sortShared(TSpieler& pile) {
  struct Rec {
    decltype(TCard::t) t;
    decltype(TCard::f) f;
    decltype(TCardPlacement::cardId) id;
  };
  std::vector<Rec> recs;
  for (int i : sharedOrder(pile)) {
    const TPileCard& c = pileCardAt(pile, i);
    recs.push_back({c.code.t, c.code.f, c.place.cardId});
  }
  for (size_t k = 0; k < recs.size(); ++k) {
    TPileCard& c = pileCardAt(pile, int(k) + 1);
    c.code.t = recs[k].t;
    c.code.f = recs[k].f;
    c.place.cardId = recs[k].id;
  }
}

}  // namespace

int sortedHandPosition(const TSpieler& pile, int index) {
  if (index < 1 || index > pile.count) return 0;
  const std::vector<int> order = sharedOrder(pile);
  for (size_t k = 0; k < order.size(); ++k)
    if (order[k] == index) return int(k) + 1;
  return 0;
}

bool TNetPlay::active() const { return n_.role == nrPlaying && (n_.active() || n_.brokenOff); }
bool TNetPlay::busy() const { return n_.busy(); }
// Alone after the table broke off, this machine plays every seat but its own.
bool TNetPlay::isActingHost() const { return n_.isActingHost() || (n_.brokenOff && n_.role == nrPlaying); }
bool TNetPlay::moveTimerRunning() const { return n_.timer.running; }
void TNetPlay::startMoveTimer(int ms) { n_.startMoveTimer(ms); }
void TNetPlay::stopMoveTimer() { n_.timer.running = false; }
int TNetPlay::moveTimerStep(int announce) { return n_.moveTimerStep(announce != 0); }
bool TNetPlay::hasMove() const { return n_.hasMove() && !n_.isTransferLocked(); }

bool TNetPlay::takeMove(TNetMove& out) {
  TNetzMsg m;
  if (!n_.takeMove(m)) return false;
  const int kind = wireToDecision(m.subtype);
  int pile = 0;
  if (kind == 0 && (!moverPile(pile) || m.number2 < 1 || m.number2 > pileAt(pile).count)) {
    n_.log("CGINPUT dropped: card " + std::to_string(m.number2) + " is not in the mover's hand");
    return false;
  }
  out.wireKind = m.subtype;
  out.value = m.number1;
  out.slot = m.number2;
  out.handText = m.text.str();
  return true;
}

bool TNetPlay::peekMove(TNetMove& out) const {
  if (!n_.hasMove()) return false;
  const TNetzMsg& m = n_.moves.items.front().msg;
  out.wireKind = m.subtype;
  out.value = m.number1;
  out.slot = m.number2;
  out.handText = m.text.str();
  return true;
}

void TNetPlay::sortMoverHand(bool keep) {
  int pile = 0;
  if (!moverPile(pile)) return;
  TSpieler& p = pileAt(pile);
  piletohand(p);
  if (keep) return;
  sortShared(p);
  piletohand(p);
}

bool TNetPlay::decodeHand(const std::string& text, THand& out) { return ::decodeHand(text, out); }

void TNetPlay::sendDecision(int kind, int a, int b) {
  int pile = 0;
  std::string text;
  if (moverPile(pile)) {
    // Every other machine sorts the mover's hand before it applies any of its
    // decisions; the mover's own machine does the same now, so that a card named
    // by its place, and every choice the game makes by the order of the hand,
    // agree everywhere. The decision waiting for the next step is renumbered with it.
    TSpieler& p = pileAt(pile);
    auto place = [&p](int index) { return sortedHandPosition(p, index); };
    if (kind == 0) {
      const int sorted = place(b);
      if (sorted > 0 && cg.gs.getBlender.kind == 0 && cg.gs.getBlender.res_ii == b)
        cg.gs.getBlender.res_ii = static_cast<int16_t>(sorted);
      b = sorted;
    } else if (kind == 1) {
      THand& sel = cg.gs.q.bl.selhand;
      for (int i = 1; i <= std::min<int>(sel.anz, kHandCapacity); ++i) {
        TCard& c = handAt(sel, i);
        if (c.nr < 1 || c.nr > p.count) continue;
        const TCard& at = pileCardAt(p, c.nr).code;
        if (at.t == c.t && at.f == c.f) c.nr = static_cast<uint16_t>(place(c.nr));
      }
      text = encodeHand(sel);
    }
    sortShared(p);
    piletohand(p);
  } else if (kind == 1) {
    text = encodeHand(cg.gs.q.bl.selhand);
  }
  n_.sendDecision(kind, a, b, text);
}

bool TNetPlay::isSeatDropped(int seat, bool skipSelf, bool needSilence) const {
  return n_.isSeatDropped(seat, skipSelf, needSilence);
}
bool TNetPlay::isTransferLocked() const { return n_.isTransferLocked(); }
void TNetPlay::setOwnPhase(int phase) { n_.phase = phase; }
void TNetPlay::pushState(bool flag) { n_.pushState(flag); }

bool TNetPlay::humansInPlay() const {
  for (int seat = 1; seat <= std::min(n_.playerCount, kNetzSeats); ++seat) {
    if (n_.isSeatDropped(seat, false, false)) continue;
    if (n_.isHumanSeat(seat)) return true;
  }
  return false;
}

void TNetPlay::nextDeal(bool force, const std::function<void()>& buildDeck) {
  n_.hooks.prepareDeck = buildDeck;
  n_.netNextDeal(force);
}

int TNetPlay::globalToLocal(int seat) const { return n_.globalToLocal(seat); }

bool TNetPlay::localSeatDropped() const { return n_.outOfMatch; }

void TNetPlay::showResultDialog(const std::string& text) {
  resultOpen_ = true;
  if (resultHooks.show) resultHooks.show(text);
}

bool TNetPlay::resultWaiting() const { return resultOpen_ && (!resultHooks.shown || resultHooks.shown()); }

void TNetPlay::continueResultDialog() {
  const bool wasShown = resultWaiting();
  resultOpen_ = false;
  n_.phase = 1;
  if (wasShown && resultHooks.close) resultHooks.close();
}

void TNetPlay::runModalUntilClosed() {
  auto closing = [this] { return n_.hooks.closing && n_.hooks.closing(); };
  // A connection that ends leaves nobody to wait for.
  while (resultWaiting() && n_.active() && !n_.brokenOff && !closing()) {
    n_.tick();
    if (n_.hooks.runFrame)
      n_.hooks.runFrame();
    else
      kt::sleepMs(2);
  }
  resultOpen_ = false;
  n_.phase = 1;
}

void TNetPlay::resetResult() {
  autoContinue_ = false;
  resultOpen_ = false;
}
