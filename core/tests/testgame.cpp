/*
 * Runs a small three-seat card game through the core and records what the core does with it.
 * install registers the module and has to run before playMatch. After that mainStep works through
 * gs.stepState one case per call, and a state that asks is followed by one that reads
 * gs.getBlender, filled by computerMove or humanMove. The game's own counters live in region(),
 * inside cg.gs, while log() and landings() sit outside it and are shared with the tests.
 */
#include "core/tests/testgame.h"

#include <cstring>
#include <numeric>

#include "core/ai.h"
#include "core/headless.h"
#include "core/questions.h"
#include "core/tests/corefixture.h"
#include "platform/rng.h"

namespace testgame {

namespace {

TPileAccess& piles() { return coreServices().piles; }

THand pileHand(int pile) {
  THand h{};
  h.anz = static_cast<int16_t>(piles().count(pile));
  for (int i = 1; i <= h.anz; ++i) handAt(h, i) = piles().card(pile, i);
  return h;
}

// Starts a card's flight: the card joins the target pile, its old slot stays
// empty until the landing notice compacts the source pile.
void moveCard(int from, int slot, int to) {
  // Both hands are copied before either is written back, so from and to must differ: with one
  // pile, the second write would bring the card back in its old slot. The source keeps its count,
  // so moving slot 3 of three leaves count 3 with slot 3 empty.
  THand src = pileHand(from);
  THand dst = pileHand(to);
  handAt(dst, ++dst.anz) = handAt(src, slot);
  handAt(src, slot) = TCard{};
  piles().setCards(from, src);
  piles().setCards(to, dst);
  cg.gs.cardsMoving = kCardAwaited;
  cg.gs.awaitedPile = static_cast<int16_t>(from);
  cg.gs.awaitedIndex = static_cast<int16_t>(slot);
  landings().push_back({from, slot});
}

void ask(int question) {
  if (cg.gs.akspieler == 1) ++log().humanQuestions;
  else ++log().computerQuestions;
  cg.askHuman(question);
}

int nextSeat(int seat) { return seat % kPlayers + 1; }

int handValue(int seat) {
  int v = 0;
  for (int i = 1; i <= piles().count(seat); ++i) v += piles().card(seat, i).t;
  return v;
}

void buildResult() {
  TGameResult r;
  int best = 1;
  for (int p = 1; p <= kPlayers; ++p) {
    // A hand worth 25 scores 25 - 20 = 5, or 10 for the seat that knocked. A knocker of 0 matches
    // no seat, so nobody gets the bonus.
    r.points[p] = handValue(p) - 20 + (region().knocker == p ? 5 : 0);
    // Strictly greater, so on a tie the lower seat stays the winner.
    if (r.points[p] > r.points[best]) best = p;
  }
  r.winner = best;
  r.sheetText = "Spiel " + std::to_string(cg.gs.gamesPlayed + 1);
  r.resultText = "Gewinner: Spieler " + std::to_string(best);
  log().results.push_back(r);
  cg.gameOver(r, 0);
}

// One step of the game: each state either starts a card move, asks the seat
// on turn, or reads the decision the last question brought.
void mainStep(TGameState& gs) {
  TTestRegion& reg = region();
  const TGetBlender& d = gs.getBlender;
  switch (gs.stepState) {
    case 0:  // deal three cards to each seat, then three to the table
      gs.phase = phDeal;
      if (reg.dealIndex < 12) {
        // dealIndex 0 to 8 goes round the seats, e.g. 4 % 3 + 1 = seat 2, and 9 to 11 goes to the
        // table. One card moves per call because gs can name just one awaited card.
        const int to = reg.dealIndex < 9 ? reg.dealIndex % kPlayers + 1 : 12;
        ++reg.dealIndex;
        // Takes the last slot of pile 11, whose count drops only after the landing; another move
        // before that would pick the emptied slot.
        moveCard(11, piles().count(11), to);
        return;
      }
      gs.phase = phPlay;
      gs.akspieler = gs.startSeat;
      cg.applyDecision(dkChipBet, 1, 5);  // the opener's stake
      gs.stepState = 1;
      return;
    case 1:
      ask(69);
      gs.stepState = 2;
      return;
    case 2:
      if (d.kind != dkAnswer || (d.res_ii != 69 && d.res_ii != 0)) log().errors.push_back("69 read a wrong decision");
      gs.stepState = 3;
      return;
    case 3:
      ask(70);
      gs.stepState = 4;
      return;
    case 4:
      // A played card needs the take in states 5 and 6; pushing goes to state 7 and knocking to
      // state 8, both leaving the hand as it is.
      if (d.kind == dkPlayCard) {
        moveCard(gs.akspieler, d.res_ii, 12);
        gs.stepState = 5;
      } else if (d.kind == dkAnswer && d.res_ii == 71) {
        reg.knocker = gs.akspieler;
        gs.stepState = 8;
      } else if (d.kind == dkAnswer && d.res_ii == 72) {
        gs.stepState = 7;
      } else {
        log().errors.push_back("70 read kind " + std::to_string(d.kind) + " code " + std::to_string(d.res_ii));
        gs.stepState = 8;
      }
      return;
    case 5:
      ask(75);
      gs.stepState = 6;
      return;
    case 6:
      if (d.kind != dkTakeCard || d.res_i != 12) log().errors.push_back("75 read a wrong decision");
      // The table holds four cards here, the three dealt and the one just played, so the seat may
      // take its own card back.
      moveCard(12, d.res_ii, gs.akspieler);
      gs.stepState = 7;
      return;
    case 7:  // the turn passes on; a round ends with a game event
      gs.akspieler = nextSeat(gs.akspieler);
      // Turns 3, 6, 9 and 12 close rounds 1 to 4, so a game in which nobody knocks ends after
      // twelve turns.
      if (++reg.turns % kPlayers == 0) {
        ++reg.rounds;
        cg.applyDecision(dkGameEvent, reg.rounds, 0);
      }
      gs.stepState = reg.rounds >= kRoundsPerGame ? 8 : 3;
      return;
    case 8:
      cg.setPlayState(2);
      gs.stepState = kStepStateShown;
      buildResult();
      return;
    default:
      return;
  }
}

void computerMove() {
  TGameState& gs = cg.gs;
  const TQuestionBlock& cq = gs.computerQuestion;
  // The computer's copy of the question must agree with the live one; a difference is counted, and
  // the move still goes by the copy.
  if (gs.computerQuestionSeat != gs.akspieler || cq.question != gs.q.question ||
      cq.optionCount != gs.q.optionCount || cq.playAllowed != gs.q.playAllowed)
    ++log().computerCopyMismatches;
  kt::RandomStream& rnd = kt::gameRandom();
  const int seat = gs.akspieler;
  switch (cq.question) {
    case 69: cg.answerEntry(rnd.between(1, cq.optionCount)); return;
    case 70: {
      const double r = rnd.unit();
      // Knocking needs one finished round. Before that a draw below 0.1 falls through to the push,
      // so pushing has a chance of 25% in the first round and 15% later, while playing a card
      // stays at 75%.
      if (r < 0.1 && region().rounds >= 1) {
        cg.applyDecision(dkAnswer, 0, 71);
      } else if (r < 0.25) {
        cg.applyDecision(dkAnswer, 0, 72);
      } else {
        const int slot = rnd.between(1, piles().count(seat));
        THand sel{};
        sel.anz = 1;
        handAt(sel, 1) = piles().card(seat, slot);
        cg.applyDecision(dkSelection, 0, 0, &sel);
        cg.applyDecision(dkPlayCard, 0, slot);
      }
      return;
    }
    case 75: cg.applyDecision(dkTakeCard, 12, rnd.between(1, piles().count(12))); return;
    default: return;
  }
}

void noteRefused(int kind, bool accepted) {
  if (!accepted) ++log().refused[kind];
}

// The local player at the table: clicks, answers, and now and then a
// decision the question does not allow (which must change nothing).
void humanMove() {
  TGameState& gs = cg.gs;
  kt::RandomStream& rnd = kt::gameRandom();
  // About one move in ten first tries forbidden decisions. The guards leave out what the open
  // question allows: playing under 70, taking under 75. Afterwards the wait and the bytes of
  // gs.getBlender must be as before, and the real move follows.
  if (rnd.unit() < 0.1) {
    const TGetBlender before = gs.getBlender;
    noteRefused(5, cg.applyDecision(5, 0, 0));
    noteRefused(7, cg.applyDecision(7, 0, 0));
    if (gs.q.answerAllowed) noteRefused(2, cg.applyDecision(dkAnswer, 0, 999));  // not offered
    noteRefused(2, cg.answerEntry(gs.q.optionCount + 1));
    if (!gs.q.playAllowed) noteRefused(0, cg.applyDecision(dkPlayCard, 0, 1));
    if (!gs.q.takeAllowed) noteRefused(3, cg.applyDecision(dkTakeCard, 12, 1));
    if (gs.decisionPending != kDecisionAwaited || std::memcmp(&before, &gs.getBlender, sizeof before) != 0)
      log().errors.push_back("a refused decision changed the game");
  }
  switch (gs.q.question) {
    case 70:
      if (rnd.unit() < 0.7) {
        cg.applyDecision(dkPlayCard, 0, rnd.between(1, piles().count(1)));
        return;
      }
      break;
    case 75: cg.applyDecision(dkTakeCard, 12, rnd.between(1, piles().count(12))); return;
    default: break;
  }
  randommove(true);
}

bool scoreDialogOpen = false;

// The game's questions: the opener's choice (69), a turn that plays a card,
// pushes or knocks (70; 76 also offers changing all), taking a table card (75).
bool buildQuestion(TQuestionBlock& q, int question) {
  switch (question) {
    case 69:
      q.takeAllowed = 0;
      q.playAllowed = 0;
      setOptions(q, {{"!Neue Karten", 69}, {"!Behalten", 0}});
      q.question = 69;
      return true;
    case 70:
    case 76:
      q.takeAllowed = 0;
      q.playAllowed = 1;
      if (question == 70) setOptions(q, {{"!Schieben", 72}, {"!Klopfen", 71}});
      else setOptions(q, {{"!Schieben", 72}, {"!Klopfen", 71}, {"!Alle tauschen", 77}});
      // 76 is stored as 70 too, the number computerMove and humanMove switch on.
      q.question = 70;
      return true;
    case 75:
      q.takeAllowed = 1;
      q.playAllowed = 0;
      q.answerAllowed = 0;
      q.takeFrom = 12;
      q.question = 75;
      return true;
    default: return false;
  }
}

}  // namespace

// The region overlays raw bytes of cg.gs, so copying the game state copies it too; it must stay
// plain data that fits there.
TTestRegion& region() { return *reinterpret_cast<TTestRegion*>(cg.gs.schwimmen); }

TLog& log() {
  static TLog l;
  return l;
}

std::vector<TLanding>& landings() {
  static std::vector<TLanding> l;
  return l;
}

// While a card is in flight the pile counts add up to 53, since the old slot still counts; testing
// t skips that empty slot and gives 52.
int cardsOnTable() {
  int n = 0;
  for (int pile : {1, 2, 3, 11, 12})
    for (int i = 1; i <= piles().count(pile); ++i) n += piles().card(pile, i).t != 0;
  return n;
}

void install(kt::VirtualClock& clock) {
  kt::setClock(&clock);
  resetCore();
  log() = TLog{};
  landings().clear();
  scoreDialogOpen = false;

  TShellHooks& sh = coreServices().shell;
  sh.fragment = [](std::string_view key) { return "[" + std::string(key) + "]"; };
  sh.limitOwnerChecked = [](int, int) { return true; };
  sh.openScoreDialog = [] {
    ++log().scoreDialogs;
    scoreDialogOpen = true;
  };
  sh.showResult = [](const std::string& text, int, int) {
    if (text.find("Gewinner") == std::string::npos) log().errors.push_back("result text missing");
    ++log().resultMessages;
  };
  sh.congratulate = [](const std::string&, const std::string&) { ++log().highscoreTexts; };
  sh.logAttention = [](const std::string& text) {
    if (text.find("random move") != std::string::npos) ++log().stalls;
  };

  TGameModule m;
  m.name = "Testspiel";
  m.newGame = [](bool newMatch) {
    TGameState& gs = cg.gs;
    cg.resetTable();
    // Zeroing the region starts the deal at dealIndex 0 and wipes the limits, so both branches set
    // roundsLimit again. The first seat runs 1, 2, 3, 1, 2 over five games.
    region() = TTestRegion{};
    if (newMatch) {
      int32_t rounds = kGamesPerMatch, points = 200;
      cg.readLimitChoice(rounds, points, kKind, 1);
      region().roundsLimit = rounds;
      region().pointsLimit = points;
      gs.startSeat = 1;
      log().results.clear();
    } else {
      region().roundsLimit = kGamesPerMatch;
      gs.startSeat = nextSeat(gs.startSeat);
    }
    gs.akspieler = gs.startSeat;
    gs.stepState = 0;
    piles().setCards(12, THand{});
    cg.build52Deck();
    cg.prepareTable();
  };
  m.mainStep = mainStep;
  m.computerMove = computerMove;
  m.applyDecision = [](uint8_t kind, int, int) { ++log().accepted[kind]; };
  m.matchOver = [](const TGameResult&) { return cg.gs.gamesPlayed >= region().roundsLimit; };
  m.statusLine = [](const TGameResult&, std::string& text) { text = std::to_string(cg.gs.gamesPlayed) + " Spiele"; };
  m.resultText = [](const TGameResult& r, std::string& text) { text = r.resultText; };
  m.highscoreEntry = [](std::string& text) {
    int best = 1;
    // Seat 1 keeps a tied lead; when another seat leads, text is left untouched.
    for (int p = 2; p <= kPlayers; ++p)
      if (cg.gs.balanceAt(p) > cg.gs.balanceAt(best)) best = p;
    if (best == 1) text = "Sie haben den 1. Platz in der Highscoreliste erreicht.";
  };
  m.legalCard = [](int pile, int slot) { return slot >= 1 && slot <= piles().count(pile); };
  m.questions.build = buildQuestion;
  registerGameModule(kKind, std::move(m));
}

bool playMatch(kt::VirtualClock& clock, bool fastForwardHuman) {
  TLog& l = log();
  fastForward = fastForwardHuman ? 1 : 0;
  playerCount = kPlayers;
  cg.setPlayState(1);
  if (!cg.newGame(kKind, 0, false)) return false;
  for (int frame = 0; frame < 50000; ++frame) {
    clock.advance(16);
    cg.step();
    while (!landings().empty()) {
      // Copied and removed before cardDone runs, so a move started inside that call can append to
      // the queue without disturbing this entry.
      const TLanding landing = landings().front();
      landings().erase(landings().begin());
      cg.cardDone(landing.pile, landing.slot + 1);  // another card's landing: ignored
      if (cg.gs.cardsMoving != kCardAwaited) l.errors.push_back("a landing elsewhere ended the wait");
      cg.cardDone(landing.pile, landing.slot);
    }
    if (cardsOnTable() != 52) l.errors.push_back("cards lost: " + std::to_string(cardsOnTable()));
    if (cg.gs.akspieler < 1 || cg.gs.akspieler > kPlayers) l.errors.push_back("seat on turn out of range");
    if (cg.gs.q.optionCount < 0 || cg.gs.q.optionCount > 8) l.errors.push_back("answer count out of range");
    if (scoreDialogOpen) {
      // Cleared before the press, so a dialog opened by the press itself is still seen in the next
      // frame.
      scoreDialogOpen = false;
      if (cg.gs.matchEnded) {
        ++l.matchesEnded;
        cg.scoreDialogPressed();
        fastForward = 0;
        return true;
      }
      cg.scoreDialogPressed();
      continue;
    }
    if (!fastForward && cg.gs.decisionPending == kDecisionAwaited && cg.gs.akspieler == 1) humanMove();
  }
  fastForward = 0;
  return false;
}

namespace {
// Static, because install passes on its address and the clock has to live on after
// installForDriver returns.
kt::VirtualClock driverInstallClock;
}  // namespace

void installForDriver() {
  install(driverInstallClock);
  // Clearing first keeps repeated installs from stacking the same check. An empty string means no
  // error; otherwise the first logged one is reported.
  kt::clearGameInvariants(kKind);
  kt::registerGameInvariant(kKind, "testgame", [] {
    const auto& errors = log().errors;
    return errors.empty() ? std::string() : errors.front();
  });
}

void landDirectly(kt::HeadlessDriver& driver) {
  driver.setLandingHook([] {
    // playMatch is not there to drain the queue moveCard fills, so it is dropped and the driver
    // lands the awaited card itself.
    landings().clear();
    return kt::HeadlessDriver::landAwaitedCard();
  });
}

}  // namespace testgame
