#pragma once
// The program's window as it is opened: the window with its menu, in-game,
// file and tutorial actions. Composed here, above the window and the actions
// alike, so that the window reaches none of them.
#include "app/glapp.h"

class TMainWindow : public Tglapp {
 public:
  TMainWindow(kt::Platform* platform, TShellServices& services);
};
