#pragma once
// Tglapp: the program's one window. It adds to the framework's application
// object the creation of the shared objects, the one event controller every
// framework event and dialog action arrives at, the start-up and shutdown
// sequences, and the per-frame game step. Everything it uses of the other
// subsystems goes through TShellServices.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogbuild.h"
#include "app/envparam.h"
#include "app/shellservices.h"
#include "framework/fxlapp.h"
#include "framework/graphicsglue.h"

// A pluggable computer player as the shell sees it: cleaned up at close and
// found by game kind.
class TTolbDialogPage;

// The framework's questions to the shell. The start texts are fitted here;
// the other answers stay the framework's stand-in ones.
class TGlappShell final : public TAppShell {
 public:
  TFXLDialogCalls* ui = nullptr;
  void fitStartTexts() override;
  bool netActive() override { return standIn.netActive(); }
  bool tutorialRunning() override { return standIn.tutorialRunning(); }
  int32_t playState() override;
  bool startScreenShown() override;
  void noteMouseActivity() override { standIn.noteMouseActivity(); }
  void pauseMusic() override { standIn.pauseMusic(); }
  void resumeMusic() override { standIn.resumeMusic(); }
  TStandInShell standIn;
};

class TShellCardAI {
 public:
  virtual ~TShellCardAI() = default;
  virtual void cleanup() = 0;
  virtual bool isGameType(uint8_t gameKind) const = 0;
};

// Framework switches and state the controller and the frame step read or
// write that the framework object does not carry itself.
struct TShellSwitches {
  uint8_t devSwitch = 0;
  uint8_t keyboardNavigation = 0;
  uint8_t autoPlay = 0;
  int32_t wheelDialog = 0, wheelElement = 0;
  uint8_t infoPanelOn = 0;
  uint8_t fastSimulation = 0;
  uint8_t animationPaused = 0;
  uint8_t shadowsOn = 0;
  uint8_t reflectionOn = 0;
  // Set while a computation inside the game's step runs frames of its own:
  // moves that land meanwhile wait for the game's next step.
  uint8_t holdLandedMoves = 0;
  int32_t textureDetail = 2;
  int32_t buildDialog = 0;
};

// The start-up panel: a line of dots, one per start-up test pass.
struct TStartPanel {
  std::string caption = "Initializing";
  int32_t width = 0, height = 0, left = 0, top = 0;
  bool visible = false;
};

class Tglapp;

// What the window is made of beyond itself: the menu, in-game, file and
// tutorial actions. The window calls them at their moments but knows none of
// them; whoever opens it hands them in (app/mainwindow.h).
struct TWindowParts {
  void (*install)(Tglapp& app) = nullptr;      // before the window's dialogs are created
  void (*bindDialogs)(Tglapp& app) = nullptr;  // once the dialog ids are known
  void (*release)(Tglapp& app) = nullptr;      // as the window goes
  void (*dealAtStart)(Tglapp& app, int kind) = nullptr;  // a game dealt right after the start
};

class Tglapp : public TFXLApplication {
 public:
  // The services stay owned by the caller. FormCreate runs here.
  Tglapp(kt::Platform* platform, TShellServices& services, const TWindowParts& parts);
  ~Tglapp() override;

  TShellServices& svc;
  // Handed to the framework before this object is built; it only keeps the address.
  TGlappShell startShell;
  // Textures, fonts, the loading screen and the screen effects of this window.
  std::unique_ptr<TFXLAppGraphics> graphics;
  TShellSwitches fx;
  TStartPanel panini;

  // Controller state.
  uint32_t listClickTick = 0;
  std::string typedKeys;
  int32_t pickCentrePile = 0, pickCentreSlot = 0, pickHover = 0;
  // A changed picture waits for the next frame that picks, still or not.
  uint8_t pickPending = 1;
  // The dialog whose element the pointer last came over; a pick that hits a
  // card lets go of it. While the info panel holds the pointer a pick that
  // hits nothing keeps the hovered card.
  int32_t heldDialog = 0;
  TSelState selState;  // the pointer cell of the last pick
  float lastAspect = 4.0f / 3.0f;
  // The window changed its shape while cards flew: the table follows it once they land.
  bool tableRelayoutPending = false;
  std::vector<std::unique_ptr<TShellCardAI>> aiList;
  bool aiListCreated = false;
  bool quitQuestionOpen = false;

  // The developer track bars read by the table layout (start value 50).
  int32_t varx = 50, vary = 50, varz = 50;

  // Dialog actions of positive X, tried in the controller's order; the
  // dialog families install their handlers as they are built.
  using TDialogAction = std::function<void(int32_t dialog, int32_t element)>;
  struct TDialogFamily {
    std::string name;
    std::function<bool(int32_t dialog)> matches;
    TDialogAction action;
  };
  std::vector<TDialogFamily> dialogFamilies;
  void setDialogAction(const std::string& family, TDialogAction action);

  // Hooks of the dialog builders (later parts): called by diagcreate right
  // after the dialog with that name was created and selected.
  std::function<void(const std::string& dialog, int32_t id)> buildDialogContent;

  // --- creation and close ---
  void FormCreate();
  bool ccapp();
  bool wirklichbeenden();
  TShellCardAI* getCardAIByType(uint8_t gameKind);

  // --- the controller ---
  void FormMouseWheelDown(int32_t marker, int32_t x, int32_t y);
  void diagcreate();
  void loadenv(bool reloadTextures, bool newPlayers);
  void setksize();
  // A change in the display options while the dialog is open.
  void anzactualize(int32_t element);
  void camRefresh();
  void setFastForward(bool on);
  void main(bool modal);
  void performSelTests();
  // What the framework's message box asks while it is the top dialog, told
  // by its title: the frame step and the picking act on a few of them.
  TTopMessage topMessage();
  void carddone(int32_t fromPile, int32_t toPile, int32_t fromIndex, int32_t toIndex, int32_t kind);
  // Enter in the lobby's server list or the LAN game list acts as a double click.
  void specialKey13(int32_t dialog, int32_t element);
  // The framework's element hover callbacks.
  void mouseover(int32_t dialog, int32_t element);
  void mouseout(int32_t dialog, int32_t element);

  // What the dialog construction needs of this window (choosing a game goes
  // through it too).
  TDialogBuildHooks dialogBuildHooks();

  // The last card scale set (for tests and the chip animation).
  float cardScale = 1.0f;

 private:
  void startupSequence();
  void startSwitch();
  bool startupPart(const char* what, const std::function<void()>& part);
  void shutdownSequence();
  void tableClick();
  void keyboard(int32_t key);
  void relayoutTable();
  void wireDialogIds();
  void dialogAction(int32_t dialog, int32_t element);
  void buildDialogFamilies();
  const TWindowParts parts_;
  bool closed_ = false;
  // Tolb's options routines work on this window's dialogs while it lives.
  std::unique_ptr<TTolbDialogPage> tolbPage_;
  // Only what was loaded at start is written back at exit.
  bool highscoresLoaded_ = false;
  bool dialogStatesLoaded_ = false;
  int32_t lastCardSize_ = 0;
  bool startupLoadenvDone_ = false;
  // The hint panel stepped back behind a file dialog or a message box.
  bool hintSteppedBack_ = false;
};

extern Tglapp* glapp;
