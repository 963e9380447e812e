/*
 * Lets a test fill the registry of per-game layouts with one call, pulling in just the games'
 * layout headers, so that layouttable can then place any game's piles.
 */
#pragma once
// Registers the table layout of every game, as the games' modules do at start.
#include "games/blackjack/bjlayout.h"
#include "games/canasta/canastalayout.h"
#include "games/doppelkopf/doppelkopflayout.h"
#include "games/gofish/gofishlayout.h"
#include "games/hearts/heartslayout.h"
#include "games/jass/jasslayout.h"
#include "games/maumau/maumaulayout.h"
#include "games/oldmaid/oldmaidlayout.h"
#include "games/poker/pokerlayout.h"
#include "games/romme/rommelayout.h"
#include "games/schafkopf/schafkopflayout.h"
#include "games/schnapsen/schnapsenlayout.h"
#include "games/schwimmen/schwimmenlayout.h"
#include "games/tolb/tolblayout.h"
#include "games/war/warlayout.h"

namespace tabletest {

// Call it before laying out a table, and again after a teardown that overwrites the entries with
// empty TKindLayout values, as KindLayoutDigest does. The render tests call it repeatedly in one
// process, so each function here must tolerate being run again.
inline void registerEveryKindLayout() {
  blackjackRegisterLayout();
  canastaRegisterLayout();
  doppelkopfRegisterLayout();
  gofishRegisterLayout();
  heartsRegisterLayout();
  jassRegisterLayout();
  maumauRegisterLayout();
  oldmaidRegisterLayout();
  pokerRegisterLayout();
  rommeRegisterLayout();
  schafkopfRegisterLayout();
  schnapsenRegisterLayout();
  schwimmenRegisterLayout();
  tolbRegisterLayout();
  warRegisterLayout();
}

}  // namespace tabletest
