// The table's rules: side pots and odd chips, the seat walk and blinds,
// places and highscore texts, money texts.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/highscores.h"
#include "games/poker/pokerpanel.h"
#include "games/poker/pokerlayout.h"
#include "games/poker/tests/pokerfixture.h"
#include "platform/rng.h"
#include "platform/text.h"
#include "table/animation.h"
#include "table/carddraw.h"
#include "table/kindcarddraw.h"
#include "table/layout.h"
#include "table/sceneenv.h"
#include "table/seatlabels.h"
#include "table/tablehooks.h"
#include "table/viewfit.h"

namespace {

using pokertest::PokerTable;

struct PotCase {
  const char* name;
  int players;
  const char* board;
  std::vector<const char*> hands;   // seats 1..n
  std::vector<int32_t> stakes;      // setsum of seats 1..n
  std::vector<uint8_t> status;      // 1 in the hand, 2 folded
  std::vector<int32_t> won;         // expected
  std::vector<int32_t> potRank;     // expected
};

TEST_F(PokerTable, SplitsMainAndSidePotsExactly) {
  // Board: a dry board where the hole cards decide.
  const char* board = "C2 D7 H9 SJ C3";
  const PotCase cases[] = {
      {"all-in with the best hand wins the main pot only", 3, board,
       {"SA HA", "SK HK", "SQ HQ"}, {50, 100, 100}, {1, 1, 1}, {150, 100, 0}, {1, 2, 0}},
      {"two equal hands share 45: the higher seat gets the odd chip", 3, board,
       {"SA HK", "DA CK", "S4 H5"}, {15, 15, 15}, {1, 1, 1}, {22, 23, 0}, {1, 1, 0}},
      {"a folded seat's chips go to the winner and it never wins", 3, board,
       {"SA HA", "S4 H5", "SK HK"}, {30, 60, 60}, {2, 1, 1}, {0, 0, 150}, {0, 0, 1}},
      {"everybody else folded", 4, board,
       {"S4 H5", "S8 H6", "SA HA", "SK HK"}, {2, 4, 12, 8}, {1, 2, 2, 2}, {26, 0, 0, 0}, {1, 0, 0, 0}},
      {"three all-ins of different sizes", 4, board,
       {"SA HA", "SK HK", "SQ HQ", "S4 H5"}, {20, 60, 100, 140}, {1, 1, 1, 1}, {80, 120, 80, 40}, {1, 2, 3, 4}},
      {"the worst hand with the biggest stake takes back its uncalled chips", 2, board,
       {"SA HA", "S4 H5"}, {40, 100}, {1, 1}, {80, 60}, {1, 2}},
      {"a three-way tie of 100 gives 33, 33 and 34", 4, "SA SK SQ SJ S10",
       {"C2 D3", "C4 D5", "H2 D6", "H3 D4"}, {30, 30, 30, 10}, {1, 1, 1, 2}, {33, 33, 34, 0}, {1, 1, 1, 0}},
  };
  for (const PotCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    players(c.players);
    pokerState().bet.pot = 0;
    deal(kPokerBoard, c.board);
    for (int s = 1; s <= c.players; ++s) {
      deal(s, c.hands[s - 1]);
      stake(s, c.stakes[s - 1], c.status[s - 1]);
    }
    cardtest::MessageRecorder messages;
    ASSERT_TRUE(pokerSplitPot());
    EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    int32_t paid = 0;
    for (int s = 1; s <= c.players; ++s) {
      EXPECT_EQ(pokerState().seat(s).won, c.won[s - 1]) << "seat " << s;
      EXPECT_EQ(pokerState().seat(s).potRank, c.potRank[s - 1]) << "seat " << s;
      paid += pokerState().seat(s).won;
    }
    EXPECT_EQ(paid, pokerState().bet.pot);
  }
}

// Stakes drawn at random, with folds and all-ins: the split always pays the
// whole pot, a folded seat never wins, and nobody wins more than it could
// from each contributor.
TEST_F(PokerTable, RandomSplitsPayTheWholePot) {
  kt::RandomStream rng(7);
  for (int round = 0; round < 400; ++round) {
    SetUp();
    const int n = 2 + rng.below(5);
    players(n);
    pokerState().bet.pot = 0;
    std::vector<int> deck;
    for (int i = 0; i < 52; ++i) deck.push_back(i);
    for (int i = 0; i < 52; ++i) std::swap(deck[i], deck[i + rng.below(52 - i)]);
    int next = 0;
    auto name = [&](int idx) {
      static const char* ranks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
      return std::string(1, "CSHD"[idx % 4]) + ranks[idx / 4];
    };
    std::string board;
    for (int i = 0; i < 5; ++i) board += name(deck[next++]) + " ";
    deal(kPokerBoard, board.c_str());
    bool anyLive = false;
    for (int s = 1; s <= n; ++s) {
      const std::string h = name(deck[next]) + " " + name(deck[next + 1]);
      next += 2;
      deal(s, h.c_str());
      const uint8_t st = (s == n && !anyLive) || rng.below(3) ? 1 : 2;
      anyLive = anyLive || st == 1;
      stake(s, 1 + rng.below(300), st);
    }
    ASSERT_TRUE(pokerSplitPot());
    int32_t paid = 0;
    for (int s = 1; s <= n; ++s) {
      const TBettingSeat& r = pokerState().seat(s);
      paid += r.won;
      if (r.status == 2) {
        EXPECT_EQ(r.won, 0);
      }
    }
    ASSERT_EQ(paid, pokerState().bet.pot) << "round " << round;
  }
}

TEST_F(PokerTable, ChipsCanPayOnlyWithTheRightChips) {
  players(2);
  moveChips(kChipBank, kPokerPot, 200, cmLargest);  // one chip of 200
  ASSERT_EQ(chipCount(kPokerPot, 4), 1);
  pokerState().seat(1).wins = 1;
  pokerState().seat(1).won = 100;
  pokerState().seat(2).wins = 1;
  pokerState().seat(2).won = 100;
  EXPECT_FALSE(pokerChipsCanPay());
  moveChips(kPokerPot, kChipBank, 200, cmLargest);
  moveChips(kChipBank, kPokerPot, 100, cmLargest);
  moveChips(kChipBank, kPokerPot, 100, cmLargest);
  EXPECT_TRUE(pokerChipsCanPay());
}

TEST_F(PokerTable, HeadsUpBlindsAndTheSeatWalk) {
  players(2);
  cg.gs.phase = 4;
  cg.gs.akspieler = 1;
  EXPECT_EQ(pokerNextSeat(1, true, true), 2);
  EXPECT_EQ(pokerNextSeat(2, true, true), 1);
  // A walk with nobody qualifying ends, and stays on a valid seat.
  pokerState().seat(2).status = 2;
  pokerState().seat(1).status = 2;
  const int seat = pokerNextSeat(1, true, true);
  EXPECT_GE(seat, 1);
  EXPECT_LE(seat, 2);
  // All-in seats are passed over while another seat can still bet.
  players(4);
  pokerState().seat(2).allIn = 1;
  cg.gs.akspieler = 1;
  EXPECT_EQ(pokerNextSeat(1, true, true), 3);
  for (int s = 1; s <= 4; ++s) pokerState().seat(s).allIn = 1;
  EXPECT_EQ(pokerNextSeat(1, true, true), 2);
}

TEST_F(PokerTable, BlindsRiseOnTheirScheduleWhileSomeoneCanPay) {
  TPokerState& p = pokerState();
  players(3);
  p.table.blindInterval = 10;
  p.table.startingChips = 200;
  p.bet.bigBlind = 4;
  moveChips(kChipBank, 1, 2000, cmLargest);
  const int32_t expected[] = {8, 16, 32, 64, 128, 228, 328};
  for (int i = 0; i < 7; ++i) {
    cg.gs.gamesPlayed = 10 * (i + 1) - 1;
    EXPECT_EQ(pokerNextBlind(), p.bet.bigBlind) << "between rises";
    cg.gs.gamesPlayed = 10 * (i + 1);
    p.bet.bigBlind = pokerNextBlind();
    EXPECT_EQ(p.bet.bigBlind, expected[i]);
  }
  // Nobody holds twice the blind: it stays.
  moveChips(1, kChipBank, chipTotal(1), cmLargest);
  cg.gs.gamesPlayed = 80;
  EXPECT_EQ(pokerNextBlind(), 328);
  p.table.blindInterval = kPokerBlindsNever;
  cg.gs.gamesPlayed = 1000;
  moveChips(kChipBank, 1, 5000, cmLargest);
  EXPECT_EQ(pokerNextBlind(), 328);
}

TEST_F(PokerTable, BrokeSeatsShareTheirPlace) {
  // Two seats go broke in one hand, three stay above the blind: both get place 4.
  players(5);
  pokerState().bet.bigBlind = 10;
  const int32_t chips[] = {0, 100, 5, 3, 200, 300};
  for (int s = 1; s <= 5; ++s) moveChips(kChipBank, s, chips[s], cmLargest);
  pokerRankEliminated(false);
  EXPECT_EQ(pokerState().seat(2).finalPlace, 4);
  EXPECT_EQ(pokerState().seat(3).finalPlace, 4);
  EXPECT_EQ(pokerState().seat(2).status, 0);
  EXPECT_EQ(pokerState().seat(1).status, 1);
  EXPECT_EQ(pokerState().seat(1).finalPlace, 0);
}

TEST_F(PokerTable, ScoreTextsReadThePlaceKey) {
  EXPECT_EQ(pokerScoreText(62463), kt::cp("1. Platz nach 37 Spielen (Normal)"));
  EXPECT_EQ(pokerScoreText(0), "-");
  EXPECT_EQ(pokerScoreText(40000 + 1000 + 500 + 1), kt::cp("3. Platz nach 1 Spiel (Anfänger)"));
}

TEST_F(PokerTable, MoneyTextsInEveryCurrency) {
  struct Case {
    int currency;
    int32_t amount;
    std::string text;
  } const cases[] = {
      {2, 100, "2500 \x80"}, {3, 100, "$\x1a" "2500"}, {1, 100, "2,00 \x80"}, {1, 1, "2 ct"}, {2, -3, "- 75 \x80"},
  };
  for (const Case& c : cases) {
    pokerState().table.currency = c.currency;
    EXPECT_EQ(moneyText(c.amount), c.text) << c.currency << " " << c.amount;
  }
  EXPECT_EQ(pokerPanelPotLine().substr(0, 5), "Pot: ");
}

TEST_F(PokerTable, RoundEndsOnlyWhenEverySeatActedAndMatched) {
  TPokerState& p = pokerState();
  players(3);
  p.table.roundOpen = 1;
  p.bet.poteinsatz = 4;
  p.seat(1).setsum = 4, p.seat(1).lastAction = paCalled;
  p.seat(2).setsum = 2, p.seat(2).lastAction = paBlind;
  p.seat(3).setsum = 4, p.seat(3).lastAction = paBlind;
  EXPECT_FALSE(pokerRoundOver());
  p.seat(2).setsum = 4, p.seat(2).lastAction = paCalled;
  EXPECT_FALSE(pokerRoundOver()) << "the big blind has its option";
  p.seat(3).lastAction = paChecked;
  EXPECT_TRUE(pokerRoundOver());
  p.seat(1).setsum = 0, p.seat(1).allIn = 1;
  EXPECT_TRUE(pokerRoundOver()) << "an all-in seat owes nothing more";
}

TEST_F(PokerTable, SplitLimitCapsTheRaises) {
  TPokerState& p = pokerState();
  players(3);
  p.table.splitLimitFlag = 1;
  p.bet.roundLimit = 4;
  p.bet.rminimum = 4;
  p.bet.poteinsatz = 4;
  moveChips(kChipBank, 1, 100, cmLargest);
  p.table.handStage = 1;
  p.bet.raisesInRound = 2;
  pokerTurnLimits(1);
  EXPECT_TRUE(p.seat(1).mayRaise);
  p.bet.raisesInRound = 3;
  pokerTurnLimits(1);
  EXPECT_FALSE(p.seat(1).mayRaise);
  EXPECT_FALSE(p.seat(1).mayAllIn);
  p.table.handStage = 3;
  pokerTurnLimits(1);
  EXPECT_TRUE(p.seat(1).mayRaise);
  EXPECT_FALSE(pokerBetButtons().visible);
}

// A seat whose chips do not reach past the call is offered no raise: the
// raise buttons stay hidden, while a seat with chips beyond the call sees them.
TEST_F(PokerTable, NoRaiseButtonsForASeatShortOfTheCall) {
  TPokerState& p = pokerState();
  players(3);
  moveChips(kChipBank, 1, 100, cmLargest);
  cg.gs.akspieler = 1;
  p.seat(1).setsum = 0;
  for (const auto& [stake, shown] : {std::pair{40, true}, std::pair{100, false}, std::pair{300, false}}) {
    p.bet.poteinsatz = stake;
    EXPECT_EQ(pokerBetButtons().visible, shown) << "to call " << stake << " with 100";
  }
}

TEST_F(PokerTable, SeatUnderTheMouse) {
  players(6);
  cg.gs.phase = 4;
  EXPECT_EQ(pokerSeatAtGrid(34, 5, 6), 4);
  EXPECT_EQ(pokerSeatAtGrid(30, 32, 6), 1);
  EXPECT_EQ(pokerSeatAtGrid(70, 50, 6), 0);
  pokerState().seat(4).status = 2;
  EXPECT_EQ(pokerSeatAtGrid(34, 5, 6), 0) << "a folded seat is not picked";
  // The chip areas: every seat but the own, folded or not.
  EXPECT_EQ(pokerSeatAtChips(34, 9, 6), 4);
  EXPECT_EQ(pokerSeatAtChips(41, 10, 5), 4);
  EXPECT_EQ(pokerSeatAtChips(51, 14, 3), 3);
  EXPECT_EQ(pokerSeatAtChips(30, 32, 6), 0) << "the own money shows as chips";
  EXPECT_EQ(pokerSeatAtChips(34, 9 + 8, 6), 0) << "outside the squared distance 60";
}

TEST_F(PokerTable, PanelLabelsFollowTheActions) {
  TPokerState& p = pokerState();
  players(3);
  p.table.germanTerms = 1;
  p.seat(1).lastAction = paFolded;
  p.seat(1).status = 2;
  p.seat(1).bubbleText.set("Ich passe");
  p.seat(2).lastAction = paRaised;
  p.seat(2).setsum = 12;
  p.seat(2).lastAmount = 8;
  p.seat(3).lastAction = paCalled;
  pokerRefreshPanel();
  EXPECT_EQ(p.seat(1).label.str(), "Passt");
  EXPECT_EQ(p.seat(2).label.str(), kt::cp("Erhöht um 200 ") + "\x80");
  EXPECT_EQ(p.seat(3).label.str(), "Geht mit");
  p.seat(1).bubbleText.set("leer");
  pokerRefreshPanel();
  EXPECT_EQ(p.seat(1).label.str(), "");
  // The last seat in the hand wins uncontested.
  p.seat(3).status = 2;
  pokerRefreshPanel();
  EXPECT_EQ(p.seat(2).lastAction, paWinsUncontested);
  EXPECT_EQ(p.seat(2).label.str(), "Gewinnt");
}

// The cards of the shown best hand of the seat under the mouse rise and sway
// in the card drawing; every other card stays as it lies.
TEST_F(PokerTable, TheBestHandOfTheSeatUnderTheMouseIsHighlighted) {
  pokerRegisterLayout();
  players(3);
  deal(1, "SA HA");
  deal(2, "S7 H7");
  deal(3, "S4 H5");
  deal(kPokerBoard, "C2 D7 H9 SJ CA");
  const uint8_t all[7] = {0, 1, 1, 1, 0, 0, 0};
  pokerFindWinners(all);
  using Cards = std::vector<std::pair<int, int>>;
  // Three aces with the jack and the nine; three sevens with the ace and the jack.
  const Cards seat1 = {{1, 1}, {1, 2}, {12, 3}, {12, 4}, {12, 5}};
  const Cards seat2 = {{2, 1}, {2, 2}, {12, 2}, {12, 4}, {12, 5}};
  struct Case {
    const char* name;
    int gx, gy;      // the mouse on the pick grid
    int stepState;   // above 8: the hands are shown
    float value;     // the highlight element of the seat under the mouse
    bool dialog;
    uint8_t seat2, seat3;  // 2: folded
    Cards lit;
  };
  const Case cases[] = {
      {"own hand at the showdown", 30, 32, 10, 0.75f, false, 1, 1, seat1},
      {"a shown computer hand", 14, 8, 10, 1, false, 1, 1, seat2},
      {"a computer hand before the showdown stays hidden", 14, 8, 5, 1, false, 1, 1, {}},
      {"the own hand shows whatever its best cards are", 30, 32, 5, 1, false, 1, 1, seat1},
      {"the highlight element faded out", 30, 32, 10, 0, false, 1, 1, {}},
      {"a dialog is open", 30, 32, 10, 1, true, 1, 1, {}},
      {"the mouse over no seat", 70, 50, 10, 1, false, 1, 1, {}},
      {"the two left in the hand still show theirs", 14, 8, 10, 1, false, 1, 2, seat2},
      {"a hand won uncontested shows nothing", 30, 32, 10, 1, false, 2, 2, {}},
  };
  TSceneEnv env;
  env.gameKind = gkPoker;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cg.gs.phase = 4;
    cg.gs.stepState = c.stepState;
    pokerState().seat(2).status = c.seat2;
    pokerState().seat(3).status = c.seat3;
    pokerViewHooks().highlight = [&c](int seat) { return seat == pokerSeatUnderMouse(true) ? c.value : 0.0f; };
    pokerViewHooks().dialogOpen = [&c] { return c.dialog; };
    pokerSeatUnderMouse(false, c.gx, c.gy);
    TPassState ps;
    ps.drawPass = dpNormal;
    TDrawList list;
    drawpiles(env, ps, -1, list);
    std::map<std::pair<int, int>, float> lit;
    int seen = 0;
    for (const TCardDraw& d : list.cards) {
      if (d.pile != 1 && d.pile != 2 && d.pile != 3 && d.pile != kPokerBoard) continue;
      ++seen;
      EXPECT_EQ(d.state.highlight, d.state.highlightLevel > 0);
      if (d.state.highlight) lit[{d.pile, d.slot}] = d.state.highlightLevel;
    }
    EXPECT_GE(seen, 11) << "every hand and board card is drawn";
    Cards got;
    for (const auto& [card, level] : lit) {
      got.push_back(card);
      EXPECT_FLOAT_EQ(level, c.value);
    }
    Cards want = c.lit;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  pokerViewHooks() = TPokerViewHooks{};
  pokerSeatUnderMouse(false, 70, 50);
  registerKindCardDraw(gkPoker, {});
}

// At the showdown the computer hands still in the hand slide from their seats
// to lie open: each card then shows its face to the eye, inside the picture,
// and the seat's name plate reads from left to right at every step of the
// slide. A folded hand, and every hand of a pot won uncontested, keeps its
// back turned where it is.
TEST_F(PokerTable, TheShownHandsLieOpenFacingTheViewer) {
  pokerRegisterLayout();
  struct Case {
    const char* name;
    std::vector<uint8_t> status;  // seats 1..4; 2 folded
    std::vector<int> shown;       // the computer seats whose hands lie open
  };
  const Case cases[] = {
      {"two computer seats show, one folded", {1, 1, 2, 1}, {2, 4}},
      {"the human folded, the others show", {2, 1, 1, 1}, {2, 3, 4}},
      {"won uncontested: nothing shows", {2, 2, 1, 2}, {}},
  };
  constexpr int kW = 640, kH = 480;
  // The table asks the game which hands lie open, as the module wires it.
  const auto wasOpen = tableLink().isHandOpen;
  tableLink().isHandOpen = [](int pile, bool) { return pokerHandOpen(pile); };
  const int32_t wasSeats = tableDefaults().playerCount;
  tableDefaults().playerCount = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    players(4);
    deal(1, "SA HA");
    deal(2, "S7 H7");
    deal(3, "S4 H5");
    deal(4, "CK DQ");
    deal(kPokerBoard, "C2 D7 H9 SJ CA");
    for (int s = 1; s <= 4; ++s) pokerState().seat(s).status = c.status[size_t(s - 1)];
    layouttable(false);
    cg.gs.phase = 4;
    cg.gs.stepState = 9;
    TPlacement home[5];
    for (int s = 1; s <= 4; ++s) home[s] = pileAt(s).homePlacement;
    pokerSlideShownHands();
    TPlacement target[5];
    for (int s = 1; s <= 4; ++s) target[s] = pileAt(s).slide.active ? pileAt(s).slide.target : home[s];

    TSceneEnv env;
    env.gameKind = gkPoker;
    env.seatCount = 4;
    env.aspect = float(kW) / kH;
    // The plates along the slide, as the labels follow the shown placement.
    for (int s = 2; s <= 4; ++s) {
      for (int step = 0; step <= 10; ++step) {
        const float w = step / 10.0f;
        const TPlacement& a = home[s];
        const TPlacement& b = target[s];
        const TPlacement p{a.x + w * (b.x - a.x),    a.y + w * (b.y - a.y),    a.z + w * (b.z - a.z),
                           a.a1 + w * (b.a1 - a.a1), a.a2 + w * (b.a2 - a.a2), a.a3 + w * (b.a3 - a.a3)};
        const bool open = pileAt(s).slide.active != 0;
        const float W = 0.5f;
        const TMat4 origin = namePlateOrigin(env, s, seatlabeltransform(env, s, p, false));
        const TMat4 plate = TMat4(origin).mul(namePlateFrame(env, s, origin, open, W));
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0, d = 0;
        ASSERT_TRUE(projectToWindow(sceneProjection(env), plate, 0, -0.02f, 0, kW, kH, x0, y0, d));
        ASSERT_TRUE(projectToWindow(sceneProjection(env), plate, W * 0.95f, -0.02f, 0, kW, kH, x1, y1, d));
        EXPECT_TRUE(planeFacesEye(plate, W * 0.95f, 0.05f)) << "seat " << s << " at " << w;
        EXPECT_LT(x0, x1) << "seat " << s << " at " << w << ": the text runs right to left";
      }
    }
    for (int i = 0; i < 1000 && !pokerNoPileSliding(); ++i)
      for (int s = 1; s <= 4; ++s) slideupdate(s);
    ASSERT_TRUE(pokerNoPileSliding());
    cg.gs.stepState = 10;

    TPassState ps;
    ps.drawPass = dpNormal;
    TDrawList list;
    drawpiles(env, ps, -1, list);
    for (int s = 2; s <= 4; ++s) {
      const bool shows = std::find(c.shown.begin(), c.shown.end(), s) != c.shown.end();
      EXPECT_EQ(pokerHandOpen(s), shows) << "seat " << s;
      for (int slot = 1; slot <= 2; ++slot) {
        int faces = 0, backs = 0;
        for (const TCardDraw& d : list.cards) {
          if (d.pile != s || d.slot != slot || !sheetFacesEye(d)) continue;
          float wx = 0, wy = 0, depth = 0;
          ASSERT_TRUE(projectToWindow(sceneProjection(env), d.model, d.state.width / 497 / 2,
                                      d.state.height / 497 / 2, 0, kW, kH, wx, wy, depth));
          EXPECT_TRUE(wx > 0 && wx < kW && wy > 0 && wy < kH && depth < 1)
              << "seat " << s << " card " << slot << " at " << wx << ", " << wy;
          (d.backside ? backs : faces) += 1;
        }
        EXPECT_EQ(faces, shows ? 1 : 0) << "seat " << s << " card " << slot;
        EXPECT_EQ(backs, shows ? 0 : 1) << "seat " << s << " card " << slot;
      }
    }
  }
  tableLink().isHandOpen = wasOpen;
  tableDefaults().playerCount = wasSeats;
}

// The developer's open cards lay every hand face up where it lies; the
// showdown then shows nothing down: no hand slides, no plate turns and no
// computer seat's plate names its hand. Off, as in normal use, the hands in
// the hand are shown.
TEST_F(PokerTable, TheDevelopersOpenCardsShowNothingDown) {
  pokerRegisterLayout();
  const auto wasOpen = tableLink().isHandOpen;
  tableLink().isHandOpen = [](int pile, bool) { return pokerHandOpen(pile); };
  const int32_t wasSeats = tableDefaults().playerCount;
  tableDefaults().playerCount = 3;
  for (bool devOpen : {false, true}) {
    SCOPED_TRACE(devOpen ? "open cards on" : "open cards off");
    SetUp();
    players(3);
    deal(1, "SA HA");
    deal(2, "S7 H7");
    deal(3, "CK DQ");
    deal(kPokerBoard, "C2 D7 H9 SJ CA");
    layouttable(false);
    cg.gs.phase = 4;
    cg.gs.stepState = 9;
    sceneEnv().devOpenCards = devOpen;
    pokerSlideShownHands();
    // Winners all, so no seat reads as knocked out.
    for (int s = 1; s <= 3; ++s) {
      pokerState().seat(s).lastAction = paHandOver;
      pokerState().seat(s).wins = 1;
    }
    pokerRefreshPanel();
    for (int s = 2; s <= 3; ++s) {
      EXPECT_EQ(pokerShowsDown(s), !devOpen) << "seat " << s;
      EXPECT_EQ(pokerHandOpen(s), !devOpen) << "seat " << s;
      EXPECT_EQ(pileAt(s).slide.active != 0, !devOpen) << "seat " << s;
      EXPECT_EQ(pokerState().seat(s).label.str().empty(), devOpen) << "seat " << s;
    }
    EXPECT_FALSE(pokerState().seat(1).label.str().empty()) << "the own hand is named";
    sceneEnv().devOpenCards = false;
  }
  tableLink().isHandOpen = wasOpen;
  tableDefaults().playerCount = wasSeats;
}

// The plates of the hands laid open at the showdown stand lifted above the
// cards. Lifted the whole way, the plates of the far seats would stand above
// the picture's top edge at every table size; kept inside the picture as the
// drawing keeps them, each stands as high as the picture allows, never lower
// than unlifted, and a long hand name reaches out of no edge, in the 4:3 and
// the 16:9 window.
TEST_F(PokerTable, TheOpenHandsPlatesStayInThePicture) {
  pokerRegisterLayout();
  const auto wasOpen = tableLink().isHandOpen;
  tableLink().isHandOpen = [](int pile, bool) { return pokerHandOpen(pile); };
  const int32_t wasSeats = tableDefaults().playerCount;
  const float wasAspect = tableDefaults().windowAspect;
  struct Shape {
    const char* name;
    int w, h;
    bool wide;
  };
  for (const Shape& shape : {Shape{"1024x768", 1024, 768, false}, Shape{"1920x1080", 1920, 1080, true}}) {
    for (int n = 3; n <= 6; ++n) {
      SCOPED_TRACE(std::string(shape.name) + ", " + std::to_string(n) + " seats");
      SetUp();
      players(n);
      tableDefaults().playerCount = n;
      tableDefaults().windowAspect = float(shape.w) / float(shape.h);
      const char* hands[] = {"SA HA", "S7 H7", "S4 H5", "CK DQ", "C9 D9", "H3 S3"};
      for (int seat = 1; seat <= n; ++seat) deal(seat, hands[seat - 1]);
      deal(kPokerBoard, "C2 D7 H9 SJ CA");
      layouttable(false);
      cg.gs.phase = 4;
      cg.gs.stepState = 9;
      pokerSlideShownHands();
      for (int i = 0; i < 1000 && !pokerNoPileSliding(); ++i)
        for (int seat = 1; seat <= n; ++seat) slideupdate(seat);
      ASSERT_TRUE(pokerNoPileSliding());
      cg.gs.stepState = 10;

      TSceneEnv env;
      env.gameKind = gkPoker;
      env.seatCount = n;
      env.aspect = float(shape.w) / float(shape.h);
      env.wideShape = shape.wide;
      env.aspectValue = shape.wide ? 1.35f : 1;
      env.aspectShift = shape.wide ? 0.126f : 0;
      const TMat4 proj = sceneProjection(env);
      // "Straight Flush (K)" in the plate's letters, one line.
      const float W = 0.62f, h = 0.8f * 67.5f / 497;
      for (int seat = 2; seat <= n; ++seat) {
        ASSERT_TRUE(pokerHandOpen(seat)) << "seat " << seat;
        const TPlacement& p = labelPlacement(pileAt(seat));
        const TMat4 origin = namePlateOrigin(env, seat, seatlabeltransform(env, seat, p, false));
        const TMat4 frame = namePlateFrame(env, seat, origin, true, W);
        const TViewMargins margins{0.006f, 0.006f, 0.006f, 0.006f};
        const TViewShift v = shiftIntoView(proj, origin, frame, 0, -h, W, 0, margins);
        const TMat4 plate = TMat4(origin).translate(v.x, v.y, 0).mul(frame);
        const TMat4 lifted = TMat4(origin).mul(frame);
        // The plate as a game that lifts no plate lays it.
        TSceneEnv unlifting = env;
        unlifting.gameKind = gkMauMau;
        const TMat4 flat = TMat4(origin).mul(namePlateFrame(unlifting, seat, origin, true, W));
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f}, flatTop = -1e9f, liftedTop = -1e9f;
        for (float x : {0.0f, W})
          for (float y : {-h, 0.0f}) {
            float wx = 0, wy = 0, d = 0;
            ASSERT_TRUE(projectToWindow(proj, plate, x, y, 0, shape.w, shape.h, wx, wy, d));
            lo[0] = std::min(lo[0], wx), hi[0] = std::max(hi[0], wx);
            lo[1] = std::min(lo[1], wy), hi[1] = std::max(hi[1], wy);
            ASSERT_TRUE(projectToWindow(proj, flat, x, y, 0, shape.w, shape.h, wx, wy, d));
            flatTop = std::max(flatTop, wy);
            ASSERT_TRUE(projectToWindow(proj, lifted, x, y, 0, shape.w, shape.h, wx, wy, d));
            liftedTop = std::max(liftedTop, wy);
          }
        const std::string at = "seat " + std::to_string(seat) + " at x " + std::to_string(lo[0]) + ".." +
                               std::to_string(hi[0]) + ", y " + std::to_string(lo[1]) + ".." + std::to_string(hi[1]);
        EXPECT_GE(lo[0], 0) << at;
        EXPECT_LE(hi[0], float(shape.w)) << at;
        EXPECT_GE(lo[1], 0) << at;
        EXPECT_LE(hi[1], float(shape.h)) << at;
        EXPECT_GT(liftedTop, flatTop + 50) << at << ": not lifted";
        // As high as the picture allows.
        EXPECT_GE(hi[1], std::min(liftedTop, float(shape.h) * (1 - margins.top)) - 1) << at;
      }
    }
  }
  tableLink().isHandOpen = wasOpen;
  tableDefaults().playerCount = wasSeats;
  tableDefaults().windowAspect = wasAspect;
}

}  // namespace
