/*
 * Makes the built-in games known by calling fifteen registration routines one after another, with
 * no result checked.
 */
#include "app/builtgames.h"

#include "core/gamemodule.h"
#include "games/blackjack/blackjack.h"
#include "games/canasta/canasta.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/gofish/gofish.h"
#include "games/hearts/hearts.h"
#include "games/maumau/maumau.h"
#include "games/jass/jass.h"
#include "games/oldmaid/oldmaid.h"
#include "games/poker/poker.h"
#include "games/romme/romme.h"
#include "games/schafkopf/schafkopf.h"
#include "games/schnapsen/schnapsen.h"
#include "games/schwimmen/schwimmen.h"
#include "games/tolb/tolb.h"
#include "games/war/war.h"

// A direct call also ties the module into the link: an object file in a static library that
// nothing refers to may be left out, and its game with it.
void installBuiltGames() {
  // Each game adds its one registration line here as it is built.
  registerTolbModule();
  registerBlackjackModule();
  registerRommeModule();
  registerWarModule();
  registerOldMaidModule();
  registerGoFishModule();
  registerSchwimmenModule();
  registerHeartsModule();
  registerMauMauModule();
  registerSchafkopfModule();
  registerCanastaModule();
  registerSchnapsenModule();
  registerJassModule();
  registerPokerModule();
  registerDoppelkopfModule();
}
