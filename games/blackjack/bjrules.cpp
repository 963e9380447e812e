/*
 * Holds the rule helpers of Blackjack and 17 und 4: what cards and hands are worth, which stakes
 * are legal, which seat comes next, and how a game or a match is set up. They share one record
 * inside cg.gs, reached through bjState, whose variant flag switches card values, deck and stake
 * lists. Betting records exist twice, as the working copy in that record and as the shared one
 * from bettingSeat, and the two have to be kept in step. At a new match the flag is settled first,
 * because both the options page and the deck depend on it.
 */
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <memory>

#include "core/bettingseat.h"
#include "core/cardnames.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/piles.h"
#include "games/blackjack/bjai.h"
#include "games/blackjack/bjoptions.h"
#include "games/blackjack/blackjack.h"

// The region's bytes in gs are Blackjack's record.
static_assert(sizeof(TBlackjackState) == kBlackjackRegionSize && offsetof(TGameState, blackjack) == 150468);
// The reference points straight into cg.gs, so every write through it changes the game state
// itself, not a copy.
TBlackjackState& bjState() { return *reinterpret_cast<TBlackjackState*>(cg.gs.blackjack); }
bool bjVariant() { return bjState().siebzehnUndVier != 0; }
int bjDealerSeat() { return bjState().dealer; }

// ---- Card and hand values -------------------------------------------------------------

int blackjackCardValue(TCard card, bool aceLow) {
  // The codes do not follow the card order: 1 to 3 are seven to nine, 4 to 6 Jack, Queen and King,
  // 7 the ten, 8 the ace, and 9 to 13 two to six. Code 12 is therefore worth 12 - 7 = 5. Unknown
  // codes count 0.
  const bool variant = bjVariant();
  switch (card.t) {
    case 1: return 7;
    case 2: return 8;
    case 3: return 9;
    case 4: return variant ? 2 : 10;
    case 5: return variant ? 3 : 10;
    case 6: return variant ? 4 : 10;
    case 7: return 10;
    case 8: return aceLow && !variant ? 1 : 11;
    case 9: case 10: case 11: case 12: case 13: return variant ? 0 : card.t - 7;
    default: return 0;
  }
}

namespace {

bool isAce(TCard c) { return c.t == 8; }

// The cards of a pile with the non-aces first, then the aces, each in pile order.
int passOrder(int pile, TCard (&out)[kHandCapacity]) {
  // Aces must come last because blackjackHandValue lowers cards from the front, which changes
  // nothing until it reaches an ace.
  const TSpieler& p = pileAt(pile);
  int n = 0;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 1; i <= p.count; ++i) {
      const TCard c = pileCardAt(p, i).code;
      if (isAce(c) == (pass == 1)) out[n++] = c;
    }
  return n;
}

int countCards(int pile, bool (*what)(TCard)) {
  const TSpieler& p = pileAt(pile);
  int n = 0;
  for (int i = 1; i <= p.count; ++i) n += what(pileCardAt(p, i).code) ? 1 : 0;
  return n;
}

}  // namespace

// Counts the hand in nine rounds and keeps the best sum. Round 0 takes aces high, or greedily in
// mode 1; round 1 takes all high; round e from 2 on lowers the first e - 1 cards, which matters
// only for aces. Six, nine and ace stay at 26 until round 4 lowers the third card, giving 16.
int blackjackHandValue(int pile, int mode) {
  if (pile < 1 || pile > kPileCount) return 0;
  // Must be settled before adding up: aces stay at 11 in the variant, so the pair would come to
  // 22.
  if (bjVariant() && blackjackTwoAces(pile)) return 21;
  TCard cards[kHandCapacity];
  const int n = passOrder(pile, cards);
  int result = 0;
  for (int e = 0; e <= 8; ++e) {
    int sum = 0;
    for (int i = 0; i < n; ++i) {
      bool low = false;
      if (e == 0) low = mode == 1 && sum + blackjackCardValue(cards[i], false) > 21;
      else if (e >= 2) low = i < e - 1;
      sum += blackjackCardValue(cards[i], low);
    }
    // A larger sum wins only up to 21, a smaller one only while the result is over 21. Two aces go
    // from 22 to 12, and the later 2 is refused.
    if (e == 0) result = sum;
    else if ((sum > result && sum <= 21) || (sum < result && result > 21)) result = sum;
  }
  // The rounds lower at most seven cards, so an ace behind them would still count 11; the greedy
  // count reaches it. Mode 1 never enters this branch, so the recursion ends after one call.
  if (!bjVariant() && mode == -1 && result > 21) return blackjackHandValue(pile, 1);
  return result;
}

bool blackjackNatural(int pile) {
  return !bjVariant() && pileAt(pile).count == 2 && blackjackHandValue(pile, -1) == 21;
}

bool blackjackTwoAces(int pile) { return bjVariant() && pileAt(pile).count == 2 && countCards(pile, isAce) == 2; }

// Code 13 is the six; the order of the two cards does not matter.
bool blackjackAceSix(int pile) {
  piletohand(pileAt(pile));
  return pileAt(pile).count == 2 && countCards(pile, isAce) == 1 &&
         countCards(pile, [](TCard c) { return c.t == 13; }) == 1;
}

bool blackjackSoftHand(int pile) {
  // With every ace at 1, raising one of them adds 10. Ace and seven give 8, and 18 is also the
  // best value, so the hand is soft; with a nine added, 17 + 10 passes 21 and it is hard.
  if (bjVariant() || countCards(pile, isAce) == 0) return false;
  int low = 0;
  const TSpieler& p = pileAt(pile);
  for (int i = 1; i <= p.count; ++i) low += blackjackCardValue(pileCardAt(p, i).code, true);
  return low + 10 <= 21 && blackjackHandValue(pile, -1) == low + 10;
}

// ---- Face-down cards -------------------------------------------------------------------

bool blackjackCardFaceUp(int seat, int index) {
  // The mirrored pile -s stands for the same seat as s. Outside the seats in play or the indexes 1
  // to 15 the answer is false, so false does not prove that a card lies there face down.
  seat = std::abs(seat);
  if (seat < 1 || seat > playerCount || seat > kBjMaxSeats || index < 1 || index > 15) return false;
  if (index != 2) return true;
  const TBlackjackState& b = bjState();
  // The option opens the second card for the dealer or for the players as a group; the revealed
  // mark opens it for a single seat.
  const bool open = seat == b.dealer ? b.dealerCardOpen : b.playerCardOpen;
  return open || b.revealedAt(seat, 2);
}

// Gives the highest index whose card is not face up, or 0. In the hand of a seat in play, up to 15
// cards, that can only be card 2.
int blackjackLastOpenCard(int pile) {
  for (int i = pileAt(pile).count; i >= 1; --i)
    if (!blackjackCardFaceUp(pile, i)) return i;
  return 0;
}

// ---- Stakes ------------------------------------------------------------------------------

// The caller names the variant: the options pages refill their lists while
// another game may be running, and Blackjack's page must keep its own amounts
// after a match of "17 und 4".
int32_t blackjackMinBet(int choice, bool variant, int32_t fallback) {
  static const int32_t bj[6] = {0, 2, 4, 6, 8, 10};
  static const int32_t v[5] = {1, 2, 3, 5, 10};
  if (variant) return choice >= 1 && choice <= 5 ? v[choice - 1] : fallback;
  return choice >= 1 && choice <= 6 ? bj[choice - 1] : fallback;
}

int32_t blackjackMaxBet(int choice, bool variant, int32_t fallback) {
  static const int32_t bj[6] = {10, 20, 30, 40, 80, kBjUnlimitedStake};
  static const int32_t v[5] = {10, 15, 25, 40, 50};
  if (variant) return choice >= 1 && choice <= 5 ? v[choice - 1] : fallback;
  return choice >= 1 && choice <= 6 ? bj[choice - 1] : fallback;
}

int32_t blackjackClampBet(int32_t amount) {
  const TBlackjackState& b = bjState();
  // The order matters: the money limit comes last, so that falling below the minimum means the
  // seat cannot pay. With limits 2 and 30 and 12 units in hand, 50 becomes 30, then 12; with 1
  // unit the result is -1.
  int32_t stake = std::max(amount, b.minStake);
  stake = std::min(stake, b.maxStake);
  const int seat = cg.gs.akspieler;
  if (seat >= 1 && seat <= kBjMaxSeats) stake = std::min(stake, chipTotal(seat));
  return stake < b.minStake ? -1 : stake;
}

bool blackjackBankBroke() {
  for (int s = 1; s <= std::min<int>(playerCount, kBjMaxSeats); ++s)
    if (s != bjDealerSeat() && chipTotal(s) >= kBjBankBrokeAt) return true;
  return false;
}

bool blackjackAllDone() {
  // Status 1 marks a seat that still has to act. Seats that are out have 0 and do not hold up the
  // game.
  for (int s = 1; s <= std::min<int>(playerCount, kBjMaxSeats); ++s)
    if (s != bjDealerSeat() && bjState().seat(s).status == 1) return false;
  return true;
}

bool blackjackSeated(int seat) {
  return seat >= 1 && seat <= std::min<int>(playerCount, kBjMaxSeats) && bettingSeat(cg.gs, seat).status != 0;
}

int blackjackSeatedCount() {
  int n = 0;
  for (int s = 1; s <= std::min<int>(playerCount, kBjMaxSeats); ++s) n += blackjackSeated(s) ? 1 : 0;
  return n;
}

namespace {
// Walks round the ring from the seat on turn. While dealing, playing or staking, empty seats are
// passed without counting as a step: with four seats and seat 1 out, one step up from 4 lands on
// 2.
int stepSeat(int steps, int direction) {
  const int p = std::clamp<int>(playerCount, 1, kBjMaxSeats);
  const uint8_t phase = cg.gs.phase;
  const bool onlySeated = phase == kBjPhaseDeal || phase == kBjPhasePlay || phase == kBjPhaseStakes;
  int seat = std::clamp<int>(cg.gs.akspieler, 1, p);
  // The guard ends the walk after two rounds when no seat counts, which would otherwise loop
  // forever.
  for (int done = 0, guard = 0; done < steps && guard < 2 * p; ++guard) {
    seat += direction;
    if (seat > p) seat = 1;
    if (seat < 1) seat = p;
    if (!onlySeated || bjState().seat(seat).status != 0) ++done;
  }
  return seat;
}
}  // namespace

int blackjackNextSeat(int steps) { return stepSeat(steps, bjState().direction == 1 ? -1 : 1); }
int blackjackPrevSeat(int steps) { return stepSeat(steps, bjState().direction == 1 ? 1 : -1); }

bool blackjackCanDouble() {
  const TBlackjackState& b = bjState();
  const int seat = cg.gs.akspieler;
  if (seat < 1 || seat > kBjMaxSeats) return false;
  // The seat's remaining money must cover a second stake of the same size, and no third card may
  // have been drawn.
  return b.doubleAllowed && !bjVariant() && chipTotal(seat) >= b.seat(seat).setsum && pileAt(seat).count < 3;
}

// ---- New game ------------------------------------------------------------------------------

void blackjackNewGame(bool newMatch) {
  TBlackjackState& b = bjState();
  TGameState& gs = cg.gs;
  if (newMatch) {
    // A menu choice of Blackjack after "17 und 4" must not keep the variant's flag.
    if (cg.gs.menuGameKind == gkSiebzehnUndVier) b.siebzehnUndVier = 1;
    else if (cg.gs.menuGameKind == gkBlackjack) b.siebzehnUndVier = 0;
    b.roundsSinceNatural = 0;
    b.cardsReturned = 0;
    blackjackReadOptions();
  }
  cg.resetTable();
  // Decided after the options are read, since they set shuffleEveryGame. A new match gets a fresh
  // shoe below whatever this flag says.
  b.keepShoe = !(b.shuffleEveryGame || b.cardsReturned >= kBjFreshShoeAfter);
  if (newMatch || !b.keepShoe) {
    const int32_t n = bjVariant() ? builddeck32() : builddeck52();
    pileAt(kBjShoePile).count = n;
    piletohand(pileAt(kBjShoePile));
    shuffleshoe();
    b.cardsReturned = 0;
    bjKIInitDeck(n);
  }
  const int p = std::min<int>(playerCount, kBjMaxSeats);
  if (newMatch) {
    bjKIInitDeck(pileAt(kBjShoePile).count);
    b.defaultStake = b.minStake;
    // With the 2 to 6 seats that blackjackReadOptions ensures, this gives seat 2, 2, 3, 3 or 4, so
    // the human on seat 1 is never the dealer.
    b.dealer = playerCount / 2 + 1;
    b.collectPending = 0;
    b.bustGathered = 0;
    b.pendingSeat = 0;
    // Every owner the chip games use starts empty; the bank hands out the starting money.
    resetAllChips();
    for (int s = 1; s <= kBjMaxSeats; ++s) {
      TBettingSeat& r = bettingSeat(gs, s);
      r.status = s <= p ? 1 : 0;
      r.lastAction = 11;
      r.setsum = 0;
      r.allIn = r.wins = r.isSmallBlind = r.isBigBlind = 0;
      r.raisesByHand = 0;
      r.won = 0;
      r.potRank = 0;
      r.finalPlace = 0;
      r.eliminatedAt = 0;
      r.bubbleText.set("");
      std::memset(r.bestCards, 0, sizeof r.bestCards);
      b.seat(s) = r;
    }
    // The shoe was filled just above and must survive this clearing of the piles and their
    // mirrored views.
    for (int pile = 1; pile <= 16; ++pile)
      if (pile != kBjShoePile) {
        pileAt(pile).count = 0;
        pileAt(-pile).count = 0;
        pileAt(pile).hand.anz = 0;
        pileAt(-pile).hand.anz = 0;
      }
  }
  for (int s = 1; s <= kBjMaxSeats; ++s) {
    TBettingSeat& r = b.seat(s);
    // A seat with status 0 stays out for the rest of the match. The others return to status 1, and
    // the whole working record is copied over the shared one.
    if (r.status != 0) {
      r.status = 1;
      r.allIn = 0;
      r.setsum = 0;
      r.won = 0;
      r.potRank = 0;
      bettingSeat(gs, s) = r;
    }
  }
  std::memset(b.revealed, 0, sizeof b.revealed);
  // naturalSeat still tells about the previous game here, so it may be cleared only afterwards.
  if (!newMatch) b.roundsSinceNatural = b.naturalSeat < 1 ? b.roundsSinceNatural + 1 : 0;
  b.naturalSeat = 0;
  // Runs after the records are refreshed, so that the status 0 it gives to seats below the minimum
  // stake is not overwritten. At a new match all chips have just been cleared, and the seats would
  // look broke.
  if (!newMatch) blackjackRankEliminated(false);
}

// ---- Options --------------------------------------------------------------------------------

namespace {

// These texts are also data: blackjackParseLimit reads the number at the front, so an entry
// without one means no limit. kRoundsCount must match the number of entries.
const char* const kRounds[] = {"1 Runde",   "2 Runden",   "3 Runden",   "6 Runden",   "9 Runden",   "10 Runden",
                               "12 Runden", "15 Runden",  "18 Runden",  "20 Runden",  "25 Runden",  "30 Runden",
                               "36 Runden", "50 Runden",  "100 Runden", "Keine Grenze"};
constexpr int kRoundsCount = 16;

// Each variant's page is built on first use and then kept, so references to it stay valid.
std::unique_ptr<TBlackjackStandInPage>& standIn(bool variant) {
  static std::unique_ptr<TBlackjackStandInPage> pages[2];
  auto& p = pages[variant ? 1 : 0];
  if (!p) p = std::make_unique<TBlackjackStandInPage>(variant);
  return p;
}

TBlackjackOptionsPage* pageInUse[2] = {nullptr, nullptr};

}  // namespace

TBlackjackStandInPage::TBlackjackStandInPage(bool variant) {
  // A fresh page: two decks, 200 units, euro chips, a middle stake range, ten rounds.
  tops[boeDecks] = 2;
  tops[boeStartMoney] = 2;
  tops[boeCurrency] = 2;
  tops[boeMinStake] = 2;
  tops[boeMaxStake] = variant ? 2 : 2;
  tops[boeSecondCard] = variant ? 1 : 2;
  checks[boeSoft17] = true;  // 17 und 4: two aces win double
  checks[boeShuffle] = false;
  if (!variant) checks[boeDouble] = true;
  // Choices count from 1, so 6 is the entry "10 Runden".
  tops[variant ? boeRounds17und4 : boeRoundsBlackjack] = 6;
}

std::string TBlackjackStandInPage::itemText(int element) {
  if (element == boeRoundsBlackjack || element == boeRounds17und4) {
    const int i = topIndex(element);
    return i >= 1 && i <= kRoundsCount ? kRounds[i - 1] : "";
  }
  return {};
}

TBlackjackOptionsPage& blackjackOptionsPage(bool variant) {
  TBlackjackOptionsPage* p = pageInUse[variant ? 1 : 0];
  return p ? *p : *standIn(variant);
}

void setBlackjackOptionsPage(bool variant, TBlackjackOptionsPage* page) { pageInUse[variant ? 1 : 0] = page; }

const char* const* blackjackRoundsEntries(int& count) {
  count = kRoundsCount;
  return kRounds;
}

int32_t blackjackParseLimit(const std::string& text) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return kBjNoLimit;
  int64_t n = 0;
  // Stopping once n reaches the limit keeps a long row of digits from overflowing; the cap below
  // then brings the value to 99999.
  for (size_t i = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && n < kBjNoLimit; ++i)
    n = n * 10 + (text[i] - '0');
  return static_cast<int32_t>(std::min<int64_t>(n, kBjNoLimit));
}

void blackjackReadOptions() {
  TBlackjackState& b = bjState();
  // The menu kind is checked as well as the flag, so either one is enough to select the variant's
  // page.
  const bool variant = bjVariant() || cg.gs.menuGameKind == gkSiebzehnUndVier;
  TBlackjackOptionsPage& page = blackjackOptionsPage(variant);
  if (const int players = page.playersChoice(); players >= 1 && players < kBjMaxSeats) {
    // The choice leaves out one seat: 3 gives a table of four, dealer included.
    playerCount = players + 1;
    cg.header.savedPlayerCount = playerCount;
  } else if (playerCount < 2 || playerCount > kBjMaxSeats) {
    // No choice and no table to keep: with a single seat the human would be
    // the dealer and never be asked. The page's usual three players then.
    playerCount = 4;
    cg.header.savedPlayerCount = playerCount;
  }
  b.roundsLimit = blackjackParseLimit(page.itemText(variant ? boeRounds17und4 : boeRoundsBlackjack));
  b.currency = std::clamp<int32_t>(page.topIndex(boeCurrency), 1, 3);
  static const int32_t money[4] = {100, 200, 400, 800};
  const int m = page.topIndex(boeStartMoney);
  // Choices 1 to 3 give 100, 200 and 400; anything else gives 800.
  b.startMoney = m >= 1 && m <= 3 ? money[m - 1] : money[3];
  b.minStake = blackjackMinBet(page.topIndex(boeMinStake), variant, variant ? 1 : 0);
  b.maxStake = blackjackMaxBet(page.topIndex(boeMaxStake), variant, variant ? 10 : 10);
  b.deckCount = std::clamp<int32_t>(page.topIndex(boeDecks), 1, 3);
  b.shuffleEveryGame = page.checked(boeShuffle) ? 1 : 0;
  if (variant) {
    // In 17 und 4 every second card starts face down, and Blackjack's ace-six and doubling rules
    // are cleared because the record may still hold them from an earlier match.
    b.dealerCardOpen = 0;
    b.playerCardOpen = 0;
    static const int32_t change[4] = {-1, 3, 5, 10};
    const int c = page.topIndex(boeDealerChange);
    b.dealerChange = c >= 1 && c <= 4 ? change[c - 1] : -1;
    b.twoAcesDouble = page.checked(boeTwoAces) ? 1 : 0;
    b.dealerHitsAceSix = 0;
    b.doubleAllowed = 0;
  } else {
    const int second = page.topIndex(boeSecondCard);
    // Choice 1 opens the second card for everyone, 2 for the players only, any other for nobody.
    b.dealerCardOpen = second == 1 ? 1 : 0;
    b.playerCardOpen = second == 1 || second == 2 ? 1 : 0;
    b.reserved16 = 0;
    // The box is stored inverted: when it is checked, the dealer stands on ace and six.
    b.dealerHitsAceSix = page.checked(boeSoft17) ? 0 : 1;
    b.doubleAllowed = page.checked(boeDouble) ? 1 : 0;
    b.twoAcesDouble = 0;
  }
}
