#pragma once
// The dialog model: every window the user sees is a fixed-size dialog record of
// up to 180 elements, addressed everywhere by 1-based (dialog id, element id).
// The records are also the raw dialog image saved beside saved games, so their
// byte layout is a file format: packed, little-endian, every offset asserted.
//
// The model does no drawing. What it needs from the rest of the framework (text
// measuring, the frame routine for modal waits, the event channel) comes in
// through the hooks at the end of TFXLDialogModel.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A length-prefixed string of at most N characters; the bytes behind the text are
// kept zero so records are reproducible.
template <int N>
struct TShortString {
  uint8_t len;
  char s[N];
  std::string str() const { return std::string(s, len <= N ? len : N); }
  void set(std::string_view v) {
    const size_t n = v.size() < size_t(N) ? v.size() : size_t(N);
    std::memset(s, 0, N);
    std::memcpy(s, v.data(), n);
    len = uint8_t(n);
  }
  bool operator==(std::string_view v) const { return std::string_view(s, len) == v; }
};

#pragma pack(push, 1)

struct TFXLFade {
  uint8_t current;    // 0
  uint8_t target;     // 1
  uint8_t pad0[2];    // 2
  int32_t duration;   // 4, ms
  uint32_t start;     // 8, tick count
  int32_t mode;       // 12: 0 idle, 1 fading in, 2 fading out
  float level;        // 16, 0..1
};
static_assert(sizeof(TFXLFade) == 20);
static_assert(offsetof(TFXLFade, duration) == 4 && offsetof(TFXLFade, start) == 8 &&
              offsetof(TFXLFade, mode) == 12 && offsetof(TFXLFade, level) == 16);

enum TFXLElementKind : uint8_t {
  ekButton = 0,
  ekLabel = 1,
  ekText = 2,
  ekCheckBox = 4,
  ekOptionGroup = 5,
  ekArrow = 7,
  ekScrollBar = 8,
  ekScrollStrip = 9,
  ekPicture = 10,
  ekEdit = 12,
  ekList = 13,
  ekScrollText = 14,
  ekScrollList = 15,
  ekBigList = 16,
  ekChoiceList = 17,
  ekFrame = 18,
  ekTabFrame = 19,
};

constexpr int kMaxElements = 180;
constexpr int kMaxMembers = 80;

struct TFXLElement {
  uint8_t kind;                // 0 TFXLElementKind
  uint8_t pad0;                // 1
  int16_t x, y;                // 2, 4
  uint8_t enabled, visible;    // 6, 7
  TShortString<26> caption;    // 8 ("@scon": the text lies in the string pool)
  TShortString<26> hint;       // 35
  TShortString<26> subCaption; // 62
  uint8_t pad1;                // 89
  int16_t hoverState;          // 90: 0 idle, 1 over, 2 pressed
  int16_t value;               // 92: page of a tab frame / of a paged member
  int16_t rowHeight;           // 94 (also the hint slot of setHint)
  int32_t width, height;       // 96, 100
  int32_t knobSize;            // 104
  float imageParam;            // 108
  uint8_t reserved0[4];        // 112
  uint8_t checked;             // 116
  uint8_t activeFlag;          // 117
  int16_t SelIndex;            // 118
  int16_t TopIndex;            // 120
  int16_t rows;                // 122
  int16_t scrollMark;          // 124
  int16_t shownChars;          // 126
  int16_t pointerPos;          // 128
  int16_t pressPos;            // 130
  float scrollOffset;          // 132
  float scale;                 // 136
  int16_t owner;               // 140
  int16_t members[kMaxMembers];  // 142, members 1..80
  int16_t memberCount;         // 302
  int32_t poolHandle;          // 304
  int16_t poolCapacity;        // 308
  uint8_t twoColumns;          // 310
  uint8_t pad2;                // 311
  int16_t Stringscount;        // 312
  uint8_t reserved1[6];        // 314
  int16_t rowCount;            // 320
  int16_t picture;             // 322
  uint8_t pictureStyle;        // 324
  // A label cut to this many rows (0: all), its last row ending in "...".
  uint8_t maxRows;             // 325
  // A title label that keeps the title face however far it was shrunk to
  // fit its panel (a title is otherwise known by its large scale).
  uint8_t titleFace;           // 326
  uint8_t reserved2;           // 327
  float unread[2];             // 328
  TFXLFade fade;               // 336
  int32_t baseX, baseWidth;    // 356, 360
  // A label's first `narrowRows` rows break at `narrowChars` characters
  // (when above 0): they give way to a button standing level with them.
  int16_t narrowChars;         // 364
  uint8_t narrowRows;          // 366
  // A label whose rows stand `scale` times their usual step apart: its text
  // drawn smaller keeps its rows close (the hint box shrunk to fit the table).
  uint8_t rowsScaled;          // 367
};
static_assert(sizeof(TFXLElement) == 368);
static_assert(offsetof(TFXLElement, x) == 2 && offsetof(TFXLElement, y) == 4 &&
              offsetof(TFXLElement, enabled) == 6 && offsetof(TFXLElement, visible) == 7 &&
              offsetof(TFXLElement, caption) == 8 && offsetof(TFXLElement, hint) == 35 &&
              offsetof(TFXLElement, subCaption) == 62 && offsetof(TFXLElement, hoverState) == 90 &&
              offsetof(TFXLElement, value) == 92 && offsetof(TFXLElement, rowHeight) == 94 &&
              offsetof(TFXLElement, width) == 96 && offsetof(TFXLElement, height) == 100 &&
              offsetof(TFXLElement, knobSize) == 104 && offsetof(TFXLElement, imageParam) == 108 &&
              offsetof(TFXLElement, checked) == 116 && offsetof(TFXLElement, activeFlag) == 117);
static_assert(offsetof(TFXLElement, SelIndex) == 118 && offsetof(TFXLElement, TopIndex) == 120 &&
              offsetof(TFXLElement, rows) == 122 && offsetof(TFXLElement, scrollMark) == 124 &&
              offsetof(TFXLElement, shownChars) == 126 && offsetof(TFXLElement, pointerPos) == 128 &&
              offsetof(TFXLElement, pressPos) == 130 && offsetof(TFXLElement, scrollOffset) == 132 &&
              offsetof(TFXLElement, scale) == 136 && offsetof(TFXLElement, owner) == 140 &&
              offsetof(TFXLElement, members) == 142 && offsetof(TFXLElement, memberCount) == 302 &&
              offsetof(TFXLElement, poolHandle) == 304 && offsetof(TFXLElement, poolCapacity) == 308 &&
              offsetof(TFXLElement, twoColumns) == 310 && offsetof(TFXLElement, Stringscount) == 312 &&
              offsetof(TFXLElement, rowCount) == 320 && offsetof(TFXLElement, picture) == 322 &&
              offsetof(TFXLElement, pictureStyle) == 324 && offsetof(TFXLElement, unread) == 328 &&
              offsetof(TFXLElement, fade) == 336 && offsetof(TFXLElement, baseX) == 356 &&
              offsetof(TFXLElement, baseWidth) == 360);

struct TFXLDialog {
  uint8_t defined;             // 0
  uint8_t shown;               // 1
  int16_t x, y, width, height; // 2, 4, 6, 8
  uint8_t pad0[2];             // 10
  float color[4];              // 12, RGBA; a red of exactly 77.0 is the relayout mark
  uint8_t reserved0[4];        // 28
  TFXLElement elements[kMaxElements];  // 32, element k at 32 + (k - 1) * 368
  int16_t elementCount;        // 66272
  int16_t caretElement;        // 66274
  int16_t activeElement;       // 66276
  int16_t focusedElement;      // 66278
  uint8_t unreadByte;          // 66280
  uint8_t returnTarget;        // 66281
  int16_t returnDialog;        // 66282, -1 none
  TShortString<100> title;     // 66284
  uint8_t pad1;                // 66385
  int16_t background;          // 66386
  uint8_t border;              // 66388
  uint8_t closeStop;           // 66389
  int16_t style;               // 66390
  TFXLFade fade;               // 66392
  int32_t baseX, baseWidth;    // 66412, 66416
  uint8_t reserved1[4];        // 66420

  // Elements are counted from 1, as in the state files and every caller.
  TFXLElement& el(int id) { return elements[id - 1]; }
  const TFXLElement& el(int id) const { return elements[id - 1]; }
};
static_assert(sizeof(TFXLDialog) == 66424);

// A loaded dialog's links: every element's members and owner name elements
// of the dialog (the element calls look them up with checked access), and no
// element is its own member through others (the calls recurse over members).
bool dialogLinksOk(const TFXLDialog& dl);
static_assert(offsetof(TFXLDialog, x) == 2 && offsetof(TFXLDialog, height) == 8 &&
              offsetof(TFXLDialog, color) == 12 && offsetof(TFXLDialog, elements) == 32 &&
              offsetof(TFXLDialog, elementCount) == 66272 &&
              offsetof(TFXLDialog, caretElement) == 66274 &&
              offsetof(TFXLDialog, activeElement) == 66276 &&
              offsetof(TFXLDialog, focusedElement) == 66278 &&
              offsetof(TFXLDialog, unreadByte) == 66280 &&
              offsetof(TFXLDialog, returnTarget) == 66281 &&
              offsetof(TFXLDialog, returnDialog) == 66282 && offsetof(TFXLDialog, title) == 66284 &&
              offsetof(TFXLDialog, background) == 66386 && offsetof(TFXLDialog, border) == 66388 &&
              offsetof(TFXLDialog, closeStop) == 66389 && offsetof(TFXLDialog, style) == 66390 &&
              offsetof(TFXLDialog, fade) == 66392 && offsetof(TFXLDialog, baseX) == 66412 &&
              offsetof(TFXLDialog, baseWidth) == 66416);

#pragma pack(pop)

// Checks a dialog record read from a file before it replaces a dialog: every
// count, text length and element or dialog reference must lie where the
// model's fixed arrays can take it. The empty text when sound, else the reason.
// `dialogCount` bounds the return dialog (0: only -1 and 0 are accepted).
std::string dialogImageProblem(const TFXLDialog& image, int dialogCount);

// Texts too long for an element's 26-character fields. An element owns a block of
// consecutive slots; its poolHandle is the block's last slot and its slot k is
// poolHandle - k. Slot 0 is never handed out and reads as empty.
struct TFXLStringContainer {
  int32_t slotCount = 1;
  int32_t stringCount = 0;
  std::vector<uint32_t> slots{0};         // slot -> string number, 0 = empty
  std::vector<std::string> strings{""};   // entry 0 the empty string
  uint64_t changes = 0;                   // counts every write, for the frame's picture signature
};

// The end of a long text stored in the pool, and what a read of an invalid slot gives.
inline constexpr std::string_view kPoolTerminator = "_fxl-stringcontainer error: invalid conpointer";
inline constexpr std::string_view kPoolMarker = "@scon";

class TFXLDialogModel {
 public:
  TFXLDialogModel();

  // ---- dialog list ----
  int count() const { return count_; }
  // Checked access: dialog ids outside 1..count and element ids outside 1..180
  // throw std::out_of_range.
  TFXLDialog& dialog(int d);
  const TFXLDialog& dialog(int d) const;
  TFXLElement& element(int d, int e);
  const TFXLElement& element(int d, int e) const;
  static void checkElementId(int e);

  // ---- building (dialogmodel.cpp) ----
  int addDialog(int x, int y, int width, int height, int returnTarget, std::string_view title,
                int border, int style, std::string_view background, float titleScale);
  int addStandardDialog(int kind, std::string_view title);
  void selectDialog(int d);
  int addElement(int kind, int x, int y, std::string_view caption, int width, int height, float param,
                 float scale);
  int addDefaultElement(int kind, int x, int y, std::string_view caption);
  int addPicture(int kind, int x, int y, int width, int height, int style, std::string_view caption);
  int addPictureEx(int kind, int x, int y, int width, int height, int style, std::string_view caption,
                   std::string_view text, int amount, int margin, int selIndex, int topIndex,
                   float scale);
  void addMember(int owner, int member);
  void addToGroup(int group, int member);
  void assignPage(int n, int page);
  // While set, choice lists of the build dialog get their arrows and picture only
  // when addDeferredChildren runs, after the elements whose numbers are fixed.
  bool deferChildren = false;
  void addDeferredChildren();

  // ---- the chain of open dialogs ----
  void showDialog(int d);
  void openDialog(int d);
  void closeDialog(int d);
  void hideDialog(int d);
  void setDialogShown(int d, int shown);
  void setActiveDialog(int d);

  // ---- fades, once per frame ----
  bool updateFade(TFXLFade& f, bool wanted);
  void updateFades();

  // Runs frames while the top dialog stays shown, modalActive stays set and the
  // application is not closing. Headless, modalResponder acts on the dialog each
  // frame; a wait that can run no frame and has no responder ends at once.
  void runModal();

  // ---- element property interface (elements.cpp) ----
  bool isChecked(int d, int e) const;
  bool getChecked(int d, int e, uint8_t& checked) const;
  void setChecked(int d, int e, bool checked);
  bool isEnabled(int d, int e) const;
  void setEnabled(int d, int e, bool enabled);
  void setVisible(int d, int e, bool visible);
  void setVisibleNow(int d, int e, bool visible);
  bool isShown(int d, int e) const;
  void enableMembers(int d, int e, bool enabled);
  void showMembers(int d, int e, bool visible);
  void selectPage(int d, int e, int page);
  void setPicture(int d, int e, int texture);

  void setCaption(int d, int e, std::string_view text, bool homeCaret = false);
  std::string readCaption(int d, int e) const;
  std::string getCaption(int d, int e, bool zeroIfEmpty) const;
  void setHintText(int d, int e, std::string_view text);
  void setHint(int d, int e, std::string_view text, int slot);
  std::string readHintText(int d, int e) const;
  std::string getHintText(int d, int e, bool zeroIfEmpty) const;
  void setSubCaption(int d, int e, std::string_view text);
  std::string readSubCaption(int d, int e) const;
  std::string getSubCaption(int d, int e, bool zeroIfEmpty) const;

  void addstring(int e, std::string_view text, int position);
  std::string getItem(int d, int e, int index) const;
  bool setItem(int d, int e, int index, std::string_view text);
  std::string getItemText(int d, int e);
  std::string getItemTextOrZero(int d, int e, bool zeroIfEmpty);
  int getSelIndex(int d, int e, int16_t* out = nullptr);
  int getTopIndex(int d, int e, int16_t* out = nullptr);
  void setSelIndex(int d, int e, int index);
  void setTopIndex(int d, int e, int index);
  void clearList(int d, int e, bool resetIndexes);

  int allocStrings(int count);
  std::string getListString(int d, int e, int index) const;
  void setListString(std::string_view text, int d, int e, int index);
  void setPoolSlot(std::string_view text, int slot);
  std::string readPoolSlot(int slot) const;

  // Shrinks an element's text scale from startScale until its caption fits.
  void fitCaption(int d, int e, int mode, float startScale, float minScale);

  // ---- state the model keeps ----
  TFXLStringContainer pool;
  int topDialog = 0;
  int baseDialog = 0;
  int buildDialog = 0;
  int keyboardDialog = 0;
  uint8_t focusActive = 0;
  int focusElement = 0;
  int focusDialog = 0;
  uint8_t keyboardNavigation = 0;
  uint8_t modalActive = 0;
  uint8_t basesRemembered = 0;
  float textSizeFactor = 1.14f;
  // Timed hints: dialog * 1000 + element per slot 0..28, with their due flags and fades.
  std::array<int32_t, 29> hintTable{};
  std::array<uint8_t, 29> hintDue{};
  std::array<TFXLFade, 29> hintFades{};
  // The hinted element (dialog * 1000 + element) last pressed: its balloon
  // stays away until the pointer leaves it, so it never stands over what the
  // press opened.
  int32_t hintPressed = 0;
  // Colour a new dialog starts with (the options' third colour); the renderer
  // rewrites it every frame.
  float newDialogColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // The framework's icon-sheet texture that small icons (picture style 12) show.
  int iconSheetTexture = 0;

  // ---- hooks ----
  // Width of a text in font units in the current font; until the font module
  // installs its measurement, a fixed 0.5 per character.
  std::function<float(std::string_view)> textWidth;
  std::function<int()> getFont;          // current font slot
  std::function<void(int)> setFont;
  // Runs one frame inside a modal wait; returns false when no further frame can run.
  std::function<bool()> runFrame;
  std::function<bool()> isClosing;
  std::function<bool()> isRunning;       // appState 2
  std::function<void(int x, int y)> raiseEvent;
  // Home key for an edit field whose caption was set with homeCaret (keyboard module).
  std::function<void(int d, int e)> editHome;
  // Headless answer to a modal dialog (clicks an element of it).
  std::function<void(int d)> modalResponder;
  // The score-list dialog, whose scroll list places its arrows by the game
  // kind, and whether that kind is Rommé or Canasta (the arrows sit closer).
  std::function<int()> scoreListDialog;
  std::function<bool()> rummyScoreList;

  float measure(std::string_view text) const;

 private:
  int newElement();
  void addChildren(int d, int id);
  void setLongText(TFXLElement& el, int d, int e, std::string_view text, TShortString<26>& field,
                   bool hint);
  std::string readLongText(int d, int e, int firstIndex) const;
  bool slotOf(const TFXLElement& el, int index, int column, int& slot) const;
  void growBlock(TFXLElement& el, int neededSlot);
  static void decodeDialog(int& d, int& column);

  std::vector<int> deferredChildren_;
  std::map<std::pair<int, int>, std::string> longHints_, longSubCaptions_;
  std::deque<TFXLDialog> dialogs_;  // entry 0 unused; a deque keeps references stable
  int count_ = 0;
};

// The n-th field (from 1) of a text whose fields are separated by "|"; beyond the
// last field the last one, n <= 0 the whole text.
std::string textField(std::string_view text, int n);

// Rounding of the framework: to the nearest integer, halves to the even neighbour.
int fxlRound(double v);
