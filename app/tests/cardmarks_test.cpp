// Canasta in the running program without a GL context: under the meld
// question the player holds cards up the way a click toggles them; the meld
// button of the in-game dialog is open exactly for a valid meld, and pressing
// it lays the held-up cards out.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/tests/ownhome.h"
#include "app/appentry.h"
#include "app/dialogids.h"
#include "app/glapp.h"
#include "app/ingameactions.h"
#include "app/mainwindow.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "core/ai.h"
#include "core/cards.h"
#include "core/central.h"
#include "core/melds.h"
#include "core/piles.h"
#include "games/canasta/canasta.h"
#include "platform/platform.h"
#include "platform/rng.h"

namespace {

class MeldSelection : public ::testing::Test, protected TOwnWindow<> {
 protected:
  void SetUp() override { enterWindow("kt-meldselection", true); }
  void TearDown() override { leaveWindow(); }
  bool askedToMeld() const {
    return cg.gs.akspieler == 1 && cg.gs.q.question == kCanastaMeldQuestion && aStatus == asWaitCard &&
           moveCount == 0 && cg.gs.decisionPending == kDecisionAwaited;
  }
  // Plays Canasta (the computer answering for the player too) until the
  // player is asked to meld holding three natural cards of one rank that may
  // be laid; their slots come back in `meld`.
  bool playUntilMeldPossible(std::vector<int>& meld) {
    kt::seedRandom(7);
    svc.setPlayState(1);
    svc.newGame(gkCanasta, false, false);
    for (int i = 0; i < 40000; ++i) {
      if (askedToMeld()) {
        const TSpieler& p = pileAt(1);
        for (int a = 1; a <= p.count; ++a) {
          meld.clear();
          for (int b = a; b <= p.count && meld.size() < 3; ++b)
            if (pileCardAt(p, b).code.t == pileCardAt(p, a).code.t) meld.push_back(b);
          if (meld.size() < 3 || canastaIsWild(pileCardAt(p, a).code) || pileCardAt(p, a).code.t == 10) continue;
          THand sel{};
          for (int s : meld) {
            TCard c = pileCardAt(p, s).code;
            c.nr = static_cast<uint16_t>(s);
            handaddk(sel, c);
          }
          if (canastaSelectionValid(sel, 1)) return true;
        }
      }
      const TQuestionBlock& q = cg.gs.q;
      if (cg.gs.akspieler == 1 && aStatus == asWaitCard && moveCount == 0 &&
          (q.answerAllowed || q.multiSelect || q.takeAllowed || q.playAllowed))
        randommove(true);
      frame();
    }
    return false;
  }
  // What a click on a hand card does while several cards are chosen.
  void toggle(int slot) {
    svc.startflip(1, slot, svc.cardLifted(1, slot) ? 1 : 0);
    svc.afterSelectionToggle(gkCanasta);
  }
  int32_t meldButton() const { return answerButtons(cg.gs.q.optionCount).front(); }
  bool meldButtonOpen() const { return app->element(ingameDlg, meldButton()).enabled; }
};

TEST_F(MeldSelection, TheMeldButtonOpensForAValidMeldAndLaysIt) {
  std::vector<int> meld;
  ASSERT_TRUE(playUntilMeldPossible(meld));
  ASSERT_TRUE(app->dialog(ingameDlg).shown);
  EXPECT_FALSE(meldButtonOpen()) << "nothing held up yet";

  toggle(meld[0]);
  toggle(meld[1]);
  EXPECT_FALSE(meldButtonOpen()) << "two cards are no meld";
  EXPECT_EQ(cg.gs.q.bl.selhand.anz, 2) << "the selection follows every toggle";

  toggle(meld[2]);
  ASSERT_TRUE(meldButtonOpen()) << svc.cardLifted(1, meld[2]) << " " << int(pileCardAt(pileAt(1), meld[2]).anim.animKind)
                                << " sel " << cg.gs.q.bl.selhand.anz << " q " << cg.gs.q.question;
  EXPECT_EQ(cg.gs.q.bl.selhand.anz, 3);

  // A card of another rank spoils the meld; putting it back mends it.
  int other = 1;
  while (other <= pileAt(1).count && (pileCardAt(pileAt(1), other).code.t == pileCardAt(pileAt(1), meld[0]).code.t ||
                                      canastaIsWild(pileCardAt(pileAt(1), other).code)))
    ++other;
  ASSERT_LE(other, pileAt(1).count);
  toggle(other);
  EXPECT_FALSE(meldButtonOpen()) << "four cards of two ranks";
  toggle(other);
  ASSERT_TRUE(meldButtonOpen()) << "the odd card is put back";
  EXPECT_EQ(cg.gs.q.bl.selhand.anz, 3);

  const int melds = k12.ownCount, hand = pileAt(1).count;
  clickAsMouse(*app, ingameDlg, meldButton());
  for (int i = 0; i < 200 && !askedToMeld(); ++i) frame();
  EXPECT_EQ(k12.ownCount, melds + 1) << "the held-up cards were laid out";
  EXPECT_EQ(pileAt(1).count, hand - 3);
}

}  // namespace
