#include "app/cardselection.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

struct Picker {
  int32_t hover = 5, pile = 0, slot = 0;
  int calls = 0;
  TPickFunction fn() {
    return [this](int, int, int32_t& p, int32_t& s) {
      ++calls;
      p = pile;
      s = slot;
      return hover;
    };
  }
};

TSelInput playing() {
  TSelInput in;
  in.handCount = 10;
  in.playable = [](int slot) { return slot != 3; };
  return in;
}

}  // namespace

TEST(CardSelection, BlockingConditionsClearTheHover) {
  struct Case {
    const char* what;
    void (*set)(TSelInput&);
  };
  const Case cases[] = {
      {"game over", [](TSelInput& in) { in.playState = 2; }},
      {"stencil test disabled", [](TSelInput& in) { in.stencilTestEnabled = false; }},
      {"score list", [](TSelInput& in) { in.scoreListOnTop = true; }},
      {"network menu", [](TSelInput& in) { in.netActive = in.gameMenuShown = true; }},
      {"last trick shown", [](TSelInput& in) { in.tolbLastTrickFade = 0.5f; }},
      {"give-away question", [](TSelInput& in) { in.tolb = true; in.topMessage = TTopMessage::tolbGiveAway; }},
      {"auto-finish question", [](TSelInput& in) { in.tolb = true; in.topMessage = TTopMessage::tolbAutoFinish; }},
      {"Tolb over", [](TSelInput& in) { in.tolb = true; in.phase = 5; }},
  };
  for (const Case& c : cases) {
    TSelInput in = playing();
    c.set(in);
    Picker p;
    TSelState st;
    st.hover = 4;
    EXPECT_TRUE(performSelTests(in, p.fn(), st)) << c.what;
    EXPECT_EQ(st.hover, 0) << c.what;
    EXPECT_EQ(p.calls, 0) << c.what;
  }
  // The same question box outside Tolb, and the refused-card notice in Tolb, block nothing.
  for (auto [tolb, kind] : {std::pair{false, TTopMessage::tolbGiveAway}, {true, TTopMessage::invalidCard}}) {
    TSelInput in = playing();
    in.tolb = tolb;
    in.topMessage = kind;
    Picker p;
    TSelState st;
    performSelTests(in, p.fn(), st);
    EXPECT_EQ(st.hover, 5) << tolb;
  }
}

TEST(CardSelection, RestingCursorKeepsThePickBelowFortyFrames) {
  TSelInput in = playing();
  in.frameRate = 30;
  in.cursorX = 100;
  in.cursorY = 40;
  Picker p;
  TSelState st;
  EXPECT_TRUE(performSelTests(in, p.fn(), st));
  p.hover = 6;
  in.cursorX = 101;  // same 2 x 2 cell
  EXPECT_FALSE(performSelTests(in, p.fn(), st));
  EXPECT_EQ(st.hover, 5);
  // x + 128 with y - 2 shared the old key; as a pair it is a new cell.
  in.cursorX = 228;
  in.cursorY = 38;
  EXPECT_TRUE(performSelTests(in, p.fn(), st));
  EXPECT_EQ(st.hover, 6);
  in.frameRate = 60;
  EXPECT_TRUE(performSelTests(in, p.fn(), st));
  EXPECT_EQ(p.calls, 3);
}

TEST(CardSelection, FilterAndKeyboardTargets) {
  std::array<int32_t, 55> buttons{};
  for (int i = 1; i <= 54; ++i) buttons[static_cast<size_t>(i)] = 1000 + i;
  struct Case {
    const char* what;
    int32_t pickHover;
    void (*set)(TSelInput&);
    int32_t hover, pile, slot;
  };
  const Case cases[] = {
      {"playable card", 5, [](TSelInput&) {}, 5, 0, 0},
      {"unplayable card", 3, [](TSelInput&) {}, 0, 0, 0},
      {"unplayable, aid off in play", 3, [](TSelInput& in) { in.operatingAid = 1; }, 3, 0, 0},
      {"unplayable, aid off while bidding", 3, [](TSelInput& in) { in.operatingAid = 1; in.phase = 6; }, 0, 0, 0},
      {"meld game keeps every card", 3, [](TSelInput& in) { in.meldGame = true; }, 3, 0, 0},
      {"mouse not touched", 5, [](TSelInput& in) { in.mouseTouched = false; }, 0, 0, 0},
      {"tutorial", 5, [](TSelInput& in) { in.tutorialRunning = true; }, 0, 0, 0},
      {"hand button focused", 0,
       [](TSelInput& in) {
         in.focusOnInfoPanel = true;
         in.focusedElement = 1003;  // unplayable, but the keyboard chose it
       },
       3, 0, 0},
      {"stock button", 5,
       [](TSelInput& in) {
         in.focusOnInfoPanel = true;
         in.focusedElement = 1049;
       },
       0, 11, 7},
      {"table place 2", 5,
       [](TSelInput& in) {
         in.focusOnInfoPanel = true;
         in.focusedElement = 1052;
       },
       0, 12, 2},
      {"focus in another dialog", 5, [](TSelInput& in) { in.focusedElement = 1049; }, 5, 0, 0},
      {"draw-pile button", 0,
       [](TSelInput& in) {
         in.focusOnInfoPanel = true;
         in.focusedElement = 77;
         in.drawPileButtonId = 77;
       },
       0, 0, 7},
  };
  for (const Case& c : cases) {
    TSelInput in = playing();
    in.cardButtonIds = &buttons;
    in.stockCount = 7;
    in.tableCount = 4;
    c.set(in);
    Picker p;
    p.hover = c.pickHover;
    TSelState st;
    performSelTests(in, p.fn(), st);
    EXPECT_EQ(st.hover, c.hover) << c.what;
    EXPECT_EQ(st.centrePile, c.pile) << c.what;
    EXPECT_EQ(st.centreSlot, c.slot) << c.what;
  }
  // Without take permission a picked centre card is not taken: it is kept
  // aside for the refusal, and let go once the question takes cards again.
  TSelInput in = playing();
  in.takeAllowed = false;
  Picker p;
  p.pile = 11;
  p.slot = 2;
  TSelState st;
  performSelTests(in, p.fn(), st);
  EXPECT_EQ(st.centreSlot, 0);
  EXPECT_EQ(st.centrePile, 11);
  EXPECT_EQ(st.untakenSlot, 2);
  in.takeAllowed = true;
  in.cursorX += 10;
  performSelTests(in, p.fn(), st);
  EXPECT_EQ(st.centreSlot, 2);
  EXPECT_EQ(st.untakenSlot, 0);
  // An unplayable hand card is not hovered but kept aside for the refusal,
  // and let go once the pointer is on a playable card.
  in = playing();
  p = Picker{};
  p.hover = 3;
  performSelTests(in, p.fn(), st);
  EXPECT_EQ(st.hover, 0);
  EXPECT_EQ(st.unplayedSlot, 3);
  p.hover = 5;
  in.cursorX += 10;
  performSelTests(in, p.fn(), st);
  EXPECT_EQ(st.hover, 5);
  EXPECT_EQ(st.unplayedSlot, 0);
  // Another seat's pile (War's, picked past 100) is kept aside the same way
  // under every operating aid: no card of the player's rises there.
  in.operatingAid = 1;
  p.hover = 126;
  in.cursorX += 10;
  performSelTests(in, p.fn(), st);
  EXPECT_EQ(st.hover, 0);
  EXPECT_EQ(st.unplayedSlot, 126);
}

TEST(CardSelection, HoverLiftsFollowThePointer) {
  TLiftInput in;
  in.takeFrom = 11;
  in.count = [](int pile) { return pile == 11 ? 7 : 10; };
  in.playable = [](int slot) { return slot != 3; };
  in.hoverLifted = [] { return std::vector<int>{4}; };
  using A = TLiftAction;
  TLiftPicks picks;
  int32_t prev = 0;

  picks.hover = 5;
  EXPECT_EQ(hoverLifts(in, picks, prev), (std::vector<A>{{A::raise, 1, 5, 0}, {A::sound, 1, 5, 15}}));
  EXPECT_EQ(prev, 5);
  // Resting: nothing more.
  EXPECT_TRUE(hoverLifts(in, picks, prev).empty());
  // The next card: the previous sinks in the same frame.
  picks.hover = 6;
  EXPECT_EQ(hoverLifts(in, picks, prev), (std::vector<A>{{A::lower, 1, 5, 0}, {A::raise, 1, 6, 0}, {A::sound, 1, 6, 15}}));
  // An unplayable card sinks the old one and raises nothing.
  picks.hover = 3;
  EXPECT_EQ(hoverLifts(in, picks, prev), (std::vector<A>{{A::lower, 1, 6, 0}}));
  // Onto the stock: its top card rises with a sound; leaving it lowers it.
  picks.hover = 0;
  prev = 0;
  picks.centrePile = 11;
  picks.centreSlot = 7;
  EXPECT_EQ(hoverLifts(in, picks, prev), (std::vector<A>{{A::sound, 11, 7, 15}, {A::raise, 11, 0, 0}}));
  picks.prevCentrePile = 11;
  picks.centrePile = 0;
  picks.centreSlot = 0;
  EXPECT_EQ(hoverLifts(in, picks, prev), (std::vector<A>{{A::lower, 11, 0, 0}}));
  // With several cards to choose, hovering raises nothing.
  picks.prevCentrePile = 0;
  in.multiSelect = true;
  picks.hover = 5;
  EXPECT_TRUE(hoverLifts(in, picks, prev).empty());
  // When the table stops asking, every hover-lifted card sinks.
  in.multiSelect = false;
  in.waitingForCard = false;
  EXPECT_EQ(hoverLifts(in, picks, prev), (std::vector<A>{{A::lower, 1, 4, 0}}));
  EXPECT_EQ(picks.hover, 0);
  EXPECT_EQ(prev, 0);
}

// Over the melds the whole meld under the pointer rises and the one it left
// sinks (only its cards still up); without the meld layout single cards do.
TEST(CardSelection, MeldsRiseAsAWholeUnderThePointer) {
  TLiftInput in;
  in.takeFrom = 12;
  in.multiSelect = true;
  in.meldLayout = true;
  // Slots 1..3 meld 4, slots 4..5 meld 21; slot 2 has already sunk.
  in.meldOf = [](int slot) { return slot <= 3 ? 4 : 21; };
  in.meldSlots = [](int meld) { return meld == 4 ? std::vector<int>{1, 2, 3} : std::vector<int>{5, 4}; };
  in.moving = [](int pile, int slot) { return pile == 12 && slot != 2; };
  using A = TLiftAction;
  int32_t prev = 0;
  struct Case {
    const char* what;
    int pile, slot, prevSlot;
    std::vector<A> lifts;
  } cases[] = {
      {"onto a meld", 12, 2, 0, {{A::raise, 12, 1, 0}, {A::raise, 12, 2, 0}, {A::raise, 12, 3, 0}, {A::sound, 12, 1, 13}}},
      {"along the same meld", 12, 3, 2, {}},
      {"to the next meld",
       12,
       4,
       3,
       {{A::lower, 12, 1, 0}, {A::lower, 12, 3, 0}, {A::raise, 12, 5, 0}, {A::raise, 12, 4, 0}, {A::sound, 12, 5, 13}}},
      {"off the melds", 0, 0, 4, {{A::lower, 12, 5, 0}, {A::lower, 12, 4, 0}}},
      {"onto the stock", 11, 0, 4, {}},
  };
  for (const Case& c : cases) {
    TLiftPicks picks;
    picks.centrePile = c.pile;
    picks.centreSlot = c.slot;
    picks.prevCentrePile = c.prevSlot ? 12 : 0;
    picks.prevCentreSlot = c.prevSlot;
    EXPECT_EQ(hoverLifts(in, picks, prev), c.lifts) << c.what;
  }
  // Without the meld layout: the single card, with its sound while it rests.
  in.meldLayout = false;
  TLiftPicks picks;
  picks.centrePile = 12;
  picks.centreSlot = 3;
  picks.prevCentreSlot = 2;
  EXPECT_EQ(hoverLifts(in, picks, prev), (std::vector<A>{{A::lower, 12, 2, 0}, {A::raise, 12, 3, 0}}));
  picks.centreSlot = 2;
  picks.prevCentreSlot = 0;
  EXPECT_EQ(hoverLifts(in, picks, prev), (std::vector<A>{{A::sound, 12, 2, 13}, {A::raise, 12, 2, 0}}));
  // Other piles to take from leave the table pile alone.
  in.takeFrom = 11;
  picks.centreSlot = 3;
  picks.prevCentreSlot = 2;
  EXPECT_TRUE(hoverLifts(in, picks, prev).empty());
}
