/*
 * Turns the options page, one static object shared by all callers, into rules in rommeState():
 * both limit texts are parsed, then pass through checkedMatchLimits with roundsChecked, and the
 * other flags become 0 or 1.
 */
#include "games/romme/ginoptions.h"

#include "core/limittext.h"
#include "games/romme/romme.h"

TGinOptionsPage& ginOptionsPage() {
  static TGinOptionsPage page;
  return page;
}

void ginReadOptions() {
  TRommeState& r = rommeState();
  const TGinOptionsPage& page = ginOptionsPage();
  const TMatchLimits limits =
      checkedMatchLimits(rommeParseLimit(page.roundsText), rommeParseLimit(page.pointsText), page.roundsChecked);
  r.listLength = limits.rounds;
  r.targetPoints = limits.points;
  r.sortByRank = page.sortByRank ? 1 : 0;
  r.oklahoma = page.oklahoma ? 1 : 0;
  r.layOffOnKnocker = page.layOffOnKnocker ? 1 : 0;
  r.layOffOnGinHand = page.layOffOnGinHand ? 1 : 0;
}
