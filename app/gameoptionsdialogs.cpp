/*
 * Builds the options dialogs of seven card games from tables of rows, reads them back into the
 * games' options pages and reacts to changes in them. kOptionsDialogs ties this together:
 * buildOptionsDialog runs a game's row through TOpt, while readGameOptionsPage and
 * gameOptionsChanged look up the same row to read or adjust the dialog. Creation order numbers the
 * elements, addRows stores the numbers in the ids below, and the later functions find the elements
 * through them. A dialog therefore has to be built before it is read; until then the ids are 0,
 * valid() turns them down and readRows leaves its fields alone.
 */
#include "app/gameoptionsdialogs.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/envparam.h"
#include "core/cardhooks.h"
#include "core/cardnames.h"
#include "core/central.h"
#include "core/chips.h"
#include "framework/dialogcalls.h"
#include "games/canasta/canasta.h"
#include "games/doppelkopf/doppelkopf.h"
#include "games/maumau/maumau.h"
#include "games/poker/pokeroptions.h"
#include "games/romme/rommeoptions.h"
#include "games/schafkopf/schafkopf.h"
#include "games/schwimmen/schwimmen.h"
#include "platform/text.h"

// Element numbers within the Mau-Mau dialog, written by addRows through the id pointer of a row
// and 0 until the dialog is built. Building it again overwrites them. The five role lists are kept
// apart in maumauSpecialCardListIds, because they are walked by index.
int32_t maumauDealerListId, maumauDeckListId, maumauHandSizeListId, maumauScoringListId, maumauRoundsListId,
    maumauPointsListId, maumauStackDrawListId, maumauStackSkipListId, maumauJackOnJackId, maumauSortListId,
    maumauReshuffleId, maumauLastCardId;
// These numbers count within the Schwimmen dialog, so they mean something only together with
// optionsDlgIds[gkSchwimmen]; the same number names another element in another game's dialog.
int32_t schwimmenOptDealer, schwimmenOptScoring, schwimmenOptRounds, schwimmenOptTarget, schwimmenOptTriple,
    schwimmenOptSwapAll;
int32_t rommeOptDealer, rommeOptNextDealer, rommeOptDecks, rommeOptScoring, rommeOptRounds, rommeOptTarget,
    rommeOptJokerValue, rommeOptFirstMeld, rommeOptAroundCorner, rommeOptDoubleSuits, rommeOptLayOffOthers;
// From canastaOptJokerEdit on, the ids name edit fields, which are read as text; the ones before
// it name lists and check boxes.
int32_t canastaOptDealer, canastaOptNextDealer, canastaOptDecks, canastaOptRounds, canastaOptTarget,
    canastaOptHandSize, canastaOptDraw, canastaOptWildCanastas, canastaOptFrozenPile, canastaOptNoCanastaMinus,
    canastaOptRedThreesPlus, canastaOptJokerEdit, canastaOptGoOutBonus, canastaOptHandGoOutBonus,
    canastaOptRedThreeBonus, canastaOptFourRedThreesBonus, canastaOptMixedCanasta, canastaOptNaturalCanasta,
    canastaOptWildCanasta;
int32_t doppelkopfOptDealer, doppelkopfOptRounds, doppelkopfOptTarget, doppelkopfOptSecondDulle, doppelkopfOptFox,
    doppelkopfOptKarlchen, doppelkopfOptDoppelkopf, doppelkopfOptReKontra, doppelkopfOptNo90, doppelkopfOptNo60,
    doppelkopfOptNo30, doppelkopfOptSchwarz, doppelkopfOptSoloLead, doppelkopfOptJackQueenSolo;
int32_t schafkopfOptDealer, schafkopfOptRounds, schafkopfOptTarget, schafkopfOptTout, schafkopfOptFarbgeier,
    schafkopfOptFarbwenz, schafkopfOptBettel, schafkopfOptSie, schafkopfOptKontra, schafkopfOptRe, schafkopfOptMoney,
    schafkopfOptRamsch, schafkopfOptOwnAce, schafkopfOptSoloValue, schafkopfOptLaufende;
// pokerChanged works with these ids, but readPokerPage uses the poe numbers instead. The two agree
// only as long as the rows of pokerRows keep their creation order.
int32_t pokerOptStartMoney, pokerOptBlinds, pokerOptBlindRaise, pokerOptCurrency, pokerOptShortNames,
    pokerOptFoldSpeed;

namespace {

using kt::cp;

// The dialog being built: every caption is written as UTF-8 here and kept
// in the dialogs' code page.
struct TOpt {
  // Both references are borrowed from the caller of buildOptionsDialog, so a TOpt must not outlive
  // that call.
  TFXLDialogCalls& ui;
  const TDialogBuildHooks& hooks;
  // 0 until open() has run. The methods that take no dialog number work on the dialog open()
  // selected, so open() comes first.
  int32_t d = 0;

  // The fragment hook is optional: without one the text is empty. The key goes through cp() like
  // the captions, so one with an umlaut reaches the hook in the dialogs' code page.
  std::string F(std::string_view key) const { return hooks.fragment ? hooks.fragment(cp(key)) : std::string(); }

  // Standard kind 1 with the menu look: window style 10, title scale 1.8.
  int32_t open(int game) {
    d = ui.addStandardDialog(1, gameDisplayNames[game]);
    // Publishes the number at once, since the read and change functions find the dialog through
    // this table. Building a game's dialog again replaces its entry.
    optionsDlgIds[game] = d;
    TFXLDialog& dl = ui.dialog(d);
    dl.style = 10;
    dl.border = 0;
    // Element 1 is the title that the standard dialog brings along, which is why the first button
    // becomes number 2. The count is checked first in case the dialog has no elements.
    if (dl.elementCount >= 1) dl.el(1).scale = 1.8f;
    // The calls that add elements take no dialog number, so the dialog must be the selected one
    // before any button or row is made.
    ui.selectDialog(d);
    return d;
  }
  int32_t icon(int x, int y, int w, int h, std::string_view caption) {
    return ui.addPictureEx(ekPicture, x, y, w, h, 8, cp(caption), "", 0, 0, 0, 0, 1.0f);
  }
  // The start and standard-rules buttons every options dialog begins with,
  // each wide enough for its caption and inside the tab frame, clear of its
  // right rim (at x 425 "Standardregeln" touched it on wide screens) and of
  // the frames left of it. At 165 its caption filled it from edge to edge.
  void startButtons(int game, int rulesY = 397) {
    // Made first, so it becomes element 2 and the rules button element 3. The numbers behind the
    // rows count on these two: a third button here would shift every following element by one.
    icon(365, 460, 140, 40, "Spiel Starten");
    stdRulesButtonIds[game] = icon(404, rulesY, 176, 40, "Standardregeln");
  }
  int32_t label(int x, int y, std::string_view caption) { return ui.addDefaultElement(ekLabel, x, y, cp(caption)); }
  int32_t check(int x, int y, std::string_view caption) {
    return ui.addDefaultElement(ekCheckBox, x, y, cp(caption));
  }
  int32_t frame(int x, int y, int w, int h, std::string_view caption) {
    return ui.addElement(ekFrame, x, y, cp(caption), w, h, 0.0f, 1.0f);
  }
  // A value list with arrows and its entry label: the list and three children.
  int32_t choice(int x, int y, int w, const std::vector<std::string_view>& entries) {
    // The list takes one number and its three children the next three. A list made as number 5
    // thus uses 5 to 8, and the row after it gets 9. The number returned is that of the list
    // itself.
    const int32_t e = ui.addElement(ekChoiceList, x, y, "HorList2", w, 20, 0.0f, 1.0f);
    // Entries are added in order and addressed from 1 later on, so the order of the strings
    // decides what entry() returns.
    for (std::string_view s : entries) ui.addstring(e, cp(s), 0);
    return e;
  }
  int32_t edit(int x, int y, std::string_view text, int w, int maxChars) {
    // The text goes in without cp(), unlike the captions; the rows pass plain digits, which are
    // the same in either encoding. The character limit travels in the float parameter that other
    // elements set to 0.
    return ui.addElement(ekEdit, x, y, text, w, 2, float(maxChars), 1.0f);  // digits only
  }
  // The common layout of the options dialogs.
  int32_t layout() {
    const int32_t tab = maketabcon(ui, d, hooks);
    // Selected again after the tab control is made, so that frames added in an afterLayout step
    // land on this dialog.
    ui.selectDialog(d);
    return tab;
  }
  // Assigns an element to a page of the tab control. The afterLayout functions pass -1 to keep an
  // element off every page while its number and state remain.
  void toPage(int32_t e, int page) { ui.selectPage(d, e, page); }
};

// Entry 1 is "Zufall" and entry n is player n - 1, so "Spieler 4" is entry 5. keepDealer relies on
// this offset when it compares the entry with the player count plus one.
const std::vector<std::string_view> kDealers6 = {"Zufall",     "Spieler 1", "Spieler 2", "Spieler 3",
                                                           "Spieler 4",  "Spieler 5", "Spieler 6"};
// "Positiv" has to stay first: the scoring lists are read with How::First, which sets the flag
// when entry 1 is shown.
const std::vector<std::string_view> kPositive = {"Positiv", "Negativ"};
// The same offset as kDealers6, for the two games whose rows offer no more than four players. No
// change handler trims this list.
const std::vector<std::string_view> kDealers4 = {"Zufall", "Spieler 1", "Spieler 2", "Spieler 3",
                                                           "Spieler 4"};
// Read as text and not as an index, so the wording itself is what lands in pointsText. A reworded
// entry changes the value the game's page receives.
const std::vector<std::string_view> kTargets14 = {
    "3 Punkte",  "5 Punkte",  "10 Punkte", "12 Punkte",  "15 Punkte",  "20 Punkte",  "25 Punkte",
    "30 Punkte", "40 Punkte", "50 Punkte", "75 Punkte", "100 Punkte", "200 Punkte", "Keine Grenze"};
// Stored as a 1-based index in the page, so an entry inserted in the middle would change the
// meaning of those after it.
const std::vector<std::string_view> kNextDealers = {"Zufall",        "Letzter Spieler", "Gewinner",
                                                              "Verlierer",     "Uhrzeigersinn",   "gegen Uhrzeiger",
                                                              "wie 1. Geber"};
// Shared by the games that read the round limit as text. "Keine Grenze" is also what limitText
// returns for a switched-off limit, so both ways to play without one give the page the same
// string.
const std::vector<std::string_view> kRounds200 = {
    "1 Runde",   "2 Runden",  "3 Runden",  "6 Runden",  "9 Runden",   "10 Runden",   "12 Runden",   "15 Runden",
    "18 Runden", "20 Runden", "25 Runden", "30 Runden", "36 Runden", "50 Runden", "200 Runden", "Keine Grenze"};


// ---------------------------------------------------------------------------
// The pages as rows: one row an element, in the creation order that numbers
// them (the numbers stand behind the rows).

struct TOptRow {
  // Selects the TOpt method that addRows calls and, with it, which of the following members are
  // used.
  enum Kind : uint8_t { Label, Check, List, Frame, Edit } kind;
  int x, y, w, h;             // Edit: h is the most characters
  std::string_view caption;   // Edit: the value, as it is
  // Filled for lists only. The views do not own their characters; the rows use string literals,
  // which live as long as the program. A view of a temporary string would dangle here, because the
  // rows are static.
  std::vector<std::string_view> entries;
  int32_t* id;                // where the element's number is kept, if anywhere
  float scale;                // 0: as built
};

// This and the four functions after it only describe an element. They share their names with
// TOpt's methods, which create it; addRows leads from one to the other.
TOptRow label(int x, int y, std::string_view caption, float scale = 0.0f) {
  return {TOptRow::Label, x, y, 0, 0, caption, {}, nullptr, scale};
}
// The id may be null, as for the "Rundenzahl" and "Spielen bis" boxes. limitText finds such a box
// as the element just before its list.
TOptRow check(int x, int y, std::string_view caption, int32_t* id, float scale = 0.0f) {
  return {TOptRow::Check, x, y, 0, 0, caption, {}, id, scale};
}
// No height is given, since TOpt::choice uses 20 for every list. An empty entry list is allowed:
// the Mau-Mau role lists start that way and are filled by fillMauMauCardLists.
TOptRow list(int x, int y, int w, std::vector<std::string_view> entries, int32_t* id) {
  return {TOptRow::List, x, y, w, 0, {}, std::move(entries), id, 0.0f};
}
TOptRow frame(int x, int y, int w, int h, std::string_view caption, float scale = 0.0f) {
  return {TOptRow::Frame, x, y, w, h, caption, {}, nullptr, scale};
}
// The width is 54 for every edit field, and maxChars travels in the h member because an edit field
// has no height of its own to set.
TOptRow edit(int x, int y, std::string_view value, int maxChars, int32_t* id) {
  return {TOptRow::Edit, x, y, 54, maxChars, value, {}, id, 0.0f};
}

// Creates the elements strictly in row order, and that order is their numbering. Inserting,
// removing or moving a row renumbers what follows; the stored ids adapt, but the numbers noted
// behind the rows and the fixed poe numbers do not.
void addRows(TOpt& b, const std::vector<TOptRow>& rows) {
  for (const TOptRow& r : rows) {
    int32_t e = 0;
    switch (r.kind) {
      case TOptRow::Label: e = b.label(r.x, r.y, r.caption); break;
      case TOptRow::Check: e = b.check(r.x, r.y, r.caption); break;
      case TOptRow::List: e = b.choice(r.x, r.y, r.w, r.entries); break;
      case TOptRow::Frame: e = b.frame(r.x, r.y, r.w, r.h, r.caption); break;
      case TOptRow::Edit: e = b.edit(r.x, r.y, r.caption, r.w, r.h); break;
    }
    // 0 means the scale the element was built with, so the value is written only for rows that ask
    // for another one, such as 0.8 for the long stacking labels.
    if (r.scale != 0.0f) b.ui.element(b.d, e).scale = r.scale;
    // For a list this is the number of the list itself, not of one of its three children, so id -
    // 1 is the label or box in front of it.
    if (r.id) *r.id = e;
  }
}

// The common guard for ids that may be unset. Ids start at 0 and count from 1, so 0 fails at once.
// The order of the tests matters: ui.dialog(d) is reached only after d is known to be in range.
bool valid(TFXLDialogCalls& ui, int32_t d, int32_t e) {
  return d > 0 && d <= ui.dialogs.model.count() && e > 0 && e <= ui.dialog(d).elementCount;
}
// The shown entry of a list, 1-based; fallback when the list is missing or shows none.
int entry(TFXLDialogCalls& ui, int32_t d, int32_t e, int fallback) {
  // Callers pass the field's present value as fallback, so reading a missing list writes back what
  // was there.
  if (!valid(ui, d, e)) return fallback;
  const int i = ui.getTopIndex(d, e);
  return i >= 1 ? i : fallback;
}
// As entry(), but for the wording. The text comes back as stored in the list, in the dialogs' code
// page and not in UTF-8.
std::string entryText(TFXLDialogCalls& ui, int32_t d, int32_t e, const std::string& fallback) {
  if (!valid(ui, d, e)) return fallback;
  const int i = ui.getTopIndex(d, e);
  return i >= 1 ? ui.getItem(d, e, i) : fallback;
}
bool checked(TFXLDialogCalls& ui, int32_t d, int32_t e, bool fallback) {
  return valid(ui, d, e) ? ui.isChecked(d, e) : fallback;
}
// Does nothing when the list is missing, so change handlers can write a result back without
// testing for it. The index is 1-based, as entry() returns it.
void show(TFXLDialogCalls& ui, int32_t d, int32_t e, int index) {
  if (valid(ui, d, e)) ui.setTopIndex(d, e, index);
}
// A list and the label in front of it.
void enableRow(TFXLDialogCalls& ui, int32_t d, int32_t list, bool on) {
  if (!valid(ui, d, list)) return;
  // The list and its members are switched by separate calls, so that the row reacts as a unit.
  ui.setEnabled(d, list, on);
  ui.enableMembers(d, list, on);
  // Relies on the creation order: the row before a list is its label. For list 60 the label is 59.
  // A row put between the two would be greyed out in the label's place.
  ui.setEnabled(d, list - 1, on);
}

// Declared ahead because maumauChanged uses it before its definition among the shared rules.
void keepDealer(TFXLDialogCalls& ui, int32_t d, int32_t dealerList, int32_t countList, bool down);

// The text of a game-length list while its box switches the limit on, else
// no limit.
std::string limitText(TFXLDialogCalls& ui, int32_t d, int32_t list, const std::string& fallback) {
  // The element before the list decides. For Schwimmen, list 15 looks at box 14: unchecked gives
  // "Keine Grenze", whatever the list shows. If a label stands there, the kind test fails and the
  // list's entry counts. The literal is plain ASCII, so it needs no cp() to match text read from a
  // list.
  if (valid(ui, d, list - 1) && ui.element(d, list - 1).kind == ekCheckBox && !ui.isChecked(d, list - 1))
    return "Keine Grenze";
  return entryText(ui, d, list, fallback);
}

// The fallback covers a missing element only. A field that exists returns its caption as it is, so
// an emptied field replaces the old text too.
std::string fieldText(TFXLDialogCalls& ui, int32_t d, int32_t e, const std::string& fallback) {
  return valid(ui, d, e) ? ui.readCaption(d, e) : fallback;
}

// ---------------------------------------------------------------------------
// Reading a page as rows: which element fills which field of the game's
// options page, and how. A missing element keeps the field.

template <class Page>
struct TReadRow {
  // Decides which of the three member pointers is used: Entry takes number, First, Second and Box
  // take flag, and Text, Limit and Field take text. A mismatch would dereference a null member
  // pointer; the readRow overloads prevent this for their default.
  enum How : uint8_t {
    Entry,   // the list's entry, 1-based
    First,   // the list shows its first entry
    Second,  // the list shows its second entry
    Text,    // the list's entry text
    Limit,   // the entry text while the box in front switches the limit on
    Field,   // an edit field's text
    Box      // a check box
  } how;
  // Points at the id variable and does not copy it, so readRows sees the number current at the
  // moment of reading.
  const int32_t* id;
  int Page::*number = nullptr;
  bool Page::*flag = nullptr;
  std::string Page::*text = nullptr;
};

// The field's type picks the overload: int means the 1-based entry. The address of id is kept, so
// it must refer to a variable that outlives the row, such as one of the globals or an array slot.
template <class Page>
TReadRow<Page> readRow(const int32_t& id, int Page::*field) {
  return {TReadRow<Page>::Entry, &id, field};
}
// A bool is read from a check box by default. Where a two-entry list stands for it, R::First or
// R::Second must be given, depending on which entry means true.
template <class Page>
TReadRow<Page> readRow(const int32_t& id, bool Page::*field, typename TReadRow<Page>::How how = TReadRow<Page>::Box) {
  return {how, &id, nullptr, field};
}
// A string is read as the list's text by default; R::Limit honours the box in front of the list
// and R::Field reads an edit field.
template <class Page>
TReadRow<Page> readRow(const int32_t& id, std::string Page::*field, typename TReadRow<Page>::How how = TReadRow<Page>::Text) {
  return {how, &id, nullptr, nullptr, field};
}

// Works through the rows one by one, each field serving as its own fallback. Nothing is cleared
// beforehand, so an unbuilt dialog leaves the page as it was.
template <class Page>
void readRows(TFXLDialogCalls& ui, int32_t d, Page& p, const std::vector<TReadRow<Page>>& rows) {
  using R = TReadRow<Page>;
  for (const R& r : rows) {
    // Read here and not when the row is made; 0 for an element that was never built, which the
    // helpers below reject.
    const int32_t e = *r.id;
    switch (r.how) {
      case R::Entry: p.*r.number = entry(ui, d, e, p.*r.number); break;
      // The fallback translates the flag into an entry number and the comparison translates it
      // back: true becomes 1 and 1 == 1 is true again, false becomes 2 and gives false. A missing
      // list so leaves the flag unchanged.
      case R::First: p.*r.flag = entry(ui, d, e, p.*r.flag ? 1 : 2) == 1; break;
      // The mirror image of First: true becomes entry 2 and comes back as true, false becomes 1
      // and comes back as false.
      case R::Second: p.*r.flag = entry(ui, d, e, p.*r.flag ? 2 : 1) == 2; break;
      case R::Text: p.*r.text = entryText(ui, d, e, p.*r.text); break;
      case R::Limit: p.*r.text = limitText(ui, d, e, p.*r.text); break;
      case R::Field: p.*r.text = fieldText(ui, d, e, p.*r.text); break;
      case R::Box: p.*r.flag = checked(ui, d, e, p.*r.flag); break;
    }
  }
}

// ---------------------------------------------------------------------------
// Mau-Mau

// The page's role order (draw, skip, wish, reverse, again) -> index of
// maumauSpecialCardListIds, which keeps the dialog's order.
constexpr int kMauMauRoleList[5] = {0, 1, 4, 2, 3};

// Fills the five role lists with the card names of the naming set in use, with none as the text
// for "no card", and rewrites the caption of the wild-on-wild box. It runs while the dialog is
// built and again when maumauChanged gets element 0.
void fillMauMauCardLists(TFXLDialogCalls& ui, int32_t d, const std::string& none) {
  const std::vector<std::string> names = maumauCardListEntries(envparam.namingSet, none);
  for (int32_t list : maumauSpecialCardListIds) {
    // A list that already holds as many entries as the names is left alone, so repeated calls do
    // not rebuild it. A freshly built list has none and is filled.
    if (!valid(ui, d, list) || ui.dialog(d).el(list).Stringscount == int(names.size())) continue;
    // Remembered before the list is cleared, because the choice would otherwise be lost with the
    // entries.
    const int shown = ui.getTopIndex(d, list);
    ui.clearList(d, list, false);
    // addstring takes no dialog number, so this dialog has to be selected first. When called from
    // maumauChanged, another one may be selected.
    ui.selectDialog(d);
    for (const std::string& s : names) ui.addstring(list, s, 0);
    // Restores the choice by position. A list that showed nothing before has no position to
    // restore.
    if (shown >= 1) ui.setTopIndex(d, list, shown);
  }
  // The wild card is always the Eight: its own rule names it.
  if (valid(ui, d, maumauJackOnJackId)) {
    // A naming set outside 1 to kNamingSets falls back to set 1, which keeps the index into
    // rankNames within its bounds.
    const int set = envparam.namingSet >= 1 && envparam.namingSet <= kNamingSets ? envparam.namingSet : 1;
    const std::string& eight = rankNames[set][maumauTypeRank(13)];
    // If the set has no name for this rank, the caption the box was built with stays.
    if (!eight.empty()) ui.setCaption(d, maumauJackOnJackId, eight + " darf auf " + eight + " gelegt werden");
  }
}

// Fills the page passed in, so it serves two callers: readMauMauPage gives it the game's own page,
// maumauChanged a local copy to work on.
void readMauMau(TFXLDialogCalls& ui, TMauMauOptionsPage& p) {
  using P = TMauMauOptionsPage;
  using R = TReadRow<P>;
  // Roles are read through kMauMauRoleList, since page and dialog order differ: role 2, the wish,
  // reads list 4 ("Farbe wählen"), and role 3, the reversal, reads list 2 ("Richtungswechsel").
  // The clamp keeps choices within 1 to 13, where 13 means no card for the role.
  const int32_t d = optionsDlgIds[gkMauMau];
  for (int i = 0; i < 5; ++i)
    p.roleChoice[i] = std::clamp(entry(ui, d, maumauSpecialCardListIds[kMauMauRoleList[i]], p.roleChoice[i]), 1, 13);
  readRows<P>(ui, d, p, {readRow(maumauDealerListId, &P::dealer), readRow(maumauDeckListId, &P::packs),
                         readRow(playerCountListIds[gkMauMau], &P::players)});
  // The list begins at "3 Karten", so entry 1 means 3 cards. The fallback takes the 2 off first so
  // that adding it again restores the old value: a hand size of 5 goes in as 3 and comes out as 5.
  p.handSize = entry(ui, d, maumauHandSizeListId, p.handSize - 2) + 2;
  // Unlike in Schwimmen and Rommé, the round box is read into its own flag and the two limit texts
  // are taken as plain entries, so the page can hold a rounds text while roundsChecked is false.
  readRows<P>(ui, d, p,
              {readRow(maumauScoringListId, &P::positive, R::First), readRow(maumauJackOnJackId, &P::wildOnWild),
               readRow(maumauStackDrawListId, &P::stackedDraws, R::Second),
               readRow(maumauStackSkipListId, &P::stackedSkips, R::Second),
               readRow(maumauSortListId, &P::sortByRank, R::Second), readRow(maumauReshuffleId, &P::reshuffle),
               readRow(maumauLastCardId, &P::mauRule), readRow(roundsCheckIds[gkMauMau], &P::roundsChecked),
               readRow(maumauRoundsListId, &P::roundsText), readRow(maumauPointsListId, &P::pointsText)});
}

void readMauMauPage(TFXLDialogCalls& ui) { readMauMau(ui, maumauOptionsPage()); }

// Reacts to a change of element e, or to a general update when e is 0. It reads the dialog into a
// local page, applies the rules and writes the results to the dialog; the game's own page changes
// only when readMauMauPage runs.
void maumauChanged(TFXLDialogCalls& ui, int32_t e, bool down) {
  const int32_t d = optionsDlgIds[gkMauMau];
  if (d <= 0) return;
  // Done before the page is read, so that the role lists have their entries when readMauMau asks
  // for the shown ones.
  if (e == 0) fillMauMauCardLists(ui, d, ui.getFragment("*Keine"));
  // Starts from the type's defaults, not from the game's page, so an element missing in the dialog
  // counts with its default here.
  TMauMauOptionsPage p;
  readMauMau(ui, p);
  // The dealer stays within the player count.
  if (e == 0 || e == maumauDealerListId || e == playerCountListIds[gkMauMau])
    keepDealer(ui, d, maumauDealerListId, playerCountListIds[gkMauMau], down && e == maumauDealerListId);
  // The five active roles keep distinct ranks.
  for (int i = 0; i < 5; ++i)
    if (e != 0 && e == maumauSpecialCardListIds[kMauMauRoleList[i]]) {
      // Only the list that was clicked moves on, in the click's direction; the other roles keep
      // their ranks. The test for e != 0 above matters because an id that is still 0 would
      // otherwise match a general update.
      maumauDistinctRoles(p.roleChoice, i, down);
      show(ui, d, e, p.roleChoice[i]);
    }
  // Stacking a role needs a card for it.
  enableRow(ui, d, maumauStackDrawListId, p.roleChoice[0] != 13);
  // Evaluated after the roles have been made distinct, so it sees the final choice. Index 0 is the
  // draw role and index 1 the skip role; 13 means no card and greys out the list with its label.
  enableRow(ui, d, maumauStackSkipListId, p.roleChoice[1] != 13);
  // One limit at a time: checking one clears the other.
  const int32_t rc = roundsCheckIds[gkMauMau], pc = pointsCheckIds[gkMauMau];
  // This works both ways: unchecking the round limit checks the point limit as well. With both
  // boxes present, exactly one of them is on after a click on either.
  if (e == rc && valid(ui, d, pc)) ui.setChecked(d, pc, !ui.isChecked(d, rc));
  if (e == pc && valid(ui, d, rc)) ui.setChecked(d, rc, !ui.isChecked(d, pc));
}

// The rows share coordinates across pages, as "2 Ziehen" and "Nochmal ablegen" do at y 215;
// overlapping positions in this table are no sign that two elements are shown together.
const std::vector<TOptRow>& maumauRows() {
  constexpr int L = 40;  // the left edge of the labels
  // Built at the first call and kept, so a second build of the dialog reuses the rows. The numbers
  // behind them follow from the counts: title 1, buttons 2 and 3, label 4, list 5 with children 6
  // to 8, next label 9. The empty label 70 holds a number in this sequence.
  static const std::vector<TOptRow> rows = {
      label(L, 115, "Kartengeber"),                                                   // 4
      list(145, 120, 140, kDealers6, &maumauDealerListId),                            // 5
      label(L, 150, "Kartenblatt"),                                                   // 9
      list(145, 155, 140, {"1x 32 Karten", "2x 32 Karten"}, &maumauDeckListId),       // 10
      label(315, 115, "Startkarten"),                                                 // 14
      list(455, 120, 105, {"3 Karten", "4 Karten", "5 Karten", "6 Karten", "7 Karten"}, &maumauHandSizeListId),
      label(315, 150, "Punkte-Wertung"),                                              // 19
      list(455, 155, 105, kPositive, &maumauScoringListId),                           // 20
      check(L, 255, "Rundenzahl", nullptr),                                           // 24
      list(145, 260, 140,
           {"1 Runde", "2 Runden", "3 Runden", "6 Runden", "9 Runden", "10 Runden", "12 Runden", "15 Runden",
            "18 Runden", "20 Runden", "25 Runden", "30 Runden", "36 Runden", "50 Runden", "100 Runden",
            "Keine Grenze"},
           &maumauRoundsListId),                                                      // 25
      check(10, 290, "Bis Punktzahl", nullptr),                                       // 29
      list(120, 295, 140,
           {"100 Punkte", "150 Punkte", "200 Punkte", "250 Punkte", "300 Punkte", "400 Punkte", "500 Punkte",
            "600 Punkte", "800 Punkte", "1000 Punkte", "1200 Punkte", "1500 Punkte", "2000 Punkte",
            "Keine Grenze"},
           &maumauPointsListId),                                                      // 30
      label(L, 215, "Karte \"2 Ziehen\""),                                            // 34
      list(270, 220, 104, {}, &maumauSpecialCardListIds[0]),                          // 35
      label(L, 245, "Karte \"Aussetzen\""),                                           // 39
      list(270, 250, 104, {}, &maumauSpecialCardListIds[1]),                          // 40
      label(L, 187, "Karte \"Richtungswechsel\""),                                    // 44
      list(270, 190, 104, {}, &maumauSpecialCardListIds[2]),                          // 45
      label(L, 215, "Karte \"Nochmal ablegen\""),                                     // 49
      list(270, 220, 104, {}, &maumauSpecialCardListIds[3]),                          // 50
      label(L, 245, "Karte \"Farbe wählen\""),                                        // 54
      list(270, 250, 104, {}, &maumauSpecialCardListIds[4]),                          // 55
      // The two long labels a little smaller, so their lists fit beside them
      // with room in the box around the longer entry.
      label(L, 281, "Mehrere \"2 Ziehen\"-Karten aufeinander gelegt", 0.8f),          // 59
      list(372, 286, 195, {"Nur 2 Karten ziehen", "4,6 usw. Karten ziehen"}, &maumauStackDrawListId),  // 60
      label(L, 311, "Mehrere \"Aussetzen\"-Karten aufeinander gel.", 0.8f),           // 64
      list(372, 316, 195, {"Nur einer setzt aus", "Mehrere setzen aus"}, &maumauStackSkipListId),      // 65
      check(56, 356, "Bube darf auf Bube gelegt werden", &maumauJackOnJackId),        // 69
      label(0, 0, ""),                                                                // 70
      list(430, 228, 124, {"Kartenfarbe", "Kartenwert"}, &maumauSortListId),          // 71
      check(54, 392, "Karten neu mischen, wenn der Stapel aufgebraucht ist", &maumauReshuffleId),       // 75
      check(54, 423, "Wer die letzte Karte nicht ankündigt, muss 2 Karten ziehen", &maumauLastCardId),  // 76
  };
  return rows;
}

// Filled with the rank names of the card pictures in use; a first start
// shows the names of the first set.
void maumauBeforeLayout(TOpt& b) { fillMauMauCardLists(b.ui, b.d, b.F("*Keine")); }

// Runs after the tab control exists, because it needs the control's number to join the frame to it
// and moves elements between pages that the layout has set up.
void maumauAfterLayout(TOpt& b, int32_t tab) {
  TFXLDialogCalls& ui = b.ui;
  // Wide enough for its caption, right of the rank lists.
  const int32_t sortFrame = b.frame(415, 190, 180, 75, "Sortieren nach");
  ui.element(b.d, sortFrame).scale = 0.9f;
  // The frame is made after the layout, so it is joined to the tab control and given its page
  // here. Being created last, it also leaves the numbers of the rows untouched.
  ui.addToGroup(tab, sortFrame);
  b.toPage(sortFrame, 2);
  // The wish role is always the Eight and "Nochmal ablegen" sits where
  // "2 Ziehen" does: both lists keep their place in the numbering and their
  // state, but no page shows them.
  for (int32_t list : {maumauSpecialCardListIds[3], maumauSpecialCardListIds[4]}) {
    // The label goes together with its list; it is the element created just before it, hence list
    // - 1 in the next line. makeAmericanSettings later brings both pairs back on page 3.
    b.toPage(list, -1);
    b.toPage(list - 1, -1);
  }
}

// ---------------------------------------------------------------------------
// Shared rules of the pages

// Keeps a dealer list ("Zufall", "Spieler 1" ..) within the player count of
// the count list: a seat beyond it steps on in the click's direction,
// wrapping to "Zufall".
void keepDealer(TFXLDialogCalls& ui, int32_t d, int32_t dealerList, int32_t countList, bool down) {
  // Covers an unset dialog number as well, so dealerChanged can pass optionsDlgIds without a test
  // of its own.
  if (!valid(ui, d, dealerList)) return;
  // Entry 1 of the count list means two players, so entry 3 gives 4. Without a count list the
  // table's playerCount is used, but at least 2.
  const int players = valid(ui, d, countList) ? entry(ui, d, countList, 1) + 1 : std::max(2, int(playerCount));
  int dealer = entry(ui, d, dealerList, 1);
  // With 4 players, entries 1 to 5 are allowed. From 6 ("Spieler 5") a click down steps to 5 and
  // stops; upwards it goes to 7, then past the list's end to 1, "Zufall". The guard bounds the
  // loop should the list be longer than expected.
  for (int guard = 0; guard < 8 && dealer > 1 && dealer > players + 1; ++guard) {
    dealer += down ? -1 : 1;
    if (dealer < 1 || dealer > ui.dialog(d).el(dealerList).Stringscount) dealer = 1;
  }
  // Also runs when nothing moved; the same entry is then set again.
  show(ui, d, dealerList, dealer);
}

// The dealer list of Schwimmen and Rommé stays within their player count.
template <int kind, const int32_t& dealer>
void dealerChanged(TFXLDialogCalls& ui, int32_t element, bool down) {
  // The dealer id is a template argument by reference, so its current value is read at each call.
  // That gives the handler the plain signature kOptionsDialogs needs, without a separate function
  // for each game.
  const int32_t count = playerCountListIds[kind];
  // Element 0 and a changed player count step upwards, which ends at "Zufall". The direction of
  // the click counts only when the dealer list itself was clicked, since down says nothing about
  // the dealer when the count changes.
  if (element == 0 || element == dealer || element == count)
    keepDealer(ui, optionsDlgIds[kind], dealer, count, down && element == dealer);
}

// ---------------------------------------------------------------------------
// Schwimmen and Rommé

void readSchwimmenPage(TFXLDialogCalls& ui) {
  using P = TSchwimmenOptionsPage;
  using R = TReadRow<P>;
  // Writes straight into the game's page. The two limits use R::Limit, so an unchecked box stores
  // "Keine Grenze" and the page needs no flags of its own for them.
  readRows<P>(ui, optionsDlgIds[gkSchwimmen], schwimmenOptionsPage(),
              {readRow(playerCountListIds[gkSchwimmen], &P::players), readRow(schwimmenOptDealer, &P::firstDealer),
               readRow(schwimmenOptScoring, &P::positive, R::First), readRow(schwimmenOptRounds, &P::roundsText, R::Limit),
               readRow(schwimmenOptTarget, &P::pointsText, R::Limit), readRow(schwimmenOptTriple, &P::threeOfAKind),
               readRow(schwimmenOptSwapAll, &P::swapAll)});
}

// The boxes at 14 and 19 must stay directly before their lists 15 and 20: limitText finds them by
// that position, not by an id.
const std::vector<TOptRow>& schwimmenRows() {
  static const std::vector<TOptRow> rows = {
      label(130, 145, "Kartengeber"),                                                 // 4
      list(270, 150, 150, kDealers6, &schwimmenOptDealer),                            // 5
      label(130, 185, "Punkte-Wertung"),                                              // 9
      list(270, 190, 150, kPositive, &schwimmenOptScoring),                           // 10
      check(130, 225, "Rundenzahl", nullptr),                                         // 14
      list(270, 230, 140, kRounds200, &schwimmenOptRounds),                           // 15
      check(10, 250, "Spielen bis", nullptr),                                         // 19
      list(120, 255, 140,
           {"3 Punkte", "5 Punkte", "10 Punkte", "12 Punkte", "15 Punkte", "20 Punkte", "25 Punkte", "30 Punkte",
            "40 Punkte", "50 Punkte", "75 Punkte", "100 Punkte", "200 Punkte", "Keine Grenze"},
           &schwimmenOptTarget),                                                      // 20
      check(150, 230, "Mit 3er Pasch", &schwimmenOptTriple),                          // 24
      check(150, 270, "Alle Karten tauschen erlaubt", &schwimmenOptSwapAll),          // 25
  };
  return rows;
}

// Joker value and first meld are kept as the list's wording, such as "20 Punkte", while dealer,
// next dealer and packs are kept as 1-based entries. Reordering the latter lists changes what a
// stored number means.
void readRommePage(TFXLDialogCalls& ui) {
  using P = TRommeOptionsPage;
  using R = TReadRow<P>;
  readRows<P>(ui, optionsDlgIds[gkRomme], rommeOptionsPage(),
              {readRow(playerCountListIds[gkRomme], &P::players), readRow(rommeOptDealer, &P::firstDealer),
               readRow(rommeOptNextDealer, &P::nextDealer), readRow(rommeOptDecks, &P::decks),
               readRow(rommeOptScoring, &P::positive, R::First), readRow(rommeOptRounds, &P::roundsText, R::Limit),
               readRow(rommeOptTarget, &P::pointsText, R::Limit), readRow(rommeOptJokerValue, &P::jokerText),
               readRow(rommeOptFirstMeld, &P::firstMeldText), readRow(rommeOptAroundCorner, &P::aroundTheCorner),
               readRow(rommeOptDoubleSuits, &P::doubleSuits), readRow(rommeOptLayOffOthers, &P::layOffOnOthers),
               readRow(rommeOptSortBy, &P::sortByRank, R::Second)});
}

// As in Schwimmen, the limit boxes 24 and 29 stand right before their lists. The three rule boxes
// 44 to 46 are listed from the bottom of the page upwards, so their numbers do not follow their
// places.
const std::vector<TOptRow>& rommeRows() {
  static const std::vector<TOptRow> rows = {
      label(30, 122, "1. Kartengeber"),                                               // 4
      list(160, 127, 150, kDealers6, &rommeOptDealer),                                // 5
      label(30, 159, "Nächster Geber"),                                               // 9
      list(160, 164, 150, kNextDealers, &rommeOptNextDealer),                         // 10
      label(30, 196, "Kartenblatt"),                                                  // 14
      list(160, 199, 150, {"1 Satz (52+3)", "2 Sätze (104+6)", "3 Sätze (156+9)"}, &rommeOptDecks),  // 15
      label(30, 233, "Punkte-Wertung"),                                               // 19
      list(160, 237, 150, kPositive, &rommeOptScoring),                               // 20
      check(15, 270, "Rundenzahl", nullptr),                                          // 24
      list(150, 275, 150, kRounds200, &rommeOptRounds),                               // 25
      check(15, 225, "Spielen bis", nullptr),                                         // 29
      list(150, 230, 150,
           {"100 Punkte", "200 Punkte", "300 Punkte", "400 Punkte", "500 Punkte", "750 Punkte", "1000 Punkte",
            "1500 Punkte", "2000 Punkte", "2500 Punkte", "3000 Punkte", "4000 Punkte", "5000 Punkte",
            "10000 Punkte", "Keine Grenze"},
           &rommeOptTarget),                                                          // 30
      label(345, 120, "Joker zählt"),                                                 // 34
      list(445, 125, 120, {"15 Punkte", "20 Punkte", "25 Punkte", "40 Punkte"}, &rommeOptJokerValue),  // 35
      label(345, 160, "1. Satz ab"),                                                  // 39
      list(445, 165, 120, {"0 Punkte", "20 Punkte", "25 Punkte", "30 Punkte", "35 Punkte", "40 Punkte"},
           &rommeOptFirstMeld),                                                       // 40
      check(56, 398, "Um die Ecke legen erlauben", &rommeOptAroundCorner),            // 44
      check(56, 358, "Doppelte Farben in Sätzen erlauben", &rommeOptDoubleSuits),     // 45
      check(56, 318, "Anlegen an fremde Sätze erlauben", &rommeOptLayOffOthers),      // 46
      label(30, 268, "Sortieren nach"),                                               // 47
      list(160, 272, 150, {"Kartenfarbe", "Kartenwert"}, &rommeOptSortBy),            // 48
  };
  return rows;
}

// ---------------------------------------------------------------------------
// Canasta

void readCanasta(TFXLDialogCalls& ui, TCanastaOptionsPage& p) {
  using P = TCanastaOptionsPage;
  using R = TReadRow<P>;
  const int32_t d = optionsDlgIds[gkCanasta];
  // The bonus values are edit fields and arrive as text, unchecked and possibly empty; turning
  // them into numbers is left to whoever uses the page.
  readRows<P>(ui, d, p,
              {readRow(playerCountListIds[gkCanasta], &P::playersChoice), readRow(canastaOptDealer, &P::firstDealerChoice),
               readRow(canastaOptNextDealer, &P::nextDealerChoice), readRow(canastaOptDecks, &P::packsChoice),
               readRow(canastaOptRounds, &P::roundsText, R::Limit), readRow(canastaOptTarget, &P::pointsText, R::Limit),
               readRow(canastaOptHandSize, &P::startCardsText), readRow(canastaOptDraw, &P::drawText),
               readRow(canastaOptTeams, &P::teamPlay), readRow(canastaOptWildCanastas, &P::wildCanastas),
               readRow(canastaOptFrozenPile, &P::pileAlwaysFrozen),
               readRow(canastaOptNoCanastaMinus, &P::negativeWithoutCanasta),
               readRow(canastaOptRedThreesPlus, &P::redThreesAlwaysPositive),
               readRow(canastaOptJokerEdit, &P::jokerText, R::Field), readRow(canastaOptGoOutBonus, &P::goOutText, R::Field),
               readRow(canastaOptHandGoOutBonus, &P::concealedText, R::Field),
               readRow(canastaOptRedThreeBonus, &P::redThreeText, R::Field),
               readRow(canastaOptFourRedThreesBonus, &P::fourRedThreesText, R::Field),
               readRow(canastaOptMixedCanasta, &P::mixedText, R::Field),
               readRow(canastaOptNaturalCanasta, &P::naturalText, R::Field),
               readRow(canastaOptWildCanasta, &P::wildText, R::Field)});
  // These two record the state of the controls and not a choice, so that canastaOptionsChanged can
  // work from it. A missing team box counts as enabled, a missing wild-canasta field as disabled.
  p.teamEnabled = !valid(ui, d, canastaOptTeams) || ui.isEnabled(d, canastaOptTeams);
  p.wildFieldEnabled = valid(ui, d, canastaOptWildCanasta) && ui.isEnabled(d, canastaOptWildCanasta);
}

void readCanastaPage(TFXLDialogCalls& ui) {
  // The game's own page, unlike the local one in canastaChanged, so the choices take effect here.
  TCanastaOptionsPage& p = canastaOptionsPage();
  readCanasta(ui, p);
  // Canasta counts its seats from the table: the chosen count is set here.
  if (valid(ui, optionsDlgIds[gkCanasta], playerCountListIds[gkCanasta])) playerCount = std::clamp(p.playersChoice + 1, 2, 6);
}

// The game keeps its page consistent; the dialog shows what it decided.
void canastaChanged(TFXLDialogCalls& ui, int32_t e, bool down) {
  // Reads the dialog into a local page, lets canastaOptionsChanged settle it and copies the
  // outcome back to the controls. Which rule runs depends on the element that changed.
  const int32_t d = optionsDlgIds[gkCanasta];
  if (d <= 0) return;
  TCanastaOptionsPage p;
  readCanasta(ui, p);
  const auto apply = [&](TCanastaOptionElement which) { canastaOptionsChanged(p, which, down); };
  // Tested first, so that ids which are still 0 can't catch a general update. The four rules then
  // run one after another on the same page, each seeing what the one before it left.
  if (e == 0) {
    for (TCanastaOptionElement which : {coPlayers, coFirstDealer, coPacks, coTeamPlay}) apply(which);
  } else if (e == playerCountListIds[gkCanasta]) {
    apply(coPlayers);
  } else if (e == canastaOptDealer) {
    apply(coFirstDealer);
  } else if (e == canastaOptDecks) {
    apply(coPacks);
  } else if (e == canastaOptTeams) {
    apply(coTeamPlay);
  } else {
    // Any other element ends up here, including the wild-canasta box, so that the state written
    // back below is worked out for those changes too.
    apply(coOther);
  }
  // The player count is not written back: it is the user's input, to which the dealer, the packs
  // and the team box are fitted.
  show(ui, d, canastaOptDealer, p.firstDealerChoice);
  show(ui, d, canastaOptDecks, p.packsChoice);
  // The box is both set and enabled from the page, since a rule may change the choice as well as
  // whether it is open to the user.
  if (valid(ui, d, canastaOptTeams)) {
    ui.setChecked(d, canastaOptTeams, p.teamPlay);
    ui.setEnabled(d, canastaOptTeams, p.teamEnabled);
  }
  if (valid(ui, d, canastaOptWildCanasta)) ui.setEnabled(d, canastaOptWildCanasta, p.wildFieldEnabled);
}

// Canasta makes three buttons and not two, so its first row is number 5 where the other dialogs
// start at 4.
void canastaButtons(TOpt& b) {
  b.icon(365, 460, 140, 40, "Starten");                                            // 2
  stdRulesButtonIds[gkCanasta] = b.icon(420, 392, 166, 40, "Zurücksetzen");        // 3
  // Has the same place, size and caption as the button before it, but its own number, kept in
  // resetButtonIds.
  resetButtonIds[gkCanasta] = b.icon(420, 392, 166, 40, "Zurücksetzen");           // 4
}

// Number 43 is an empty label that keeps the numbering of the rows after it. Labels and edit
// fields take a single number each, which is why the bonus rows alternate without gaps from 46 to
// 61.
const std::vector<TOptRow>& canastaRows() {
  static const std::vector<TOptRow> rows = {
      label(71, 128, "Erster Kartengeber"),                                           // 5
      list(251, 133, 195, kDealers6, &canastaOptDealer),                              // 6
      label(71, 161, "Nächster Geber"),                                               // 10
      list(251, 166, 195, kNextDealers, &canastaOptNextDealer),                       // 11
      label(71, 194, "Kartenblatt"),                                                  // 15
      list(251, 199, 195, {"1 Satz (52+2)", "2 Sätze (104+4)", "3 Sätze (156+6)"}, &canastaOptDecks),  // 16
      check(71, 227, "Rundenzahl", nullptr),                                          // 20
      list(251, 232, 165, kRounds200, &canastaOptRounds),                             // 21
      check(71, 260, "Spielen bis", nullptr),                                         // 25
      list(251, 265, 165,
           {"1000 Punkte", "1500 Punkte", "2000 Punkte", "2500 Punkte", "3000 Punkte", "4000 Punkte",
            "5000 Punkte", "6000 Punkte", "7500 Punkte", "10000 Punkte", "15000 Punkte", "20000 Punkte",
            "25000 Punkte", "30000 Punkte", "50000 Punkte", "Keine Grenze"},
           &canastaOptTarget),                                                        // 26
      label(71, 228, "Startkarten"),                                                  // 30
      list(251, 233, 195,
           {"Standard", "8 Karten", "9 Karten", "10 Karten", "11 Karten", "12 Karten", "13 Karten", "14 Karten",
            "15 Karten", "16 Karten"},
           &canastaOptHandSize),                                                      // 31
      label(71, 261, "Karten ziehen"),                                                // 35
      list(251, 266, 195, {"1 Karte", "2 Karten"}, &canastaOptDraw),                  // 36
      check(99, 269, "In Zweierteams spielen (gegenübersitzende Spieler)", &canastaOptTeams),  // 40
      check(81, 305, "Wilde Canastas erlauben", &canastaOptWildCanastas),             // 41
      check(81, 340, "Ablagestapel immer eingefroren", &canastaOptFrozenPile),        // 42
      label(0, 0, ""),                                                                // 43
      check(70, 327, "Negative Wertung, wenn kein Canasta vorhanden", &canastaOptNoCanastaMinus),  // 44
      check(70, 294, "Rote 3 immer positiv werten", &canastaOptRedThreesPlus),        // 45
      // The bonus fields: a label and its edit field each.
      label(291, 194, "Joker"),                                                       // 46
      // In line with the column's other fields, not right after its short label.
      edit(519, 197, "50", 3, &canastaOptJokerEdit),                                  // 47
      label(291, 128, "Fertigmachen Bonus"),                                          // 48
      edit(519, 131, "100", 4, &canastaOptGoOutBonus),                                // 49
      label(291, 161, "Hand fertigmachen Bonus"),                                     // 50
      edit(519, 164, "200", 4, &canastaOptHandGoOutBonus),                            // 51
      label(62, 227, "Rote 3 Bonus"),                                                 // 52
      edit(229, 230, "100", 4, &canastaOptRedThreeBonus),                             // 53
      label(62, 260, "4x Rote 3 Bonus"),                                              // 54
      edit(229, 263, "800", 4, &canastaOptFourRedThreesBonus),                        // 55
      label(62, 128, "Unechter Canasta"),                                             // 56
      edit(229, 131, "300", 4, &canastaOptMixedCanasta),                              // 57
      label(62, 161, "Echter Canasta"),                                               // 58
      edit(229, 164, "500", 4, &canastaOptNaturalCanasta),                            // 59
      label(62, 194, "Wilder Canasta"),                                               // 60
      edit(229, 197, "1000", 4, &canastaOptWildCanasta),                              // 61
  };
  return rows;
}

// The frame is created after the rows and the layout, so it takes the last number and shifts none
// of the others.
void canastaAfterLayout(TOpt& b, int32_t tab) {
  TFXLDialogCalls& ui = b.ui;
  // The scoring frame is built but never shown by the pages.
  const int32_t scoring = b.frame(53, 205, 531, 184, "Abrechnung");
  ui.addToGroup(tab, scoring);
  b.toPage(scoring, -1);
}

// ---------------------------------------------------------------------------
// Doppelkopf and Schafkopf. The frames of these two dialogs are drawn boxes:
// the boxes inside them are plain elements of the dialog. Rows sit below
// each frame's caption band and no two frames share a place.

void readDoppelkopfPage(TFXLDialogCalls& ui) {
  using P = TDoppelkopfOptionsPage;
  const int32_t d = optionsDlgIds[gkDoppelkopf];
  P& p = doppelkopfOptionsPage();
  // Rounds and target are read as plain text and not with R::Limit: labels stand before these
  // lists, and "Keine Grenze" is one of their entries.
  readRows<P>(ui, d, p,
              {readRow(doppelkopfOptDealer, &P::firstDealer), readRow(doppelkopfOptRounds, &P::roundsText),
               readRow(doppelkopfOptTarget, &P::pointsText), readRow(doppelkopfOptSecondDulle, &P::secondDulleHigher),
               readRow(doppelkopfOptFox, &P::fox), readRow(doppelkopfOptKarlchen, &P::karlchen),
               readRow(doppelkopfOptDoppelkopf, &P::doppelkopf)});
  // Read by hand, since a row holds a pointer to a whole member and can't name one element of an
  // array. The order fixes the meaning of the indexes: announcement[0] is Re/Kontra and
  // announcement[4] is Schwarz.
  const int32_t limits[5] = {doppelkopfOptReKontra, doppelkopfOptNo90, doppelkopfOptNo60, doppelkopfOptNo30,
                             doppelkopfOptSchwarz};
  for (int i = 0; i < 5; ++i) p.announcement[i] = checked(ui, d, limits[i], p.announcement[i]);
  readRows<P>(ui, d, p, {readRow(doppelkopfOptSoloLead, &P::leadInSolo), readRow(doppelkopfOptJackQueenSolo, &P::jackQueenSolo)});
}

// A frame takes one number, unlike a list, so "Sonderpunkte" is 20 and its first box 21. The boxes
// inside the frames are separate elements: moving a frame here does not move them.
const std::vector<TOptRow>& doppelkopfRows() {
  static const std::vector<TOptRow> rows = {
      label(56, 117, "Kartengeber"),                                                  // 4
      list(176, 122, 130, kDealers4, &doppelkopfOptDealer),                           // 5
      label(310, 130, "Rundenzahl"),                                                  // 9
      list(450, 135, 140, kRounds200, &doppelkopfOptRounds),                          // 10
      label(310, 170, "Spielen bis"),                                                 // 14
      list(450, 175, 140, kTargets14, &doppelkopfOptTarget),                          // 15
      check(66, 152, "2. Dulle (Herz Zehn) zählt höher", &doppelkopfOptSecondDulle),  // 19
      frame(400, 109, 190, 150, "Sonderpunkte"),                                      // 20
      check(415, 144, "Fuchs fangen", &doppelkopfOptFox),                             // 21
      check(415, 179, "Karlchen Müller", &doppelkopfOptKarlchen),                     // 22
      check(415, 214, "Doppelkopf", &doppelkopfOptDoppelkopf),                        // 23
      frame(55, 300, 335, 130, "Limits"),                                             // 24
      check(65, 335, "Re / Kontra", &doppelkopfOptReKontra),                          // 25
      check(65, 368, "Keine 90", &doppelkopfOptNo90),                                 // 26
      check(65, 401, "Keine 60", &doppelkopfOptNo60),                                 // 27
      check(215, 335, "Keine 30", &doppelkopfOptNo30),                                // 28
      check(215, 368, "Schwarz", &doppelkopfOptSchwarz),                              // 29
      frame(55, 188, 335, 100, "Solo"),                                               // 30
      label(70, 219, "Bei Solo zieht an"),                                            // 31
      list(205, 223, 140, {"Solospieler", "normal", "nicht Solospieler"}, &doppelkopfOptSoloLead),  // 32
      check(65, 256, "Buben-Damensolo erlaubt", &doppelkopfOptJackQueenSolo),         // 36
  };
  return rows;
}

// The tariff is stored as an entry number, where 1 is "Ohne Geld", while the solo value is stored
// as its wording, such as "4 Punkte".
void readSchafkopfPage(TFXLDialogCalls& ui) {
  using P = TSchafkopfOptionsPage;
  readRows<P>(ui, optionsDlgIds[gkSchafkopf], schafkopfOptionsPage(),
              {readRow(schafkopfOptDealer, &P::firstDealer), readRow(schafkopfOptRounds, &P::roundsText),
               readRow(schafkopfOptTarget, &P::pointsText), readRow(schafkopfOptMoney, &P::tariffChoice),
               readRow(schafkopfOptTout, &P::tout), readRow(schafkopfOptFarbgeier, &P::farbgeier),
               readRow(schafkopfOptFarbwenz, &P::farbwenz), readRow(schafkopfOptBettel, &P::bettel),
               readRow(schafkopfOptSie, &P::sie), readRow(schafkopfOptKontra, &P::kontra), readRow(schafkopfOptRe, &P::re),
               readRow(schafkopfOptRamsch, &P::ramsch), readRow(schafkopfOptOwnAce, &P::ownAce),
               readRow(schafkopfOptLaufende, &P::laufende), readRow(schafkopfOptSoloValue, &P::soloValueText)});
}

// The two limit rows use x 10 and 155 and overlap the dealer rows in height, because they belong
// to another page. The money list uses 29 to 32, so the box after it is 33.
const std::vector<TOptRow>& schafkopfRows() {
  static const std::vector<TOptRow> rows = {
      label(50, 117, "Kartengeber"),                                                  // 4
      list(200, 122, 150, kDealers4, &schafkopfOptDealer),                            // 5
      label(10, 108, "Rundenzahl"),                                                   // 9
      list(155, 113, 140, kRounds200, &schafkopfOptRounds),                           // 10
      label(10, 146, "Spielen bis"),                                                  // 14
      list(155, 151, 140, kTargets14, &schafkopfOptTarget),                           // 15
      frame(415, 109, 175, 215, "Spielvarianten", 0.9f),  // 19: the caption no wider than the frame
      check(430, 144, "Tout", &schafkopfOptTout),                                     // 20
      check(430, 178, "Farbgeier", &schafkopfOptFarbgeier),                           // 21
      check(430, 212, "Farbwenz", &schafkopfOptFarbwenz),                             // 22
      check(430, 246, "Bettel", &schafkopfOptBettel),                                 // 23
      check(430, 280, "Sie", &schafkopfOptSie),                                       // 24
      // The two frames stand clear of the page's outline, which they met on a small screen.
      frame(55, 362, 345, 60, "Kontra und Re"),                                       // 25
      check(70, 394, "Kontra", &schafkopfOptKontra),                                  // 26
      check(210, 394, "Re", &schafkopfOptRe),                                         // 27
      label(50, 152, "Um Geld spielen"),                                              // 28
      list(200, 157, 150,
           {"Ohne Geld", "1 Cent / Punkt", "2 Cent / Punkt", "5 Cent / Punkt", "10 Cent / Punkt",
            "20 Cent / Punkt", "50 Cent / Punkt"},
           &schafkopfOptMoney),                                                       // 29
      check(50, 190, "Ramsch, wenn keiner spielen will", &schafkopfOptRamsch),        // 33
      check(50, 220, "Eigenes As rufen erlauben (Stilles Solo)", &schafkopfOptOwnAce),  // 34
      frame(55, 256, 345, 95, "Wertung"),                                             // 35
      label(60, 288, "Solo, Wenz und Geier Spielwert", 0.8f),                         // 36
      list(258, 293, 100, {"2 Punkte", "4 Punkte", "5 Punkte"}, &schafkopfOptSoloValue),  // 37
      check(70, 320, "Laufende zählen", &schafkopfOptLaufende),                       // 41
  };
  return rows;
}

// ---------------------------------------------------------------------------
// Poker: the page's element numbers are the dialog's.

void readPokerPage(TFXLDialogCalls& ui) {
  TPokerStandInPage& p = pokerStandInPage();
  const int32_t d = optionsDlgIds[gkPoker];
  // One poe number serves as element number in the dialog and as index into tops. Because it is a
  // constant and not an id kept while building, the kind is checked too: an element that is no
  // list is skipped and the page keeps its value.
  for (int e : {poeStartingChips, poeBlinds, poeBlindInterval, poeCurrency, poeFastSpeed})
    if (valid(ui, d, e) && ui.element(d, e).kind == ekChoiceList) p.tops[e] = entry(ui, d, e, p.tops[e]);
  for (int e : {poeEnglishTerms, poeAbbreviations})
    if (valid(ui, d, e) && ui.element(d, e).kind == ekCheckBox) p.checks[e] = ui.isChecked(d, e);
  // The player list has no fixed number in this dialog and is found through the shared table. The
  // fallback 0 is no list entry and so marks a list that shows none.
  if (valid(ui, d, playerCountListIds[gkPoker])) p.tops[poePlayers] = entry(ui, d, playerCountListIds[gkPoker], 0);
  // The betting variant comes with the game choice.
  const std::string& name = gameInternalNames[gkPoker];
  // Any name other than the first two counts as variant 3, so a new variant needs a test of its
  // own here.
  p.tops[poeVariant] = name == "slpoker" ? 1 : name == "plpoker" ? 2 : 3;
}

// The money lists follow the currency the page shows: the starting chips
// of 100, 200 and 500 units and the big and small blinds of 2, 4 and 10.
void pokerChanged(TFXLDialogCalls& ui, int32_t, bool) {
  // The element and the direction are ignored: the texts are rewritten at each change, whichever
  // control caused it.
  const int32_t d = optionsDlgIds[gkPoker];
  if (!valid(ui, d, pokerOptStartMoney) || !valid(ui, d, pokerOptBlinds)) return;
  int currency = entry(ui, d, pokerOptCurrency, 0);
  // The fallback 0 for a missing or empty currency list lies outside 1 to 3 on purpose, so
  // chipCurrency() decides in that case.
  if (currency < 1 || currency > 3) currency = chipCurrency();
  // The big blinds are even, so halving them for the small blind loses nothing: 2, 4 and 10 give
  // 1, 2 and 5.
  const int32_t chips[3] = {100, 200, 500}, blinds[3] = {2, 4, 10};
  for (int i = 0; i < 3; ++i) {
    // Item numbers start at 1, hence i + 1. Both lists must keep exactly these three entries in
    // this order; a fourth in pokerRows would keep its old currency.
    ui.setItem(d, pokerOptStartMoney, i + 1, moneyTextIn(currency, chips[i]));
    ui.setItem(d, pokerOptBlinds, i + 1,
               moneyTextIn(currency, blinds[i]) + " (B), " + moneyTextIn(currency, blinds[i] / 2) + " (S)");
  }
}

// The amounts given here are only starting texts, which pokerChanged replaces with ones in the
// chosen currency. The numbers behind the rows must match the poe constants used by readPokerPage.
const std::vector<TOptRow>& pokerRows() {
  static const std::vector<TOptRow> rows = {
      label(130, 130, "Startguthaben"),                                               // 4
      list(275, 135, 170, {"1000 €", "2000 €", "5000 €"}, &pokerOptStartMoney),       // 5
      label(130, 168, "Blinds"),                                                      // 9
      list(275, 173, 170, {"20 (B), 10 (S)", "40 (B), 20 (S)", "100 (B), 50 (S)"}, &pokerOptBlinds),  // 10
      label(130, 206, "Blinds erhöhen"),                                              // 14
      list(275, 211, 170,
           {"Nie", "Alle 7 Spiele", "Alle 10 Spiele", "Alle 15 Spiele", "Alle 20 Spiele", "Alle 25 Spiele",
            "Alle 30 Spiele"},
           &pokerOptBlindRaise),                                                      // 15
      label(130, 244, "Spielwährung"),                                                // 19
      list(275, 249, 170, {"Euromünzen", "Chips (Euro)", "Chips (Dollar)"}, &pokerOptCurrency),  // 20
      check(90, 325, "Offizielle Pokerbegriffe verwenden (Englisch)", &pokerOptEnglishTerms),    // 24
      // The long caption stays inside its frame.
      check(90, 360, "Abkürzungen verwenden (z.B. \"Paar K\" statt \"Paar König\")", &pokerOptShortNames, 0.9f),  // 25
      label(77, 394, "Geschwindigkeit, wenn man gepasst hat", 0.9f),                  // 26
      list(385, 399, 110, {"Normal", "Doppelt", "Dreifach"}, &pokerOptFoldSpeed),     // 27
  };
  return rows;
}

// ---------------------------------------------------------------------------
// The dialogs of this file, one row a game: its page's rows between the
// start buttons and the common layout (with what comes before and after
// that), the reading of its page and its reactions to changes.

struct TOptionsDialogRow {
  // The key of the row: optionsDialogOf compares it, so the order of the table does not matter,
  // and a kind should appear once, as the first match is taken.
  int kind;
  const std::vector<TOptRow>& (*rows)();
  void (*buttons)(TOpt& b) = nullptr;                 // none: "Spiel Starten" and "Standardregeln" (2, 3)
  // This step and the next may be null, in which case buildOptionsDialog skips them. The order is
  // rows, beforeLayout, layout, afterLayout.
  void (*beforeLayout)(TOpt& b) = nullptr;
  void (*afterLayout)(TOpt& b, int32_t tab) = nullptr;
  // Null would make readGameOptionsPage do nothing for the game, and a null changed does the same
  // for gameOptionsChanged, as in Doppelkopf and Schafkopf.
  void (*readPage)(TFXLDialogCalls& ui) = nullptr;
  void (*changed)(TFXLDialogCalls& ui, int32_t element, bool down) = nullptr;
};

// Its rules button sits at y 347 and not 397, as the page's long check boxes reach down to y 423.
void maumauButtons(TOpt& b) { b.startButtons(gkMauMau, 347); }

// To add a game, give it a row here and a public build function below; reading and changes then
// find it through optionsDialogOf.
const TOptionsDialogRow kOptionsDialogs[] = {
    {gkMauMau, maumauRows, maumauButtons, maumauBeforeLayout, maumauAfterLayout, readMauMauPage, maumauChanged},
    {gkSchwimmen, schwimmenRows, nullptr, nullptr, nullptr, readSchwimmenPage,
     dealerChanged<gkSchwimmen, schwimmenOptDealer>},
    {gkRomme, rommeRows, nullptr, nullptr, nullptr, readRommePage, dealerChanged<gkRomme, rommeOptDealer>},
    {gkCanasta, canastaRows, canastaButtons, nullptr, canastaAfterLayout, readCanastaPage, canastaChanged},
    {gkDoppelkopf, doppelkopfRows, nullptr, nullptr, nullptr, readDoppelkopfPage, nullptr},
    {gkSchafkopf, schafkopfRows, nullptr, nullptr, nullptr, readSchafkopfPage, nullptr},
    {gkPoker, pokerRows, nullptr, nullptr, nullptr, readPokerPage, pokerChanged},
};

// Returns null for a kind that has no dialog here. The pointer leads into a static table and stays
// valid for the whole run.
const TOptionsDialogRow* optionsDialogOf(int kind) {
  for (const TOptionsDialogRow& row : kOptionsDialogs)
    if (row.kind == kind) return &row;
  return nullptr;
}

// The order of the steps is the order of the element numbers: title, buttons, rows, then whatever
// the layout and the afterLayout step add. Swapping two of them would renumber the dialog.
void buildOptionsDialog(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks, int kind) {
  // Dereferenced without a test, so kind must be in the table. The build functions below pass
  // fixed kinds that are.
  const TOptionsDialogRow& row = *optionsDialogOf(kind);
  TOpt b{ui, hooks};
  b.open(kind);
  if (row.buttons) row.buttons(b);
  else b.startButtons(kind);
  addRows(b, row.rows());
  if (row.beforeLayout) row.beforeLayout(b);
  // The number of the tab control, which the afterLayout step needs to join its frames to it.
  const int32_t tab = b.layout();
  if (row.afterLayout) row.afterLayout(b, tab);
}

}  // namespace

// ---------------------------------------------------------------------------

void buildMauMauOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) { buildOptionsDialog(ui, hooks, gkMauMau); }
void buildSchwimmenOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  buildOptionsDialog(ui, hooks, gkSchwimmen);
}
void buildRommeOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) { buildOptionsDialog(ui, hooks, gkRomme); }
void buildCanastaOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  buildOptionsDialog(ui, hooks, gkCanasta);
}
void buildDoppelkopfOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  buildOptionsDialog(ui, hooks, gkDoppelkopf);
}
void buildSchafkopfOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  buildOptionsDialog(ui, hooks, gkSchafkopf);
}
void buildPokerOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) { buildOptionsDialog(ui, hooks, gkPoker); }

void reloadOptionsDialog(TFXLDialogCalls& ui, int32_t dialog, std::string_view text, int mode) {
  // Rejects 0, the number of a dialog that was never built, before anything is read into it.
  if (dialog <= 0 || dialog > ui.dialogs.model.count()) return;
  // Comes before the loop, because the page selected there is the tab frame's value as it stands
  // after the state text has been read.
  ui.dialogs.files.readStateText(dialog, text, mode);
  // Looks for the game that owns this dialog. Since dialog is above 0 here, games without a built
  // dialog, whose entry is 0, can't match. A dialog that is no options dialog just keeps the state
  // read.
  for (int game = 0; game < 19; ++game)
    if (optionsDlgIds[game] == dialog && valid(ui, dialog, tabFrameIds[game]))
      ui.selectPage(dialog, tabFrameIds[game], ui.element(dialog, tabFrameIds[game]).value);
}

// True for the kinds listed in kOptionsDialogs, the same test that decides whether reading and
// changes do anything.
bool ownsOptionsDialog(int kind) { return optionsDialogOf(kind) != nullptr; }

// Shows the Mau-Mau options that maumauAfterLayout had taken off the pages and presets them. The
// dialogs must have been built before, since missing elements are passed over.
void makeAmericanSettings(TFXLDialogCalls& ui) {
  const int32_t maumau = optionsDlgIds[gkMauMau];
  // A list shows its entry (the last one when it has fewer) and goes with its label to page 3.
  const auto fix = [&](int32_t list, int shown) {
    if (!valid(ui, maumau, list)) return;
    // The entry is capped at the number the list has: asked for 14, a list of 13 entries shows its
    // thirteenth.
    ui.setTopIndex(maumau, list, std::min<int>(shown, ui.element(maumau, list).Stringscount));
    ui.selectPage(maumau, list, 3);
    ui.selectPage(maumau, list - 1, 3);
  };
  // The indexes follow the dialog's order, not the page's roles: list 4 is the wish and list 3 the
  // "again" card, which maumauAfterLayout gave page -1.
  fix(maumauSpecialCardListIds[4], 13);  // "Farbe wählen"
  fix(maumauSpecialCardListIds[3], 14);  // "Nochmal ablegen"
  if (valid(ui, maumau, maumauJackOnJackId)) {
    // Switched on and moved to page 3 beside the two lists, as the rule belongs to the wild card.
    ui.setChecked(maumau, maumauJackOnJackId, true);
    ui.selectPage(maumau, maumauJackOnJackId, 3);
  }
  const int32_t tolb = optionsDlgIds[gkTolb];
  // Moves the option and the element three numbers before it. The id has to be above 3 so that id
  // - 3 is still an element number; while it is 0, nothing is moved.
  for (int32_t e : {tolbBockOptId, tolbBockOptId - 3})
    if (tolbBockOptId > 3 && valid(ui, tolb, e)) ui.selectPage(tolb, e, 2);
}

// Takes the choices over into the game's page. A kind without a row here is ignored without a
// message, so a caller need not ask ownsOptionsDialog first.
void readGameOptionsPage(TFXLDialogCalls& ui, int kind) {
  if (const TOptionsDialogRow* row = optionsDialogOf(kind); row && row->readPage) row->readPage(ui);
}

// Passes a change on to the game's handler. Element 0 stands for a general update, as after
// building the dialog, and down is the direction of a click on a list.
void gameOptionsChanged(TFXLDialogCalls& ui, int kind, int32_t element, bool down) {
  if (const TOptionsDialogRow* row = optionsDialogOf(kind); row && row->changed) row->changed(ui, element, down);
}
