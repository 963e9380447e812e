#pragma once
// The chips of Poker and Blackjack in the window: the chip view follows the
// money ledger, the game core's step waits for the flights, the animation
// tick moves them and the table scene's chip layer draws them.

// Installs the chip view's hooks, the idle test of the step, the chip tick
// and the scene's chip layer.
void installTableChips();
