#pragma once
// Cards at a headless table: the table model wired to the game object, every
// flight landing at once, and each driver frame running the animation and
// handing the landings to TCG.cardDone, as the window's frame step does.
namespace kt {
class HeadlessDriver;
}

void useInstantTable(kt::HeadlessDriver& driver);
