#pragma once
// What the shell uses of the table scene: the card moves, drawing, layout,
// picking and the textures of cards and table. Stand-in bodies note the call
// and answer from the plain state below; the table adapter overrides them.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "app/cardselection.h"
#include "app/servicelog.h"
#include "table/movequeue.h"  // TLandedMove

// Table input states the controller reads and writes (asWaitCard: the
// game object's, set when it asks the local player for a card).
constexpr uint8_t kStatusNone = 0;
constexpr uint8_t kStatusAnimation = 2;

// The card under the mouse as the picking found it.
struct TPickResult {
  int32_t hover = 0;        // hand slot, 0 none
  int32_t centrePile = 0;   // pile the human may take from, 0 none
  int32_t centreSlot = 0;
};

class TTableServices : public virtual TServiceLog {
 public:
  virtual int32_t moveCount();
  virtual bool takeNewestLanded(TLandedMove& out);
  virtual uint8_t aStatus();
  virtual void setAStatus(uint8_t s);
  virtual void animtick();
  virtual void renderscene(int mode, bool benchmark);
  virtual void drawflyingcards();
  // What the table's picture shows (cards, piles, the game, the start
  // screen), as one number: equal numbers, equal pictures.
  virtual uint64_t pictureSignature();
  // A raised card sways: the signature leaves its sway out.
  virtual bool cardsSway();
  virtual void resetflyingcards();
  virtual void layouttable(int mode);
  // getseatpos into both placements of every open hand, then the Tolb trick cards.
  virtual void reseatOpenHands();
  // The card under window pixel (x, y), y from the top.
  virtual TPickResult pickcards(int x, int y);
  // What the card selection reads of the game and the table (hand and pile
  // counts, playability, the take permission); the shell fills in the rest.
  virtual void selectionInput(TSelInput& in);
  virtual void checkupdownmoves(bool modal);
  virtual bool cardLifted(int pile, int slot);
  virtual void startflip(int pile, int slot, int kind);
  virtual int pickSeat();
  virtual bool isplayable(int slot);
  virtual bool topCardIsTrump();
  virtual int topCardSuit();
  virtual void updateseatpanels();
  virtual void setCardScale(float scale);
  virtual void loadCardTextures();   // faces of the naming set
  // The faces the start screen's flying cards show (Seven to Queen); a game
  // that needs more loads them as it starts (cardFacesLack).
  virtual void loadStartScreenCardTextures() { loadCardTextures(); }
  virtual bool cardFacesLack(uint8_t gameKind);  // the game needs faces the last load left out
  virtual void loadTableTextures();  // table and room of envparam
  virtual void setCardBackTexture(int back);
  virtual void drawChips(int layer);

  // ---------------- stand-in state ----------------
  int32_t queuedMoves = 0;
  std::vector<TLandedMove> landed;
  uint8_t status = kStatusNone;
  TPickResult pick;
  std::map<std::pair<int, int>, bool> lifted;
  bool playable = true;
  int handCount = 0;  // the hand the picking filters by `playable`; 0: none
  bool trump = false;
  int suit = 1;
  float cardScale = 1.0f;
};
