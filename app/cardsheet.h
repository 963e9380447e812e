#pragma once
// Where a card face sits on the two card sheets of a picture set. Both the
// sheet generator and the texture loader use this, so they cannot disagree.
//
// A sheet is 4 columns by 8 rows of equal cells, rows counted from the top.
// Suit s (1 clubs .. 4 diamonds) is column 4 - s. The first sheet holds rank
// codes 1..8 (Seven .. Ace) in row 8 - r, the Ace on top; the second sheet
// holds rank codes 9..13 (Two .. Six) in row 13 - r, the Six on top. The
// Joker (rank code 14) takes the first free cell of the second sheet, column
// 0 of row 5: the top-left cell already holds the Six of diamonds.
#include <cstdint>

constexpr int32_t kSheetColumns = 4;
constexpr int32_t kSheetRows = 8;
constexpr int32_t kJokerRank = 14;

struct TSheetCell {
  int32_t sheet;   // 1 "kb<n>.dat", 2 "kbp<n>.dat"
  int32_t column;  // 0..3 from the left
  int32_t row;     // 0..7 from the top
};

constexpr TSheetCell cardSheetCell(int32_t suit, int32_t rank) {
  if (rank == kJokerRank) return {2, 0, 5};
  if (rank >= 9) return {2, 4 - suit, 13 - rank};
  return {1, 4 - suit, 8 - rank};
}

static_assert(cardSheetCell(1, 8).column == 3 && cardSheetCell(1, 8).row == 0);  // Ace of clubs, top right
static_assert(cardSheetCell(4, 1).column == 0 && cardSheetCell(4, 1).row == 7);  // Seven of diamonds, bottom left
static_assert(cardSheetCell(4, 13).row == 0 && cardSheetCell(1, 9).row == 4);

// Cell sizes of the generated sheets. The card mesh shows s in [0.05, 0.94]
// and t in [0, 1] of a face; Tolb with the Saxon and Prussian pictures shows
// s in [0.1365, 0.8725], t in [0.015, 0.985] and draws those cards narrower,
// so those two sets get wider cells with their picture in that window.
struct TSheetGeometry {
  int32_t cellWidth, cellHeight;
  double s0, s1, t0, t1;  // the window of the cell the face picture fills
};
constexpr TSheetGeometry sheetGeometry(int32_t namingSet) {
  if (namingSet >= 4) return {292, 384, 0.1365, 0.8725, 0.015, 0.985};
  return {264, 384, 0.05, 0.94, 0.0, 1.0};
}
