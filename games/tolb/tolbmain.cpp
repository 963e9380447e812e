#include "games/tolb/tolbmain.h"

// Placeholder until the main step lands.
void tolbMainStep() {}
bool tolbEarlyEnd(int32_t) { return false; }
bool tolbGiveUpVote() { return false; }
void tolbGiveUpText(std::string& text) { text.clear(); }
