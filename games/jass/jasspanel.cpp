#include "core/central.h"
#include "core/infopanel.h"
#include "core/resulttexts.h"
#include "games/jass/jass.h"

// The teams' points so far, one line per team (seats 1 and 3, 2 and 4).
std::string jassPanelScoreText() {
  std::string text;
  for (int team = 1; team <= 2; ++team)
    text += playerName(team, false) + " + " + playerName(team + 2, false) + ": " + std::to_string(jassTeamTotal(team)) + "\r";
  return text;
}

// In play the trump suit's mark and the marker of the seat on turn; the
// teams' points until the game is over.
void jassUpdatePanel() {
  const TGameState& g = cg.gs;
  panelShowCleared();
  const bool play = g.phase == phPlay;
  const int kind = jassRegion().gameKind;
  // Obenabe, Undenufe and the Slaloms have no suit: their own marks show.
  const bool marked = (kind >= 1 && kind <= 4) || kind == kJassObenabe || kind == kJassUndenufe ||
                      kind == kJassSlalomOben || kind == kJassSlalomUnden;
  if (play && marked) infoPanel().typeMarker(kind);
  panelMarkOnly(4, play ? g.akspieler : 0);
  infoPanel().text(1, jassPanelScoreText(), g.phase != phGameOver);
}
