// The fanned hands of the games the player plays a card from on the
// smallest window and a wide one, when a card is asked for: each hand card is
// found by the pointer where the eye sees it, and a click reaches it there
// past the answer buttons. The part of a card the eye sees is measured in the
// drawn picture (the table drawn with and without the card) where the card is
// the nearest hand card; the window's picker is asked at each of those
// pixels. Old Maid's player draws from a neighbour's hand: that hand is
// measured. Kept as screenshots/handpick_<game>_<w>x<h>.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogids.h"
#include "app/scenelink.h"
#include "app/tests/cardoutline.h"
#include "app/tests/kindname.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "framework/msgbox.h"
#include "games/blackjack/bjstake.h"
#include "games/blackjack/blackjack.h"
#include "games/schwimmen/schwimmen.h"
#include "table/picking.h"
#include "table/picknames.h"
#include "table/tablehooks.h"

namespace {

// A card the eye sees less of than this many pixels is a stack's edge, not a
// place anyone points at.
constexpr int kLeastSeen = 40;

struct SeenCard {
  int seen = 0;       // pixels of it the eye sees
  int picked = 0;     // of those, where the picker finds this card
  int reachable = 0;  // of those, where no answer button takes the click
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;  // the box of the pixels seen but not picked
};

// The seat whose hand the player picks a card of: his own, or in Old Maid
// the neighbour he draws from (the next seat holding cards if that one is out).
int pickedSeat(int kind) {
  if (kind != gkOldMaid) return 1;
  const TGameModule* m = gameModule(gkOldMaid);
  int from = m && m->oldmaidDrawFrom ? m->oldmaidDrawFrom() : 0;
  for (int s = 2; s <= playerCount && (from < 2 || pileAt(from).count == 0); ++s) from = s;
  return from;
}

class HandPick : public ::testing::TestWithParam<int> {};

TEST_P(HandPick, EveryHandCardIsFoundWhereItShows) {
  const int kind = GetParam();
  const std::string name(gameInternalName(kind));
  const InstantFlights instant;
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const std::string at = name + " " + std::to_string(w) + "x" + std::to_string(h);
    s.app->mouseX = s.app->mouseY = -1000;  // no card raised under a pointer
    int settled = 0, hidden = 0, dealt = 0, seat = 1;
    bool want = false, done = false;
    kt::Image shot;
    std::vector<Quad> quads;
    std::vector<SeenCard> cards;
    std::vector<InkBox> buttons;
    std::unique_ptr<TCpuPickScene> scene;
    TPickChoice choice;
    TCard kept{};
    const auto inner = s.app->eventHandler;
    s.app->eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
      inner(e, handled);
      if (e.x != evFrame || !want || done) return;
      glFinish();
      glReadBuffer(GL_BACK);
      const kt::Image now = kt::readFramebuffer(s.app->drawWidth, s.app->drawHeight);
      TSpieler& hand = pileAt(seat);
      if (shot.width == 0) {
        shot = now;
        dealt = hand.count;
        const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
        scene = std::make_unique<TCpuPickScene>(env, w, h);
        choice = pickChoiceFor(env, false);
        for (int i = 1; i <= hand.count; ++i) quads.push_back(drawnQuad(env, seat, i, w, h));
        cards.assign(quads.size(), {});
        buttons = answerButtonBoxes(s.model(), w, h);
      } else {
        pileCardAt(hand, hidden).code = kept;
        SeenCard& c = cards[size_t(hidden - 1)];
        // A changed pixel is the card seen there when the card is the nearest
        // hand card the pixel's ray meets; elsewhere it is the card's shadow
        // on a nearer card, or its rim beside the sheet.
        forChangedPixels(shot, now, quads[size_t(hidden - 1)], [&](int x, int y) {
          const std::vector<TPickHit> hits = scene->hitsAt(x, y);
          const TPickHit* nearest = nullptr;
          for (const TPickHit& hit : hits)
            if (hit.name / 100 == seat && (!nearest || hit.minDepth < nearest->minDepth)) nearest = &hit;
          if (!nearest || nearest->name != cardPickName(seat, hidden)) return;
          ++c.seen;
          if (choosePickName(hits, choice) == cardPickName(seat, hidden)) {
            ++c.picked;
            const bool under = std::any_of(buttons.begin(), buttons.end(), [&](const InkBox& b) {
              return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
            });
            c.reachable += !under;
          } else {
            c.x0 = std::min(c.x0, x), c.y0 = std::min(c.y0, y), c.x1 = std::max(c.x1, x), c.y1 = std::max(c.y1, y);
          }
        });
      }
      // A hand that changed meanwhile is measured again.
      if (hand.count != dealt) {
        shot = {}, quads.clear(), cards.clear(), hidden = 0;
        return;
      }
      if (hidden < hand.count) {
        kept = pileCardAt(hand, ++hidden).code;
        pileCardAt(hand, hidden).code.t = 0;
      } else {
        done = true;
      }
    };
    // A deal may end before the player is ever asked (a computer seat holds
    // 31 at once in Schwimmen): its result box and score list are passed on
    // to the next deal.
    s.app->dialogs.boxes.responder = [](const TFXLMessageRequest& r) { return r.kind == 4 ? 7 : 1; };
    s.play(kind, 0, [&] {
      if (done) return true;
      if (want) return false;
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
      // The player asked for a card of the hand, the table at rest.
      const bool asked = cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest();
      seat = pickedSeat(kind);
      // Schnapsen and Sechsundsechzig offer their answers ("Talon sperren",
      // "Trumpf tauschen") beside the hand only to the leading seat: until
      // then the player's cards are played for him.
      const bool answersAtLead = kind == gkSchnapsen || kind == gkSechsundsechzig;
      if (asked && cg.gs.q.playAllowed && answersAtLead && answerButtonBoxes(s.model(), w, h).empty() &&
          pileAt(1).count > 0) {
        settled = 0;
        cg.runComputerMove();
        return false;
      }
      if (asked && cg.gs.q.playAllowed && seat >= 1 && pileAt(seat).count > 0) return want = ++settled > 8, false;
      settled = 0;
      if (!asked) return false;
      // Bids and stakes are answered on to the play; Schwimmen's dealer keeps
      // his hand (new cards would be taken from the table, not answered).
      if (cg.gs.q.question == kBjQuestionStake) cg.answerEntry(1, blackjackStakeAmount(bjState().stake));
      else if (cg.gs.q.question == kSchwimmenDealerQuestion) cg.answerEntry(2, 0);
      else if (cg.gs.q.optionCount >= 1) cg.answerEntry(1, 0);
      return false;
    }, 6000);
    s.app->eventHandler = inner;
    ASSERT_TRUE(done) << at << ": the player was never asked for a card at rest";
    s.frame = shot;
    s.save("handpick_" + name);
    int measured = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
      const SeenCard& c = cards[i];
      if (c.seen < kLeastSeen) continue;
      ++measured;
      // A pointer anywhere on what the eye sees of a card finds that card;
      // the card's drawn rim may stand a pixel outside the picked sheet.
      EXPECT_GE(c.picked, c.seen * 9 / 10)
          << at << ": hand card " << i + 1 << " shows " << c.seen << " pixels, the pointer finds it on " << c.picked
          << " (not in " << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1 << ")";
      // A card that shows can be clicked somewhere past the answer buttons.
      EXPECT_GE(c.reachable, kLeastSeen) << at << ": hand card " << i + 1 << " shows " << c.seen
                                         << " pixels, a click reaches it on " << c.reachable << " past "
                                         << buttons.size() << " answer buttons";
    }
    EXPECT_GT(measured, 0) << at << ": no hand card shows";
    if (kind == gkSchnapsen || kind == gkSechsundsechzig) {
      EXPECT_FALSE(buttons.empty()) << at << ": measured with no answer button shown beside the hand";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, HandPick,
                         ::testing::Values(gkTolb, gkMauMau, gkRomme, gkCanasta, gkDoppelkopf, gkSchafkopf,
                                           gkSchnapsen, gkSechsundsechzig, gkJass, gkHearts, gkGinRummy, gkWar,
                                           gkGoFish, gkOldMaid, gkSchwimmen),
                         kindName);

}  // namespace
