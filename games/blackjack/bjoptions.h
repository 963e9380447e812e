#pragma once
// Blackjack's and "17 und 4"'s option pages as the reader sees them. The two
// pages share their element numbers up to the check boxes; Blackjack's
// rounds list is element 38, 17 und 4's element 37. The dialog layer
// implements TBlackjackOptionsPage on the real pages; the stand-in keeps the
// elements in memory (headless runs and tests).
#include <cstdint>
#include <map>
#include <string>

enum TBlackjackOptionElement : int {
  boeDecks = 5,
  boeStartMoney = 10,
  boeCurrency = 15,
  boeMinStake = 20,
  boeMaxStake = 25,
  boeSecondCard = 30,      // Blackjack "Zweite Karte"; 17 und 4 "Dealer wechselt"
  boeDealerChange = 30,
  boeSoft17 = 34,          // Blackjack: the dealer stands on ace and six
  boeTwoAces = 34,         // 17 und 4: two aces win double
  boeShuffle = 35,
  boeDouble = 36,          // Blackjack only
  boeRoundsBlackjack = 38,
  boeRounds17und4 = 37,
};

class TBlackjackOptionsPage {
 public:
  virtual ~TBlackjackOptionsPage() = default;
  // 0 when the page has no players choice of its own (the count stays).
  virtual int playersChoice() = 0;
  virtual bool checked(int element) = 0;
  virtual int32_t topIndex(int element) = 0;   // 1-based
  virtual std::string itemText(int element) = 0;  // the shown entry
};

class TBlackjackStandInPage final : public TBlackjackOptionsPage {
 public:
  explicit TBlackjackStandInPage(bool variant);
  int playersChoice() override { return players; }
  bool checked(int element) override { return checks[element]; }
  int32_t topIndex(int element) override { return tops.count(element) ? tops[element] : 1; }
  std::string itemText(int element) override;

  int players = 0;
  std::map<int, bool> checks;
  std::map<int, int32_t> tops;
};

// The page of each variant the reader uses (a stand-in until the dialog layer sets one).
TBlackjackOptionsPage& blackjackOptionsPage(bool variant);
void setBlackjackOptionsPage(bool variant, TBlackjackOptionsPage* page);  // nullptr: the stand-in

// The rounds entries of both pages, "1 Runde" .. "Keine Grenze".
const char* const* blackjackRoundsEntries(int& count);
// Rounds limit of an entry text: the number before its blank, 99999 when it
// does not start with a digit.
int32_t blackjackParseLimit(const std::string& text);
// The option page into the game state (at a new match).
void blackjackReadOptions();
