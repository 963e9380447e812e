// Blackjack's hands as the player sees them while a round ends: a hand
// waiting to be gathered lies as it lay until its cards really fly. Kept as
// screenshots/blackjackhands_<w>x<h>.png with the waiting cards outlined in
// red.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/ingameactions.h"
#include "app/scenelink.h"
#include "app/tablelabels.h"
#include "app/tests/cardoutline.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "framework/dialogrender.h"
#include "games/blackjack/blackjack.h"
#include "platform/screenshot.h"
#include "table/carddraw.h"
#include "table/chipdraw.h"
#include "core/chips.h"
#include "table/movequeue.h"

namespace {

const std::pair<int, int> kSizes[] = {{640, 480}, {1920, 1080}};

// The sheet of the card at `slot` of `pile` that turns to the eye: its
// outline, which side it is and its picture.
struct SeenSheet {
  bool found = false, backside = false;
  int32_t texture = 0;
  Quad quad;
};

SeenSheet seenSheet(const TSceneEnv& env, int pile, int slot, int w, int h) {
  TPassState ps;
  ps.drawPass = dpNormal;
  TDrawList list;
  drawpiles(env, ps, pile, list);
  SeenSheet s;
  for (const TCardDraw& d : list.cards) {
    if (d.pile != pile || d.slot != slot || d.pass != dpNormal || !sheetFacesEye(d)) continue;
    s.found = true;
    s.backside = d.backside;
    s.texture = d.texture;
    const float cw = d.state.width / 497, ch = d.state.height / 497;
    const float u[4] = {0, cw, cw, 0}, v[4] = {0, 0, ch, ch};
    for (int k = 0; k < 4; ++k) {
      float wx = 0, wy = 0, depth = 0;
      projectToWindow(sceneProjection(env), d.model, u[k], v[k], 0, w, h, wx, wy, depth);
      s.quad.x[k] = wx, s.quad.y[k] = float(h) - wy;
    }
  }
  return s;
}

void outline(kt::Image& img, const Quad& q) {
  for (int k = 0; k < 4; ++k) {
    const int j = (k + 1) % 4;
    const int steps = int(std::hypot(q.x[j] - q.x[k], q.y[j] - q.y[k])) + 1;
    for (int n = 0; n <= steps; ++n) {
      const int x = int(q.x[k] + (q.x[j] - q.x[k]) * float(n) / float(steps));
      const int y = int(q.y[k] + (q.y[j] - q.y[k]) * float(n) / float(steps));
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
      p[0] = 255, p[1] = p[2] = 0;
    }
  }
}

}  // namespace

// Once a round is decided the hands go under the shoe one after the other,
// each card after its start delay. Until its flight starts a card lies as it
// lay, its face up where it was up: the waiting cards were drawn in the
// pose of their flight's start, lifted and turned over at their places.
TEST(BlackjackHands, AHandWaitingToBeGatheredLiesAsItLay) {
  for (auto [w, h] : kSizes) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;
    // The deal and the players' turns fly at once; the round's end at its
    // own pace, so that the gathered hands wait their start delays.
    const InstantFlights instant;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(at);
    const bool own = s.play(gkBlackjack, 0,
           [&] {
             if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
             if (cg.gs.akspieler == 1 && aStatus != 0) randommove(true);
             tableLink().instantFlights = !(cg.gs.phase == 4 && (cg.gs.stepState >= 10 || cg.gs.subPhase == 6));
             // A seat's cards queued for the shoe whose flights have not started.
             const auto waitingCards = [] {
               std::vector<std::pair<int, int>> out;
               for (int p = 1; p <= playerCount; ++p)
                 for (int i = 1; i <= pileAt(p).count; ++i) {
                   const TCardAnim& a = pileCardAt(pileAt(p), i).anim;
                   if (a.moving && a.toPile == 11 && !a.started && a.startDelay > 0 && a.progress == 0)
                     out.emplace_back(p, i);
                 }
               return out;
             };
             const std::vector<std::pair<int, int>> waiting = waitingCards();
             if (waiting.empty()) return false;
             const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
             std::vector<Quad> drawn;
             for (auto [p, i] : waiting) {
               SCOPED_TRACE("seat " + std::to_string(p) + " card " + std::to_string(i));
               const SeenSheet queued = seenSheet(env, p, i, w, h);
               TCardAnim& a = pileCardAt(pileAt(p), i).anim;
               const TCardAnim kept = a;
               a.moving = 0;
               const SeenSheet lying = seenSheet(env, p, i, w, h);
               a = kept;
               EXPECT_TRUE(queued.found && lying.found) << "the card is not drawn";
               if (!queued.found || !lying.found) continue;
               drawn.push_back(queued.quad);
               EXPECT_EQ(queued.backside, lying.backside) << "the waiting card shows its other side";
               if (!lying.backside) {
                 EXPECT_EQ(queued.texture, lying.texture) << "the waiting card shows another picture";
               }
               for (int k = 0; k < 4; ++k)
                 EXPECT_TRUE(std::abs(queued.quad.x[k] - lying.quad.x[k]) < 1.5f &&
                             std::abs(queued.quad.y[k] - lying.quad.y[k]) < 1.5f)
                     << "corner " << k << " of the waiting card lies at (" << queued.quad.x[k] << ", "
                     << queued.quad.y[k] << "), not at (" << lying.quad.x[k] << ", " << lying.quad.y[k] << ")";
             }
             // The player's own hand is the one he looks at most closely: the
             // round is kept once it has waited.
             if (waiting.front().first != 1) return false;
             kt::Image shot = s.tableFrame(true);
             for (const Quad& q : drawn) outline(shot, q);
             EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("blackjackhands_" + at + ".png"), shot));
             return true;
           },
           20000);
    EXPECT_TRUE(own) << "the player's hand never waited to be gathered";
  }
}

// In "17 und 4" each seat's second card lies face down until its hand is
// shown. Once turned up it rests face up, the player's own and the side
// seats' alike, also while the hand waits to be gathered under its outcome:
// the turned cards came to rest with their backs still up.
TEST(BlackjackHands, TurnedCardsShowTheirFacesAtTheResults) {
  for (auto [w, h] : kSizes) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    s.app->mouseX = s.app->mouseY = -1000;
    const InstantFlights instant;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(at);
    int others = 0;
    const bool own = s.play(gkSiebzehnUndVier, 0,
           [&] {
             if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
             if (cg.gs.akspieler == 1 && aStatus != 0) randommove(true);
             // The hands lie a while under their outcomes at the results.
             tableLink().instantFlights = !(cg.gs.phase == 4 && (cg.gs.stepState >= 10 || cg.gs.subPhase == 6));
             const auto lying = [](int p) {
               const TCardAnim& a = pileCardAt(pileAt(p), 2).anim;
               return !a.moving || (a.toPile == 11 && !a.started);
             };
             const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
             for (int p = 1; p <= playerCount; ++p) {
               if (pileAt(p).count < 2 || !bjState().revealedAt(p, 2) || !lying(p)) continue;
               SCOPED_TRACE("seat " + std::to_string(p));
               const SeenSheet seen = seenSheet(env, p, 2, w, h);
               EXPECT_TRUE(seen.found && !seen.backside) << "the turned card shows its back";
               if (seen.found && !seen.backside) {
                 EXPECT_NE(seen.texture, sceneTextures().hiddenFace);
               }
               if (p != 1) ++others;
             }
             // The player's hand under its outcome, kept once a side seat's
             // turned card was seen too.
             if (!(pileAt(1).count >= 2 && bjState().revealedAt(1, 2) && bjState().seat(1).status == 2 &&
                   lying(1) && others > 0))
               return false;
             EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("blackjackturned_" + at + ".png"), s.tableFrame(true)));
             return true;
           },
           20000);
    EXPECT_TRUE(own) << "the player's turned card never lay under his outcome";
  }
}

namespace {

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void add(float x, float y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
  bool meets(const Box& o, float inset) const {
    return x0 + inset < o.x1 && o.x0 + inset < x1 && y0 + inset < o.y1 && o.y0 + inset < y1;
  }
  std::string str() const {
    return "(" + std::to_string(int(x0)) + "," + std::to_string(int(y0)) + ")-(" + std::to_string(int(x1)) + "," +
           std::to_string(int(y1)) + ")";
  }
};

// The window box of every drawn chip, y from the top, with its owner.
std::vector<std::pair<int, Box>> chipBoxes(const TSceneEnv& env, int w, int h) {
  TChipDrawList list;
  buildChipDrawList(env, dpNormal, list);
  const TMat4 projection = sceneProjection(env);
  std::vector<std::pair<int, Box>> out;
  for (const TChipDraw& d : list.chips) {
    Box b;
    bool seen = true;
    for (float z : {0.0f, d.thickness})
      for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 3.14159265f / 4;
        float wx = 0, wy = 0, depth = 0;
        seen = seen && projectToWindow(projection, d.model, d.radius * std::cos(a), d.radius * std::sin(a), z, w, h,
                                       wx, wy, depth);
        b.add(wx, float(h) - wy);
      }
    if (seen) out.emplace_back(d.owner, b);
  }
  return out;
}

Box quadBox(const Quad& q) {
  Box b;
  for (int k = 0; k < 4; ++k) b.add(q.x[k], q.y[k]);
  return b;
}

// The window's own buttons down its right edge (the names button, the
// menu's), y from the top.
std::vector<Box> barButtons(ShellScreen& s) {
  std::vector<Box> out;
  const TFXLDialog& bar = s.model().dialog(ingameBarDlg);
  if (!bar.shown) return out;
  for (int e = 1; e <= bar.elementCount; ++e) {
    const TFXLElement& el = bar.el(e);
    if (!el.visible || el.width <= 0 || el.height <= 0) continue;
    Box b;
    b.add(s.px(bar.x + el.x), s.py(bar.y + el.y)), b.add(s.px(bar.x + el.x + el.width), s.py(bar.y + el.y + el.height));
    out.push_back(b);
  }
  return out;
}

// Every side seat's card lies inside the window, off the window's buttons,
// and no stake chip lies on one.
void expectHandsClear(ShellScreen& s, int w, int h) {
  const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
  const auto chips = chipBoxes(env, w, h);
  const std::vector<Box> buttons = barButtons(s);
  for (int p = 2; p <= playerCount; ++p)
    for (int i = 1; i <= pileAt(p).count; ++i) {
      const Quad q = drawnQuad(env, p, i, w, h);
      if (q.empty()) continue;
      const Box c = quadBox(q);
      const std::string card = "card " + std::to_string(i) + " of seat " + std::to_string(p) + " (" +
                               std::to_string(pileAt(p).count) + " cards) at " + c.str();
      EXPECT_TRUE(c.x0 >= 0 && c.y0 >= 0 && c.x1 <= float(w) && c.y1 <= float(h)) << card << " leaves the window";
      for (const Box& b : buttons)
        EXPECT_EQ(pixelsUnder(InkBox{int(b.x0), int(b.y0), int(b.x1), int(b.y1)}, q), 0)
            << card << " lies under the window's button at " << b.str();
      for (const auto& [owner, chip] : chips)
        if (owner > 8) {
          EXPECT_FALSE(q.inside((chip.x0 + chip.x1) / 2, (chip.y0 + chip.y1) / 2))
              << "a stake chip at " << chip.str() << " lies on " << card;
        }
    }
}

}  // namespace

// The chips at the table while the player draws: his own money and his stake
// stand beside his hand, never on a card he drew (the third card lay under
// his stacks, in "17 und 4" and Blackjack alike), and every seat's stake
// stands inside the window. So does every seat's hand, clear of the window's
// buttons: at 640 x 480 the left seat's cards were cut at the window's edge
// and the right seat's ran under the names button and out of the window.
// Kept as screenshots/blackjackchips_<game>_<w>x<h>.png, and each side seat
// with three cards as screenshots/blackjackseat<seat>_<game>_<w>x<h>.png.
TEST(BlackjackHands, ChipsAndHandsStandClearAndInsideTheWindow) {
  for (const int kind : {int(gkSiebzehnUndVier), int(gkBlackjack)})
    for (auto [w, h] : kSizes) {
      ShellScreen s(w, h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok());
      s.drawEveryFrame();
      s.app->mouseX = s.app->mouseY = -1000;
      const InstantFlights instant;
      const std::string at = std::string(kind == gkBlackjack ? "blackjack_" : "siebzehnundvier_") +
                             std::to_string(w) + "x" + std::to_string(h);
      SCOPED_TRACE(at);
      int looked = 0, waited = 0, leftBets = 0, rested = 0;
      std::vector<int> seenCounts;
      std::set<int> drewThree;
      const bool ran = s.play(kind, 0,
             [&] {
               // Every side seat is seen with a third card too: its hand then
               // reaches furthest out.
               if (looked >= 3 && leftBets > 0 && int(drewThree.size()) == playerCount - 2) return true;
               if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
               // The seats' hands, each time they have grown and come to rest.
               rested = tableAtRest() ? rested + 1 : 0;
               std::vector<int> counts;
               for (int p = 1; p <= playerCount; ++p) counts.push_back(pileAt(p).count);
               if (rested >= 5 && counts != seenCounts) {
                 seenCounts = counts;
                 for (int p = 2; p <= playerCount; ++p)
                   if (p != bjDealerSeat() && pileAt(p).count >= 3 && drewThree.insert(p).second) {
                     EXPECT_TRUE(kt::writePng(
                         kt::screenshotDir() / ("blackjackseat" + std::to_string(p) + "_" + at + ".png"),
                         s.tableFrame(true)));
                   }
                 expectHandsClear(s, w, h);
               }
               if (!(cg.gs.akspieler == 1 && aStatus != 0 && cg.gs.q.answerAllowed && moveCount == 0)) {
                 waited = 0;
                 return false;
               }
               // A few frames at rest, so that every chip has landed.
               if (++waited < 5) return false;
               waited = 0;
               const int q = cg.gs.q.question;
               if (q != 107 && q != 109) {
                 randommove(true);
                 return false;
               }
               const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
               const auto chips = chipBoxes(env, w, h);
               for (const auto& [owner, b] : chips) {
                 if (owner <= 8) continue;
                 leftBets += owner == betBoxOwner(2);
                 EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= float(w) && b.y1 <= float(h))
                     << "seat " << owner - 8 << "'s stake chip at " << b.str() << " leaves the window";
               }
               for (int i = 1; i <= pileAt(1).count; ++i) {
                 const SeenSheet card = seenSheet(env, 1, i, w, h);
                 if (!card.found) continue;
                 for (const auto& [owner, b] : chips)
                   if (owner == 1 || owner == betBoxOwner(1)) {
                     EXPECT_FALSE(quadBox(card.quad).meets(b, 2))
                         << (owner == 1 ? "a chip of the player's money" : "a chip of his stake") << " at " << b.str()
                         << " lies on his card " << i << " at " << quadBox(card.quad).str();
                   }
               }
               if (pileAt(1).count < 3) {
                 cg.applyDecision(dkAnswer, 0, 75);
                 return false;
               }
               if (looked++ == 0) {
                 EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("blackjackchips_" + at + ".png"), s.tableFrame(true)));
               }
               cg.applyDecision(dkAnswer, 0, 37);
               return false;
             },
             20000);
      EXPECT_TRUE(ran) << "the player never held three cards with the left seat's stake on the table (" << looked
                       << ", " << leftBets << "), or only " << drewThree.size() << " side seats drew a third card";
    }
}

// The bank's plate ("Die Bank hat 19 Punkte") stands tilted behind the
// dealer's cards, where the bank's chip rack stands too: it lay on the
// rack's columns. It stands clear of the rack and of the dealer's cards, in
// "17 und 4" and Blackjack alike. Kept as
// screenshots/blackjackbank_<game>_<w>x<h>.png.
TEST(BlackjackHands, TheBanksPlateStandsClearOfTheRackAndTheCards) {
  for (const int kind : {int(gkSiebzehnUndVier), int(gkBlackjack)})
    for (auto [w, h] : kSizes) {
      ShellScreen s(w, h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok());
      s.drawEveryFrame();
      s.app->mouseX = s.app->mouseY = -1000;
      const InstantFlights instant;
      const std::string at = std::string(kind == gkBlackjack ? "blackjack_" : "siebzehnundvier_") +
                             std::to_string(w) + "x" + std::to_string(h);
      SCOPED_TRACE(at);
      int looked = 0;
      const bool ran = s.play(kind, 0,
             [&] {
               if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
               if (cg.gs.akspieler == 1 && aStatus != 0) randommove(true);
               const int dealer = bjDealerSeat();
               const auto& plates = drawnSeatPlates(dealer);
               if (plates.empty() || pileAt(dealer).count < 2 || moveCount != 0) return false;
               const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
               Box rack;
               for (const auto& [owner, b] : chipBoxes(env, w, h))
                 if (owner == kChipBank) rack.add(b.x0, b.y0), rack.add(b.x1, b.y1);
               for (const TPlateBox& p : plates) {
                 Box plate;
                 plate.add(float(p.x0), float(p.y0)), plate.add(float(p.x1), float(p.y1));
                 EXPECT_FALSE(plate.meets(rack, 1)) << "the bank's plate at " << plate.str() << " lies on its rack at "
                                                    << rack.str();
                 for (int i = 1; i <= pileAt(dealer).count; ++i) {
                   const SeenSheet card = seenSheet(env, dealer, i, w, h);
                   if (!card.found) continue;
                   EXPECT_FALSE(plate.meets(quadBox(card.quad), 1))
                       << "the bank's plate at " << plate.str() << " lies on its card " << i << " at "
                       << quadBox(card.quad).str();
                 }
               }
               if (looked++ == 0) {
                 EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("blackjackbank_" + at + ".png"), s.tableFrame(true)));
               }
               return looked >= 20;
             },
             20000);
      EXPECT_TRUE(ran) << "the bank's plate was seen over its cards only " << looked << " times";
    }
}

// "17 und 4" asks "Karte" / "Keine Karte" with a side seat's stake and the
// player's own chips on the cloth: the row stands by the hand, reaching down
// beside its cards rather than climbing over them, and lies on none of them;
// the points line over it stands by the hand too. The row stood above the
// hand between the stakes, and the points line far right of the cards.
// Kept as screenshots/blackjackrow_<game>_<w>x<h>.png.
TEST(BlackjackHands, TheAnswerRowAndThePointsStandByTheHand) {
  for (const int kind : {int(gkSiebzehnUndVier)})
    for (auto [w, h] : kSizes) {
      ShellScreen s(w, h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok());
      s.drawEveryFrame();
      // The same deals and the same frames each run, however fast frames come.
      s.stepClock();
      s.app->mouseX = s.app->mouseY = -1000;
      const InstantFlights instant;
      const std::string at = std::string(kind == gkBlackjack ? "blackjack_" : "siebzehnundvier_") +
                             std::to_string(w) + "x" + std::to_string(h);
      SCOPED_TRACE(at);
      int looked = 0, waited = 0;
      const bool ran = s.play(kind, 0,
             [&] {
               if (looked >= 4) return true;
               if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
               if (!(cg.gs.akspieler == 1 && aStatus != 0 && cg.gs.q.answerAllowed && moveCount == 0)) {
                 waited = 0;
                 return false;
               }
               if (++waited < 5) return false;
               waited = 0;
               if (cg.gs.q.question != kBjQuestionPlay || answerButtonBoxes(s.model(), w, h).empty()) {
                 randommove(true);
                 return false;
               }
               const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
               bool sideStake = false, ownChips = false;
               for (const auto& [owner, b] : chipBoxes(env, w, h)) {
                 ownChips = ownChips || owner == 1;
                 for (int p = 2; p <= playerCount; ++p) sideStake = sideStake || (p != bjDealerSeat() && owner == betBoxOwner(p));
               }
               if (!sideStake || !ownChips) {
                 cg.applyDecision(dkAnswer, 0, 37);
                 return false;
               }
               Box hand;
               std::vector<Box> cards;
               for (int i = 1; i <= pileAt(1).count; ++i) {
                 const SeenSheet card = seenSheet(env, 1, i, w, h);
                 if (!card.found) continue;
                 cards.push_back(quadBox(card.quad));
                 hand.add(cards.back().x0, cards.back().y0), hand.add(cards.back().x1, cards.back().y1);
               }
               Box row;
               for (const InkBox& b : answerButtonBoxes(s.model(), w, h)) {
                 Box button;
                 button.add(float(b.x0), float(b.y0)), button.add(float(b.x1), float(b.y1));
                 row.add(button.x0, button.y0), row.add(button.x1, button.y1);
                 for (const Box& c : cards)
                   EXPECT_FALSE(button.meets(c, 1)) << "the answer at " << button.str() << " lies on a card at " << c.str();
               }
               EXPECT_GT(row.y1, hand.y0) << "the row at " << row.str() << " stands above the hand at " << hand.str();
               const TFXLDialogRenderer::TPlateArea a = s.app->graphics->renderer->plateArea(ingameDlg, answerTextId);
               // Held to the hand on either side of it: over a row left of
               // the hand the line stood over the row's middle.
               if (s.model().element(ingameDlg, answerTextId).visible && a.x0 < a.x1) {
                 Box line;
                 line.add(float(s.px(a.x0)), float(s.py(a.y0))), line.add(float(s.px(a.x1)), float(s.py(a.y1)));
                 // By the hand: over the row's end next to the cards, no
                 // further from them than the row.
                 const auto apart = [&hand](const Box& b) {
                   return std::max({0.0f, b.x0 - hand.x1, hand.x0 - b.x1});
                 };
                 EXPECT_LE(apart(line), apart(row) + 0.02f * float(w))
                     << "the points line at " << line.str() << " stands away from the hand at " << hand.str()
                     << ", its row at " << row.str();
               }
               if (looked++ == 0) {
                 EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("blackjackrow_" + at + ".png"), s.tableFrame(true)));
               }
               cg.applyDecision(dkAnswer, 0, pileAt(1).count < 3 ? 75 : 37);
               return false;
             },
             20000);
      EXPECT_TRUE(ran) << "the player was asked with a side seat's stake and his own chips on the table only " << looked
                       << " times";
    }
}

// The dealer deals himself one card open and one hidden, and the player is
// told to decide by the card he shows: it lies in plain sight beside the
// hidden one, not under it (only its index showed beside the hidden card's
// back). Every card of his row stays inside the window, off the shoe and off
// the bank's rack, as his hand grows too. Kept as
// screenshots/blackjackdealer_<w>x<h>.png.
TEST(BlackjackHands, TheDealersOpenCardLiesInSightBesideHisHiddenOne) {
  for (auto [w, h] : kSizes) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok());
    s.drawEveryFrame();
    s.stepClock();
    s.app->mouseX = s.app->mouseY = -1000;
    const InstantFlights instant;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(at);
    int asked = 0, rested = 0, grown = 0;
    int seenCount = 0;
    // The dealer's row inside the window and clear of the shoe and the rack.
    const auto rowClear = [&](const TSceneEnv& env, int dealer) {
      const Quad shoe = drawnQuad(env, 11, pileAt(11).count, w, h);
      Box rack;
      for (const auto& [owner, b] : chipBoxes(env, w, h))
        if (owner == kChipBank) rack.add(b.x0, b.y0), rack.add(b.x1, b.y1);
      for (int i = 1; i <= pileAt(dealer).count; ++i) {
        const Quad q = drawnQuad(env, dealer, i, w, h);
        if (q.empty()) continue;
        const Box c = quadBox(q);
        const std::string card = "the dealer's card " + std::to_string(i) + " of " +
                                 std::to_string(pileAt(dealer).count) + " at " + c.str();
        EXPECT_TRUE(c.x0 >= 0 && c.y0 >= 0 && c.x1 <= float(w) && c.y1 <= float(h)) << card << " leaves the window";
        if (!shoe.empty()) {
          EXPECT_FALSE(c.meets(quadBox(shoe), 1)) << card << " lies on the shoe at " << quadBox(shoe).str();
        }
        EXPECT_FALSE(c.meets(rack, 1)) << card << " lies on the bank's rack at " << rack.str();
      }
    };
    const bool ran = s.play(gkBlackjack, 0,
           [&] {
             if (asked >= 3 && grown > 0) return true;
             if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
             const int dealer = bjDealerSeat();
             rested = tableAtRest() ? rested + 1 : 0;
             // The dealer's hand once it has grown past two cards, at rest.
             if (rested >= 5 && pileAt(dealer).count >= 3 && pileAt(dealer).count != seenCount) {
               seenCount = pileAt(dealer).count;
               ++grown;
               rowClear(currentSceneEnv(*s.app, s.services->view()), dealer);
             }
             if (!(cg.gs.akspieler == 1 && aStatus != 0 && cg.gs.q.answerAllowed && moveCount == 0) || rested < 5)
               return false;
             if (pileAt(dealer).count == 2 && tableLink().blackjackCardFaceUp(dealer, 1) &&
                 !tableLink().blackjackCardFaceUp(dealer, 2)) {
               const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
               const Quad open = drawnQuad(env, dealer, 1, w, h), hidden = drawnQuad(env, dealer, 2, w, h);
               EXPECT_FALSE(open.empty() || hidden.empty()) << "the dealer's cards are not drawn";
               if (!open.empty() && !hidden.empty()) {
                 // The share of the open card's face the hidden card leaves in sight.
                 int in = 0, seen = 0;
                 for (int y = int(open.top()); y <= int(open.bottom()); ++y)
                   for (int x = int(open.left()); x <= int(open.right()); ++x) {
                     if (!open.inside(float(x) + 0.5f, float(y) + 0.5f)) continue;
                     ++in;
                     seen += !hidden.inside(float(x) + 0.5f, float(y) + 0.5f);
                   }
                 EXPECT_GE(double(seen), 0.95 * double(in))
                     << "the hidden card at " << quadBox(hidden).str() << " covers the open card at "
                     << quadBox(open).str() << ", leaving " << seen << " of its " << in << " pixels in sight";
                 rowClear(env, dealer);
                 if (asked == 0) {
                   EXPECT_TRUE(
                       kt::writePng(kt::screenshotDir() / ("blackjackdealer_" + at + ".png"), s.tableFrame(true)));
                 }
                 ++asked;
               }
             }
             randommove(true);
             rested = 0;
             return false;
           },
           20000);
    EXPECT_TRUE(ran) << "the player was asked beside the dealer's hidden card only " << asked
                     << " times, the dealer drew a third card " << grown << " times";
  }
}

// After "Karte" the player is asked again, the drawn card by his hand. Once
// the new row has faded in and settled, no other answer stands where he
// clicked "Karte", and "Karte" itself stands where it stood unless a card of
// the hand lies there now: laid out anew, "Keine Karte" came under the
// pointer (Blackjack's three answers became two; "17 und 4"'s row went from
// the hand's right to its left) and a second click stood by accident. Kept as
// screenshots/blackjackagain_<game>_<w>x<h>.png.
TEST(BlackjackHands, AnAnswerAskedAgainLeavesNoOtherAnswerUnderThePointer) {
  for (const int kind : {int(gkBlackjack), int(gkSiebzehnUndVier)})
    for (auto [w, h] : kSizes) {
      ShellScreen s(w, h, *editionByName("collection"));
      if (!s.platform) GTEST_SKIP() << "no display";
      ASSERT_TRUE(s.ok());
      s.drawEveryFrame();
      s.stepClock();
      s.app->mouseX = s.app->mouseY = -1000;
      const InstantFlights instant;
      const std::string at = std::string(kind == gkBlackjack ? "blackjack_" : "siebzehnundvier_") +
                             std::to_string(w) + "x" + std::to_string(h);
      SCOPED_TRACE(at);
      // The answer clicked last, where it stood, and the hand it was clicked for.
      std::string clicked;
      InkBox clickedAt;
      int clickedWith = -1, compared = 0, settled = 0;
      const bool ran = s.play(kind, 0,
             [&] {
               if (compared >= 3) return true;
               if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
               const TFXLDialogModel& m = s.model();
               const bool asked = cg.gs.akspieler == 1 && aStatus != 0 && cg.gs.q.answerAllowed && tableAtRest() &&
                                  m.dialog(ingameDlg).shown && !dialogFading(m.dialog(ingameDlg));
               settled = asked ? settled + 1 : 0;
               if (settled < 3) return false;
               settled = 0;
               const int question = cg.gs.q.question;
               if (question != kBjQuestionPlay && question != kBjAnswerDouble) {
                 clicked.clear();
                 randommove(true);
                 return false;
               }
               std::vector<std::pair<int32_t, InkBox>> row;
               for (const int32_t e : answerButtons(cg.gs.q.optionCount)) {
                 const TFXLElement& el = m.element(ingameDlg, e);
                 if (!el.visible) continue;
                 const TFXLDialog& dl = m.dialog(ingameDlg);
                 const auto px = [&s](int u) { return int(std::lround(s.px(u))); };
                 const auto py = [&s](int u) { return int(std::lround(s.py(u))); };
                 row.emplace_back(e, InkBox{px(dl.x + el.x), py(dl.y + el.y), px(dl.x + el.x + el.width),
                                            py(dl.y + el.y + el.height)});
               }
               const auto caption = [&m](int32_t e) { return m.getCaption(ingameDlg, e, false); };
               if (!clicked.empty() && pileAt(1).count == clickedWith + 1) {
                 ++compared;
                 const int x = (clickedAt.x0 + clickedAt.x1) / 2, y = (clickedAt.y0 + clickedAt.y1) / 2;
                 const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
                 bool covered = false;
                 for (int i = 1; i <= pileAt(1).count; ++i) {
                   const SeenSheet card = seenSheet(env, 1, i, w, h);
                   Box c = quadBox(card.quad), b;
                   b.add(float(clickedAt.x0), float(clickedAt.y0)), b.add(float(clickedAt.x1), float(clickedAt.y1));
                   covered = covered || (card.found && c.meets(b, 1));
                 }
                 for (const auto& [e, b] : row) {
                   if (b.x0 <= x && x < b.x1 && b.y0 <= y && y < b.y1) {
                     EXPECT_EQ(caption(e), clicked) << "\"" << caption(e) << "\" at " << b.str() << " stands where \""
                                                    << clicked << "\" was clicked, at " << clickedAt.str();
                   }
                   // Its width may change with the row's widest caption
                   // ("Verdoppeln" leaves the row): its middle stays.
                   if (caption(e) == clicked && !covered) {
                     EXPECT_TRUE(std::abs((b.x0 + b.x1) - (clickedAt.x0 + clickedAt.x1)) <= 2 &&
                                 std::abs(b.y0 - clickedAt.y0) <= 1)
                         << "\"" << clicked << "\" moved from " << clickedAt.str() << " to " << b.str()
                         << ", though no card lies there";
                   }
                 }
                 if (compared == 1) {
                   EXPECT_TRUE(kt::writePng(kt::screenshotDir() / ("blackjackagain_" + at + ".png"), s.tableFrame(true)));
                 }
               }
               clicked.clear();
               // "Karte" while the hand is short, so that the same hand is asked again;
               // it follows "Verdoppeln" where doubling is offered.
               const size_t card = question == kBjAnswerDouble ? 1 : 0;
               if (pileAt(1).count < 4 && card < row.size()) {
                 clicked = caption(row[card].first), clickedAt = row[card].second, clickedWith = pileAt(1).count;
                 s.app->clickElement(ingameDlg, row[card].first);
               } else {
                 cg.applyDecision(dkAnswer, 0, kBjAnswerStand);
               }
               return false;
             },
             20000);
      EXPECT_TRUE(ran) << "the player was asked again after \"Karte\" only " << compared << " times";
    }
}
