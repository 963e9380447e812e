#pragma once
// Points the table model at the game object: its hooks then read and write
// cg.gs and the centre's globals instead of tableDefaults(), the landed moves
// go to TCG.cardDone, and the game object's table reset and layout calls reach
// the table model (layouttable, the move queue dropped with the motion).
// The application calls it once at start; tests of the model leave it alone.
void wireTableToGameObject();
