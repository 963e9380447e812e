// Poker's board with rich seats, at a 4:3 and a wide window: every seat
// holds a large sum, so its stacks stand in full columns, and no chip is
// drawn over one of the five board cards. Kept as
// screenshots/poker_boardchips_<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogids.h"
#include "app/nametables.h"
#include "app/scenelink.h"
#include "app/tests/shellscreen.h"
#include "app/tests/tableatrest.h"
#include "app/tests/tableshot.h"
#include "core/ai.h"
#include "core/central.h"
#include "core/chips.h"
#include "core/gamekinds.h"
#include "core/gamemodule.h"
#include "core/piles.h"
#include "table/chipdraw.h"
#include "table/scenemath.h"

namespace {

constexpr int kBoardPile = 12;

class PokerBoardChips : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(PokerBoardChips, RichSeatsKeepTheirStacksOffTheBoard) {
  const auto [w, h] = GetParam();
  ShellScreen s(w, h, *editionByName("collection"));
  if (!s.platform) GTEST_SKIP() << "no display";
  ASSERT_TRUE(s.ok()) << "no window of " << w << " x " << h;
  if (!gameModule(gkPoker)) GTEST_SKIP() << "not built yet";
  const InstantFlights instant;
  int moves = 0, rest = 0;
  const auto boardLaid = [&] { return pileAt(kBoardPile).count >= 5 && tableAtRest(); };
  s.play(gkPoker, 0, [&] {
    if (scoreListDlg && s.app->topDialog() == scoreListDlg) s.app->clickElement(scoreListDlg, 2);
    if (boardLaid()) return ++rest > 5;
    rest = 0;
    if (cg.gs.akspieler == 1 && aStatus == asWaitCard && tableAtRest() && moves < 600) {
      randommove(true);
      ++moves;
    }
    return false;
  }, 30000);
  ASSERT_TRUE(boardLaid()) << "the river never came (" << moves << " moves)";
  // Every seat as rich as a seat can get: each holds all the money at the
  // table, spread over every chip kind, so its columns stand full.
  int32_t table = chipTotal(kChipPot);
  for (int seat = 1; seat <= playerCount; ++seat) table += chipTotal(seat);
  for (int seat = 1; seat <= playerCount; ++seat)
    moveChips(kChipBank, seat, std::max(0, table - chipTotal(seat)), cmSpread);
  s.tableFrame();
  s.frame = s.tableFrame();
  s.save("poker_boardchips");

  const TSceneEnv& env = currentSceneEnv(*s.app, s.services->view());
  std::vector<TSeenCard> board;
  for (const TSeenCard& c : seenCards(env, w, h))
    if (c.pickName / 200 == kBoardPile && c.pickName % 200 >= 1 && c.pickName % 200 <= 5) board.push_back(c);
  ASSERT_EQ(board.size(), 5u) << "the board's cards are not all drawn";
  TChipDrawList list;
  buildChipDrawList(env, dpNormal, list);
  ASSERT_FALSE(list.chips.empty());
  const TMat4 projection = sceneProjection(env);
  int covering = 0;
  std::string first;
  // Each chip's rim, top and bottom, against each board card's face (its
  // box shrunk by a few pixels, where the corner index stands): a rim point
  // inside it and nearer to the eye than the card covers the card.
  for (const TChipDraw& d : list.chips)
    for (float z : {0.0f, d.thickness})
      for (int k = 0; k < 16; ++k) {
        const float a = float(k) * 2 * 3.14159265f / 16;
        float x = 0, y = 0, depth = 0;
        if (!projectToWindow(projection, d.model, d.radius * std::cos(a), d.radius * std::sin(a), z, w, h, x, y,
                             depth))
          continue;
        const int px = int(x), py = h - int(y);
        for (size_t b = 0; b < board.size(); ++b) {
          const TSeenCard& c = board[b];
          const bool inside = px > c.x0 + 3 && px < c.x1 - 3 && py > c.y0 + 3 && py < c.y1 - 3;
          if (!inside || depth >= c.depthAt(px, py)) continue;
          if (++covering == 1)
            first = "owner " + std::to_string(d.owner) + " over board card " + std::to_string(c.pickName % 200) +
                    " at " + std::to_string(px) + "," + std::to_string(py);
        }
      }
  EXPECT_EQ(covering, 0) << "chips lie over the board, the first: " << first;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PokerBoardChips, ::testing::Values(std::pair{640, 480}, std::pair{1920, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
