#pragma once
// A second scorer of finished Tolb games, written from the rules and not from
// the program's result code, for tests to compare the two.
//
// TolbDeal is a finished game as the table left it: the contract, how the game
// ended, the cards as dealt and as won. scoreTolb values it: Ramsch (loser,
// Jungfrau, Durchmarsch, pushes), Null, suit games and Grand (matadors, Hand,
// Schneider and Schwarz reached or announced, ouvert, Spitze, Rum), overbid and
// undeclared games, all passed, Bock and Kontra doubling, and the four scoring
// modes. A declarer who gives up loses whatever his Augen. The program's own
// house rules are kept: Schwarz reached in a Hand game counts one more, the
// overbid check counts neither a reached Schwarz nor a reached Schneider beyond
// the 90-Augen step.
//
// Whole-game tests read the finished game with tolbDealFromState() at the
// moment its result is about to be built (tolbBeforeResult) and compare
// scoreTolb with the points the score sheet received.
#include <cstdint>

#include "core/cardtypes.h"

namespace tolbtest {

struct TolbDeal {
  // Options of the match.
  int scoring = 1;  // 1 standard, 2 tournament, 3 minus only, 4 plus only
  bool grand20 = false;
  bool kontraOn = false;
  bool bockGame = false;  // Bock/Ramsch on and this game is a Bock game
  bool durchmarsch = false;
  bool widowToMostAugen = false;

  // The contract: 1..4 suits, 10 Null, 11 Grand, 12 Ramsch, 100 all passed, 0 no game.
  int gameType = 0;
  int orderType = 0;  // the card order played (for no game: the evaluated type)
  int declarer = 1;
  int32_t bid = 0;  // the declarer's bid
  bool hand = false;
  int level = 0;  // as declared: 0, 2 Schneider, 4 Schwarz, 5 ouvert
  bool spitze = false;
  bool spitzeLost = false;
  bool rum = false;  // the widow was shown to everybody
  int kontra = 0;    // 0..4

  // How it ended.
  bool earlyLoss = false;  // ended early by a rule that the declarer loses
  int giveUpSeat = 0;      // as the table keeps it: +s proposed, -s agreed
  bool giveUpVote = false; // the proposal needed the other defender's agreement
  int wrongPlaySeat = 0;

  // Cards, seats counted from 1 (entry 0 unused).
  THand dealt[4] = {};
  THand dealtWidow = {};
  THand widow = {};     // the widow as it lies at the end (laid away, or as dealt)
  THand tricks[4] = {}; // the cards of each seat's tricks
  THand unplayed = {};  // the current trick and the cards still in the hands
  int lastTrickWinner = 1;

  // Ramsch.
  bool pushRamsch = false;
  int pushCount = 0;
  bool jungfrauSaid[4] = {};
  int jungfrauBrokenBy = 0;
};

struct TolbScore {
  int32_t gamePoints = 0;  // the game's signed value after every doubling
  bool won = false;        // Ramsch: a Durchmarsch
  int level = 0;           // the level after play (1 and 3 reached)
  int declarer = 0;        // Ramsch: the loser
  bool overbid = false;
  int32_t declarerAugen = 0;
  int32_t defenderAugen = 0;
  int32_t seatPoints[4] = {};  // seats 1..3
};

TolbScore scoreTolb(const TolbDeal& d);

// The finished game in the live Tolb state, before its result is built.
TolbDeal tolbDealFromState();

// Card points of a hand.
int32_t augenOf(const THand& h);

}  // namespace tolbtest
