#pragma once
// Rommé's options page as the dialog leaves it; the dialog layer fills it
// before a new match, headless runs keep the standard rules.
#include <string>

struct TRommeOptionsPage {
  int players = 0;               // "2 Spieler".."6 Spieler" as 1..5; 0 keeps the table's count
  int firstDealer = 1;           // 1 "Zufall", 2..7 "Spieler 1".."Spieler 6"
  int nextDealer = 5;            // "Zufall" .. "wie 1. Geber" as 1..7
  int decks = 2;                 // "1 Satz (52+3)" .. "3 Sätze (156+9)"
  bool positive = false;         // "Punkte-Wertung": "Positiv"
  std::string roundsText = "3 Runden";
  std::string pointsText = "Keine Grenze";
  std::string jokerText = "20 Punkte";
  std::string firstMeldText = "40 Punkte";
  bool aroundTheCorner = false;  // "Um die Ecke legen erlauben"
  bool doubleSuits = false;      // "Doppelte Farben in Sätzen erlauben"
  bool layOffOnOthers = true;    // "Anlegen an fremde Sätze erlauben"
  bool sortByRank = false;       // "Sortieren nach": "Kartenwert"
};
TRommeOptionsPage& rommeOptionsPage();

// Reads the page into Rommé's rules at a new match (not Gin Rummy's).
void rommeReadOptions();
