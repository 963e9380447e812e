/*
 * Keeps the dialogs and their elements by id and builds, opens, closes and fades them. Building
 * works on buildDialog: addDialog sets it, addElement and addPicture append to it, and lists add
 * their arrows, bars and strips as members. Open dialogs form a chain through returnDialog with
 * topDialog at its end, along which openDialog and closeDialog move. updateFades derives the fades
 * from the shown and visible flags, and runModal runs frames while the top dialog stays open. The
 * functions at the end check a dialog image's counts, ids and member links.
 */
#include "framework/dialogmodel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/clock.h"

// Values from a loaded dialog image can be anything: out of range they stop at the ends.
int fxlRound(double v) {
  // NaN would pass both range tests below, and converting it to int is undefined, so it becomes 0
  // first.
  if (std::isnan(v)) return 0;
  // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(v);
  if (r <= double(INT32_MIN)) return INT32_MIN;
  if (r >= double(INT32_MAX)) return INT32_MAX;
  return int(r);
}

// The entry at index 0 is a filler, so dialog ids count from 1 and can index dialogs_ directly.
TFXLDialogModel::TFXLDialogModel() { dialogs_.emplace_back(); }

float TFXLDialogModel::measure(std::string_view text) const {
  if (textWidth) return textWidth(text);
  return 0.5f * float(text.size());
}

void TFXLDialogModel::checkElementId(int e) {
  if (e < 1 || e > kMaxElements)
    throw std::out_of_range("element id " + std::to_string(e) + " outside 1..180");
}

TFXLDialog& TFXLDialogModel::dialog(int d) {
  if (d < 1 || d > count_)
    throw std::out_of_range("dialog id " + std::to_string(d) + " outside 1.." + std::to_string(count_));
  return dialogs_[d];
}
const TFXLDialog& TFXLDialogModel::dialog(int d) const {
  // The cast is harmless because the non-const overload just checks the id and looks it up.
  return const_cast<TFXLDialogModel*>(this)->dialog(d);
}
TFXLElement& TFXLDialogModel::element(int d, int e) {
  checkElementId(e);
  return dialog(d).el(e);
}
const TFXLElement& TFXLDialogModel::element(int d, int e) const {
  return const_cast<TFXLDialogModel*>(this)->element(d, e);
}

// ---------------------------------------------------------------------------
// Building

int TFXLDialogModel::addDialog(int x, int y, int width, int height, int returnTarget,
                               std::string_view title, int border, int style,
                               std::string_view background, float titleScale) {
  dialogs_.emplace_back();
  const int d = ++count_;
  buildDialog = d;
  TFXLDialog& dl = dialogs_[d];
  dl.defined = 1;
  dl.shown = 0;
  dl.x = int16_t(x);
  dl.y = int16_t(y);
  dl.width = int16_t(width);
  dl.height = int16_t(height);
  for (int i = 0; i < 4; ++i) dl.color[i] = newDialogColor[i];
  dl.returnTarget = uint8_t(returnTarget);
  // -1 means the dialog is not linked into the chain; closeDialog tests for it.
  dl.returnDialog = -1;
  // The title is also a switch: exactly "#" makes updateFades treat the dialog as unwanted, and
  // "h" or a leading '#' leaves out the title label made below.
  dl.title.set(title);
  dl.border = uint8_t(border);
  dl.style = int16_t(style);
  if (!background.empty()) dl.background = 0;
  // A real title becomes element 1: a centred label across the dialog.
  if (!title.empty() && title != "h" && title.front() != '#')
    addElement(ekLabel, 0, fxlRound((titleScale - 1.0) * 20), title, width, 32, 1.0f,
               titleScale * 0.95f);
  return d;
}

int TFXLDialogModel::addStandardDialog(int kind, std::string_view title) {
  if (kind == 0) return addDialog(300, 80, 220, 410, 1, title, 1, 0, "", 1.0f);
  if (kind == 3) {
    const int d = addDialog(260, 80, 300, 450, 1, title, 0, 10, "", 2.0f);
    // Element 1 is the title label only if addDialog made one; an empty title, "h" or one starting
    // with '#' leaves the dialog without elements.
    if (dialogs_[d].elementCount >= 1) {
      TFXLElement& t = dialogs_[d].el(1);
      t.y = 0;
      t.baseWidth = 225;
      fitCaption(d, 1, 1, 2.2f, 1.7f);
    }
    return d;
  }
  return addDialog(85, 38, 640, 530, 1, title, 1, 0, "", 1.0f);
}

void TFXLDialogModel::selectDialog(int d) {
  // The bare lookup throws for an unknown id before buildDialog is changed.
  dialog(d);
  buildDialog = d;
}

int TFXLDialogModel::newElement() {
  TFXLDialog& dl = dialog(buildDialog);
  if (dl.elementCount >= kMaxElements)
    throw std::out_of_range("dialog " + std::to_string(buildDialog) + " already holds 180 elements");
  // Ids are handed out in order from 1, so elementCount is also the id of the newest element;
  // assignPage relies on this.
  return ++dl.elementCount;
}

int TFXLDialogModel::addElement(int kind, int x, int y, std::string_view caption, int width,
                                int height, float param, float scale) {
  const int d = buildDialog;
  const int id = newElement();
  TFXLElement& e = dialog(d).el(id);
  // 1. the two unread floats, the kind
  e.unread[0] = e.unread[1] = 0.0f;
  e.kind = uint8_t(kind);
  // 2. the string-pool block by kind
  int capacity = 1;
  switch (kind) {
    case ekList: case ekScrollText: case ekChoiceList: capacity = 200; break;
    case ekScrollList: case ekBigList: capacity = 2000; break;
    case ekLabel:
      capacity = 2;
      x += 2;
      y -= 5;
      // A label is widened here and again in its case below: 176 becomes 200, then 244 at a
      // textSizeFactor of 1. The -1 must stay as it is, since it still asks for the default there.
      if (width != -1) width = fxlRound(width / 0.88);
      break;
    case ekText: capacity = 4; break;
    default: break;
  }
  e.poolHandle = allocStrings(capacity);
  e.poolCapacity = int16_t(capacity);
  // 3. texts and position
  e.twoColumns = caption == "highlight";
  e.x = int16_t(x);
  e.y = int16_t(y);
  e.visible = 1;
  e.enabled = 1;
  e.hint.set("");
  e.subCaption.set("");
  setCaption(d, id, caption, false);
  // 4. cleared state; no fade-in
  e.value = e.hoverState = e.Stringscount = e.rowCount = e.memberCount = e.owner = 0;
  e.SelIndex = e.TopIndex = e.rows = e.scrollMark = 0;
  e.knobSize = 0;
  e.activeFlag = 0;
  e.picture = 0;
  e.pictureStyle = 0;
  e.imageParam = 0.05f;
  e.scale = scale;
  e.scrollOffset = -100.0f;
  e.fade = TFXLFade{};
  e.fade.current = e.fade.target = 1;
  e.fade.level = 1.0f;
  // 5. per kind
  int w = width, h = height;
  switch (kind) {
    case ekFrame:
    case ekTabFrame:
      if (w == -1) w = 100;
      if (h == -1) h = 100;
      // A frame takes param as a flag, set by exactly 1; a tab frame also stores it rounded in
      // picture.
      e.TopIndex = param == 1.0f ? 1 : 0;
      if (kind == ekTabFrame) {
        e.rows = 2;
        e.picture = int16_t(fxlRound(param));
      }
      e.imageParam = 0.0f;
      e.scale = 1.4f;
      break;
    case ekLabel:
    case ekText:
      w = fxlRound((w == -1 ? 58.0 : double(w)) / textSizeFactor * 1.22);
      if (h == -1) h = 17;
      if (param == 1.0f) e.TopIndex = 1;
      e.imageParam = 0.0f;
      break;
    case ekButton:
      if (w == -1) w = 140;
      if (h == -1) h = 36;
      // param has two special values here: -1 sets imageParam to 0, and 0 keeps the 0.05 set
      // above. Other values are taken as they are.
      if (param == -1.0f) e.imageParam = 0.0f;
      else if (param != 0.0f) e.imageParam = param;
      break;
    // An edit field reads its arguments differently: height carries the character class and param
    // the value for rows, 20 when it is 0. The real height is therefore fixed at 26.
    case ekEdit:
      e.imageParam = 0.015f;
      if (w == -1) w = 200;
      e.SelIndex = 0;
      e.scrollMark = int16_t(w / 13);
      e.rows = int16_t(param == 0.0f ? 20 : fxlRound(param));
      e.picture = int16_t(height);  // the character class
      h = 26;
      e.TopIndex = 0;
      e.shownChars = e.rows;
      break;
    case ekPicture:
      if (w == -1) w = 0;
      // The height argument doubles as the picture number, and a height of 0 makes the element as
      // high as it is wide.
      e.picture = int16_t(height);
      h = height == 0 ? w : height;
      if (param == -1.0f) e.imageParam = 0.0f;
      else if (param != 0.0f) e.imageParam = param;
      break;
    case ekCheckBox:
      if (w == -1) w = 200;
      if (h == -1) h = 26;
      e.checked = 0;
      e.imageParam = 0.015f;
      // The passed width gives way to one measured from the caption; layoutDialog later replaces
      // it with its own formula.
      w = fxlRound(measure(caption) * 11.5 + 42);
      break;
    case ekList:
    case ekScrollText:
    case ekScrollList:
    case ekChoiceList: {
      if (w == -1) w = 200;
      if (h == -1) h = 128;
      e.rowHeight = scale <= 0.9f ? 19 : 24;
      // Wide lists get more rows from the same height. At the default height of 128 and 24 a row,
      // a list at least 380 wide gets 6 rows (5.999 rounded), a narrower one 5 (4.57 rounded).
      if (w >= 380)
        e.rows = int16_t(fxlRound(double(h) / e.rowHeight * 0.98 / 0.88 * 1.01));
      else
        e.rows = int16_t(fxlRound(double(h) / e.rowHeight * 0.98 / 0.88 / 1.3));
      if (kind == ekChoiceList) e.rows = 1;
      e.imageParam = 0.015f;
      e.pressPos = int16_t(kind == ekList || kind == ekChoiceList ? 1 : fxlRound(param));
      // The row height of a small list shrinks after rows was worked out, so 24 becomes 21 while
      // the number of rows stays.
      if (kind == ekList && w + h < 700) e.rowHeight = int16_t(fxlRound(e.rowHeight * 0.88));
      break;
    }
    case ekArrow:
      w = h = 25;
      e.imageParam = 0.01f;
      break;
    case ekScrollBar:
      w = 25;
      e.imageParam = 0.01f;
      break;
    case ekScrollStrip:
      e.imageParam = 0.01f;
      break;
    default:
      break;
  }
  // A -1 that no case above replaced, and any other negative size, ends as 0.
  e.width = w < 0 ? 0 : w;
  e.height = h < 0 ? 0 : h;
  // 6. child elements, members of the new element in the order made
  if (kind == ekChoiceList && deferChildren)
    deferredChildren_.push_back(id);
  else
    addChildren(d, id);
  return id;
}

void TFXLDialogModel::addChildren(int d, int id) {
  // addElement, addPicture and addToGroup all work on buildDialog, so it is pointed at d for the
  // children and put back at the end. The children are arrows, strips, bars and pictures, which
  // get no children of their own, so the recursion through addElement stops after one level.
  const int saved = buildDialog;
  buildDialog = d;
  const TFXLElement& e = dialog(d).el(id);
  const int kind = e.kind;
  const int W = e.width, H = e.height;
  const int ex = e.x, ey = e.y;
  const std::string cap = readCaption(d, id);
  auto child = [&](int c) { addToGroup(id, c); };
  if (kind == ekChoiceList) {
    if (cap == "HorList2") {
      child(addDefaultElement(ekArrow, ex + 6, ey, "Left"));
      const int right = addDefaultElement(ekArrow, ex + W + 6, ey, "Right");
      // Within a pair of arrows checked is set on the Right or Down one and stays 0 on the Left or
      // Up one, which tells them apart.
      dialog(d).el(right).checked = 1;
      child(right);
      child(addPicture(ekPicture, ex + 35, ey, W - 29, 25, 0, "ListText"));
    } else if (cap == "HorList3") {
      child(addPicture(ekPicture, ex + 35, ey, W - 29, 25, 0, "ListText"));
      // A narrow list is moved onto its own text picture, with the same x, width and height: at W
      // = 60 both start at ex + 35 and are 31 wide.
      if (W <= 60) {
        TFXLElement& self = dialog(d).el(id);
        self.x = int16_t(ex + 35);
        self.width = W - 29;
        self.height = 25;
      }
    } else {
      child(addDefaultElement(ekArrow, ex + 6, ey + 28, "Left"));
      const int right = addDefaultElement(ekArrow, ex + W + 6, ey + 28, "Right");
      dialog(d).el(right).checked = 1;
      child(right);
      child(addElement(ekScrollStrip, ex + 34, ey + 28, "LeftRight", W - 30, H + 4, 0.0f, 1.0f));
      child(addPicture(ekPicture, ex + 36, ey, W - 30, H + 4, 0, "ListText"));
    }
  } else if (kind == ekScrollList && scoreListDialog && scoreListDialog() != 0 &&
             d == scoreListDialog()) {
    // The score list has its arrows and bar outside its right edge, at a distance of 10 or 26, and
    // its bar is as high as the list itself, unlike the lists below.
    const int o = rummyScoreList && rummyScoreList() ? 10 : 26;
    child(addDefaultElement(ekArrow, ex + W + o, ey + 2, "Up"));
    const int down = addDefaultElement(ekArrow, ex + W + o + 1, ey + H + 24, "Down");
    dialog(d).el(down).checked = 1;
    child(down);
    child(addElement(ekScrollBar, ex + W + o + 2, ey + 25, "UpDown", 26, H, 0.0f, 1.0f));
  } else if (kind == ekList || kind == ekScrollList) {
    child(addDefaultElement(ekArrow, ex + W, ey + 2, "Up"));
    const int down = addDefaultElement(ekArrow, ex + W, ey + H - 27, "Down");
    dialog(d).el(down).checked = 1;
    child(down);
    // The bar fits between the arrows: with H = 128 it is 70 high and runs from 28 to 98, and the
    // Down arrow starts at 101. layoutDialog takes off the same 58 for the knob, so the two
    // numbers must change together.
    child(addElement(ekScrollBar, ex + W + 2, ey + 28, "UpDown", 26, H - 58, 0.0f, 1.0f));
  }
  buildDialog = saved;
}

void TFXLDialogModel::addDeferredChildren() {
  // The queue holds element ids without their dialog, so this must run while the dialog that owns
  // them is still buildDialog. Children added this late get ids after everything built in between.
  const std::vector<int> ids = std::move(deferredChildren_);
  deferredChildren_.clear();
  for (int id : ids) addChildren(buildDialog, id);
}

int TFXLDialogModel::addDefaultElement(int kind, int x, int y, std::string_view caption) {
  return addElement(kind, x, y, caption, -1, -1, 0.0f, 1.0f);
}

int TFXLDialogModel::addPicture(int kind, int x, int y, int width, int height, int style,
                                std::string_view caption) {
  const int d = buildDialog;
  const int id = newElement();
  TFXLElement& e = dialog(d).el(id);
  e.kind = uint8_t(kind);
  e.x = int16_t(x);
  e.y = int16_t(y);
  e.visible = e.enabled = 1;
  // Unlike addElement, no pool block is allocated here; the capacity starts at 0.
  e.hoverState = e.Stringscount = e.poolCapacity = e.rowCount = e.memberCount = e.owner = 0;
  e.twoColumns = 0;
  e.SelIndex = e.TopIndex = e.rows = e.scrollMark = 0;
  e.knobSize = 0;
  e.activeFlag = 0;
  e.picture = 0;
  e.imageParam = 0.05f;
  e.pictureStyle = uint8_t(style);
  e.scale = 1.0f;
  e.width = width;
  e.height = height;
  // The block is cleared before the caption is set, so a long caption keeps the
  // block setCaption reserves for it.
  setCaption(d, id, caption, false);
  if (kind == ekPicture) {
    if (style == 12) {
      e.width = e.height = 39;
      e.scale *= 1.35f;
      e.picture = int16_t(iconSheetTexture);
      e.imageParam = 0.01f;
    } else if (style == 7) {
      e.width = width;
      e.height = height;
      e.imageParam = 0.0001f;
    } else if (caption == "ListText" || style == 2) {
      e.width = width;
      e.height = height;
      e.imageParam = 0.01f;
      e.picture = -1;
    } else {
      // Styles not named above ignore the passed size and become 39 by 39.
      e.width = e.height = 39;
      e.imageParam = 0.005f;
    }
  }
  // Starts invisible so it fades in when its dialog is shown.
  e.fade = TFXLFade{};
  return id;
}

int TFXLDialogModel::addPictureEx(int kind, int x, int y, int width, int height, int style,
                                  std::string_view caption, std::string_view /*text*/, int amount,
                                  int margin, int selIndex, int topIndex, float scale) {
  // The margin is added on the left and the right edge stays: x 100, width 50 and margin 10 give
  // an element from 90 to 150.
  const int id = addElement(kind, x - margin, y, caption, width + margin, height, 0.04f, 1.0f);
  TFXLElement& e = dialog(buildDialog).el(id);
  e.scrollMark = int16_t(amount);
  e.rows = int16_t(margin);
  e.SelIndex = int16_t(selIndex);
  e.TopIndex = int16_t(topIndex);
  e.scale = scale;
  e.pictureStyle = uint8_t(style);
  // For style 9 amount is a percentage, so 40 is stored as 0.4.
  if (style == 9) e.imageParam = float(amount) / 100.0f;
  if (style == 8) {  // an icon button is made a plain button
    e.kind = ekButton;
    e.height = 40;
    e.scale = scale * 1.08f;
    e.pictureStyle = 0;
  }
  return id;
}

// This links one way only, from owner to member; addToGroup also sets the way back. Duplicates are
// not filtered out.
void TFXLDialogModel::addMember(int owner, int member) {
  TFXLElement& o = element(buildDialog, owner);
  if (o.memberCount >= kMaxMembers)
    throw std::out_of_range("element " + std::to_string(owner) + " already has 80 members");
  o.members[o.memberCount++] = int16_t(member);
}

void TFXLDialogModel::addToGroup(int group, int member) {
  addMember(group, member);
  // An element has a single owner, so adding it to a second group moves owner there while the
  // first group still lists it as a member.
  element(buildDialog, member).owner = int16_t(group);
}

void TFXLDialogModel::assignPage(int n, int page) {
  TFXLDialog& dl = dialog(buildDialog);
  int tab = 0;
  // With several tab frames in the dialog the last one wins; with none, nothing is assigned.
  for (int e = 1; e <= dl.elementCount; ++e)
    if (dl.el(e).kind == ekTabFrame) tab = e;
  if (tab == 0) return;
  // Covers the n newest elements: with 12 elements and n = 3 these are 10, 11 and 12. The arrows,
  // strip and picture a choice list has added count towards n, though the kind test skips them.
  for (int e = dl.elementCount - n + 1; e <= dl.elementCount; ++e) {
    if (e < 1) continue;
    const int k = dl.el(e).kind;
    if (k != ekLabel && k != ekEdit && k != ekChoiceList) continue;
    addToGroup(tab, e);
    dl.el(e).value = int16_t(page);
  }
}

// ---------------------------------------------------------------------------
// The chain of open dialogs

namespace {
bool focusableKind(int k) {
  switch (k) {
    case ekButton: case ekCheckBox: case ekArrow: case ekScrollBar: case ekScrollStrip:
    case ekPicture: case ekEdit: case ekList: case ekScrollList: case ekChoiceList:
      return true;
    default:
      return false;
  }
}
}  // namespace

void TFXLDialogModel::showDialog(int d) {
  TFXLDialog& dl = dialog(d);
  dl.shown = 1;
  topDialog = d;
  keyboardDialog = d;
  if (!keyboardNavigation) return;
  // Only the first focusable element that is not of style 9 is looked at. It takes the focus if it
  // is an icon button or if the focus mark was already on; otherwise the focus stays as it was.
  for (int e = 1; e <= dl.elementCount; ++e) {
    const TFXLElement& el = dl.el(e);
    if (!focusableKind(el.kind) || el.pictureStyle == 9) continue;
    const bool iconButton = el.kind == ekPicture && el.pictureStyle == 8;
    if (iconButton || focusActive) {
      focusActive = 1;
      focusElement = e;
      focusDialog = d;
      // Remembered in the dialog as well, so closeDialog can restore the focus when it comes back
      // here.
      dl.focusedElement = int16_t(e);
    }
    break;
  }
}

void TFXLDialogModel::openDialog(int d) {
  dialog(d);
  // Is d already in the chain below the top?
  int cur = topDialog;
  // The step limit ends the walk even if the returnDialog links run in a circle.
  for (int steps = 0; steps < 100; ++steps) {
    if (cur == 0 || cur == -1 || cur == d || cur > count_ || !dialogs_[cur].shown) break;
    cur = dialogs_[cur].returnDialog;
  }
  // With return targets 1, 2 and 3 open in this order, opening 1 again closes 3 and then 2 and
  // returns with 1 on top, instead of linking it a second time.
  if (cur == d && dialogs_[d].shown) {
    // Close everything above it, but never past a dialog that stops closing.
    for (int guard = 0; guard < 100 && topDialog != d; ++guard) {
      if (topDialog < 1 || topDialog > count_ || dialogs_[topDialog].closeStop) break;
      const int before = topDialog;
      closeDialog(topDialog);
      // A close that leaves the top where it was would repeat without effect, so the loop gives
      // up.
      if (topDialog == before) break;
    }
    if (topDialog == d) return;
  }
  // The current top becomes the dialog to go back to, and must be stored before showDialog
  // replaces topDialog.
  dialogs_[d].returnDialog = int16_t(topDialog);
  showDialog(d);
}

void TFXLDialogModel::closeDialog(int d) {
  TFXLDialog& dl = dialog(d);
  dl.shown = 0;
  const int back = dl.returnDialog;
  if (back != -1) {
    topDialog = keyboardDialog = back;
    // Clearing the link means that closing the same dialog again does not move the top a second
    // time.
    dl.returnDialog = -1;
    focusActive = 0;
    if (keyboardNavigation && back >= 1 && back <= count_) {
      focusDialog = back;
      focusElement = dialogs_[back].focusedElement;
      focusActive = 1;
    }
  }
  const bool topKeeps = topDialog >= 1 && topDialog <= count_ && dialogs_[topDialog].shown &&
                        dialogs_[topDialog].returnTarget;
  // The top must be a shown return target. If the dialog gone back to is neither, or the closed
  // one was itself the top without a link, the base dialog takes over.
  if (!topKeeps) topDialog = keyboardDialog = baseDialog;
}

// Clears the flag alone: the chain, the top and the focus stay untouched, unlike in closeDialog.
void TFXLDialogModel::hideDialog(int d) { dialog(d).shown = 0; }

void TFXLDialogModel::setDialogShown(int d, int shown) { dialog(d).shown = shown == 1; }

// Redirects the keyboard without moving topDialog; the id is not checked here.
void TFXLDialogModel::setActiveDialog(int d) { keyboardDialog = d; }

// ---------------------------------------------------------------------------
// Fades

bool TFXLDialogModel::updateFade(TFXLFade& f, bool wanted) {
  const uint32_t now = kt::getTickCount();
  f.target = wanted;
  // A change of the wish starts a fade of 350 ms, mode 1 in and mode 2 out. After 175 ms the level
  // is 0.5 either way.
  if (wanted != bool(f.current)) {
    f.start = now;
    f.duration = 350;
    f.mode = wanted ? 1 : 2;
  }
  if (f.mode != 0) {
    // The unsigned difference stays right when the tick counter wraps around, and a duration of 0
    // counts as finished.
    double t = f.duration > 0 ? double(uint32_t(now - f.start)) / f.duration : 1.0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    f.level = float(f.mode == 1 ? t : 1.0 - t);
    if (t > 0.99999) f.mode = 0;
  }
  // current takes the new wish at once while mode is still running, which is why
  // dialogVisibleForDrawing also asks for mode 2 to keep a dialog that is fading out.
  f.current = f.target;
  return f.current;
}

void TFXLDialogModel::updateFades() {
  for (int d = 1; d <= count_; ++d) {
    TFXLDialog& dl = dialogs_[d];
    const bool wanted = !(dl.title == "#") && (d == topDialog || !dl.returnTarget) && dl.defined &&
                        dl.shown;
    updateFade(dl.fade, wanted);
    // Elements fade together with their dialog, since an element is wanted only while its dialog
    // is.
    for (int e = 1; e <= dl.elementCount; ++e) updateFade(dl.el(e).fade, dl.el(e).visible && wanted);
  }
  for (int i = 0; i < 29; ++i) {
    const int v = hintTable[i];
    if (v <= 0) continue;
    const int d = v / 1000, e = v % 1000;
    const bool visible = d >= 1 && d <= count_ && e >= 1 && e <= kMaxElements &&
                         dialogs_[d].el(e).visible;
    // stepDialogClock stops visiting an element once it is hidden and could not take back its due
    // mark, so it is cleared here.
    if (!visible) hintDue[i] = 0;
    updateFade(hintFades[i], hintDue[i]);
  }
}

void TFXLDialogModel::runModal() {
  modalActive = 1;
  auto waiting = [this] {
    return topDialog >= 1 && topDialog <= count_ && dialogs_[topDialog].shown && modalActive &&
           !(isClosing && isClosing());
  };
  while (waiting()) {
    const bool framed = runFrame && runFrame();
    // The frame may have closed the dialog or ended the wait, so the responder is asked only if
    // there is still something to answer.
    if (!waiting()) break;
    if (modalResponder) modalResponder(topDialog);
    if (!framed) break;  // no frame can run: nothing else could end this wait
  }
  modalActive = 0;
}

bool dialogLinksOk(const TFXLDialog& dl) {
  for (const TFXLElement& el : dl.elements) {
    // Ids are checked before the walk below, which uses them as indexes.
    if (el.owner > kMaxElements) return false;
    for (int i = 0; i < el.memberCount && i < kMaxMembers; ++i)
      if (el.members[i] < 1 || el.members[i] > kMaxElements) return false;
  }
  // Depth-first over the member links: 1 on the path, 2 done.
  std::array<uint8_t, kMaxElements + 1> state{};
  std::vector<std::pair<int, int>> stack;  // element, next member index
  for (int root = 1; root <= kMaxElements; ++root) {
    if (state[root]) continue;
    state[root] = 1;
    stack.assign(1, {root, 0});
    while (!stack.empty()) {
      // Both names refer into the stack, and push_back may move its contents, so next is advanced
      // before the push and neither is used after it.
      auto& [e, next] = stack.back();
      const TFXLElement& el = dl.el(e);
      if (next < el.memberCount && next < kMaxMembers) {
        const int m = el.members[next++];
        if (m == e) continue;  // the walkers skip a self-membership
        // Meeting an element still on the path closes a circle: with 3 holding 7 and 7 holding 3,
        // the walk from 3 reaches 7 and finds 3 marked 1. Two groups sharing a member pass,
        // because that member is already marked 2.
        if (state[m] == 1) return false;
        if (state[m] == 0) {
          state[m] = 1;
          stack.push_back({m, 0});
        }
      } else {
        state[e] = 2;
        stack.pop_back();
      }
    }
  }
  return true;
}

// Returns the first problem found, or an empty string if there is none. The lowest id allowed
// depends on the field: -1 for the focus fields, 0 for an owner and 1 for a member.
std::string dialogImageProblem(const TFXLDialog& image, int dialogCount) {
  const auto elementRef = [](int e, int low) { return e >= low && e <= kMaxElements; };
  if (image.elementCount < 0 || image.elementCount > kMaxElements) return "bad element count";
  if (image.title.len > 100) return "bad title";
  if (!elementRef(image.caretElement, -1) || !elementRef(image.activeElement, -1) ||
      !elementRef(image.focusedElement, -1))
    return "bad focus element";
  if (image.returnDialog < -1 || image.returnDialog > std::max(dialogCount, 0)) return "bad return dialog";
  // All element slots are checked, also those beyond elementCount, because dialogLinksOk walks
  // them all.
  for (int e = 1; e <= kMaxElements; ++e) {
    const TFXLElement& el = image.elements[e - 1];
    if (el.caption.len > 26 || el.hint.len > 26 || el.subCaption.len > 26) return "bad text in element " + std::to_string(e);
    // This has to come before the member loop, which trusts memberCount as its bound.
    if (el.memberCount < 0 || el.memberCount > kMaxMembers) return "bad member count in element " + std::to_string(e);
    if (!elementRef(el.owner, 0)) return "bad owner of element " + std::to_string(e);
    for (int m = 0; m < el.memberCount; ++m)
      if (!elementRef(el.members[m], 1)) return "bad member id in element " + std::to_string(e);
  }
  if (!dialogLinksOk(image)) return "circle of member links";
  return {};
}
