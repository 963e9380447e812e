// Old Maid's own hand through a deal, on the smallest window and a wide one:
// every time the player is asked, each of his cards shows inside the window
// (at most the lower half of a card below its edge, as in every game), the
// cards make one fan from left to right (not two rows) centred low in the
// window. Kept as
// screenshots/oldmaidhand_full_<w>x<h>.png and oldmaidhand_last_<w>x<h>.png
// (the fullest and the smallest hand seen), and the first hand at fault as
// oldmaidhand_fault_<w>x<h>.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogids.h"
#include "app/handspots.h"
#include "app/scenelink.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "app/tests/tableshot.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/gamekinds.h"
#include "core/piles.h"
#include "table/picknames.h"

namespace {

struct HandCard {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, mx = 0, my = 0;  // window pixels, y from the top
  bool found = false;
};

// The projected sheets of the player's hand cards, by slot (index 0 is slot 1).
std::vector<HandCard> handCards(const TSceneEnv& env, int w, int h, int count) {
  std::vector<HandCard> out(size_t(std::max(count, 0)));
  for (const TProjectedCard& c : projectedCards(env, w, h)) {
    if (c.pile != 1 || c.slot < 1 || c.slot > count || !c.whole()) continue;
    HandCard& k = out[size_t(c.slot - 1)];
    k.found = true;
    for (const TWindowPoint& p : c.corner) {
      k.x0 = std::min(k.x0, p.x), k.x1 = std::max(k.x1, p.x);
      k.y0 = std::min(k.y0, float(h) - p.y), k.y1 = std::max(k.y1, float(h) - p.y);
    }
    k.mx = c.middle.x, k.my = float(h) - c.middle.y;
  }
  return out;
}

// What is wrong with the hand as drawn, one line each; empty when it is sound.
// A card the eye sees less of than this many pixels cannot be read or pointed at.
constexpr int kLeastSeen = 40;

// How many pixels of each hand card the eye sees in the frame just drawn:
// those whose depth is about the card's own (the sheet is bent a little).
std::vector<int> seenPixels(const TSceneEnv& env, int w, int h, int count) {
  TTableShot shot;
  shot.image.width = w;
  std::vector<float> rows(size_t(w) * size_t(h));
  glReadPixels(0, 0, w, h, GL_DEPTH_COMPONENT, GL_FLOAT, rows.data());
  shot.depth.resize(rows.size());
  for (int y = 0; y < h; ++y)
    std::copy_n(rows.begin() + ptrdiff_t(h - 1 - y) * w, w, shot.depth.begin() + ptrdiff_t(y) * w);
  shot.image.height = h;
  std::vector<int> seen(size_t(std::max(count, 0)));
  for (const TSeenCard& c : seenCards(env, w, h))
    for (int slot = 1; slot <= count; ++slot) {
      if (c.pickName != cardPickName(1, slot)) continue;
      for (int y = std::max(0, c.y0); y <= std::min(h - 1, c.y1); ++y)
        for (int x = std::max(0, c.x0); x <= std::min(w - 1, c.x1); ++x)
          seen[size_t(slot - 1)] += std::abs(shot.depthAt(x, y) - c.depthAt(x, y)) < 1e-3f;
    }
  return seen;
}

std::vector<std::string> handFaults(const TSceneEnv& env, int w, int h, int count) {
  std::vector<std::string> faults;
  const std::vector<HandCard> cards = handCards(env, w, h, count);
  const std::vector<int> seen = seenPixels(env, w, h, count);
  float left = 1e9f, right = -1e9f;
  for (int i = 0; i < count; ++i) {
    const HandCard& c = cards[size_t(i)];
    const std::string card = "card " + std::to_string(i + 1) + " of " + std::to_string(count);
    if (!c.found) {
      // A card already gone to the table leaves its slot until it lands.
      if (pileCardAt(pileAt(1), i + 1).code.t == 0) continue;
      faults.push_back(card + " is not drawn whole");
      continue;
    }
    left = std::min(left, c.x0), right = std::max(right, c.x1);
    // Like every game's own hand the fan may sink below the window's lower
    // edge, but no further than half a card; sideways and above it stays
    // whole (a pixel of slack for the rim).
    const float below = c.y1 - float(h);
    if (c.x0 < -1 || c.y0 < -1 || c.x1 > float(w) + 1 || below > (c.y1 - c.y0) / 2)
      faults.push_back(card + " leaves the window: " + std::to_string(int(c.x0)) + "," + std::to_string(int(c.y0)) +
                       " - " + std::to_string(int(c.x1)) + "," + std::to_string(int(c.y1)));
    if (seen[size_t(i)] < kLeastSeen)
      faults.push_back(card + " shows on " + std::to_string(seen[size_t(i)]) + " pixels only");
    if (i == 0) continue;
    // One fan: each card's middle right of the one before, at about its
    // height (two rows put every other card half a card higher).
    const HandCard& p = cards[size_t(i - 1)];
    if (!p.found) continue;  // the gap a card left is closed later
    const float tall = c.y1 - c.y0;
    if (c.mx <= p.mx) faults.push_back(card + " lies left of the card before it");
    if (std::abs(c.my - p.my) > tall / 4)
      faults.push_back(card + " lies " + std::to_string(int(p.my - c.my)) + " px above the card before it (" +
                       std::to_string(int(tall)) + " px tall): a second row");
  }
  // Centred: the fan's middle near the window's middle.
  if (left < right && std::abs((left + right) / 2 - float(w) / 2) > float(w) / 8)
    faults.push_back("the fan spans " + std::to_string(int(left)) + " - " + std::to_string(int(right)) +
                     ", off the window's middle " + std::to_string(w / 2));
  return faults;
}

// The hand has closed up: no slot left empty by a card gone to the table,
// no slide of the whole hand and no card rising or sinking (a card held up
// only sways where it stands). While pairs are laid down the cards keep the
// places of the fuller hand, and how much of each shows then depends on the
// moment the picture is taken.
bool handClosedUp() {
  const TSpieler& hand = pileAt(1);
  if (hand.slide.active) return false;
  for (int i = 1; i <= hand.count && i <= kPileCapacity; ++i) {
    const TPileCard& c = pileCardAt(hand, i);
    if (c.code.t == 0) return false;
    if (c.anim.moving && !(c.anim.flightMode == 1 && c.anim.animKind == 2)) return false;
  }
  return true;
}

TEST(OldMaidHand, OneFanInsideTheWindowThroughADeal) {
  const InstantFlights instant;
  for (auto [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}}) {
    ShellScreen s(w, h, *editionByName("collection"));
    if (!s.platform) GTEST_SKIP() << "no display";
    ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    s.app->mouseX = s.app->mouseY = -1000;  // no card raised under a pointer
    // Each frame moves the clock on by the same time, so that the hands the
    // player is asked with do not hang on how fast frames come.
    s.stepClock();
    int settled = 0, checked = 0, faulty = 0, fullest = 0, smallest = 1 << 20;
    kt::Image full, last, fault;
    bool done = false;
    // The hand is measured in the frame just drawn, before the window shows
    // it: its depth tells what the eye sees of each card.
    const auto inner = s.app->eventHandler;
    s.app->eventHandler = [&](const TFXLEvent& e, uint8_t& handled) {
      inner(e, handled);
      if (e.x != evFrame || done) return;
      // The menus the window opened with, closed as the start button closes them.
      for (int d : {mainMenuDlg, gameStartMenuDlg})
        if (d && s.model().dialog(d).shown) s.app->svc.closeDialog(d);
      if (scoreListDlg && s.app->topDialog() == scoreListDlg) return void(done = true);  // the deal is over
      // The hand is measured where it lies, so it must have closed up after
      // the pairs went: on a slow machine the question may come before.
      const bool asked = playState == 1 && cg.gs.akspieler == 1 && aStatus != 0 && tableAtRest() && handClosedUp();
      settled = asked ? settled + 1 : 0;
      if (settled < 8) return;
      settled = 0;
      const int count = pileAt(1).count;
      if (count > 0) {
        glFinish();
        const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
        const std::vector<std::string> faults = handFaults(env, w, h, count);
        // The first few hands at fault tell enough.
        glReadBuffer(GL_BACK);
        if (!faults.empty() && ++faulty <= 3) {
          std::string all;
          for (const std::string& f : faults) all += "\n  " + f;
          ADD_FAILURE() << at << ", " << count << " cards:" << all;
          if (faulty == 1) fault = kt::readFramebuffer(s.app->drawWidth, s.app->drawHeight);
        }
        ++checked;
        if (count > fullest) fullest = count, full = kt::readFramebuffer(s.app->drawWidth, s.app->drawHeight);
        if (count < smallest) smallest = count, last = kt::readFramebuffer(s.app->drawWidth, s.app->drawHeight);
      }
      randommove(true);
      done = count == 0;
    };
    s.play(gkOldMaid, 0, [&] { return done; }, 20000);
    s.app->eventHandler = inner;
    if (full.width > 0) s.frame = full, s.save("oldmaidhand_full");
    if (last.width > 0) s.frame = last, s.save("oldmaidhand_last");
    if (fault.width > 0) s.frame = fault, s.save("oldmaidhand_fault");
    EXPECT_GE(checked, 3) << at << ": the player was asked too seldom to see his hand shrink";
    EXPECT_LT(smallest, fullest) << at << ": the hand never shrank";
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
