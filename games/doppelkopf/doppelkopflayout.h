#pragma once
// Where the game's cards lie on the table, registered for its kind.
void doppelkopfRegisterLayout();
