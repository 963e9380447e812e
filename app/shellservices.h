#pragma once
// What the application shell uses of the subsystems around it, one interface
// per concern: the dialog layer, the game object and the games' hooks, the
// table scene, sound and music, and the network object. The shell reaches
// them only through this class, so it runs before those subsystems are wired
// in and headless in tests.
//
// Every operation has a stand-in body: it notes the call in `log` (one line
// per call, "name args") and answers from the plain state its interface
// keeps, which tests set and read. A subsystem's adapter derives from its own
// interface and overrides only the operations it owns; the concerns are
// virtual bases, so such an adapter mixes into the shell's final class.
#include "app/dialogservices.h"
#include "app/gameservices.h"
#include "app/netservices.h"
#include "app/soundservices.h"
#include "app/tableservices.h"
#include "core/central.h"

class TFXLApplication;

class TShellServices : public virtual TDialogServices,
                       public virtual TGameServices,
                       public virtual TGameHookServices,
                       public virtual TTableServices,
                       public virtual TSoundServices,
                       public virtual TNetServices {
 public:
  TShellServices() = default;
  // One set of services per shell: the concerns are shared bases, never copied.
  TShellServices(const TShellServices&) = delete;
  TShellServices& operator=(const TShellServices&) = delete;

  // The main window hands itself over before it builds anything, and says
  // when its dialogs are built.
  virtual void attach(TFXLApplication&) {}
  virtual void dialogsBuilt() {}
};
