// Schwimmen's values, rules and main step.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/awaitcard.h"
#include "core/cardnames.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/limittext.h"
#include "core/piles.h"
#include "core/sound.h"
#include "core/speech.h"
#include "games/schwimmen/schwimmen.h"
#include "platform/rng.h"
#include "table/animation.h"
#include "table/cardops.h"
#include "table/layout.h"
#include "table/movequeue.h"

namespace {

// Runs a Schwimmen game in small steps: schwimmenNewGame shuffles and picks the dealer, then
// schwimmenMainStep goes through deal, dealer's choice and play. phase picks the handler and
// stepState says what its next call does, so a handler starts card flights or a question, sets
// stepState and returns. Answers arrive in getBlender and are read in a later step. The seat on
// turn is akspieler; knock, passes and options lie in the region inside the saved game state. Hand
// values are in tenths of a point, so 30.5 stays an integer.
constexpr uint8_t kPhaseChoice = 3;
// stepState of the play phase.
constexpr int32_t kTurn = 0, kDecided = 1, kTakeAsk = 2, kTaken = 3, kSwapBack = 4, kSwapGive = 5, kRenewDeal = 11,
                  kRenewStock = 12, kRenewBack = 13, kKnack = 20, kShowdown = 30, kCount = 31;
constexpr int32_t kThirtyOne = 310;

TGameState& gs() { return cg.gs; }
TSchwimmenRegion& region() { return schwimmenRegion(); }
int countOf(int p) { return pileAt(p).count; }
int players() { return std::clamp<int>(playerCount, 1, 6); }

// Moves the given slots of a pile (highest first) onto another pile; the
// holes close when the awaited card lands.
void flyAll(int from, int to) {
  const int n = countOf(from);
  // Read once before the loop; ++base then gives each card its own target slot, so three cards
  // sent onto a pile of three go to slots 4, 5 and 6.
  int base = countOf(to);
  for (int i = 1; i <= n; ++i) movecard(from, i, to, ++base, true, 2, mkDeal, 0.1f * (i - 1), -1, 0);
  if (n > 0) awaitCard(from, 1);
}

void flyOne(int from, int slot, int to) {
  if (movecard(from, slot, to, countOf(to) + 1, true, 2, mkDeal, 0, -1, 0)) awaitCard(from, slot);
}

// The top cards of the stock, turned up onto the table in order.
void stockToTable(int n) {
  TSpieler& stock = pileAt(kSchwimmenStock);
  n = std::min(n, stock.count);
  if (n <= 0) return;
  sortpile(stock, stock.count - n + 1, n, false);
  const int top = stock.count, base = countOf(kSchwimmenTable);
  // The top card goes first: with 20 in the stock and an empty table, slots 20, 19 and 18 go to
  // table slots 1, 2 and 3. Slot 18 starts last and is the one awaited.
  for (int i = 0; i < n; ++i) movecard(kSchwimmenStock, top - i, kSchwimmenTable, base + i + 1, true, 3, mkReveal, 0.1f * i, 0, 0);
  awaitCard(kSchwimmenStock, top - n + 1);
}

void nextSeat() { gs().akspieler = schwimmenNextSeat(-1); }

}  // namespace

// Gives 0 outside play and from kKnack on. This relies on the step numbers: turns and table
// renewal lie below kKnack, the end of the game from it upwards.
int schwimmenLastRoundKnocker() {
  const TGameState& g = gs();
  const TSchwimmenRegion& r = region();
  if (!r.knocked || g.phase != phPlay || g.stepState >= kKnack) return 0;
  return r.knocker;
}

namespace {

// stepState counts the hands dealt. akspieler starts on the dealer and moves on before each hand,
// so the dealer is served last: dealer 2 of four gives 3, 4, 1, 2, or 1, 4, 3, 2 with
// playDirection 2.
void dealStep() {
  TGameState& g = gs();
  const int n = players();
  if (g.stepState >= n) {
    // Every hand is dealt: the dealer chooses.
    g.stepState = 0;
    g.phase = kPhaseChoice;
    g.akspieler = g.startSeat;
    cg.askHuman(kSchwimmenDealerQuestion);
    return;
  }
  const int top = countOf(kSchwimmenStock);
  if (g.quickDeal == 1) {
    awaitCard(kSchwimmenStock, dealAllHands(kSchwimmenStock, n, 3, g.playDirection == 2));
    g.stepState = n;
  } else {
    g.akspieler = g.playDirection == 2 ? schwimmenPrevSeat(-1) : schwimmenNextSeat(-1);
    ++g.stepState;
    gethand(g.akspieler, 3, 0, 0, kSchwimmenStock, 0);
    awaitCard(kSchwimmenStock, top - 2);
  }
}

// Any answer but kSchwimmenNewCards keeps the dealer's hand and turns three stock cards onto the
// table. New cards take a second step, state 2, because the old hand flies off first.
void choiceStep() {
  TGameState& g = gs();
  const int dealer = g.akspieler;
  if (g.stepState == 0) {
    g.stepState = 1;
    if (g.getBlender.kind == dkAnswer && g.getBlender.res_ii == kSchwimmenNewCards) {
      // The dealer's cards go to the table; the next three come to the dealer.
      flyAll(dealer, kSchwimmenTable);
      g.stepState = 2;
      return;
    }
    stockToTable(3);
  } else if (g.stepState == 2) {
    const int top = countOf(kSchwimmenStock);
    gethand(dealer, 3, 0, 0, kSchwimmenStock, 0);
    awaitCard(kSchwimmenStock, top - 2);
  }
  nextSeat();
  g.stepState = kTurn;
  g.phase = phPlay;
}

// With several such hands the highest seat number is returned, since later finds overwrite earlier
// ones; 0 means none.
int thirtyOneSeat() {
  int seat = 0;
  for (int s = 1; s <= players(); ++s)
    if (schwimmenHandValue(s) == kThirtyOne) seat = s;
  return seat;
}

void decidedStep() {
  TGameState& g = gs();
  TSchwimmenRegion& r = region();
  const TGetBlender& b = g.getBlender;
  const int seat = g.akspieler;
  if (b.kind == dkPlayCard) {
    if (b.res_ii < 1 || b.res_ii > countOf(seat)) {
      g.stepState = kTurn;  // asked again
      return;
    }
    r.passesInRow = 0;
    flyOne(seat, b.res_ii, kSchwimmenTable);
    // Has to name the slot flyOne aimed at: beside three table cards that is slot 4. kTaken
    // corrects it when the take shifts the slots.
    r.lastDiscardPos = countOf(kSchwimmenTable) + 1;
    g.stepState = kTakeAsk;
    return;
  }
  if (b.kind != dkAnswer) return;
  switch (b.res_ii) {
    case kSchwimmenPass:
      ++r.passesInRow;
      speak("Schiebt", seat, 12, false);
      r.lastDiscardPos = 0;
      nextSeat();
      g.stepState = kTurn;
      break;
    case kSchwimmenKnock:
      r.knocked = 1;
      r.knocker = static_cast<uint8_t>(seat);
      speak("Klopft", seat, 11, false);
      r.lastDiscardPos = 0;
      schwimmenComment(2, seat, 0);
      nextSeat();
      // Passes from before the knock must not add up to a table renewal in the last round; kTurn
      // keeps the count at 0 from here on.
      r.passesInRow = 0;
      g.stepState = kTurn;
      break;
    // The table cards wait on the park pile while kSwapGive lays the hand down, then kSwapBack
    // brings them to the seat. Without the park the two sets would mix. It sits at the table's
    // place, shifted in z.
    case kSchwimmenSwapAll: {
      speak("Alle", seat, 0, false);
      TSpieler& park = pileAt(kSchwimmenPark);
      park.count = 0;
      piletohand(park);
      park.homePlacement = pileAt(kSchwimmenTable).homePlacement;
      park.homePlacement.z += 330.0f;
      flyAll(kSchwimmenTable, kSchwimmenPark);
      r.passesInRow = 0;
      g.stepState = kSwapGive;
      break;
    }
    default: g.stepState = kTurn; break;
  }
}

void playStep() {
  TGameState& g = gs();
  TSchwimmenRegion& r = region();
  const int n = players();
  switch (g.stepState) {
    case kTurn:
      // Looked for before a turn is asked, so a 31 ends the game whether dealt or just taken,
      // ahead of any knock or renewal.
      if (const int seat = thirtyOneSeat(); seat > 0) {
        g.akspieler = seat;
        g.stepState = kKnack;
      } else if (r.knocked && r.turnsSinceKnock >= n - 1) {
        // The count grows as a turn is asked: with four players the other three bring it to 3, and
        // the knocker gets no further turn.
        g.stepState = kShowdown;
      } else if (r.passesInRow >= n) {
        // Everybody passed: the table is renewed from the stock.
        flyAll(kSchwimmenTable, kSchwimmenGather);
        r.passesInRow = 0;
        g.stepState = kRenewDeal;
      } else {
        if (r.knocked) {
          ++r.turnsSinceKnock;
          r.passesInRow = 0;
        }
        cg.askHuman(r.swapAllAllowed ? kSchwimmenTurnAllQuestion : kSchwimmenTurnQuestion);
        // Wipes the previous decision, which would otherwise be read as the answer to this
        // question. While the kind stays dkNetNone, decidedStep returns and stepState remains
        // kDecided.
        g.getBlender.kind = dkNetNone;
        g.stepState = kDecided;
      }
      return;
    case kKnack:
      speak("Knack", g.akspieler, 1, false);
      g.stepState = kShowdown;
      return;
    case kShowdown:
      for (int s = 2; s <= n; ++s) {
        TPlacement open{};
        getseatpos(0, s, open);
        startslide(open, s, 200.0f);
      }
      for (int s = 1; s <= n; ++s) speak(schwimmenValueText(schwimmenHandValue(s)) + " Punkte", s, 0, true);
      g.stepState = kCount;
      return;
    case kCount:
      cg.setPlayState(2);
      schwimmenBuildResult();
      return;
    case kRenewDeal:
      stockToTable(3);
      g.stepState = kRenewStock;
      return;
    // The remaining stock goes top first onto the old table cards, and kRenewBack returns the heap
    // in slot order. This reverses the stock: with 3 cards laid aside and 14 left, slot 14 becomes
    // 4 and slot 1 becomes 17, the new top. The old table cards end at the bottom.
    case kRenewStock: {
      const int top = countOf(kSchwimmenStock);
      int base = countOf(kSchwimmenGather);
      for (int i = 0; i < top; ++i) movecard(kSchwimmenStock, top - i, kSchwimmenGather, ++base, true, 2, mkDeal, 0, 0, 0);
      if (top > 0) awaitCard(kSchwimmenStock, 1);
      g.stepState = kRenewBack;
      return;
    }
    case kRenewBack:
      flyAll(kSchwimmenGather, kSchwimmenStock);
      g.stepState = kTurn;
      return;
    case kDecided: decidedStep(); return;
    case kTakeAsk:
      if (g.akspieler != 1) speak("", g.akspieler, 0, false);
      cg.askHuman(kSchwimmenTakeQuestion);
      g.getBlender.kind = dkNetNone;
      g.stepState = kTaken;
      return;
    case kTaken: {
      const TGetBlender& b = g.getBlender;
      const int t = b.res_ii;
      if (b.kind != dkTakeCard || t < 1 || t > countOf(kSchwimmenTable)) {
        g.stepState = kTakeAsk;  // asked again
        return;
      }
      // Taking a lower slot moves the discard down: discard 4 and take 2 make it 3. Taking the
      // discard itself leaves none to remember.
      if (t < r.lastDiscardPos) --r.lastDiscardPos;
      else if (t == r.lastDiscardPos) r.lastDiscardPos = 0;
      flyOne(kSchwimmenTable, t, g.akspieler);
      nextSeat();
      g.stepState = kTurn;
      return;
    }
    case kSwapGive:
      flyAll(g.akspieler, kSchwimmenTable);
      g.stepState = kSwapBack;
      return;
    case kSwapBack:
      flyAll(kSchwimmenPark, g.akspieler);
      nextSeat();
      g.stepState = kTurn;
      return;
    default: return;
  }
}

}  // namespace

// The region lies in the game state as raw bytes; the record is packed, so
// it may be laid over them as it stands.
static_assert(sizeof(TSchwimmenRegion) == kSchwimmenRegionSize && alignof(TSchwimmenRegion) == 1);
TSchwimmenRegion& schwimmenRegion() { return *reinterpret_cast<TSchwimmenRegion*>(cg.gs.schwimmen); }

TSchwimmenOptionsPage& schwimmenOptionsPage() {
  static TSchwimmenOptionsPage page;
  return page;
}

int schwimmenCardValue(TCard card) {
  switch (card.t) {
    case rkAce: return 11;
    case rkJack:
    case rkQueen:
    case rkKing:
    case rkTen: return 10;
    case rkNine: return 9;
    case rkEight: return 8;
    case rkSeven: return 7;
    default: return 0;
  }
}

// Best single-suit sum times ten, or with the option on 305 for three of a kind and 310 for three
// Aces. Three Kings are worth 100 by suit and rise to 305. An empty hand gives 0.
int32_t schwimmenHandListValue(const THand& hand) {
  int32_t best = 0;
  for (int suit = 1; suit <= 4; ++suit) {
    int32_t sum = 0;
    for (int i = 1; i <= hand.anz; ++i)
      if (handAt(hand, i).f == suit) sum += schwimmenCardValue(handAt(hand, i));
    best = std::max(best, sum * 10);
  }
  if (schwimmenRegion().threeOfAKind) {
    for (int rank = 1; rank <= 8; ++rank) {
      int n = 0;
      for (int i = 1; i <= hand.anz; ++i) n += handAt(hand, i).t == rank;
      if (n == 3) best = std::max<int32_t>(best, rank == rkAce ? 310 : 305);
    }
  }
  return best;
}

int32_t schwimmenHandValue(int pile) {
  THand h{};
  const TSpieler& p = pileAt(pile);
  for (int i = 1; i <= p.count; ++i)
    if (pileCardAt(p, i).code.t != 0) handaddk(h, pileCardAt(p, i).code);
  return schwimmenHandListValue(h);
}

// 305 is the only hand value that is no multiple of ten; the division would print it as 30.
std::string schwimmenValueText(int32_t value) { return value == 305 ? "30,5" : std::to_string(value / 10); }

void schwimmenCardOrder() {
  for (int rank = 1; rank <= 8; ++rank)
    for (int suit = 1; suit <= 4; ++suit) cardorder.at(suit, rank) = (5 - suit) * 100 + rank;
}

int32_t schwimmenParseLimit(const std::string& text) { return limitBeforeBlank(text); }

int schwimmenNextSeat(int seat) {
  if (seat == -1) seat = gs().akspieler;
  return seat >= players() ? 1 : seat + 1;
}

int schwimmenPrevSeat(int seat) {
  if (seat == -1) seat = gs().akspieler;
  return seat <= 1 ? players() : seat - 1;
}

void schwimmenReadOptions() {
  TSchwimmenRegion& r = region();
  const TSchwimmenOptionsPage& page = schwimmenOptionsPage();
  // page.players is one less than the number of seats: 3 sets four. 0 leaves playerCount as it is.
  if (page.players >= 1) {
    playerCount = std::clamp(page.players + 1, 2, 6);
    cg.header.savedPlayerCount = playerCount;
  }
  r.firstDealerChoice = std::clamp(page.firstDealer, 1, 7);
  r.threeOfAKind = page.threeOfAKind ? 1 : 0;
  r.swapAllAllowed = page.swapAll ? 1 : 0;
  r.positiveScoring = page.positive ? 1 : 0;
  r.roundsLimit = schwimmenParseLimit(page.roundsText);
  const int32_t points = schwimmenParseLimit(page.pointsText);
  // The two limits mark "none" differently: roundsLimit keeps 99999, pointsLimit stores 0.
  r.pointsLimit = points == 99999 ? 0 : points;
}

void schwimmenComment(int kind, int seat, int32_t value) {
  if (kind == 1) {
    if (seat == 1) return;
    const int s = gs().akspieler;
    if (value >= 300) comment(s, 0, 3, 3, 90);
    else if (value >= 280) comment(s, 0, 3, 2, 80);
    else comment(s, 0, 3, 1, value >= 250 ? 50 : 60);
    return;
  }
  if (kind != 2) return;
  // The knocker and the seat after it stay silent, so in a game for two nobody remarks. Of the
  // others, the first by seat number holding 21 or less speaks, and the break keeps it to one.
  const int after = schwimmenNextSeat(seat);
  for (int b = 1; b <= players(); ++b) {
    if (b == seat || b == after) continue;
    const int32_t v = schwimmenHandValue(b);
    bool said = false;
    if (v <= 120) said = true, comment(b, 0, -1, -3, 90);
    else if (v <= 200) said = true, comment(b, 0, -1, -2, 80);
    else if (v <= 210) said = true, comment(b, 0, -1, -1, 60);
    if (said) break;
  }
}

void schwimmenNewGame(bool newMatch) {
  TGameState& g = gs();
  TSchwimmenRegion& r = region();
  // Comes before the dealer is picked, because players() bounds that choice and the options may
  // change it.
  if (newMatch) schwimmenReadOptions();
  cg.resetTable();
  schwimmenCardOrder();
  // The 32 cards, Seven to Ace, the four suits inside each rank.
  THand deck{};
  for (int rank = 1; rank <= 8; ++rank)
    for (int suit = 1; suit <= 4; ++suit) handaddk(deck, makecard(rank, suit));
  for (int p = 1; p <= kPileCount; ++p) {
    pileAt(p).count = 0;
    piletohand(pileAt(p));
  }
  coreServices().piles.setCards(kSchwimmenStock, deck);
  shufflepile(pileAt(kSchwimmenStock));
  r.turnsSinceKnock = 0;
  r.passesInRow = 0;
  r.knocked = 0;
  r.knocker = 0;
  r.lastDiscardPos = 0;
  const int n = players();
  // Choices 2 to 7 name seats 1 to 6, capped at the last one: 7 with four players gives seat 4.
  // Later games pass the deal one seat on.
  if (newMatch) {
    // The first dealer is never the human at random.
    g.startSeat = r.firstDealerChoice > 1 ? std::min(r.firstDealerChoice - 1, n) : 2 + kt::gameRandom().below(n - 1);
  } else {
    g.startSeat = schwimmenNextSeat(g.startSeat);
  }
  g.akspieler = g.startSeat;
  g.stepState = 0;
}

void schwimmenMainStep() {
  TGameState& g = gs();
  ++g.phaseStepCount;
  ++g.coreStepCount;
  switch (g.phase) {
    case phNotStarted:
      g.phase = phDeal;
      g.stepState = 0;
      // Restarts the step count for this deal; the computer player goes by it and knocks once a
      // game has run very long.
      g.coreStepCount = 0;
      break;
    case phDeal: dealStep(); break;
    case kPhaseChoice: choiceStep(); break;
    case phPlay: playStep(); break;
    default: break;
  }
}
