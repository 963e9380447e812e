// The calls through which every module reads and changes dialog elements:
// states, texts (with their spill into the string pool), list entries, the value
// of choice lists and the pages of tab frames. No drawing happens here.
#include <algorithm>
#include <stdexcept>

#include "framework/dialogmodel.h"
#include "framework/fxllog.h"

namespace {
// Longest text, in characters, that stays in an element's own field. Longer captions go to the
// string pool, longer hints and sub-captions to a store of their own.
constexpr size_t kFieldLen = 26;
constexpr size_t kPieceLen = 255;
}  // namespace

// Splits the column out of a dialog number: 1005 becomes dialog 5, column 1, while 1000 and below
// stay as they are with column 0. addstring adds 1000 to reach the second column.
void TFXLDialogModel::decodeDialog(int& d, int& column) {
  column = 0;
  if (d > 1000) {
    d -= 1000;
    column = 1;
  }
}

// ---------------------------------------------------------------------------
// String pool

int TFXLDialogModel::allocStrings(int count) {
  if (count < 0) count = 0;
  // A block has count + 1 slots because its entries run from 0 to count. The handle returned is
  // the block's highest slot, and entries lie downwards from it: with slotCount 10 and count 4 the
  // block is slots 10 to 14 and the handle is 14.
  pool.slotCount += count + 1;
  pool.slots.resize(size_t(pool.slotCount), 0);
  return pool.slotCount - 1;
}

// Finds the pool slot of an entry by counting down from the handle. With two columns the entries
// interleave: handle 20, index 2, column 1 gives 20 - 5 = slot 15. False means that the entry lies
// outside the block, and pos must then not be used.
bool TFXLDialogModel::slotOf(const TFXLElement& el, int index, int column, int& pos) const {
  if (index < 0 || el.poolHandle < 0 || el.poolHandle >= pool.slotCount) return false;
  const int slot = el.twoColumns ? 2 * index + column : index + column;
  if (slot > el.poolCapacity) return false;
  pos = el.poolHandle - slot;
  return pos >= 1;  // slot 0 belongs to no block
}

// Moves an element's block to a new, larger one so a text that did not fit is
// kept whole instead of being dropped.
void TFXLDialogModel::growBlock(TFXLElement& el, int neededSlot) {
  const int oldCap = el.poolCapacity;
  const int oldHandle = el.poolHandle;
  const bool oldValid = oldHandle >= 1 && oldHandle < pool.slotCount;
  // Doubling keeps a list that is filled entry by entry from moving its block on each call:
  // capacity 4 and needed slot 5 give 8.
  int newCap = std::max(neededSlot, 2 * std::max(oldCap, 2));
  newCap = std::min(newCap, 32767);
  const int newHandle = allocStrings(newCap);
  if (oldValid) {
    for (int k = 0; k <= oldCap; ++k) {
      const int from = oldHandle - k;
      if (from < 1) break;
      // Moves the string's number, not its text, and clears the old slot so that the two do not
      // share one string.
      pool.slots[size_t(newHandle - k)] = pool.slots[size_t(from)];
      pool.slots[size_t(from)] = 0;
    }
    ++pool.changes;
  }
  el.poolHandle = newHandle;
  el.poolCapacity = int16_t(newCap);
}

std::string TFXLDialogModel::getListString(int d, int e, int index) const {
  int column;
  decodeDialog(d, column);
  const TFXLElement& el = element(d, e);
  int pos = 0;
  if (!slotOf(el, index, column, pos)) return std::string(kPoolTerminator);
  return readPoolSlot(pos);
}

void TFXLDialogModel::setListString(std::string_view text, int d, int e, int index) {
  int column;
  decodeDialog(d, column);
  TFXLElement& el = element(d, e);
  if (index < 0) {
    fxlLog("string pool: negative entry index ignored (dialog " + std::to_string(d) + ", element " +
           std::to_string(e) + ")");
    return;
  }
  int pos = 0;
  // An entry beyond the block makes the block grow. Its position is then looked up again, because
  // growBlock changes the handle.
  if (!slotOf(el, index, column, pos)) {
    const int slot = el.twoColumns ? 2 * index + column : index + column;
    if (slot > 32767) {
      fxlLog("string pool: entry " + std::to_string(index) + " beyond any block, dropped");
      return;
    }
    growBlock(el, slot);
    slotOf(el, index, column, pos);
  }
  setPoolSlot(text, pos);
}

void TFXLDialogModel::setPoolSlot(std::string_view text, int slot) {
  if (slot < 1 || slot >= pool.slotCount) return;
  if (text.size() > kPieceLen) text = text.substr(0, kPieceLen);
  uint32_t& n = pool.slots[size_t(slot)];
  // Number 0 marks a slot not written yet. Its first text gets the next string number, and later
  // texts replace that string in place. The new number meets the appended string only if strings
  // held one entry more than stringCount before, entry 0 being the one that unwritten slots read.
  if (n == 0) {
    pool.strings.emplace_back();
    n = uint32_t(++pool.stringCount);
  }
  pool.strings[n] = std::string(text);
  ++pool.changes;
}

std::string TFXLDialogModel::readPoolSlot(int slot) const {
  if (slot < 1 || slot >= pool.slotCount) return {};
  return pool.strings[pool.slots[size_t(slot)]];
}

// ---------------------------------------------------------------------------
// States

bool TFXLDialogModel::isChecked(int d, int e) const { return element(d, e).checked; }

bool TFXLDialogModel::getChecked(int d, int e, uint8_t& checked) const {
  checked = element(d, e).checked;
  return checked;
}

void TFXLDialogModel::setChecked(int d, int e, bool checked) { element(d, e).checked = checked; }
bool TFXLDialogModel::isEnabled(int d, int e) const { return element(d, e).enabled; }
void TFXLDialogModel::setEnabled(int d, int e, bool enabled) { element(d, e).enabled = enabled; }
void TFXLDialogModel::setVisible(int d, int e, bool visible) { element(d, e).visible = visible; }

// Ends a fade at once: the flag and the fade's fields get their final values together, so isShown
// agrees with the argument right away. setVisible changes the flag alone.
void TFXLDialogModel::setVisibleNow(int d, int e, bool visible) {
  TFXLElement& el = element(d, e);
  el.visible = visible;
  el.fade.current = el.fade.target = visible;
  // Without this a hidden element shown "now" would keep the level 0 it faded to.
  el.fade.mode = 0;
  el.fade.level = visible ? 1.0f : 0.0f;
}

bool TFXLDialogModel::isShown(int d, int e) const {
  const TFXLElement& el = element(d, e);
  return el.visible || el.fade.current || el.fade.mode == 2;
}

void TFXLDialogModel::enableMembers(int d, int e, bool enabled) {
  const TFXLElement& el = element(d, e);
  for (int i = 0; i < el.memberCount && i < kMaxMembers; ++i) {
    const int m = el.members[i];
    if (m == e) continue;  // a self-membership would never end
    TFXLElement& me = element(d, m);
    me.enabled = enabled;
    // Disabling passes down to nested members, but enabling stops below an unchecked check box:
    // the box itself is enabled while its own members are disabled.
    if (me.memberCount > 0)
      enableMembers(d, m, enabled && !(me.kind == ekCheckBox && !me.checked));
  }
}

void TFXLDialogModel::showMembers(int d, int e, bool visible) {
  const TFXLElement& el = element(d, e);
  for (int i = 0; i < el.memberCount && i < kMaxMembers; ++i) {
    const int m = el.members[i];
    if (m == e) continue;
    setVisible(d, m, visible);
    // A member's own members stay hidden whatever the member shows.
    if (element(d, m).memberCount > 0) showMembers(d, m, false);
  }
}

// Stores the value for any kind of element, but changes members for tab frames alone. For page 2,
// members with value 2 are shown, those with another value are hidden, and those with value 0 keep
// their state whatever the page.
void TFXLDialogModel::selectPage(int d, int e, int page) {
  TFXLElement& tab = element(d, e);
  tab.value = int16_t(page);
  if (tab.kind != ekTabFrame) return;
  for (int i = 0; i < tab.memberCount && i < kMaxMembers; ++i) {
    const int m = tab.members[i];
    const TFXLElement& me = element(d, m);
    if (me.value == 0) continue;
    const bool shown = me.value == page;
    setVisible(d, m, shown);
    showMembers(d, m, shown);
    if (me.owner >= 1 && element(d, me.owner).kind == ekCheckBox)
      enableMembers(d, m, element(d, me.owner).checked);
  }
}

void TFXLDialogModel::setPicture(int d, int e, int texture) { element(d, e).picture = int16_t(texture); }

// ---------------------------------------------------------------------------
// Texts

void TFXLDialogModel::setCaption(int d, int e, std::string_view text, bool homeCaret) {
  TFXLElement& el = element(d, e);
  if (text.size() <= kFieldLen) {
    el.caption.set(text);
  } else {
    // A block of capacity 4 takes entries 0 to 4, which in one column means four pieces and the
    // terminator, up to 1020 characters. Longer texts make setListString grow the block.
    if (el.poolCapacity < 4) {
      pool.slotCount += 4;  // four slots that stay empty
      pool.slots.resize(size_t(pool.slotCount), 0);
      el.poolCapacity = 4;
      el.poolHandle = allocStrings(4);
    }
    el.caption.set(kPoolMarker);
    int index = 0;
    for (size_t at = 0; at < text.size(); at += kPieceLen, ++index)
      setListString(text.substr(at, kPieceLen), d, e, index);
    // The terminator cuts off pieces left by a longer earlier text. 600 characters give pieces of
    // 255, 255 and 90 at entries 0 to 2 and the terminator at entry 3.
    setListString(kPoolTerminator, d, e, index);
  }
  // Fits the width of this kind of picture to its text, with 140 as the minimum: a measured width
  // of 10 at scale 1 gives 115 + 83 = 198, a width of 4 gives 129 and so 140.
  if (el.kind == ekPicture && el.pictureStyle == 8)
    el.width = std::max(140, fxlRound(measure(text) * 11.5 * el.scale + 83));
  if (homeCaret && el.kind == ekEdit) {
    el.shownChars = int16_t(std::min<size_t>(text.size(), 32767));
    if (isRunning && isRunning() && editHome) editHome(d, e);
  }
}

// Joins the pieces up to the terminator, the end of the block's capacity or an entry without a
// slot, so a text without a terminator ends too.
std::string TFXLDialogModel::readLongText(int d, int e, int firstIndex) const {
  std::string out;
  const TFXLElement& el = element(d, e);
  for (int index = firstIndex; index <= el.poolCapacity; ++index) {
    int pos = 0;
    if (!slotOf(el, index, 0, pos)) break;
    const std::string piece = readPoolSlot(pos);
    if (piece.compare(0, 20, kPoolTerminator.substr(0, 20)) == 0) break;
    out += piece;
  }
  return out;
}

std::string TFXLDialogModel::readCaption(int d, int e) const {
  const TFXLElement& el = element(d, e);
  if (el.caption == kPoolMarker) return readLongText(d, e, 0);
  return el.caption.str();
}

std::string TFXLDialogModel::getCaption(int d, int e, bool zeroIfEmpty) const {
  std::string s = readCaption(d, e);
  if (s.empty() && zeroIfEmpty) s = "0";
  return s;
}

// Long hints and sub-captions are kept apart from the element's pool block, where
// they would overwrite list entries and the caption's pieces.
void TFXLDialogModel::setLongText(TFXLElement& /*el*/, int d, int e, std::string_view text,
                                  TShortString<26>& field, bool hint) {
  auto& store = hint ? longHints_ : longSubCaptions_;
  const auto key = std::make_pair(d, e);
  if (text.size() <= kFieldLen) {
    field.set(text);
    store.erase(key);
  } else {
    field.set(kPoolMarker);
    store[key] = std::string(text);
  }
}

void TFXLDialogModel::setHintText(int d, int e, std::string_view text) {
  TFXLElement& el = element(d, e);
  setLongText(el, d, e, text, el.hint, true);
}

void TFXLDialogModel::setHint(int d, int e, std::string_view text, int slot) {
  // Checked before anything is written, so a slot that is too high leaves the hint unchanged.
  // Slots below 1 set the text alone.
  if (slot > 28) throw std::out_of_range("hint slot " + std::to_string(slot) + " above 28");
  setHintText(d, e, text);
  if (slot >= 1) {
    // Packs dialog and element into one number, 12 and 34 into 12034, which is unambiguous as long
    // as element numbers stay below 1000.
    hintTable[size_t(slot)] = d * 1000 + e;
    element(d, e).rowHeight = int16_t(slot);
  }
}

std::string TFXLDialogModel::readHintText(int d, int e) const {
  const TFXLElement& el = element(d, e);
  if (el.hint == kPoolMarker) {
    const auto it = longHints_.find({d, e});
    return it == longHints_.end() ? std::string() : it->second;
  }
  return el.hint.str();
}

std::string TFXLDialogModel::getHintText(int d, int e, bool zeroIfEmpty) const {
  std::string s = readHintText(d, e);
  if (s.empty() && zeroIfEmpty) s = "0";
  return s;
}

void TFXLDialogModel::setSubCaption(int d, int e, std::string_view text) {
  TFXLElement& el = element(d, e);
  setLongText(el, d, e, text, el.subCaption, false);
}

std::string TFXLDialogModel::readSubCaption(int d, int e) const {
  const TFXLElement& el = element(d, e);
  if (el.subCaption == kPoolMarker) {
    const auto it = longSubCaptions_.find({d, e});
    return it == longSubCaptions_.end() ? std::string() : it->second;
  }
  return el.subCaption.str();
}

std::string TFXLDialogModel::getSubCaption(int d, int e, bool zeroIfEmpty) const {
  std::string s = readSubCaption(d, e);
  if (s.empty() && zeroIfEmpty) s = "0";
  return s;
}

// ---------------------------------------------------------------------------
// Lists

void TFXLDialogModel::addstring(int e, std::string_view text, int position) {
  // The position chooses the place: -1 puts the text first, 0 appends it, a positive number fills
  // the second column of that entry, and other negative numbers overwrite the last entry.
  const int d = buildDialog;
  TFXLElement& el = element(d, e);
  if (position == -1) {
    ++el.Stringscount;
    // Shifts from the end so that no entry is overwritten before it has moved: with three entries,
    // 3 goes to 4, 2 to 3 and 1 to 2, which frees 1 for the new text.
    for (int i = el.Stringscount; i >= 2; --i) setListString(getItem(d, e, i - 1), d, e, i);
    setListString(text, d, e, 1);
    el.rowCount = el.Stringscount;
    return;
  }
  if (position > 0) {
    setListString(text, d + 1000, e, position);
  } else {
    if (position == 0) ++el.Stringscount;
    setListString(text, d, e, el.Stringscount);
  }
  el.rowCount = el.Stringscount;
  // Rows of a scroll list: 12 entries at pressPos 3 give 4 - 2 = 2. The lower bound of 1 keeps a
  // pressPos of 0 from dividing by zero.
  if (el.kind == ekScrollList) el.rowCount = int16_t(el.Stringscount / std::max<int>(el.pressPos, 1) - 2);
}

std::string TFXLDialogModel::getItem(int d, int e, int index) const {
  std::string s = getListString(d, e, index);
  if (s == kPoolTerminator) return {};
  return s;
}

bool TFXLDialogModel::setItem(int d, int e, int index, std::string_view text) {
  try {
    setListString(text, d, e, index);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::string TFXLDialogModel::getItemText(int d, int e) {
  return getItem(d, e, element(d, e).TopIndex);
}

std::string TFXLDialogModel::getItemTextOrZero(int d, int e, bool zeroIfEmpty) {
  std::string s = getItemText(d, e);
  if (s.empty() && zeroIfEmpty) s = "0";
  return s;
}

// For choice lists the stored index is first brought into 0 to Stringscount and kept that way: 7
// with 5 entries becomes 5. Other kinds return what was set.
int TFXLDialogModel::getSelIndex(int d, int e, int16_t* out) {
  TFXLElement& el = element(d, e);
  if (el.kind == ekChoiceList) el.SelIndex = std::clamp<int16_t>(el.SelIndex, 0, el.Stringscount);
  if (out) *out = el.SelIndex;
  return el.SelIndex;
}

int TFXLDialogModel::getTopIndex(int d, int e, int16_t* out) {
  TFXLElement& el = element(d, e);
  if (el.kind == ekChoiceList) el.TopIndex = std::clamp<int16_t>(el.TopIndex, 0, el.Stringscount);
  if (out) *out = el.TopIndex;
  return el.TopIndex;
}

void TFXLDialogModel::setSelIndex(int d, int e, int index) { element(d, e).SelIndex = int16_t(index); }
void TFXLDialogModel::setTopIndex(int d, int e, int index) { element(d, e).TopIndex = int16_t(index); }

// Clears the counts but not the pool texts; new entries overwrite the old ones in the same block.
// With resetIndexes false the positions survive, otherwise an ekList resets those of its members
// too.
void TFXLDialogModel::clearList(int d, int e, bool resetIndexes) {
  TFXLElement& el = element(d, e);
  el.Stringscount = 0;
  el.rowCount = 0;
  if (!resetIndexes) return;
  el.TopIndex = el.SelIndex = el.scrollMark = 0;
  if (el.kind != ekList) return;
  for (int i = 0; i < el.memberCount && i < kMaxMembers; ++i) {
    TFXLElement& m = element(d, el.members[i]);
    m.TopIndex = m.SelIndex = m.scrollMark = 0;
  }
}

// ---------------------------------------------------------------------------

void TFXLDialogModel::fitCaption(int d, int e, int mode, float startScale, float minScale) {
  if (mode != 0 && mode != 1) return;
  TFXLElement& el = element(d, e);
  const int font = getFont ? getFont() : 0;
  if (setFont) setFont(2);
  float scale = startScale;
  const std::string caption = getCaption(d, e, false);
  // One measurement serves all steps, as the width grows with the scale. With baseWidth 200 the
  // limit is 170.72; a measured width of 10.5 gives 178.5 at scale 1 and 173.1 at 0.97, and fits
  // with 167.8 at 0.94.
  const float width = measure(caption);
  // The test comes before each step, so the scale may end up to 0.03 below the minimum.
  while (width * scale * 17.0f > float(el.baseWidth) * 0.88f * 0.97f && scale > minScale)
    scale -= 0.03f;
  if (setFont) setFont(font);
  el.scale = scale;
}

// Fields are separated by '|' and counted from 1: field 2 of "a|b|c" is "b", and field 5 gives the
// last one, "c". With n at 0 or below the whole text comes back.
std::string textField(std::string_view text, int n) {
  if (n <= 0) return std::string(text);
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) break;  // beyond the last field: the last one
    start = bar + 1;
  }
  const size_t end = text.find('|', start);
  return std::string(text.substr(start, end == std::string_view::npos ? text.size() - start : end - start));
}
