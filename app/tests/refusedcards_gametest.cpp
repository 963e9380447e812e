// A card the player clicks that the rules do not allow is turned away with a
// word in every trick game and in Rommé's discard: the question line says
// which rule stands in the way, the game's state stays as it was, and the
// question stays open for another card. Each case lays a table, lets the
// game's main step ask seat 1 for its card, clicks the refused card through
// TCG.applyDecision (where the table click hands it) and then an allowed one.
// (Tolb answers a wrong card by its own rule: the game ends with a message.)
// A click the question makes no move of at all (a card of the table while a
// card of the hand is to be chosen first, a hand card while a card is to be
// drawn) is told likewise.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/cardhooks.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "core/melds.h"
#include "core/piles.h"
#include "core/tests/corefixture.h"
#include "core/tests/rulesfixture.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/gofish/gofish.h"
#include "games/hearts/hearts.h"
#include "games/jass/jass.h"
#include "games/maumau/maumau.h"
#include "games/oldmaid/oldmaid.h"
#include "games/romme/romme.h"
#include "games/schafkopf/schafkopf.h"
#include "games/schnapsen/schnapsen.h"
#include "games/schwimmen/schwimmen.h"
#include "games/war/war.h"
#include "platform/text.h"
#include "table/animation.h"
#include "table/movequeue.h"

namespace {

TCard k(int rank, int suit) { return makecard(rank, suit); }
constexpr int C = sfClubs, S = sfSpades, H = sfHearts, D = sfDiamonds;

// A trick led by `leader` (nr = the seat of each card), also laid on `pile`.
THand trickOf(int leader, const std::vector<TCard>& cards, int pile) {
  THand t{};
  int seat = leader;
  for (TCard c : cards) {
    c.nr = static_cast<uint16_t>(seat);
    handaddk(t, c);
    seat = seat % 4 + 1;
  }
  putCards(pile, cards);
  return t;
}

int slotOf(TCard card) {
  for (int i = 1; i <= pileAt(1).count; ++i)
    if (sameCard(pileCardAt(pileAt(1), i).code, card)) return i;
  return 0;
}

struct Case {
  const char* name;
  int kind;
  std::function<void()> table;  // hands, trick and the game's state; seat 1 about to be asked
  TCard refused, allowed;
  const char* says;             // part of the line (UTF-8)
};

void heartsTable(const std::vector<TCard>& hand, const std::vector<TCard>& trick, bool broken) {
  registerHeartsModule();
  heartsCardOrder();
  putCards(1, hand);
  for (int s = 2; s <= 4; ++s) putCards(s, {k(rkSeven, s), k(rkEight, s), k(rkNine, s)});
  THeartsRegion& r = heartsRegion();
  r.heartsDirection = 1;
  r.heartsBroken = broken ? 1 : 0;
  r.trickCards = trickOf(5 - int(trick.size()), trick, kHeartsTrick);
  r.cardsInTrick = static_cast<int32_t>(trick.size()) + 1;
  cg.gs.subPhase = 4;
}

void schnapsenTable(bool sixtySix, bool closedByPlayer, const std::vector<TCard>& hand, TCard led) {
  registerSchnapsenModule();
  TSchnapsenRegion& r = schnapsenRegion();
  r.deck24 = sixtySix ? 1 : 0;
  r.trumpSuit = H;
  r.talonClosed = 1;
  r.closedByPlayer = closedByPlayer ? 1 : 0;
  r.closer = closedByPlayer ? 2 : 0;
  putCards(1, hand);
  putCards(2, {k(rkJack, C), k(rkQueen, C)});
  putCards(kSnpTrick, {led});
  cg.gs.subPhase = 4;
  cg.gs.stepState = 1;
}

template <class Region>
void partyTrick(Region& r, const std::vector<TCard>& hand, TCard led, int pile) {
  putCards(1, hand);
  for (int s = 2; s <= 4; ++s) putCards(s, {k(rkNine, H), k(rkKing, H)});
  r.trickList = trickOf(4, {led}, pile);
  r.trickBySeat = THand{};
  r.trickPos = 2;
  cg.gs.stepState = 1;
}

void doppelkopfTable(const std::vector<TCard>& hand, TCard led) {
  registerDoppelkopfModule();
  doppelkopfOptionsPage() = TDoppelkopfOptionsPage{};
  doppelkopfReadOptions();
  doppelkopfRegion().gameType = dgNormal;
  doppelkopfCardOrder();
  partyTrick(doppelkopfRegion(), hand, led, kDoppelkopfTrick);
}

void schafkopfTable(const std::vector<TCard>& hand, const std::vector<TCard>& trick) {
  registerSchafkopfModule();
  schafkopfOptionsPage() = TSchafkopfOptionsPage{};
  schafkopfReadOptions();
  TSchafkopfRegion& r = schafkopfRegion();
  schafkopfClearGame(r.currentGame);
  r.currentGame.type = sgRufspiel;
  r.currentGame.suit = C;  // the called ace: clubs
  r.declarer = 2;
  schafkopfCardOrder();
  partyTrick(r, hand, trick.empty() ? TCard{} : trick.front(), kSchafkopfTrick);
  if (trick.empty()) {
    handclear(r.trickList);
    putCards(kSchafkopfTrick, {});
    r.trickPos = 1;
  }
}

void jassTable(const std::vector<TCard>& hand, TCard led) {
  registerJassModule();
  TJassState& s = jassRegion();
  s = TJassState{};
  s.gameKind = H;  // hearts are trumps
  s.trickNo = 1;
  putCards(1, hand);
  for (int seat = 2; seat <= 4; ++seat) putCards(seat, {k(rkNine, D), k(rkKing, D)});
  s.trickCards = trickOf(4, {led}, kJassTrick);
  cg.gs.subPhase = 4;
  cg.gs.stepState = 0;
}

void maumauTable(const std::vector<TCard>& hand, TCard top) {
  registerMauMauModule();
  TMauMauRegion& r = maumauRegion();
  r = TMauMauRegion{};
  // Seven draws two, Ace skips, Eight wishes, Nine reverses, King lays again.
  const int ranks[5] = {rkSeven, rkAce, rkEight, rkNine, rkKing};
  for (int i = 0; i < 5; ++i) r.roleRanks[i] = ranks[i];
  r.direction = 1;
  r.mauRule = 1;
  maumauCardOrder();
  putCards(1, hand);
  for (int s = 2; s <= 4; ++s) putCards(s, {k(rkTwo, S), k(rkThree, S), k(rkFour, S)});
  putCards(kMauMauDeck, {k(rkFive, C), k(rkSix, C), k(rkFive, D)});
  putCards(kMauMauDiscard, {k(rkTen, D), top});
  cg.gs.subPhase = 4;
  cg.gs.stepState = 0;
  cg.gs.coreStepCount = 10;
}

// Seat 1 takes the discard pile's top card, says "Fertig" with nothing held
// up and is asked for the card to throw.
void rommeTable(const std::vector<TCard>& hand, TCard top) {
  registerRommeModule();
  rommeDefaultOptions(false);
  rommeCardOrder();
  k12.clear();
  putCards(1, hand);
  for (int s = 2; s <= 4; ++s) putCards(s, {k(rkTwo, S), k(rkFive, S), k(rkNine, S)});
  putCards(kRommeStock, {k(rkFive, C), k(rkSix, C), k(rkFive, D)});
  putCards(kRommeDiscard, {k(rkTen, D), top});
  TGameModule* m = gameModule(gkRomme);
  const auto askAndAnswer = [m](int kind, int a, int b) {
    for (int i = 0; i < 5 && cg.gs.decisionPending != kDecisionAwaited; ++i) m->mainStep(cg.gs);
    ASSERT_EQ(cg.gs.decisionPending, kDecisionAwaited);
    ASSERT_TRUE(cg.applyDecision(kind, a, b));
    m->mainStep(cg.gs);
    // The card taken up flies into the hand before the turn goes on.
    for (int i = 0; i < 1000 && (cg.gs.cardsMoving != 0 || moveCount != 0 || landedMoves.count != 0); ++i) {
      handOffLandedMoves();
      animtick();
    }
    handOffLandedMoves();
    ASSERT_EQ(moveCount, 0) << "the card taken up never landed";
  };
  askAndAnswer(dkTakeCard, kRommeDiscard, pileAt(kRommeDiscard).count);
  askAndAnswer(dkAnswer, 0, kAnswerDone);
}

// Gin Rummy for two, the up-card passed: seat 1 draws (or, after `knocked`,
// is about to throw the card that ends its knock).
void ginTable(const std::vector<TCard>& hand, bool knocked, int32_t upcardPasses) {
  registerRommeModule();
  rommeDefaultOptions(true);
  rommeCardOrder();
  k12.clear();
  playerCount = 2;
  cg.header.savedPlayerCount = 2;
  TRommeState& r = rommeState();
  r.upcardPasses = upcardPasses;
  r.knockLimit = 10;
  r.knocked = knocked ? 1 : 0;
  r.knocker = knocked ? 1 : 0;
  r.knockerDiscarded = 0;
  putCards(1, hand);
  putCards(2, {k(rkTwo, S), k(rkFive, S), k(rkNine, S), k(rkKing, H)});
  putCards(kRommeStock, {k(rkFive, C), k(rkSix, C), k(rkFive, D)});
  putCards(kRommeDiscard, {k(rkTen, D), k(rkQueen, H)});
  cg.gs.stepState = knocked ? 2 : 0;  // the turn's question, or the draw
}

// Rommé: seat 1 about to draw, or (`drawn`) to lay out or throw.
void rommeTurnTable(bool drawn) {
  registerRommeModule();
  rommeDefaultOptions(false);
  rommeCardOrder();
  k12.clear();
  putCards(1, {k(rkThree, H), k(rkKing, C), k(rkFour, S)});
  for (int s = 2; s <= 4; ++s) putCards(s, {k(rkTwo, S), k(rkFive, S), k(rkNine, S)});
  putCards(kRommeStock, {k(rkFive, C), k(rkSix, C), k(rkFive, D)});
  putCards(kRommeDiscard, {k(rkTen, D), k(rkQueen, H)});
  cg.gs.stepState = drawn ? 2 : 0;
}

// Schwimmen for four, no hand at 31: seat 1 gives a card (step 0) or takes
// one from the middle for it (step 2).
void schwimmenTable(int32_t step) {
  registerSchwimmenModule();
  schwimmenCardOrder();
  schwimmenRegion() = TSchwimmenRegion{};
  putCards(1, {k(rkSeven, C), k(rkNine, H), k(rkKing, S)});
  for (int s = 2; s <= 4; ++s) putCards(s, {k(rkEight, C), k(rkTen, H), k(rkQueen, s)});
  putCards(kSchwimmenTable, {k(rkAce, D), k(rkTen, D), k(rkEight, S)});
  putCards(kSchwimmenStock, {k(rkJack, C), k(rkNine, D), k(rkSeven, D), k(rkAce, C)});
  cg.gs.stepState = step;
}

class RefusedCards : public ::testing::Test {
 protected:
  void TearDown() override {
    resetCore();
    setCurrentGameKind(gkNone);
  }
  void lay(int kind, const std::function<void()>& table) {
    resetCore();
    showTextKeys();
    nameSeats();
    cg.header.gameKind = static_cast<uint8_t>(kind);
    setCurrentGameKind(static_cast<uint8_t>(kind));
    playerCount = kind == gkSchnapsen ? 2 : 4;
    cg.header.savedPlayerCount = playerCount;
    cg.setSeatKind(1, skLocal);
    for (int s = 2; s <= 4; ++s) cg.setSeatKind(s, skComputer);
    cg.gs.phase = phPlay;
    cg.gs.akspieler = 1;
    table();
    line.clear();
    coreServices().shell.setQuestionLine = [this](const std::string& text) { line = text; };
  }
  void lay(const Case& c) { lay(c.kind, c.table); }
  // The game's main step runs until seat 1 is asked.
  void untilAsked(int kind) {
    TGameModule* m = gameModule(kind);
    ASSERT_TRUE(m && m->mainStep);
    for (int i = 0; i < 5 && cg.gs.decisionPending != kDecisionAwaited; ++i) m->mainStep(cg.gs);
    ASSERT_EQ(cg.gs.decisionPending, kDecisionAwaited) << "seat 1 is never asked";
    ASSERT_EQ(cg.gs.akspieler, 1);
  }
  std::string line;
};

TEST_F(RefusedCards, EveryTrickGameSaysWhyACardIsNotPlayed) {
  const Case cases[] = {
      {"Hearts: a heart led before hearts are broken", gkHearts,
       [] { heartsTable({k(rkThree, C), k(rkFive, H), k(rkKing, S)}, {}, false); }, k(rkFive, H), k(rkKing, S),
       "Herz dürfen Sie erst ausspielen"},
      {"Hearts: another suit while diamonds can be followed", gkHearts,
       [] { heartsTable({k(rkThree, D), k(rkTen, C), k(rkKing, S)}, {k(rkAce, D)}, true); }, k(rkTen, C),
       k(rkThree, D), "Karo bedienen"},
      {"Schnapsen: a card that does not head the trick once the talon is closed", gkSchnapsen,
       [] { schnapsenTable(false, true, {k(rkAce, S), k(rkKing, C), k(rkJack, H)}, k(rkTen, S)); }, k(rkKing, C),
       k(rkAce, S), "Der Talon ist gesperrt. Sie dürfen diese Karte nicht spielen, sondern müssen Pik bedienen und den Stich machen."},
      {"Sechsundsechzig: a trump while spades can be followed, the talon used up", gkSchnapsen,
       [] { schnapsenTable(true, false, {k(rkNine, S), k(rkKing, C), k(rkJack, H)}, k(rkAce, S)); }, k(rkJack, H),
       k(rkNine, S), "Der Talon ist aufgebraucht. Sie dürfen diese Karte nicht spielen, sondern müssen Pik bedienen."},
      {"Doppelkopf: spades on a clubs trick", gkDoppelkopf,
       [] { doppelkopfTable({k(rkNine, C), k(rkAce, S), k(rkQueen, D)}, k(rkAce, C)); }, k(rkAce, S), k(rkNine, C),
       "Kreuz bedienen"},
      {"Doppelkopf: a plain card on a trump lead", gkDoppelkopf,
       [] { doppelkopfTable({k(rkNine, C), k(rkAce, S), k(rkQueen, D)}, k(rkJack, H)); }, k(rkAce, S),
       k(rkQueen, D), "Trumpf bedienen"},
      {"Schafkopf: the called suit comes and its ace is held back", gkSchafkopf,
       [] { schafkopfTable({k(rkAce, C), k(rkNine, C), k(rkTen, S)}, {k(rkKing, C)}); }, k(rkNine, C),
       k(rkAce, C), "müssen Sie das gerufene Ass spielen"},
      {"Schafkopf: the called suit led without its ace", gkSchafkopf,
       [] { schafkopfTable({k(rkAce, C), k(rkNine, C), k(rkTen, S)}, {}); }, k(rkNine, C), k(rkTen, S),
       "nur mit dem gerufenen Ass aus"},
      {"Jass: spades on a clubs trick", gkJass,
       [] { jassTable({k(rkSix, C), k(rkKing, S), k(rkTen, D)}, k(rkAce, C)); }, k(rkKing, S), k(rkSix, C),
       "Kreuz bedienen"},
      {"Mau-Mau: a card of neither the suit nor the rank", gkMauMau,
       [] { maumauTable({k(rkTwo, S), k(rkThree, H), k(rkFour, C)}, k(rkQueen, H)); }, k(rkTwo, S), k(rkThree, H),
       "passt weder in Farbe noch Wert"},
      {"Rommé: the card just taken from the discard pile thrown back", gkRomme,
       [] { rommeTable({k(rkThree, H), k(rkKing, C)}, k(rkQueen, H)); }, k(rkQueen, H), k(rkKing, C),
       "Die eben vom Ablagestapel genommene Karte dürfen Sie nicht gleich wieder ablegen."},
      // Melds A-2-3 of clubs and three nines: without a five 22 points stay.
      {"Gin Rummy: a discard after the knock that leaves too much deadwood", gkRomme,
       [] {
         ginTable({k(rkAce, C), k(rkTwo, C), k(rkThree, C), k(rkFive, H), k(rkFive, S), k(rkFive, D), k(rkNine, H),
                   k(rkNine, S), k(rkNine, D), k(rkTwo, D), k(rkKing, S)},
                  true, 2);
       },
       k(rkFive, H), k(rkKing, S), "Ohne diese Karte blieben 22 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lay(c);
    untilAsked(c.kind);
    TGameModule* m = gameModule(c.kind);
    const int refused = slotOf(c.refused), allowed = slotOf(c.allowed);
    ASSERT_GT(refused, 0);
    ASSERT_GT(allowed, 0);
    ASSERT_FALSE(m->legalCard(1, refused)) << "the table lets the card be played";

    std::vector<unsigned char> before(sizeof(cg.gs));
    std::memcpy(before.data(), &cg.gs, sizeof(cg.gs));
    const THand hand = pileAt(1).hand;
    EXPECT_FALSE(cg.applyDecision(dkPlayCard, 0, refused)) << "the refused card was taken";
    EXPECT_NE(line.find(kt::cp(c.says)), std::string::npos) << "the line says \"" << kt::cp1252ToUtf8(line) << "\"";
    EXPECT_EQ(std::memcmp(before.data(), &cg.gs, sizeof(cg.gs)), 0) << "the game's state changed";
    EXPECT_EQ(pileAt(1).count, hand.anz);
    for (int i = 1; i <= pileAt(1).count && i <= hand.anz; ++i)
      EXPECT_TRUE(sameCard(pileCardAt(pileAt(1), i).code, handAt(hand, i))) << "hand slot " << i;

    // The question is still open: an allowed card is taken without a word.
    line.clear();
    EXPECT_TRUE(cg.applyDecision(dkPlayCard, 0, allowed));
    EXPECT_EQ(line, "");
  }
}

struct Click {
  int kind, pile, slot;
};

// The window hands a click to the game as a decision where the question
// takes that kind of card, else only to be told why not; neither makes a move.
TEST_F(RefusedCards, AClickThatMakesNoMoveSaysWhy) {
  struct ClickCase {
    const char* name;
    int kind;
    std::function<void()> table;
    Click refused, taken;
    const char* says;  // part of the line (UTF-8)
  };
  const ClickCase cases[] = {
      {"Schwimmen: a middle card before a card of the hand is chosen", gkSchwimmen, [] { schwimmenTable(0); },
       {dkTakeCard, kSchwimmenTable, 2}, {dkPlayCard, 0, 1},
       "Klicken Sie zuerst eine Ihrer Karten an, um sie gegen eine Karte der Mitte zu tauschen."},
      {"Schwimmen: a hand card while a middle card is to be taken", gkSchwimmen, [] { schwimmenTable(2); },
       {dkPlayCard, 1, 1}, {dkTakeCard, kSchwimmenTable, 2}, "die Karte der Mitte an"},
      {"Schwimmen: the stock while a middle card is to be taken", gkSchwimmen, [] { schwimmenTable(2); },
       {dkTakeCard, kSchwimmenStock, 2}, {dkTakeCard, kSchwimmenTable, 2}, "Vom Stapel wird nicht genommen"},
      {"Gin Rummy: a hand card while the up-card is offered", gkRomme,
       [] { ginTable({k(rkThree, H), k(rkKing, C)}, false, 0); }, {dkPlayCard, 1, 1}, {dkTakeCard, kRommeDiscard, 2},
       "offene Karte"},
      {"Gin Rummy: the stock while the up-card is offered", gkRomme,
       [] { ginTable({k(rkThree, H), k(rkKing, C)}, false, 0); }, {dkTakeCard, kRommeStock, 3},
       {dkTakeCard, kRommeDiscard, 2}, "erst danach gezogen"},
      {"Rommé: a hand card while a card is to be drawn", gkRomme, [] { rommeTurnTable(false); }, {dkPlayCard, 1, 2},
       {dkTakeCard, kRommeStock, 3}, "vom verdeckten Stapel"},
      {"Rommé: the stock once a card is drawn", gkRomme, [] { rommeTurnTable(true); }, {dkTakeCard, kRommeStock, 3},
       {dkAnswer, 0, kAnswerDone}, "schon eine Karte genommen"},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    lay(c.kind, c.table);
    untilAsked(c.kind);
    std::vector<unsigned char> before(sizeof(cg.gs));
    std::memcpy(before.data(), &cg.gs, sizeof(cg.gs));
    const THand hand = pileAt(1).hand;
    const Click& r = c.refused;
    const bool asked = r.kind == dkPlayCard ? cg.gs.q.playAllowed : cg.gs.q.takeAllowed;
    if (asked) EXPECT_FALSE(cg.applyDecision(r.kind, r.kind == dkPlayCard ? 0 : r.pile, r.slot)) << "the click made a move";
    else EXPECT_TRUE(cg.refuseClick(r.kind, r.pile, r.slot));
    EXPECT_NE(line.find(kt::cp(c.says)), std::string::npos) << "the line says \"" << kt::cp1252ToUtf8(line) << "\"";
    EXPECT_EQ(std::memcmp(before.data(), &cg.gs, sizeof(cg.gs)), 0) << "the game's state changed";
    EXPECT_EQ(pileAt(1).count, hand.anz);

    // The question is still open for the move it asks for.
    line.clear();
    EXPECT_TRUE(cg.applyDecision(c.taken.kind, c.taken.pile, c.taken.slot));
    EXPECT_EQ(line, "");
  }
}

// Questions that await an answer only, or no card of that pile: a click on
// a card there is handed to the game as no move (TCG.refuseClick) and must be
// told, not met with silence.
TEST_F(RefusedCards, AClickWhileOnlyAnAnswerIsAwaitedSaysWhy) {
  struct AnswerCase {
    const char* name;
    int kind;
    std::function<void()> table;  // hands, piles and the game's state
    int question;                 // asked of seat 1
    Click click;
    const char* says;  // part of the line (UTF-8)
  };
  const auto snapsen = [](bool sixtySix, bool jackHeld) {
    registerSchnapsenModule();
    playerCount = 2;
    TSchnapsenRegion& r = schnapsenRegion();
    r.deck24 = sixtySix ? 1 : 0;
    r.trumpSuit = H;
    r.talonClosed = 0;
    r.closingAllowed = 1;
    r.exchangeAllowed = 1;
    putCards(1, {k(rkAce, S), k(rkKing, C), jackHeld ? k(sixtySix ? rkNine : rkJack, H) : k(rkTen, D)});
    putCards(2, {k(rkQueen, C), k(rkQueen, S), k(rkKing, D)});
    putCards(kSnpTalon, {k(rkJack, C), k(rkAce, D), k(rkTen, C)});
    putCards(kSnpTrump, {k(rkAce, H)});
  };
  const AnswerCase cases[] = {
      {"Schnapsen: the trump card without the trump Jack", gkSchnapsen, [&] { snapsen(false, false); }, kSnpQuestion,
       {dkTakeCard, kSnpTrump, 1}, "nur gegen den Trumpf-Buben tauschen"},
      {"Schnapsen: the trump card with the trump Jack held", gkSchnapsen, [&] { snapsen(false, true); },
       kSnpQuestion, {dkTakeCard, kSnpTrump, 1}, "klicken Sie auf \"Trumpf tauschen\""},
      {"Sechsundsechzig: the talon", gkSchnapsen, [&] { snapsen(true, false); }, kSnpQuestion,
       {dkTakeCard, kSnpTalon, 3}, "Vom Talon wird nach jedem Stich von selbst gezogen."},
      {"Go Fish: a hand card while \"Geh angeln!\" is the answer", gkGoFish,
       [] {
         registerGoFishModule();
         putCards(1, {k(rkTwo, S), k(rkFive, H)});
         putCards(2, {k(rkSeven, C)});
       },
       kGoFishGoFish, {dkPlayCard, 1, 2}, "Sie haben keine Karte des erfragten Rangs: Antworten Sie mit"},
      {"Go Fish: a card of another rank while the asked one is to be handed over", gkGoFish,
       [] {
         registerGoFishModule();
         putCards(1, {k(rkTwo, S), k(rkFive, H)});
         putCards(2, {k(rkSeven, C)});
         gofishRegion().gfAskedRank = rkFive;
       },
       kGoFishHandOver, {dkPlayCard, 1, 1}, "Sie haben den erfragten Rang: Antworten Sie mit"},
      {"Old Maid: a card of the hand while a pair waits to be laid", gkOldMaid,
       [] {
         registerOldMaidModule();
         putCards(1, {k(rkTwo, S), k(rkFive, H), k(rkFive, D)});
         for (int s = 2; s <= 4; ++s) putCards(s, {k(rkSeven, s), k(rkEight, s)});
         oldmaidRegion().omPairRank = rkFive;
       },
       kOldMaidPairQuestion, {dkPlayCard, 1, 1}, "Legen Sie zuerst Ihr Paar ab"},
      {"Old Maid: the neighbour's hand while a pair waits to be laid", gkOldMaid,
       [] {
         registerOldMaidModule();
         putCards(1, {k(rkTwo, S), k(rkFive, H), k(rkFive, D)});
         for (int s = 2; s <= 4; ++s) putCards(s, {k(rkSeven, s), k(rkEight, s)});
         oldmaidRegion().omPairRank = rkFive;
       },
       kOldMaidPairQuestion, {dkPlayCard, 4, 2}, "Legen Sie zuerst Ihr Paar ab"},
      // The other seat's pile is picked as a slot past the player's own pile.
      {"War: the opponent's pile", gkWar,
       [] {
         registerWarModule();
         playerCount = 2;
         putCards(1, {k(rkTwo, S), k(rkFive, H)});
         putCards(2, {k(rkSeven, C), k(rkNine, D)});
       },
       kWarTurnQuestion, {dkPlayCard, 1, 102}, "Das ist der Stapel von P2."},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    lay(c.kind, c.table);
    cg.buildQuestion(c.question);
    cg.gs.decisionPending = kDecisionAwaited;
    std::vector<unsigned char> before(sizeof(cg.gs));
    std::memcpy(before.data(), &cg.gs, sizeof(cg.gs));
    const Click& r = c.click;
    EXPECT_TRUE(cg.refuseClick(r.kind, r.pile, r.slot)) << "nothing told";
    EXPECT_NE(line.find(kt::cp(c.says)), std::string::npos) << "the line says \"" << kt::cp1252ToUtf8(line) << "\"";
    EXPECT_EQ(std::memcmp(before.data(), &cg.gs, sizeof(cg.gs)), 0) << "the game's state changed";
  }
}

}  // namespace
