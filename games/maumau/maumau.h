#pragma once
// Mau-Mau for two to six seats: in turn each seat lays a card matching the
// top card of the discard pile by suit or rank, or draws one. Five card
// roles, each tied to a rank chosen in the options, change the flow: draw
// two, sit out, wish a suit (a wild card), reverse the direction and lay
// again. A seat about to lay its second-to-last card announces "Mau"; with
// the Mau rule one that forgets draws two cards. Whoever sheds the last card
// wins the deal, and the cards left in the hands count.
#include <cstdint>
#include <string>

#include "core/cardtypes.h"
#include "core/gamestate.h"
#include "games/maumau/maumaustate.h"

struct TGameResult;

// Piles: 1..6 hands, 11 the deck, 12 the discard pile, 14 a copy of its top card.
constexpr int kMauMauDeck = 11;
constexpr int kMauMauDiscard = 12;
constexpr int kMauMauTopCopy = 14;

// Card roles, also the question codes of their questions.
constexpr int kRoleDraw = 31, kRoleSkip = 32, kRoleWish = 33, kRoleReverse = 34, kRoleAgain = 35;
// Further questions and answer codes.
constexpr int kMauMauTurnQuestion = 37;   // lay a card or draw one; answer 56 "Mau"
constexpr int kMauMauAfterDraw = 38;      // lay the drawn card or go on (answer 38)
constexpr int kMauMauGoOn = 37;           // answer "Weiter" of the lay-again question
constexpr int kMauMauPass = 43;           // nothing possible
constexpr int kMauMauSayMau = 56;

// The options page as the dialog leaves it.
struct TMauMauOptionsPage {
  // List choices 1..13 of "2 Ziehen", "Aussetzen", "Farbe wählen",
  // "Richtungswechsel" and "Nochmal ablegen"; 13 is "Keine", except for the
  // wish list, whose thirteenth entry is the Eight (a wild card is always
  // chosen).
  int roleChoice[5] = {7, 1, 13, 8, 13};
  int dealer = 1;                // 1 "Zufall", 2..7 "Spieler 1".."Spieler 6"
  int packs = 1;                 // "1x 32 Karten", "2x 32 Karten"
  int players = 0;               // opponents chosen; 0 keeps the table's count
  int handSize = 5;              // "3 Karten".."7 Karten"
  bool positive = true;          // "Punkte-Wertung"
  bool wildOnWild = false;
  bool stackedDraws = true;
  bool stackedSkips = false;
  bool sortByRank = false;
  bool reshuffle = true;
  bool mauRule = true;
  bool roundsChecked = true;
  std::string roundsText = "10 Runden";
  std::string pointsText = "500 Punkte";
};
TMauMauOptionsPage& maumauOptionsPage();

TMauMauRegion& maumauRegion();

// List choice 1..13 -> rank code: Ace, Two .. Six, Seven, Nine, Ten, Jack, Queen, King, Eight.
int maumauTypeRank(int choice);
int maumauCardRole(TCard card);
int maumauCardPoints(TCard card);
int maumauHandPoints(int pile);
void maumauBuildDeck();
void maumauCardOrder();
// The hand order during a game: 1 ranks first (the Crazy Eights way), 0 suits
// first; a change takes the new card order and shows seat 1's hand in it.
void maumauSetVariant(int crazyEights);
// The info panel after every main step and when the view is set up.
void maumauUpdatePanel();
// What the plate of the seat that wished a suit says until the wish is served.
std::string maumauWishPlate(int suit);
int32_t maumauParseLimit(const std::string& text);
int maumauNextSeat(int steps);
int maumauPrevSeat(int steps);
TCard maumauTopCard();
bool maumauMauMissing();
bool maumauMayPlayOn(TCard card, TCard top, bool simulate);
bool maumauLegalCard(int pile, int slot);
// Why the seat may not lay the card at the slot now, in the player's words;
// empty when it may.
std::string maumauRefusedCardText(int pile, int slot);
int maumauLegalCount(int seat);
// The wild-on-wild box's caption for the wish list's choice (empty: the box is off).
std::string maumauWishLabel(int choice);
// A changed role list steps on while another active role list shows the same choice.
void maumauDistinctRoles(int (&choice)[5], int changed, bool down);

void maumauNewGame(bool newMatch);
void maumauMainStep();
void maumauReadOptions();
bool maumauBuildQuestion(TQuestionBlock& q, int question);
// Tells whether play may go on; otherwise it has started returning the
// discard pile to the deck (or is still shuffling).
bool maumauReshuffle(int needed);

void maumauComputerMove();
int maumauBestSuit();

void maumauBuildResult();
void maumauResultText(const TGameResult& result, std::string& text);
void maumauStatusLine(std::string& text);
bool maumauMatchOver();
void maumauHighscoreEntry(std::string& text);

void registerMauMauModule();
