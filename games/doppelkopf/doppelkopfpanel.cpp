#include "core/central.h"
#include "core/infopanel.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/doppelkopfstate.h"
#include "games/trickparty/trickpartystate.h"

// Each seat's marker shows its party as seat 1 knows it: unknown, Re or
// Kontra; in a solo the soloist shows the solo (a suit solo its suit) and
// the others nothing.
void doppelkopfPanels() {
  const int type = doppelkopfRegion().gameType;
  const bool solo = type >= dgClubsSolo && type <= dgJackQueenSolo;
  infoPanel().show(true);
  infoPanel().clearMarks();
  for (int seat = 1; seat <= 4; ++seat) {
    const int32_t known = doppelkopfBelief0(seat, 1);
    int picture = -1;
    if (solo) {
      if (known == kPartyDeclarer) picture = type <= dgDiamondsSolo ? type : ppSolo;
    } else if (known == kPartyUnknown) {
      picture = ppUnknown;
    } else if (known == kPartyDeclarer) {
      picture = ppRe;
    } else if (known == kPartyOther) {
      picture = ppKontra;
    }
    infoPanel().seatMarker(seat, picture < 0 ? ppTurn : picture, picture >= 0);
  }
}
