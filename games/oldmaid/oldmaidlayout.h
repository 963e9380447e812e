#pragma once
// Where the game's cards lie on the table, registered for its kind, and the
// table's hooks that lay out the pair piles and spread the hands.
#include "core/piles.h"

void oldmaidRegisterLayout();
void oldmaidLayoutTable();
void oldmaidHandLayout(TSpieler& pile);
void oldmaidRegisterTableHooks();
