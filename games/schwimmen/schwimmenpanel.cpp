#include <algorithm>

#include "core/central.h"
#include "core/infopanel.h"
#include "games/schwimmen/schwimmen.h"

// A knock shows its mark; otherwise each pass in a row adds a pass mark (the
// first on the mark element, the further ones on the entries).
void schwimmenUpdatePanel() {
  const TSchwimmenRegion& r = schwimmenRegion();
  panelShowCleared();
  if (r.knocked) {
    infoPanel().mark(1, ppKnock, true);
    return;
  }
  for (int p = 1; p <= std::min<int>(r.passesInRow, kPanelEntries + 1); ++p) {
    if (p == 1) infoPanel().mark(1, ppPass, true);
    else infoPanel().entry(p - 1, ppPass, true);
  }
}
