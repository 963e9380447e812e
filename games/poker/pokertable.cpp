// The poker table: the region, options, the seat walk, the blind schedule,
// the deck and the start of every hand.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/cardnames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/piles.h"
#include "games/poker/poker.h"
#include "games/poker/pokereval.h"
#include "games/poker/pokermodel.h"
#include "games/poker/pokeroptions.h"
#include "platform/rng.h"

// The returned reference lies directly over the saved poker bytes, so a write through it changes
// the saved game at once; the size check below keeps the struct from outgrowing or falling short
// of that region.
TPokerState& pokerState() { return *reinterpret_cast<TPokerState*>(cg.gs.poker); }
static_assert(sizeof(TPokerState) == kPokerRegionSize);

// Split limit is tested first and wins if both flags are set; with neither flag set the game is no
// limit.
TPokerVariant pokerVariant() {
  const TPokerTable& t = pokerState().table;
  return t.splitLimitFlag ? pvSplitLimit : t.potLimitFlag ? pvPotLimit : pvNoLimit;
}

// Holding the count to 1..6 keeps the seat loops below inside the seats array, whatever the global
// holds.
int pokerPlayers() { return std::clamp<int>(playerCount, 1, kPokerMaxSeats); }

namespace {
TPokerState& P() { return pokerState(); }
TGameState& gs() { return cg.gs; }

// Without strict, any seat passes outside phase 4, even an empty one. Otherwise the seat must be
// occupied and, with inHandOnly, have status 1. A forward walk also skips all-in seats unless
// everyone in the hand is all in; seat 0 excludes nobody from that test. A backward walk does not
// skip them.
bool qualifies(int seat, bool inHandOnly, bool strict, bool next) {
  if (!strict && gs().phase != 4) return true;
  const TBettingSeat& r = P().seat(seat);
  if (r.status == 0) return false;
  if (!inHandOnly) return true;
  if (r.status != 1) return false;
  return !next || !r.allIn || pokerAllOthersAllIn(0);
}

// Counts qualifying seats from the seat on turn, which is itself reached last in a lap. The guard
// allows steps + 1 full laps: with 4 players and 1 step that is 8 moves, so a walk that finds
// nobody ends exactly where it began.
int walk(int steps, bool inHandOnly, bool strict, bool next) {
  const int n = pokerPlayers();
  // The comparison flips the direction once for a backward walk and once more when walkDirection
  // is not 1.
  const int dir = (P().table.walkDirection == 1) == next ? 1 : -1;
  int seat = std::clamp<int>(gs().akspieler, 1, n);
  // Bounded by the seats: when nobody qualifies the walk stays where it is.
  for (int counted = 0, guard = 0; counted < steps && guard < steps * n + n; ++guard) {
    seat += dir;
    if (seat > n) seat -= n;
    if (seat < 1) seat += n;
    if (qualifies(seat, inHandOnly, strict, next)) ++counted;
  }
  return seat;
}
}  // namespace

int pokerNextSeat(int steps, bool inHandOnly, bool strict) { return walk(steps, inHandOnly, strict, true); }
int pokerPrevSeat(int steps, bool inHandOnly, bool strict) { return walk(steps, inHandOnly, strict, false); }

// The range test comes first because seat() indexes the array without a check; an impossible seat
// number simply is not in the hand.
bool pokerInHand(int seat) {
  if (seat < 1 || seat > kPokerMaxSeats) return false;
  return P().seat(seat).status == 1;
}

int pokerInHandCount() {
  int n = 0;
  for (int s = 1; s <= pokerPlayers(); ++s) n += pokerInHand(s) ? 1 : 0;
  return n;
}

// Any status but 0 counts as seated, so a player who is out of the current hand still counts here
// but not in pokerInHand.
bool pokerSeated(int seat) { return seat >= 1 && seat <= pokerPlayers() && P().seat(seat).status != 0; }

int pokerSeatedCount() {
  int n = 0;
  for (int s = 1; s <= pokerPlayers(); ++s) n += pokerSeated(s) ? 1 : 0;
  return n;
}

int pokerAllInCount() {
  int n = 0;
  for (int s = 1; s <= pokerPlayers(); ++s) n += pokerInHand(s) && P().seat(s).allIn ? 1 : 0;
  return n;
}

int pokerRaisersExcept(int seat) {
  int n = 0;
  for (int s = 1; s <= pokerPlayers(); ++s) n += s != seat && pokerInHand(s) && P().seat(s).raisesByHand > 0 ? 1 : 0;
  return n;
}

// Passing 0 leaves no seat out, which asks whether everyone in the hand is all in. The answer is
// also true when no other seat is in the hand.
bool pokerAllOthersAllIn(int seat) {
  for (int s = 1; s <= pokerPlayers(); ++s)
    if (s != seat && P().seat(s).status == 1 && !P().seat(s).allIn) return false;
  return true;
}

// Only computes the blind; storing it is left to the caller. It rises when gamesPlayed is a
// multiple of the interval and some seat in the hand holds at least twice the present blind. With
// 200 starting chips the step is 100, so 64 doubles to 128, and 128 then grows by 100 to 228.
int32_t pokerNextBlind() {
  const TPokerState& p = P();
  const int32_t b = p.bet.bigBlind;
  // At least 1, since the remainder below would otherwise divide by zero.
  const int32_t interval = std::max<int32_t>(1, p.table.blindInterval);
  if (gs().gamesPlayed % interval != 0) return b;
  bool rich = false;
  for (int s = 1; s <= pokerPlayers(); ++s) rich = rich || (pokerInHand(s) && chipTotal(s) >= 2 * b);
  if (!rich) return b;
  const int32_t h = p.table.startingChips / 2;
  return b >= h ? b + h : 2 * b;
}

// The hand is filled again after the shuffle so that it follows the new card order and not the
// built one.
void pokerNewDeck() {
  TSpieler& stock = pileAt(kPokerStock);
  const int32_t n = builddeck52();
  stock.count = n;
  piletohand(stock);
  shufflepile(stock);
  piletohand(stock);
}

// ---- Options ---------------------------------------------------------------------------------

TPokerStandInPage::TPokerStandInPage() {
  // A fresh page: the driver's player count, euro chips, 200 units, blinds
  // 4/2, every 10 games, no limit.
  tops[poeCurrency] = 2;
  tops[poeStartingChips] = 2;
  tops[poeBlinds] = 2;
  tops[poeBlindInterval] = 3;
  // Entries 1 and 2 stand for split limit and pot limit; 3 sets neither flag when it is read.
  tops[poeVariant] = 3;
  tops[poeFastSpeed] = 1;
  checks[poeEnglishTerms] = false;
  checks[poeAbbreviations] = true;
}

namespace {
TPokerOptionsPage* pageInUse = nullptr;
}

TPokerStandInPage& pokerStandInPage() {
  static TPokerStandInPage page;
  return page;
}
TPokerOptionsPage& pokerOptionsPage() { return pageInUse ? *pageInUse : pokerStandInPage(); }
void setPokerOptionsPage(TPokerOptionsPage* page) { pageInUse = page; }

// Turns the page's 1-based list entries into the values the game works with, and resets the
// betting limits to the starting blind. It also sets the global player count, so pokerPlayers() is
// right only after this call.
void pokerReadOptions() {
  TPokerState& p = P();
  TPokerOptionsPage& page = pokerOptionsPage();
  p.table.firstDealer = 1;
  const int choice = page.topIndex(poePlayers);
  // Entry 1 means two players and entry 5 six; without a choice the saved count is kept, held to
  // 2..6.
  const int players = std::clamp(choice >= 1 ? choice + 1 : int(cg.header.savedPlayerCount), 2, kPokerMaxSeats);
  playerCount = players;
  cg.header.savedPlayerCount = players;
  p.table.currency = std::clamp(page.topIndex(poeCurrency), 1, 3);
  const int chips = page.topIndex(poeStartingChips);
  p.table.startingChips = chips == 1 ? 100 : chips == 2 ? 200 : 500;
  const int blinds = page.topIndex(poeBlinds);
  p.table.startingBigBlind = blinds == 1 ? 2 : blinds == 2 ? 4 : 10;
  static const int32_t intervals[] = {kPokerBlindsNever, 7, 10, 15, 20, 25};
  const int iv = page.topIndex(poeBlindInterval);
  // Entry 1 never raises the blinds, entry 3 gives 10 games, and whatever lies outside the six
  // listed entries gives 30.
  p.table.blindInterval = iv >= 1 && iv <= 6 ? intervals[iv - 1] : 30;
  const int variant = page.topIndex(poeVariant);
  p.table.splitLimitFlag = variant == 1 ? 1 : 0;
  p.table.potLimitFlag = variant == 2 ? 1 : 0;
  p.bet.bigBlind = p.bet.rminimum = p.bet.smallLimit = p.bet.bigLimit = p.table.startingBigBlind;
  // With a starting blind of 4 the small limit stays 4 and the big limit becomes 8.
  if (p.table.splitLimitFlag) p.bet.bigLimit = 2 * p.table.startingBigBlind;
  p.table.abbreviations = page.checked(poeAbbreviations) ? 2 : 3;
  p.table.fastSpeed = std::clamp(page.topIndex(poeFastSpeed), 1, 3);
  p.table.germanTerms = page.checked(poeEnglishTerms) ? 0 : 1;
  p.table.byte44 = 0;
}

void pokerReadTutorialRules() {
  // A fresh page's rules for four players with a fixed first seat: the
  // tutorial's script was written for them. The player's own page stays,
  // and so do the words he chose for the actions.
  TPokerStandInPage fresh;
  fresh.tops[poePlayers] = 3;
  TPokerOptionsPage* own = pageInUse;
  pageInUse = &fresh;
  pokerReadOptions();
  // The player's page must be back before this function returns, because fresh is a local object
  // and the pointer would dangle.
  pageInUse = own;
  // Set after the read, which resets firstDealer to 1; the value 3 makes seat 2 the first.
  P().table.firstDealer = 3;
  pokerTermsFromPage();
}

void pokerTermsFromPage() { P().table.germanTerms = pokerOptionsPage().checked(poeEnglishTerms) ? 0 : 1; }

// The reverse of pokerReadOptions for everything but the player count, which is not written back.
void pokerWriteOptions() {
  const TPokerState& p = P();
  TPokerOptionsPage& page = pokerOptionsPage();
  page.setChecked(poeAbbreviations, p.table.abbreviations == 2);
  page.setTopIndex(poeFastSpeed, p.table.fastSpeed);
  page.setChecked(poeEnglishTerms, !p.table.germanTerms);
  page.setTopIndex(poeCurrency, p.table.currency);
  page.setTopIndex(poeStartingChips, p.table.startingChips == 100 ? 1 : p.table.startingChips == 200 ? 2 : 3);
  page.setTopIndex(poeBlinds, p.table.startingBigBlind == 2 ? 1 : p.table.startingBigBlind == 4 ? 2 : 3);
  page.setTopIndex(poeVariant, p.table.potLimitFlag ? 2 : p.table.splitLimitFlag ? 1 : 3);
  static const int32_t intervals[] = {kPokerBlindsNever, 7, 10, 15, 20, 25};
  // An interval missing from the table, such as 30, belongs to the seventh entry.
  int entry = 7;
  for (int i = 0; i < 6; ++i)
    if (p.table.blindInterval == intervals[i]) entry = i + 1;
  page.setTopIndex(poeBlindInterval, entry);
}

// ---- A new hand ------------------------------------------------------------------------------

void pokerNewGame(bool newMatch) {
  // A new match rereads the options, resets the chips and rebuilds every seat; a further hand
  // keeps the seats and clears only what belongs to one hand.
  TPokerState& p = P();
  pokerTrace("pknewgame" + std::to_string(pokerSeatedCount()));
  cg.gs.q.takeAllowed = 0;
  cg.gs.q.question = 1;
  p.table.cleared4 = 0;
  pokerModel().clearSamples();
  pokerModelForgetSituation();
  if (newMatch) {
    p.bet.aggressionLevel = 100;
    std::memset(p.bet.aggressionHistory, 0, sizeof p.bet.aggressionHistory);
    pokerReadOptions();
  }
  cg.resetTable();
  pokerCardOrder();
  for (int pile : {kPokerStock, kPokerBoard}) {
    pileAt(pile).count = 0;
    pileAt(pile).hand.anz = 0;
    pileAt(-pile).count = 0;
  }
  pokerNewDeck();
  // Taken only now, because pokerReadOptions above may have changed the player count.
  const int n = pokerPlayers();
  if (newMatch) {
    // The bank hands out the starting chips; nothing is left from an earlier match.
    resetAllChips();
  }
  p.bet.boastSaid = 0;
  p.table.walkDirection = 1;
  if (newMatch) {
    // The random draw starts at seat 2: with 4 players it gives 2, 3 or 4, never seat 1.
    gs().startSeat = p.table.firstDealer == 1 ? 2 + kt::gameRandom().below(std::max(1, n - 1)) : p.table.firstDealer - 1;
    gs().akspieler = gs().startSeat;
  }
  for (int s = 1; s <= kPokerMaxSeats; ++s) {
    TBettingSeat& r = p.seat(s);
    if (newMatch) {
      r = TBettingSeat{};
      r.status = s <= n ? 1 : 0;
    }
    // Seats that are empty stay empty for the rest of the match; the others come back into the
    // hand below, whatever status they ended the last one with.
    if (r.status == 0) continue;
    r.lastAction = paNotActed;
    r.status = 1;
    r.bubbleText.set("");
    r.wins = 0;
    r.won = 0;
    r.isSmallBlind = r.isBigBlind = 0;
    r.callValue = 0;
    r.modelChance = 0;
    r.eliminatedAt = 0;
  }
  if (!newMatch) {
    // Runs after the loop has put the seated players back to status 1, and before the trace that
    // counts who is still seated.
    pokerRankEliminated(false);
    pokerTrace("pokraus" + std::to_string(pokerSeatedCount()));
  }
}

void pokerSetupView() {
  // The page is filled from the saved state first, so it shows the options of the game on the
  // table.
  pokerWriteOptions();
  cg.prepareTable();
  // Each negative pile takes over the home place of its positive partner, after the table has been
  // prepared.
  for (int pile = 1; pile <= 20; ++pile) pileAt(-pile).homePlacement = pileAt(pile).homePlacement;
  pokerCardOrder();
  pokerRefreshPanel();
}

void pokerRestoreView() { playerCount = cg.header.savedPlayerCount; }
