// Canasta's main step: the deal with red threes laid out and replaced, the
// turned-up card, then turns of drawing (or taking the discard pile), melding
// and laying off, and discarding, until a seat goes out or the stock is empty.
// One step per call; the turn's history lets a seat take its melds back.
#include <algorithm>
#include <array>
#include <string>

#include "core/awaitcard.h"
#include "core/cardnames.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamekinds.h"
#include "core/heldcards.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/refusalnote.h"
#include "core/resulttexts.h"
#include "core/sound.h"
#include "core/soundhost.h"
#include "core/speech.h"
#include "games/canasta/canasta.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "table/cardactions.h"
#include "table/cardops.h"
#include "table/movequeue.h"

namespace {

constexpr uint8_t kPhaseTurnUp = 3;

// Steps of phase 4.
enum : int32_t {
  stTurnStart = 0, stDraw = 1, stAfterDraw = 2, stAnswer = 3, stLanded = 4, stAskDiscard = 5, stDiscard = 6,
  stTurnEnd = 7, stGameEnd = 9, stResult = 10,
};

TGameState& gs() { return cg.gs; }
TCanastaState& st() { return canastaState(); }

std::string frag(std::string_view key) {
  const auto& f = coreServices().shell.fragment;
  return f ? f(key) : std::string();
}

// What the player was just refused, for the question line (display only).
TRefusalNote& refusal() {
  static TRefusalNote note;
  return note;
}

// The melding question comes back after a refusal of the local player: the line says why.
void refuse(int seat, const std::string& why, const THand& held) {
  if (seat == 1 && cg.seatKind(1) == skLocal) refusal().set(why, held);
}

void ask(int question) {
  if (question != kCanastaMeldQuestion) refusal().clear();
  gs().q.bl.selhand.anz = 0;
  cg.askHuman(question);
}

int seats() { return canastaSeatCount(); }

// Takes count cards from the top of a pile into the seat's hand.
void takeCards(int seat, int pile, int count) {
  const int top = pileAt(pile).count;
  count = std::min(count, top);
  if (count < 1 || !gethand(seat, count, 0, 0.0f, pile, 0)) return;
  awaitCard(pile, top - count + 1);
}

// The seat's hand, each card with its position, in the order of rank and
// suit. Cards the game lays by itself are chosen on this order, never on the
// order the pile happens to hold: at a network table the own hand is kept
// sorted for its player and the others' hands are not, and every machine must
// lay the same cards.
THand canonicalHandOf(int seat) {
  THand h = canastaHandOf(seat);
  std::stable_sort(h.k, h.k + std::clamp<int>(h.anz, 0, kHandCapacity),
                   [](const TCard& a, const TCard& b) { return a.t != b.t ? a.t < b.t : a.f < b.f; });
  return h;
}

// The seat's red threes, each with its hand position.
THand redThreesOf(int seat) {
  const THand h = canonicalHandOf(seat);
  THand out;
  out.anz = 0;
  for (int i = 1; i <= h.anz; ++i)
    if (red3(handAt(h, i))) handaddk(out, handAt(h, i));
  return out;
}

// The side's meld of red threes, 0 when none.
int redThreeMeldOf(int seat) {
  THand melds, cards;
  canastaSideMelds(seat, melds);
  for (int i = 1; i <= melds.anz; ++i) {
    k12.meldHand(handAt(melds, i).nr, cards);
    if (cards.anz > 0 && red3(handAt(cards, 1))) return handAt(melds, i).nr;
  }
  return 0;
}

// The meld pile's slot of a meld's last card.
int lastSlotOf(int meld) {
  if (!k12.inUse(meld)) return 0;
  const int n = k12.slot(meld).count;
  return n >= 1 ? k12.entry(meld, n) : 0;
}

// The game lays cards out itself (red threes, the forced meld): no history.
void layOutAuto(int seat, const THand& cards) {
  st().autolegen = 1;
  st().selhand = cards;
  gs().q.bl.selhand = cards;
  amove(seat, 0, kCanastaMeldPile, 0, 0, caLayMelds);
}

void layOffAuto(int seat, const THand& cards, int meld) {
  st().autolegen = 1;
  st().selhand = cards;
  gs().q.bl.selhand = cards;
  amove(seat, 0, kCanastaMeldPile, lastSlotOf(meld), 0, caLayOff);
}

void clearCardIfLaid(const THand& cards) {
  TCanastaState& s = st();
  for (int i = 1; i <= cards.anz; ++i) {
    if (s.forcedCard.t != 0 && sameCard(handAt(cards, i), s.forcedCard)) s.forcedCard.t = 0;
    if (s.spielmit2zwang.t != 0 && sameCard(handAt(cards, i), s.spielmit2zwang)) s.spielmit2zwang.t = 0;
  }
}

// The selection as the seat's hand holds it: every position valid and used once.
bool selectionInHand(int seat, const THand& sel) {
  if (sel.anz < 1) return false;
  const TSpieler& p = pileAt(seat);
  bool used[kHandCapacity + 1] = {};
  for (int i = 1; i <= sel.anz; ++i) {
    const int pos = handAt(sel, i).nr;
    if (pos < 1 || pos > p.count || used[pos] || !sameCard(pileCardAt(p, pos).code, handAt(sel, i))) return false;
    used[pos] = true;
  }
  return true;
}

// The history lists the last historyCount cards of the meld pile: after a
// landing their melds and places are read back from the records.
void refreshHistory() {
  TCanastaState& s = st();
  const TSpieler& p = pileAt(kCanastaMeldPile);
  s.historyCount = std::clamp<int32_t>(s.historyCount, 0, std::min(p.count, kCanastaHistorySize));
  const int base = p.count - s.historyCount;
  for (int i = 1; i <= s.historyCount; ++i) {
    const TPileCard& r = pileCardAt(p, base + i);
    historyAt(s, i).meld = static_cast<uint8_t>(std::clamp<int>(r.place.hi, 0, kMeldCount));
    historyAt(s, i).place = static_cast<uint8_t>(std::clamp<int>(r.place.slot, 0, 64));
  }
}

void recordLaid(const THand& sel) {
  TCanastaState& s = st();
  const int base = s.historyCount;
  s.historyCount = std::min(kCanastaHistorySize, s.historyCount + sel.anz);
  for (int i = base + 1; i <= s.historyCount; ++i) historyAt(s, i) = TCanastaHistoryEntry{};
  if (sel.anz >= 1 && !red3(handAt(sel, 1))) s.pointsThisTurn += canastaCardPoints(sel);
  clearCardIfLaid(sel);
}

void canastaFirstMeldCheck() {
  const TCanastaState& s = st();
  const int seat = gs().akspieler;
  THand melds, cards;
  canastaSideMelds(seat, melds);
  int32_t sum = 0;
  for (int i = 1; i <= melds.anz; ++i) {
    k12.meldHand(handAt(melds, i).nr, cards);
    sum += canastaCardPoints(cards);
  }
  if (sum > 0 && sum < s.firstMeldMinimum && s.drawSource == kCanastaDiscard)
    canastaAttention("ATTENTION! First melds Spi" + std::to_string(seat) + "incon.: " + std::to_string(sum) + " < " +
                     std::to_string(s.firstMeldMinimum) + " (" + std::to_string(s.multizug.totalPoints) + "," +
                     std::to_string(s.multizugKind) + ") max:" + std::to_string(s.maxMove.totalPoints));
}

std::array<std::string, 5>& logLines() {
  static std::array<std::string, 5> lines;
  return lines;
}

// ---- Phases ----------------------------------------------------------------------------------

void dealStep() {
  TGameState& g = gs();
  TCanastaState& s = st();
  const int n = seats();
  if (g.stepState < n) {
    g.akspieler = canastaNextSeat(g.akspieler);
    ++g.stepState;
    takeCards(g.akspieler, kCanastaStock, s.cardsPerHand);
    return;
  }
  if (g.stepState < 2 * n || s.redThreeReplace) {
    // The first deal of a team match tells the player who his partner is.
    if (s.teamPlay && g.matchNoticeCount < 1) {
      const int partner = canastaSameTeam(1, 3) ? 3 : canastaSameTeam(1, 4) ? 4 : 0;
      if (partner == 0) {
        g.matchNoticeCount = 1;
      } else {
        if (soundHost.showMessage) soundHost.showMessage(41, playerName(partner, false));
        ++g.matchNoticeCount;
      }
      return;
    }
    g.matchNoticeCount = 1;
    if (s.redThreeReplace) {
      s.redThreeReplace = 0;
      takeCards(g.akspieler, kCanastaStock, s.redThreeCount);
      return;
    }
    g.akspieler = canastaNextSeat(g.akspieler);
    ++g.stepState;
    const THand threes = redThreesOf(g.akspieler);
    if (threes.anz > 0) {
      canastaLog("autoablauf: nach austeilen neuen 3er-stapel auslegen");
      layOutAuto(g.akspieler, threes);
      s.redThreeReplace = 1;
      s.redThreeCount = threes.anz;
    }
    return;
  }
  g.akspieler = canastaNextSeat(g.akspieler);
  g.stepState = 0;
  g.phase = kPhaseTurnUp;
}

void turnUpStep() {
  TGameState& g = gs();
  if (g.stepState != 0) {
    g.stepState = stTurnStart;
    g.phase = phPlay;
    g.playCounter = 0;
    return;
  }
  const int top = pileAt(kCanastaStock).count;
  if (top < 1) {
    g.stepState = 1;
    return;
  }
  const TCard up = pileCardAt(pileAt(kCanastaStock), top).code;
  // The step waits for the card: the stock's top is still this card while it
  // flies, and a step in between would send it off again.
  if (movecardmark(kCanastaStock, top, kCanastaDiscard, pileAt(kCanastaDiscard).count + 1, true, 2, mkDeal, 0.1f, 0))
    awaitCard(kCanastaStock, top);
  // A red three or a wild card turned up is covered by the next card.
  if (!red3(up) && !canastaIsWild(up)) g.stepState = 1;
}

void turnStart() {
  TGameState& g = gs();
  TCanastaState& s = st();
  const int seat = g.akspieler;
  if (s.historyCount >= 1 && g.lastDiscarder >= 1 && g.lastDiscarder <= 6) hasMeldedBeforeOf(s, g.lastDiscarder) = 1;
  s.firstMeldMinimum = canastaNeedsFirstMeld(seat) ? canastaFirstMeldMinimumFor(g.totalAt(seat)) : 0;
  s.multizugActive = 0;
  s.historyCount = 0;
  s.pointsThisTurn = 0;
  s.redThreeReplace = 0;
  s.forcedCard.t = s.forcedCardSaved.t = s.spielmit2zwang.t = 0;
  s.turnSlot[0] = s.turnSlot[1] = 0;
  s.turnCard.t = 0;
  s.maxMovePointsWithTop = -1;
  s.autolegen = 0;
  s.holdsPairOfTop = canastaHoldsPair(seat, canastaDiscardTop()) ? 1 : 0;
  canastaMaxMove(seat, s.maxMove);
  s.maxMovePoints = s.maxMove.totalPoints;
  if (s.holdsPairOfTop && (pileAt(seat).count > 2 || pileAt(kCanastaDiscard).count > 1))
    s.maxMovePointsWithTop = s.maxMovePoints;
  // The player's turn starts with a full move time, not what a timer left
  // running from his last turn still holds.
  if (netPlay().active() && seat == 1) netPlay().stopMoveTimer();
  ask(kCanastaDrawQuestion);
  g.stepState = stDraw;
}

void drawStep() {
  TGameState& g = gs();
  TCanastaState& s = st();
  const int seat = g.akspieler;
  const TGetBlender b = g.getBlender;
  // The pile is taken only when the question offered it.
  if (b.kind == dkTakeCard && b.res_i == kCanastaDiscard && g.q.takeFrom2 == kCanastaDiscard && s.takeMode > 0 &&
      pileAt(kCanastaDiscard).count > 0) {
    s.drawSource = kCanastaDiscard;
    // An opponent remarks on the pile taken.
    if (seats() >= 2) {
      kt::RandomStream& rnd = kt::gameRandom();
      int other = 1 + rnd.below(seats());
      if (canastaSameTeam(other, seat)) other = rnd.unit() < 0.5 ? canastaNextSeat(other) : canastaPrevSeat(other);
      canastaSay(5, other, pileAt(kCanastaDiscard).count);
    }
    takeCards(seat, kCanastaDiscard, 1);
    s.tookPile = 1;
    if (s.takeMode == 1) {
      s.spielmit2zwang = s.discardTopSeen;
    } else {
      s.forcedCard = s.discardTopSeen;
      s.forcedCardSaved = s.discardTopSeen;
    }
  } else {
    s.drawSource = kCanastaStock;
    const int stock = pileAt(kCanastaStock).count;
    const int n = (s.drawCount <= 1 || stock <= 1) ? 1 : 2;
    takeCards(seat, kCanastaStock, n);
  }
  g.turnStartCount = pileAt(seat).count;
  g.stepMode = 0;
  ++g.playCounter;
  g.stepState = stAfterDraw;
}

// The forced meld after taking a frozen pile: its top with two naturals of its rank.
void forcedMeld() {
  TGameState& g = gs();
  TCanastaState& s = st();
  const int seat = g.akspieler;
  const TCard top = s.spielmit2zwang;
  const THand hand = canonicalHandOf(seat);
  THand sel;
  sel.anz = 0;
  bool used[kHandCapacity + 1] = {};
  for (int i = hand.anz; i >= 1 && sel.anz == 0; --i)
    if (sameCard(handAt(hand, i), top)) {
      handaddk(sel, handAt(hand, i));
      used[i] = true;
    }
  for (int i = 1; i <= hand.anz && sel.anz < 3; ++i)
    if (!used[i] && handAt(hand, i).t == top.t) {
      handaddk(sel, handAt(hand, i));
      used[i] = true;
    }
  if (sel.anz < 3) {
    canastaAttention("Fehler: Inkonsistenz beim 3 Karten legen Zwang: Keine 3 vorhanden!");
    s.spielmit2zwang.t = 0;
    return;
  }
  // The turn's maximum move gives up these cards; what stays of their meld
  // goes onto the meld now opened.
  const int target = canastaMeldForRankNoThree(seat, top.t) ? canastaSideMeldForRank(seat, top.t) : k12.lastMeld(seat) + 1;
  TCanastaMove& mm = s.maxMove;
  for (int i = 1; i <= sel.anz; ++i)
    for (int e = 1; e <= mm.count; ++e) {
      THand cards;
      hand64tohand(mm.at(e).cards, cards);
      bool found = false;
      for (int j = 1; j <= cards.anz && !found; ++j)
        if (sameCard(handAt(cards, j), handAt(sel, i))) {
          handdelat(cards, j);
          found = true;
        }
      if (!found) continue;
      canastaMoveSetLayoff(mm, cards, mm.at(e).target, e);
      break;
    }
  for (int e = mm.count; e >= 1; --e) {
    if (mm.at(e).cards.anz == 0) {
      canastaMoveRemove(mm, e);
    } else if (mm.at(e).target == 0 && mm.at(e).cards.anz < 3) {
      THand cards;
      hand64tohand(mm.at(e).cards, cards);
      canastaMoveRemove(mm, e);
      for (int j = 1; j <= cards.anz; ++j) {
        THand one;
        one.anz = 0;
        handaddk(one, handAt(cards, j));
        canastaMoveSetLayoff(mm, one, target, 0);
      }
    }
  }
  canastaMoveTotals(mm);
  canastaLog("autoablauf: 3er-stapel wegen mit2zwang anlegen: 1/3");
  s.pointsThisTurn += canastaCardPoints(sel);
  if (canastaMeldForRankNoThree(seat, top.t)) layOffAuto(seat, sel, canastaSideMeldForRank(seat, top.t));
  else layOutAuto(seat, sel);
}

void afterDrawStep() {
  TGameState& g = gs();
  TCanastaState& s = st();
  const int seat = g.akspieler;
  const THand threes = redThreesOf(seat);
  if (threes.anz > 0) {
    canastaSay(3, seat, 0);
    // One red three per pass; its replacement is drawn once it lies.
    THand one;
    one.anz = 0;
    handaddk(one, handAt(threes, 1));
    s.redThreeReplace = 1;
    s.redThreeCount = 1;
    if (const int meld = redThreeMeldOf(seat)) {
      canastaLog("autoablauf: an ROT3er-stapel anlegen");
      layOffAuto(seat, one, meld);
    } else {
      canastaLog("autoablauf: neuen ROT3er-stapel auslegen");
      layOutAuto(seat, one);
    }
    g.stepState = stLanded;
    return;
  }
  if (s.spielmit2zwang.t != 0) {
    forcedMeld();
    g.stepState = stLanded;
    return;
  }
  if (s.tookPile) {
    s.tookPile = 0;
    const int rest = pileAt(kCanastaDiscard).count;
    if (rest > 0) takeCards(seat, kCanastaDiscard, rest);
    return;
  }
  s.autolegen = 0;
  ask(kCanastaMeldQuestion);
  canastaUpdateSelection();
  g.stepState = stAnswer;
  ++g.stepMode;
}

// Whether laying these cards leaves the seat a card to discard, or goes out with a canasta.
bool leavesEnough(int seat, int laid, bool makesCanasta) {
  const int left = pileAt(seat).count - laid;
  return left >= 2 || makesCanasta || canastaHasCanasta(seat);
}

void answerStep() {
  TGameState& g = gs();
  TCanastaState& s = st();
  const int seat = g.akspieler;
  const TGetBlender b = g.getBlender;
  const THand sel = g.q.bl.selhand;
  s.autolegen = 0;
  if (b.kind == dkAnswer && b.res_ii == kCanastaAnswerMeld) {
    if (!selectionInHand(seat, sel) || !canastaSelectionValid(sel, seat)) {
      refuse(seat, canastaMeldFaultText(selectionInHand(seat, sel) ? canastaMeldFault(sel, seat) : TCanastaMeldFault::notInHand), sel);
      g.stepState = stAfterDraw;
      return;
    }
    s.selhand = sel;
    canastaLog("auslegen");
    amove(seat, 0, kCanastaMeldPile, 0, 0, caLayMelds);
    recordLaid(sel);
    g.stepState = stLanded;
    return;
  }
  if (b.kind == dkAnswer && b.res_ii == kCanastaAnswerRestart) {
    if (s.historyCount > 0) caresethistory();
    g.stepState = stAfterDraw;
    return;
  }
  if (b.kind == dkTakeCard && b.res_i == kCanastaMeldPile) {
    const int slot = b.res_ii;
    const TSpieler& meldPile = pileAt(kCanastaMeldPile);
    if (slot < 1 || slot > meldPile.count || !selectionInHand(seat, sel) || sel.anz == 0) {
      if (sel.anz == 0) refuse(seat, kt::cp("Erst die Karten wählen, die angelegt werden sollen."), sel);
      g.stepState = stAfterDraw;
      return;
    }
    const int meld = pileCardAt(meldPile, slot).place.hi;
    THand cards;
    k12.meldHand(meld, cards);
    THand grown = cards;
    handaddhand(grown, sel);
    const bool redThrees = cards.anz > 0 && red3(handAt(cards, 1));
    if (!k12.inUse(meld) || redThrees || !canastaSameTeam(k12.slot(meld).owner, seat) || !k12.canLayOff(sel, meld) ||
        !leavesEnough(seat, sel.anz, canastaIsCanastaHand(grown))) {
      const bool ownSide = k12.inUse(meld) && canastaSameTeam(k12.slot(meld).owner, seat);
      const char* why = !ownSide ? "Angelegt wird nur an die Meldungen der eigenen Partei."
                        : redThrees || !k12.canLayOff(sel, meld) ? "Diese Karten passen nicht an diese Meldung."
                                                                 : "Ohne Canasta muss eine Karte zum Abwerfen bleiben.";
      refuse(seat, kt::cp(why), sel);
      g.stepState = stAfterDraw;
      return;
    }
    s.selhand = sel;
    canastaLog("anlegen");
    amove(seat, 0, kCanastaMeldPile, slot, 0, caLayOff);
    recordLaid(sel);
    g.stepState = stLanded;
    return;
  }
  if (b.kind == dkAnswer) {
    // "fertig": the melding ends.
    if (s.pointsThisTurn >= 1) firstMeldDoneOf(s, canastaSide(seat)) = 1;
    // The move timer runs through the melding; the discard question gets a
    // fresh one, and a card discarded at once ends the turn and its timer.
    INetPlay& net = netPlay();
    if (net.active() && net.moveTimerRunning() && sel.anz <= 1) {
      net.stopMoveTimer();
      if (seat == 1 && sel.anz == 0) net.startMoveTimer(-1);
    }
    if (sel.anz == 1 && cg.seatKind(seat) != skComputer && selectionInHand(seat, sel)) {
      g.getBlender.res_ii = static_cast<int16_t>(handAt(sel, 1).nr);
      g.getBlender.kind = dkPlayCard;
      g.stepState = stDiscard;
      return;
    }
    if (sel.anz > 1) refuse(seat, kt::cp("Zum Abwerfen genau eine Karte wählen."), sel);
    g.stepState = (sel.anz > 0 && cg.seatKind(seat) != skComputer) ? stAfterDraw : stAskDiscard;
    return;
  }
  g.stepState = stAfterDraw;
}

void landedStep() {
  TGameState& g = gs();
  TCanastaState& s = st();
  refreshHistory();
  if (s.redThreeReplace) {
    s.redThreeReplace = 0;
    if (pileAt(kCanastaStock).count > 0) {
      takeCards(g.akspieler, kCanastaStock, s.redThreeCount);
    } else if (pileAt(g.akspieler).count <= 1 && !canastaHasCanasta(g.akspieler)) {
      // The stock ran out under a red three: the seat could neither meld nor
      // keep a card to discard, so the game ends as with an empty stock.
      speak(frag("f_canasta_spielende"), g.akspieler, 20, false);
      s.wentOutSeat = 0;
      s.concealedOut = 0;
      g.stepState = stGameEnd;
      return;
    }
    g.stepState = stAfterDraw;
    return;
  }
  if (s.spielmit2zwang.t != 0) s.spielmit2zwang.t = 0;
  g.stepState = stAfterDraw;
}

void discardStep() {
  TGameState& g = gs();
  const int seat = g.akspieler;
  const TGetBlender b = g.getBlender;
  const int pos = b.res_ii;
  if (b.kind != dkPlayCard || pos < 1 || pos > pileAt(seat).count) {
    g.stepState = stAskDiscard;
    return;
  }
  amove(seat, pos, kCanastaDiscard, 0, 1, caMove);
  g.stepState = stTurnEnd;
}

void playStep() {
  TGameState& g = gs();
  TCanastaState& s = st();
  if (g.akspieler >= 1 && g.akspieler <= 6) meldedThisTurnOf(s, g.akspieler) = s.pointsThisTurn >= 1 ? 1 : 0;
  if (g.stepState == stTurnStart) {
    // Going out is tested before the empty stock: the last discard may do both.
    const int last = g.lastDiscarder;
    if (g.playCounter > 0 && last >= 1 && last <= seats() && pileAt(last).count == 0) {
      s.wentOutSeat = last;
      s.concealedOut = hasMeldedBeforeOf(s, last) ? 0 : 1;
      speak(frag(s.concealedOut ? "f_canasta_handausgemacht" : "f_canasta_fertiggemacht"), last, s.concealedOut ? 21 : 22,
            false);
      g.stepState = stGameEnd;
      return;
    }
    if (pileAt(kCanastaStock).count == 0) {
      if (last >= 1 && last <= seats()) speak(frag("f_canasta_spielende"), last, 20, false);
      s.wentOutSeat = 0;
      s.concealedOut = 0;
      g.stepState = stGameEnd;
      return;
    }
  }
  switch (g.stepState) {
    case stTurnStart: turnStart(); break;
    case stDraw: drawStep(); break;
    case stAfterDraw: afterDrawStep(); break;
    case stAnswer: answerStep(); break;
    case stLanded: landedStep(); break;
    case stAskDiscard:
      if (pileAt(g.akspieler).count > 0) {
        ask(kCanastaDiscardQuestion);
        g.stepState = stDiscard;
      } else {
        g.stepState = stTurnEnd;
      }
      break;
    case stDiscard: discardStep(); break;
    case stTurnEnd:
      canastaFirstMeldCheck();
      g.lastDiscarder = g.akspieler;
      g.akspieler = canastaNextSeat(g.akspieler);
      g.stepState = stTurnStart;
      break;
    case stGameEnd: g.stepState = stResult; break;
    case stResult:
      cg.setPlayState(2);
      canastaBuildResult();
      break;
    default: g.stepState = stTurnStart; break;
  }
}

}  // namespace

void canastaSay(int kind, int seat, int value) {
  if (seat < 1 || seat > seats()) return;
  if (kind == 10 && kt::gameRandom().unit() < 0.4) kind = 2;
  const int ak = gs().akspieler;
  switch (kind) {
    case 1: {
      const bool before = hasMeldedBeforeOf(st(), seat) != 0;
      comment(ak, 0, before ? 3 : 0, before ? 1 : 3, before ? 80 : 90);
      break;
    }
    case 2: comment(ak, 0, 3, 2, 90); break;
    case 3: comment(ak, 0, 2, 1, 60); break;
    case 4:
      if (value > 3)
        comment(ak, 0, 0, value >= 9 ? 3 : value >= 6 ? 2 : 1, value >= 13 ? 100 : value >= 9 ? 95 : value >= 6 ? 90 : 80);
      break;
    case 5:
      if (value > 4)
        comment(seat, 0, 0, value >= 11 ? -3 : value >= 7 ? -2 : -1, value >= 16 ? 95 : value >= 11 ? 90 : value >= 7 ? 80 : 60);
      break;
    case 10: comment(seat, 1, 0, 0, 92); break;
    default: break;
  }
}

void canastaLog(const std::string& text) {
  auto& lines = logLines();
  for (int i = 4; i >= 1; --i) lines[i] = lines[i - 1];
  std::string line = "sp" + std::to_string(gs().akspieler) + "_" + text + "_";
  const THand& sel = st().selhand;
  for (int i = 1; i <= std::min<int>(sel.anz, kHandCapacity); ++i)
    line += "(" + std::to_string(handAt(sel, i).f) + " " + std::to_string(handAt(sel, i).t) + " )";
  lines[0] = line;
}

void canastaMaxMove(int seat, TCanastaMove& move) {
  THand hand = canastaHandOf(seat);
  const TCard top = canastaDiscardTop();
  if (top.t != 0 && pileAt(kCanastaDiscard).count > 0) {
    handaddk(hand, top);
    handrenumber(hand);
    maxzug(seat, hand, top, true, move);
  } else {
    maxzug(seat, hand, st().forcedCard, true, move);
  }
}

void caresethistory() {
  TGameState& g = gs();
  TCanastaState& s = st();
  const int seat = g.akspieler;
  const TSpieler& meldPile = pileAt(kCanastaMeldPile);
  const int n = std::min<int>(s.historyCount, meldPile.count);
  if (n < 1) return;
  // The turn's cards are the last records of the meld pile: they go back to the hand.
  for (int i = meldPile.count - n + 1; i <= meldPile.count; ++i) {
    s.pointsThisTurn -= canastaCardPointsOf(pileCardAt(meldPile, i).code);
    cainput(5, kCanastaMeldPile, i);
  }
  takeCards(seat, kCanastaMeldPile, n);
  s.historyCount = 0;
  s.forcedCard = s.forcedCardSaved;
  s.multizugActive = 0;
  if (s.turnSlot[0] < 255) ++s.turnSlot[0];
}

void canastaNewGame(bool newMatch) {
  TGameState& g = gs();
  TCanastaState& s = st();
  if (newMatch) {
    g.matchNoticeCount = 0;
    canastaReadOptions();
  }
  cg.resetTable();
  g.meldView = 1;
  for (int pile : {kCanastaStock, kCanastaMeldPile, kCanastaDiscard}) coreServices().piles.setCards(pile, THand{});
  canastaCardOrder();
  // A network game deals the acting host's deck after all machines have met.
  netPlay().nextDeal(newMatch, canastaBuildDeck);
  s.pileFrozen = 0;
  const int n = seats();
  for (int i = 0; i < 6; ++i) s.teamOf[i] = i + 1;
  if (s.teamPlay && (n == 4 || n == 6))
    for (int seat = 1; seat <= n; ++seat) teamOfSeat(s, seat) = (seat - 1) % (n / 2) + 1;
  else s.teamPlay = 0;
  s.historyCount = 0;
  for (int i = 0; i < 6; ++i) s.hasMeldedBefore[i] = s.meldedThisTurn[i] = s.firstMeldDone[i] = s.hasCanasta[i] = 0;
  s.wentOutSeat = 0;
  s.concealedOut = 0;
  s.multizugActive = 0;
  s.pointsThisTurn = 0;
  s.forcedCard = s.forcedCardSaved = s.spielmit2zwang = TCard{};
  s.redThreeReplace = 0;
  s.tookPile = 0;
  s.cardsPerHand = canastaCardsPerHand();
  // The deal never asks for more cards than the deck holds.
  const int deck = 54 * std::clamp<int>(s.packs, 1, 3);
  if (s.cardsPerHand * n > deck - 10) s.cardsPerHand = std::max(1, (deck - 10) / n);
  kt::RandomStream& rnd = kt::gameRandom();
  auto randomDealer = [&] { return n >= 2 ? 2 + rnd.below(n - 1) : 1; };
  if (newMatch || s.nextDealerChoice == 7) {
    g.lastDiscarder = 1;
    g.startSeat = s.firstDealerChoice >= 2 && s.firstDealerChoice - 1 <= n ? s.firstDealerChoice - 1 : randomDealer();
    // Every machine of a network game starts with the table's first seat.
    if (netPlay().active()) g.lastDiscarder = g.startSeat = netPlay().globalToLocal(1);
  } else {
    switch (s.nextDealerChoice) {
      case 1: g.startSeat = randomDealer(); break;
      case 2: g.startSeat = std::clamp<int>(g.akspieler, 1, n); break;
      case 3:
      case 4: {
        const int row = g.gamesPlayed;
        int pick = 1;
        for (int seat = 2; seat <= n; ++seat) {
          const int32_t v = g.scorePoints[seat][row % kScoreRows], best = g.scorePoints[pick][row % kScoreRows];
          if (s.nextDealerChoice == 3 ? v > best : v < best) pick = seat;
        }
        g.startSeat = pick;
        break;
      }
      case 6: g.startSeat = canastaPrevSeat(g.startSeat); break;
      default: g.startSeat = canastaNextSeat(g.startSeat); break;
    }
  }
  g.startSeat = std::clamp<int>(g.startSeat, 1, n);
  g.akspieler = g.startSeat;
  g.phase = phNotStarted;
  g.stepState = 0;
}

void canastaSetupView() {
  cg.prepareTable();
  canastaCardOrder();
  canastaUpdateSelection();
}

THand canastaSelectedCards() { return heldUpCards(1); }

void canastaUpdateSelection() {
  TGameState& g = gs();
  if (g.akspieler != 1 || cg.seatKind(1) != skLocal) return;
  TCanastaState& s = st();
  s.autolegen = 0;
  s.selhand = canastaSelectedCards();
  if (g.q.question == kCanastaMeldQuestion) {
    const TShellHooks& shell = coreServices().shell;
    const TCanastaMeldFault fault = canastaMeldFault(s.selhand, 0);
    shell.enableAnswer(1, fault == TCanastaMeldFault::none);
    shell.enableAnswer(2, s.historyCount > 0);
    // The line: the first meld's points against the minimum and the card
    // that must be laid, as the question has them, then why the held-up
    // cards are refused (three or more: fewer may still be a lay-off or a discard).
    std::string line = g.q.optionCaption[0].str();
    if (!line.empty() && line[0] == '!') line.erase(0, 1);
    std::string why = refusal().forSelection(s.selhand);
    if (why.empty() && s.selhand.anz >= 3) why = canastaMeldFaultText(fault);
    if (!why.empty()) line += (line.empty() ? "" : " - ") + why;
    shell.setQuestionLine(line);
  }
  // Peers see the same cards held up.
  cg.applyDecision(dkSelection, 0, 0, &s.selhand);
}

void canastaMainStep() {
  TGameState& g = gs();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  if (g.phase >= phDeal && g.phase <= phPlay) canastaRebuildMelds();
  switch (g.phase) {
    case phNotStarted:
      g.phase = phDeal;
      g.stepState = 0;
      st().redThreeReplace = 0;
      break;
    case phDeal: dealStep(); break;
    case kPhaseTurnUp: turnUpStep(); break;
    case phPlay: playStep(); break;
    default: break;
  }
}

bool canastaHandOpen(int seat) {
  return seat != 1 && gs().phase == phPlay && gs().stepState == stResult;
}
