#pragma once
// A referee for whole Doppelkopf games: it snapshots the hands as play
// starts, records every trick and every announcement with the cards the
// announcing seat still held, checks the cards while they fly, and scores
// each deal again from the rules, without the game's own result code.
#include <array>
#include <string>
#include <vector>

#include "core/cardtypes.h"

struct TGameResult;

struct DoppelkopfReferee {
  std::string fault;
  int scored = 0;
  // 0 normal, 1..8 solos, 9 Hochzeit with partner, 10 Hochzeit alone, 11 both queens of clubs unannounced.
  std::array<int, 12> kinds{};
  int announcements = 0;
  int specialPoints = 0;
  int nobodyWins = 0;

  std::string look();
  void gameOver(const TGameResult& r);

 private:
  struct Announcement {
    int seat, level, cards;
    bool re;
    int tricksDone;
  };
  std::array<THand, 5> dealt{};
  bool haveDeal = false;
  int type = 0;          // as play began
  int soloist = 0;
  int hochzeit = 0;
  int dealer = 0;
  std::vector<THand> tricks;  // in play order, nr = seat
  std::vector<Announcement> said;
  int lastRe = 0, lastKontra = 0;
};
