// Schafkopf's party events and main step: the deal, the bidding and the
// declaring, Ramsch or "Kein Spiel", Kontra and Re, and the eight tricks.
#include <algorithm>
#include <string>

#include "core/awaitcard.h"
#include "core/cardorder.h"
#include "framework/messagebox.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/sound.h"
#include "core/speech.h"
#include "games/schafkopf/schafkopf.h"
#include "games/trickparty/trickparty.h"
#include "games/trickparty/trickpartysteps.h"
#include "platform/rng.h"
#include "table/cardops.h"
#include "table/movequeue.h"

namespace {

TGameState& gs() { return cg.gs; }
TSchafkopfRegion& region() { return schafkopfRegion(); }
TGetBlender& blender() { return cg.gs.getBlender; }

// View 0 is the common knowledge and views 1 to 4 belong to the seats. It is deduced first and
// then copied, so every seat starts from the public state. Rufspiel and Ramsch pass no soloist.
void setupAllViews() {
  TSchafkopfRegion& r = region();
  const int type = r.currentGame.type;
  const int soloist = type != sgNone && type != sgRufspiel && type != sgRamsch ? r.soloist : 0;
  partySetupView(r.partyView[0], soloist, type);
  partyDeduce(r.partyView[0]);
  for (int v = 1; v <= 4; ++v) {
    r.partyView[v] = r.partyView[0];
    partyDeduce(r.partyView[v]);
  }
}

void setSeat(int seat, int32_t value) {
  TSchafkopfRegion& r = region();
  partySetSeat(r.partyView, seat, value, schafkopfPartiesKnown(), r.soloist);
}

}  // namespace

// ---- Party beliefs ------------------------------------------------------------------------

int32_t schafkopfParteievt(int seat, int view) { return partyOfChecked(region().partyView, seat, view, "schafkopf"); }

int32_t schafkopfBelief0(int seat, int view) { return partyBelief(region().partyView, seat, view); }

// More than a query: in a Rufspiel whose declarer turned out to hold the called ace, it also makes
// him the soloist. The event for a laid card calls it for that effect.
bool schafkopfPartiesKnown() {
  TSchafkopfRegion& r = region();
  const int type = r.currentGame.type;
  if (type == sgNone) return false;
  if (type != sgRufspiel) return true;
  if (!r.silentSolo) return false;
  r.soloist = r.declarer;
  return true;
}

bool schafkopfAnyPartyOpen() { return partyAnyOpen(region().partyView); }

// Event 2 is a card laid by the seat, 4 and 5 show it as opponent or as declarer's party, 8
// repeats the deductions, 9 hides its party from the others and 10 gives it none. Unlisted codes
// do nothing.
void schafkopfPartyEvent(int event, int seat) {
  TSchafkopfRegion& r = region();
  switch (event) {
    case 0:
    case 1: setupAllViews(); break;
    case 2: {
      if (r.currentGame.type != sgRufspiel || seat < 1 || seat > 4) break;
      // The index is held at 1 for an empty trick; the next test then leaves before the card
      // counts.
      const TCard last = handAt(r.trickList, std::max<int>(1, r.trickList.anz));
      if (r.trickList.anz == 0 || last.t != rkAce || last.f != r.currentGame.suit) break;
      if (seat == r.declarer) {
        // The declarer laid the called ace himself, so he plays alone. soloist has to be set
        // before the three others are marked, since setSeat passes it on.
        r.silentSolo = 1;
        schafkopfPartiesKnown();
        for (int s = 1; s <= 4; ++s)
          if (s != seat) setSeat(s, kPartyOther);
      } else {
        setSeat(seat, kPartyDeclarer);
      }
      break;
    }
    case 4: setSeat(seat, kPartyOther); break;
    case 5: setSeat(seat, kPartyDeclarer); break;
    case 8:
      for (int v = 0; v <= 4; ++v) partyDeduce(r.partyView[v]);
      break;
    case 9: {
      // First the seat becomes unknown in the views, then its own view gets the truth from its
      // hand. The reverse order would wipe out what the seat knows about itself.
      setSeat(seat, kPartyUnknown);
      const bool holds = handhask(schafkopfSeatHand(seat), makecard(rkAce, r.currentGame.suit));
      partySetOwn(r.partyView, seat, holds ? kPartyDeclarer : kPartyOther);
      break;
    }
    case 10: setSeat(seat, kPartyNone); break;
    default: break;
  }
}

// Needs currentGame and declarer, so it runs after schafkopfStartGame. In a Rufspiel the three
// other seats stay hidden until an ace, a Kontra or a Re shows them; in other declared games they
// are opponents at once.
void schafkopfInitParties() {
  TSchafkopfRegion& r = region();
  const int type = r.currentGame.type;
  if (type == sgRamsch) {
    for (int s = 1; s <= 4; ++s) schafkopfPartyEvent(10, s);
    return;
  }
  // Fresh views for the declared game.
  setupAllViews();
  schafkopfPartyEvent(5, r.declarer);
  for (int s = 1; s <= 4; ++s)
    if (s != r.declarer) schafkopfPartyEvent(type == sgRufspiel ? 9 : 4, s);
}

// ---- New deal -----------------------------------------------------------------------------

void schafkopfNewGame(bool newMatch) {
  TGameState& g = gs();
  TSchafkopfRegion& r = region();
  if (newMatch) {
    for (int32_t& v : r.matchCleared) v = 0;
  }
  r.firstBidder = r.secondBidder = r.bidders = r.topSeat = 0;
  schafkopfClearGame(r.topGame);
  // Cleared before the card order is built below, so the new deal is not sorted by the trumps of
  // the last game.
  schafkopfClearGame(r.currentGame);
  r.silentSolo = r.calledAcePlayed = 0;
  r.bidCount = 0;
  r.declarer = 0;
  // Read at the start of a match only, so changes on the options page do not touch a running one.
  // It must come before the dealer is chosen, which uses firstDealer.
  if (newMatch) schafkopfReadOptions();
  cg.resetTable();
  trickEmptyPiles(kSchafkopfTrick);
  schafkopfCardOrder();
  schafkopfBuildDeck();
  r.doubling = 0;
  trickClearForDeal(r);
  trickForget(r.ai);
  for (int s = 0; s <= 4; ++s) {
    TSchafkopfSeat& seat = r.seats[s];
    seat.cleared[0] = seat.cleared[1] = seat.cleared[2] = 0;
    seat.clearedBytes[0] = seat.clearedBytes[1] = 0;
    seat.hasSpoken = 0;
    seat.laufende = 0;
  }
  r.soloist = 0;
  schafkopfPartyEvent(0, 0);
  // A new match takes the dealer from the options; otherwise the turn passes to the seat after the
  // last one.
  g.startSeat = trickDealer(newMatch, r.options.firstDealer, schafkopfNextSeat(g.startSeat, 1));
  g.akspieler = g.startSeat;
  g.stepState = 0;
  g.stepMode = 0;
}

void schafkopfSetupView() {
  schafkopfCardOrder();
}

// ---- Start of play --------------------------------------------------------------------------

void schafkopfStartGame(const TSchafkopfGame& decl) {
  TSchafkopfRegion& r = region();
  r.currentGame = decl;
  // In a Ramsch topSeat is 0, so there is neither soloist nor declarer.
  r.soloist = r.declarer = r.topSeat;
  // The comparisons below use the declared game's ranks, so the order has to be rebuilt first.
  schafkopfCardOrder();
  int aceHolder = 0;
  if (decl.type == sgRufspiel)
    for (int s = 1; s <= 4; ++s)
      if (handhask(schafkopfSeatHand(s), makecard(rkAce, decl.suit))) aceHolder = s;
  // Laufende: the party's cards above every card of the other seats, in the declared game's order.
  for (int s = 1; s <= 4; ++s) {
    THand party = schafkopfSeatHand(s);
    // Only the declarer's count takes in his partner's cards, and only when someone else holds the
    // called ace. If he holds it himself, he is counted alone.
    const bool withPartner = s == r.declarer && aceHolder > 0 && aceHolder != s;
    if (withPartner) handaddhand(party, schafkopfSeatHand(aceHolder));
    int32_t highestOther = 0;
    for (int t = 1; t <= 4; ++t) {
      if (t == s || (withPartner && t == aceHolder)) continue;
      const THand h = schafkopfSeatHand(t);
      for (int i = 1; i <= h.anz; ++i) highestOther = std::max(highestOther, prlwert(handAt(h, i)));
    }
    int n = 0;
    // A card counts if it beats the best card outside the party, so the run breaks at the first
    // missing one. If declarer and partner hold the four highest trumps and an opponent the fifth,
    // n is 4.
    for (int i = 1; i <= party.anz; ++i) n += prlwert(handAt(party, i)) > highestOther;
    r.seats[s].laufende = n;
  }
  TSpieler& own = pileAt(1);
  // The pile of seat 1 was sorted for the bidding and is put in the declared game's order.
  if (own.count > 1) sortpile(own, 1, own.count, false);
  piletohand(own);
  ++schafkopfTypeCounts()[std::min<int>(decl.type, 9)];
}

bool schafkopfMayDouble(int seat) {
  const TSchafkopfRegion& r = region();
  if (seat < 1 || seat > 4) return false;
  const int32_t own = beliefOf(r.partyView[seat], seat);
  // doublingStep raises stepState before asking, so 1 to 7 is the Kontra round and 9 to 15 the Re
  // round. The seat's own view decides, which lets a hidden partner in a Rufspiel say Re. One
  // Kontra closes the first round and is needed for the second.
  if (gs().stepState <= 8) return own == kPartyOther && r.options.allowKontra && r.doubling == 0;
  return own == kPartyDeclarer && r.options.allowRe && r.doubling == 1;
}

std::string schafkopfDoublingWord() {
  const int d = region().doubling;
  return d == 1 ? "Kontra" : d == 2 ? "Re" : "";
}

namespace {

void speakReaction(int kind, int seat, int value) {
  // Seat 1 makes no automatic remarks.
  if (seat < 1 || seat > 4 || seat == 1) return;
  // Tricks below 30 points pass without a word. From 33 on the stronger pair of numbers is used,
  // and the importance rises with the points: 34 gives 80, 40 gives 95.
  auto byPoints = [&](int a1, int b1, int a2, int b2) {
    if (value >= 40) comment(seat, 0, a1, b1, 95);
    else if (value >= 36) comment(seat, 0, a1, b1, 90);
    else if (value >= 33) comment(seat, 0, a1, b1, 80);
    else if (value >= 30) comment(seat, 0, a2, b2, 60);
  };
  switch (kind) {
    case 1: byPoints(3, 2, 2, 1); break;
    case 2: byPoints(-2, -3, -1, -2); break;
    case 3: comment(seat, 0, 3, 2, 90); break;
    case 4: comment(seat, 0, -2, -3, 90); break;
    case 5:
    case 6: {
      const int importance = value <= 1 ? 60 : value == 2 ? 80 : value == 3 ? 90 : 95;
      comment(seat, 2, 0, kind == 5 ? 1 : 2, importance);
      break;
    }
    default: break;
  }
}

// ---- Deal -------------------------------------------------------------------------------

void dealStep() {
  TGameState& g = gs();
  const int top = pileAt(kSchafkopfDeck).count;
  // Deals everything in one go and jumps past 8, so the next call opens the bidding.
  if (g.quickDeal == 1 && g.stepState == 0) {
    const int first = dealAllHands(kSchafkopfDeck, 4, 8, g.playDirection == 2);
    if (top >= 32) awaitCard(kSchafkopfDeck, first);
    g.stepState = 16;
    return;
  }
  // Eight packets of four empty the deck of 32, two for each seat. akspieler ends where it began,
  // at startSeat, so the first question goes to the seat after it.
  if (g.stepState < 8) {
    g.akspieler = g.playDirection == 2 ? schafkopfPrevSeat(-1, 1) : schafkopfNextSeat(-1, 1);
    ++g.stepState;
    // top was taken before the packet left, so top - 3 is its lowest place in the deck: with 32
    // cards the packet is 29 to 32 and the step waits on 29.
    if (top >= 4 && gethand(g.akspieler, 4, 0, 0.0f, kSchafkopfDeck, 0)) awaitCard(kSchafkopfDeck, top - 3);
    return;
  }
  g.stepState = 0;
  g.stepMode = 0;
  g.phase = kSchafkopfBidding;
}

// ---- Bidding -------------------------------------------------------------------------------

void beginPlay() {
  TGameState& g = gs();
  TSchafkopfRegion& r = region();
  g.stepState = 1;
  g.phase = phPlay;
  g.akspieler = schafkopfPrevSeat(g.startSeat, 1);
  r.trickPos = 1;
  handclear(r.trickBySeat);
  handclear(r.trickList);
  schafkopfStartGame(r.topGame);
  schafkopfInitParties();
  g.stepMode = 1;
  // The doubling phase is entered only if Kontra is allowed, since a Re needs one first. It begins
  // with the seat after the declarer.
  if (r.options.allowKontra && r.currentGame.type != sgNone && r.currentGame.type != sgRamsch) {
    g.akspieler = schafkopfNextSeat(r.topSeat, 1);
    g.stepState = 0;
    g.phase = kSchafkopfDoubling;
    g.stepMode = 0;
  }
}

// An even stepState asks the next seat and an odd one reads its answer, so 8 means all four have
// spoken. A stepMode above 0 means declaringStep has just come back with a wish.
void biddingStep() {
  TGameState& g = gs();
  TSchafkopfRegion& r = region();
  if (g.stepState == 0 && g.stepMode == 0) schafkopfPartyEvent(1, 0);
  if (g.stepMode > 0) {
    // A declaration has just been completed.
    g.stepMode = 0;
    if (r.bidders == 1 || r.bidders == 2) {
      r.topGame = r.seats[r.firstBidder].wish;
      r.topSeat = r.firstBidder;
      speak(schafkopfGameName(r.topGame), r.topSeat, 101, false);
      // Stands in for an answer. If a second bidder is waiting, stepState is still odd and he is
      // on turn, so the next call reads this as his "Ich spiele auch" and sends him to declare.
      // For a lone bidder stepState is 8 and the code is not looked at.
      blender().res_ii = kSkAnnounce;
    } else if (r.secondBidder >= 1 && schafkopfBidRank(r.seats[r.secondBidder].wish) > schafkopfBidRank(r.topGame)) {
      r.topGame = r.seats[r.secondBidder].wish;
      r.topSeat = r.secondBidder;
      speak(schafkopfGameName(r.topGame), r.topSeat, 101, false);
    }
    ++r.bidCount;
    // If no game can outrank the top one, the seats still to come are not asked.
    if (schafkopfNothingHigher()) {
      for (int s = 1; s <= 4; ++s) r.seats[s].hasSpoken = 1;
      g.stepState = 8;
    }
    return;
  }
  if (g.stepState >= 8) {
    if (r.bidders == 0) {
      if (r.options.ramschIfAllPass) {
        speak("Ramsch", 1, 0, false);
        schafkopfClearGame(r.topGame);
        r.topGame.type = sgRamsch;
        r.topSeat = 0;
        // Any value above 1 sends the next call to beginPlay, and there is nothing to declare in a
        // Ramsch.
        r.bidders = 3;
      } else {
        speak("Kein Spiel", 1, 0, false);
        g.phase = phPlay;
        g.stepState = 77;
      }
    } else if (r.bidders == 1) {
      // A lone bidder declares only after everyone has answered. With the count at 2, the return
      // from declaring takes the branch for the first bidder's wish, and the call after that
      // starts play.
      r.bidders = 2;
      g.phase = kSchafkopfDeclaring;
      g.stepMode = 0;
      g.akspieler = r.firstBidder;
    } else {
      beginPlay();
    }
    return;
  }
  if (g.stepState % 2 == 0) {
    g.akspieler = schafkopfNextSeat(-1, 1);
    ++g.stepState;
    trickAsk(kSkAskPlay);
    return;
  }
  const int seat = g.akspieler;
  r.seats[seat].hasSpoken = 1;
  const TGetBlender& b = blender();
  if (b.kind == dkAnswer && (b.res_ii == kSkPlay || b.res_ii == kSkAnnounce)) {
    if (r.bidders == 0) {
      speak("Ich spiele", seat, 24, false);
      r.firstBidder = seat;
      r.bidders = 1;
    } else {
      speak("Ich spiele auch", seat, 25, false);
      r.secondBidder = seat;
      ++r.bidders;
      if (r.bidders == 2) {
        g.akspieler = r.firstBidder;
        // Cancels the increment at the end of this step. stepState stays odd, so the second
        // bidder's answer can be taken up again after the first one has declared or passed.
        --g.stepState;
        trickAsk(kSkAskGiveWay);
      }
      g.phase = kSchafkopfDeclaring;
      g.stepMode = 0;
    }
  } else if (b.kind == dkAnswer && b.res_ii == kSkWeiter) {
    speak("Weiter", seat, 1, false);
  }
  ++g.stepState;
}

// ---- Declaring -----------------------------------------------------------------------------

void declaringStep() {
  TGameState& g = gs();
  TSchafkopfRegion& r = region();
  TGetBlender& b = blender();
  const int seat = std::clamp<int>(g.akspieler, 1, 4);
  TSchafkopfGame& wish = r.seats[seat].wish;
  switch (g.stepMode) {
    case 0:
      if (g.q.question == kSkAskGiveWay) {
        if (b.kind == dkAnswer && b.res_ii == kSkPassen) {
          // The first bidder gives way, so the second takes his place as the only one left.
          // stepState moves on to even, and the bidding goes on with the seat after him.
          r.firstBidder = r.secondBidder;
          r.secondBidder = 0;
          r.topSeat = r.firstBidder;
          speak("passe", seat, 26, false);
          --r.bidders;
          g.phase = kSchafkopfBidding;
          g.akspieler = r.topSeat;
          b.res_ii = 0;
          ++g.stepState;
        }
        // If he does not give way, the phase stays as it is. With the question cleared, the next
        // call reaches the type question below instead of this branch.
        g.q.question = 0;
        return;
      }
      trickAsk(kSkAskType);
      g.stepMode = 1;
      return;
    case 1:
      if (b.kind == dkAnswer && b.res_ii == kSkPassen) {
        speak("passe", seat, 26, false);
        // A withdrawn wish must not keep an earlier type. The stepMode of 6 still counts as a
        // finished declaration, so biddingStep goes on from there.
        wish.type = sgNone;
        if (r.secondBidder >= 1) g.akspieler = r.secondBidder;
        g.phase = kSchafkopfBidding;
        g.stepMode = 6;
        return;
      }
      schafkopfClearGame(wish);
      wish.type = static_cast<uint8_t>(std::clamp<int>(b.res_ii, 1, 8));
      if (b.res_i >= 1 && b.res_i <= std::min(g.q.optionCount, 8)) wish.caption.set(g.q.optionCaption[b.res_i].str());
      else {
        // The caption of the chosen answer, looked up by its code.
        for (int i = 1; i <= std::min(g.q.optionCount, 8); ++i)
          if (g.q.codeAt(i) == b.res_ii) wish.caption.set(g.q.optionCaption[i].str());
      }
      if (wish.type == sgSolo || wish.type == sgFarbwenz || wish.type == sgFarbgeier || wish.type == sgRufspiel) {
        g.stepMode = 2;
      } else {
        // Step 3 reads the suit from res_ii, where the type code still stands. Without the reset,
        // that code would be taken for a suit.
        b.res_ii = 0;
        g.stepMode = 3;
      }
      return;
    case 2:
      trickAsk(kSkAskSuit);
      g.stepMode = 3;
      return;
    case 3:
      wish.suit = static_cast<uint8_t>(std::clamp<int>(b.res_ii, 0, 4));
      if (wish.type >= sgSolo && wish.type <= sgFarbgeier) {
        g.stepMode = 4;
      } else {
        // Games outside Solo to Farbgeier get no Tout question; this code makes the next step
        // store tout as 0.
        b.res_ii = kSkNormal;
        g.stepMode = 5;
      }
      return;
    case 4: {
      const std::string c = wish.caption.str();
      // A type whose caption ends in "out" already includes the Tout, so the question is skipped.
      // The length test keeps the subtraction from wrapping on short captions.
      if (c.size() >= 3 && c.compare(c.size() - 3, 3, "out") == 0) b.res_ii = kSkTout;
      else if (r.options.allowTout) trickAsk(kSkAskTout);
      else b.res_ii = 0;
      g.stepMode = 5;
      return;
    }
    case 5:
      wish.tout = b.res_ii == kSkTout ? 1 : 0;
      g.stepMode = 6;
      return;
    default:
      // A lone bidder has nobody to hand over to; he stays on turn.
      if (r.secondBidder >= 1) g.akspieler = r.secondBidder;
      g.phase = kSchafkopfBidding;
      // biddingStep recognises a finished declaration by a stepMode above 0, so it must not go
      // back as 0.
      g.stepMode = std::max<int32_t>(g.stepMode, 1);
      return;
  }
}

// ---- Doubling ----------------------------------------------------------------------------------

void doublingStep() {
  TGameState& g = gs();
  TSchafkopfRegion& r = region();
  if (g.stepState % 2 == 0) {
    ++g.stepState;
    if (g.stepState <= 16 && schafkopfMayDouble(g.akspieler)) {
      trickAsk(r.doubling ? kSkAskRe : kSkAskKontra);
    } else if (g.stepState <= 16) {
      // A seat that may not double is not asked, so its answer half is skipped and the count stays
      // even.
      ++g.stepState;
      g.akspieler = schafkopfNextSeat(-1, 1);
    } else {
      g.akspieler = schafkopfPrevSeat(g.startSeat, 1);
      g.phase = phPlay;
      g.stepState = 1;
    }
    return;
  }
  TGetBlender& b = blender();
  const int seat = g.akspieler;
  if (b.kind == dkAnswer && b.res_ii > 0) {
    b.res_ii = 0;
    if (r.doubling == 0) {
      r.doubling = 1;
      // Doubling shows the speaker's side to everyone. In a Rufspiel a Kontra marks him as an
      // opponent; a Re from a seat other than the declarer gives him away as the partner.
      schafkopfPartyEvent(4, seat);
    } else {
      r.doubling = 2;
      schafkopfPartyEvent(5, seat);
    }
    // The remark is made only when the parties are open, and it differs for the soloist and his
    // opponents.
    if (schafkopfPartiesKnown() && seat != 0) {
      if (seat == r.soloist) speakReaction(6, seat, 2);
      else speakReaction(5, seat, 1);
    }
    speak(schafkopfDoublingWord(), seat, 1, false);
  }
  g.akspieler = schafkopfNextSeat(-1, 1);
  ++g.stepState;
}

// ---- Play -------------------------------------------------------------------------------------

void takeTrick() {
  TGameState& g = gs();
  TSchafkopfRegion& r = region();
  const int winner = schafkopfTrickWinner(r.trickList);
  g.akspieler = winner;
  const int points = schafkopfHandPoints(r.trickList);
  if (!schafkopfIsRamschOrBettel()) {
    kt::RandomStream& chance = kt::cosmeticRandom();
    if (chance.unit() < 0.5) {
      speakReaction(1, winner, points);
    } else {
      const int32_t wp = beliefOf(r.partyView[0], winner);
      // Looks for an opponent to grumble, first the two neighbours of the winner, then the seat
      // opposite. It goes by the public view 0, so a remark cannot betray a hidden partner.
      for (int i = 1; i <= 2; ++i) {
        bool said = false;
        for (int s : {schafkopfNextSeat(winner, i), schafkopfPrevSeat(winner, i)}) {
          const int32_t sp = beliefOf(r.partyView[0], s);
          if (s != winner && wp != kPartyUnknown && sp != kPartyUnknown && sp != wp) {
            speakReaction(2, s, points);
            said = true;
            break;
          }
        }
        if (said) break;
      }
    }
  }
  schafkopfPartyEvent(8, 0);
  trickTakeIn(r, kSchafkopfTrick, winner + kSchafkopfWonBase);
  g.stepState = 5;
}

void playStep() {
  // Built once and kept, so the functions in it capture nothing and fetch the region anew at each
  // call.
  static const TTrickPlaySteps steps = [] {
    TTrickPlaySteps s;
    s.trickPile = kSchafkopfTrick;
    s.cardQuestion = kSkAskCard;
    s.cardsInHands = schafkopfCardsInHands;
    s.computePlayable = schafkopfComputePlayable;
    s.isPlayable = schafkopfIsPlayable;
    s.nextSeat = schafkopfNextSeat;
    s.cardChosen = [](TCard card) {
      TSchafkopfRegion& r = region();
      if (r.currentGame.type == sgRufspiel && card.t == rkAce && card.f == r.currentGame.suit) r.calledAcePlayed = 1;
    };
    // Event 2 looks at the last card of trickList, so it has to be sent after the card has been
    // added there.
    s.cardLaid = [](int seat) { schafkopfPartyEvent(2, seat); };
    s.takeTrick = takeTrick;
    // A Bettel ends with the declarer's first trick, a Tout with the first one he loses.
    s.trickTaken = [] {
      TSchafkopfRegion& r = region();
      // Won piles tell who has taken a trick: any card on the declarer's pile ends a Bettel, any
      // on another seat's pile ends a Tout. Both go to stepState 77, which the bidding also uses
      // for "Kein Spiel".
      const int d = r.declarer;
      if (r.currentGame.type == sgBettel && d >= 1 && pileAt(d + kSchafkopfWonBase).count > 0) gs().stepState = 77;
      if (r.currentGame.tout)
        for (int s = 1; s <= 4; ++s)
          if (s != d && pileAt(s + kSchafkopfWonBase).count > 0) gs().stepState = 77;
    };
    s.buildResult = schafkopfBuildResult;
    return s;
  }();
  trickPlayStep(region(), steps);
}

}  // namespace

// Does one small step per call and leaves the rest to later calls, with phase, stepState and
// stepMode holding the place in between. When trickStepBegins reports true, only the old game type
// and soloist are cleared.
void schafkopfMainStep() {
  if (trickStepBegins()) {
    region().currentGame.type = sgNone;
    region().soloist = 0;
    return;
  }
  switch (gs().phase) {
    case phDeal: dealStep(); break;
    case kSchafkopfBidding: biddingStep(); break;
    case kSchafkopfDeclaring: declaringStep(); break;
    case kSchafkopfDoubling: doublingStep(); break;
    case phPlay: playStep(); break;
    default: break;
  }
}
