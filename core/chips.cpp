/*
 * Keeps an in-memory ledger of the chips each owner holds and turns amounts into chips and into
 * money text. Money moves through moveChips, which takes exact value from one owner, changing
 * chips where needed, and gives it to another; only the bank may be short and is then topped up.
 * The ledger also counts what was issued that way, so chipMoneyFault can compare it with the money
 * on the table. Changes to the ledger end by telling one listener, and snapshots carry the stacks
 * to and from a saved game.
 */
#include "core/chips.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "core/bettingseat.h"
#include "core/cardhooks.h"
#include "core/gamestate.h"
#include "core/gamekinds.h"

namespace {

// Each value divides the next one, so taking the largest chips first always comes out exact, and a
// larger chip changes into smaller ones without a remainder.
constexpr int32_t kValues[kChipMoneyTypes] = {1, 4, 20, 40, 200};

// Index 0 stays unused because validOwner admits owners from 1 up. `issued` has to follow whatever
// adds or removes money, or chipMoneyFault reports a difference.
struct TLedger {
  std::array<std::array<int32_t, kChipTypes>, kChipOwners + 1> counts{};  // owners 1..16
  std::array<std::array<int8_t, 2>, kChipOwners + 1> markers{};
  int64_t issued = 0;
};

// Built on first use, so it is ready even for a call made while other globals are still being
// constructed.
TLedger& ledger() {
  static TLedger l;
  return l;
}

std::function<void(bool)>& listener() {
  static std::function<void(bool)> l;
  return l;
}

// Called after the ledger has changed, so the listener reads the new counts. `whole` is true after
// resets and a restore, false after moves and emptying the bank.
void tell(bool whole) {
  if (listener()) listener()(whole);
}

bool validOwner(int owner) { return owner >= 1 && owner <= kChipOwners; }

std::map<int, std::function<int()>>& currencies() {
  static std::map<int, std::function<int()>> m;
  return m;
}

// Chips worth `amount`, largest first, or spread over the denominations so a
// seat's starting money shows chips of every kind it can: up to 15 of each
// kind from the smallest up, then one of each kind that fits, round after
// round.
std::array<int32_t, kChipMoneyTypes> compose(int32_t amount, TChipMoveMode mode) {
  std::array<int32_t, kChipMoneyTypes> out{};
  if (amount <= 0) return out;
  if (mode == cmSpread) {
    for (int t = 0; t < kChipMoneyTypes; ++t) {
      out[t] = std::min(15, amount / kValues[t]);
      amount -= out[t] * kValues[t];
    }
    // Ends because the value 1 always fits. For 100 the first pass gives 15 ones, 15 fours and one
    // 20, leaving 5; this loop adds a one and a four, making 16, 16 and 1.
    while (amount > 0)
      for (int t = 0; t < kChipMoneyTypes; ++t)
        if (amount >= kValues[t]) {
          ++out[t];
          amount -= kValues[t];
        }
    return out;
  }
  for (int t = kChipMoneyTypes - 1; t >= 0; --t) {
    out[t] += amount / kValues[t];
    amount %= kValues[t];
  }
  return out;
}

// Keeps every stack within its capacity by changing small chips into larger
// ones of the same value.
void consolidate(int owner) {
  auto& c = ledger().counts[owner];
  // Runs upward so that chips changed into the next kind are counted when that kind is checked.
  for (int t = 0; t < kChipMoneyTypes - 1; ++t) {
    if (c[t] <= kChipStackCapacity / 2) continue;
    // At least 20 chips of the kind stay behind. With 50 ones to change, 30 are on offer, 7 fours
    // come out of them and 22 ones remain, so the total value is unchanged.
    const int32_t value = (c[t] - 20) * kValues[t];
    const int32_t up = value / kValues[t + 1];
    c[t] -= up * kValues[t + 1] / kValues[t];
    c[t + 1] += up;
  }
}

void give(int owner, const std::array<int32_t, kChipMoneyTypes>& chips) {
  for (int t = 0; t < kChipMoneyTypes; ++t) ledger().counts[owner][t] += chips[t];
  consolidate(owner);
}

// Takes chips worth exactly `amount` from an owner holding at least that
// much, changing one larger chip at a time when the small ones run short.
void take(int owner, int32_t amount, std::array<int32_t, kChipMoneyTypes>& taken) {
  // Example: paying 6 from one 20 and one 4 takes the 4, changes the 20 into five fours, then one
  // four into four ones, and takes two of those. Four fours and two ones remain, worth 18.
  auto& c = ledger().counts[owner];
  while (amount > 0) {
    bool progressed = false;
    for (int t = kChipMoneyTypes - 1; t >= 0; --t) {
      const int32_t n = std::min(c[t], amount / kValues[t]);
      c[t] -= n;
      taken[t] += n;
      amount -= n * kValues[t];
      progressed = progressed || n > 0;
    }
    if (amount == 0) break;
    // Change the smallest chip larger than what is left into smaller ones.
    for (int t = 1; t < kChipMoneyTypes; ++t) {
      if (c[t] == 0 || kValues[t] <= amount) continue;
      --c[t];
      int32_t rest = kValues[t];
      for (int s = t - 1; s >= 0; --s) {
        c[s] += rest / kValues[s];
        rest %= kValues[s];
      }
      progressed = true;
      break;
    }
    if (!progressed) break;  // cannot happen while the owner holds the amount
  }
}

}  // namespace

int32_t chipValue(int type) { return type >= 0 && type < kChipMoneyTypes ? kValues[type] : 0; }

// Values that are no money chip map to types past the money kinds, for which chipValue gives 0.
int chipTypeOfValue(int32_t value) {
  for (int t = 0; t < kChipMoneyTypes; ++t)
    if (kValues[t] == value) return t;
  return value == -111 ? 6 : 5;
}

int32_t chipTotal(int owner) {
  if (!validOwner(owner)) return 0;
  int32_t sum = 0;
  for (int t = 0; t < kChipMoneyTypes; ++t) sum += ledger().counts[owner][t] * kValues[t];
  return sum;
}

int chipCount(int owner, int type) {
  return validOwner(owner) && type >= 0 && type < kChipTypes ? ledger().counts[owner][type] : 0;
}

void resetChipStacks(int owner) {
  if (!validOwner(owner)) return;
  // Must come before the counts are cleared, since it reads the bank's total from them.
  if (owner == kChipBank) ledger().issued -= chipTotal(owner);
  ledger().counts[owner] = {};
  ledger().markers[owner] = {};
  tell(true);
}

void resetAllChips() {
  ledger() = TLedger{};
  tell(true);
}

// Unlike resetChipStacks, leaves the bank's markers and its non-money types alone.
void emptyBankStacks() {
  ledger().issued -= chipTotal(kChipBank);
  for (int t = 0; t < kChipMoneyTypes; ++t) ledger().counts[kChipBank][t] = 0;
  tell(false);
}

void setChipLedgerListener(std::function<void(bool whole)> l) { listener() = std::move(l); }

bool moveChips(int from, int to, int32_t amount, TChipMoveMode mode) {
  if (!validOwner(from) || !validOwner(to) || amount < 0) return false;
  if (amount == 0 || from == to) return true;
  // Checked before anything is changed, so a refused move leaves the ledger as it was.
  const int32_t held = chipTotal(from);
  if (held < amount) {
    if (from != kChipBank) return false;
    // The bank is given what it lacks.
    const int32_t lacking = amount - held;
    give(kChipBank, compose(lacking, cmLargest));
    ledger().issued += lacking;
  }
  std::array<int32_t, kChipMoneyTypes> taken{};
  take(from, amount, taken);
  // Only the mix of chips is replaced; the value stays `amount`, so the issued count still holds.
  if (mode == cmSpread) taken = compose(amount, cmSpread);
  give(to, taken);
  tell(false);
  return true;
}

int64_t chipsIssued() { return ledger().issued; }

std::string chipMoneyFault() {
  int64_t sum = 0;
  for (int owner = 1; owner <= kChipOwners; ++owner) sum += chipTotal(owner);
  if (sum != chipsIssued())
    return "money on the table " + std::to_string(sum) + " against " + std::to_string(chipsIssued()) + " issued";
  return {};
}

// Each owner has 16 bytes: the counts as two bytes each, low byte first, then the markers at 14
// and 15, which leaves room for seven types. A count of 300 is stored as 44, 1.
// restoreChipSnapshot must keep the same layout.
void saveChipSnapshot(uint8_t snapshot[kChipSnapshotBytes]) {
  for (int owner = 1; owner <= kChipOwners; ++owner) {
    uint8_t* rec = snapshot + 16 * (owner - 1);
    for (int t = 0; t < kChipTypes; ++t) {
      const uint16_t n = static_cast<uint16_t>(ledger().counts[owner][t]);
      rec[2 * t] = static_cast<uint8_t>(n & 0xff);
      rec[2 * t + 1] = static_cast<uint8_t>(n >> 8);
    }
    rec[14] = static_cast<uint8_t>(ledger().markers[owner][0]);
    rec[15] = static_cast<uint8_t>(ledger().markers[owner][1]);
  }
}

void restoreChipSnapshot(const uint8_t snapshot[kChipSnapshotBytes]) {
  for (int owner = 1; owner <= kChipOwners; ++owner) {
    const uint8_t* rec = snapshot + 16 * (owner - 1);
    for (int t = 0; t < kChipTypes; ++t) {
      const int16_t n = static_cast<int16_t>(uint16_t(rec[2 * t]) | uint16_t(rec[2 * t + 1]) << 8);
      ledger().counts[owner][t] = n < 0 ? 0 : n;
    }
    ledger().markers[owner][0] = static_cast<int8_t>(rec[14]);
    ledger().markers[owner][1] = static_cast<int8_t>(rec[15]);
  }
  // A saved game does not carry what the bank was given: the loaded table is
  // the money from here on, whatever the ledger counted before the load.
  int64_t onTable = 0;
  for (int owner = 1; owner <= kChipOwners; ++owner) onTable += chipTotal(owner);
  ledger().issued = onTable;
  tell(true);
}

void registerChipCurrency(int kind, std::function<int()> currency) { currencies()[kind] = std::move(currency); }

void clearChipCurrencies() { currencies().clear(); }

// Falls back to 2 when the running kind has no currency registered, or its function is empty or
// answers outside 1..3.
int chipCurrency() {
  const int kind = runningKind(currentGameKind());
  auto it = currencies().find(kind);
  const int c = it != currencies().end() && it->second ? it->second() : 2;
  return c >= 1 && c <= 3 ? c : 2;
}

bool isCentMode() { return chipCurrency() == 1; }

std::string moneyText(int32_t amount, bool withSign) { return moneyTextIn(chipCurrency(), amount, withSign); }

std::string moneyTextIn(int currency, int32_t amount, bool withSign) {
  std::string text;
  if (amount < 0) text = "- ";
  // Widened first, so that neither the absolute value of the lowest int32_t nor the
  // multiplications below overflow.
  const int64_t a = std::llabs(int64_t(amount));
  const std::string plus = withSign && amount > 0 ? "+" : "";
  // Code 128 is the euro sign in Windows-1252, so the text is single-byte and not UTF-8.
  const std::string euro(1, static_cast<char>(128));
  switch (currency) {
    case 3: return text + "$" + std::string(1, char(26)) + plus + std::to_string(25 * a);
    case 1: {
      // One unit is 2 cents here and 25 in the other currencies. 49 gives "98 ct"; 52 gives 104
      // cents, and the padding zero makes that 1,04 rather than 1,4.
      const int64_t cents = 2 * a;
      if (cents < 100) return text + plus + std::to_string(cents) + " ct";
      const int64_t rest = cents % 100;
      return text + plus + std::to_string(cents / 100) + "," + (rest < 10 ? "0" : "") + std::to_string(rest) + " " + euro;
    }
    default: return text + plus + std::to_string(25 * a) + " " + euro;
  }
}

static_assert(kBettingSeatsOffset + 6 * sizeof(TBettingSeat) <= kPokerRegionSize);

// `seat` counts from 1 and is not checked; the assertion above covers six seats. The reference
// points into `gs` itself, so writes change the game state directly.
TBettingSeat& bettingSeat(TGameState& gs, int seat) {
  return reinterpret_cast<TBettingSeat*>(gs.poker + kBettingSeatsOffset)[seat - 1];
}
