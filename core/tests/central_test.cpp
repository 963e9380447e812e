// The dispatchers of the game object: starting games, the step, the one door
// for decisions, card landings, the end of a game and the computer players.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ai.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/questions.h"
#include "core/results.h"
#include "core/soundhost.h"
#include "core/tests/corefixture.h"
#include "framework/messagebox.h"
#include "platform/clock.h"
#include "platform/rng.h"
#include "platform/text.h"

namespace {

// Drives the global game object cg through small fake game modules and checks the state that each
// call leaves behind. The Core fixture resets the shared state, registers modules whose hooks
// record their calls, and puts questions to seats; decisions then come back through applyDecision,
// through step or from the computer players. Shell, table, piles and network are services whose
// hooks the tests overwrite, and a virtual clock makes waiting times exact. GameOver builds on
// Core with a Hearts module that follows a result through score sheet, totals, balances and the
// next deal.
void setPile(int pile, int n) {
  THand h{};
  // Rank and suit cycle with the slot: slot 1 gives rank 2 of suit 2, slot 8 rank 1 of suit 1, and
  // slot 9 the same card as slot 1.
  for (int i = 1; i <= n; ++i) handAt(h, i) = TCard{uint8_t(i % 8 + 1), uint8_t(i % 4 + 1), 0};
  h.anz = static_cast<int16_t>(n);
  coreServices().piles.setCards(pile, h);
}

// A network session that notes each decision sent as {kind, a, b}. Tests clear host to act as a
// client and derive from it to add a move queue or a result dialog; functions not overridden keep
// the base behaviour.
struct FakeNet : INetPlay {
  bool host = true;
  std::vector<std::vector<int>> sent;
  bool active() const override { return true; }
  bool isActingHost() const override { return host; }
  void sendDecision(int kind, int a, int b) override { sent.push_back({kind, a, b}); }
};

class Core : public ::testing::Test {
 protected:
  // The player count, play state and fast forward are globals outside the fixture. They are set
  // after resetCore, so whatever the reset or an earlier test leaves in them does not matter.
  void SetUp() override {
    kt::setClock(&clock);
    resetCore();
    freeCardAIs();
    playerCount = 3;
    playState = 1;
    fastForward = 0;
    // Message boxes are collected instead of shown and answered with 1, so a refused call cannot
    // block the test. The handler replaced here is put back in TearDown.
    previousBox = setMessageBoxHandler([this](std::string_view text, int) {
      boxes.emplace_back(text);
      return 1;
    });
    coreServices().shell.logAttention = [this](const std::string& text) { attentions.push_back(text); };
  }
  // The clock and the message box handler both refer to this fixture object, so they must be
  // withdrawn before it is destroyed.
  void TearDown() override {
    setMessageBoxHandler(previousBox);
    freeCardAIs();
    kt::setClock(nullptr);
  }
  // Registers a module whose newGame notes the newMatch flag and resets the table. Tests add
  // further hooks through the returned reference.
  TGameModule& registerKind(int kind) {
    TGameModule m;
    m.name = "Test";
    m.newGame = [this](bool newMatch) {
      newGames.push_back(newMatch);
      cg.resetTable();
    };
    registerGameModule(kind, std::move(m));
    // The local m has been moved from; hooks must be set on the registered module.
    return *gameModule(kind);
  }
  // The seat on turn is asked with question 70 (a card or an answer).
  // Two question shapes: 70 offers a card to play or two answers, 75 only a card to take.
  static bool twoShapes(TQuestionBlock& q, int question) {
    q.takeAllowed = question == 75;
    q.playAllowed = question == 70;
    if (question == 70) {
      // The order counts: entry 1 is the answer 72 and entry 2 is 71. answerEntry chooses by
      // position, applyDecision by code.
      setOptions(q, {{"!Schieben", 72}, {"!Klopfen", 71}});
    } else {
      // A card may only be taken, here from pile 12, and there is no list of answers.
      q.answerAllowed = 0;
      q.takeFrom = 12;
    }
    q.question = question;
    return true;
  }
  // Puts question 70 to a seat of the given kind. The module is registered only if there is none,
  // so hooks that a test has set before stay in place; the question builder is replaced in either
  // case.
  void ask(int seat, uint8_t seatKind) {
    if (!gameModule(gkSchwimmen)) registerGameModule(gkSchwimmen, TGameModule{});
    gameModule(gkSchwimmen)->questions.build = twoShapes;
    cg.header.gameKind = gkSchwimmen;
    cg.setSeatKind(seat, seatKind);
    cg.gs.akspieler = seat;
    cg.askHuman(70);
  }

  // Starts at 1000 rather than 0, so that the tick of a main step can be told from a
  // lastMainStepTick that is still 0.
  kt::VirtualClock clock{1000};
  MessageBoxHandler previousBox;
  std::vector<std::string> boxes, attentions;
  std::vector<bool> newGames;
};

// ---- Starting games ---------------------------------------------------------------------

TEST_F(Core, AKindWithoutModuleIsRefusedWithAMessage) {
  // The refusal comes before anything is changed: the game kind is still 0 afterwards.
  EXPECT_FALSE(cg.newGame(gkJass, 0, false));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("ACHTUNG!"), std::string::npos);
  EXPECT_NE(boxes[0].find(kt::cp("Für die Spielart")), std::string::npos) << "in the program's code page";
  EXPECT_EQ(cg.gameKind(), 0);
  cg.header.gameKind = gkJass;
  cg.step();  // nothing registered: the step does nothing
  EXPECT_EQ(cg.gs.lastMainStepTick, 0);
}

// The shell's player names are the seats' names (Go Fish's ask buttons and
// Schafkopf's bid line show them), not "Spieler 2".
TEST_F(Core, TheShellNamesASeatByItsName) {
  cg.seatName(2).set("Birgit");
  EXPECT_EQ(coreServices().shell.playerName(2, true), "Birgit");
  EXPECT_EQ(coreServices().shell.playerName(2, false), "Birgit");
}

TEST_F(Core, AVariantRunsAsItsBaseGameWithItsFlag) {
  bool flag = false;
  std::vector<std::pair<int, int>> copied;
  registerKind(gkSchnapsen).setVariantFlag = [&flag] { flag = true; };
  coreServices().shell.copyGameNames = [&copied](int to, int from) { copied.emplace_back(to, from); };
  ASSERT_TRUE(cg.newGame(gkSechsundsechzig, 0, false));
  // The game runs under the kind of its base, while menuGameKind keeps the one that was chosen.
  // Code that needs to know the player's choice must read the latter.
  EXPECT_EQ(cg.gameKind(), gkSchnapsen);
  EXPECT_EQ(cg.gs.menuGameKind, gkSechsundsechzig);
  EXPECT_TRUE(flag);
  ASSERT_EQ(copied.size(), 1u);
  EXPECT_EQ(copied[0], std::make_pair(int(gkSchnapsen), int(gkSechsundsechzig)));
}

// A variant finds the module its base game has now: none once it is dropped,
// the new one once it is registered again.
TEST_F(Core, AVariantFindsTheModuleItsBaseGameHasNow) {
  TGameModule& first = registerKind(gkSchnapsen);
  // The same object, not a copy: hooks set on the base game's module hold for the variant as well.
  EXPECT_EQ(gameModule(gkSechsundsechzig), &first);
  EXPECT_EQ(gameModule(gkSiebzehnUndVier), nullptr);
  unregisterGameModule(gkSchnapsen);
  EXPECT_EQ(gameModule(gkSchnapsen), nullptr);
  EXPECT_EQ(gameModule(gkSechsundsechzig), nullptr);
  registerKind(gkSchnapsen).name = "Again";
  ASSERT_NE(gameModule(gkSechsundsechzig), nullptr);
  EXPECT_EQ(gameModule(gkSechsundsechzig)->name, "Again");
  // -1 and kGameKindCount lie just outside the valid kinds at either end; the lookup answers null
  // for both.
  EXPECT_EQ(gameModule(-1), nullptr);
  EXPECT_EQ(gameModule(kGameKindCount), nullptr);
}

TEST_F(Core, ANewMatchClearsTotalsAndAContinuedOneKeepsThemAndTheOpponents) {
  registerKind(gkHearts);
  // Every draw offers voice 2 first: the later seats must step away from it.
  coreServices().shell.randomOpponent = [](int seat) {
    TOpponentInfo o{};
    nameOf(o).set(seat == 2 ? "Anna" : "Berta");
    o.female = 1;
    o.voice = 2;
    return o;
  };
  // Hands back the voice that the seat already has, so this hook does not separate the voices; the
  // different voices checked below must come from the setup of the seats.
  coreServices().shell.assignVoice = [](const std::string&, int seat) { return int(cg.gs.setupAt(seat).voice); };
  ASSERT_TRUE(cg.newGame(gkHearts, 0, false));
  EXPECT_EQ(newGames, std::vector<bool>{true});
  EXPECT_EQ(cg.seatKind(1), skLocal);
  EXPECT_EQ(cg.seatKind(2), skComputer);
  const std::string opponent = nameOf(cg.gs.setupAt(2)).str();
  EXPECT_FALSE(opponent.empty());
  // Voices of different seats never clash.
  EXPECT_NE(cg.gs.setupAt(2).voice, cg.gs.setupAt(3).voice);
  cg.gs.gamesPlayed = 4;
  cg.gs.totalAt(1) = 30;
  // From here on a draw would give the name "Neu", so an opponent replaced in the continued match
  // would show.
  coreServices().shell.randomOpponent = [](int) {
    TOpponentInfo o{};
    nameOf(o).set("Neu");
    o.voice = 2;
    return o;
  };
  // With 1 as the second argument the match goes on, and the module's newGame gets false; the 0
  // used before and after starts a new one.
  ASSERT_TRUE(cg.newGame(gkHearts, 1, false));
  EXPECT_EQ(newGames.back(), false);
  EXPECT_EQ(cg.gs.gamesPlayed, 4);
  EXPECT_EQ(cg.gs.totalAt(1), 30);
  EXPECT_EQ(nameOf(cg.gs.setupAt(2)).str(), opponent);
  ASSERT_TRUE(cg.newGame(gkHearts, 0, false));
  EXPECT_EQ(cg.gs.gamesPlayed, 0);
  EXPECT_EQ(cg.gs.totalAt(1), 0);
}

TEST_F(Core, AnOpponentWhoseNameBeginsWithALowerSeatsFirstNameIsDrawnAgain) {
  registerKind(gkHearts);
  // Seat 3 is offered the name seat 2 holds, written in capitals with its
  // umlaut, until the fourth draw; compared in upper case they are one name.
  static int draws;
  // A static keeps its value when the test is repeated in the same process, so it must be set
  // back.
  draws = 0;
  coreServices().shell.randomOpponent = [](int seat) {
    TOpponentInfo o{};
    // Seat 2 does not touch the counter, as the second condition is evaluated only for other
    // seats. Seat 3 gets "JÜRGEN" for draws 1 to 3 and "Karl" with the fourth.
    nameOf(o).set(kt::cp(seat == 2 ? "Jürgen Maier" : ++draws < 4 ? "JÜRGEN" : "Karl"));
    // Each seat gets a voice of its own, so no clash of voices can cause a new draw, only the
    // name.
    o.voice = uint8_t(seat);
    return o;
  };
  ASSERT_TRUE(cg.newGame(gkHearts, 0, false));
  EXPECT_EQ(nameOf(cg.gs.setupAt(2)).str(), kt::cp("Jürgen Maier"));
  EXPECT_EQ(nameOf(cg.gs.setupAt(3)).str(), "Karl");
}

TEST_F(Core, PokerMatchesStartFromTheirStake) {
  registerKind(gkPoker);
  ASSERT_TRUE(cg.newGame(gkPoker, 0, false));
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(cg.gs.totalAt(p), 150);
  // Seat 4 is not in this game of three and gets no stake.
  EXPECT_EQ(cg.gs.totalAt(4), 0);
}

TEST_F(Core, ResetTableTakesSkillsAndClearsTheSeatLists) {
  registerKind(gkHearts);
  // Seat 2 gets choice 4, the random level, and the others choice 1. That 1 makes seat 3 a
  // beginner, while seat 1 does not follow it.
  coreServices().shell.skillChoice = [](int, int seat) { return seat == 2 ? 4 : 1; };
  coreServices().shell.cardSizeSetting = [] { return 1; };
  cg.header.savedPlayerCount = 3;
  // Leftovers of an earlier deal, which the reset must clear.
  TGameState::seatHand(cg.gs.aiKnownCards, 2).anz = 7;
  cg.gs.shufflePasses = 9;
  cg.resetTable();
  EXPECT_EQ(playerCount, 3);
  EXPECT_EQ(TGameState::seatHand(cg.gs.aiKnownCards, 2).anz, 0);
  EXPECT_EQ(cg.gs.shufflePasses, 0);
  EXPECT_FLOAT_EQ(cg.gs.cardScale, 0.8f);
  EXPECT_EQ(cg.gs.seatOptions[1].skill, skillPro);  // seat 1 always counts as "Profi"
  EXPECT_EQ(cg.gs.seatOptions[2].skill, skillPro);  // "Zufällig" becomes 3 with its flag
  EXPECT_EQ(cg.gs.seatOptions[2].randomLevel, 1);
  EXPECT_EQ(cg.gs.seatOptions[3].skill, skillBeginner);
}

// A tutorial's fixed rules may seat four where the player's own game had
// two: the table is laid out and the seats are set up for the four.
TEST_F(Core, ATutorialsFixedRulesSeatTheTableBeforeItIsLaidOut) {
  registerKind(gkHearts);
  cg.header.savedPlayerCount = 2;
  cg.gs.tutorialRunning = 1;
  coreServices().shell.tutFixOptions = [](int) { playerCount = cg.header.savedPlayerCount = 4; };
  coreServices().shell.skillChoice = [](int, int) { return 4; };
  std::vector<int> laidOutFor;
  // Notes the player count at the moment of the layout, so a table laid out before the tutorial's
  // rules took hold would leave a number other than four.
  coreServices().table.layoutTable = [&](int) { laidOutFor.push_back(playerCount); };
  cg.resetTable();
  EXPECT_EQ(playerCount, 4);
  EXPECT_EQ(laidOutFor, std::vector<int>{4});
  EXPECT_EQ(cg.gs.seatOptions[4].randomLevel, 1);  // the fourth seat's skill was taken too
}

// ---- The one door for decisions -----------------------------------------------------------

TEST_F(Core, DecisionsAreAcceptedOnlyWhenTheQuestionAllowsThem) {
  registerKind(gkSchwimmen).questions.build = twoShapes;
  struct Row {
    int kind;
    int question;  // 70: play or answer; 75: take
    int b;
    bool accepted;
  };
  // Playing and taking need the leave of the question. An answer must be in the list of question
  // 70, but question 75 has no list and lets the 5 pass. Game events and chip bets are accepted
  // although question 70 does not list them; a selection and the last two kinds do not end the
  // wait.
  const Row rows[] = {
      {dkPlayCard, 70, 1, true},  {dkPlayCard, 75, 1, false}, {dkTakeCard, 75, 1, true}, {dkTakeCard, 70, 1, false},
      {dkAnswer, 70, 72, true},   {dkAnswer, 70, 999, false}, {dkAnswer, 75, 5, true},   {dkGameEvent, 70, 0, true},
      {dkChipBet, 70, 5, true},   {dkSelection, 70, 0, false}, {dkUnused5, 70, 0, false}, {dkNetNone, 70, 0, false},
  };
  for (const Row& r : rows) {
    cg.header.gameKind = gkSchwimmen;
    cg.gs.akspieler = 1;
    // Asked anew for each row, since an accepted decision ends the wait.
    cg.askHuman(r.question);
    // The 7s are a marker: if they are still there after the call, the refused decision has not
    // been stored.
    cg.gs.getBlender = TGetBlender{7, 7, 7, 0};
    EXPECT_EQ(cg.applyDecision(r.kind, 12, r.b), r.accepted) << "kind " << r.kind << " question " << r.question;
    if (r.accepted) {
      EXPECT_EQ(cg.gs.decisionPending, 0);
      EXPECT_EQ(cg.gs.getBlender.kind, r.kind);
      EXPECT_EQ(cg.gs.getBlender.res_i, 12);
      EXPECT_EQ(cg.gs.getBlender.res_ii, r.b);
    } else {
      EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
      EXPECT_EQ(cg.gs.getBlender.kind, 7);
    }
  }
}

TEST_F(Core, ASelectionReplacesTheSelectedCardsAndTheWaitGoesOn) {
  ask(1, skLocal);
  THand sel{};
  sel.anz = 2;
  handAt(sel, 2) = TCard{8, 3, 5};
  // The result tells whether the wait has ended, not whether the call had an effect: the selection
  // is stored although this returns false.
  EXPECT_FALSE(cg.applyDecision(dkSelection, 0, 0, &sel));
  EXPECT_EQ(cg.gs.q.bl.selhand.anz, 2);
  EXPECT_EQ(handAt(cg.gs.q.bl.selhand, 2), (TCard{8, 3, 5}));
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
}

TEST_F(Core, ValuesOutsideInt16AndAnswersNotOfferedChangeNothing) {
  ask(1, skLocal);
  // 72 is an answer on offer, so what refuses the call is the 40000, beyond the int16 maximum of
  // 32767. Each of the two calls shows a message box.
  EXPECT_FALSE(cg.applyDecision(dkAnswer, 40000, 72));
  EXPECT_FALSE(cg.applyDecision(dkPlayCard, 0, -40000));
  EXPECT_EQ(boxes.size(), 2u);
  // Entries count from 1, so with two answers both 0 and 3 lie outside the list.
  EXPECT_FALSE(cg.answerEntry(0));
  EXPECT_FALSE(cg.answerEntry(3));  // two answers offered
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
  // Entry 2 becomes its code 71 in res_ii, and the second argument goes to res_i.
  EXPECT_TRUE(cg.answerEntry(2, 4));
  EXPECT_EQ(cg.gs.getBlender.res_ii, 71);
  EXPECT_EQ(cg.gs.getBlender.res_i, 4);
}

TEST_F(Core, PeersGetWhatTookEffectAndEverySelection) {
  auto net = std::make_shared<FakeNet>();
  // The test keeps its own pointer to the fake, to read what was sent and to change its role
  // later.
  coreServices().net = net;
  ask(1, skLocal);
  THand sel{};
  cg.applyDecision(dkSelection, 0, 0, &sel);                  // forwarded: peers rebuild the selection
  cg.applyDecision(dkTakeCard, 12, 1);                        // refused: not sent
  cg.applyDecision(dkAnswer, 0, 999);                         // not offered: not sent
  cg.applyDecision(dkPlayCard, 0, 2, nullptr, 0, true);       // accepted, but noForward
  // The move before was accepted and ended the wait, so the seat has to be asked again.
  ask(1, skLocal);
  cg.applyDecision(dkPlayCard, 0, 3);                         // accepted: sent
  ask(2, skRemote);
  cg.applyDecision(dkPlayCard, 0, 1);                         // a peer's own move: not sent back
  ask(3, skComputer);
  cg.applyDecision(dkAnswer, 0, 71);                          // the host sends its computer's move
  net->host = false;
  ask(3, skComputer);
  cg.applyDecision(dkAnswer, 0, 72);                          // a client does not
  // Three of the eight decisions went out: the selection, the local player's card 3 and the
  // computer's answer 71 while this side was the host.
  ASSERT_EQ(net->sent.size(), 3u);
  EXPECT_EQ(net->sent[0], (std::vector<int>{dkSelection, 0, 0}));
  EXPECT_EQ(net->sent[1], (std::vector<int>{dkPlayCard, 0, 3}));
  EXPECT_EQ(net->sent[2], (std::vector<int>{dkAnswer, 0, 71}));
}

TEST_F(Core, TheStepTakesARemoteSeatsMoveFromTheQueue) {
  // Adds a queue of incoming moves, which takeMove hands out in the order of their arrival.
  struct QueueNet : FakeNet {
    std::vector<TNetMove> queue;
    bool hasMove() const override { return !queue.empty(); }
    bool takeMove(TNetMove& out) override {
      out = queue.front();
      queue.erase(queue.begin());
      return true;
    }
    bool decodeHand(const std::string& text, THand& out) override {
      // Only the number of cards matters here: each character counts as one, so "ab" becomes a
      // hand of two.
      out.anz = static_cast<int16_t>(text.size());
      return true;
    }
  };
  auto net = std::make_shared<QueueNet>();
  coreServices().net = net;
  TGameModule& m = registerKind(gkSchwimmen);
  THand copied{};
  m.networkSelection = [&copied](const THand& h) { copied = h; };
  ask(2, skRemote);
  // The kinds travel in their wire form, so the queue must hold converted values and not the dk
  // constants themselves.
  net->queue.push_back({decisionToWire(dkSelection), 0, 0, "ab"});
  net->queue.push_back({decisionToWire(dkPlayCard), 0, 2, ""});
  // A step takes one move from the queue. The first is the selection, which reaches both the
  // question block and the module's networkSelection and leaves the seat on turn; the card needs
  // the second step.
  cg.step();
  EXPECT_EQ(cg.gs.q.bl.selhand.anz, 2);
  EXPECT_EQ(copied.anz, 2);
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
  cg.step();
  EXPECT_EQ(cg.gs.decisionPending, 0);
  EXPECT_EQ(cg.gs.getBlender.res_ii, 2);
  EXPECT_TRUE(net->sent.empty());  // applied as it came, not echoed: a remote seat
}

// ---- Card landings -------------------------------------------------------------------------

TEST_F(Core, OnlyTheAwaitedLandingEndsTheWaitAndCompactsThePile) {
  THand h{};
  h.anz = 4;
  handAt(h, 1) = TCard{1, 1, 0};
  handAt(h, 3) = TCard{3, 3, 0};  // slots 2 and 4 are empty: their cards left
  coreServices().piles.setCards(5, h);
  cg.gs.cardsMoving = kCardAwaited;
  cg.gs.awaitedPile = 5;
  cg.gs.awaitedIndex = 2;
  // The right pile with the wrong slot, then the wrong pile with the right slot: both pile and
  // slot must match, or the wait goes on.
  cg.cardDone(5, 3);
  cg.cardDone(6, 2);
  EXPECT_EQ(cg.gs.cardsMoving, kCardAwaited);
  EXPECT_EQ(coreServices().piles.count(5), 4);
  // The awaited landing clears the wait and closes the gaps: of the four slots two hold cards, so
  // the card from slot 3 moves to slot 2 and the count falls to 2.
  cg.cardDone(5, 2);
  EXPECT_EQ(cg.gs.cardsMoving, 0);
  EXPECT_EQ(cg.gs.awaitedPile, 0);
  ASSERT_EQ(coreServices().piles.count(5), 2);
  EXPECT_EQ(coreServices().piles.card(5, 2).t, 3);  // nr is the new position
  EXPECT_EQ(coreServices().piles.card(5, 2).nr, 2);
}

TEST_F(Core, TheDeckHoldsFiftyTwoCardsInTheirOrder) {
  THand64 deck{};
  fillDeck52(deck);
  ASSERT_EQ(deck.anz, 52);
  EXPECT_EQ(handAt(deck, 1), (TCard{9, 1, 0}));   // Two of clubs first
  EXPECT_EQ(handAt(deck, 13), (TCard{8, 1, 0}));  // Ace of clubs last of its suit
  EXPECT_EQ(handAt(deck, 52), (TCard{8, 4, 0}));
  kt::seedRandom(3);
  cg.build52Deck();
  ASSERT_EQ(coreServices().piles.count(11), 52);
  // Indexed by rank and suit, which both start at 1. Exactly one card in each of the 13 x 4 = 52
  // places rules out doubles and gaps, whatever order the pile has.
  int seen[15][5] = {};
  for (int i = 1; i <= 52; ++i) ++seen[coreServices().piles.card(11, i).t][coreServices().piles.card(11, i).f];
  for (int r : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(seen[r][s], 1);
}

// ---- The step --------------------------------------------------------------------------

TEST_F(Core, TheMainStepWaitsUntilNothingIsAwaited) {
  TGameModule& m = registerKind(gkSchwimmen);
  int steps = 0;
  m.mainStep = [&steps](TGameState&) { ++steps; };
  cg.header.gameKind = gkSchwimmen;
  // Each flag holds the main step back by itself: a card on its way, a bubble on show, a play
  // state other than running. The loop sets one at a time and restores it, so that no other flag
  // hides the effect.
  const struct {
    uint8_t* flag;
    uint8_t value;
  } waits[] = {{&cg.gs.cardsMoving, kCardAwaited}, {&cg.gs.bubbleState[2], kBubbleShown}, {&playState, 2}};
  // The bubble is shown for a while in its element.
  cg.gs.speechBubbles[2] = TSpeechBubble{1000, 200, {}, 5, 7, {}};
  for (const auto& w : waits) {
    const uint8_t keep = *w.flag;
    *w.flag = w.value;
    cg.step();
    EXPECT_EQ(steps, 0);
    *w.flag = keep;
  }
  // Speech that is still queued holds the main step as well, and the step mirrors it in
  // speechBusy.
  coreServices().shell.speechQueue = [] { return true; };
  cg.step();
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(cg.gs.speechBusy, 1);
  coreServices().shell.speechQueue = [] { return false; };
  cg.step();
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(cg.gs.lastMainStepTick, 1000);
}

TEST_F(Core, BubblesEndAfterTheirTimeAndHoldTheMainStepWhileTheyLast) {
  TGameModule& m = registerKind(gkSchwimmen);
  int steps = 0;
  m.mainStep = [&steps](TGameState&) { ++steps; };
  cg.header.gameKind = gkSchwimmen;
  std::vector<int> hidden;
  // Notes the elements that are hidden, to show that an expired bubble also leaves the screen.
  soundHost.setVisible = [&hidden](int, int el, bool visible) {
    if (!visible) hidden.push_back(el);
  };
  auto show = [](int seat, int16_t element) {
    cg.gs.bubbleState[seat] = kBubbleShown;
    cg.gs.speechBubbles[seat] = TSpeechBubble{1000, 200, {}, 5, element, {}};
  };
  show(2, 7);
  show(3, 0);  // no element: stays until replaced
  cg.step();
  EXPECT_EQ(cg.gs.bubbleState[2], kBubbleShown);
  EXPECT_EQ(cg.gs.bubblePending, kBubbleShown);
  EXPECT_EQ(steps, 0);
  // The bubble began at 1000 and lasts 200, so it is over when the clock reaches 1200 exactly. The
  // same step that hides it already runs the main step.
  clock.advance(200);
  cg.step();
  EXPECT_EQ(cg.gs.bubbleState[2], 0);
  EXPECT_EQ(hidden, std::vector<int>{7});
  // The bubble that stays never expires: the game goes on under it (it
  // would wait for ever).
  EXPECT_EQ(cg.gs.bubbleState[3], kBubbleShown);
  EXPECT_EQ(cg.gs.bubblePending, 0);
  EXPECT_EQ(steps, 1);
  // Developer runs drop every bubble at once.
  coreServices().shell.simulationMode = [] { return true; };
  cg.step();
  EXPECT_EQ(cg.gs.bubbleState[3], 0);
  EXPECT_EQ(cg.gs.bubblePending, 0);
  EXPECT_EQ(steps, 2);
  // The hook refers to a local vector and soundHost is global, so it must be removed before the
  // vector is gone.
  soundHost.setVisible = nullptr;
}

TEST_F(Core, AComputerPlayerMayMovePilesWhileItSearchesButLeavesNoTrace) {
  TGameModule& m = registerKind(gkSchwimmen);
  m.computerMove = [] {
    setPile(12, 9);  // trial play
    cg.applyDecision(dkAnswer, 0, 72);
  };
  setPile(12, 2);
  ask(2, skComputer);
  cg.step();
  EXPECT_EQ(cg.gs.decisionPending, 0);
  // The trial play put nine cards on pile 12. The two it held before are back, while the decision
  // made during the search stands.
  EXPECT_EQ(coreServices().piles.count(12), 2);
}

TEST_F(Core, StepTimesStayRightWhenTheMillisecondClockPassesTwoToTheThirtyFirst) {
  TGameModule& m = registerKind(gkSchwimmen);
  std::vector<int32_t> elapsed;
  m.mainStep = [&elapsed](TGameState& gs) { elapsed.push_back(gs.stepElapsed); };
  cg.header.gameKind = gkSchwimmen;
  // Steps just before and after 2^31 and across the 32-bit wrap.
  for (const uint32_t t : {0x7FFFFF00u, 0x80000010u, 0xFFFFFFF0u, 0x00000020u}) {
    clock.set(t);
    cg.step();
  }
  ASSERT_EQ(elapsed.size(), 4u);
  // 0x80000010 - 0x7FFFFF00 = 0x110. The difference must be taken modulo 2^32: from 0xFFFFFFF0 to
  // 0x20 it is 0x30, where a plain comparison of the ticks would see time run backwards.
  EXPECT_EQ(elapsed[1], 0x110);
  EXPECT_EQ(elapsed[2], int32_t(0xFFFFFFF0u - 0x80000010u));
  EXPECT_EQ(elapsed[3], 0x30);
  EXPECT_EQ(kt::tickDiff(0x10, 0xFFFFFFF0u), 0x20);
  EXPECT_EQ(kt::tickDiff(int32_t(0x80000010u), 0x7FFFFF00), 0x110);
}

TEST_F(Core, TheLocalPlayerPlayedByTheComputerWaitsTwiceThePace) {
  registerKind(gkSchwimmen);
  coreServices().shell.paceDelay = [] { return 500; };
  setPile(1, 3);
  ask(1, skComputer);
  // Twice the pace is 2 x 500 = 1000 ms. At exactly 1000 the seat still waits; one millisecond
  // more lets it move.
  clock.advance(1000);
  cg.step();
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
  clock.advance(1);
  cg.step();
  EXPECT_EQ(cg.gs.decisionPending, 0);
}

// A card lies on its pile only once its flight has landed: a computer seat
// deciding before that would see another table at another frame rate.
TEST_F(Core, AComputerPlayerWaitsUntilEveryQueuedCardHasLanded) {
  TGameModule& m = registerKind(gkSchwimmen);
  int calls = 0;
  m.computerMove = [&calls] {
    ++calls;
    cg.applyDecision(dkAnswer, 0, 72);
  };
  bool inFlight = true;
  coreServices().table.cardsInFlight = [&inFlight] { return inFlight; };
  setPile(2, 3);
  ask(2, skComputer);
  for (int i = 0; i < 10; ++i) cg.step();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
  EXPECT_TRUE(attentions.empty()) << "waiting for the table is no idle computer step";
  // With the last card down, the next step calls the computer move, and no question has to be
  // asked again.
  inFlight = false;
  cg.step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cg.gs.decisionPending, 0);
  // The hook refers to a local variable of this test, so it is replaced before that goes out of
  // scope.
  coreServices().table.cardsInFlight = [] { return false; };
}

TEST_F(Core, FastForwardMakesTheLocalPlayersMove) {
  registerKind(gkSchwimmen);
  setPile(1, 3);
  ask(1, skLocal);
  // Without fast forward the step leaves the question to the local player.
  cg.step();
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
  fastForward = 1;
  kt::seedRandom(5);
  // The generic move chooses at random and need not decide in a single step. The limit of 20 makes
  // a failure end the loop instead of hanging the test.
  for (int i = 0; i < 20 && cg.gs.decisionPending; ++i) cg.step();
  EXPECT_EQ(cg.gs.decisionPending, 0);
}

TEST_F(Core, AComputerMoveThatDecidesNothingFallsBackToTheGenericMove) {
  TGameModule& m = registerKind(gkSchwimmen);
  m.maxIdleComputerSteps = 5;
  int calls = 0;
  m.computerMove = [&calls] { ++calls; };
  setPile(2, 3);
  ask(2, skComputer);
  kt::seedRandom(11);
  for (int i = 0; i < 4; ++i) cg.step();
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
  EXPECT_TRUE(attentions.empty());
  // The fifth step still calls the module's computerMove. As that decides nothing once more, the
  // step reports it by name and makes the generic move, so the game cannot stand still.
  cg.step();
  EXPECT_EQ(calls, 5);
  ASSERT_EQ(attentions.size(), 1u);
  EXPECT_NE(attentions[0].find("ATTENTION"), std::string::npos);
  EXPECT_NE(attentions[0].find("ComputerMove"), std::string::npos);
  EXPECT_EQ(cg.gs.decisionPending, 0);
}

// ---- Computer players ------------------------------------------------------------------

struct CountingAI : TAbstractCardAIImpl {
  static int created, cleaned;
  int seenPlayers;
  // Keeps the player count that was in force during construction, for the check of what the object
  // was built for.
  CountingAI(uint8_t kind) : TAbstractCardAIImpl("Test", kind), seenPlayers(playerCount) { ++created; }
  void cleanup() override { ++cleaned; }
};
int CountingAI::created = 0;
int CountingAI::cleaned = 0;

TEST_F(Core, OneComputerPlayerObjectPerKind) {
  TGameModule& m = registerKind(gkHearts);
  m.createAI = [] { return std::make_unique<CountingAI>(gkHearts); };
  // The counters are static and outlive a test, so they start from zero here.
  CountingAI::created = CountingAI::cleaned = 0;
  cg.header.gameKind = gkHearts;
  playerCount = 3;
  createCardAI();
  createCardAI();
  EXPECT_EQ(CountingAI::created, 1);
  ASSERT_EQ(aiList().size(), 1u);
  // The object is built with playerCount at 4 although three are playing, and the count is put
  // back afterwards. Tables sized in a constructor thus have room for a fourth seat.
  EXPECT_EQ(static_cast<CountingAI*>(getCardAIByType(gkHearts))->seenPlayers, 4);
  EXPECT_EQ(playerCount, 3);
  cg.header.gameKind = gkPoker;
  createCardAI();  // Poker has no object
  EXPECT_EQ(aiList().size(), 1u);
  EXPECT_EQ(getCardAIByType(gkPoker), nullptr);
  freeCardAIs();
  EXPECT_EQ(CountingAI::cleaned, 1);
  EXPECT_TRUE(aiList().empty());
}

TEST_F(Core, TheGenericMoveAnswersOrPlays) {
  registerKind(gkSchwimmen);
  // Two answers, the local player: the last one.
  ask(1, skLocal);
  kt::seedRandom(1);
  for (int i = 0; i < 50 && cg.gs.decisionPending; ++i) {
    randommove(true);
    // The generic move may also try a card, so the answer is checked only if it was an answer that
    // ended the wait.
    if (cg.gs.decisionPending == 0 && cg.gs.getBlender.kind == dkAnswer) {
      EXPECT_EQ(cg.gs.getBlender.res_ii, 71);
    }
  }
  // Tolb's listed questions take the first answer (Tolb asks 50 with "take the
  // widow" first; Kontra as every game does).
  registerKind(gkTolb).questions.build = [](TQuestionBlock& q, int code) {
    // Tolb brings its own list for question 50 and leaves other codes to the shared Kontra
    // builder.
    if (code != 50) return buildKontraQuestion(q, code);
    setOptions(q, {{"!Widow", 51}, {"!Hand", 45}});
    q.question = code;
    return true;
  };
  cg.header.gameKind = gkTolb;
  cg.gs.akspieler = 1;
  cg.askHuman(50);
  randommove(true);
  EXPECT_EQ(cg.gs.getBlender.res_ii, 51);
  cg.askHuman(44);
  randommove(true);
  // The first answer of the Kontra question has the code -1.
  EXPECT_EQ(cg.gs.getBlender.res_ii, -1);
  // Only a card, and only slot 3 is legal: that is played.
  TGameModule& m = *gameModule(gkSchwimmen);
  m.legalCard = [](int, int slot) { return slot == 3; };
  setPile(2, 4);
  ask(2, skComputer);
  // Question 70 offers answers as well. They are taken away after the asking, so that a card is
  // the one way left to decide.
  cg.gs.q.answerAllowed = 0;
  randommove(false);
  EXPECT_EQ(cg.gs.getBlender.kind, dkPlayCard);
  EXPECT_EQ(cg.gs.getBlender.res_ii, 3);
}

// ---- End of game ------------------------------------------------------------------------

TEST(Settlement, WorkedValues) {
  // Seats count from 1, so index 0 is unused in the totals, balances and places.
  const int32_t totals[7] = {0, 10, 4, -2};
  int32_t b[7] = {};
  settleBalances(TSettlement::sumOfDifferences, 3, totals, b);
  // Each seat gets the sum of its differences to the others: 10 gives (10 - 4) + (10 + 2) = 18, 4
  // gives -6 + 6 = 0 and -2 gives -12 - 6 = -18. The balances add up to zero.
  EXPECT_EQ(b[1], 18);
  EXPECT_EQ(b[2], 0);
  EXPECT_EQ(b[3], -18);
  settleBalances(TSettlement::maumauLead, 3, totals, b);
  // Here each seat gets its distance to the lowest total: 10 + 2 = 12, 4 + 2 = 6 and 0.
  EXPECT_EQ(b[1], 12);
  EXPECT_EQ(b[2], 6);
  EXPECT_EQ(b[3], 0);
  settleBalances(TSettlement::totals, 3, totals, b);
  EXPECT_EQ(b[3], -2);
  // A human still playing at the end of a three-seat poker match with one opponent left: place 2.
  const int places[7] = {0, 2, 1, 3};
  settleBalances(TSettlement::placeKey, 3, totals, b, places, 2, 9);
  // The place weighs most, then the skill 2, then the 9 games: 50000 + 2000 + 500 + 9 = 52509. For
  // the winner the games are subtracted, 60000 + 2000 + 500 - 9 = 62491, so a quicker win ranks
  // higher, while for the others lasting longer does.
  EXPECT_EQ(b[1], (7 - 2) * 10000 + 2 * 1000 + 500 + 9);
  EXPECT_EQ(b[2], (7 - 1) * 10000 + 2 * 1000 + 500 - 9);
  const int none[7] = {};
  settleBalances(TSettlement::placeKey, 3, totals, b, none, 1, 4);
  EXPECT_EQ(b[1], 60000 + 1000 + 500 - 4);  // no place yet counts as the first
}

TEST(ScoreSheet, ARingOf201Rows) {
  auto gs = std::make_unique<TGameState>();
  EXPECT_EQ(scoreRow(1), 1);
  EXPECT_EQ(scoreRow(200), 200);
  // The row is the game number modulo 201, so game 201 takes row 0 and game 202 writes over game
  // 1. Older games than the last 201 cannot be read back.
  EXPECT_EQ(scoreRow(201), 0);
  EXPECT_EQ(scoreRow(202), 1);
  setScoreEntry(*gs, 1, 2, 17);
  setScoreEntry(*gs, 202, 2, -3);  // overwrites the row of game 1
  EXPECT_EQ(scorePoints(*gs, 1, 2), -3);
  setScoreDescription(*gs, 5, std::string(300, 'x'));
  // A description of 300 characters is cut to 200.
  EXPECT_EQ(scoreDescription(*gs, 5).size(), 200u);
}

TEST(PlayState, SubPhaseNumbers) {
  EXPECT_EQ(subPhaseNumber(0), 1);
  // The number is one above the phase, with 9 wrapping to 0; 130 is 128 + 2 and gives 3, the same
  // as one above 2.
  EXPECT_EQ(subPhaseNumber(8), 9);
  EXPECT_EQ(subPhaseNumber(9), 0);
  EXPECT_EQ(subPhaseNumber(130), 3);
}

TEST_F(Core, TheEndOfATolbGameHidesTheBarWhileTheLastTrickFades) {
  float fade = 0.5f;
  std::vector<bool> bar;
  std::vector<int> hints;
  registerKind(gkTolb).tolbLastTrickFade = [&fade] { return fade; };
  coreServices().shell.showIngameBar = [&bar](bool v) { bar.push_back(v); };
  coreServices().shell.gameBarForPlayState = [&hints](int s) { hints.push_back(s); };
  int answered = 0;
  coreServices().shell.answerTolbMessage = [&answered] { ++answered; };
  cg.header.gameKind = gkTolb;
  cg.setPlayState(1);
  EXPECT_EQ(answered, 0);
  // The trick is still fading at 0.5, so this call hides the bar. The next one, with the fade at
  // 0, leaves the bar alone, which is why just one false is recorded.
  cg.setPlayState(2);
  fade = 0;
  cg.setPlayState(2);
  EXPECT_EQ(playState, 2);
  EXPECT_EQ(hints, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(bar, std::vector<bool>{false});
  EXPECT_EQ(answered, 2) << "every end of the game answers the box, faded or not";
  // Other games leave their boxes alone.
  registerKind(gkHearts);
  cg.header.gameKind = gkHearts;
  cg.setPlayState(2);
  EXPECT_EQ(answered, 2);
}

TEST_F(Core, ReadLimitChoiceChangesOneLimit) {
  for (bool checked : {false, true}) {
    coreServices().shell.limitOwnerChecked = [checked](int, int) { return checked; };
    int32_t rounds = 10, points = 500;
    cg.readLimitChoice(rounds, points, gkHearts, 7);
    // The checked state picks the limit that is replaced: checked sets points to 0 and keeps the
    // 10 rounds, unchecked sets rounds to 99999 and keeps the 500 points.
    EXPECT_EQ(rounds, checked ? 10 : 99999);
    EXPECT_EQ(points, checked ? 0 : 500);
  }
}

TEST_F(Core, OldMaidPicksFromTheHighestSeatWithCards) {
  registerKind(gkOldMaid);
  cg.header.gameKind = gkOldMaid;
  playerCount = 4;
  for (int s = 1; s <= 4; ++s) setPile(s, 3);
  setPile(4, 0);
  EXPECT_EQ(cg.pickSeat(), 3);
  setPile(3, 0);
  EXPECT_EQ(cg.pickSeat(), 2);
  setPile(2, 0);
  // Seats 2 to 4 are all empty now. The search stops at seat 2 and does not go on to seat 1, so
  // callers can get a seat without cards.
  EXPECT_EQ(cg.pickSeat(), 2);
  // Seat 4 still counts as a pick seat although it is empty and pickSeat names another: the test
  // does not look at the cards.
  EXPECT_TRUE(cg.isPickSeat(4));
  EXPECT_FALSE(cg.isPickSeat(1));
  cg.header.gameKind = gkHearts;
  EXPECT_EQ(cg.pickSeat(), 1);
  EXPECT_TRUE(cg.isPickSeat(1));
}

// Core with a Hearts module that ends the match after three counted games. Its hooks count or
// store each call, so that a test can tell which stations a result has passed.
class GameOver : public Core {
 protected:
  void SetUp() override {
    Core::SetUp();
    TGameModule& m = registerKind(gkHearts);
    m.matchOver = [this](const TGameResult&) {
      ++matchOverCalls;
      return cg.gs.gamesPlayed >= 3;
    };
    m.statusLine = [this](const TGameResult&, std::string& t) {
      ++statusCalls;
      t = "status";
    };
    m.resultText = [](const TGameResult& r, std::string& t) { t = r.resultText; };
    coreServices().shell.showResult = [this](const std::string& t, int, int) { shown.push_back(t); };
    coreServices().shell.openScoreDialog = [this] { ++dialogs; };
    coreServices().shell.playEffect = [this](int e) { effects.push_back(e); };
    cg.header.gameKind = gkHearts;
    // No test here begins with cg.newGame, so the chosen kind is set by hand along with the
    // running one.
    cg.gs.menuGameKind = gkHearts;
    cg.header.savedPlayerCount = 3;
  }
  // Builds a result for three seats with seat 1 as the winner; points[0] belongs to no seat.
  TGameResult result(int a, int b, int c) {
    TGameResult r;
    r.winner = 1;
    r.points[1] = a;
    r.points[2] = b;
    r.points[3] = c;
    r.sheetText = "Spiel";
    r.resultText = "Ergebnis";
    return r;
  }
  int matchOverCalls = 0, statusCalls = 0, dialogs = 0;
  std::vector<std::string> shown;
  std::vector<int> effects;
};

TEST_F(GameOver, ACountedGameFillsTheSheetTotalsAndBalances) {
  playState = 2;
  cg.gameOver(result(10, 4, -2), 0);
  EXPECT_EQ(cg.gs.phase, phGameOver);
  EXPECT_EQ(cg.gs.gamesPlayed, 1);
  // The game is counted first, so gamesPlayed is 1 and its points stand in row 1 of the sheet.
  EXPECT_EQ(scorePoints(cg.gs, 1, 1), 10);
  EXPECT_EQ(scoreDescription(cg.gs, 1), "Spiel");
  EXPECT_EQ(cg.gs.totalAt(3), -2);
  EXPECT_EQ(cg.gs.balanceAt(1), 10);  // Hearts settles by its totals
  EXPECT_EQ(effects, std::vector<int>{17});
  EXPECT_EQ(shown, std::vector<std::string>{"Ergebnis"});
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(cg.gs.matchEnded, 0);
}

TEST_F(GameOver, OtherGamesSettleBySumOfDifferences) {
  TGameModule& m = registerKind(gkSchwimmen);
  m.matchOver = [](const TGameResult&) { return false; };
  cg.header.gameKind = gkSchwimmen;
  cg.gameOver(result(10, 4, -2), 0);
  // The same totals as in the worked values above, reached through gameOver: a module that names
  // no settlement of its own gets 18, 0 and -18.
  EXPECT_EQ(cg.gs.balanceAt(1), 18);
  EXPECT_EQ(cg.gs.balanceAt(2), 0);
  EXPECT_EQ(cg.gs.balanceAt(3), -18);
}

TEST_F(GameOver, AGameThatDoesNotCountStartsTheNextAtOnce) {
  cg.gs.gamesPlayed = 2;
  cg.gs.totalAt(1) = 5;
  // Differs from the total on purpose: the change from 7 to 5 shows that the balances are worked
  // out again even for a game that does not count.
  cg.gs.balanceAt(1) = 7;
  TGameResult r = result(10, 4, -2);
  r.notCounted = 1;
  cg.gameOver(r, 0);
  EXPECT_EQ(cg.gs.gamesPlayed, 2);
  EXPECT_EQ(cg.gs.totalAt(1), 5);
  EXPECT_EQ(cg.gs.balanceAt(1), 5);  // Hearts: balance follows the (unchanged) totals
  // Row 3 would have been this game's row after the two played; it stays empty.
  EXPECT_EQ(scorePoints(cg.gs, 3, 1), 0);
  EXPECT_EQ(matchOverCalls, 1);
  EXPECT_EQ(statusCalls, 1);
  EXPECT_EQ(newGames, std::vector<bool>{false});  // the next game, match kept
  EXPECT_EQ(playState, 1);
  EXPECT_EQ(dialogs, 0);
}

TEST_F(GameOver, TheEndOfTheMatchLeadsToTheHighscoreEntry) {
  TGameModule& m = *gameModule(gkHearts);
  m.highscoreEntry = [](std::string& t) { t = "Platz 1"; };
  std::string congratulated;
  coreServices().shell.congratulate = [&congratulated](const std::string&, const std::string& t) { congratulated = t; };
  playState = 2;
  cg.gameOver(result(1, 2, 3), 0);
  cg.scoreDialogPressed();  // "weiter": the next game of the match
  EXPECT_EQ(newGames, std::vector<bool>{false});
  cg.gameOver(result(1, 2, 3), 0);
  // The second and third counted games. With the third, gamesPlayed reaches 3 and matchOver says
  // yes, which sets matchEnded.
  cg.gameOver(result(1, 2, 3), 0);
  EXPECT_EQ(cg.gs.matchEnded, 1);
  cg.scoreDialogPressed();  // "ende"
  // Still the one new game from the first press: after the end of the match the same button leads
  // to the highscore entry and its congratulation instead of a deal.
  EXPECT_EQ(newGames.size(), 1u);
  EXPECT_EQ(congratulated, "Platz 1");
  EXPECT_EQ(effects.back(), 18);
}

// In a network game the result waits for its player; when the game is left
// while it waits (the connection broke off), no next deal starts behind the menu.
TEST_F(GameOver, ANetworkResultStartsTheNextDealUnlessTheGameWasLeft) {
  struct ResultNet : FakeNet {
    bool leaveWhileWaiting = false;
    std::vector<std::string> results;
    void showResultDialog(const std::string& text) override { results.push_back(text); }
    void runModalUntilClosed() override {
      // The game is left from inside the wait, so gameOver must look at the play state again once
      // the dialog returns and cannot rely on what it read before.
      if (leaveWhileWaiting) cg.setPlayState(0);
    }
  };
  for (const bool left : {false, true}) {
    SCOPED_TRACE(left ? "left while waiting" : "continued");
    // Both rounds share the fixture, so the record and the game count are set back to keep the
    // second independent of the first.
    newGames.clear();
    cg.gs.gamesPlayed = 0;
    auto net = std::make_shared<ResultNet>();
    net->leaveWhileWaiting = left;
    coreServices().net = net;
    playState = 1;
    cg.gameOver(result(10, 4, -2), 0);
    EXPECT_EQ(net->results, std::vector<std::string>{"Ergebnis"});
    EXPECT_EQ(newGames.size(), left ? 0u : 1u);
    EXPECT_EQ(playState, left ? 0 : 1);
  }
  // Puts the plain base service back in place of the fake.
  coreServices().net = std::make_shared<INetPlay>();
}

TEST_F(GameOver, PokerSettlesByFinalPlace) {
  TGameModule& m = registerKind(gkPoker);
  // Seat 1 is still playing and has no place yet, seat 2 is first and seat 3 third.
  int place[7] = {0, 0, 1, 3};
  m.matchOver = [](const TGameResult&) { return true; };
  m.activePlayers = [] { return 2; };
  m.lowestSkill = [] { return 2; };
  m.finalPlace = [&place](int seat) { return place[seat]; };
  m.setFinalPlace = [&place](int seat, int p) { place[seat] = p; };
  cg.header.gameKind = gkPoker;
  cg.gs.gamesPlayed = 8;
  cg.gameOver(result(0, 0, 0), 0);
  // Two players are still active, so the seat without a place is given place 2, before the
  // balances are worked out from the places.
  EXPECT_EQ(place[1], 2);
  // gamesPlayed has already gone from 8 to 9 when the match is settled: 50000 + 2000 + 500 + 9 =
  // 52509 for place 2, and 42509 for place 3.
  EXPECT_EQ(cg.gs.balanceAt(1), 5 * 10000 + 2000 + 500 + 9);
  EXPECT_EQ(cg.gs.balanceAt(3), 4 * 10000 + 2000 + 500 + 9);
}

}  // namespace
