/*
 * Translates Tolb's option codes into positions in the dialogs and passes each read or write on to
 * the dialog calls. Every accessor first asks place() for a dialog and element pair, then lets
 * usable() check it against the dialogs that exist now. A pair that fails the check makes a setter
 * do nothing and a getter return a fixed default, so callers need no check of their own. No option
 * values are kept here.
 */
#include "app/tolbpage.h"

#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "core/cardhooks.h"
#include "framework/dialogcalls.h"

// Single options are matched first, then runs of neighbouring codes are mapped by their distance
// from the first code of the run. The runs therefore depend on the order of the toe constants: a
// constant inserted or moved within one shifts the elements behind it.
std::pair<int32_t, int32_t> TTolbDialogPage::place(int element) {
  const int32_t page = optionsDlgIds[gkTolb];
  // The options page, by element number.
  switch (element) {
    case toeStandardRules: return {page, 37};
    case toeRulesStandard: return {page, 4};
    case toeRulesOwn: return {page, 5};
    case toeListEdit: return {page, 19};
    case toeListLabel: return {page, 20};
    case toeGiveUpAllowed: return {page, 38};
    case toeSkill: return {page, skillListIds[gkTolb]};
    case toeKontraDialog: return {tolbKontraDlg, 0};
    case toeBockDialog: return {tolbBockRamschDlg, 0};
    case toeMoneyDialog: return {tolbMoneyDlg, 0};
    case toeBockRounds: return {tolbBockRamschDlg, bockRoundsListId};
    case toeRamschRounds: return {tolbBockRamschDlg, ramschRoundsListId};
    case toePushJacks: return {tolbBockRamschDlg, jackPushId};
    case toeJungfrauAllowed: return {tolbBockRamschDlg, virginAnnounceId};
    case toeRamschGrandHand: return {tolbBockRamschDlg, grandHandAllowedId};
    case toeDurchmarsch: return {tolbBockRamschDlg, durchmarschId};
    case toeWidowToMostAugen: return {tolbBockRamschDlg, widowMostPointsId};
    case toeWidowToLastTrick: return {tolbBockRamschDlg, widowLastTrickId};
    case toeRamschIfNoBid: return {tolbBockRamschDlg, ramschNoBidId};
    case toeOnlyRamsch: return {tolbBockRamschDlg, ramschOnlyId};
    default: break;
  }
  // toeList3 itself gives element 8, and the code after it gives 9.
  if (element >= toeList3 && element <= toeListOwn) return {page, 8 + (element - toeList3)};
  if (element >= toeDealer1 && element <= toeDealerRandom) return {page, 14 + (element - toeDealer1)};
  if (element >= toeScoring1 && element <= toeScoring4) return {page, 31 + (element - toeScoring1)};
  if (element >= toeRum && element <= toeMoney) return {page, 21 + (element - toeRum)};
  if (element >= toeKontraButton && element <= toeMoneyButton) return {page, 27 + (element - toeKontraButton)};
  // The two opponents: name, random name, character glyph, risk, skill.
  if (element >= toeName2 && element <= toeSkill3) {
    const int k = element >= toeName3 ? 1 : 0;
    // Both opponents' codes must follow the order of ids below, five to each. toeName3, for
    // example, gives k = 1 and part = 0, hence tolbNameEditIds[1].
    const int part = element - (k ? toeName3 : toeName2);
    const int32_t ids[5] = {tolbNameEditIds[k], tolbRandomNameIds[k], tolbGlyphListIds[k], tolbRiskListIds[k],
                            tolbSkillListIds[k]};
    return {page, ids[part]};
  }
  if (element >= toeKontraOnly && element <= toeKontraAll) return {tolbKontraDlg, 4 + (element - toeKontraOnly)};
  if (element == toeKontraAfterDeclaration || element == toeKontraAfterFirstTrick)
    return {tolbKontraDlg, element == toeKontraAfterDeclaration ? 9 : 10};
  if (element >= toeBockIfPassed && element <= toeBockAtListEnd) return {tolbBockRamschDlg, 4 + (element - toeBockIfPassed)};
  if (element >= toeRate1 && element <= toeRate4) return {tolbMoneyDlg, 4 + (element - toeRate1)};
  return {0, 0};
}

namespace {
// Dialogs and elements both count from 1, so the upper bounds are inclusive. An element of 0,
// which stands for a whole dialog, fails here, as does an id that is still 0.
bool usable(TFXLDialogCalls& ui, std::pair<int32_t, int32_t> at) {
  return at.first > 0 && at.first <= ui.dialogs.model.count() && at.second > 0 &&
         at.second <= ui.dialog(at.first).elementCount;
}
}  // namespace

bool TTolbDialogPage::checked(int element) {
  const auto at = place(element);
  return usable(ui_, at) && ui_.isChecked(at.first, at.second);
}
void TTolbDialogPage::setChecked(int element, bool on) {
  if (const auto at = place(element); usable(ui_, at)) ui_.setChecked(at.first, at.second, on);
}
// Without a usable element the answer is 1, not 0.
int32_t TTolbDialogPage::topIndex(int element) {
  const auto at = place(element);
  return usable(ui_, at) ? ui_.getTopIndex(at.first, at.second) : 1;
}
void TTolbDialogPage::setTopIndex(int element, int32_t index) {
  if (const auto at = place(element); usable(ui_, at)) ui_.setTopIndex(at.first, at.second, index);
}
std::string TTolbDialogPage::caption(int element) {
  const auto at = place(element);
  return usable(ui_, at) ? ui_.readCaption(at.first, at.second) : std::string();
}
void TTolbDialogPage::setCaption(int element, std::string_view text) {
  if (const auto at = place(element); usable(ui_, at)) ui_.setCaption(at.first, at.second, text);
}
void TTolbDialogPage::setEnabled(int element, bool on) {
  const auto at = place(element);
  // Only a whole-dialog place enters here; {0, 0} fails on its dialog number, and then fails
  // usable() below as well, so nothing is changed.
  if (at.first > 0 && at.second == 0 && at.first <= ui_.dialogs.model.count()) {
    // A whole sub-dialog: every element after its title and back button.
    for (int32_t e = 3; e <= ui_.dialog(at.first).elementCount; ++e) ui_.setEnabled(at.first, e, on);
    return;
  }
  if (usable(ui_, at)) ui_.setEnabled(at.first, at.second, on);
}
