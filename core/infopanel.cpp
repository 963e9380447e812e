/*
 * Panel calls go through a replaceable set of function objects, which starts out as lambdas that
 * write into one global view record. Callers fetch the set with infoPanel() for each call, so a
 * member replaced later takes effect at once. A second table holds one update function per game
 * kind, which updateKindPanel looks up and runs.
 */
#include "core/infopanel.h"

#include <algorithm>

#include "core/gamekinds.h"

namespace {

// Elements count from 1, so the view's arrays have one extra place and index 0 stays unused.
bool inRange(int i, int hi) { return i >= 1 && i <= hi; }

TInfoPanel recordingPanel() {
  TInfoPanel p;
  p.show = [](bool shown) { infoPanelView().shown = shown; };
  p.clearMarks = [] {
    TInfoPanelView& v = infoPanelView();
    // Visibility is cleared here, while the pictures set earlier stay in the view.
    v.entryShown.fill(false);
    v.markShown.fill(false);
    v.typeMarker = ppTurn;
  };
  p.entry = [](int n, int picture, bool visible) {
    if (!inRange(n, kPanelEntries)) return;
    infoPanelView().entryShown[size_t(n)] = visible;
    infoPanelView().entryPicture[size_t(n)] = picture;
  };
  p.mark = [](int n, int picture, bool visible) {
    if (!inRange(n, 2)) return;
    infoPanelView().markShown[size_t(n)] = visible;
    infoPanelView().markPicture[size_t(n)] = picture;
  };
  p.typeMarker = [](int picture) { infoPanelView().typeMarker = picture; };
  p.seatMarker = [](int seat, int picture, bool visible) {
    if (!inRange(seat, kPanelSeats)) return;
    infoPanelView().markerShown[size_t(seat)] = visible;
    infoPanelView().markerPicture[size_t(seat)] = picture;
  };
  p.cardButton = [](int slot, bool visible) {
    if (inRange(slot, kPanelCardButtons)) infoPanelView().cardShown[size_t(slot)] = visible;
  };
  p.allCardButtons = [](bool visible) {
    std::array<bool, kPanelCardButtons + 1>& shown = infoPanelView().cardShown;
    // Starting one past begin() leaves the unused index 0 alone.
    std::fill(shown.begin() + 1, shown.end(), visible);
  };
  p.seatText = [](int seat, const std::string& text) {
    if (inRange(seat, kPanelSeats)) infoPanelView().seatText[size_t(seat)] = text;
  };
  p.seatLabel = [](int seat, const std::string& text, bool visible) {
    if (!inRange(seat, kPanelSeats)) return;
    infoPanelView().seatLabel[size_t(seat)] = text;
    infoPanelView().seatLabelShown[size_t(seat)] = visible;
  };
  p.text = [](int line, const std::string& text, bool visible) {
    if (!inRange(line, kPanelTextLines)) return;
    infoPanelView().text[size_t(line)] = text;
    infoPanelView().textShown[size_t(line)] = visible;
  };
  p.redraw = [] { ++infoPanelView().redraws; };
  p.pokerLabel = [](int label, const std::string& text) {
    if (inRange(label, 2)) infoPanelView().pokerLabel[size_t(label)] = text;
  };
  return p;
}

// Built before g_view, which works because the lambdas look the view up when called, not when
// created.
TInfoPanel g_panel = recordingPanel();
TInfoPanelView g_view;
std::array<TKindPanel, kGameKindCount> g_kindPanels{};

}  // namespace

std::string TInfoPanelView::shownSeats() const {
  // Numbers are joined without a separator: seats 2 and 10 give "210".
  std::string s;
  for (int seat = 1; seat <= kPanelSeats; ++seat)
    if (markerShown[size_t(seat)]) s += std::to_string(seat);
  return s;
}

TInfoPanel& infoPanel() { return g_panel; }
TInfoPanelView& infoPanelView() { return g_view; }

void resetInfoPanelService() {
  // Kind updates in g_kindPanels survive a reset.
  g_panel = recordingPanel();
  g_view = TInfoPanelView{};
}

void panelShowCleared() {
  infoPanel().show(true);
  infoPanel().clearMarks();
}

void panelMarkOnly(int seats, int onTurn, int picture) {
  // With seats 4 and onTurn 3, markers 1, 2 and 4 are hidden and 3 shows; seats above 4 keep their
  // state. An onTurn of 0 hides all four.
  for (int seat = 1; seat <= std::min(seats, kPanelSeats); ++seat)
    infoPanel().seatMarker(seat, picture, seat == onTurn);
}

void registerKindPanel(int kind, TKindPanel update) {
  // A later registration for the same running kind replaces the earlier one.
  if (kind >= 0 && kind < kGameKindCount) g_kindPanels[size_t(runningKind(kind))] = update;
}

void updateKindPanel(int kind) {
  if (kind < 0 || kind >= kGameKindCount) return;
  // A kind without a registered update has a null entry and is skipped.
  if (const TKindPanel update = g_kindPanels[size_t(runningKind(kind))]) update();
}
