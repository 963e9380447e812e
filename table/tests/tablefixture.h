#pragma once
// A headless table for the tests: empty piles, an empty queue, instant or
// timed flights at a fixed frame rate on a virtual clock, the log and the
// messages recorded, and helpers to fill piles and run frames as the frame
// step does (hand-off first, then animtick).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/cardhooks.h"
#include "core/cardorder.h"
#include "core/cards.h"
#include "core/melds.h"
#include "core/piles.h"
#include "framework/messagebox.h"
#include "platform/clock.h"
#include "platform/rng.h"
#include "table/animation.h"
#include "table/layout.h"
#include "table/movequeue.h"
#include "table/tablehooks.h"
#include "table/tests/kindlayouts.h"

namespace tabletest {

inline TCard card(int rank, int suit) { return TCard{uint8_t(rank), uint8_t(suit), 0}; }

// Rommé's set and run test as the game module gives it, reduced to what a
// lay-off needs: three or more cards; a set of one rank in distinct suits, or
// a run of one suit in rank order Two..Ace, jokers taking any one place.
inline int runValue(int rank) {
  static const int v[15] = {0, 7, 8, 9, 11, 12, 13, 10, 14, 2, 3, 4, 5, 6, 0};
  return v[rank];
}
inline bool runOrSet(const THand& h, int, bool, bool) {
  if (h.anz < 3) return false;
  int first = 0;
  for (int i = 1; i <= h.anz && !first; ++i)
    if (handAt(h, i).t != rkJoker) first = i;
  if (!first) return false;
  const TCard a = handAt(h, first);
  bool set = h.anz <= 4, run = true;
  std::set<int> suits;
  for (int i = 1; i <= h.anz; ++i) {
    const TCard c = handAt(h, i);
    if (c.t == rkJoker) continue;
    if (c.t != a.t || !suits.insert(c.f).second) set = false;
    if (c.f != a.f || runValue(c.t) != runValue(a.t) + (i - first)) run = false;
  }
  const int lo = runValue(a.t) - (first - 1), hi = lo + h.anz - 1;
  if (lo < 2 || hi > 14) run = false;
  return set || run;
}

inline void expectPlacement(const TPlacement& p, float x, float y, float z, float a1, float a2, float a3) {
  EXPECT_NEAR(p.x, x, 0.01f);
  EXPECT_NEAR(p.y, y, 0.01f);
  EXPECT_NEAR(p.z, z, 0.01f);
  EXPECT_NEAR(p.a1, a1, 0.01f);
  EXPECT_NEAR(p.a2, a2, 0.01f);
  EXPECT_NEAR(p.a3, a3, 0.01f);
}

// Cards on the table as the games see them: the codes of slots 1..count of
// the real piles (pile 14, the copy of the card to match, left out).
inline int tableCards() {
  int n = 0;
  for (int p = 1; p <= kPileCount; ++p) {
    if (p == 14) continue;
    const TSpieler& s = pileAt(p);
    for (int i = 1; i <= s.count; ++i) n += pileCardAt(s, i).code.t != 0;
  }
  return n;
}

inline std::vector<TCard> codes(int pile) {
  std::vector<TCard> v;
  const TSpieler& s = pileAt(pile);
  for (int i = 1; i <= s.count; ++i) v.push_back(pileCardAt(s, i).code);
  return v;
}

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetCardHooks();
    resetMeldHooks();
    resetTableLink();
    kt::setClock(&clock_);
    kt::seedRandom(7);
    for (int p = 1; p <= kPileCount; ++p) {
      std::memset(static_cast<void*>(&pileAt(p)), 0, sizeof(TSpieler));
      std::memset(static_cast<void*>(&pileAt(-p)), 0, sizeof(TSpieler));
      pileAt(p).role = p;
      pileAt(-p).role = p;
    }
    // The games lay their tables out as their modules register them.
    registerEveryKindLayout();
    pileMotion = TPileMotion{};
    moveCount = 0;
    landedMoves.count = 0;
    std::memset(static_cast<void*>(&k12), 0, sizeof k12);
    centrePileCount = 6;
    lastTick = 0;
    // Cards rank by suit, then by rank code: a fixed order for the sorts.
    for (int s = 1; s <= 4; ++s)
      for (int r = 1; r <= 14; ++r) cardorder.at(s, r) = cardorder0.at(s, r) = s * 20 + r;
    tableLink().logError = [this](const std::string& t) { log.push_back(t); };
    previousBox_ = setMessageBoxHandler([this](std::string_view t, int) {
      boxes.emplace_back(t);
      return 1;
    });
    tableLink().karteBewegt = [this](int f, int t, TCard c) { notices.push_back({f, t, c}); };
    tableLink().playEffect = [this](int e, int p, int s) { sounds.push_back({e, p, s}); };
    auto base = tableLink().cardDone;
    tableLink().cardDone = [this, base](int fp, int tp, int fi, int ti, int kind) {
      handedOff.push_back({fp, tp, fi, ti, uint8_t(kind), {}});
      base(fp, tp, fi, ti, kind);
    };
  }
  void TearDown() override {
    kt::setClock(nullptr);
    setMessageBoxHandler(previousBox_);
    resetTableLink();
    resetMeldHooks();
    resetCardHooks();
    setCurrentGameKind(gkNone);
  }

  TTableDefaults& d() { return tableDefaults(); }
  void game(uint8_t kind, int players) {
    setCurrentGameKind(kind);
    d().playerCount = players;
  }
  void instant() { tableLink().instantFlights = true; }

  // Fills a pile with cards (count set), clearing the animation blocks.
  void fill(int pile, const std::vector<TCard>& cards) {
    TSpieler& s = pileAt(pile);
    s.count = int(cards.size());
    for (int i = 1; i <= s.count; ++i) {
      pileCardAt(s, i).code = cards[i - 1];
      pileCardAt(s, i).anim = TCardAnim{};
    }
    piletohand(s);
  }
  std::vector<TCard> deck(int n) {
    std::vector<TCard> v;
    for (int i = 0; i < n; ++i) v.push_back(card(1 + i % 8, 1 + (i / 8) % 4));
    return v;
  }

  // One frame of the frame step: landed moves to the game, then the animation.
  void frame() {
    handOffLandedMoves();
    clock_.advance(16);
    animtick();
  }
  // Frames until the table is at rest and the game's wait has ended; checks
  // after every frame at rest that no card appeared or vanished.
  int runToRest(int maxFrames = 2000) {
    const int cards = tableCards();
    int f = 0;
    for (; f < maxFrames; ++f) {
      if (moveCount == 0 && landedMoves.count == 0 && tableLink().cardsMoving() == 0) break;
      frame();
      if (moveCount == 0) {
        EXPECT_EQ(tableCards(), cards) << "frame " << f;
      }
    }
    EXPECT_LT(f, maxFrames) << "the table never came to rest";
    return f;
  }

  struct Notice {
    int from, to;
    TCard card;
  };
  struct Sound {
    int effect, pile, slot;
  };
  std::vector<std::string> log, boxes;
  std::vector<Notice> notices;
  std::vector<Sound> sounds;
  std::vector<TLandedMove> handedOff;
  kt::VirtualClock clock_{1000};

 private:
  MessageBoxHandler previousBox_;
};

}  // namespace tabletest
