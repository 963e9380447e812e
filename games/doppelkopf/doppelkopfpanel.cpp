#include <algorithm>
#include <string>

#include "core/central.h"
#include "core/infopanel.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/doppelkopf/doppelkopfstate.h"
#include "games/trickparty/trickpartystate.h"

namespace {

constexpr int kLevelPictures[6] = {ppTurn, ppRe, ppNo90, ppNo60, ppNo30, ppSchwarz};

// From entry `next` on: the party's word, then each level up to its highest.
// When both parties' marks do not fit the eight entries, each shows its word
// and its highest level only.
void showPartyLevels(int& next, bool kontra, int level, bool compact) {
  for (int k = 1; k <= level; ++k) {
    if (compact && k > 1 && k < level) continue;
    infoPanel().entry(next++, k == 1 && kontra ? ppKontra : kLevelPictures[k], true);
  }
}

}  // namespace

// The solo's name is said once and its bubble soon gives way to the next
// words ("Keine Ansage"); the marker's picture names no solo but a suit. Who
// plays what must stay readable at the seat until the deal is counted. The
// player chose his own solo; his plate would stand in the middle of the
// table, over the trick and the line that tells why a card is refused.
std::string doppelkopfPlateText(int seat) {
  const TDoppelkopfRegion& r = doppelkopfRegion();
  const uint8_t phase = cg.gs.phase;
  if (seat < 2 || seat > 4 || (phase != kDoppelkopfReservation && phase != kDoppelkopfAnnouncing && phase != phPlay))
    return {};
  if (seat == r.soloist && r.gameType >= dgClubsSolo && r.gameType <= dgJackQueenSolo)
    return "?" + doppelkopfGameName(r.gameType);
  if (r.gameType == dgNormal && seat == r.seats[0].hochzeitSeat) return "?Hochzeit";
  return {};
}

// Each seat's marker shows its party as seat 1 knows it: unknown, Re or
// Kontra; in a solo the soloist shows the solo (a suit solo its suit) and
// the others nothing.
void doppelkopfPanels() {
  const int type = doppelkopfRegion().gameType;
  const bool solo = type >= dgClubsSolo && type <= dgJackQueenSolo;
  infoPanel().show(true);
  infoPanel().clearMarks();
  // The parties and announcements belong to the deal: once it is scored the
  // result and the score list show without them.
  if (cg.gs.phase == phGameOver) {
    for (int seat = 1; seat <= 4; ++seat) infoPanel().seatMarker(seat, ppTurn, false);
    return;
  }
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
  // The announcements: the Re party's marks on the first entries, the
  // Kontra party's after them.
  const int re = std::clamp(doppelkopfPartyLevel(false), 0, 5);
  const int kontra = std::clamp(doppelkopfPartyLevel(true), 0, 5);
  const bool compact = re + kontra > kPanelEntries;
  int next = 1;
  showPartyLevels(next, false, re, compact);
  showPartyLevels(next, true, kontra, compact);
}
