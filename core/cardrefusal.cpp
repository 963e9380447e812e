/*
 * Builds the German sentence that refuses a card; the follow-suit text names the suit and passes
 * through the general one.
 */
#include "core/cardrefusal.h"

#include "core/coreservices.h"
#include "platform/text.h"

std::string mustPlayInsteadText(const std::string& what) {
  return kt::cp("Sie dürfen diese Karte nicht spielen, sondern müssen ") + what + ".";
}

std::string mustFollowText(int suit) {
  const std::string name = suit >= 1 && suit <= 4 ? coreServices().shell.suitName(suit) : std::string("Trumpf");
  return mustPlayInsteadText(name + " bedienen");
}
