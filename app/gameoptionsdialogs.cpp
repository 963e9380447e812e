#include "app/gameoptionsdialogs.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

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

int32_t maumauDealerListId, maumauDeckListId, maumauHandSizeListId, maumauScoringListId, maumauRoundsListId,
    maumauPointsListId, maumauStackDrawListId, maumauStackSkipListId, maumauJackOnJackId, maumauSortListId,
    maumauReshuffleId, maumauLastCardId;
int32_t schwimmenOptDealer, schwimmenOptScoring, schwimmenOptRounds, schwimmenOptTarget, schwimmenOptTriple,
    schwimmenOptSwapAll;
int32_t rommeOptDealer, rommeOptNextDealer, rommeOptDecks, rommeOptScoring, rommeOptRounds, rommeOptTarget,
    rommeOptJokerValue, rommeOptFirstMeld, rommeOptAroundCorner, rommeOptDoubleSuits, rommeOptLayOffOthers;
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
int32_t pokerOptStartMoney, pokerOptBlinds, pokerOptBlindRaise, pokerOptCurrency, pokerOptShortNames,
    pokerOptFoldSpeed;

namespace {

using kt::cp;

// The dialog being built: every caption is written as UTF-8 here and kept
// in the dialogs' code page.
struct TOpt {
  TFXLDialogCalls& ui;
  const TDialogBuildHooks& hooks;
  int32_t d = 0;

  std::string F(std::string_view key) const { return hooks.fragment ? hooks.fragment(cp(key)) : std::string(); }

  // Standard kind 1 with the menu look: window style 10, title scale 1.8.
  int32_t open(int game) {
    d = ui.addStandardDialog(1, gameDisplayNames[game]);
    optionsDlgIds[game] = d;
    TFXLDialog& dl = ui.dialog(d);
    dl.style = 10;
    dl.border = 0;
    if (dl.elementCount >= 1) dl.el(1).scale = 1.8f;
    ui.selectDialog(d);
    return d;
  }
  int32_t icon(int x, int y, int w, int h, std::string_view caption) {
    return ui.addPictureEx(ekPicture, x, y, w, h, 8, cp(caption), "", 0, 0, 0, 0, 1.0f);
  }
  // The start and standard-rules buttons every options dialog begins with,
  // each as wide as its caption and inside the tab frame.
  void startButtons(int game, int rulesX = 425, int rulesY = 397, int rulesH = 40) {
    icon(365, 460, 140, 40, "Spiel Starten");
    stdRulesButtonIds[game] = icon(rulesX, rulesY, 165, rulesH, "Standardregeln");
  }
  int32_t label(int x, int y, std::string_view caption) { return ui.addDefaultElement(ekLabel, x, y, cp(caption)); }
  int32_t check(int x, int y, std::string_view caption) {
    return ui.addDefaultElement(ekCheckBox, x, y, cp(caption));
  }
  int32_t frame(int x, int y, int w, int h, std::string_view caption) {
    return ui.addElement(ekFrame, x, y, cp(caption), w, h, 0.0f, 1.0f);
  }
  // A value list with arrows and its entry label: the list and three children.
  int32_t choice(int x, int y, int w, std::initializer_list<std::string_view> entries) {
    const int32_t e = ui.addElement(ekChoiceList, x, y, "HorList2", w, 20, 0.0f, 1.0f);
    for (std::string_view s : entries) ui.addstring(e, cp(s), 0);
    return e;
  }
  int32_t edit(int x, int y, std::string_view text, int w, int maxChars) {
    return ui.addElement(ekEdit, x, y, text, w, 2, float(maxChars), 1.0f);  // digits only
  }
  // The common layout of the options dialogs, then what this program's
  // pages need of it: the options frame sits where its rows begin below its
  // caption band, and the glyph list, which nothing reads, stays off the pages.
  int32_t layout(int game) {
    const int32_t tab = maketabcon(ui, d, hooks);
    ui.selectDialog(d);
    for (int32_t e = tab + 1; e <= ui.dialog(d).elementCount; ++e) {
      TFXLElement& el = ui.element(d, e);
      const std::string caption = ui.readCaption(d, e);
      if (el.kind == ekFrame && caption == "Optionen") el.y = int16_t(el.y - 20);
    }
    if (glyphListIds[game] > 0) toPage(glyphListIds[game], -1);
    return tab;
  }
  void toPage(int32_t e, int page) { ui.selectPage(d, e, page); }
};

const std::initializer_list<std::string_view> kDealers6 = {"Zufall",     "Spieler 1", "Spieler 2", "Spieler 3",
                                                           "Spieler 4",  "Spieler 5", "Spieler 6"};
const std::initializer_list<std::string_view> kPositive = {"Positiv", "Negativ"};
const std::initializer_list<std::string_view> kDealers4 = {"Zufall", "Spieler 1", "Spieler 2", "Spieler 3",
                                                           "Spieler 4"};
const std::initializer_list<std::string_view> kTargets14 = {
    "3 Punkte",  "5 Punkte",  "10 Punkte", "12 Punkte",  "15 Punkte",  "20 Punkte",  "25 Punkte",
    "30 Punkte", "40 Punkte", "50 Punkte", "75 Punkte", "100 Punkte", "200 Punkte", "Keine Grenze"};
const std::initializer_list<std::string_view> kNextDealers = {"Zufall",        "Letzter Spieler", "Gewinner",
                                                              "Verlierer",     "Uhrzeigersinn",   "gegen Uhrzeiger",
                                                              "wie 1. Geber"};
const std::initializer_list<std::string_view> kRounds200 = {
    "1 Runde",   "2 Runden",  "3 Runden",  "6 Runden",  "9 Runden",   "10 Runden",   "12 Runden",   "15 Runden",
    "18 Runden", "20 Runden", "25 Runden", "30 Runden", "36 Runden", "50 Runden", "200 Runden", "Keine Grenze"};

bool valid(TFXLDialogCalls& ui, int32_t d, int32_t e) {
  return d > 0 && d <= ui.dialogs.model.count() && e > 0 && e <= ui.dialog(d).elementCount;
}
// The shown entry of a list, 1-based; fallback when the list is missing or shows none.
int entry(TFXLDialogCalls& ui, int32_t d, int32_t e, int fallback) {
  if (!valid(ui, d, e)) return fallback;
  const int i = ui.getTopIndex(d, e);
  return i >= 1 ? i : fallback;
}
std::string entryText(TFXLDialogCalls& ui, int32_t d, int32_t e, const std::string& fallback) {
  if (!valid(ui, d, e)) return fallback;
  const int i = ui.getTopIndex(d, e);
  return i >= 1 ? ui.getItem(d, e, i) : fallback;
}
bool checked(TFXLDialogCalls& ui, int32_t d, int32_t e, bool fallback) {
  return valid(ui, d, e) ? ui.isChecked(d, e) : fallback;
}
void show(TFXLDialogCalls& ui, int32_t d, int32_t e, int index) {
  if (valid(ui, d, e)) ui.setTopIndex(d, e, index);
}
// A list and the label in front of it.
void enableRow(TFXLDialogCalls& ui, int32_t d, int32_t list, bool on) {
  if (!valid(ui, d, list)) return;
  ui.setEnabled(d, list, on);
  ui.enableMembers(d, list, on);
  ui.setEnabled(d, list - 1, on);
}

void keepDealer(TFXLDialogCalls& ui, int32_t d, int32_t dealerList, int32_t countList, bool down);

// ---------------------------------------------------------------------------
// Mau-Mau

// The page's role order (draw, skip, wish, reverse, again) -> index of
// maumauSpecialCardListIds, which keeps the dialog's order.
constexpr int kMauMauRoleList[5] = {0, 1, 4, 2, 3};

void fillMauMauCardLists(TFXLDialogCalls& ui, int32_t d, const std::string& none) {
  const std::vector<std::string> names = maumauCardListEntries(envparam.namingSet, none);
  for (int32_t list : maumauSpecialCardListIds) {
    if (!valid(ui, d, list) || ui.dialog(d).el(list).Stringscount == int(names.size())) continue;
    const int shown = ui.getTopIndex(d, list);
    ui.clearList(d, list, false);
    ui.selectDialog(d);
    for (const std::string& s : names) ui.addstring(list, s, 0);
    if (shown >= 1) ui.setTopIndex(d, list, shown);
  }
  // The wild card is always the Eight: its own rule names it.
  if (valid(ui, d, maumauJackOnJackId)) {
    const int set = envparam.namingSet >= 1 && envparam.namingSet <= kNamingSets ? envparam.namingSet : 1;
    const std::string& eight = rankNames[set][maumauTypeRank(13)];
    if (!eight.empty()) ui.setCaption(d, maumauJackOnJackId, eight + " darf auf " + eight + " gelegt werden");
  }
}

void readMauMau(TFXLDialogCalls& ui, TMauMauOptionsPage& p) {
  const int32_t d = optionsDlgIds[gkMauMau];
  for (int i = 0; i < 5; ++i)
    p.roleChoice[i] = std::clamp(entry(ui, d, maumauSpecialCardListIds[kMauMauRoleList[i]], p.roleChoice[i]), 1, 13);
  p.dealer = entry(ui, d, maumauDealerListId, p.dealer);
  p.packs = entry(ui, d, maumauDeckListId, p.packs);
  p.players = entry(ui, d, playerCountListIds[gkMauMau], p.players);
  p.handSize = entry(ui, d, maumauHandSizeListId, p.handSize - 2) + 2;
  p.positive = entry(ui, d, maumauScoringListId, p.positive ? 1 : 2) == 1;
  p.wildOnWild = checked(ui, d, maumauJackOnJackId, p.wildOnWild);
  p.stackedDraws = entry(ui, d, maumauStackDrawListId, p.stackedDraws ? 2 : 1) == 2;
  p.stackedSkips = entry(ui, d, maumauStackSkipListId, p.stackedSkips ? 2 : 1) == 2;
  p.sortByRank = entry(ui, d, maumauSortListId, p.sortByRank ? 2 : 1) == 2;
  p.reshuffle = checked(ui, d, maumauReshuffleId, p.reshuffle);
  p.mauRule = checked(ui, d, maumauLastCardId, p.mauRule);
  p.roundsChecked = checked(ui, d, roundsCheckIds[gkMauMau], p.roundsChecked);
  p.roundsText = entryText(ui, d, maumauRoundsListId, p.roundsText);
  p.pointsText = entryText(ui, d, maumauPointsListId, p.pointsText);
}

void maumauChanged(TFXLDialogCalls& ui, int32_t e, bool down) {
  const int32_t d = optionsDlgIds[gkMauMau];
  if (d <= 0) return;
  if (e == 0) fillMauMauCardLists(ui, d, ui.getFragment("*Keine"));
  TMauMauOptionsPage p;
  readMauMau(ui, p);
  // The dealer stays within the player count.
  if (e == 0 || e == maumauDealerListId || e == playerCountListIds[gkMauMau])
    keepDealer(ui, d, maumauDealerListId, playerCountListIds[gkMauMau], down && e == maumauDealerListId);
  // The five active roles keep distinct ranks.
  for (int i = 0; i < 5; ++i)
    if (e != 0 && e == maumauSpecialCardListIds[kMauMauRoleList[i]]) {
      maumauDistinctRoles(p.roleChoice, i, down);
      show(ui, d, e, p.roleChoice[i]);
    }
  // Stacking a role needs a card for it.
  enableRow(ui, d, maumauStackDrawListId, p.roleChoice[0] != 13);
  enableRow(ui, d, maumauStackSkipListId, p.roleChoice[1] != 13);
  // One limit at a time: checking one clears the other.
  const int32_t rc = roundsCheckIds[gkMauMau], pc = pointsCheckIds[gkMauMau];
  if (e == rc && valid(ui, d, pc)) ui.setChecked(d, pc, !ui.isChecked(d, rc));
  if (e == pc && valid(ui, d, rc)) ui.setChecked(d, rc, !ui.isChecked(d, pc));
}

// ---------------------------------------------------------------------------
// Shared rules of the pages

// The text of a game-length list while its box switches the limit on, else
// no limit.
std::string limitText(TFXLDialogCalls& ui, int32_t d, int32_t list, const std::string& fallback) {
  if (valid(ui, d, list - 1) && ui.element(d, list - 1).kind == ekCheckBox && !ui.isChecked(d, list - 1))
    return "Keine Grenze";
  return entryText(ui, d, list, fallback);
}

// Keeps a dealer list ("Zufall", "Spieler 1" ..) within the player count of
// the count list: a seat beyond it steps on in the click's direction,
// wrapping to "Zufall".
void keepDealer(TFXLDialogCalls& ui, int32_t d, int32_t dealerList, int32_t countList, bool down) {
  if (!valid(ui, d, dealerList)) return;
  const int players = valid(ui, d, countList) ? entry(ui, d, countList, 1) + 1 : std::max(2, int(playerCount));
  int dealer = entry(ui, d, dealerList, 1);
  for (int guard = 0; guard < 8 && dealer > 1 && dealer > players + 1; ++guard) {
    dealer += down ? -1 : 1;
    if (dealer < 1 || dealer > ui.dialog(d).el(dealerList).Stringscount) dealer = 1;
  }
  show(ui, d, dealerList, dealer);
}

// ---------------------------------------------------------------------------
// Schwimmen and Rommé

void readSchwimmen(TFXLDialogCalls& ui, TSchwimmenOptionsPage& p) {
  const int32_t d = optionsDlgIds[gkSchwimmen];
  p.players = entry(ui, d, playerCountListIds[gkSchwimmen], p.players);
  p.firstDealer = entry(ui, d, schwimmenOptDealer, p.firstDealer);
  p.positive = entry(ui, d, schwimmenOptScoring, p.positive ? 1 : 2) == 1;
  p.roundsText = limitText(ui, d, schwimmenOptRounds, p.roundsText);
  p.pointsText = limitText(ui, d, schwimmenOptTarget, p.pointsText);
  p.threeOfAKind = checked(ui, d, schwimmenOptTriple, p.threeOfAKind);
  p.swapAll = checked(ui, d, schwimmenOptSwapAll, p.swapAll);
}

void readRomme(TFXLDialogCalls& ui, TRommeOptionsPage& p) {
  const int32_t d = optionsDlgIds[gkRomme];
  p.players = entry(ui, d, playerCountListIds[gkRomme], p.players);
  p.firstDealer = entry(ui, d, rommeOptDealer, p.firstDealer);
  p.nextDealer = entry(ui, d, rommeOptNextDealer, p.nextDealer);
  p.decks = entry(ui, d, rommeOptDecks, p.decks);
  p.positive = entry(ui, d, rommeOptScoring, p.positive ? 1 : 2) == 1;
  p.roundsText = limitText(ui, d, rommeOptRounds, p.roundsText);
  p.pointsText = limitText(ui, d, rommeOptTarget, p.pointsText);
  p.jokerText = entryText(ui, d, rommeOptJokerValue, p.jokerText);
  p.firstMeldText = entryText(ui, d, rommeOptFirstMeld, p.firstMeldText);
  p.aroundTheCorner = checked(ui, d, rommeOptAroundCorner, p.aroundTheCorner);
  p.doubleSuits = checked(ui, d, rommeOptDoubleSuits, p.doubleSuits);
  p.layOffOnOthers = checked(ui, d, rommeOptLayOffOthers, p.layOffOnOthers);
  p.sortByRank = entry(ui, d, rommeOptSortBy, p.sortByRank ? 2 : 1) == 2;
}

// ---------------------------------------------------------------------------
// Canasta

std::string fieldText(TFXLDialogCalls& ui, int32_t d, int32_t e, const std::string& fallback) {
  return valid(ui, d, e) ? ui.readCaption(d, e) : fallback;
}

void readCanasta(TFXLDialogCalls& ui, TCanastaOptionsPage& p) {
  const int32_t d = optionsDlgIds[gkCanasta];
  p.playersChoice = entry(ui, d, playerCountListIds[gkCanasta], p.playersChoice);
  p.firstDealerChoice = entry(ui, d, canastaOptDealer, p.firstDealerChoice);
  p.nextDealerChoice = entry(ui, d, canastaOptNextDealer, p.nextDealerChoice);
  p.packsChoice = entry(ui, d, canastaOptDecks, p.packsChoice);
  p.roundsText = limitText(ui, d, canastaOptRounds, p.roundsText);
  p.pointsText = limitText(ui, d, canastaOptTarget, p.pointsText);
  p.startCardsText = entryText(ui, d, canastaOptHandSize, p.startCardsText);
  p.drawText = entryText(ui, d, canastaOptDraw, p.drawText);
  p.teamPlay = checked(ui, d, canastaOptTeams, p.teamPlay);
  p.wildCanastas = checked(ui, d, canastaOptWildCanastas, p.wildCanastas);
  p.pileAlwaysFrozen = checked(ui, d, canastaOptFrozenPile, p.pileAlwaysFrozen);
  p.negativeWithoutCanasta = checked(ui, d, canastaOptNoCanastaMinus, p.negativeWithoutCanasta);
  p.redThreesAlwaysPositive = checked(ui, d, canastaOptRedThreesPlus, p.redThreesAlwaysPositive);
  p.jokerText = fieldText(ui, d, canastaOptJokerEdit, p.jokerText);
  p.goOutText = fieldText(ui, d, canastaOptGoOutBonus, p.goOutText);
  p.concealedText = fieldText(ui, d, canastaOptHandGoOutBonus, p.concealedText);
  p.redThreeText = fieldText(ui, d, canastaOptRedThreeBonus, p.redThreeText);
  p.fourRedThreesText = fieldText(ui, d, canastaOptFourRedThreesBonus, p.fourRedThreesText);
  p.mixedText = fieldText(ui, d, canastaOptMixedCanasta, p.mixedText);
  p.naturalText = fieldText(ui, d, canastaOptNaturalCanasta, p.naturalText);
  p.wildText = fieldText(ui, d, canastaOptWildCanasta, p.wildText);
  p.teamEnabled = !valid(ui, d, canastaOptTeams) || ui.isEnabled(d, canastaOptTeams);
  p.wildFieldEnabled = valid(ui, d, canastaOptWildCanasta) && ui.isEnabled(d, canastaOptWildCanasta);
}

// The game keeps its page consistent; the dialog shows what it decided.
void canastaChanged(TFXLDialogCalls& ui, int32_t e, bool down) {
  const int32_t d = optionsDlgIds[gkCanasta];
  if (d <= 0) return;
  TCanastaOptionsPage p;
  readCanasta(ui, p);
  const auto apply = [&](TCanastaOptionElement which) { canastaOptionsChanged(p, which, down); };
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
    apply(coOther);
  }
  show(ui, d, canastaOptDealer, p.firstDealerChoice);
  show(ui, d, canastaOptDecks, p.packsChoice);
  if (valid(ui, d, canastaOptTeams)) {
    ui.setChecked(d, canastaOptTeams, p.teamPlay);
    ui.setEnabled(d, canastaOptTeams, p.teamEnabled);
  }
  if (valid(ui, d, canastaOptWildCanasta)) ui.setEnabled(d, canastaOptWildCanasta, p.wildFieldEnabled);
}

// ---------------------------------------------------------------------------
// Doppelkopf and Schafkopf

void readDoppelkopf(TFXLDialogCalls& ui, TDoppelkopfOptionsPage& p) {
  const int32_t d = optionsDlgIds[gkDoppelkopf];
  p.firstDealer = entry(ui, d, doppelkopfOptDealer, p.firstDealer);
  p.roundsText = entryText(ui, d, doppelkopfOptRounds, p.roundsText);
  p.pointsText = entryText(ui, d, doppelkopfOptTarget, p.pointsText);
  p.secondDulleHigher = checked(ui, d, doppelkopfOptSecondDulle, p.secondDulleHigher);
  p.fox = checked(ui, d, doppelkopfOptFox, p.fox);
  p.karlchen = checked(ui, d, doppelkopfOptKarlchen, p.karlchen);
  p.doppelkopf = checked(ui, d, doppelkopfOptDoppelkopf, p.doppelkopf);
  const int32_t limits[5] = {doppelkopfOptReKontra, doppelkopfOptNo90, doppelkopfOptNo60, doppelkopfOptNo30,
                             doppelkopfOptSchwarz};
  for (int i = 0; i < 5; ++i) p.announcement[i] = checked(ui, d, limits[i], p.announcement[i]);
  p.leadInSolo = entry(ui, d, doppelkopfOptSoloLead, p.leadInSolo);
  p.jackQueenSolo = checked(ui, d, doppelkopfOptJackQueenSolo, p.jackQueenSolo);
}

void readSchafkopf(TFXLDialogCalls& ui, TSchafkopfOptionsPage& p) {
  const int32_t d = optionsDlgIds[gkSchafkopf];
  p.firstDealer = entry(ui, d, schafkopfOptDealer, p.firstDealer);
  p.roundsText = entryText(ui, d, schafkopfOptRounds, p.roundsText);
  p.pointsText = entryText(ui, d, schafkopfOptTarget, p.pointsText);
  p.tariffChoice = entry(ui, d, schafkopfOptMoney, p.tariffChoice);
  p.tout = checked(ui, d, schafkopfOptTout, p.tout);
  p.farbgeier = checked(ui, d, schafkopfOptFarbgeier, p.farbgeier);
  p.farbwenz = checked(ui, d, schafkopfOptFarbwenz, p.farbwenz);
  p.bettel = checked(ui, d, schafkopfOptBettel, p.bettel);
  p.sie = checked(ui, d, schafkopfOptSie, p.sie);
  p.kontra = checked(ui, d, schafkopfOptKontra, p.kontra);
  p.re = checked(ui, d, schafkopfOptRe, p.re);
  p.ramsch = checked(ui, d, schafkopfOptRamsch, p.ramsch);
  p.ownAce = checked(ui, d, schafkopfOptOwnAce, p.ownAce);
  p.laufende = checked(ui, d, schafkopfOptLaufende, p.laufende);
  p.soloValueText = entryText(ui, d, schafkopfOptSoloValue, p.soloValueText);
}

// ---------------------------------------------------------------------------
// Poker: the page's element numbers are the dialog's.

void readPoker(TFXLDialogCalls& ui, TPokerStandInPage& p) {
  const int32_t d = optionsDlgIds[gkPoker];
  for (int e : {poeStartingChips, poeBlinds, poeBlindInterval, poeCurrency, poeFastSpeed})
    if (valid(ui, d, e) && ui.element(d, e).kind == ekChoiceList) p.tops[e] = entry(ui, d, e, p.tops[e]);
  for (int e : {poeEnglishTerms, poeAbbreviations})
    if (valid(ui, d, e) && ui.element(d, e).kind == ekCheckBox) p.checks[e] = ui.isChecked(d, e);
  if (valid(ui, d, playerCountListIds[gkPoker])) p.tops[poePlayers] = entry(ui, d, playerCountListIds[gkPoker], 0);
  // The betting variant comes with the game choice.
  const std::string& name = gameInternalNames[gkPoker];
  p.tops[poeVariant] = name == "slpoker" ? 1 : name == "plpoker" ? 2 : 3;
}

// The money lists follow the currency the page shows: the starting chips
// of 100, 200 and 500 units and the big and small blinds of 2, 4 and 10.
void pokerChanged(TFXLDialogCalls& ui) {
  const int32_t d = optionsDlgIds[gkPoker];
  if (!valid(ui, d, pokerOptStartMoney) || !valid(ui, d, pokerOptBlinds)) return;
  int currency = entry(ui, d, pokerOptCurrency, 0);
  if (currency < 1 || currency > 3) currency = chipCurrency();
  const int32_t chips[3] = {100, 200, 500}, blinds[3] = {2, 4, 10};
  for (int i = 0; i < 3; ++i) {
    ui.setItem(d, pokerOptStartMoney, i + 1, moneyTextIn(currency, chips[i]));
    ui.setItem(d, pokerOptBlinds, i + 1,
               moneyTextIn(currency, blinds[i]) + " (B), " + moneyTextIn(currency, blinds[i] / 2) + " (S)");
  }
}

}  // namespace

// ---------------------------------------------------------------------------

void buildMauMauOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  TOpt b{ui, hooks};
  const int32_t d = b.open(gkMauMau);
  constexpr int L = 40;  // the left edge of the labels
  b.startButtons(gkMauMau, 425, 356, 36);                                              // 2, 3
  b.label(L, 115, "Kartengeber");                                                  // 4
  maumauDealerListId = b.choice(145, 120, 140, kDealers6);                         // 5
  b.label(L, 150, "Kartenblatt");                                                  // 9
  maumauDeckListId = b.choice(145, 155, 140, {"1x 32 Karten", "2x 32 Karten"});   // 10
  b.label(315, 115, "Startkarten");                                                // 14
  maumauHandSizeListId = b.choice(455, 120, 105, {"3 Karten", "4 Karten", "5 Karten", "6 Karten", "7 Karten"});
  b.label(315, 150, "Punkte-Wertung");                                             // 19
  maumauScoringListId = b.choice(455, 155, 105, kPositive);                        // 20
  b.check(L, 255, "Rundenzahl");                                                   // 24
  maumauRoundsListId = b.choice(145, 260, 140,
                                {"1 Runde", "2 Runden", "3 Runden", "6 Runden", "9 Runden", "10 Runden", "12 Runden",
                                 "15 Runden", "18 Runden", "20 Runden", "25 Runden", "30 Runden", "36 Runden",
                                 "50 Runden", "100 Runden", "Keine Grenze"});     // 25
  b.check(10, 290, "Bis Punktzahl");                                               // 29
  maumauPointsListId = b.choice(120, 295, 140,
                                {"100 Punkte", "150 Punkte", "200 Punkte", "250 Punkte", "300 Punkte", "400 Punkte",
                                 "500 Punkte", "600 Punkte", "800 Punkte", "1000 Punkte", "1200 Punkte",
                                 "1500 Punkte", "2000 Punkte", "Keine Grenze"});  // 30
  const struct {
    const char* caption;
    int y;
  } roles[5] = {{"Karte \"2 Ziehen\"", 224},
                {"Karte \"Aussetzen\"", 259},
                {"Karte \"Richtungswechsel\"", 189},
                {"Karte \"Nochmal ablegen\"", 224},
                {"Karte \"Farbe wählen\"", 259}};
  for (int i = 0; i < 5; ++i) {
    b.label(L, roles[i].y, roles[i].caption);                                      // 34, 39, 44, 49, 54
    maumauSpecialCardListIds[i] = b.choice(270, roles[i].y + 5, 104, {});          // 35, 40, 45, 50, 55
  }
  // The two long labels a little smaller, so their lists fit beside them.
  ui.element(d, b.label(L, 298, "Mehrere \"2 Ziehen\"-Karten aufeinander gelegt")).scale = 0.85f;  // 59
  maumauStackDrawListId = b.choice(392, 303, 175, {"Nur 2 Karten ziehen", "4,6 usw. Karten ziehen"});  // 60
  ui.element(d, b.label(L, 328, "Mehrere \"Aussetzen\"-Karten aufeinander gel.")).scale = 0.85f;   // 64
  maumauStackSkipListId = b.choice(392, 333, 175, {"Nur einer setzt aus", "Mehrere setzen aus"});      // 65
  maumauJackOnJackId = b.check(56, 356, "Bube darf auf Bube gelegt werden");        // 69
  b.label(0, 0, "");                                                               // 70
  maumauSortListId = b.choice(448, 233, 112, {"Kartenfarbe", "Kartenwert"});       // 71
  maumauReshuffleId = b.check(54, 394, "Karten neu mischen, wenn der Stapel aufgebraucht ist");      // 75
  maumauLastCardId = b.check(54, 420, "Wer die letzte Karte nicht ankündigt, muss 2 Karten ziehen");  // 76
  // Filled with the rank names of the card pictures in use; a first start
  // shows the names of the first set.
  fillMauMauCardLists(ui, d, b.F("*Keine"));

  const int32_t tab = b.layout(gkMauMau);
  // Wide enough for its caption, right of the rank lists.
  const int32_t sortFrame = b.frame(415, 190, 180, 85, "Sortieren nach");
  ui.element(d, sortFrame).scale = 0.9f;
  ui.addToGroup(tab, sortFrame);
  b.toPage(sortFrame, 2);
  // The wish role is always the Eight and "Nochmal ablegen" sits where
  // "2 Ziehen" does: both lists keep their place in the numbering and their
  // state, but no page shows them.
  for (int32_t list : {maumauSpecialCardListIds[3], maumauSpecialCardListIds[4]}) {
    b.toPage(list, -1);
    b.toPage(list - 1, -1);
  }
}

void buildSchwimmenOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  TOpt b{ui, hooks};
  b.open(gkSchwimmen);
  b.startButtons(gkSchwimmen);                                                     // 2, 3
  b.label(130, 145, "Kartengeber");                                                // 4
  schwimmenOptDealer = b.choice(270, 150, 150, kDealers6);                         // 5
  b.label(130, 185, "Punkte-Wertung");                                             // 9
  schwimmenOptScoring = b.choice(270, 190, 150, kPositive);                        // 10
  b.check(130, 225, "Rundenzahl");                                                 // 14
  schwimmenOptRounds = b.choice(270, 230, 140, kRounds200);                        // 15
  b.check(10, 250, "Spielen bis");                                                 // 19
  schwimmenOptTarget = b.choice(120, 255, 140,
                                {"3 Punkte", "5 Punkte", "10 Punkte", "12 Punkte", "15 Punkte", "20 Punkte",
                                 "25 Punkte", "30 Punkte", "40 Punkte", "50 Punkte", "75 Punkte", "100 Punkte",
                                 "200 Punkte", "Keine Grenze"});                 // 20
  schwimmenOptTriple = b.check(150, 230, "Mit 3er Pasch");                         // 24
  schwimmenOptSwapAll = b.check(150, 270, "Alle Karten tauschen erlaubt");         // 25
  b.layout(gkSchwimmen);
}

void buildRommeOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  TOpt b{ui, hooks};
  b.open(gkRomme);
  b.startButtons(gkRomme);                                                         // 2, 3
  b.label(30, 122, "1. Kartengeber");                                              // 4
  rommeOptDealer = b.choice(160, 127, 150, kDealers6);                             // 5
  b.label(30, 159, "Nächster Geber");                                              // 9
  rommeOptNextDealer = b.choice(160, 164, 150, kNextDealers);                      // 10
  b.label(30, 196, "Kartenblatt");                                                 // 14
  rommeOptDecks = b.choice(160, 199, 150, {"1 Satz (52+3)", "2 Sätze (104+6)", "3 Sätze (156+9)"});  // 15
  b.label(30, 233, "Punkte-Wertung");                                              // 19
  rommeOptScoring = b.choice(160, 237, 150, kPositive);                            // 20
  b.check(15, 270, "Rundenzahl");                                                  // 24
  rommeOptRounds = b.choice(150, 275, 150, kRounds200);                            // 25
  b.check(15, 225, "Spielen bis");                                                 // 29
  rommeOptTarget = b.choice(150, 230, 150,
                            {"100 Punkte", "200 Punkte", "300 Punkte", "400 Punkte", "500 Punkte", "750 Punkte",
                             "1000 Punkte", "1500 Punkte", "2000 Punkte", "2500 Punkte", "3000 Punkte",
                             "4000 Punkte", "5000 Punkte", "10000 Punkte", "Keine Grenze"});  // 30
  b.label(345, 120, "Joker zählt");                                                // 34
  rommeOptJokerValue = b.choice(455, 125, 105, {"15 Punkte", "20 Punkte", "25 Punkte", "40 Punkte"});  // 35
  b.label(345, 160, "1. Satz ab");                                                 // 39
  rommeOptFirstMeld = b.choice(455, 165, 105,
                               {"0 Punkte", "20 Punkte", "25 Punkte", "30 Punkte", "35 Punkte", "40 Punkte"});  // 40
  rommeOptAroundCorner = b.check(56, 398, "Um die Ecke legen erlauben");           // 44
  rommeOptDoubleSuits = b.check(56, 358, "Doppelte Farben in Sätzen erlauben");    // 45
  rommeOptLayOffOthers = b.check(56, 318, "Anlegen an fremde Sätze erlauben");     // 46
  b.label(30, 268, "Sortieren nach");                                              // 47
  rommeOptSortBy = b.choice(160, 272, 150, {"Kartenfarbe", "Kartenwert"});         // 48
  b.layout(gkRomme);
}
void buildCanastaOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  TOpt b{ui, hooks};
  const int32_t d = b.open(gkCanasta);
  b.icon(365, 460, 140, 40, "Starten");                                            // 2
  stdRulesButtonIds[gkCanasta] = b.icon(420, 392, 166, 40, "Zurücksetzen");        // 3
  resetButtonIds[gkCanasta] = b.icon(420, 392, 166, 40, "Zurücksetzen");           // 4
  b.label(71, 128, "Erster Kartengeber");                                          // 5
  canastaOptDealer = b.choice(251, 133, 195, kDealers6);                           // 6
  b.label(71, 161, "Nächster Geber");                                              // 10
  canastaOptNextDealer = b.choice(251, 166, 195, kNextDealers);                    // 11
  b.label(71, 194, "Kartenblatt");                                                 // 15
  canastaOptDecks = b.choice(251, 199, 195, {"1 Satz (52+2)", "2 Sätze (104+4)", "3 Sätze (156+6)"});  // 16
  b.check(71, 227, "Rundenzahl");                                                  // 20
  canastaOptRounds = b.choice(251, 232, 165, kRounds200);                          // 21
  b.check(71, 260, "Spielen bis");                                                 // 25
  canastaOptTarget = b.choice(251, 265, 165,
                              {"1000 Punkte", "1500 Punkte", "2000 Punkte", "2500 Punkte", "3000 Punkte",
                               "4000 Punkte", "5000 Punkte", "6000 Punkte", "7500 Punkte", "10000 Punkte",
                               "15000 Punkte", "20000 Punkte", "25000 Punkte", "30000 Punkte", "50000 Punkte",
                               "Keine Grenze"});                                  // 26
  b.label(71, 228, "Startkarten");                                                 // 30
  canastaOptHandSize = b.choice(251, 233, 195,
                                {"Standard", "8 Karten", "9 Karten", "10 Karten", "11 Karten", "12 Karten",
                                 "13 Karten", "14 Karten", "15 Karten", "16 Karten"});  // 31
  b.label(71, 261, "Karten ziehen");                                               // 35
  canastaOptDraw = b.choice(251, 266, 195, {"1 Karte", "2 Karten"});               // 36
  canastaOptTeams = b.check(99, 269, "In Zweierteams spielen (gegenübersitzende Spieler)");  // 40
  canastaOptWildCanastas = b.check(81, 305, "Wilde Canastas erlauben");            // 41
  canastaOptFrozenPile = b.check(81, 340, "Ablagestapel immer eingefroren");       // 42
  b.label(0, 0, "");                                                               // 43
  canastaOptNoCanastaMinus = b.check(70, 318, "Negative Wertung, wenn kein Canasta vorhanden");  // 44
  canastaOptRedThreesPlus = b.check(70, 288, "Rote 3 immer positiv werten");       // 45
  const struct {
    int lx, ly, ex;
    const char* caption;
    const char* value;
    int maxChars;
    int32_t* id;
  } fields[8] = {{291, 188, 369, "Joker", "50", 3, &canastaOptJokerEdit},
                 {291, 128, 519, "Fertigmachen Bonus", "100", 4, &canastaOptGoOutBonus},
                 {291, 158, 519, "Hand fertigmachen Bonus", "200", 4, &canastaOptHandGoOutBonus},
                 {62, 218, 229, "Rote 3 Bonus", "100", 4, &canastaOptRedThreeBonus},
                 {62, 248, 229, "4x Rote 3 Bonus", "800", 4, &canastaOptFourRedThreesBonus},
                 {62, 128, 229, "Unechter Canasta", "300", 4, &canastaOptMixedCanasta},
                 {62, 158, 229, "Echter Canasta", "500", 4, &canastaOptNaturalCanasta},
                 {62, 188, 229, "Wilder Canasta", "1000", 4, &canastaOptWildCanasta}};
  for (const auto& f : fields) {
    b.label(f.lx, f.ly, f.caption);                                                // 46, 48, .. 60
    *f.id = b.edit(f.ex, f.ly + 3, f.value, 54, f.maxChars);                       // 47, 49, .. 61
  }
  const int32_t tab = b.layout(gkCanasta);
  // Team play belongs with the players, below their count.
  ui.element(d, canastaOptTeams).y = int16_t(ui.element(d, playerCountListIds[gkCanasta]).y + 32);
  // The scoring frame is built but never shown by the pages.
  const int32_t scoring = b.frame(53, 205, 531, 184, "Abrechnung");
  ui.addToGroup(tab, scoring);
  b.toPage(scoring, -1);
}
// The frames of these two dialogs are drawn boxes: the boxes inside them
// are plain elements of the dialog. Rows sit below each frame's caption band
// and no two frames share a place.
void buildDoppelkopfOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  TOpt b{ui, hooks};
  b.open(gkDoppelkopf);
  b.startButtons(gkDoppelkopf);                                                    // 2, 3
  b.label(56, 117, "Kartengeber");                                                 // 4
  doppelkopfOptDealer = b.choice(176, 122, 130, kDealers4);                        // 5
  b.label(310, 130, "Rundenzahl");                                                 // 9
  doppelkopfOptRounds = b.choice(450, 135, 140, kRounds200);                       // 10
  b.label(310, 170, "Spielen bis");                                                // 14
  doppelkopfOptTarget = b.choice(450, 175, 140, kTargets14);                       // 15
  doppelkopfOptSecondDulle = b.check(66, 152, "2. Dulle (Herz Zehn) zählt höher"); // 19
  b.frame(400, 109, 190, 150, "Sonderpunkte");                                     // 20
  doppelkopfOptFox = b.check(415, 144, "Fuchs fangen");                            // 21
  doppelkopfOptKarlchen = b.check(415, 179, "Karlchen Müller");                    // 22
  doppelkopfOptDoppelkopf = b.check(415, 214, "Doppelkopf");                       // 23
  b.frame(55, 300, 335, 130, "Limits");                                            // 24
  doppelkopfOptReKontra = b.check(65, 335, "Re / Kontra");                         // 25
  doppelkopfOptNo90 = b.check(65, 368, "Keine 90");                                // 26
  doppelkopfOptNo60 = b.check(65, 401, "Keine 60");                                // 27
  doppelkopfOptNo30 = b.check(215, 335, "Keine 30");                               // 28
  doppelkopfOptSchwarz = b.check(215, 368, "Schwarz");                             // 29
  b.frame(55, 188, 335, 100, "Solo");                                              // 30
  b.label(70, 219, "Bei Solo zieht an");                                           // 31
  doppelkopfOptSoloLead = b.choice(205, 223, 140, {"Solospieler", "normal", "nicht Solospieler"});  // 32
  doppelkopfOptJackQueenSolo = b.check(65, 252, "Buben-Damensolo erlaubt");        // 36
  b.layout(gkDoppelkopf);
}

void buildSchafkopfOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  TOpt b{ui, hooks};
  b.open(gkSchafkopf);
  b.startButtons(gkSchafkopf);                                                     // 2, 3
  b.label(50, 117, "Kartengeber");                                                 // 4
  schafkopfOptDealer = b.choice(200, 122, 150, kDealers4);                         // 5
  b.label(10, 108, "Rundenzahl");                                                  // 9
  schafkopfOptRounds = b.choice(155, 113, 140, kRounds200);                        // 10
  b.label(10, 146, "Spielen bis");                                                 // 14
  schafkopfOptTarget = b.choice(155, 151, 140, kTargets14);                        // 15
  b.frame(415, 109, 175, 215, "Spielvarianten");                                   // 19
  schafkopfOptTout = b.check(430, 144, "Tout");                                    // 20
  schafkopfOptFarbgeier = b.check(430, 178, "Farbgeier");                          // 21
  schafkopfOptFarbwenz = b.check(430, 212, "Farbwenz");                            // 22
  schafkopfOptBettel = b.check(430, 246, "Bettel");                                // 23
  schafkopfOptSie = b.check(430, 280, "Sie");                                      // 24
  b.frame(40, 362, 360, 60, "Kontra und Re");                                      // 25
  schafkopfOptKontra = b.check(55, 394, "Kontra");                                 // 26
  schafkopfOptRe = b.check(195, 394, "Re");                                        // 27
  b.label(50, 152, "Um Geld spielen");                                             // 28
  schafkopfOptMoney = b.choice(200, 157, 150,
                               {"Ohne Geld", "1 Cent / Punkt", "2 Cent / Punkt", "5 Cent / Punkt", "10 Cent / Punkt",
                                "20 Cent / Punkt", "50 Cent / Punkt"});          // 29
  schafkopfOptRamsch = b.check(50, 190, "Ramsch, wenn keiner spielen will");      // 33
  schafkopfOptOwnAce = b.check(50, 220, "Eigenes As rufen erlauben (Stilles Solo)");  // 34
  b.frame(40, 256, 360, 95, "Wertung");                                            // 35
  ui.element(b.d, b.label(55, 288, "Solo, Wenz und Geier Spielwert")).scale = 0.9f;  // 36
  schafkopfOptSoloValue = b.choice(297, 293, 75, {"2 Punkte", "4 Punkte", "5 Punkte"});  // 37
  schafkopfOptLaufende = b.check(55, 320, "Laufende zählen");                      // 41
  b.layout(gkSchafkopf);
}

void buildPokerOptions(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks) {
  TOpt b{ui, hooks};
  b.open(gkPoker);
  b.startButtons(gkPoker);                                                         // 2, 3
  b.label(130, 130, "Startguthaben");                                              // 4
  pokerOptStartMoney = b.choice(275, 135, 170, {"1000 €", "2000 €", "5000 €"});   // 5
  b.label(130, 168, "Blinds");                                                     // 9
  pokerOptBlinds = b.choice(275, 173, 170, {"20 (B), 10 (S)", "40 (B), 20 (S)", "100 (B), 50 (S)"});  // 10
  b.label(130, 206, "Blinds erhöhen");                                             // 14
  pokerOptBlindRaise = b.choice(275, 211, 170,
                                {"Nie", "Alle 7 Spiele", "Alle 10 Spiele", "Alle 15 Spiele", "Alle 20 Spiele",
                                 "Alle 25 Spiele", "Alle 30 Spiele"});            // 15
  b.label(130, 244, "Spielwährung");                                               // 19
  pokerOptCurrency = b.choice(275, 249, 170, {"Euromünzen", "Chips (Euro)", "Chips (Dollar)"});  // 20
  pokerOptEnglishTerms = b.check(90, 325, "Offizielle Pokerbegriffe verwenden (Englisch)");  // 24
  pokerOptShortNames = b.check(90, 360, "Abkürzungen verwenden (z.B. \"Paar K\" statt \"Paar König\")");  // 25
  ui.element(b.d, b.label(77, 390, "Geschwindigkeit, wenn man gepasst hat")).scale = 0.9f;  // 26
  pokerOptFoldSpeed = b.choice(385, 395, 110, {"Normal", "Doppelt", "Dreifach"});  // 27
  ui.element(b.d, pokerOptShortNames).scale = 0.9f;  // the long caption stays inside its frame
  b.layout(gkPoker);
}

void reloadOptionsDialog(TFXLDialogCalls& ui, int32_t dialog, std::string_view text, int mode) {
  if (dialog <= 0 || dialog > ui.dialogs.model.count()) return;
  ui.dialogs.files.readStateText(dialog, text, mode);
  for (int game = 0; game < 19; ++game)
    if (optionsDlgIds[game] == dialog && valid(ui, dialog, tabFrameIds[game]))
      ui.selectPage(dialog, tabFrameIds[game], ui.element(dialog, tabFrameIds[game]).value);
}

bool ownsOptionsDialog(int kind) {
  return kind == gkMauMau || kind == gkSchwimmen || kind == gkRomme || kind == gkCanasta || kind == gkDoppelkopf ||
         kind == gkSchafkopf || kind == gkPoker;
}

void makeAmericanSettings(TFXLDialogCalls& ui) {
  const int32_t maumau = optionsDlgIds[gkMauMau];
  // A list shows its entry (the last one when it has fewer) and goes with its label to page 3.
  const auto fix = [&](int32_t list, int shown) {
    if (!valid(ui, maumau, list)) return;
    ui.setTopIndex(maumau, list, std::min<int>(shown, ui.element(maumau, list).Stringscount));
    ui.selectPage(maumau, list, 3);
    ui.selectPage(maumau, list - 1, 3);
  };
  fix(maumauSpecialCardListIds[4], 13);  // "Farbe wählen"
  fix(maumauSpecialCardListIds[3], 14);  // "Nochmal ablegen"
  if (valid(ui, maumau, maumauJackOnJackId)) {
    ui.setChecked(maumau, maumauJackOnJackId, true);
    ui.selectPage(maumau, maumauJackOnJackId, 3);
  }
  const int32_t tolb = optionsDlgIds[gkTolb];
  for (int32_t e : {tolbBockOptId, tolbBockOptId - 3})
    if (tolbBockOptId > 3 && valid(ui, tolb, e)) ui.selectPage(tolb, e, 2);
}

void readGameOptionsPage(TFXLDialogCalls& ui, int kind) {
  switch (kind) {
    case gkMauMau: readMauMau(ui, maumauOptionsPage()); break;
    case gkSchwimmen: readSchwimmen(ui, schwimmenOptionsPage()); break;
    case gkRomme: readRomme(ui, rommeOptionsPage()); break;
    case gkDoppelkopf: readDoppelkopf(ui, doppelkopfOptionsPage()); break;
    case gkSchafkopf: readSchafkopf(ui, schafkopfOptionsPage()); break;
    case gkPoker: readPoker(ui, pokerStandInPage()); break;
    case gkCanasta: {
      TCanastaOptionsPage& p = canastaOptionsPage();
      readCanasta(ui, p);
      // Canasta counts its seats from the table: the chosen count is set here.
      if (valid(ui, optionsDlgIds[gkCanasta], playerCountListIds[gkCanasta])) playerCount = std::clamp(p.playersChoice + 1, 2, 6);
      break;
    }
    default: break;
  }
}

void gameOptionsChanged(TFXLDialogCalls& ui, int kind, int32_t element, bool down) {
  switch (kind) {
    case gkMauMau: maumauChanged(ui, element, down); break;
    case gkCanasta: canastaChanged(ui, element, down); break;
    case gkPoker: pokerChanged(ui); break;
    case gkSchwimmen:
    case gkRomme: {
      const int32_t d = optionsDlgIds[kind];
      const int32_t dealer = kind == gkSchwimmen ? schwimmenOptDealer : rommeOptDealer;
      const int32_t count = playerCountListIds[kind];
      if (element == 0 || element == dealer || element == count) keepDealer(ui, d, dealer, count, down && element == dealer);
      break;
    }
    default: break;
  }
}
