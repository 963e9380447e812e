// The keyboard: edit fields, the focus mark moved in reading order, Enter on
// the focused element, the hidden word and the developer keys.
#include <algorithm>
#include <cctype>
#include <string>

#include "framework/dialoginput.h"
#include "framework/fxlapp.h"
#include "platform/text.h"

namespace {

uint8_t upper(uint8_t c) { return uint8_t(kt::upperCp1252(char(c))); }

// The class comes from the element's picture field in editKey: 0 takes everything but carriage
// return, 1 and 2 only digits, 3 text for a file name. An unknown class refuses every character,
// so such a field can still be deleted from but not typed into.
bool accepted(int cls, uint8_t ch) {
  switch (cls) {
    case 0: return ch != 13;
    case 1:
    case 2: return ch >= '0' && ch <= '9';
    case 3: {
      // These are the nine characters Windows does not allow in file names.
      static const std::string forbidden = "\"*/:<>?\\|";
      return ch != 13 && forbidden.find(char(ch)) == std::string::npos;
    }
    default: return false;
  }
}

// The range test relies on the four arrow codes being consecutive, in the order Left, Up, Right,
// Down.
bool navigationKey(int key) {
  return key == vk::Tab || key == vk::Return || key == vk::Space || (key >= vk::Left && key <= vk::Down);
}

}  // namespace

// ---- reading order ----

bool TFXLInput::comesBefore(int a, int b) const {
  // Both indices belong to the focus dialog. The order is y, then x, then index, compared exactly:
  // elements at (x 50, y 10), (x 20, y 10) and (x 5, y 30) are read as second, first, third, and
  // one that sits a single unit lower comes later however far left it is. The index breaks ties,
  // so two elements at the same place can both be reached. An index that validElement refuses is
  // neither before nor after anything.
  const int d = m().focusDialog;
  if (!validElement(d, a) || !validElement(d, b)) return false;
  const TFXLElement& ea = m().element(d, a);
  const TFXLElement& eb = m().element(d, b);
  if (ea.y != eb.y) return ea.y < eb.y;
  if (ea.x != eb.x) return ea.x < eb.x;
  return a < b;
}

bool TFXLInput::comesAfter(int a, int b) const { return comesBefore(b, a); }

// One pass keeps the best candidate so far, and 0 means none was found. With extreme set, next
// picks the last element and its opposite the first, regardless of the focus element; otherwise
// the result is the nearest neighbour on the wanted side. Hidden or disabled elements are returned
// too, so callers must check with focusValid and search on.
int TFXLInput::findFocus(bool next, bool extreme) const {
  const int d = m().focusDialog;
  if (!validDialog(d)) return 0;
  const int n = std::min<int>(m().dialog(d).elementCount, kMaxElements);
  const int f = m().focusElement;
  int best = 0;
  for (int e = 1; e <= n; ++e) {
    if (!extreme) {
      // Only elements on the wanted side of the focus element.
      if (next ? !comesAfter(e, f) : !comesBefore(e, f)) continue;
    }
    if (best == 0) {
      best = e;
      continue;
    }
    // Extreme: first (next false) or last (next true). Otherwise the nearest
    // after (next true) or before (next false) the focus element.
    const bool take = extreme ? (next ? comesAfter(e, best) : comesBefore(e, best))
                              : (next ? comesBefore(e, best) : comesAfter(e, best));
    if (take) best = e;
  }
  return best;
}

bool TFXLInput::focusValid() const {
  const int d = m().focusDialog, e = m().focusElement;
  if (!validElement(d, e)) return false;
  const TFXLElement& el = m().element(d, e);
  if (!el.visible || !el.enabled) return false;
  switch (el.kind) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 15: case 16: case 17: case 18:
      return false;
    default: break;
  }
  // Some pictures and buttons are excluded by their style, not their kind: value bars for both,
  // move and resize handles for pictures only.
  if ((el.kind == ekPicture || el.kind == ekButton) && el.pictureStyle == kStyleValueBar) return false;
  if (el.kind == ekPicture && (el.pictureStyle == kStyleMoveHandle || el.pictureStyle == kStyleResizeHandle))
    return false;
  return true;
}

bool TFXLInput::focusDialogValid() const {
  const int d = m().focusDialog;
  if (!validDialog(d)) return false;
  const TFXLDialog& dl = m().dialog(d);
  // A dialog with a returnTarget takes the mark only while it is the top dialog; one without takes
  // it whenever it is shown.
  return dl.shown && (d == m().topDialog || !dl.returnTarget);
}

void TFXLInput::dropCaretOfTop() {
  const int t = m().topDialog;
  if (!validDialog(t)) return;
  TFXLDialog& dl = m().dialog(t);
  const int c = dl.caretElement;
  if (c >= 1 && c <= kMaxElements) {
    // The flag and caretElement are cleared together, so that dialogKey no longer leaves Enter,
    // Space, Left and Right to this field. activeElement stays as it is.
    dl.el(c).activeFlag = 0;
    dl.caretElement = 0;
  }
}

// The search runs over the dialogs at most once around; with no focusable
// element anywhere the focus mark goes off instead of searching for ever.
void TFXLInput::stepFocusBack(bool) {
  TFXLDialogModel& md = m();
  const int dialogs = md.count();
  int dialogSteps = 0;
  // Two limits end the search: dialogSteps counts dialog changes over the whole call, and guard
  // bounds the element steps taken between them.
  for (int guard = 0; guard < (dialogs + 2) * (kMaxElements + 2); ++guard) {
    int f = findFocus(false, false);
    if (f == 0) {
      do {
        // Going back from dialog 1 wraps to the last one. With a single dialog this lands on the
        // same dialog again, which is how the mark wraps round inside it.
        md.focusDialog = md.focusDialog - 1 < 1 ? dialogs : md.focusDialog - 1;
        if (++dialogSteps > dialogs + 1) {
          md.focusActive = 0;
          return;
        }
      } while (!focusDialogValid());
      md.focusElement = 0;
      // Entering a dialog backwards starts at its last element. An empty dialog gives 0, which
      // fails the check below, and the next round moves on.
      f = findFocus(true, true);
    }
    md.focusElement = f;
    if (focusValid() && focusDialogValid()) return;
  }
  md.focusActive = 0;
}

// Mirror of stepFocusBack: past the last dialog it wraps to 1, and each dialog is entered at its
// first element.
void TFXLInput::stepFocusForward() {
  TFXLDialogModel& md = m();
  const int dialogs = md.count();
  int dialogSteps = 0;
  for (int guard = 0; guard < (dialogs + 2) * (kMaxElements + 2); ++guard) {
    int f = findFocus(true, false);
    if (f == 0) {
      do {
        md.focusDialog = md.focusDialog + 1 > dialogs ? 1 : md.focusDialog + 1;
        if (++dialogSteps > dialogs + 1) {
          md.focusActive = 0;
          return;
        }
      } while (!focusDialogValid());
      md.focusElement = 0;
      f = findFocus(false, true);
    }
    md.focusElement = f;
    if (focusValid() && focusDialogValid()) return;
  }
  md.focusActive = 0;
}

// Direction 2 goes back, any other value forward. The caret is dropped before the mark moves, so
// an edit field does not keep the arrow keys.
void TFXLInput::moveFocus(int direction) {
  dropCaretOfTop();
  navDirection = direction;
  if (direction == 2) stepFocusBack(true);
  else stepFocusForward();
  // The search may have given up and switched the mark off, leaving a target that cannot be
  // focused; the hover is passed on only for a valid one.
  if (focusValid() && focusDialogValid()) elementOver(m().focusDialog, m().focusElement);
}

void TFXLInput::setFocus(int d, int e) {
  dropCaretOfTop();
  m().focusDialog = d;
  m().focusElement = e;
  if (focusDialogValid() && focusValid()) return;
  // A target that cannot take the mark sends it back to the nearest earlier element that can, if
  // need be in another dialog.
  stepFocusBack(false);
}

// ---- keys ----

void TFXLInput::dialogKey(int key, bool shift) {
  (void)shift;
  TFXLDialogModel& md = m();
  // 1.
  if (!md.focusActive) md.focusActive = md.keyboardNavigation;
  // 2. An edit field with the caret keeps its own keys.
  const int kd = md.keyboardDialog;
  if (validDialog(kd)) {
    TFXLDialog& dl = md.dialog(kd);
    const int a = dl.activeElement;
    if (a >= 1 && a <= kMaxElements && dl.el(a).activeFlag) {
      if (key == vk::Return || key == vk::Space || key == vk::Left || key == vk::Right) return;
      // These keys end the editing and then fall through, so the same key press also moves the
      // mark.
      if (key == vk::Tab || key == vk::Up || key == vk::Down) {
        dl.el(a).activeFlag = 0;
        dl.caretElement = 0;
      }
    }
  }
  // 3.
  if (!navigationKey(key)) return;
  // 4.
  if (md.focusActive) {
    if (key == vk::Tab || key == vk::Right || key == vk::Down) {
      moveFocus(4);
    } else if (key == vk::Left || key == vk::Up) {
      moveFocus(2);
    } else if (key == vk::Return) {
      const int fd = md.focusDialog, fe = md.focusElement;
      const bool list = validElement(fd, fe) && md.element(fd, fe).kind == ekList;
      // This path returns before enterGuard is read or set, so repeated Enter keys reach the
      // handler each time.
      if (app_.onSpecialKey && (fd < 1 || list)) {
        app_.onSpecialKey(fd, fe);
        return;
      }
      // enterGuard lets a held Enter click once: it is set after the first press and cleared only
      // by keyUp.
      if (validDialog(fd) && fe >= 1 && fe <= kMaxElements && !enterGuard) {
        const TFXLElement& el = md.element(fd, fe);
        if (el.enabled && md.dialog(fd).shown && el.visible) {
          elementPressed(fd, fe);
          clickElement(fd, fe);
        }
      }
      enterGuard = 1;
    }
    return;
  }
  // 5. The mark comes on in the top dialog.
  md.focusDialog = md.topDialog;
  // The key that brings the mark on only places it; Enter or Space clicks nothing here. Left and
  // Up start at the last element, the other keys at the first.
  md.focusActive = 1;
  const bool back = key == vk::Left || key == vk::Up;
  md.focusElement = 0;
  md.focusElement = findFocus(back, true);
  // If the outermost element cannot take the mark, the search goes on inwards from it.
  if (!focusValid() || !focusDialogValid()) moveFocus(back ? 2 : 4);
}

void TFXLInput::keyUp() {
  if (m().focusActive) enterGuard = 0;
}

void TFXLInput::formKeyDown(int key, bool shift) {
  TFXLDialogModel& md = m();
  TFXLDisplayOptions& o = app_.display;
  // 1.
  app_.minimizedFromFullscreen = 0;
  // 2. The hidden word.
  if (key > 0 && key < 256) {
    typedKeys.push_back(char(key));
    // Only the last three key codes are kept, so any other key in between spoils the word: Q, X,
    // X, J leaves XXJ.
    if (typedKeys.size() > 3) typedKeys.erase(0, typedKeys.size() - 3);
    std::string word = typedKeys;
    for (char& c : word) c = char(upper(uint8_t(c)));
    if (word == "QXJ") o.frameRateShown = !o.frameRateShown;
  }
  // 3. Developer keys.
  if (o.developerMode && shift) {
    auto toggle = [](uint8_t& v) { v = !v; };
    switch (key) {
      case vk::Oem5: {
        const int od = app_.dialogs.ids.optionsDialog;
        if (validDialog(od)) {
          if (md.dialog(od).shown) {
            md.closeDialog(od);
          } else {
            md.selectPage(od, fxlopt::tabFrame, 1);
            md.openDialog(od);
          }
        }
        break;
      }
      case '1': toggle(o.frameRateShown); break;
      case '2': toggle(o.devSwitch2); break;
      case '3':
        toggle(o.devSwitch3);
        // Copied, not toggled, so both switches end equal whatever devSwitch2 was before. The keys
        // W, S and D set their dependent switches the same way.
        o.devSwitch2 = o.devSwitch3;
        break;
      case '4': toggle(devSwitch4); break;
      case '5': toggle(devSwitch5); break;
      case '6': imageMotionMode = (imageMotionMode + 1) % 4; break;
      case '7': toggle(devSwitch7); break;
      case '8': toggle(o.devSwitch8); break;
      case '9': toggle(devSwitch9); break;
      case '0': toggle(o.devSwitch0); break;
      case 'Q': toggle(o.keepRunning); break;
      case 'W':
        toggle(o.devSwitchW);
        o.keepRunning = o.devSwitchW;
        break;
      case 'S':
        toggle(o.simulationMode);
        o.keepRunning = o.simulationMode;
        break;
      case 'D':
        toggle(o.simulationMode);
        o.keepRunning = o.simulationMode;
        devSwitch7 = o.simulationMode;
        break;
      default: break;
    }
  }
  if (o.developerMode && key == vk::Space) imageMotionFrozen = !imageMotionFrozen;
  // 4.
  const int wp = app_.dialogs.ids.windowPanel, fps = app_.dialogs.ids.fpsLabel;
  // Runs on every key press, so the label follows the flag whether the word or the developer key
  // changed it.
  if (validDialog(wp) && fps >= 1 && fps <= kMaxElements) md.setVisible(wp, fps, o.frameRateShown != 0);
  // 5. Caret keys of the field that takes the keys.
  const int kd = md.keyboardDialog;
  if (validDialog(kd)) {
    const int a = md.dialog(kd).activeElement;
    if (a >= 1 && a <= kMaxElements) {
      int code = key;
      if (!shift && code >= 'A' && code <= 'Z') code += 32;
      // editKey knows forward delete as 34, so the key code is translated here.
      if (code == vk::Delete) code = 34;
      if (key == vk::End || key == vk::Home || key == vk::Left || key == vk::Right || key == vk::Delete)
        editKey(kd, a, uint8_t(code), shift);
    }
  }
}

void TFXLInput::typedChar(uint8_t ch) {
  const int kd = m().keyboardDialog;
  if (!validDialog(kd)) return;
  const int a = m().dialog(kd).activeElement;
  if (a >= 1 && a <= kMaxElements) editKey(kd, a, ch, false);
}

// Goes through the Home case of editKey, which also resets the scroll position and raises the edit
// event.
void TFXLInput::editHome(int d, int e) { editKey(d, e, vk::Home, false); }

void TFXLInput::editKey(int d, int e, uint8_t ch, bool upperCase) {
  TFXLDialogModel& md = m();
  TFXLDialogModel::checkElementId(e);
  if (!validDialog(d) || md.element(d, e).kind != ekEdit) {
    app_.raiseEvent(evEditKey, ch);
    return;
  }
  TFXLElement& el = md.element(d, e);
  // 1.
  if (restartCaret) restartCaret();
  std::string text = md.readCaption(d, e);
  const auto len = [&] { return int(text.size()); };
  // The caption may have become shorter since the last key; an index past its end would make erase
  // or insert throw.
  el.SelIndex = int16_t(std::clamp<int>(el.SelIndex, 0, len()));
  // 2.
  switch (ch) {
    case 8:
      if (el.SelIndex > 0) {
        text.erase(size_t(el.SelIndex - 1), 1);
        md.setCaption(d, e, text);
        --el.SelIndex;
        // The view moves back along with the caret. In "abc" with SelIndex 2, Backspace removes
        // the b and leaves SelIndex 1.
        if (el.TopIndex > 0) --el.TopIndex;
      }
      break;
    case 34:
      if (el.SelIndex < len()) {
        text.erase(size_t(el.SelIndex), 1);
        md.setCaption(d, e, text);
      }
      break;
    case 35: el.SelIndex = int16_t(len()); break;
    case 36:
      el.SelIndex = 0;
      el.TopIndex = 0;
      break;
    case 37:
      if (el.SelIndex > 0) --el.SelIndex;
      break;
    case 39:
      if (el.SelIndex < len()) ++el.SelIndex;
      break;
    default:
      // For edit fields, rows is the greatest text length. The character is tested as typed and
      // upper-cased afterwards, and the event at the end carries the changed one.
      if (accepted(el.picture, ch) && len() < el.rows) {
        if (upperCase) ch = upper(ch);
        text.insert(size_t(el.SelIndex), 1, char(ch));
        md.setCaption(d, e, text);
        ++el.SelIndex;
      }
      break;
  }
  // 3.
  if (el.SelIndex < el.TopIndex) --el.TopIndex;
  el.TopIndex = int16_t(std::clamp<int>(el.TopIndex, 0, len()));
  // 4. Scroll so the caret stays in view.
  const double room = (el.scrollMark - 0.6347826) * 0.92;
  const std::string_view t(text);
  // Clamps its range to the text, so substr cannot throw and a negative count measures as empty.
  auto part = [&](int from, int count) {
    from = std::clamp(from, 0, len());
    count = std::clamp(count, 0, len() - from);
    return width(t.substr(size_t(from), size_t(count)));
  };
  // Moves the first visible character right until the text up to the caret is narrower than room.
  // With characters 1 wide, room 5, TopIndex 0 and SelIndex 6, the start goes to 2: from 1 the
  // width is still 5, from 2 it is 4.
  if (part(el.TopIndex, el.SelIndex - el.TopIndex) > room) {
    int s = el.TopIndex;
    while (s < el.SelIndex && part(s, el.SelIndex - s) >= room) ++s;
    el.TopIndex = int16_t(s);
  }
  // 5.
  int shown = len();
  while (shown > 0 && part(el.TopIndex, shown) > room) --shown;
  // Counted from TopIndex, after any scrolling. With characters 1 wide, room 3, eight characters
  // and TopIndex 2, the count drops from 8 to 3.
  el.shownChars = int16_t(shown);
  // 6.
  app_.raiseEvent(evEditKey, ch);
}
