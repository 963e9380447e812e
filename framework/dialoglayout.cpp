/*
 * Computes the values that the hit test, the element activation and the renderer read from the
 * dialog model. layoutDialog goes through a dialog's elements in id order and overwrites captions,
 * sizes and enabled flags; label heights come from labelLineCount, which calls nextLabelLine until
 * the text is used up. stepDialogClock advances the caret, the rolling texts and the hint delay,
 * and the model's updateFades fades hints by the hintDue marks it sets. The state lies in the
 * model and in the caller's TFXLDialogClock.
 */
#include "framework/dialoglayout.h"

#include <algorithm>
#include <string>

#include "framework/dialogmodel.h"

namespace {

bool ownerIs(const TFXLDialog& dl, const TFXLElement& el, int kind) {
  return el.owner >= 1 && el.owner <= kMaxElements && dl.el(el.owner).kind == kind;
}

}  // namespace

TLabelLine nextLabelLine(std::string_view rest, int n) {
  // With n at least 1 a non-empty rest gives up at least one character, so the loop in
  // labelLineCount ends.
  n = std::max(n, 1);
  // A carriage return always ends its line, also in a text short enough to
  // need no other break: result and hint texts lay out their paragraphs so.
  const size_t cr = rest.find('\r');
  if (cr != std::string_view::npos && int(cr) < n) return {rest.substr(0, cr), cr + 1};
  // The test is strict: a text of exactly n characters is still broken. With n = 10, "hello abcd"
  // gives "hello " and takes 6, leaving "abcd".
  if (int(rest.size()) < n) return {rest, rest.size()};
  // The last blank from position 2 to n not followed by "€" or "$".
  size_t cut = 0;
  for (int i = std::min<int>(n - 1, int(rest.size()) - 1); i >= 1; --i) {
    if (rest[size_t(i)] != ' ') continue;
    const char next = size_t(i + 1) < rest.size() ? rest[size_t(i + 1)] : 0;
    if (next == char(128) || next == '$') continue;
    cut = size_t(i) + 1;
    break;
  }
  if (cut == 0) cut = size_t(n);
  return {rest.substr(0, cut), cut};
}

int labelRowChars(int row, int n, int narrowRows, int narrowChars) {
  return row < narrowRows && narrowChars > 0 ? std::min(n, narrowChars) : n;
}

int labelLineCount(const std::string& text, int n, int narrowRows, int narrowChars) {
  if (text.empty()) return 0;
  if (text[0] == '!') return 1;  // a heading is never broken
  int lines = 0;
  // lines is the count and also the row number, so the narrow limit covers just the first rows:
  // with n 20, narrowRows 1 and narrowChars 10 the first line breaks at 10, later ones at 20.
  for (std::string_view rest = text; !rest.empty(); ++lines)
    rest.remove_prefix(nextLabelLine(rest, labelRowChars(lines, n, narrowRows, narrowChars)).taken);
  return lines;
}

void layoutDialog(TFXLDialogModel& m, int d, double asp) {
  TFXLDialog& dl = m.dialog(d);
  if (!dl.defined) return;
  if (asp <= 0) asp = 1;
  const int count = std::min<int>(dl.elementCount, kMaxElements);
  for (int e = 1; e <= count; ++e) {
    TFXLElement& el = dl.el(e);
    switch (el.kind) {
      case ekFrame:
        if (el.height <= 1) el.height = 150;
        break;
      case ekCheckBox:
        el.width = fxlRound(m.measure(m.readCaption(d, e)) * 12.5 + 21 + 9 / asp);
        break;
      case ekLabel:
        // A label's height holds its number of lines, not pixels. The division takes back the 1.22
        // that addElement puts into label widths: a baseWidth of 244 means 200 characters a line.
        el.height = labelLineCount(m.readCaption(d, e), fxlRound(el.baseWidth / 1.22), el.narrowRows, el.narrowChars);
        break;
      case ekChoiceList:
        if (el.picture < 0) m.setCaption(d, e, "#HL_Image");
        else m.setCaption(d, e, m.getItem(d, e, el.TopIndex).substr(0, 26));
        break;
      case ekArrow:
        if (ownerIs(dl, el, ekChoiceList)) {
          if (dl.el(el.owner).enabled) el.enabled = 1;
        } else if (el.owner >= 1 && el.owner <= kMaxElements) {
          const TFXLElement& ow = dl.el(el.owner);
          if (ow.enabled) el.enabled = ow.rows < ow.rowCount;
        }
        break;
      case ekScrollStrip:
        if (ownerIs(dl, el, ekChoiceList)) {
          el.enabled = 1;
          const int n = dl.el(el.owner).Stringscount;
          // An empty choice list has no entries to divide the strip into.
          el.knobSize = n >= 1 ? fxlRound(double(el.width) / n) : el.width;
        }
        break;
      case ekScrollBar:
        if (ownerIs(dl, el, ekChoiceList)) {
          el.enabled = 1;
        } else if (el.owner >= 1 && el.owner <= kMaxElements) {
          const TFXLElement& ow = dl.el(el.owner);
          if (ow.enabled) el.enabled = ow.rows < ow.rowCount;
          // The track is 58 shorter than its list, as addChildren builds it. An owner 258 high
          // showing 5 of 20 rows gets a knob of 200 * 5 / 20 = 50.
          if (ow.rows < ow.rowCount && ow.rowCount > 0 && el.visible)
            el.knobSize = fxlRound(double(ow.height - 58) * ow.rows / ow.rowCount);
        }
        break;
      case ekEdit: {
        const int len = int(m.readCaption(d, e).size());
        if (el.TopIndex > len) el.TopIndex = int16_t(len);
        break;
      }
      default: break;
    }
  }
}

void layoutDialogs(TFXLDialogModel& m, double asp) {
  for (int d = 1; d <= m.count(); ++d) layoutDialog(m, d, asp);
}

bool dialogVisibleForDrawing(const TFXLDialogModel& m, int d) {
  const TFXLDialog& dl = m.dialog(d);
  const bool fading = dl.fade.current != 0 || dl.fade.mode == 2;
  const bool hidden = dl.title == "#" || (dl.returnTarget && d != m.topDialog) || !dl.defined || !dl.shown;
  return !hidden || fading;
}

int drawnHoverState(const TFXLDialogModel& m, int d, int e) {
  if (m.focusActive && m.focusDialog == d && m.focusElement == e) return 1;
  return m.dialog(d).el(e).hoverState;
}

void stepDialogClock(TFXLDialogModel& m, TFXLDialogClock& c, uint32_t now, float frameRate) {
  if (!c.started) {
    c.started = true;
    c.caretLastTick = now;
  }
  // Hint delay: the hovered hinted element of the last frame keeps the timer running.
  if (c.hintHoverStart == 0) c.hintHoverStart = now;
  // With no element hovered in the last frame the start goes back to 0, so leaving for one frame
  // restarts the delay, while moving straight between hinted elements keeps it running.
  if (c.hintHoverElement == 0) c.hintHoverStart = 0;
  c.hintHoverElement = 0;
  // Caret blink.
  c.caretPhaseTime += now - c.caretLastTick;
  c.caretLastTick = now;
  if ((c.caretOn && c.caretPhaseTime > 500) || (!c.caretOn && c.caretPhaseTime > 300)) {
    c.caretOn = !c.caretOn;
    c.caretPhaseTime = 0;
  }
  for (int d = 1; d <= m.count(); ++d) {
    if (!dialogVisibleForDrawing(m, d)) continue;
    TFXLDialog& dl = m.dialog(d);
    const int count = std::min<int>(dl.elementCount, kMaxElements);
    for (int e = 1; e <= count; ++e) {
      TFXLElement& el = dl.el(e);
      const bool elementShown = el.visible || el.fade.current != 0 || el.fade.mode == 2;
      if (!elementShown) continue;
      // For buttons and pictures rowHeight is an index into the hint table, whose entries hold
      // dialog * 1000 + element: 3012 is element 12 of dialog 3.
      if ((el.kind == ekButton || el.kind == ekPicture) && el.rowHeight >= 1 && el.rowHeight <= 28 &&
          m.hintTable[size_t(el.rowHeight)] == d * 1000 + e) {
        const int hover = drawnHoverState(m, d, e);
        if (hover != 0) c.hintHoverElement = e;
        const bool pressed = m.hintPressed == d * 1000 + e;
        if (pressed && hover == 0) m.hintPressed = 0;
        m.hintDue[size_t(el.rowHeight)] =
            hover != 0 && !pressed && c.hintHoverStart > 0 && now - c.hintHoverStart >= 1500 ? 1 : 0;
      }
      if (el.kind == ekScrollText && frameRate > 0) {
        const float total = float(el.rowCount) * 24;
        if (el.hoverState != 2) {
          el.scrollOffset += 50 / frameRate;
          if (el.scrollOffset > total) el.scrollOffset = 0;
          // The -100 that addElement starts with wraps by one full length: 10 rows at 50 frames a
          // second go from -100 to -99 and then to 141.
          if (el.scrollOffset < 0) el.scrollOffset += total;
        }
      }
    }
  }
}
