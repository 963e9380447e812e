#pragma once
// Where the cells of a grid (a scroll list of several columns) draw their
// texts on the current screen: the renderer places them so, and a fill that
// breaks a long text over rows asks how much one row holds.
class TFXLPanels;
struct TFXLElement;

struct TGridGeometry {
  const TFXLPanels& panels;
  double screenAspect;
  int playerCount;
};

// A column's cells start this far right of the grid, in dialog units before
// the screen's shape (a centred text moves on from there).
int gridCellX(const TGridGeometry& geometry, int dialog, const TFXLElement& grid, int col);
// A cell's text starts this far right of the grid's left edge on the screen.
float gridTextIndent(const TGridGeometry& geometry, int dialog, int cellX);
// How wide a long text in column `col` may be, in measured text units,
// before the grid cuts it: from where the column's text starts to the grid's
// right side.
double gridTextRoom(const TGridGeometry& geometry, int dialog, const TFXLElement& grid, int col);
