// Where the badge row beside a turn marker starts: centred on the marker by
// the number of badges, with the human's Schafkopf row kept clear of his plate.
#include <gtest/gtest.h>

#include "core/gamekinds.h"
#include "table/seatlabels.h"

namespace {

TSeatBadges badges(std::initializer_list<TSeatBadge> list) {
  TSeatBadges b;
  for (const TSeatBadge& x : list) b.add(x);
  return b;
}

TEST(SeatBadges, RowsStartByGameSeatAndCount) {
  const TSeatBadges none, three = badges({{bpDoppelkopf, 0, 1}, {bpFox, 0, 2}, {bpKarlchen, 0, 1}});
  const TSeatBadges suitTout = badges({{bpSuit, 2, 1}, {bpTout, 0, 1}}), tout = badges({{bpTout, 0, 1}});
  struct Case {
    int kind, seat;
    TSeatBadges row;
    float x, step;
  } cases[] = {
      {gkDoppelkopf, 2, three, -55 * 3 / 2.0f, 55},
      {gkDoppelkopf, 1, none, 0, 55},
      {gkSchafkopf, 3, suitTout, -58 * 2 / 2.0f, 58},
      {gkSchafkopf, 1, suitTout, -58 * 3 / 2.5f, 58},  // the human's suit row counts one more
      {gkSchafkopf, 1, tout, -58 * 1 / 2.5f, 58},
      {gkSchafkopf, 4, none, 0, 58},
  };
  for (const Case& c : cases) {
    const TBadgeRow r = badgeRow(c.kind, c.seat, c.row);
    EXPECT_TRUE(r.badges);
    EXPECT_FLOAT_EQ(r.x, c.x) << c.kind << " seat " << c.seat << " badges " << c.row.count;
    EXPECT_FLOAT_EQ(r.y, 10);
    EXPECT_FLOAT_EQ(r.step, c.step);
    EXPECT_EQ(r.size, 60);
  }
  EXPECT_FALSE(badgeRow(gkJass, 1, three).badges);
  EXPECT_FALSE(badgeRow(gkTolb, 2, three).badges);
}

TEST(SeatBadges, ARowHoldsAtMostThree) {
  TSeatBadges b;
  for (int i = 0; i < 5; ++i) b.add({bpTout, 0, 1});
  EXPECT_EQ(b.count, 3);
}

}  // namespace
