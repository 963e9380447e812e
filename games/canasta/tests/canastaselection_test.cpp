// The player's held-up cards under the meld question: the meld button is open
// exactly for a meld the game would accept, the restart button only after
// something was laid this turn, and the held-up cards become the selection
// the meld answer lays out.
#include <map>

#include "core/coreservices.h"
#include "core/gamemodule.h"
#include "games/canasta/tests/canastafixture.h"

namespace {

using namespace canastatest;

class CanastaSelection : public CanastaTest {
 protected:
  void SetUp() override {
    CanastaTest::SetUp();
    coreServices().shell.enableAnswer = [this](int answer, bool on) { enabled[answer] = on; };
    cg.setSeatKind(1, skLocal);
    put(1, "CK SK HK D5 D9 C7 H2");
    for (int slot = 1; slot <= kPileCapacity; ++slot) pileCardAt(pileAt(1), slot).anim = TCardAnim{};
    cg.askHuman(kCanastaMeldQuestion);
  }
  static void holdUp(std::initializer_list<int> slots) {
    for (int slot : slots) {
      TCardAnim& a = pileCardAt(pileAt(1), slot).anim;
      a.moving = 1;
      a.animKind = 0;
    }
  }
  static void toggled() { gameModule(gkCanasta)->questions.canastaUpdateSelection(); }
  std::map<int, bool> enabled;
};

TEST_F(CanastaSelection, TheMeldButtonFollowsTheHeldUpCards) {
  struct Case {
    std::vector<int> slots;
    bool meld;
  } cases[] = {
      {{1, 2, 3}, true},      // three kings
      {{1, 2, 7}, true},      // two kings and a two
      {{1, 2}, false},        // too few
      {{1, 2, 4}, false},     // a five among the kings
      {{}, false},            // nothing held up
      {{1, 2, 3, 4, 5, 6, 7}, false},  // nothing left to discard
  };
  for (const Case& c : cases) {
    for (int slot = 1; slot <= pileAt(1).count; ++slot) pileCardAt(pileAt(1), slot).anim.moving = 0;
    for (int slot : c.slots) holdUp({slot});
    enabled.clear();
    toggled();
    EXPECT_EQ(enabled[1], c.meld) << c.slots.size() << " cards";
    EXPECT_FALSE(enabled[2]) << "nothing laid this turn yet";
    EXPECT_EQ(int(cg.gs.q.bl.selhand.anz), int(c.slots.size()));
  }
  st().historyCount = 2;
  toggled();
  EXPECT_TRUE(enabled[2]);
}

TEST_F(CanastaSelection, TheSubmittedSelectionIsWhatTheMeldAnswerLays) {
  holdUp({3, 1, 2});
  // A card flying elsewhere is not held up.
  pileCardAt(pileAt(1), 5).anim.moving = 1;
  pileCardAt(pileAt(1), 5).anim.animKind = 1;
  toggled();
  EXPECT_EQ(cardtest::text(cg.gs.q.bl.selhand, true), "CK#1 SK#2 HK#3");
  ASSERT_TRUE(enabled[1]);
  EXPECT_EQ(cardtest::text(st().selhand, true), "CK#1 SK#2 HK#3");
  EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited) << "a selection does not answer";
  ASSERT_TRUE(cg.answerEntry(1));
  EXPECT_EQ(cg.gs.getBlender.kind, dkAnswer);
  EXPECT_EQ(cg.gs.getBlender.res_ii, kCanastaAnswerMeld);
  EXPECT_EQ(cardtest::text(cg.gs.q.bl.selhand, true), "CK#1 SK#2 HK#3");
}

TEST_F(CanastaSelection, OnlyTheLocalPlayerOnTurnIsFollowed) {
  holdUp({1, 2, 3});
  cg.gs.akspieler = 2;
  toggled();
  EXPECT_TRUE(enabled.empty());
  EXPECT_EQ(cg.gs.q.bl.selhand.anz, 0);
  cg.gs.akspieler = 1;
  cg.setSeatKind(1, skComputer);
  toggled();
  EXPECT_TRUE(enabled.empty());
  EXPECT_EQ(cg.gs.q.bl.selhand.anz, 0);
}

}  // namespace
