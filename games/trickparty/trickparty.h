#pragma once
// What the two four-seat party games share: the party beliefs of the five
// views, the computer players' knowledge of where the unseen cards can lie
// (with the chance that a seat holds one of a described set of cards), and
// the guessing of hidden parties from the points a seat gives to a trick.
// A game reaches it through TTrickPartyGame, which answers the few questions
// that differ between the games (trumps, card points, trick winner, the
// party views); nothing here knows a particular game.
#include <cstdint>

#include "core/cardtypes.h"
#include "games/trickparty/trickpartystate.h"

// ---- Party beliefs ----------------------------------------------------------------------

// Two or more seats of one party make every open seat the other party; the
// same then on the guesses.
void partyDeduce(TPartyView& v);
// A fresh view: every belief open, scores and evidence cleared. With a
// soloist (fixed parties) he is the declarer's party and the others the
// other party, beliefs and guesses alike; otherwise the guesses copy the beliefs.
void partySetupView(TPartyView& v, int soloist, int32_t gameType);
// The seat's belief and guess in all five views; with known parties every seat
// but the soloist then becomes the other party. deduce: run the deduction per view.
void partySetSeat(TPartyView views[5], int seat, int32_t value, bool partiesKnown, int soloist, bool deduce = true);
// The seat's own view only.
void partySetOwn(TPartyView views[5], int seat, int32_t value);
// The belief of the seat in the view, or its guess while the belief is open.
int32_t partyOf(const TPartyView views[5], int seat, int view);

// ---- The game's side ----------------------------------------------------------------------

class TTrickPartyGame {
 public:
  virtual ~TTrickPartyGame() = default;
  virtual bool isTrump(TCard card) const = 0;
  virtual int cardPoints(TCard card) const = 0;
  // The card's order value in the current game (higher ranks higher).
  virtual int32_t orderValue(TCard card) const = 0;
  // card ranks strictly above reference.
  virtual bool ranksAbove(TCard card, TCard reference) const { return orderValue(card) > orderValue(reference); }
  virtual THand seatHand(int seat) const = 0;
  virtual THand wonCards(int seat) const = 0;
  virtual const THand& trick() const = 0;
  virtual const THand& playable() const = 0;
  virtual TAiMemory& memory() = 0;
  virtual TPartyView* views() = 0;
  virtual int seatOnTurn() const = 0;
  // One seat plays alone with the parties known, and who it is.
  virtual bool solo() const = 0;
  virtual int soloist() const = 0;
  // The soloist is taken to hold an unseen trump.
  virtual bool soloistHoldsATrump() const { return false; }
  virtual int trickWinner(const THand& trick) const = 0;
  virtual TCard winningCard(const THand& trick) const = 0;
  // The deduction on every view after a guess changed.
  virtual void partiesChanged() = 0;
  int32_t partyOf(int seat, int view) { return ::partyOf(views(), seat, view); }
  int32_t firstBelief(int seat, int view) { return beliefOf(views()[view], seat); }
};

// ---- Where the unseen cards can lie ---------------------------------------------------------

// A set of cards for the chance routines.
struct TAiCriterion {
  int32_t kind = 1;       // 1 of the class; 4 King, Ten or Ace of the class; 5 the card of order value `above`; else any
  int32_t cardClass = 0;  // 1..4 a suit without its trumps, 6 the trumps
  int32_t above = -1;     // ranks above reference (-1: no bound)
  int32_t below = -1;     // ranks below reference (only without `above`)
  int32_t alsoVoidIn = 0; // and the seat holds no card of this class
  bool byPoints = false;  // compare points instead of order
  TCard reference{};
};

constexpr int kClassTrump = 6;

// A computer seat's picture of the cards before one decision, rebuilt every time.
class TTrickKnowledge {
 public:
  explicit TTrickKnowledge(TTrickPartyGame& game) : game_(game) {}

  // The picture for one seat (0: the seat on turn).
  void build(int seat);

  int cardClass(TCard card) const;
  bool matches(TCard card, const TAiCriterion& k) const;
  int countMatches(const THand& list, const TAiCriterion& k) const;
  // mode 1: the seat holds at least one matching card; mode 0: none.
  float holdChance(int seat, const TAiCriterion& k, int mode) const;
  float chanceAbove(int seat, TCard card) const;
  float chanceBelow(int seat, TCard card) const;
  float chanceVoid(int seat, int cls) const;
  float chanceHolds(int seat, int cls) const;
  float chanceRuff(int seat, int voidClass, int cls) const;
  float chanceMorePoints(int seat, TCard card, int cls) const;
  float chanceFewerPoints(int seat, TCard card, int cls) const;
  // The list's cards of the card's class that rank above it, in list order.
  THand higherSameClass(TCard card, const THand& list) const;
  float averageUnknownPoints() const;
  int countBelow(TCard card, const THand& list, bool sameClass) const;
  int countAbove(TCard card, const THand& list, bool sameClass) const;
  int countBelowUnknown(TCard card, bool sameClass) const { return countBelow(card, work.unknownCards, sameClass); }
  int countAboveUnknown(TCard card, bool sameClass) const { return countAbove(card, work.unknownCards, sameClass); }
  int countClass(const THand& list, int cls) const;
  bool opponents(int a, int b, int view);
  bool partners(int a, int b, int view) { return !opponents(a, b, view); }
  // Win chance of the card played now by the seat, without a game's own additions.
  float winChance(TCard card) const;

  // The memory after a card (the card is not yet in the trick): voids shown
  // by the trick so far, and the trick's cards out of the known lists.
  static void learnFromTrick(TTrickPartyGame& game);

  TTrickPartyGame& game() const { return game_; }

  // The working copy.
  THand myHand{};
  THand legal{};
  bool holdsTopQueen = false;
  bool myPartyPublic = false;
  int partnerKnown = 0;
  int partnerBelieved = 0;
  bool partnerKnownLast = false;
  bool partnerBelievedLast = false;
  bool solo = false;
  int seat = 0;
  int trickCount = 0;
  int lastSeat = 0;
  TAiMemory work{};

 private:
  int freePlaces(int s) const;
  TTrickPartyGame& game_;
};

// Two decimals, halves to even, in single precision.
float roundTwo(float q);
// Nearest integer, halves to even.
int32_t roundHalfEven(double v);

// ---- Guessing hidden parties ----------------------------------------------------------------

// The weight of evidence for a chance (0 up to 0.525).
int32_t evidenceWeight(float p);
// King, Ten or Ace.
bool isRichCard(TCard card);
// After the memory update of a card: seat `player` plays `card`.
void guessParties(TTrickKnowledge& k, int player, TCard card);
