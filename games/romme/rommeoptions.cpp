/*
 * Turns the options page's raw numbers and list texts into the rule fields the game plays by. The
 * page is one shared static object, so it has to be filled before rommeReadOptions runs.
 */
#include "games/romme/rommeoptions.h"

#include <algorithm>

#include "core/central.h"
#include "games/romme/romme.h"

TRommeOptionsPage& rommeOptionsPage() {
  static TRommeOptionsPage page;
  return page;
}

void rommeReadOptions() {
  TRommeState& r = rommeState();
  const TRommeOptionsPage& page = rommeOptionsPage();
  if (page.players >= 1) {
    playerCount = std::clamp(page.players + 1, 2, 6);
    cg.header.savedPlayerCount = playerCount;
  }
  r.firstDealer = std::clamp(page.firstDealer, 1, 7);
  r.nextDealer = std::clamp(page.nextDealer, 1, 7);
  r.deckCount = std::clamp(page.decks, 1, 3);
  r.positiveScoring = page.positive ? 1 : 0;
  r.listLength = rommeParseLimit(page.roundsText);
  const int32_t target = rommeParseLimit(page.pointsText);
  // rommeParseLimit gives 99999 for a text without a leading digit, such as "Keine Grenze". Here
  // that becomes 0, which rommeMatchOver treats as no target, while listLength keeps 99999.
  r.targetPoints = target == 99999 ? 0 : target;
  // A value the lists do not offer keeps the standard one.
  const int32_t joker = rommeParseLimit(page.jokerText);
  r.jokerPoints = joker == 99999 ? 20 : joker;
  const int32_t first = rommeParseLimit(page.firstMeldText);
  r.firstMeldMinimum = first == 99999 ? 40 : first;
  r.roundTheCorner = page.aroundTheCorner ? 1 : 0;
  r.duplicatesInSets = page.doubleSuits ? 1 : 0;
  r.layOffOnOthers = page.layOffOnOthers ? 1 : 0;
  r.sortByRank = page.sortByRank ? 1 : 0;
}
