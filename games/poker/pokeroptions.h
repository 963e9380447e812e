#pragma once
// Poker's options page as the reader sees it. The dialog layer implements
// TPokerOptionsPage on the real page; the stand-in keeps the elements in
// memory (headless runs and tests).
#include <map>

enum TPokerOptionElement : int {
  poeStartingChips = 5,   // "1000 €", "2000 €", "5000 €" (money texts of 100, 200, 500 units)
  poeBlinds = 10,         // big blinds 2, 4, 10 units
  poeBlindInterval = 15,  // "Nie", "Alle 7 Spiele" .. "Alle 30 Spiele"
  poeCurrency = 20,       // "Euromünzen", "Chips (Euro)", "Chips (Dollar)"
  poeEnglishTerms = 24,   // "Offizielle Pokerbegriffe verwenden (Englisch)"
  poeAbbreviations = 25,
  poeFastSpeed = 27,      // "Normal", "Doppelt", "Dreifach"
  // Chosen with the game, not on the page: the player count (entry + 1; 0
  // keeps the count) and the betting variant (1 split limit, 2 pot limit,
  // 3 no limit).
  poePlayers = 101,
  poeVariant = 102,
};

class TPokerOptionsPage {
 public:
  virtual ~TPokerOptionsPage() = default;
  virtual bool checked(int element) = 0;
  virtual int topIndex(int element) = 0;  // 1-based
  virtual void setChecked(int element, bool on) = 0;
  virtual void setTopIndex(int element, int index) = 0;
};

class TPokerStandInPage final : public TPokerOptionsPage {
 public:
  TPokerStandInPage();
  bool checked(int element) override { return checks[element]; }
  int topIndex(int element) override { return tops.count(element) ? tops[element] : 0; }
  void setChecked(int element, bool on) override { checks[element] = on; }
  void setTopIndex(int element, int index) override { tops[element] = index; }

  std::map<int, bool> checks;
  std::map<int, int> tops;
};

TPokerOptionsPage& pokerOptionsPage();
void setPokerOptionsPage(TPokerOptionsPage* page);  // nullptr: the stand-in
TPokerStandInPage& pokerStandInPage();
