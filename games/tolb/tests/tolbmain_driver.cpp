/*
 * Runs whole Tolb deals without a display and notes what each leaves behind. The constructor wraps
 * the module's computerMove, mainStep and newGame entries, so decisions, step counts and deal
 * boundaries pass through the driver. play() then advances the clock, steps the game, lands the
 * moves and checks the cards, frame by frame. A deal is recorded when the module starts the next
 * one, or at the end of the match, so a run stops only once the following deal has begun. Piles,
 * module entries and hooks are shared by the process, and the destructor puts them back.
 */
#include "games/tolb/tests/tolbmain_driver.h"

#include <set>

#include "core/ai.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "framework/messagebox.h"
#include "games/tolb/tolb.h"
#include "games/tolb/tolbenv.h"
#include "games/tolb/tolbhooks.h"
#include "games/tolb/tolbmain.h"
#include "games/tolb/tolbrules.h"
#include "platform/rng.h"
#include "table/animation.h"
#include "table/headlesstable.h"
#include "table/movequeue.h"
#include "testsupport/xsession.h"

namespace tolbmain {

namespace {

// The piles on which every card lies exactly once (the others hold copies).
constexpr int kCountedPiles[] = {1, 2, 3, 7, 8, 9, 11, 12, 15};

// The game copies its rule and character files into the user folder. Tests
// run in processes of their own, several at once: each process keeps them in
// a folder of its own (removed at its end), never straight in /tmp, where one
// would read another's file while it is being written.
const std::filesystem::path& userFolder() {
  static const e2e::TempFolder folder("kt-tolbtable");
  return folder.path();
}

// Doubles are kept, so that the caller can detect them; slots count from 1, and one with t 0 holds
// no card.
void collect(std::vector<TCard>& cards, std::initializer_list<int> piles) {
  for (int p : piles) {
    const TSpieler& pile = pileAt(p);
    for (int i = 1; i <= pile.count; ++i)
      if (pileCardAt(pile, i).code.t != 0) cards.push_back(pileCardAt(pile, i).code);
  }
}

}  // namespace

struct TolbTable::Saved {
  MessageBoxHandler messages;
  std::function<void(const std::string&)> logAttention;
  std::function<void()> openScoreDialog;
  TGameModule module;
};

TolbTable::TolbTable() {
  resetCoreServices();
  cg.clear();
  registerTolbModule();
  driver_ = std::make_unique<kt::HeadlessDriver>();
  useInstantTable(*driver_);
  saved_ = std::make_unique<Saved>();
  // The copy must be taken before the entries are wrapped below: the wrappers capture this, and
  // the destructor drops them by writing the copy back.
  saved_->module = *gameModule(gkTolb);

  resetTolbEnv();
  resetTolbPanel();
  tolbEnv().userDataDir = [] { return userFolder().string(); };
  tolbEnv().logLine = [this](const std::string& text) { logLines.push_back(text); };

  saved_->messages = setMessageBoxHandler([this](std::string_view text, int kind, std::string_view caption) {
    messages.emplace_back(text);
    captions.emplace_back(caption);
    if (text.substr(0, 8) == "ACHTUNG!" || text.substr(0, 10) == "ATTENTION!") failures.push_back("message: " + std::string(text));
    return kind == 0 ? 1 : 6;
  });
  TShellHooks& sh = coreServices().shell;
  saved_->logAttention = sh.logAttention;
  sh.logAttention = [this](const std::string& text) { failures.push_back("diagnostic: " + text); };
  saved_->openScoreDialog = sh.openScoreDialog;
  // Only a flag is set here; play() presses the dialog after the frame, outside the game step that
  // opened it.
  sh.openScoreDialog = [this] { scoreDialog_ = true; };
  sh.playDirectionChoice = [this] { return int16_t(counterClockwise ? 2 : 1); };

  TGameModule* m = gameModule(gkTolb);
  m->computerMove = [this] { decide(); };
  // The init capture copies the former entry before the assignment replaces it, so the wrapper
  // calls the real step and not itself.
  m->mainStep = [this, step = m->mainStep](TGameState& g) {
    ++mainSteps;
    step(g);
  };
  m->newGame = [this, start = m->newGame](bool newMatch) {
    // The ended deal is still on the table at this point, and start() would clear it. On the first
    // deal of a run dealRunning_ is false and nothing is recorded.
    if (dealRunning_) recordDeal();
    start(newMatch);
    if (newMatch) {
      TTolbOptions& o = tolbOptions();
      o.listLength = 999;  // the match outlasts every test
      if (options) options(o);
      // The Grand base follows from grand20, which the test may just have changed, so the base and
      // the bid table are worked out again: 20 with the option, otherwise 24.
      o.grandBase = o.grand20 ? 20 : 24;
      tolbBuildBidTable(o.grandBase);
      tolbRegion().dealer = dealer;
    }
    cg.gs.quickDeal = quickDeal ? 1 : 0;
    dealRunning_ = true;
  };
}

TolbTable::~TolbTable() {
  *gameModule(gkTolb) = saved_->module;
  TShellHooks& sh = coreServices().shell;
  sh.logAttention = saved_->logAttention;
  sh.openScoreDialog = saved_->openScoreDialog;
  setMessageBoxHandler(saved_->messages);
  driver_.reset();
  resetTolbEnv();
  resetTolbPanel();
  cg.setPlayState(0);
  cg.clear();
  for (TSpieler* table : {pileTable, shadowTable})
    for (int n = 0; n < kPileCount; ++n) table[n] = TSpieler{};
  clearMoveQueue();
  landedMoves.count = 0;
  resetCoreServices();
}

std::string TolbTable::checkCards() {
  std::vector<TCard> cards;
  for (int p : kCountedPiles) collect(cards, {p});
  if (cards.size() != 32) return "cards on the table: " + std::to_string(cards.size());
  std::set<int> seen;
  for (TCard c : cards) {
    if (c.t < 1 || c.t > 8 || c.f < 1 || c.f > 4) return "not a Tolb card: " + std::to_string(c.t) + "/" + std::to_string(c.f);
    // The key is unique because f stays below 10. With 32 cards, 8 values and 4 suits in range and
    // no double, the deck is complete.
    if (!seen.insert(c.t * 10 + c.f).second) return "card twice: " + std::to_string(c.t) + "/" + std::to_string(c.f);
  }
  return {};
}

void TolbTable::recordDeal() {
  if (beforeDealEnds) beforeDealEnds();
  const TTolbGame& g = tolbGame();
  const TTolbImage& s = tolbState();
  DealRecord r;
  // Integer division leaves out an unfinished trick: 10 played cards give 3 tricks.
  r.tricks = s.playedCards.anz / 3;
  std::vector<TCard> cards;
  collect(cards, {1, 2, 3, 7, 8, 9, 11, 12});
  std::set<int> distinct;
  THand all{};
  for (TCard c : cards) {
    distinct.insert(c.t * 10 + c.f);
    handaddk(all, c);
  }
  r.cards = int(distinct.size());
  r.augen = augenSum(all);
  for (int p = 7; p <= 9; ++p) r.trickPileCards += pileAt(p).count;
  for (int p = 1; p <= 3; ++p) r.handCards += pileAt(p).count;
  r.widowCards = pileAt(kTolbWidowPile).count;
  r.gameType = g.gameType;
  r.declarer = g.declarer;
  r.kontra = g.kontra;
  r.earlyLoss = s.earlyLoss;
  r.ramsch = g.ramsch;
  r.pushRamsch = g.pushRamsch;
  r.widowShown = g.widowShown;
  r.hand = g.hand;
  r.level = g.level;
  r.pushCount = g.pushCount;
  r.giveUpSeat = tolbTransient().giveUpSeat;
  r.wrongPlaySeat = tolbTransient().wrongPlaySeat;
  r.currentBid = tolbRegion().currentBid;
  r.bidReached = g.bidReached;
  r.overbidGameType = g.overbidGameType;
  r.widow = s.widowCards;
  r.dealtWidow = dealtWidow_;
  deals.push_back(r);
  dealRunning_ = false;
  widowSeen_ = false;
}

// Returns true once dealCount deals are recorded or the match has ended. Only the deal records are
// cleared here: failures, questions, messages and used script entries of an earlier call remain,
// and an old failure stops the new run.
bool TolbTable::play(int dealCount, uint64_t seed, int frameLimit) {
  kt::seedRandom(seed);
  freeCardAIs();
  cg.clear();
  for (TSpieler* table : {pileTable, shadowTable})
    for (int n = 0; n < kPileCount; ++n) table[n] = TSpieler{};
  clearMoveQueue();
  landedMoves.count = 0;
  playerCount = 3;
  playState = 0;
  fastForward = 0;
  aStatus = 0;
  deals.clear();
  dealRunning_ = false;
  scoreDialog_ = false;
  driver_->clock().set(0);

  cg.setPlayState(1);
  if (!cg.newGame(gkTolb, 0, false)) {
    failures.push_back("the game did not start");
    return false;
  }
  int idle = 0;
  for (int frame = 1; frame <= frameLimit; ++frame) {
    driver_->clock().advance(100);
    // Both counters only grow, so an unchanged sum after the frame means that nobody was asked and
    // the module did not step.
    const int before = mainSteps + int(asked.size());
    TGameState& g = cg.gs;
    // Seat 1 is the player's seat and gets its decision here; other seats reach decide() through
    // the computerMove entry.
    if (g.decisionPending == kDecisionAwaited && g.akspieler == 1) decide();
    cg.step();
    handOffLandedMoves();
    animtick();
    handOffLandedMoves();
    // The widow is copied in the first frame of phase 6 or 9, before laying away can change pile
    // 11.
    if (!widowSeen_ && (g.phase == 6 || g.phase == 9)) {
      dealtWidow_ = pileAt(kTolbWidowPile).hand;
      widowSeen_ = true;
    }
    if (moveCount == 0) {
      if (std::string what = checkCards(); !what.empty()) {
        failures.push_back("frame " + std::to_string(frame) + ": " + what + " [" + kt::HeadlessDriver::describeState() + "]");
        return false;
      }
    }
    if (afterFrame) afterFrame();
    if (scoreDialog_) {
      scoreDialog_ = false;
      // No further newGame call follows the end of the match, so the last deal is recorded here.
      if (g.matchEnded) {
        recordDeal();
        return true;
      }
      cg.scoreDialogPressed();
    }
    if (int(deals.size()) >= dealCount) return true;
    if (!failures.empty()) return false;
    idle = mainSteps + int(asked.size()) == before ? idle + 1 : 0;
    // The 201st idle frame in a row counts as a stall, long before the usual frame limit of 20000.
    if (idle > 200) {
      failures.push_back("stalled: " + kt::HeadlessDriver::describeState());
      return false;
    }
  }
  failures.push_back("frame limit: " + kt::HeadlessDriver::describeState());
  return false;
}

void TolbTable::decide() {
  TGameState& g = cg.gs;
  const int seat = g.akspieler;
  const int question = g.q.question;
  asked.push_back({seat, question});
  // This runs before the script is searched, so a test may append an entry that answers the very
  // question being put.
  if (beforeDecision) beforeDecision(seat, question);
  for (Scripted& s : script) {
    if (s.question != question || (s.seat != 0 && s.seat != seat) || s.question < 0) continue;
    int code = s.code;
    if (s.kind == dkPlayCard && code == 0) {
      TGameModule* m = gameModule(gkTolb);
      for (int i = 1; i <= pileAt(seat).count && code == 0; ++i)
        if (m->legalCard(seat, i)) code = i;
    }
    const int a = s.kind == dkTakeCard ? kTolbWidowPile : s.amount;
    // The entry is marked before the decision is applied, so a question that follows from it
    // cannot use the entry again.
    s.question = -1;  // used
    if (!cg.applyDecision(s.kind, a, code))
      failures.push_back("scripted decision refused: question " + std::to_string(question) + " seat " +
                         std::to_string(seat) + " code " + std::to_string(code));
    return;
  }
  randomDecision();
}

// Tries an answer first, then now and then a take-back, then a legal card. The choices come from
// the seeded game stream, so a seed repeats the same deal as long as the draws keep their number
// and order.
void TolbTable::randomDecision() {
  TGameState& g = cg.gs;
  const TQuestionBlock& q = g.q;
  kt::RandomStream& rnd = kt::gameRandom();
  const int seat = g.akspieler;
  if (q.answerAllowed && q.optionCount > 0) {
    cg.answerEntry(rnd.between(1, q.optionCount));
    return;
  }
  // Now and then a laid-away card comes back.
  if (q.takeAllowed && q.question == 54 && pileAt(kTolbWidowPile).count > 0 && rnd.unit() < 0.2) {
    cg.applyDecision(dkTakeCard, kTolbWidowPile, rnd.between(1, pileAt(kTolbWidowPile).count));
    return;
  }
  if (q.playAllowed) {
    TGameModule* m = gameModule(gkTolb);
    std::vector<int> legal;
    for (int i = 1; i <= pileAt(seat).count; ++i)
      if (m->legalCard(seat, i)) legal.push_back(i);
    if (!legal.empty()) {
      cg.applyDecision(dkPlayCard, 0, legal[rnd.below(int(legal.size()))]);
      return;
    }
  }
  failures.push_back("no decision possible: " + kt::HeadlessDriver::describeState());
}

}  // namespace tolbmain
