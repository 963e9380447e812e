#pragma once
// The dialog renderer: every frame, after the table scene, the shown dialogs
// are drawn in three passes (ordinary dialogs, the open chain, then the window
// panel and the first panel on top), each panel with its edges, then its
// frames and tab frames, then the other elements with their hover, pressed
// and dimmed looks, hint bubbles and the edit caret.
//
// The renderer only draws. The values the drawing depends on (check-box
// widths, label line counts, knob sizes, a choice list's caption, hint delays,
// rolling texts) are worked out by the layout pass (framework/dialoglayout.h)
// before each frame, so window and headless runs keep the same model.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/dialoglayout.h"
#include "framework/panels.h"

class TFXLEffects;
struct TFXLDialogSystem;
struct TFXLDialog;
struct TFXLElement;

// A label with this picture number draws each line of its text on a plate of
// its own (a running score, a question over the answer row).
constexpr int16_t kPlatedLabelPicture = 123;

class TFXLDialogRenderer {
 public:
  TFXLDialogRenderer(TFXLEffects& gfx, TFXLDialogSystem& sys);

  TFXLPanels panels;
  // Caret blink and hint delay, advanced by the layout pass.
  TFXLDialogClock clock;

  // The dialog view on wide shapes (the application's; unset: nothing).
  std::function<void()> enterDialogView, leaveDialogView;
  // True while a switched full-screen mode is on (no edges around the screen).
  std::function<bool()> fullScreen;
  // The table scene's last trick: it draws the panel of lastTrickDlg
  // (drawDialogs(lastTrickDlg)) under its cards. Unset, nothing is drawn there.
  std::function<void()> lastTrickScene;
  int32_t playerCount = 4;

  // 0: every dialog; a dialog id: only that dialog's panel.
  void drawDialogs(int32_t dialog);
  void renderDialogs(uint8_t plainMode, int32_t dialog);
  void drawDialogEdges(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t titled, uint8_t edges,
                       float alpha);

  // Which dialogs a pass draws: pass 1, 2 or 3.
  bool inPass(int pass, int dialog) const;
  // Whether a dialog is drawn at all this frame.
  bool dialogDrawn(int dialog) const;

  // A plated line's centred text broken where it would reach the window's
  // sides (or the buttons standing there) from `centre`, in screen units:
  // one entry when it fits whole. Drawn in the small font at `scale`.
  std::vector<std::string> plateLines(std::string_view text, float scale, float centre);
  // How far apart the lines of a broken plated line stand, in screen units:
  // a plate is at least 22 high, and the plates must not cover each other.
  static constexpr float kPlatedLineStep = 25;
  // Where a plated label's plates stand, in dialog units: the box around
  // all of them, worked out as the drawing places them (without drawing).
  // None (x1 < x0) where the label shows no plate.
  struct TPlateArea {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  };
  TPlateArea plateArea(int dialog, int element);

 private:
  struct Elem;
  // Place, opacity, texts and states an element is drawn with.
  Elem elementContext(int d, int e);
  void drawPanel(int d, uint8_t plainMode);
  void drawElement(int d, int e);
  void drawButtonOrPicture(Elem& c);
  void drawHint(Elem& c, float anchor);
  void drawCheckBox(Elem& c);
  // With `measure` the plates are only added to it, nothing is drawn.
  void drawLabel(Elem& c, bool frameCaption, TPlateArea* measure = nullptr);
  void drawPlatedLines(Elem& c, const std::vector<std::string>& lines, float centre, float sy,
                       TPlateArea* measure = nullptr);
  // The plate of a line drawn at (x, y), in screen units, added to `plate`;
  // false for a line with no ink.
  bool linePlate(const std::string& line, const Elem& c, float x, float y, float maxWidth, TPlateArea& plate);
  void drawLinePlate(const std::string& line, const Elem& c, float x, float y, float maxWidth, float alpha);
  // Where a line drawn at (x, y) puts its ink, in screen units; empty
  // (right < left) for a line with none.
  struct TLineExtent {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  };
  TLineExtent lineExtent(const std::string& line, int state, float size, float shift, float x, float y,
                         float maxWidth);
  void drawFrameElement(Elem& c);
  void drawChoiceList(Elem& c);
  void drawList(Elem& c);
  void drawGrid(Elem& c);
  void drawScrollText(Elem& c);
  void drawArrow(Elem& c);
  void drawScrollStrip(Elem& c);
  void drawScrollBar(Elem& c);
  void drawEdit(Elem& c);
  void edgeStrip(float x, float y, float length, float u, float v, float thickness, float alpha);

  void text(const std::string& t, int state, float size, float x, float y, float shift, int style, int align,
            float alpha, float maxWidth = 0, const std::string& marks = "", int limit = -1, bool cont = false,
            std::string* overflow = nullptr);
  float width(const std::string& t) const;
  float pulse() const;
  double asp() const;
  int gameKind() const { return panels.look.gameKind; }

  TFXLEffects& g_;
  TFXLDialogSystem& sys_;
};
