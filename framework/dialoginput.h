#pragma once
// Pointer and keyboard input of the dialogs: the hit test with hover, press,
// drag and wheel, the activation of elements (by the mouse, by Enter or from
// code), the edit fields and the keyboard focus mark.
//
// The object lives inside TFXLApplication (app.input) and reaches the frame
// loop and the window handlers through the hooks in app.parts. It reads the
// element geometry from the dialog model; the values the drawing would write
// back (knob sizes, enabled arrows, check-box widths) come from the GL-free
// layout pass (dialoglayout.h), which runs in window and headless runs alike.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TFXLApplication;
class TFXLDialogModel;
struct TFXLElement;

// Picture styles of kind 10 that matter to input.
constexpr int kStylePlain2 = 2, kStyleClose = 3, kStyleMoveHandle = 4, kStyleResizeHandle = 5,
              kStyleMinimize = 6, kStylePlain = 7, kStyleIconButton = 8, kStyleValueBar = 9,
              kStyleHintSwitch = 13;

// Windows virtual-key numbers the keyboard handling knows.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Space = 32, End = 35, Home = 36, Left = 37, Up = 38,
              Right = 39, Down = 40, Delete = 46, Oem5 = 220;
}

class TFXLInput {
 public:
  explicit TFXLInput(TFXLApplication& app);
  TFXLInput(const TFXLInput&) = delete;
  TFXLInput& operator=(const TFXLInput&) = delete;

  // Sets the mouse and key hooks of app.parts.
  void install();

  // ---- pointer (mouseinput.cpp) ----
  // x, y in window pixels; state 2 press, 0 release, 1 hover; with isWheel the
  // state is the wheel delta. True when some element took the pointer.
  bool dispatchMouse(int32_t x, int32_t y, int32_t state, bool cursorUnchanged, bool isWheel);
  void elementPressed(int d, int e);
  void elementOver(int d, int e);
  void elementOut(int d, int e);
  // Puts the hint panel and the pressed element's balloon away.
  void hideHints(int d, int e);
  void fitHintPanel(const std::string& hint);
  void dragElement(int d, int e);
  // Activates an element as a click does; also how code presses an element.
  void clickElement(int d, int e);

  // ---- keyboard (keyinput.cpp) ----
  void dialogKey(int key, bool shift);
  void formKeyDown(int key, bool shift);
  // One editing step of an edit field: a typed character or 34 (Delete),
  // 35 (End), 36 (Home), 37 (Left), 39 (Right); 8 is Backspace.
  void editKey(int d, int e, uint8_t ch, bool upperCase);
  // A typed character from the message hook: to the keyboard dialog's active element.
  void typedChar(uint8_t ch);
  void keyUp();
  void setFocus(int d, int e);
  void moveFocus(int direction);
  int findFocus(bool next, bool extreme) const;
  bool comesBefore(int a, int b) const;
  bool comesAfter(int a, int b) const;
  bool focusValid() const;
  bool focusDialogValid() const;
  // The Home step edit fields get when a caption is set with homeCaret.
  void editHome(int d, int e);

  // ---- state ----
  int32_t dragX = 0, dragY = 0;  // pointer at the press on a window handle
  bool lastHit = false;
  int wheelDialog = 0, wheelElement = 0;
  bool hintActive = false;
  int hintOwnerDialog = 0, hintOwnerElement = 0;
  std::string hintText;
  int refitIconButtons = 0;
  uint8_t imageMotionFrozen = 0;
  int32_t imageMotionMode = 0;  // 0..3, counted by developer key 6
  int navDirection = 4;
  uint8_t enterGuard = 0;
  std::string typedKeys;  // the last three typed characters
  uint8_t hintsOn = 1;    // the hints option
  uint8_t devSwitch4 = 0, devSwitch5 = 0, devSwitch7 = 0, devSwitch9 = 0;
  uint8_t optionsSwitch2 = 0;  // the second options switch: minimising keeps the images moving
  uint8_t minimizePending = 0;
  int32_t lastX = 0, lastY = 0, lastState = 0;  // last dispatched values
  // Rotation angles of the image drawing in degrees; the graphics may point
  // this at its own image parameters.
  std::array<float, 11> ownAngles{};
  std::array<float, 11>* imageAngles = &ownAngles;

  // Hooks: the caret blink restarts; the hint panel's text; the framework
  // dialogs' apply buttons (defaults do the framework's own handling).
  std::function<void()> restartCaret;
  std::function<void(const std::string&)> showHint;
  std::function<void()> showGLInfo;  // the OpenGL information box

 private:
  TFXLDialogModel& m() const;
  bool validDialog(int d) const;
  bool validElement(int d, int e) const;
  bool focusableKind(const TFXLElement& el) const;
  void advanceAngles();
  bool wheelStep(int d, int e, int32_t delta);
  void dropCaretOfTop();
  void stepFocusBack(bool signalOver);
  void stepFocusForward();
  void frameworkClick(int d, int e);
  void windowSnap();
  float width(std::string_view text) const;

  TFXLApplication& app_;
};
