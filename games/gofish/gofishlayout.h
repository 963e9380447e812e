#pragma once
// Where the game's cards lie on the table, registered for its kind, and the
// table's hooks that lay out the stock and the book piles.
void gofishRegisterLayout();
void gofishLayoutTable();
void gofishRegisterTableHooks();
