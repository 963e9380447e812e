// The card selection of the running program without a GL context: a real
// Tolb game, the CPU picker over the scene, the pointer over a hand card.
// The hovered card lifts, a click on it plays it when it is legal, and an
// illegal one is neither lifted nor played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/ownhome.h"
#include "app/appentry.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/fileactions.h"
#include "app/glapp.h"
#include "app/mainwindow.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/shellruntime.h"
#include "app/walkreport.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "core/resulttexts.h"
#include "core/savegame.h"
#include "games/oldmaid/oldmaid.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/platform.h"
#include "platform/rng.h"
#include "table/carddraw.h"
#include "table/chipview.h"
#include "table/picking.h"
#include "table/rules.h"
#include "table/sceneenv.h"
#include "table/tablehooks.h"

namespace {

namespace fs = std::filesystem;

class TablePick : public ::testing::Test, protected TOwnWindow<> {
 protected:
  void SetUp() override { enterWindow("kt-tablepick", true); }
  void TearDown() override { leaveWindow(); }

  void frame() {
    TOwnWindow::frame();
    if (afterFrame) afterFrame();
  }
  bool askedForCard() const {
    const TQuestionBlock& q = cg.gs.q;
    return cg.gs.phase == 4 && cg.gs.akspieler == 1 && q.playAllowed && !q.multiSelect && !q.answerAllowed &&
           aStatus == asWaitCard && moveCount == 0;
  }
  // Deals Tolb and lets the computer answer for the human until a card of
  // the human's hand is asked for (with an illegal card among them when
  // `needIllegal` is set).
  bool playUntilAskedForCard(bool needIllegal, uint64_t seed) {
    // As the start dialog sets it: Tolb is played by three.
    playerCount = 3;
    kt::seedRandom(seed);
    svc.setPlayState(1);
    svc.newGame(gkTolb, false, false);
    for (int i = 0; i < 20000; ++i) {
      if (askedForCard()) {
        int legal = 0;
        for (int s = 1; s <= pileAt(1).count; ++s) legal += svc.isplayable(s);
        if (!needIllegal || legal < pileAt(1).count) return true;
        randommove(true);
        continue;
      }
      const TQuestionBlock& q = cg.gs.q;
      if (cg.gs.akspieler == 1 && aStatus == asWaitCard && moveCount == 0 &&
          (q.answerAllowed || q.multiSelect || q.takeAllowed))
        randommove(true);
      frame();
    }
    return false;
  }

  // A window pixel where the hand card at `slot` is the one the CPU picker finds.
  bool pixelOfHandCard(int slot, int& x, int& y) { return pixelOfCard(1, slot, x, y); }
  // The same for the card of any seat's hand: the picker is asked as if that
  // seat's hand were the one picked from, so the pixel is where the card shows.
  bool pixelOfCard(int seat, int slot, int& x, int& y) {
    TSceneEnv env = currentSceneEnv(*app, svc.view());
    env.pickSeat = seat;
    TPassState ps;
    ps.lowDetail = true;
    ps.drawPass = dpPick;
    TDrawList list;
    drawpiles(env, ps, -1, list);
    TCpuPicker cpu;
    const int w = app->drawWidth, h = app->drawHeight;
    const TMat4 projection = sceneProjection(env);
    double sx = 0, sy = 0;
    int n = 0;
    for (const TCardDraw& d : list.cards) {
      if (d.pickName != cardPickName(seat, slot)) continue;
      const float cw = d.state.width / 497, ch = d.state.height / 497;
      for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
          float wx = 0, wy = 0, depth = 0;
          if (!projectToWindow(projection, d.model, cw * (static_cast<float>(i) + 0.5f) / 8,
                               ch * (static_cast<float>(j) + 0.5f) / 8, 0, w, h, wx, wy, depth))
            continue;
          const int px = static_cast<int>(wx), py = h - static_cast<int>(wy);
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          if (choosePickName(cpu.hitsAt(env, px, py, w, h), pickChoiceFor(env, false)) != d.pickName) continue;
          sx += px;
          sy += py;
          ++n;
        }
    }
    if (n == 0) return false;
    x = static_cast<int>(sx / n);
    y = static_cast<int>(sy / n);
    return true;
  }
  void pointAt(int x, int y) {
    app->mouseX = x;
    app->mouseY = y;
    app->startShell.standIn.mouseActivity = 1;
  }
  bool lifted(int slot) const {
    const TCardAnim& a = pileCardAt(pileAt(1), slot).anim;
    return a.moving && a.flightMode == 1;
  }

  std::function<void()> afterFrame;
};

TEST_F(TablePick, TheHoveredLegalCardLiftsAndAClickPlaysIt) {
  ASSERT_TRUE(playUntilAskedForCard(false, 3));
  // The fifth card when it is legal, else the first legal one.
  int slot = 5;
  if (!svc.isplayable(slot))
    for (slot = 1; slot <= pileAt(1).count && !svc.isplayable(slot); ++slot) {
    }
  ASSERT_LE(slot, pileAt(1).count);
  int x = 0, y = 0;
  ASSERT_TRUE(pixelOfHandCard(slot, x, y)) << "hand card " << slot << " is not visible";
  const TCard card = pileCardAt(pileAt(1), slot).code;
  const int handBefore = pileAt(1).count;

  pointAt(x, y);
  frame();
  frame();
  EXPECT_EQ(app->pickHover, slot);
  EXPECT_TRUE(lifted(slot));
  // Leaving the card for the empty cloth above the hand lowers it.
  pointAt(app->drawWidth / 2, app->drawHeight / 3);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(app->pickHover, 0);
  EXPECT_FALSE(lifted(slot));

  pointAt(x, y);
  frame();
  frame();
  app->FormMouseWheelDown(kEventShift, evTableClick, evTableClick);
  EXPECT_EQ(aStatus, kStatusAnimation);
  for (int i = 0; i < 200 && pileAt(1).count == handBefore; ++i) frame();
  ASSERT_EQ(pileAt(1).count, handBefore - 1);
  bool stillHeld = false;
  for (int s = 1; s <= pileAt(1).count; ++s) stillHeld |= pileCardAt(pileAt(1), s).code == card;
  EXPECT_FALSE(stillHeld);
}

// A hovered card rises out from under a pointer on its lower edge. The
// pointer there, picked anew every frame (it trembles between two pixels, as
// a hand on the mouse does), keeps that card up and no other; a click plays it.
TEST_F(TablePick, ALiftedCardStaysPickedOnItsLowerEdge) {
  ASSERT_TRUE(playUntilAskedForCard(false, 3));
  int slot = 5;
  if (!svc.isplayable(slot))
    for (slot = 1; slot <= pileAt(1).count && !svc.isplayable(slot); ++slot) {
    }
  ASSERT_LE(slot, pileAt(1).count);
  // The lowest pixels of the resting card where the picker finds it.
  const TSceneEnv& env = currentSceneEnv(*app, svc.view());
  TPassState ps;
  ps.drawPass = dpPick;
  TDrawList list;
  drawpiles(env, ps, -1, list);
  const int w = app->drawWidth, h = app->drawHeight;
  TCpuPicker cpu;
  int x = -1, y = -1;
  for (const TCardDraw& d : list.cards) {
    if (d.pickName != 100 + slot) continue;
    const float cw = d.state.width / 497, ch = d.state.height / 497;
    for (int i = 1; i < 16 && x < 0; ++i) {
      float wx = 0, wy = 0, depth = 0;
      if (!projectToWindow(sceneProjection(env), d.model, cw * float(i) / 16, ch * 0.04f, 0, w, h, wx, wy, depth))
        continue;
      const int px = int(wx), py = h - int(wy);
      if (choosePickName(cpu.hitsAt(env, px, py, w, h), pickChoiceFor(env, false)) != d.pickName) continue;
      x = px;
      y = py;
    }
  }
  ASSERT_GE(x, 0) << "the lower edge of hand card " << slot << " is nowhere to be seen";
  const TCard card = pileCardAt(pileAt(1), slot).code;
  const int handBefore = pileAt(1).count;

  for (int i = 0; i < 40; ++i) {
    pointAt(x + (i % 2) * 2, y);
    frame();
    if (i < 8) continue;  // the card rises for an eighth of a second
    ASSERT_EQ(app->pickHover, slot) << "frame " << i;
    ASSERT_TRUE(lifted(slot)) << "frame " << i;
    for (int s = 1; s <= pileAt(1).count; ++s) {
      if (s == slot) continue;
      ASSERT_FALSE(lifted(s)) << "hand card " << s << " rose, frame " << i;
    }
  }
  app->FormMouseWheelDown(kEventShift, evTableClick, evTableClick);
  for (int i = 0; i < 200 && pileAt(1).count == handBefore; ++i) frame();
  ASSERT_EQ(pileAt(1).count, handBefore - 1);
  for (int s = 1; s <= pileAt(1).count; ++s) EXPECT_FALSE(pileCardAt(pileAt(1), s).code == card);
}

// The pointer leaving the table for the info panel finds no card beneath it:
// the hovered card stays up while the panel holds the pointer, until the
// pointer finds a card again. The chip stacks hear of every pick.
TEST_F(TablePick, TheInfoPanelHoldsTheHoveredCard) {
  ASSERT_TRUE(playUntilAskedForCard(false, 3));
  int slot = 1;
  while (slot < pileAt(1).count && !svc.isplayable(slot)) ++slot;
  int x = 0, y = 0;
  ASSERT_TRUE(pixelOfHandCard(slot, x, y));
  const int emptyX = app->drawWidth / 2, emptyY = app->drawHeight / 3;

  pointAt(x, y);
  frame();
  frame();
  ASSERT_EQ(app->pickHover, slot);
  EXPECT_EQ(chipAnimation().hover, 100 + slot);
  ASSERT_TRUE(app->onElementOver);
  app->onElementOver(ipanelDlg, 1);
  pointAt(emptyX, emptyY);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(app->pickHover, slot) << "held by the info panel";
  EXPECT_TRUE(lifted(slot));
  EXPECT_EQ(chipAnimation().hover, 0);

  // A card under the pointer lets go; the empty cloth then drops the card.
  pointAt(x, y);
  frame();
  frame();
  EXPECT_EQ(app->heldDialog, 0);
  pointAt(emptyX, emptyY);
  for (int i = 0; i < 60 && lifted(slot); ++i) frame();
  EXPECT_EQ(app->pickHover, 0);
  EXPECT_FALSE(lifted(slot));

  // Another dialog holding the pointer keeps nothing.
  pointAt(x, y);
  frame();
  frame();
  app->onElementOver(ingameDlg, 1);
  pointAt(emptyX, emptyY);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(app->pickHover, 0);
}

// The operating aid decides: 2 keeps an illegal card from being hovered or
// played; 1 ("Nicht deaktivieren") lets it be chosen and hands it to the game
// marked as refused.
TEST_F(TablePick, AnIllegalCardFollowsTheOperatingAid) {
  for (int aid : {2, 1}) {
    SCOPED_TRACE("operating aid " + std::to_string(aid));
    // As the display options set it: "Nicht deaktivieren" or "Deaktivieren".
    svc.setTopIndex(displayOptionsDlg, operatingAidListId, aid == 1 ? 1 : 2);
    app->loadenv(false, false);
    ASSERT_TRUE(playUntilAskedForCard(true, 1));
    int slot = 1;
    while (slot <= pileAt(1).count && svc.isplayable(slot)) ++slot;
    ASSERT_LE(slot, pileAt(1).count);
    int x = 0, y = 0;
    ASSERT_TRUE(pixelOfHandCard(slot, x, y)) << "hand card " << slot << " is not visible";
    const int handBefore = pileAt(1).count;
    // From the cloth onto the card: a pointer resting in one cell is not picked again.
    pointAt(0, 0);
    frame();
    pointAt(x, y);
    frame();
    frame();
    EXPECT_EQ(app->pickHover, aid == 1 ? slot : 0);
    EXPECT_EQ(lifted(slot), aid == 1);
    app->FormMouseWheelDown(kEventShift, evTableClick, evTableClick);
    if (aid == 2) {
      for (int i = 0; i < 20; ++i) frame();
      EXPECT_EQ(pileAt(1).count, handBefore);
      EXPECT_TRUE(askedForCard());
    } else {
      EXPECT_EQ(cg.gs.getBlender.kind, dkPlayCard);
      EXPECT_EQ(cg.gs.getBlender.res_i, 19);
      EXPECT_EQ(cg.gs.getBlender.res_ii, slot);
    }
  }
}

// Old Maid's player draws a card from his right neighbour's hand, or with
// the choice of hand from any other seat's. A click on a hand he may not draw
// from (his own, another seat's) reaches the game, which says whom to draw
// from while the question stays open; the pointer raises no card there. A
// card of a hand he may draw from rises and is drawn.
TEST_F(TablePick, OldMaidTellsWhoseHandToDrawFromAndDrawsFromTheRightOne) {
  const struct {
    bool choose;
    int seat;  // clicked; 0: the right neighbour
    bool drawn;
  } cases[] = {{false, 1, false}, {false, 2, false}, {false, 0, true}, {true, 1, false}, {true, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE((c.choose ? "any hand, clicked seat " : "right neighbour's hand, clicked seat ") +
                 std::to_string(c.seat));
    playerCount = 4;
    kt::seedRandom(5);
    svc.setPlayState(1);
    svc.newGame(gkOldMaid, false, false);
    bool asked = false;
    for (int i = 0; i < 20000 && !asked; ++i) {
      const TQuestionBlock& q = cg.gs.q;
      asked = cg.gs.akspieler == 1 && q.playAllowed && !q.answerAllowed && aStatus == asWaitCard && moveCount == 0;
      if (!asked && cg.gs.akspieler == 1 && aStatus == asWaitCard && moveCount == 0 && q.answerAllowed)
        randommove(true);
      if (!asked) frame();
    }
    ASSERT_TRUE(asked) << "the player was never asked to draw";
    oldmaidRegion().omChooseSource = c.choose ? 1 : 0;
    const int from = gameModule(gkOldMaid)->oldmaidDrawFrom();
    ASSERT_NE(from, 2) << "the left seat is the one drawn from";
    const int seat = c.seat ? c.seat : from;
    const int slot = 1, held = pileAt(1).count, others = pileAt(seat).count;
    int x = 0, y = 0;
    ASSERT_TRUE(pixelOfCard(seat, slot, x, y)) << "the card is not visible";
    pointAt(0, 0);
    frame();
    pointAt(x, y);
    frame();
    frame();
    EXPECT_EQ(app->pickHover, slot);
    EXPECT_EQ(app->pickCentrePile, seat);
    for (int p = 1; p <= 4; ++p)
      for (int s = 1; s <= pileAt(p).count; ++s) {
        const TCardAnim& a = pileCardAt(pileAt(p), s).anim;
        EXPECT_EQ(a.moving && a.flightMode == 1, c.drawn && p == seat && s == slot) << "seat " << p << ", card " << s;
      }
    app->FormMouseWheelDown(kEventShift, evTableClick, evTableClick);
    const std::string line = svc.getCaption(ingameDlg, answerTextId);
    if (c.drawn) {
      EXPECT_FALSE(svc.isDialogShown(ingameDlg) && line.find("Ziehen Sie eine Karte aus") != std::string::npos) << line;
      for (int i = 0; i < 200 && pileAt(seat).count == others; ++i) frame();
      EXPECT_EQ(pileAt(seat).count, others - 1);
    } else {
      const std::string whom = c.choose ? "eines anderen Spielers." : "von " + playerShortName(from) + ".";
      EXPECT_EQ(line, "!Ziehen Sie eine Karte aus der Hand " + whom);
      EXPECT_TRUE(svc.isDialogShown(ingameDlg));
      for (int i = 0; i < 20; ++i) frame();
      EXPECT_EQ(cg.gs.decisionPending, kDecisionAwaited);
      EXPECT_EQ(pileAt(1).count, held);
      EXPECT_EQ(pileAt(seat).count, others);
    }
  }
}

// The places the walk report gives for the hand: a pointer at any of them
// holds up exactly that card (the playable ones) and the picker finds it.
TEST_F(TablePick, EveryReportedPlaceOfTheHandPointsAtItsCard) {
  ASSERT_TRUE(playUntilAskedForCard(false, 3));
  const int n = pileAt(1).count;
  const std::vector<THandSpot> spots =
      handSpots(currentSceneEnv(*app, svc.view()), app->drawWidth, app->drawHeight, n);
  ASSERT_EQ(int(spots.size()), n);
  const TSceneEnv& env = currentSceneEnv(*app, svc.view());
  int playable = 0;
  for (int slot = 1; slot <= n; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const THandSpot& p = spots[size_t(slot - 1)];
    ASSERT_GE(p.x, 0) << "every card of a fanned hand shows a part";
    TCpuPicker cpu;
    EXPECT_EQ(choosePickName(cpu.hitsAt(env, p.x, p.y, app->drawWidth, app->drawHeight), pickChoiceFor(env, false)),
              cardPickName(1, slot));
    if (!svc.isplayable(slot)) continue;
    ++playable;
    pointAt(0, 0);
    for (int i = 0; i < 4; ++i) frame();
    pointAt(p.x, p.y);
    frame();
    frame();
    EXPECT_EQ(app->pickHover, slot);
  }
  EXPECT_GT(playable, 0);
}

// The walk report's hand block, as a test in the window reads it: the last
// "hand N" line and its card lines.
struct ReportedHand {
  int count = -1;
  bool atRest = false;
  std::vector<bool> playable;
  std::vector<std::pair<int, int>> codes;  // suit, rank
};
ReportedHand lastHand(const std::string& text) {
  ReportedHand h;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream l(line);
    std::string word, moving;
    l >> word;
    if (word == "hand") {
      l >> h.count >> moving;
      h.atRest = moving.empty();
      h.playable.clear();
      h.codes.clear();
    } else if (word == "card") {
      int slot = 0, x = 0, y = 0, p = 0, lifted = 0, suit = 0, rank = 0;
      l >> slot >> x >> y >> p >> lifted >> suit >> rank;
      h.playable.push_back(p == 1);
      h.codes.emplace_back(suit, rank);
    }
  }
  return h;
}

// After a saved game is loaded, in a program whose cards have not moved yet,
// the loaded hand's legal cards may be played, and the report tells the hand
// again with the playable flags and the cards of the loaded position.
TEST_F(TablePick, TheWalkReportTellsTheLoadedHandWithItsPlayableCards) {
  std::string lines;
  TWalkReport walk(*app, [&lines](const std::string& l) { lines += l; });
  afterFrame = [&walk] { walk.report(); };
  ASSERT_TRUE(playUntilAskedForCard(true, 1));
  for (int i = 0; i < 3; ++i) frame();
  const auto matches = [&] {
    const ReportedHand h = lastHand(lines);
    if (!h.atRest || h.count != pileAt(1).count || int(h.playable.size()) != h.count) return false;
    for (int s = 1; s <= h.count; ++s) {
      if (h.playable[size_t(s - 1)] != svc.isplayable(s)) return false;
      // Each card is named by its suit and rank, as the hand holds it.
      const TCard c = pileCardAt(pileAt(1), s).code;
      if (h.codes[size_t(s - 1)] != std::make_pair(int(c.f), int(c.t))) return false;
    }
    return true;
  };
  ASSERT_TRUE(matches()) << lines.substr(lines.size() > 2000 ? lines.size() - 2000 : 0);
  const int handAtSave = pileAt(1).count;

  // Saved while a card is asked for; the game played on, then loaded back.
  ASSERT_FALSE(::saveGame("walk", "walk", true));
  ASSERT_TRUE(fs::exists(kt::savedGamesDir() / "walk.tlz"));
  randommove(true);
  for (int i = 0; i < 400 && pileAt(1).count == handAtSave; ++i) frame();
  ASSERT_LT(pileAt(1).count, handAtSave);
  for (int i = 0; i < 50; ++i) frame();
  // As in a program started afresh: no card has moved anywhere yet.
  for (int p = 1; p <= kPileCount; ++p)
    for (int s = 1; s <= kPileCapacity; ++s) pileCardAt(pileAt(p), s).anim = TCardAnim{};
  showladen(*app, false);
  ASSERT_EQ(app->topDialog(), loadDlg);
  // A click on the first row selects it and shows it as the list's caption.
  ASSERT_EQ(app->getItem(loadDlg, loadFileListId, 1), "walk");
  app->setSelIndex(loadDlg, loadFileListId, 1);
  app->setCaption(loadDlg, loadFileListId, "walk");
  app->clickElement(loadDlg, loadOkId);
  ASSERT_EQ(pileAt(1).count, handAtSave);
  for (int i = 0; i < 400 && !(askedForCard() && matches()); ++i) frame();
  EXPECT_TRUE(askedForCard()) << "the loaded game asks for a card";
  EXPECT_TRUE(matches()) << lines.substr(lines.size() > 2000 ? lines.size() - 2000 : 0);
  int playable = 0;
  for (int s = 1; s <= pileAt(1).count; ++s) playable += svc.isplayable(s);
  EXPECT_GT(playable, 0);
}

}  // namespace
