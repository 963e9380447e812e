#include "games/romme/ginoptions.h"

#include "games/romme/romme.h"

TGinOptionsPage& ginOptionsPage() {
  static TGinOptionsPage page;
  return page;
}

void ginReadOptions() {
  TRommeState& r = rommeState();
  const TGinOptionsPage& page = ginOptionsPage();
  r.listLength = rommeParseLimit(page.roundsText);
  r.targetPoints = rommeParseLimit(page.pointsText);
  if (r.targetPoints == 99999) r.targetPoints = 0;
  // Only the limit whose box is checked counts.
  if (page.roundsChecked) r.targetPoints = 0;
  else r.listLength = 99999;
  r.sortByRank = page.sortByRank ? 1 : 0;
  r.oklahoma = page.oklahoma ? 1 : 0;
  r.layOffOnKnocker = page.layOffOnKnocker ? 1 : 0;
  r.layOffOnGinHand = page.layOffOnGinHand ? 1 : 0;
}
