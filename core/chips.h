#pragma once
// Money in the chip games is chips: every seat, the bank, the pot and the bet
// boxes own stacks of five denominations, and an owner's money is the value
// of its chips. This is the ledger the game logic moves money on; how chips
// fly, where they rest and how they are drawn belongs to the table and reads
// these counts, never writes them.
//
// Owners 1..16: 1..6 the seats' money, 7 the bank, 8 the pot, 9..16 the bet
// boxes of seats 1..8 (owner = seat + 8). Types 0..4 are the denominations,
// 6 the marker chips (no money). The bank never runs out: when it must pay
// more than its stacks hold it is given new chips, and what it was given is
// counted (chipsIssued), so the money at the table can be checked to add up.
#include <cstdint>
#include <functional>
#include <string>

constexpr int kChipOwners = 16;
constexpr int kChipTypes = 7;          // 0..4 money, 5 "all types" in queries, 6 markers
constexpr int kChipMoneyTypes = 5;
constexpr int kChipBank = 7;
constexpr int kChipPot = 8;
constexpr int kChipStackCapacity = 319;  // chips one stack holds
constexpr int kChipSnapshotBytes = 256;

inline int betBoxOwner(int seat) { return seat + 8; }

// Value of a chip type in chip units (0 for types 5 and 6).
int32_t chipValue(int type);
// Type of a chip value (1, 4, 20, 40, 200; -111 a marker), 5 for any other.
int chipTypeOfValue(int32_t value);

// The owner's money: every money chip on its stacks.
int32_t chipTotal(int owner);
// Chips of one type the owner holds.
int chipCount(int owner, int type);
// Empties an owner's stacks (markers too).
void resetChipStacks(int owner);
// Empties every owner and forgets what the bank was given.
void resetAllChips();
// Removes the bank's money chips (the bank is broke), counting them as taken back.
void emptyBankStacks();

// How a move picks the chips it gives.
enum TChipMoveMode : int {
  cmSpread = 0,   // a mix of denominations, as starting money is handed out
  cmLargest = 1,  // largest chips first
  cmPayout = 4,   // largest chips first (settlements)
};
// Moves `amount` units from one owner to another. The giver changes larger
// chips at the bank when it lacks small ones; the bank is given chips when it
// lacks them. False (nothing moved) for a bad owner, a negative amount, or a
// giver other than the bank that holds less than the amount.
bool moveChips(int from, int to, int32_t amount, TChipMoveMode mode);

// Whoever shows the chips hears of every change: whole is set when the
// stacks were emptied or replaced (a new match, a loaded game), clear after
// a move. Nothing is told while no listener is installed.
void setChipLedgerListener(std::function<void(bool whole)> listener);

// Chips the bank was given because it could not pay, less those taken back
// from it; a loaded game counts all its money as given. Every owner's money
// together, less this, never changes.
int64_t chipsIssued();
// The chip games' check of that: "" while it holds, else what the table holds.
std::string chipMoneyFault();

// The 256-byte snapshot of a saved game: per owner 1..16 the counts of
// types 0..6 (int16, little-endian), then two marker bytes.
void saveChipSnapshot(uint8_t snapshot[kChipSnapshotBytes]);
void restoreChipSnapshot(const uint8_t snapshot[kChipSnapshotBytes]);

// ---- Money as text -------------------------------------------------------------------
// The currency of the chip game being played: 1 euro coins (cent mode),
// 2 euro chips, 3 dollar chips. Each chip game registers where it keeps its
// currency for its kind; other kinds read 2.
void registerChipCurrency(int kind, std::function<int()> currency);
void clearChipCurrencies();
int chipCurrency();
bool isCentMode();
// A chip amount in the current currency: "2500 €" (euro chips), "$" and the
// code-26 character before 25 x amount (dollars), "2,00 €" or "2 ct" in cent
// mode; a negative amount as "- " and its absolute value; "+" before a
// positive amount when asked. The euro sign is Windows-1252 byte 128.
std::string moneyText(int32_t amount, bool withSign = false);
// The same in a given currency (1..3), as an options page shows its stakes
// before the game uses that currency.
std::string moneyTextIn(int currency, int32_t amount, bool withSign = false);
