#pragma once
// Bock and Ramsch rounds: with the house rule "Bock/Ramsch" some outcomes of a
// game earn the table special games. Bock games count double; Ramsch games are
// played as Ramsch instead of being bid. The pending games are a list of
// markers, "B" or "R" per game, taken one per new game.
//
// The list is saved in a 255-character field, so it never grows beyond that:
// markers that would not fit are dropped (a match of 999 games with nine
// markers per trigger could otherwise outgrow its saved form).
#include <cstdint>
#include <string>
#include <string_view>

// The pending markers.
std::string bockRamschList();
void setBockRamschList(std::string_view markers);

// After a game's points are known: checks the enabled triggers in their fixed
// order and returns the notice lines they added (empty when none).
void bockRamschTriggers(std::string& notice);
// Appends the markers of one trigger and, during bockRamschTriggers, its notice line.
void addBockRamsch(std::string_view reason, int32_t trigger);
// Markers one trigger adds with the current options.
int32_t bockRamschPerTrigger();
// Whether a trigger counts for the Bock (row 6) or Ramsch (row 7) list.
bool netTriggerAllowed(int32_t row, int32_t trigger);
// The new game's marker: the first pending one becomes specialGame.
void tolbTakeSpecialGame();
