#pragma once
// A Tolb table for whole deals: the real game object, the Tolb module and the
// table model with flights that land at once. Every decision of every seat is
// made by a test player: scripted answers first, otherwise a random legal
// decision from the seeded game stream. After every frame the 32 cards must
// lie exactly once on the hands, the widow, the trick and the trick piles; at
// the end of every deal the driver records what the deal left behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/cardtypes.h"
#include "core/headless.h"
#include "games/tolb/tolbstate.h"

namespace tolbmain {

// One scripted decision: taken for the first pending question with this code
// (and seat, when not 0). kind 2 answers with `code`; kind 0 plays the card in
// hand slot `code` (0: the first legal card); kind 3 takes back from pile 11.
struct Scripted {
  int question = 0;
  int seat = 0;
  int code = 0;
  int kind = 2;
  int amount = 0;  // res_i: 17 gives up, 19 marks a wrong card
};

// What a deal left behind when the next one started.
struct DealRecord {
  int tricks = 0;            // tricks played (playedCards / 3)
  int cards = 0;             // distinct cards over hands, widow, trick and trick piles
  int augen = 0;             // their Augen
  int trickPileCards = 0;    // cards on the trick piles 7..9
  int handCards = 0;         // cards still in the three hands
  int widowCards = 0;        // cards on the widow pile 11
  int32_t gameType = 0;
  int32_t declarer = 0;
  int32_t kontra = 0;
  uint8_t earlyLoss = 0;
  uint8_t ramsch = 0;
  uint8_t pushRamsch = 0;
  uint8_t widowShown = 0;
  uint8_t hand = 0;
  uint8_t level = 0;
  int32_t pushCount = 0;
  int32_t giveUpSeat = 0;
  int32_t wrongPlaySeat = 0;
  int32_t currentBid = 0;
  int32_t bidReached = 0;
  int32_t overbidGameType = 0;
  THand widow{};             // widowCards of the module state
  THand dealtWidow{};        // the widow as it lay after the deal
};

// A question as it was put: the seat asked and the question code.
struct Asked {
  int seat = 0;
  int question = 0;
  bool operator==(const Asked& o) const { return seat == o.seat && question == o.question; }
};

class TolbTable {
 public:
  TolbTable();
  ~TolbTable();

  // Options of the match, applied right after the new match has read its own.
  std::function<void(TTolbOptions&)> options;
  // Dealer of the first deal (1..3).
  int dealer = 3;
  // Deal settings of every deal: all hands at once, counter-clockwise.
  bool quickDeal = false;
  bool counterClockwise = false;
  // Scripted decisions, taken in order per question code.
  std::vector<Scripted> script;
  // Runs before every decision (the test may look at or change the state).
  std::function<void(int seat, int question)> beforeDecision;
  // The random player never gives up and never marks a wrong card.
  // Plays `deals` deals from a new match; false when a frame limit is hit.
  bool play(int deals, uint64_t seed, int frameLimit = 20000);

  std::vector<DealRecord> deals;
  std::vector<Asked> asked;        // every question put, in order
  std::vector<std::string> messages;  // every message box text
  std::vector<std::string> captions;  // and its title
  std::vector<std::string> logLines;  // Tolb's trace lines
  std::vector<std::string> failures;  // invariants that failed (empty when sound)
  int mainSteps = 0;
  // Called after every frame with the table at rest.
  std::function<void()> afterFrame;
  // Called when a deal has ended, before the next one clears the table.
  std::function<void()> beforeDealEnds;

  // The first failure, for test output.
  std::string why() const { return failures.empty() ? std::string() : failures.front(); }

  // The full deck check: every card of the 32 once on the counted piles.
  static std::string checkCards();

 private:
  void decide();
  void randomDecision();
  void recordDeal();
  struct Saved;
  std::unique_ptr<kt::HeadlessDriver> driver_;
  std::unique_ptr<Saved> saved_;
  bool dealRunning_ = false;
  bool widowSeen_ = false;
  THand dealtWidow_{};
  bool scoreDialog_ = false;
  int dealsWanted_ = 0;
};

}  // namespace tolbmain
