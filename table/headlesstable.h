#pragma once
// Cards at a headless table: the table model wired to the game object, every
// flight landing at once, and each driver frame running the animation and
// handing the landings to TCG.cardDone, as the window's frame step does.
namespace kt {
class HeadlessDriver;
}

void useInstantTable(kt::HeadlessDriver& driver);
// The same for runs that never draw the table (self-play): the layout then
// skips placing the card records, which nothing reads without a picture.
void useUnseenTable(kt::HeadlessDriver& driver);
