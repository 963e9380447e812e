#pragma once
// The words with which a trick game turns a clicked card away, shared so that
// every game says it alike.
#include <string>

// "Sie dürfen diese Karte nicht spielen, sondern müssen <what>." (cp1252)
std::string mustPlayInsteadText(const std::string& what);
// The same for following: "... sondern müssen Pik bedienen."; suit 0 (or a
// trump led) says "Trumpf".
std::string mustFollowText(int suit);
