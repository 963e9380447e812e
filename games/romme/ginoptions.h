#pragma once
// Gin Rummy's options page as the dialog leaves it; the dialog layer fills it
// before a new match, headless runs keep the standard rules.
#include <string>

struct TGinOptionsPage {
  bool roundsChecked = false;              // "Rundenzahl" (else "Bis Punktzahl")
  std::string roundsText = "Keine Grenze";
  std::string pointsText = "100 Punkte";
  bool sortByRank = false;                 // "Sortieren nach": "Kartenwert"
  bool oklahoma = false;                   // "Oklahoma Gin"
  bool layOffOnKnocker = true;             // "... an Hand des Klopfers anlegen"
  bool layOffOnGinHand = false;            // "... an Gin-Hand des Klopfers anlegen"
};
TGinOptionsPage& ginOptionsPage();

// Reads the page into the rules at a new Gin Rummy match; the rules Gin
// Rummy fixes stay as the standard set them.
void ginReadOptions();
