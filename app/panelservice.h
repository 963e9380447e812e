#pragma once
// The info panel service on the program's own info panel dialog, and the
// reset of the panel's text lines. Installed once the dialogs are built.
#include <cstdint>

// Points infoPanel() at the info panel dialog; installs the shell's
// resetInfoPanel.
void installInfoPanel();
// Back to the recording service and no reset, as the window goes.
void uninstallInfoPanel();
// Notes the places of the panel's text lines as the start-up leaves them
// (built, their saved states read and laid out for the screen).
void noteInfoPanelDefaults();
// Every text line of the info panel back at its default position, size and
// picture, the seats' bubbles and texts hidden and emptied; all dialogs laid
// out again.
void resetInfoPanel();
// The texture shown for a panel picture (TPanelPicture); 0 when it has none.
int32_t panelPictureTexture(int picture);
