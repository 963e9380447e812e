// Doppelkopf's party events, announcements and main step: the deal, the
// health questions and reservations, the solo choice, the announcements
// before the first card, and the twelve tricks.
#include <algorithm>
#include <string>

#include "core/awaitcard.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/piles.h"
#include "core/sound.h"
#include "core/speech.h"
#include "framework/messagebox.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/trickparty/trickparty.h"
#include "games/trickparty/trickpartysteps.h"
#include "platform/rng.h"
#include "table/cardops.h"
#include "table/movequeue.h"

namespace {

TGameState& gs() { return cg.gs; }
TDoppelkopfRegion& region() { return doppelkopfRegion(); }
// The answer to the last question is read from here on the following step; res_ii counts as a
// choice when kind is dkAnswer, and the steps below fall back to a default otherwise.
TGetBlender& blender() { return cg.gs.getBlender; }

// Relies on the solo constants from dgClubsSolo to dgJackQueenSolo being consecutive numbers,
// since it is a plain range test.
bool isSolo() {
  const int t = region().gameType;
  return t >= dgClubsSolo && t <= dgJackQueenSolo;
}

// Views set up during a solo know every party; nothing is to be deduced there.
void deduce(TPartyView& v) {
  if (v.gameType == 0) partyDeduce(v);
}

// Builds one view from public facts alone. The soloist is passed as 0 outside a solo, because
// reservationStep also stores a Hochzeit seat in r.soloist.
void setupView(TPartyView& v) {
  const TDoppelkopfRegion& r = region();
  partySetupView(v, isSolo() ? r.soloist : 0, r.gameType);
  const int hochzeit = r.seats[0].hochzeitSeat;
  if (r.gameType == dgNormal && hochzeit >= 1 && hochzeit <= 4) {
    // Announcing a Hochzeit shows everyone that this seat is a declarer. The guesses are then
    // copied from the beliefs so the two start out equal.
    beliefOf(v, hochzeit) = kPartyDeclarer;
    for (int s = 1; s <= 4; ++s) guessOf(v, s) = beliefOf(v, s);
  }
}

// View 0 holds what the whole table knows; views 1 to 4 start as copies of it. With ownKnowledge
// each seat also learns its own party from its hand.
void setupAllViews(bool ownKnowledge) {
  TDoppelkopfRegion& r = region();
  setupView(r.partyView[0]);
  deduce(r.partyView[0]);
  for (int v = 1; v <= 4; ++v) {
    r.partyView[v] = r.partyView[0];
    deduce(r.partyView[v]);
    if (!ownKnowledge) continue;
    // Brings the seat's hand up to date from its pile before the queen is looked up in it.
    piletohand(pileAt(v));
    TPartyView& own = r.partyView[v];
    if (beliefOf(own, v) != kPartyUnknown) continue;
    if (handhask(doppelkopfSeatHand(v), makecard(rkQueen, 1))) beliefOf(own, v) = guessOf(own, v) = kPartyDeclarer;
    else if (!doppelkopfHochzeitOpen()) beliefOf(own, v) = guessOf(own, v) = kPartyOther;
    deduce(own);
  }
}

// Records a party in the views and then deduces again in all five, as one known seat can settle
// others. isSolo() and r.soloist are read here, so both must be set before the call.
void setSeat(int seat, int32_t value) {
  TDoppelkopfRegion& r = region();
  partySetSeat(r.partyView, seat, value, isSolo(), r.soloist, false);
  for (int v = 0; v <= 4; ++v) deduce(r.partyView[v]);
}

}  // namespace

// ---- Party beliefs ------------------------------------------------------------------------

int32_t doppelkopfParteievt(int seat, int view) { return partyOfChecked(region().partyView, seat, view, "doppelkopf"); }

int32_t doppelkopfBelief0(int seat, int view) { return partyBelief(region().partyView, seat, view); }

bool doppelkopfAnyPartyOpen() { return partyAnyOpen(region().partyView); }

bool doppelkopfSeatOpen(int seat) { return doppelkopfBelief0(seat, 1) == kPartyUnknown; }

// True while no queen has been counted as played and no seat is publicly known as declarer. It
// reads view 0, so a seat's private knowledge does not affect the result.
bool doppelkopfNoReShown() {
  const TDoppelkopfRegion& r = region();
  if (r.seats[0].queensPlayed != 0) return false;
  for (int s = 1; s <= 4; ++s)
    if (beliefOf(r.partyView[0], s) == kPartyDeclarer) return false;
  return true;
}

// Open means a normal game with a Hochzeit seat whose partner is not yet found. A change to a solo
// game type ends this state too.
bool doppelkopfHochzeitOpen() {
  const TDoppelkopfRegion& r = region();
  return r.gameType == dgNormal && r.seats[0].hochzeitSeat >= 1 && !r.seats[0].hochzeitFound;
}

// Central entry for whatever changes party knowledge: 0 and 1 rebuild the views, 2 follows a laid
// card, 4 and 5 fix a seat's party, 6 and 7 end a Hochzeit with or without a partner, and 8 only
// deduces again. Other numbers do nothing.
void doppelkopfPartyEvent(int event, int seat) {
  TDoppelkopfRegion& r = region();
  switch (event) {
    case 0: setupAllViews(false); break;
    case 1: setupAllViews(true); break;
    case 2: {
      // Looks at the last card in trickList, so the card must already have been added when this
      // event is sent.
      if (r.gameType == dgNormal && seat >= 1 && seat <= 4 && r.trickList.anz > 0 &&
          doppelkopfIsQueenOfClubs(handAt(r.trickList, r.trickList.anz)))
        setSeat(seat, kPartyDeclarer);
      doppelkopfClearBadges();
      break;
    }
    case 4: setSeat(seat, kPartyOther); break;
    case 5: setSeat(seat, kPartyDeclarer); break;
    case 6:
      setSeat(seat, kPartyDeclarer);
      r.seats[0].hochzeitFound = 1;
      if (seat >= 1 && seat <= 4) {
        r.seats[seat].hochzeitFound = 1;
        // Keeps the partner's card count at this moment; doppelkopfCanAnnounce later turns it into
        // extra time for announcements.
        r.seats[0].hochzeitShift = pileAt(seat).count;
      }
      if (r.seats[0].hochzeitSeat >= 1 && r.seats[0].hochzeitSeat <= 4) r.seats[r.seats[0].hochzeitSeat].hochzeitFound = 1;
      doppelkopfClearBadges();
      break;
    case 7:
      if (seat < 1 || seat > 4) break;
      // The Hochzeit seat ends up playing alone. Game type and soloist change first, because the
      // card order and setSeat both depend on them.
      r.gameType = dgDiamondsSolo;
      r.soloist = seat;
      doppelkopfCardOrder();
      setSeat(seat, kPartyMarriageSolo);
      doppelkopfClearBadges();
      break;
    case 8:
      for (int v = 0; v <= 4; ++v) deduce(r.partyView[v]);
      break;
    default: break;
  }
}

// ---- Announcements ---------------------------------------------------------------------------

bool doppelkopfAnnouncementAllowed(int level) {
  return level >= 1 && level <= 5 && announcementAllowedAt(region().options, level) != 0;
}

// Element 0 of the seats array holds values for the whole game, here the highest level each side
// has announced; elements 1 to 4 belong to the seats.
int doppelkopfPartyLevel(bool kontraSide) {
  const TDoppelkopfSeat& game = region().seats[0];
  return kontraSide ? game.kontraLevel : game.reLevel;
}

// Finds the lowest permitted level above the side's last one, or 0 if none is left. After level 1,
// with level 2 switched off and level 3 allowed, the result is 3.
int doppelkopfNextAnnouncement(int seat) {
  const int last = doppelkopfPartyLevel(doppelkopfKontraParty(seat));
  for (int level = std::max(last + 1, 1); level <= 5; ++level)
    if (doppelkopfAnnouncementAllowed(level)) return level;
  return 0;
}

// Refuses invalid seats and any announcement while a Hochzeit is open, as the parties are not
// settled then.
bool doppelkopfCanAnnounce(int seat) {
  if (seat < 1 || seat > 4 || doppelkopfHochzeitOpen()) return false;
  const int level = doppelkopfNextAnnouncement(seat);
  if (level == 0) return false;
  const TDoppelkopfSeat& game = region().seats[0];
  // A late partner moves the deadlines: found with 10 cards in hand, the shift is 12 - 10 = 2
  // tricks.
  const int shift = game.hochzeitFound ? 12 - game.hochzeitShift : 0;
  // Each higher level may come one card later. Without a shift, level 1 needs 11 cards in hand,
  // level 2 needs 10 and level 5 needs 7; with a shift of 2, level 1 is still possible with 9.
  return pileAt(seat).count + level + shift - 1 >= 11;
}

// Only level 1 differs between the sides. Level 0, meaning nothing announced or nothing left,
// gives an empty text.
std::string doppelkopfAnnouncementText(bool kontraSide, int level) {
  switch (level) {
    case 1: return kontraSide ? "Kontra" : "Re";
    case 2: return "Keine 90";
    case 3: return "Keine 60";
    case 4: return "Keine 30";
    case 5: return "Schwarz";
    default: return {};
  }
}

std::string doppelkopfAnnouncementFor(int seat, bool next) {
  const bool kontra = doppelkopfKontraParty(seat);
  return doppelkopfAnnouncementText(kontra, next ? doppelkopfNextAnnouncement(seat) : doppelkopfPartyLevel(kontra));
}

// Raises the side's level by one permitted step. It does not check the card count itself, so
// doppelkopfCanAnnounce has to be asked first.
void doppelkopfAnnounce(int seat) {
  TDoppelkopfRegion& r = region();
  const bool kontra = doppelkopfKontraParty(seat);
  const int level = doppelkopfNextAnnouncement(seat);
  if (level == 0) return;
  // An announcement gives away the party, so the seat's side is made known in the views before the
  // level is stored.
  if (kontra) {
    doppelkopfPartyEvent(4, seat);
    r.seats[0].kontraLevel = level;
  } else {
    doppelkopfPartyEvent(5, seat);
    r.seats[0].reLevel = level;
  }
  speak(doppelkopfAnnouncementText(kontra, level), seat, 1, false);
}

// Kinds 1 and 2 answer a trick with a bonus, for the winner and an opponent; 3 and 4 do the same
// by trick points; 5 and 6 follow an announcement in a solo, with value as its level.
void doppelkopfSpeakReaction(int kind, int seat, int value) {
  if (seat < 1 || seat > 4) return;
  // Tricks below 30 points draw no remark. 30 to 32 use the second pair of numbers, 33 and up the
  // first, with 36 and up at the highest importance.
  auto byPoints = [&](int a1, int b1, int a2, int b2) {
    if (value >= 36) comment(seat, 0, a1, b1, 90);
    else if (value >= 33) comment(seat, 0, a1, b1, 80);
    else if (value >= 30) comment(seat, 0, a2, b2, 60);
  };
  switch (kind) {
    case 1: comment(seat, 0, 3, 2, 90); break;
    case 2: comment(seat, 0, -2, -3, 90); break;
    case 3: byPoints(3, 2, 2, 1); break;
    case 4: byPoints(-2, -3, -1, -2); break;
    case 5:
    case 6: {
      // Seat 1 makes no remark on its own announcement.
      if (seat == 1) return;
      const int importance = value <= 1 ? 60 : value == 2 ? 80 : value == 3 ? 90 : 95;
      comment(seat, 2, 0, kind == 5 ? 1 : 2, importance);
      break;
    }
    default: break;
  }
}

// ---- New deal -----------------------------------------------------------------------------

void doppelkopfNewGame(bool newMatch) {
  TGameState& g = gs();
  TDoppelkopfRegion& r = region();
  if (newMatch) {
    for (int32_t& v : r.stats) v = 0;
    doppelkopfReadOptions();
  }
  cg.resetTable();
  trickEmptyPiles(kDoppelkopfTrick);
  // Set before the card order and the deck are built, so that a solo from the last deal does not
  // carry over into them.
  r.gameType = dgNormal;
  doppelkopfCardOrder();
  doppelkopfBuildDeck();
  trickClearForDeal(r);
  trickForget(r.ai);
  // Starts at 0 to clear the game-wide values along with those of the four seats.
  for (int s = 0; s <= 4; ++s) {
    TDoppelkopfSeat& e = r.seats[s];
    e.foxCaught[0] = e.foxCaught[1] = 0;
    e.foxVictim[0] = e.foxVictim[1] = 0;
    e.karlchenMark = e.doppelkopfMark = 0;
    e.doppelkopfCount = e.queensPlayed = 0;
    e.kontraLevel = e.reLevel = 0;
    e.hochzeitFound = 0;
    e.hochzeitSeat = e.hochzeitPartner = e.hochzeitShift = 0;
    e.wantsHochzeit = e.wantsSolo = e.answer85 = 0;
    e.vorbehalt = e.asking = e.hochzeitOffered = 0;
  }
  r.gameType = dgNormal;
  r.soloist = 0;
  // Comes after the resets because the views are built from game type, soloist and Hochzeit seat.
  // No hands are dealt yet, so own knowledge is left out.
  doppelkopfPartyEvent(0, 0);
  g.startSeat = trickDealer(newMatch, r.options.firstDealer, doppelkopfNextSeat(g.startSeat, 1));
  g.akspieler = g.startSeat;
  g.stepState = 0;
  g.stepMode = 0;
  g.playCounter = 0;
}

void doppelkopfSetupView() {
  doppelkopfCardOrder();
  TSpieler& own = pileAt(1);
  if (own.count > 1) sortpile(own, 1, own.count, false);
  piletohand(own);
}

namespace {

// The seat after startSeat leads by default. In a solo, option value 1 gives the lead to the
// soloist and 3 to the seat after the soloist; other values keep the default.
int firstLeader() {
  const TDoppelkopfRegion& r = region();
  int leader = doppelkopfNextSeat(gs().startSeat, 1);
  if (isSolo()) {
    if (r.options.leadInSolo == 1) leader = r.soloist;
    else if (r.options.leadInSolo == 3) leader = doppelkopfNextSeat(r.soloist, 1);
  }
  return leader;
}

// ---- Deal -------------------------------------------------------------------------------

void dealStep() {
  TGameState& g = gs();
  const int top = pileAt(kDoppelkopfDeck).count;
  if (g.quickDeal == 1 && g.stepState == 0) {
    const int first = dealAllHands(kDoppelkopfDeck, 4, 12, false);
    if (top >= 48) awaitCard(kDoppelkopfDeck, first);
    // Jumps to the end state, so the next call skips the single steps and closes the deal.
    g.stepState = 16;
    return;
  }
  if (g.stepState < 16) {
    g.akspieler = g.playDirection == 2 ? doppelkopfPrevSeat(-1, 1) : doppelkopfNextSeat(-1, 1);
    ++g.stepState;
    // Waits on the lowest of the top three positions, which is 46 when 48 cards are on the deck.
    if (top >= 3 && gethand(g.akspieler, 3, 0, 0.0f, kDoppelkopfDeck, 0)) awaitCard(kDoppelkopfDeck, top - 2);
    return;
  }
  // Back to the start seat, so that the health questions, which advance before asking, begin with
  // the seat after it.
  g.akspieler = g.startSeat;
  g.stepState = 0;
  g.stepMode = 0;
  g.phase = kDoppelkopfHealth;
}

// ---- Health questions and reservations ------------------------------------------------------

void healthStep() {
  TGameState& g = gs();
  TDoppelkopfRegion& r = region();
  // The hands are complete now, so each seat's view can take in its own cards, once before the
  // first question.
  if (g.stepState == 0) doppelkopfPartyEvent(1, 0);
  if (g.stepState < 8) {
    if (g.stepState % 2 == 0) {
      g.akspieler = doppelkopfNextSeat(-1, 1);
      r.seats[g.akspieler].vorbehalt = 0;
      trickAsk(kDkAskHealth);
    } else {
      const int seat = g.akspieler;
      // Anything but a clear reservation counts as healthy, including a missing answer.
      const bool healthy = !(blender().kind == dkAnswer && blender().res_ii == kDkVorbehalt);
      speak(healthy ? "Gesund" : "Vorbehalt", seat, healthy ? 13 : 1, false);
      r.seats[seat].vorbehalt = healthy ? 0 : 1;
    }
    ++g.stepState;
    return;
  }
  if (g.stepState % 2 == 0) {
    // Passes over healthy seats within one call, adding 2 for the question and answer they skip.
    // After four seats the counter reaches 16 and the phase ends.
    while (g.stepState < 16) {
      g.akspieler = doppelkopfNextSeat(-1, 1);
      const int seat = g.akspieler;
      if (r.seats[seat].vorbehalt) {
        // Set anew for each asking seat, since the offer depends on that seat's own hand.
        r.seats[0].hochzeitOffered = doppelkopfHoldsBothQueens(seat) ? 1 : 0;
        r.seats[0].hochzeitSeat = r.seats[0].hochzeitPartner = 0;
        r.seats[seat].asking = 1;
        trickAsk(kDkAskReservation);
        ++g.stepState;
        return;
      }
      g.stepState += 2;
    }
    g.stepState = 0;
    g.phase = kDoppelkopfReservation;
    return;
  }
  const int seat = g.akspieler;
  const TGetBlender& b = blender();
  r.seats[seat].asking = 0;
  // A Hochzeit needs both queens of clubs, whoever answered.
  r.seats[seat].wantsHochzeit = b.kind == dkAnswer && b.res_ii == kDkHochzeit && doppelkopfHoldsBothQueens(seat);
  r.seats[seat].wantsSolo = b.kind == dkAnswer && b.res_ii == kDkSolo;
  // Any other answer counts as a solo reservation: the seat said "Vorbehalt".
  if (!r.seats[seat].wantsHochzeit) r.seats[seat].wantsSolo = 1;
  ++g.stepState;
}

// Play starts directly at state 1, or goes through the announcing phase first. Testing the leader
// is enough: all hands are full and neither side has announced, so the four seats get the same
// result.
void beginPlay() {
  TGameState& g = gs();
  TDoppelkopfRegion& r = region();
  g.akspieler = firstLeader();
  g.stepMode = 1;
  g.stepState = 1;
  g.phase = phPlay;
  if (doppelkopfCanAnnounce(g.akspieler)) {
    g.phase = kDoppelkopfAnnouncing;
    g.stepState = 0;
    g.stepMode = 0;
  }
  r.trickPos = 1;
  handclear(r.trickBySeat);
  handclear(r.trickList);
  doppelkopfCardOrder();
  // Counts the game by type: a solo under its own number, a Hochzeit under 9 and a normal game
  // under 0.
  int64_t* counts = doppelkopfTypeCounts();
  if (isSolo()) ++counts[r.gameType];
  else if (r.seats[0].hochzeitSeat >= 1) ++counts[9];
  else ++counts[0];
}

// State 0 weighs the reservations, state 2 takes the soloist's choice and state 3 begins play. A
// solo goes before a Hochzeit.
void reservationStep() {
  TGameState& g = gs();
  TDoppelkopfRegion& r = region();
  if (g.stepState == 0) {
    r.gameType = dgNormal;
    int solo = 0, hochzeit = 0;
    for (int i = 1; i <= 4; ++i) {
      const int seat = doppelkopfNextSeat(g.startSeat, i);
      if (r.seats[seat].wantsSolo) solo = seat;
      if (r.seats[seat].wantsHochzeit) hochzeit = seat;
    }
    if (solo) {
      r.soloist = solo;
      // Holds the place until the choice is read in state 2.
      r.gameType = dgSoloPending;
      g.akspieler = solo;
      trickAsk(kDkAskSolo);
      g.stepState = 2;
      return;
    }
    if (hochzeit) {
      r.soloist = hochzeit;
      r.seats[0].hochzeitSeat = hochzeit;
      g.akspieler = hochzeit;
      // Publishes the Hochzeit seat as a declarer; the partner stays open until event 6.
      doppelkopfPartyEvent(5, hochzeit);
      speak("Hochzeit mit 1. fremden Stich", hochzeit, 1, false);
    }
    g.stepState = 3;
    return;
  }
  if (g.stepState == 2) {
    const TGetBlender& b = blender();
    // Falls back to the clubs solo for a missing or out-of-range answer, and to the jack solo if
    // the jack-queen solo is switched off, so play cannot start without a valid type.
    int type = b.kind == dkAnswer ? int(b.res_ii) : int(dgClubsSolo);
    if (type < dgClubsSolo || type > dgJackQueenSolo) type = dgClubsSolo;
    if (type == dgJackQueenSolo && !r.options.allowJackQueenSolo) type = dgJackSolo;
    r.gameType = type;
    doppelkopfCardOrder();
    TSpieler& own = pileAt(1);
    if (own.count > 1) sortpile(own, 1, own.count, false);
    piletohand(own);
    // The views from the health phase assumed a normal game, so they are rebuilt once type and
    // soloist are fixed.
    doppelkopfPartyEvent(1, 0);
    speak(doppelkopfGameName(type), r.soloist, 100, false);
    g.stepState = 3;
    return;
  }
  beginPlay();
}

// ---- Announcements before the first card ---------------------------------------------------

void announcingStep() {
  TGameState& g = gs();
  TDoppelkopfRegion& r = region();
  if (g.stepState % 2 == 0) {
    // Each seat in turn from the leader; a seat that cannot announce is passed over.
    while (true) {
      ++g.stepState;
      // Four seats use two counts each, so going past 8 means all have had their turn. The leader
      // is worked out again because akspieler has moved on.
      if (g.stepState > 8) {
        g.phase = phPlay;
        g.stepState = 1;
        g.stepMode = 1;
        g.akspieler = firstLeader();
        return;
      }
      if (doppelkopfCanAnnounce(g.akspieler)) {
        ++g.playCounter;
        trickAsk(kDkAskAnnounce);
        return;
      }
      g.stepMode = 0;
      g.akspieler = doppelkopfNextSeat(-1, 1);
      ++g.stepState;
    }
  }
  const int seat = g.akspieler;
  const TGetBlender& b = blender();
  // Tests the right to announce again when the answer arrives.
  if (b.kind == dkAnswer && b.res_ii == kDkAnnounce && doppelkopfCanAnnounce(seat)) {
    doppelkopfAnnounce(seat);
    if (isSolo()) {
      const bool kontra = doppelkopfKontraParty(seat);
      doppelkopfSpeakReaction(seat == r.soloist ? 6 : 5, seat, doppelkopfPartyLevel(kontra));
    }
    // With the increment at the end, the counter falls by one to the even state, so the same seat
    // is asked for a further level: 1 becomes 0, not 2.
    g.stepState -= 2;
    g.stepMode = 1;
  } else {
    // A seat that has announced and then declines a further level says nothing.
    if (g.stepMode == 0) speak("Keine Ansage", seat, 0, false);
    g.stepMode = 0;
    g.akspieler = doppelkopfNextSeat(-1, 1);
  }
  ++g.stepState;
}

// ---- Play -------------------------------------------------------------------------------------

// The match's tally of the computer players' party guesses: wherever a view
// has no belief about a seat, its guess is judged against the queens held.
void countGuesses() {
  TDoppelkopfRegion& r = region();
  if (r.gameType != dgNormal) return;
  for (int v = 1; v <= 4; ++v)
    for (int s = 1; s <= 4; ++s) {
      const TPartyView& view = r.partyView[v];
      if (beliefOf(view, s) != kPartyUnknown) continue;
      const int32_t guess = guessOf(view, s);
      const int32_t truth = handhask(doppelkopfSeatHand(s), makecard(rkQueen, 1)) ? kPartyDeclarer : kPartyOther;
      // Slot 0 counts right guesses, 1 wrong ones and 2 cases where the view had no guess.
      ++r.stats[guess == kPartyUnknown ? 2 : guess == truth ? 0 : 1];
    }
}

// Finds the winner, lets one player at most remark on the trick, and moves the cards to the
// winner's pile. Points and bonus are taken first, while the trick is still in trickList.
void takeTrick() {
  TGameState& g = gs();
  TDoppelkopfRegion& r = region();
  const int winner = doppelkopfTrickWinner(r.trickList);
  g.akspieler = winner;
  const int points = doppelkopfHandPoints(r.trickList);
  const int special = doppelkopfTrickBonus(winner);
  kt::RandomStream& chance = kt::cosmeticRandom();
  // With i = 1 it tries both neighbours of the winner, with i = 2 the seat opposite. It returns 0
  // unless view 0 knows both parties and they differ, so a remark cannot reveal a hidden party.
  auto opponentOf = [&](int i) {
    const int32_t wp = beliefOf(r.partyView[0], winner);
    for (int s : {doppelkopfNextSeat(winner, i), doppelkopfPrevSeat(winner, i)}) {
      const int32_t sp = beliefOf(r.partyView[0], s);
      if (s != winner && wp != kPartyUnknown && sp != kPartyUnknown && sp != wp) return s;
    }
    return 0;
  };
  // In a solo a bonus is passed over and the remark goes by points.
  if (special == 0 || isSolo()) {
    // Half the time the winner speaks, otherwise the first known opponent, and nobody if there is
    // none.
    if (chance.unit() < 0.5) {
      doppelkopfSpeakReaction(3, winner, points);
    } else {
      for (int i = 1; i <= 2; ++i)
        if (const int s = opponentOf(i)) {
          doppelkopfSpeakReaction(4, s, points);
          break;
        }
    }
  } else if (chance.unit() < 0.5) {
    int s = 0;
    for (int i = 1; i <= 2 && s == 0; ++i) s = opponentOf(i);
    if (s) doppelkopfSpeakReaction(2, s, 0);
  } else {
    doppelkopfSpeakReaction(1, winner, 0);
  }
  doppelkopfPartyEvent(8, 0);
  trickTakeIn(r, kDoppelkopfTrick, winner + kDoppelkopfWonBase);
  g.stepState = 5;
}

// Hands the shared trick-play step this game's rules as a table of functions, built once on the
// first call. The lambdas capture nothing and fetch the current state through gs().
void playStep() {
  static const TTrickPlaySteps steps = [] {
    TTrickPlaySteps s;
    s.trickPile = kDoppelkopfTrick;
    s.cardQuestion = kDkAskCard;
    s.cardsInHands = doppelkopfCardsInHands;
    s.computePlayable = doppelkopfComputePlayable;
    s.isPlayable = doppelkopfIsPlayable;
    s.nextSeat = doppelkopfNextSeat;
    s.beforeAsk = [] { ++gs().playCounter; };
    s.afterAsk = countGuesses;
    // An announcement with the card request; the card is asked for again.
    s.answered = [](int seat) {
      if (doppelkopfCanAnnounce(seat)) doppelkopfAnnounce(seat);
      // Takes back the count from beforeAsk, as the repeated card request will add it again.
      --gs().playCounter;
    };
    s.cardLaid = doppelkopfCardPlayed;
    s.takeTrick = takeTrick;
    s.buildResult = doppelkopfBuildResult;
    return s;
  }();
  trickPlayStep(region(), steps);
}

}  // namespace

// The pointer resting on a solo answer shows the hand as that solo sorts it;
// the answer itself sets the game type again.
void doppelkopfPreviewAnswer(int question, int code) {
  TDoppelkopfRegion& r = region();
  if (question != kDkAskSolo || code < dgClubsSolo || code > dgJackQueenSolo) return;
  if (code == dgJackQueenSolo && !r.options.allowJackQueenSolo) return;
  r.gameType = code;
  doppelkopfCardOrder();
  TSpieler& own = pileAt(1);
  if (own.count > 1) sortpile(own, 1, own.count, false);
  piletohand(own);
}

// Does one small step per call and returns, which lets questions be answered and cards move in
// between. The phases run from deal to health, reservation, announcing if possible, and play.
void doppelkopfMainStep() {
  if (trickStepBegins()) {
    region().gameType = dgNormal;
    region().soloist = 0;
    return;
  }
  switch (gs().phase) {
    case phDeal: dealStep(); break;
    case kDoppelkopfHealth: healthStep(); break;
    case kDoppelkopfReservation: reservationStep(); break;
    case kDoppelkopfAnnouncing: announcingStep(); break;
    case phPlay: playStep(); break;
    default: break;
  }
}
