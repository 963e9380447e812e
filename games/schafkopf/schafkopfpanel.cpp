#include <string>

#include "core/central.h"
#include "core/infopanel.h"
#include "games/schafkopf/schafkopf.h"
#include "games/schafkopf/schafkopfstate.h"
#include "games/trickparty/trickpartystate.h"

namespace {

bool biddingPhase() { return cg.gs.phase == kSchafkopfBidding || cg.gs.phase == kSchafkopfDeclaring; }

// Sie, Wenz, Geier and Bettel have a picture of their own; a suit solo's suit
// shows as the declarer's seat badge instead.
bool ownPicture(int type) {
  return type == sgSie || type == sgWenz || type == sgFarbwenz || type == sgGeier || type == sgFarbgeier ||
         type == sgBettel;
}

int pictureOf(int seat) {
  const TSchafkopfRegion& r = schafkopfRegion();
  const bool playing = cg.gs.phase == phPlay || cg.gs.phase == kSchafkopfDoubling;
  const bool competing = biddingPhase() && r.bidders >= 2 && seat == r.topSeat;
  if (playing || competing) {
    const TSchafkopfGame& g = playing ? r.currentGame : r.topGame;
    int picture = -1;
    if (g.type == sgRufspiel) {
      const int32_t known = schafkopfBelief0(seat, 1);
      if (known == kPartyDeclarer) picture = ppRe;
      else if (known == kPartyOther) picture = ppKontra;
    }
    if (seat == r.topSeat && ownPicture(g.type)) picture = ppSolo;
    return picture;
  }
  if (biddingPhase() && ((r.bidders == 1 && seat == r.firstBidder) || (r.bidders >= 2 && seat == r.secondBidder)))
    return ppWants;
  if (!r.seats[seat].hasSpoken || (cg.gs.phase == kSchafkopfDeclaring && seat == cg.gs.akspieler)) return ppWaiting;
  return -1;
}

// What a seat has said in the bidding, kept beside its marker until the
// play begins: its bubble goes after a moment, and whoever is asked next must
// still see who passed and who wants to play, and what. While the defenders
// are asked for Kontra only the declarer's plate stays, naming the game he
// plays: the question speaks of "die Spielerpartei".
std::string bidText(int seat) {
  const TSchafkopfRegion& r = schafkopfRegion();
  if (cg.gs.phase == kSchafkopfDoubling)
    return seat == r.declarer && r.currentGame.type != sgNone ? schafkopfGameName(r.currentGame) : std::string();
  if (!biddingPhase() || !r.seats[seat].hasSpoken) return {};
  if (r.bidders >= 1 && seat == r.topSeat && r.topGame.type != sgNone) return schafkopfGameName(r.topGame);
  if (r.bidders >= 1 && seat == r.firstBidder) return "Ich spiele";
  if (r.bidders >= 2 && seat == r.secondBidder) return "Ich spiele auch";
  return "Weiter";
}

}  // namespace

std::string schafkopfPlateText(int seat) {
  const std::string said = bidText(seat);
  return said.empty() ? said : "?" + said;
}

// Each seat's badge: its party in a Rufspiel as seat 1 knows it, the picture
// of the declared game for its declarer, else how far it is in the bidding.
// The game field shows the called suit or the Ramsch, the marks the doubling.
void schafkopfPanels() {
  TSchafkopfRegion& r = schafkopfRegion();
  if (r.currentGame.type == sgNone) r.currentGame.suit = 0;
  infoPanel().show(true);
  infoPanel().clearMarks();
  // The seat's bubble doubles as its bid's plate: one on show keeps its
  // words until it expires, then the bid stands there again.
  for (int seat = 1; seat <= 4; ++seat)
    if (cg.gs.bubbleState[seat] != kBubbleShown) {
      const std::string plate = schafkopfPlateText(seat);
      infoPanel().seatLabel(seat, plate, !plate.empty());
    }
  // The declaration and the doubling belong to the deal: the result and the
  // score list show without them.
  if (cg.gs.phase == phGameOver) {
    for (int seat = 1; seat <= 4; ++seat) infoPanel().seatMarker(seat, ppTurn, false);
    infoPanel().typeMarker(ppTurn);
    return;
  }
  for (int seat = 1; seat <= 4; ++seat) {
    const int picture = pictureOf(seat);
    infoPanel().seatMarker(seat, picture < 0 ? ppTurn : picture, picture >= 0);
  }
  int field = ppTurn;
  if (cg.gs.phase == phPlay && r.currentGame.type == sgRufspiel && r.currentGame.suit >= 1 && r.currentGame.suit <= 4)
    field = r.currentGame.suit;
  else if (r.currentGame.type == sgRamsch)
    field = ppRamsch;
  infoPanel().typeMarker(field);
  infoPanel().mark(1, ppKontra, r.doubling > 0);
  infoPanel().mark(2, ppRe, r.doubling == 2);
}
