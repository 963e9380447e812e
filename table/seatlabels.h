#pragma once
// Where the seats' name plates, value labels, turn markers and chat balloons
// sit in the scene: the seat transforms and the per-game offsets as matrices,
// without OpenGL. The drawing loads them and draws at their origin.
#include "core/gamemodule.h"
#include "core/piles.h"
#include "table/scenemath.h"
#include "table/sceneenv.h"

// The seat panels' label origin (the game core's seat labels).
TMat4 seattransform(const TSceneEnv& env, int seat, const TPlacement& p, bool handOpen);

// The origin of a seat's name plate, turn marker and chat balloon; in the
// reflection pass mirrored under the table top.
TMat4 seatlabeltransform(const TSceneEnv& env, int seat, const TPlacement& p, bool reflect);

// The placement the labels follow: the shown one while the pile slides.
const TPlacement& labelPlacement(const TSpieler& pile);

// The name plate's origin after the per-game offset and the size factor.
TMat4 namePlateOrigin(const TSceneEnv& env, int seat, const TMat4& seatOrigin);

// From a name plate's origin to the top-left corner of its panel, where the
// panel and its text are drawn; width is the plate's width (a closed hand's
// panel is drawn 0.95 of it). An open or sliding hand turns its plate round (Rommé,
// Canasta and Poker also lift it by 0.4). The plate is then turned about its
// middle whenever it would show the eye its back, as it does while a hand
// turns over on its way to lie open, so its text never reads mirrored. The
// side is chosen on the unmirrored origin; the reflection takes the same turn.
TMat4 namePlateFrame(const TSceneEnv& env, int seat, const TMat4& plainOrigin, bool open, float width);

// Whether the front (+z) of a flat sheet drawn from the top-left corner
// (0, 0) to (width, -height) under the modelview looks at the eye.
bool planeFacesEye(const TMat4& modelview, float width, float height);

// The turn marker's origin after the per-game offset and dx / 639 in x.
TMat4 turnMarkerOrigin(const TSceneEnv& env, int seat, int playerCount, float dx, const TMat4& seatOrigin);

// Where a seat's chat balloon is drawn: the seat's label origin moved off the
// seat's cards (table units, per game and view).
TMat4 chatBalloonOrigin(const TSceneEnv& env, int seat, const TMat4& seatOrigin);

// Sizes of a turn marker (units of 1/639): the standard turn picture and any other.
struct TMarkerSizes {
  int standard = 90;
  int other = 108;
};
TMarkerSizes turnMarkerSizes(const TSceneEnv& env);

// The row of a marker and its badges in the trick games that show them
// (units of 1/639 from the marker's origin): where the row starts, the step
// to each badge after the marker, and the square size of every picture.
struct TBadgeRow {
  bool badges = false;  // the game draws a badge row (Doppelkopf, Schafkopf)
  float x = 0, y = 0;
  float step = 0;
  int size = 60;
};
TBadgeRow badgeRow(int gameKind, int seat, const TSeatBadges& row);
