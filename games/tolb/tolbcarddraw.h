#pragma once
// How Tolb's cards are drawn where they differ from the common drawing,
// registered for its kind.
void tolbRegisterCardDraw();
