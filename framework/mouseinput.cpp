// The pointer: hit test over the shown dialogs, hover, press, drag and wheel,
// and what each element kind does when it is activated.
#include <algorithm>
#include <cmath>
#include <string>

#include "framework/dialoginput.h"
#include "framework/dialoglayout.h"
#include "framework/fxlapp.h"
#include "platform/platform.h"

namespace {

// Saturates instead of wrapping, so a position far outside an element keeps its sign: 40000
// becomes 32767, where a bare cast would give -25536.
int16_t clamp16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// The value box of a choice list is an ordinary picture told apart by its raw caption alone;
// changing that caption takes the box out of the choice handling in wheelStep and clickElement.
bool isListText(const TFXLElement& el) { return el.kind == ekPicture && el.caption == "ListText"; }

}  // namespace

TFXLInput::TFXLInput(TFXLApplication& app) : app_(app) {}

TFXLDialogModel& TFXLInput::m() const { return app_.dialogs.model; }

bool TFXLInput::validDialog(int d) const { return d >= 1 && d <= m().count(); }

// Ids start at 1. The dialog is checked first because its element count can be read only from a
// dialog that exists; kMaxElements is a second limit beside the count.
bool TFXLInput::validElement(int d, int e) const {
  return validDialog(d) && e >= 1 && e <= m().dialog(d).elementCount && e <= kMaxElements;
}

float TFXLInput::width(std::string_view text) const { return m().measure(text); }

// The stored lambdas capture this object by pointer, so it has to stay alive and in place for as
// long as anything may call these slots.
void TFXLInput::install() {
  TFXLParts& p = app_.parts;
  // The window's notices use 0 press, 1 release, 2 wheel, 3 hover; the hit
  // test counts 2 press, 0 release, 1 hover.
  p.dispatchMouse = [this](int32_t kind, int32_t x, int32_t y, int32_t value, bool moved) {
    switch (kind) {
      case 0: return dispatchMouse(x, y, 2, false, false);
      case 1: return dispatchMouse(x, y, 0, false, false);
      // The wheel amount travels in the state argument, so every test of state against 0, 1 or 2
      // in dispatchMouse has to rule out the wheel first: a delta of 2 would otherwise pass for a
      // press.
      case 2: return dispatchMouse(x, y, value, false, true);
      // A hover notice without movement arrives as cursorUnchanged. It leaves out elementOver, but
      // a pressed element is still dragged.
      default: return dispatchMouse(x, y, 1, !moved, false);
    }
  };
  p.dialogKey = [this](int32_t key, bool shift) { dialogKey(key, shift); };
  p.formKeyDown = [this](int32_t key, bool shift) { formKeyDown(key, shift); };
  p.editKey = [this](const std::string& ch) {
    // Only the first byte is passed on; going through uint8_t keeps characters above 127 positive.
    if (!ch.empty()) typedChar(uint8_t(ch[0]));
  };
  p.keyUp = [this] { keyUp(); };
  m().editHome = [this](int d, int e) { editHome(d, e); };
  p.layoutDialogs = [this] { layoutDialogs(m(), app_.aspectFactor()); };
}

// Each call adds rate / frameRate, so a speed of 30 at 60 frames per second adds 0.5, or 0.25 with
// a motion mode set. The first three angles take their speeds from the options, the others use 2.
// An angle that passes 180 starts again at -180 and drops the excess.
void TFXLInput::advanceAngles() {
  const float frameRate = app_.fpsInfo.current;
  if (frameRate <= 0) return;  // no rate measured yet: nothing to divide by
  if (imageMotionMode != 0 && imageMotionFrozen) return;
  const TFXLOptions& o = app_.dialogs.files.appopt;
  std::array<float, 11>& a = *imageAngles;
  for (int i = 1; i <= 11; ++i) {
    const float rate = i <= 3 ? float(o.rotationSpeeds[i - 1]) : 2.0f;
    float step = rate / frameRate;
    if (imageMotionMode != 0) step /= 2;
    float& v = a[size_t(i - 1)];
    v += step;
    if (v > 180 || v < -180) v = -180;
  }
}

// Handles one pointer notice from start to end: it stores the position, moves the picture angles,
// previews open option dialogs, picks the dialog a press belongs to and then scans the shown
// dialogs. The result is true when an element took the input, which tells the caller to keep it
// from what lies beneath.
bool TFXLInput::dispatchMouse(int32_t x, int32_t y, int32_t state, bool cursorUnchanged, bool isWheel) {
  TFXLDialogModel& md = m();
  // 1.
  if (app_.shape.shape == TWindowShape::R5to4) x = fxlRound(x / 1.25 * 1.3333);
  // Stored after the 5:4 correction, so later users of lastX see the stretched value: 600 has
  // become 640 by then.
  lastX = x;
  lastY = y;
  lastState = state;
  // 2.
  advanceAngles();
  // 3. The option dialogs preview their changes.
  const TFXLFrameworkIds& ids = app_.dialogs.ids;
  // The test for at least 1 keeps an empty dialog stack (0) from matching an id that is still 0.
  if (md.topDialog >= 1 && (md.topDialog == ids.optionsDialog || md.topDialog == ids.graphicsDialog))
    app_.dialogs.files.applyOptions(false);
  // 4.
  bool nothingTaken = true;
  // mouseX and mouseY stay in window pixels, which the move and resize handles need. The hit test
  // uses px and py in the 807 x 607 units of the dialogs: with a drawing width of 1614, x = 400
  // gives px = 200. The lower limit of 1 avoids a division by zero.
  app_.mouseX = x;
  app_.mouseY = y;
  const double dw = std::max(1, app_.drawWidth), dh = std::max(1, app_.drawHeight);
  const int px = fxlRound(x / dw * 807), py = fxlRound(y / dh * 607);
  const bool curved = app_.dialogs.files.appopt.windowStyle == 3;
  // A dialog with a return target belongs to the open chain and takes the pointer only while it is
  // the top one; dialogs without a target take it whenever they are shown.
  auto hitTestable = [&](int d) {
    const TFXLDialog& dl = md.dialog(d);
    return dl.defined && dl.shown && (!dl.returnTarget || d == md.topDialog);
  };
  // Tests the pointer against the element's rectangle, grown or shrunk by a margin. A bar or strip
  // being dragged gains 26 units on each side and a window handle 400, so a quick movement does
  // not lose the hold. An icon button loses 24 at either end: at 200 with width 100 it answers
  // from 224 to 275. evenDimmed lets the last scan find disabled buttons too.
  auto inside = [&](int d, int e, TFXLElement& el, bool evenDimmed = false) {
    const TFXLDialog& dl = md.dialog(d);
    if ((!el.enabled && !evenDimmed) || !el.visible || el.pictureStyle == kStylePlain ||
        el.pictureStyle == kStyleValueBar)
      return false;
    const bool iconButton = el.kind == ekPicture && el.pictureStyle == kStyleIconButton;
    const bool handle = el.kind == ekPicture &&
                        (el.pictureStyle == kStyleMoveHandle || el.pictureStyle == kStyleResizeHandle);
    int ex = dl.x + el.x, ey = dl.y + el.y;
    int mx = 0, my = 0;
    const bool dragged = state == 1 && !isWheel && el.hoverState == 2;
    if ((el.kind == ekScrollBar || el.kind == ekScrollStrip) && dragged) mx = my = 26;
    if (iconButton) mx = -24;
    if (handle && dragged) mx = my = 400;
    // In the curved window style the icon buttons follow a sine arc, and the hit area has to
    // follow with them: at ey = 300 the sine is 1, which moves it 36 left and 10 back, 26 in all.
    if (iconButton && curved) ex = ex - fxlRound(std::sin(ey / 600.0 * 3.14159) * 36) + 10;
    (void)e;
    return ex - mx <= px && px < ex + el.width + mx && ey - my <= py && py < ey + el.height + my;
  };
  auto skipped = [](const TFXLElement& el) {
    return el.kind == ekOptionGroup || el.kind == ekFrame || el.kind == ekTabFrame;
  };
  // A press goes to one dialog only: of the dialogs with an element under the
  // pointer, the one drawn last (the panels on top, then the open chain's top,
  // then the others by id). Pressing through a dialog into the one below it
  // would activate two elements with one press.
  int pressDialog = 0;
  if (state == 2 && !isWheel) {
    const TFXLFrameworkIds& fid = app_.dialogs.ids;
    // The steps of a million keep the three groups apart whatever the id: panel 4 ranks 3000004, a
    // chained dialog 7 ranks 2000007, a free dialog 9 ranks 9.
    auto rank = [&](int d) {
      if (d == fid.windowPanel || d == fid.firstPanel) return 3 * 1000000 + d;
      if (md.dialog(d).returnTarget) return 2 * 1000000 + d;
      return d;
    };
    for (int d = 1; d <= md.count(); ++d) {
      if (!hitTestable(d)) continue;
      TFXLDialog& dl = md.dialog(d);
      for (int e = 1; e <= std::min<int>(dl.elementCount, kMaxElements); ++e) {
        TFXLElement& el = dl.el(e);
        if (skipped(el) || !inside(d, e, el)) continue;
        // One element under the pointer is enough to make the dialog a candidate, hence the break
        // after it. If none is found, pressDialog stays 0, which the scan below reads as no
        // restriction.
        if (pressDialog == 0 || rank(d) > rank(pressDialog)) pressDialog = d;
        break;
      }
    }
  }
  // 5. Every shown dialog; a hit does not end the scan.
  for (int d = 1; d <= md.count(); ++d) {
    TFXLDialog& dl = md.dialog(d);
    if (!hitTestable(d)) continue;
    for (int e = 1; e <= std::min<int>(dl.elementCount, kMaxElements); ++e) {
      TFXLElement& el = dl.el(e);
      if (skipped(el)) continue;
      const bool iconButton = el.kind == ekPicture && el.pictureStyle == kStyleIconButton;
      // The value 10 is a request to measure the icon buttons again; it is cleared after the scan,
      // so one pass serves all shown dialogs. A caption measuring 6 at scale 1 gives 69 + 83 =
      // 152, and 40 more if it starts with '!'. This comes before the hit test below, which then
      // uses the new width.
      if (refitIconButtons == 10 && iconButton) {
        const std::string cap = md.readCaption(d, e);
        el.width = fxlRound(width(cap) * 11.5 * el.scale + 83) + (!cap.empty() && cap[0] == '!' ? 40 : 0);
      }
      if (el.enabled && el.visible && el.pictureStyle != kStylePlain && el.pictureStyle != kStyleValueBar) {
        const bool hit = inside(d, e, el) && (pressDialog == 0 || d == pressDialog);
        const int ex = dl.x + el.x, ey = dl.y + el.y;
        if (!hit) {
          // Leaving the element also forgets a press on it, so letting the button go elsewhere
          // does not click it.
          el.hoverState = 0;
        } else if (isWheel) {
          nothingTaken = wheelStep(d, e, state) ? false : nothingTaken;
        } else {
          // The flag is not set back during the scan, so elementOut is called only for elements
          // visited before the first hit.
          nothingTaken = false;
          // The pointer's place inside the element along its axis, taken before
          // the press and drag use it, so they work on this dispatch's position.
          switch (el.kind) {
            case ekScrollText:
            case ekScrollBar:
            case ekList:
            case ekScrollList: el.pointerPos = clamp16(py - ey); break;
            case ekScrollStrip:
            case ekChoiceList:
            case ekEdit: el.pointerPos = clamp16(px - ex); break;
            default: break;
          }
          if (state == 2) {
            // Clearing focusActive before elementPressed makes the press count as a pointer press
            // there, so the element takes over the keyboard focus.
            md.focusActive = 0;
            hideHints(d, e);
          }
          if (state == 1 && !cursorUnchanged) elementOver(d, e);
          if (state == 1 && el.hoverState == 2) dragElement(d, e);
          if (state == 2) {
            elementPressed(d, e);
            // State 2 marks the element as held. Dragging and clicking both ask for it, so a drag
            // begins with the next hover notice and a click needs the release to come while the
            // element is still held.
            el.hoverState = 2;
            if (el.kind == ekChoiceList && el.picture < 0) el.pressPos = el.pointerPos;
          }
          if (state == 1 && el.hoverState == 0) el.hoverState = 1;
          if (state == 0 && el.hoverState == 2) {
            el.hoverState = 1;
            clickElement(d, e);
          }
          switch (el.kind) {
            case ekPicture:
              if (el.owner >= 1 && el.owner <= kMaxElements) {
                const TFXLElement& ow = dl.el(el.owner);
                if (ow.kind == ekChoiceList && ow.picture < 0) {
                  const int16_t pos = clamp16(px - ex);
                  // Only a change of position chooses again; otherwise a pointer held still would
                  // click with each hover notice.
                  const bool changed = pos != el.pointerPos;
                  el.pointerPos = pos;
                  // Dragging across a picture choice list keeps choosing.
                  if (changed && el.hoverState == 2 && state == 1) {
                    el.TopIndex = 0;
                    clickElement(d, e);
                  }
                }
              }
              break;
            default: break;
          }
        }
      }
      if (nothingTaken) elementOut(d, e);
    }
  }
  // 6.
  if (refitIconButtons == 10) refitIconButtons = 0;
  // Set before the search for dimmed buttons, so a press on one returns true while lastHit stays
  // false.
  lastHit = !nothingTaken;
  // A dimmed button does nothing, but a press on it is not the table's
  // either: it must not play or lift the card that lies beneath it.
  if (nothingTaken && state == 2 && !isWheel)
    for (int d = 1; d <= md.count(); ++d) {
      if (!hitTestable(d)) continue;
      TFXLDialog& dl = md.dialog(d);
      for (int e = 1; e <= std::min<int>(dl.elementCount, kMaxElements); ++e) {
        TFXLElement& el = dl.el(e);
        if (!el.enabled && (el.kind == ekButton || el.kind == ekPicture) && inside(d, e, el, true)) return true;
      }
    }
  return lastHit;
}

// Turns a wheel step into a movement of the scroll part that belongs to the element under the
// pointer. The bar and text cases set pointerPos as if the pointer had moved and leave the rest to
// dragElement. evWheel is raised even if no such part is found. The result says whether the wheel
// was used up.
bool TFXLInput::wheelStep(int d, int e, int32_t delta) {
  TFXLDialogModel& md = m();
  TFXLDialog& dl = md.dialog(d);
  TFXLElement& el = dl.el(e);
  wheelDialog = d;
  wheelElement = e;
  app_.raiseEvent(evWheel, delta);
  auto ownerKind = [&](const TFXLElement& x) {
    return x.owner >= 1 && x.owner <= kMaxElements ? int(dl.el(x.owner).kind) : -1;
  };
  int target = 0;
  switch (el.kind) {
    case ekList:
    case ekScrollList:
    case ekBigList: target = el.memberCount >= 3 ? el.members[2] : 0; break;
    case ekScrollBar:
    case ekScrollText: target = e; break;
    case ekArrow:
      if (ownerKind(el) == ekChoiceList) target = el.owner;
      else target = e + (el.checked ? 1 : 2);
      break;
    case ekScrollStrip:
      if (ownerKind(el) == ekChoiceList) target = el.owner;
      break;
    case ekPicture:
      if (isListText(el)) target = el.owner;
      break;
    default: break;
  }
  if (target < 1 || target > dl.elementCount || target > kMaxElements) return false;
  TFXLElement& t = dl.el(target);
  if (t.kind == ekScrollBar) {
    // dragElement moves the knob by pointerPos minus scrollMark, so a delta of 120 pushes it up 10
    // units. The division is whole-numbered: a delta smaller than 12 moves nothing.
    t.pointerPos = clamp16(t.scrollMark - delta / 12);
    dragElement(d, target);
    return true;
  }
  if (t.kind == ekChoiceList) {
    // At least 1, even for an empty list, because std::clamp needs its upper limit not to lie
    // below the lower one.
    const int n = std::max<int>(1, t.Stringscount);
    t.TopIndex = int16_t(std::clamp(t.TopIndex + (delta < 1 ? -1 : 1), 1, n));
    return false;
  }
  if (t.kind == ekScrollText) {
    // The sign is the reverse of the bar's, since here the text itself is pulled: a delta of 120
    // drags it down 5 units, which lowers scrollOffset by 5.
    t.pointerPos = clamp16(delta / 24 + t.scrollMark);
    dragElement(d, target);
    return true;
  }
  return false;
}

// Prepares whatever a later drag or click builds on: the drag origin, the scroll mark, the caret
// and the keyboard focus. It relies on pointerPos and the application's mouse position being up to
// date, which dispatchMouse sees to before the call.
void TFXLInput::elementPressed(int d, int e) {
  TFXLDialogModel& md = m();
  if (!validElement(d, e)) return;
  TFXLDialog& dl = md.dialog(d);
  TFXLElement& el = dl.el(e);
  // 1.
  switch (el.kind) {
    case ekButton: case ekCheckBox: case ekArrow: case ekScrollBar: case ekScrollStrip:
    case ekPicture: case ekEdit: case ekList:
      app_.raiseEvent(evElementPressed, e);
      break;
    default: break;
  }
  // 2.
  if (el.kind == ekPicture && (el.pictureStyle == kStyleMoveHandle || el.pictureStyle == kStyleResizeHandle)) {
    // The starting point from which dragElement measures how far the window handle has been
    // pulled.
    dragX = app_.mouseX;
    dragY = app_.mouseY;
  }
  // For a bar or strip TopIndex is the knob's offset on its track, not a row. Marking the point
  // where the knob was gripped lets it move without a jump: knob at 40, pressed at 50, pulled to
  // 55 puts it at 45.
  if ((el.kind == ekScrollBar || el.kind == ekScrollStrip) && el.TopIndex < el.pointerPos &&
      el.TopIndex + el.knobSize > el.pointerPos)
    el.scrollMark = el.pointerPos;
  if (el.kind == ekScrollText) el.scrollMark = el.pointerPos;
  // 3. The caret goes where the field was pressed.
  if (el.kind == ekEdit) {
    const std::string text = md.readCaption(d, e);
    const int len = int(text.size());
    const int start = std::clamp<int>(el.TopIndex, 0, len);
    // Brings the pointer's place to the unit that width() measures in. With screenAspect at 4/3
    // the aspect part cancels out, so 120 gives 10 / 1.01 - 0.8, about 9.1.
    const double reach = el.pointerPos / 12.0 * screenAspect / 4 * 3 / 1.01 - 0.8;
    // The caret goes after the shortest visible prefix that reaches the pointer, counted from
    // TopIndex, the first character shown. A press beyond the text keeps this starting value and
    // puts the caret at the end.
    int i = len - start;
    for (int k = 0; k <= len - start; ++k) {
      if (width(std::string_view(text).substr(size_t(start), size_t(k))) >= reach) {
        i = k;
        break;
      }
    }
    el.SelIndex = int16_t(std::clamp(el.TopIndex + i, 0, len));
    if (restartCaret) restartCaret();
  }
  // 4. The field that had the keys loses the caret.
  const int kd = md.keyboardDialog;
  if (validDialog(kd)) {
    TFXLDialog& kdl = md.dialog(kd);
    const int a = kdl.activeElement;
    if (a >= 1 && a <= kdl.elementCount && a <= kMaxElements) {
      dl.caretElement = 0;
      TFXLElement& act = kdl.el(a);
      // This has to come before the pressed field gets its flag below: pressing the same field
      // again would otherwise leave it inactive.
      act.activeFlag = 0;
      // A field with picture 1 is not left empty or at zero; it falls back to "1" when it loses
      // the keys.
      if (act.kind == ekEdit && act.picture == 1) {
        const std::string c = md.readCaption(kd, a);
        if (c.empty() || c == "0" || c == "00" || c == "000") md.setCaption(kd, a, "1");
      }
    }
  }
  // 5.
  if (md.focusActive && (el.kind == ekButton || el.kind == ekPicture) && app_.onElementPress)
    app_.onElementPress(d, e);
  // 6.
  if (!md.focusActive || md.keyboardNavigation || el.kind == ekEdit) {
    // Remembered so that the next press can find this element and take the keys away from it.
    md.keyboardDialog = d;
    dl.activeElement = int16_t(e);
    if (el.kind == ekEdit) {
      el.activeFlag = 1;
      dl.caretElement = int16_t(e);
      md.focusElement = e;
    }
    if (app_.onElementPress) app_.onElementPress(d, e);
  }
}

// The kinds that hovering may give the keyboard focus to while keyboard navigation is on.
bool TFXLInput::focusableKind(const TFXLElement& el) const {
  switch (el.kind) {
    case ekButton: case ekCheckBox: case ekArrow: case ekScrollBar: case ekScrollStrip:
    case ekPicture: case ekEdit: case ekList: case ekScrollList: case ekChoiceList:
      return true;
    default: return false;
  }
}

void TFXLInput::elementOver(int d, int e) {
  TFXLDialogModel& md = m();
  // Dialog and element share one number here: element 7 of dialog 3 is sent as 307. The hint
  // bookkeeping below uses a factor of 1000 instead, so the two must not be mixed.
  app_.raiseEvent(evElementOver, d * 100 + e);
  if (!validElement(d, e)) return;
  TFXLDialog& dl = md.dialog(d);
  TFXLElement& el = dl.el(e);
  // While a field of this dialog has the caret, hovering leaves the focus where it is.
  if (md.keyboardNavigation && focusableKind(el) && el.pictureStyle != kStyleValueBar &&
      dl.caretElement == 0) {
    md.focusElement = e;
    md.focusDialog = d;
  }
  if (el.kind == ekScrollText) el.activeFlag = 1;
  if (el.kind == ekPicture && el.pictureStyle == kStyleIconButton) dl.focusedElement = int16_t(e);
  // A pressed element's hint stays away until the pointer leaves it.
  if (md.hintPressed != d * 1000 + e) md.hintPressed = 0;
  if (hintsOn && md.hintPressed == 0) {
    const std::string hint = md.getHintText(d, e, false);
    // A hint of "0" counts as none, just like an empty one.
    if (!hint.empty() && hint != "0") {
      hintText = hint;
      const TFXLFrameworkIds& ids = app_.dialogs.ids;
      if (validDialog(ids.hintDialog)) {
        // Text and size are set before the panel is shown, so it does not appear with the previous
        // hint's size.
        if (ids.hintText >= 1) {
          md.setCaption(ids.hintDialog, ids.hintText, hint);
          fitHintPanel(hint);
        }
        md.setDialogShown(ids.hintDialog, 1);
      }
      if (showHint) showHint(hint);
      hintActive = true;
      // elementOut needs the owner to know whose leaving takes the hint away.
      hintOwnerDialog = d;
      hintOwnerElement = e;
    }
  }
  if (app_.onElementOver) app_.onElementOver(d, e);
}

// The hint panel as large as its text needs and no larger, the text kept
// clear of its border: built for the longest hint, a short one stood in a
// large empty box.
void TFXLInput::fitHintPanel(const std::string& hint) {
  TFXLDialogModel& md = m();
  const TFXLFrameworkIds& ids = app_.dialogs.ids;
  if (!validElement(ids.hintDialog, ids.hintText)) return;
  TFXLDialog& dl = md.dialog(ids.hintDialog);
  TFXLElement& text = dl.el(ids.hintText);
  // The label breaks its lines after this many characters.
  const size_t perLine = size_t(std::max(1, fxlRound(text.baseWidth / 1.22)));
  int lines = 0;
  double widest = 0;
  size_t start = 0;
  for (;;) {
    size_t end = hint.find_first_of("\r\n", start);
    if (end == std::string::npos) end = hint.size();
    size_t at = start;
    // The body runs at least once, so an empty line still counts as a line. With 100 characters to
    // a line, a text of 250 counts as three.
    do {
      const size_t n = std::min(perLine, end - at);
      widest = std::max(widest, double(md.measure(std::string_view(hint).substr(at, n))) * 11.5 * text.scale);
      ++lines;
      at += n;
    } while (at < end);
    if (end >= hint.size()) break;
    // "\r\n" is a single break; without this step it would add an empty line.
    if (hint[end] == '\r' && end + 1 < hint.size() && hint[end + 1] == '\n') ++end;
    start = end + 1;
  }
  constexpr int kPadX = 12, kPadY = 8, kLineHeight = 20, kMaxWidth = 680, kMaxHeight = 160;
  text.x = text.baseX = kPadX;
  text.y = kPadY;
  // A widest line of 300 gives 300 + 24 + 8 = 332, and three lines give a height of 60 + 16 = 76.
  // From eight lines on, the limit of 160 applies.
  dl.width = int16_t(std::min(kMaxWidth, fxlRound(widest) + 2 * kPadX + 8));
  dl.baseWidth = dl.width;
  dl.height = int16_t(std::min(kMaxHeight, lines * kLineHeight + 2 * kPadY));
}

// Noting the pressed element even when no hint is up stops elementOver from opening one until the
// pointer has left it.
void TFXLInput::hideHints(int d, int e) {
  TFXLDialogModel& md = m();
  md.hintPressed = d * 1000 + e;
  if (hintActive) {
    const int hd = app_.dialogs.ids.hintDialog;
    if (validDialog(hd)) md.hideDialog(hd);
    hintActive = false;
  }
}

// Runs for elements the pointer is not on, whether or not it was on them before, so it must bear
// being repeated with each notice. A hint goes away when its owner is left, and also when the
// owner or its dialog has disappeared.
void TFXLInput::elementOut(int d, int e) {
  TFXLDialogModel& md = m();
  app_.raiseEvent(evElementOut, evElementOut);
  if (!validElement(d, e)) return;
  TFXLElement& el = md.element(d, e);
  if (el.kind == ekScrollText) el.activeFlag = 0;
  if (md.hintPressed == d * 1000 + e && el.hoverState == 0) md.hintPressed = 0;
  if (hintActive) {
    const bool own = d == hintOwnerDialog && e == hintOwnerElement;
    const bool gone = !validElement(hintOwnerDialog, hintOwnerElement) ||
                      !md.isShown(hintOwnerDialog, hintOwnerElement) || !md.dialog(hintOwnerDialog).shown;
    if (own || gone) {
      const int hd = app_.dialogs.ids.hintDialog;
      if (validDialog(hd)) md.hideDialog(hd);
      hintActive = false;
    }
  }
  if (app_.onElementOut) app_.onElementOut(d, e);
}

// Applies the distance between pointerPos and scrollMark, then moves the mark up so that the same
// distance is not counted twice. wheelStep uses it as well, with a pointerPos it has made up.
void TFXLInput::dragElement(int d, int e) {
  TFXLDialogModel& md = m();
  if (!validElement(d, e)) return;
  TFXLDialog& dl = md.dialog(d);
  TFXLElement& el = dl.el(e);
  kt::Platform& pf = app_.platform();
  // 1. The window's own handles.
  if (el.kind == ekPicture && el.pictureStyle == kStyleMoveHandle) {
    int left = 0, top = 0;
    pf.windowPosition(left, top);
    // dragX and dragY stay as they are here: the window moves along under the pointer, which ends
    // up at the same place inside it.
    pf.setWindowPosition(left + app_.mouseX - dragX, top + app_.mouseY - dragY);
  } else if (el.kind == ekPicture && el.pictureStyle == kStyleResizeHandle) {
    int w = 0, h = 0;
    pf.windowSize(w, h);
    pf.setWindowSize(w + app_.mouseX - dragX, h + app_.mouseY - dragY);
    // Resizing leaves the window's origin where it is, so the start point has to move on or the
    // whole distance would be added again with each notice.
    dragX = app_.mouseX;
    dragY = app_.mouseY;
    app_.formResize();
  }
  // 2. Strip of a choice list.
  if (el.kind == ekScrollStrip) {
    // The knob's place picks the entry: width 120 and knob 20 leave a track of 100, pointer 70
    // puts the knob at 50, and with 5 entries 0.5 * 5 + 0.5 chooses entry 3. The clamp takes care
    // of rounding at both ends.
    const int track = el.width - el.knobSize;
    const int knob = std::clamp(el.pointerPos - el.knobSize, 0, std::max(0, track));
    el.TopIndex = int16_t(knob);
    if (el.owner >= 1 && el.owner <= kMaxElements && dl.el(el.owner).kind == ekChoiceList) {
      TFXLElement& ow = dl.el(el.owner);
      const int n = std::max<int>(1, ow.Stringscount);
      // A strip as wide as its knob (one entry) has no track to divide by.
      const int t = track > 0 ? fxlRound(double(knob) / track * ow.Stringscount + 0.5) : 1;
      ow.TopIndex = int16_t(std::clamp(t, 1, n));
      md.setCaption(d, el.owner, md.getItem(d, el.owner, ow.TopIndex).substr(0, 26));
    }
  }
  // 3. Scroll text.
  if (el.kind == ekScrollText && el.pointerPos != el.scrollMark) {
    el.scrollOffset -= float(el.pointerPos - el.scrollMark);
    el.scrollMark = el.pointerPos;
  }
  // 4. Scroll bar of a list.
  if (el.kind == ekScrollBar && el.pointerPos != el.scrollMark) {
    // A bar of height 200 with a knob of 50 has a track of 150. With the knob at 75 and 40 rows of
    // which 10 fit, 30 are hidden, so the list starts after row 15.
    const int track = el.height - el.knobSize;
    const int knob = std::clamp(el.TopIndex + el.pointerPos - el.scrollMark, 0, std::max(0, track));
    el.TopIndex = int16_t(knob);
    el.scrollMark = el.pointerPos;
    el.rows = clamp16(track);
    if (el.owner >= 1 && el.owner <= kMaxElements && track > 0) {
      TFXLElement& ow = dl.el(el.owner);
      const int hidden = ow.rowCount - ow.rows;
      if (hidden >= 1) ow.TopIndex = clamp16(fxlRound(double(knob) / track * hidden));
    }
  }
  // 5.
  if (app_.onElementDrag) app_.onElementDrag(d, e);
}

namespace {

// The scroll bar (member 3) of a list follows the list's first row.
void placeBar(TFXLDialog& dl, TFXLElement& list) {
  if (list.memberCount < 3) return;
  const int b = list.members[2];
  if (b < 1 || b > kMaxElements) return;
  TFXLElement& bar = dl.el(b);
  const int hidden = list.rowCount - list.rows;
  // The reverse of the calculation in dragElement: 15 of 30 hidden rows on a track of 150 gives
  // 75. The knob size may change just below, which is why the result is clamped once more against
  // the new track.
  int top = hidden > 0 ? fxlRound(double(bar.height - bar.knobSize) * list.TopIndex / hidden) : 0;
  top = std::max(top, 0);
  if (list.rowCount != 0) bar.knobSize = fxlRound(double(list.height - 58) * list.rows / list.rowCount);
  bar.TopIndex = int16_t(std::clamp(top, 0, std::max(0, bar.height - bar.knobSize)));
}

}  // namespace

// Carries out a completed click. The element's own state changes first, then the framework's
// dialogs react, then the application's handler and the event follow, so both of these find the
// new state.
void TFXLInput::clickElement(int d, int e) {
  TFXLDialogModel& md = m();
  if (!validDialog(d)) return;
  TFXLDialogModel::checkElementId(e);
  TFXLDialog& dl = md.dialog(d);
  TFXLElement& el = dl.el(e);
  // 1.
  if (el.kind == ekLabel) return;
  const bool picture = el.kind == ekPicture;
  auto ownerOf = [&](const TFXLElement& x) -> TFXLElement* {
    return x.owner >= 1 && x.owner <= kMaxElements ? &dl.el(x.owner) : nullptr;
  };
  // 2.-4. The window's own buttons.
  if (picture && el.pictureStyle == kStyleMoveHandle) windowSnap();
  if (picture && el.pictureStyle == kStyleMinimize) {
    kt::Platform& pf = app_.platform();
    if (pf.windowState() != kt::WindowState::Minimized) {
      TFXLInfo& fi = app_.fpsInfo;
      // The frame rate figures are copied before the window is minimized, while they still
      // describe normal running.
      fi.snapshot.current = fi.current;
      fi.snapshot.ring = fi.ring;
      fi.snapshot.earlier = fi.earlier;
      fi.snapshot.ringIndex = fi.ringIndex;
      app_.snapshotTaken = 1;
      if (!app_.display.developerMode && !optionsSwitch2) imageMotionFrozen = 1;
      pf.minimizeWindow();
    }
  }
  if (picture && el.pictureStyle == kStyleClose) app_.requestClose();
  if (picture && el.pictureStyle == kStyleHintSwitch) hintsOn = !hintsOn;
  // 5.
  if (el.kind == ekEdit) {
    el.activeFlag = 1;
    dl.caretElement = int16_t(e);
  }
  // 6. The value box of a choice list steps the choice.
  if (isListText(el)) {
    TFXLElement* ow = ownerOf(el);
    if (ow && ow->kind == ekChoiceList) {
      const int n = std::max<int>(1, ow->Stringscount);
      // With the keys, or for a list whose picture is not negative, each click goes to the next
      // entry and from the last back to the first.
      if (ow->picture >= 0 || md.focusActive) {
        ow->TopIndex = int16_t(ow->TopIndex + 1 > n ? 1 : ow->TopIndex + 1);
      } else {
        const int w = std::max(1, ow->width);
        // Otherwise the place decides: width 100, 4 entries and position 50 give 0.5 * 5 - 0.15 =
        // 2.35, so entry 2. Clicking the current entry without having moved since the press goes
        // one lower, but not below 1.
        const int pick = std::clamp(fxlRound(double(ow->pointerPos) / w * (ow->Stringscount + 1) - 0.15), 1, n);
        if (pick == ow->TopIndex && ow->pressPos == ow->pointerPos) ow->TopIndex = int16_t(pick - 1);
        else ow->TopIndex = int16_t(pick);
        ow->TopIndex = std::max<int16_t>(ow->TopIndex, 1);
      }
      md.setCaption(d, el.owner, md.getItem(d, el.owner, ow->TopIndex).substr(0, 26));
    }
  }
  // 7. Check boxes and option boxes.
  if (el.kind == ekCheckBox) {
    el.checked = !el.checked;
    TFXLElement* ow = ownerOf(el);
    // An owned box whose picture is not -1 is an option box: the loop overrides the toggle above,
    // checks the clicked member and clears the others, so a second click does not switch it off.
    // Other boxes keep the toggle. Either way the elements that depend on a box are enabled with
    // it.
    if (ow && el.picture != -1) {
      for (int k = 0; k < std::min<int>(ow->memberCount, kMaxMembers); ++k) {
        const int mbr = ow->members[k];
        if (mbr < 1 || mbr > kMaxElements) continue;
        if (dl.el(mbr).kind == ekCheckBox) dl.el(mbr).checked = mbr == e;
        md.enableMembers(d, mbr, mbr == e);
      }
    } else {
      md.enableMembers(d, e, el.checked);
    }
  }
  // 8./9. Arrows.
  if (el.kind == ekArrow) {
    TFXLElement* ow = ownerOf(el);
    if (ow && ow->kind == ekChoiceList) {
      const int n = std::max<int>(1, ow->Stringscount);
      // A checked arrow steps forward, an unchecked one back. Unlike the value box, the arrows
      // stop at the ends.
      ow->TopIndex = int16_t(std::clamp(ow->TopIndex + (el.checked ? 1 : -1), 1, n));
      md.setCaption(d, el.owner, md.getItem(d, el.owner, ow->TopIndex).substr(0, 26));
      if (ow->memberCount >= 3) {
        const int s = ow->members[2];
        if (s >= 1 && s <= kMaxElements && dl.el(s).kind == ekScrollStrip) {
          TFXLElement& strip = dl.el(s);
          strip.TopIndex = ow->Stringscount > 1
                               ? clamp16(fxlRound(double(ow->TopIndex) / (ow->Stringscount - 1) *
                                                  (strip.width - strip.knobSize)))
                               : 0;
        }
      }
    } else if (ow) {
      ow->TopIndex = int16_t(ow->TopIndex + (el.checked ? 1 : -1));
      placeBar(dl, *ow);
      // The maximum goes outside so that a short list ends at 0: 3 rows where 10 fit give -7
      // first.
      ow->TopIndex = int16_t(std::max(0, std::min<int>(ow->TopIndex, ow->rowCount - ow->rows)));
    }
  }
  // 10. Lists.
  if (el.kind == ekList) {
    if (md.focusActive) {
      const int n = std::max<int>(1, el.Stringscount);
      el.SelIndex = int16_t(el.SelIndex + 1 > n ? 1 : el.SelIndex + 1);
      // TopIndex counts the rows above the first one shown, so the visible rows run from TopIndex
      // + 1 to TopIndex + rows. With 5 rows shown from the top, choosing row 6 moves TopIndex to
      // 1.
      if (el.SelIndex > el.TopIndex + el.rows) el.TopIndex = int16_t(el.SelIndex - el.rows);
      else if (el.SelIndex <= el.TopIndex) el.TopIndex = int16_t(el.SelIndex - 1);
      placeBar(dl, el);
    } else if (el.rowHeight > 0) {
      // The first 5 units are border. At a row height of 20, position 50 with TopIndex 3 gives 45
      // / 20 = 2, so row 6. A click below the last entry changes nothing.
      const int row = (el.pointerPos - 5) / el.rowHeight + el.TopIndex + 1;
      if (row >= 1 && row <= el.Stringscount) {
        el.SelIndex = int16_t(row);
        md.setCaption(d, e, md.getItem(d, e, row).substr(0, 26));
      }
    }
  }
  // 11.
  frameworkClick(d, e);
  // 12.
  if (app_.onElementClick) app_.onElementClick(d, e);
  app_.raiseEvent(d, e);
}

// Pulls a window edge that is less than 12 pixels from the desktop's edge onto it: 800 wide at
// 1115 on a desktop of 1920 ends at 1915 and moves to 1120. The right and bottom edges are tested
// last and win if both sides are close. The option fields then show the final position.
void TFXLInput::windowSnap() {
  kt::Platform& pf = app_.platform();
  const kt::DisplayMode desk = pf.desktopMode();
  int left = 0, top = 0, w = 0, h = 0;
  pf.windowPosition(left, top);
  pf.windowSize(w, h);
  if (std::abs(left) < 12) left = 0;
  if (std::abs(top) < 12) top = 0;
  if (std::abs(left + w - desk.width) < 12) left = desk.width - w;
  if (std::abs(top + h - desk.height) < 12) top = desk.height - h;
  pf.setWindowPosition(left, top);
  const int od = app_.dialogs.ids.optionsDialog;
  if (validDialog(od)) {
    m().setCaption(od, fxlopt::windowLeft, std::to_string(left));
    m().setCaption(od, fxlopt::windowTop, std::to_string(top));
  }
}

// Handles the buttons of the framework's own dialogs; a click on another dialog passes through
// without effect.
void TFXLInput::frameworkClick(int d, int e) {
  TFXLDialogSystem& s = app_.dialogs;
  TFXLDialogModel& md = s.model;
  const TFXLFrameworkIds& ids = s.ids;
  TFXLOptions& o = s.files.appopt;
  if (d == ids.errorDialog && e == ids.errorOk) {
    md.closeDialog(d);
  } else if (d == ids.graphicsDialog && e == fxlopt::gBack) {
    md.closeDialog(d);
    app_.raiseEvent(evGraphicsApplied, evGraphicsApplied);
    // This platform never changes the colour depth, so only the full-screen switch counts.
    if (!o.fullscreenOn) app_.enterWindowMode();
  } else if (d == ids.graphicsDialog && e == fxlopt::gApply) {
    s.files.applyOptions(false);
    // Compared before the full apply below, after which the two keys may already agree.
    const bool changed = o.displayKey != o.appliedDisplayKey;
    if (app_.parts.applyOptions) app_.parts.applyOptions();
    else s.files.applyOptions(true);
    if (changed && o.fullscreenOn) {
      // The music rests while the display mode changes, and the event follows only once the new
      // mode is entered.
      app_.shell().pauseMusic();
      app_.enterFullscreen(app_.display.fullScreenMode, true);
      app_.shell().resumeMusic();
      app_.raiseEvent(evDisplayChanged, evDisplayChanged);
    } else if (changed) {
      app_.enterWindowMode();
      app_.raiseEvent(evGraphicsApplied, evGraphicsApplied);
    } else {
      app_.raiseEvent(evGraphicsApplied, evGraphicsApplied);
    }
  } else if (d == ids.messageDialog && ids.messageDialog >= 1 &&
             (e == ids.msgButtonLeft || e == ids.msgButtonCenter || e == ids.msgButtonRight)) {
    s.boxes.elementClicked(e);
  } else if (d == ids.optionsDialog && ids.optionsDialog >= 1) {
    switch (e) {
      case fxlopt::pageFont: md.selectPage(d, fxlopt::tabFrame, 1); break;
      case fxlopt::pageBorder: md.selectPage(d, fxlopt::tabFrame, 2); break;
      case fxlopt::back: md.closeDialog(d); break;
      case fxlopt::glInfo:
        if (showGLInfo) showGLInfo();
        break;
      case fxlopt::graphicsButton: md.openDialog(ids.graphicsDialog); break;
      case fxlopt::apply: {
        if (app_.parts.saveOptionDialogs) app_.parts.saveOptionDialogs();
        // The key is noted before applyOptions can change it. If the display key differs, the
        // context is made anew, and the textures have to be loaded after that because they belong
        // to a context.
        const int before = o.appliedDisplayKey;
        s.files.applyOptions(false);
        if (o.displayKey != before) {
          int w = 0, h = 0;
          app_.platform().windowSize(w, h);
          app_.makeContext(w, h);
          if (app_.parts.loadFrameworkTextures) app_.parts.loadFrameworkTextures();
          s.files.restoreWindowOptions();
        }
        break;
      }
      default: break;
    }
  }
}
