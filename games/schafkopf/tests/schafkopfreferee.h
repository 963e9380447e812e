#pragma once
// A referee for whole Schafkopf games: it snapshots the hands as play starts,
// checks every card and the parties while the cards fly, and scores each game
// again from the rules, without the game's own result code.
#include <array>
#include <string>

#include "core/cardtypes.h"

struct TGameResult;

struct SchafkopfReferee {
  std::string fault;
  int scored = 0;
  std::array<int, 10> types{};
  std::array<THand, 5> dealt{};
  bool haveDeal = false;

  std::string look();
  void gameOver(const TGameResult& r);
};
