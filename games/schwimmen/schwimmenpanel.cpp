#include <algorithm>

#include "core/central.h"
#include "core/infopanel.h"
#include "games/schwimmen/schwimmen.h"

// A knock shows its mark; otherwise each pass in a row adds a pass mark (the
// first on the mark element, the further ones on the entries).
// The knocker's plate says so until the hands are shown: its bubble goes
// after a moment, and every seat still to play must know that this is its
// last turn and who ended the round. A bubble on show keeps its words; the
// hands' values said at the showdown take the plate's place.
void schwimmenUpdatePanel() {
  const TSchwimmenRegion& r = schwimmenRegion();
  panelShowCleared();
  if (const int knocker = schwimmenLastRoundKnocker(); knocker >= 1 && cg.gs.bubbleState[knocker] != kBubbleShown)
    infoPanel().seatLabel(knocker, std::string("?") + kSchwimmenKnockedText, true);
  if (r.knocked) {
    infoPanel().mark(1, ppKnock, true);
    return;
  }
  for (int p = 1; p <= std::min<int>(r.passesInRow, kPanelEntries + 1); ++p) {
    if (p == 1) infoPanel().mark(1, ppPass, true);
    else infoPanel().entry(p - 1, ppPass, true);
  }
}
