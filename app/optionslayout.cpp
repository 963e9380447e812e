// The options-dialog layout (tab pages, common rows, page buttons), the game
// choice, and the geometry fixes that run once the dialogs exist.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/dialogbuild.h"
#include "app/dialogelements.h"
#include "app/dialogids.h"
#include "app/gameoptionsdialogs.h"
#include "app/netdialogs.h"
#include "core/cardhooks.h"
#include "framework/dialogcalls.h"
#include "platform/text.h"

namespace {

using kt::cp;

// Captions of the check boxes in front of a game's rounds and points lists.
const char* roundsCaption(int game) {
  switch (game) {
    case gkTolb: case gkPoker: case gkNone: return nullptr;
    case gkSchnapsen: case gkSechsundsechzig: return "Bummerl/Partie";
    default: return "Rundenzahl";
  }
}
const char* pointsCaption(int game) {
  switch (game) {
    case gkTolb: case gkPoker: case gkBlackjack: case gkSiebzehnUndVier: case gkNone: return nullptr;
    case gkSchnapsen: case gkSechsundsechzig: return "Punkte/Bummerl";
    case gkMauMau: case gkHearts: case gkGinRummy: case gkWar: case gkGoFish: case gkOldMaid: return "Bis Punktzahl";
    default: return "Spielen bis";
  }
}

int gameOfOptionsDialog(int32_t dialog) {
  for (int k = 0; k < 19; ++k)
    if (optionsDlgIds[k] == dialog) return k;
  return gkNone;
}

bool isMember(const TFXLElement& owner, int32_t e) {
  for (int i = 0; i < owner.memberCount && i < kMaxMembers; ++i)
    if (owner.members[i] == e) return true;
  return false;
}

// Joins an element to the tab frame once; an element that belongs to a group
// keeps the group as its owner.
void joinTab(TFXLDialogCalls& ui, int32_t d, int32_t tab, int32_t e) {
  if (e == tab || isMember(ui.element(d, tab), e)) return;
  if (ui.element(d, e).owner == 0)
    ui.addToGroup(tab, e);
  else
    ui.addMember(tab, e);
}

void shiftWithMembers(TFXLDialogCalls& ui, int32_t d, int32_t e, int dx, int dy) {
  TFXLElement& el = ui.element(d, e);
  el.x = int16_t(el.x + dx);
  el.y = int16_t(el.y + dy);
  for (int i = 0; i < el.memberCount && i < kMaxMembers; ++i) {
    TFXLElement& m = ui.element(d, el.members[i]);
    m.x = int16_t(m.x + dx);
    m.y = int16_t(m.y + dy);
  }
}

// Frames keep this much room around their rows: the outline is drawn a
// little inside the frame's box, and the rows keep clear of it. A value
// list's box reaches a little below the list, so more room below.
constexpr int kFramePad = 16, kFramePadBelow = 18;

// Where rows draw: from the top of the highest to the foot of the lowest,
// from the left edge of the leftmost (text runs on from there) to the right
// edge of the widest box.
struct TRowSpan {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
  bool empty() const { return y0 > y1; }
  void add(const TRowSpan& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
};

// The span of the shown rows with their arrows and entry labels, or of a
// group's boxes; ids of 0 are skipped.
TRowSpan spanOf(TFXLDialogCalls& ui, int32_t d, const std::vector<int32_t>& rows) {
  TRowSpan s;
  const auto one = [&](const TFXLElement& el) {
    int top = el.y, foot = el.y + el.height;
    // A label's height counts its lines; its text stands 3 below its y.
    if (el.kind == ekLabel) top = el.y + 3, foot = el.y + 3 + int(std::ceil(17 * el.scale));
    s.add({el.x, top, el.kind == ekLabel || el.kind == ekCheckBox ? INT_MIN : el.x + el.width, foot});
  };
  for (int32_t e : rows) {
    if (e <= 0) continue;
    const TFXLElement& el = ui.element(d, e);
    if (!el.visible || el.kind == ekFrame) continue;
    if (el.kind != ekOptionGroup) one(el);  // a group draws nothing: its members do
    for (int i = 0; i < el.memberCount && i < kMaxMembers; ++i)
      if (ui.element(d, el.members[i]).visible) one(ui.element(d, el.members[i]));
  }
  return s;
}

// The voice row of the local player in the configured game's dialog, where
// the skill row would stand; returns the next y.
int32_t buildOwnVoiceRow(TFXLDialogCalls& ui, int x, int y, int game) {
  if (game != voicegame) return y;
  const int dy = game == gkRomme ? 25 : 0;
  ownVoiceListId = ui.addElement(ekChoiceList, x + 110, y + 101 + dy, "HorList2", 165, 20, 0.0f, 1.0f);
  for (const std::string& s : voiceListEntries(voicegame, game)) ui.addstring(ownVoiceListId, s, 0);
  ui.addDefaultElement(ekLabel, x - 20, y + 99 + dy, "Spielerstimme");
  voiceListIds[game][0] = ownVoiceListId;
  voiceRowGame = uint8_t(game);
  return y - 20;
}

// The most seats a game is played at: the top of its player-count list, or
// its fixed table.
int mostSeats(int game) {
  switch (game) {
    case gkBlackjack: return 5;
    case gkMauMau: case gkSchwimmen: case gkRomme: case gkCanasta: case gkPoker: case gkSiebzehnUndVier:
    case gkGoFish: case gkOldMaid: return 6;
    default: return defaultPlayers(game);
  }
}

// One row per computer seat of the edition's own game: its name (or a
// random one), its strength and its voice. Up to three rows each stand in a
// frame of their own; more rows (the games of six) stand closer, unframed,
// so that five still fit on the page.
void buildComputerRows(TFXLDialogCalls& ui, int32_t dialog, int32_t tab, int game) {
  const int rows = std::min(game == gkPoker ? 7 : game == gkRomme ? 5 : 3, mostSeats(game) - 1);
  if (rows < 1) return;
  const int page = opponentRowsPage(game);
  const bool framed = rows <= 3;
  const int pitch = framed ? 100 : 63, top = framed ? 135 : 115;
  const auto place = [&](int32_t e) {
    ui.selectPage(dialog, e, page);
    joinTab(ui, dialog, tab, e);
  };
  static const char* const sides[] = {"(Links)", "(Mitte)", "(Rechts)"};
  for (int seat = 2; seat <= rows + 1; ++seat) {
    const int y = top + pitch * (seat - 2);
    if (framed) place(ui.addElement(ekFrame, 50, y - 44, "", 540, 110, 0.0f, 1.0f));
    std::string name = "Computer " + std::to_string(seat - 1) + ":";
    if (framed) name += std::string("\r") + sides[seat - 2];
    place(ui.addDefaultElement(ekLabel, 50, y, name));
    // The name field belongs to its random box: it shows while the box is clear.
    const int32_t random = ui.addDefaultElement(ekCheckBox, 160, y + 32, cp("Zufällig"));
    ui.setPicture(dialog, random, -1);  // a box of its own, in no group
    ui.setChecked(dialog, random, true);
    place(random);
    opponentNameEditIds[seat] = ui.addElement(ekEdit, 166, y, cp("Zufällig"), 110, 0, 20.0f, 1.0f);
    place(opponentNameEditIds[seat]);
    place(ui.addDefaultElement(ekLabel, 280, y, cp("Spielstärke:")));
    opponentSkillListIds[seat] = ui.addElement(ekChoiceList, 382, y + 2, "HorList2", 165, 20, 0.0f, 1.0f);
    for (const char* s : {"Anfänger", "Normal", "Profi", "Zufällig"}) ui.addstring(opponentSkillListIds[seat], cp(s), 0);
    ui.setTopIndex(dialog, opponentSkillListIds[seat], 2);
    place(opponentSkillListIds[seat]);
    place(ui.addDefaultElement(ekLabel, 304, y + 30, "Stimme:"));
    opponentVoiceListIds[seat] = ui.addElement(ekChoiceList, 382, y + 32, "HorList2", 165, 20, 0.0f, 1.0f);
    for (const std::string& s : voiceListEntries(voicegame, game)) ui.addstring(opponentVoiceListIds[seat], s, 0);
    ui.setTopIndex(dialog, opponentVoiceListIds[seat], 1);
    place(opponentVoiceListIds[seat]);
    opponentRandomNameIds[seat] = random;
  }
}

// The opponents' voice rows of the configured game's dialog.
void buildOpponentRows(TFXLDialogCalls& ui, int32_t dialog, int32_t tab) {
  voiceRowGame = voicegame;
  voiceRowDialog = voicegame < 19 ? optionsDlgIds[voicegame] : 0;
  if (dialog != voiceRowDialog) return;
  if (voicegame != gkTolb) return buildComputerRows(ui, dialog, tab, voicegame);
  for (int seat = 2; seat <= 3; ++seat) {
    const int x0 = seat == 2 ? 68 : 336;
    const int32_t label = ui.addDefaultElement(ekLabel, x0, 338, "Stimme:");
    const int32_t list = ui.addElement(ekChoiceList, x0 + 65, 340, "HorList2", 120, 20, 0.0f, 1.0f);
    for (const std::string& s : voiceListEntries(voicegame, gkTolb)) ui.addstring(list, s, 0);
    opponentVoiceListIds[seat] = list;
    voiceListIds[gkTolb][seat - 1] = list;
    for (int32_t e : {label, list}) {
      ui.selectPage(dialog, e, 3);
      ui.addToGroup(tab, e);
    }
  }
}

}  // namespace

int opponentRowsPage(int game) { return game == gkRomme ? 3 : 4; }

int32_t getRundenElem(int game) { return game >= 0 && game < 19 ? roundsListIds[game] : 0; }
int32_t getPunkteElem(int game) { return game >= 0 && game < 19 ? pointsListIds[game] : 0; }

int32_t maketabcon(TFXLDialogCalls& ui, int32_t d, const TDialogBuildHooks& hooks) {
  // 1.
  const int game = gameOfOptionsDialog(d);
  ui.selectDialog(d);
  const int n = ui.dialog(d).elementCount;
  // The large title stands on the panel's face, clear of its rim and above
  // the page buttons: at the top it lay across the rim, pale and cut.
  if (ui.element(d, 1).kind == ekLabel) ui.element(d, 1).y = 13;
  // 2.
  const int32_t tab = ui.addElement(ekTabFrame, 35, 100, "Allgemein/Regeln", 570, 345, 240.0f, 1.0f);
  const auto caption = [&](int32_t e) { return ui.readCaption(d, e); };
  const auto kind = [&](int32_t e) { return int(ui.element(d, e).kind); };
  const auto buttonOrCheck = [&](int32_t e) { return kind(e) == ekButton || kind(e) == ekCheckBox; };

  // 3. The rounds and points lists are found by the check box in front of them.
  int32_t roundsList = 0, pointsList = 0;
  const char* rc = roundsCaption(game);
  const char* pc = pointsCaption(game);
  for (int32_t e = 4; e <= n; ++e) {
    if (kind(e) != ekChoiceList) continue;
    if (rc && !roundsList && caption(e - 1) == rc) roundsList = e;
    else if (pc && !pointsList && caption(e - 1) == pc) pointsList = e;
  }
  if (game < 19) {
    roundsListIds[game] = roundsList;
    roundsCheckIds[game] = roundsList ? roundsList - 1 : 0;
    pointsListIds[game] = pointsList;
    pointsCheckIds[game] = pointsList ? pointsList - 1 : 0;
  }
  const int d3 = game == gkCanasta ? 25 : (game == gkTolb || game == gkDoppelkopf || game == gkSchafkopf) ? -30 : 0;
  bool optionsFrame = false;
  const auto general = [&](int32_t e) {
    if (game == gkPoker && pokerOptEnglishTerms > 0 && e >= pokerOptEnglishTerms) return optionsFrame = true;
    if (game == gkTolb && ((e >= 6 && e <= 12) || e == 19 || e == 20)) return optionsFrame = true;
    return game == gkCanasta && canastaOptTeams > 0 && e == canastaOptTeams;
  };
  const auto thirdPage = [&](int32_t e) {
    if (game < 19 && resetButtonIds[game] == e) return true;
    if (game == gkTolb) return tolbPlayerBlockFirstId > 0 && e >= tolbPlayerBlockFirstId && e <= tolbPlayerBlockLastId;
    // Canasta's scoring block, from "Negative Wertung, wenn kein Canasta vorhanden" to its last point value.
    if (game == gkCanasta)
      return canastaOptNoCanastaMinus > 0 && e >= canastaOptNoCanastaMinus && e <= canastaOptWildCanasta;
    return false;
  };
  // A box of an option group keeps its picture: without one a click would no
  // longer clear the group's other boxes, and two list lengths could be chosen at once.
  const auto noPicture = [&](int32_t e) {
    const int32_t owner = ui.element(d, e).owner;
    const bool optionBox = ui.element(d, e).kind == ekCheckBox && owner > 0 && ui.element(d, owner).kind == ekOptionGroup;
    if (buttonOrCheck(e) && !optionBox) ui.setPicture(d, e, -1);
  };
  const int first = game == gkTolb ? 6 : 3;
  for (int32_t e = first; e <= n; ++e) {
    TFXLElement& el = ui.element(d, e);
    const bool isRounds = e == roundsList || (roundsList && e == roundsList - 1);
    const bool isPoints = e == pointsList || (pointsList && e == pointsList - 1);
    if (general(e)) {
      if (el.value != 0) continue;
      noPicture(e);
      ui.selectPage(d, e, 1);
      joinTab(ui, d, tab, e);
    } else if (isRounds || isPoints) {
      int x = 0, y = 0;
      if (e == roundsList) x = 270, y = 330;
      else if (isRounds) x = 120, y = 326;
      else if (e == pointsList) x = 270, y = 367;
      else x = 120, y = 363;
      y += d3;
      if (game == gkCanasta && x == 120) x -= 20;
      shiftWithMembers(ui, d, e, x - el.x, y - el.y);
      ui.selectPage(d, e, 1);
      joinTab(ui, d, tab, e);
    } else if (buttonOrCheck(e) && el.owner > 0 && ui.element(d, el.owner).kind == ekOptionGroup) {
      const int32_t g = el.owner;
      ui.selectPage(d, g, thirdPage(g) ? 3 : 2);
      joinTab(ui, d, tab, g);
    } else if (el.owner == 0) {
      noPicture(e);
      ui.selectPage(d, e, thirdPage(e) ? 3 : 2);
      joinTab(ui, d, tab, e);
    }
  }

  // 4.-5. Name and skill rows.
  int x0 = game == gkCanasta ? 110 : 140;
  const int y0 = 97;
  ui.addDefaultElement(ekLabel, x0 - 20, y0 + 60, "Name");
  if (game < 19) nameEditIds[game] = ui.addElement(ekEdit, x0 + 119, y0 + 64, "Name", 183, 0, 24.0f, 1.0f);
  // The row between the name and the skill holds the configured game's
  // voice; where it is not shown the rows below close up. The glyph list
  // made for that row is read by no game: shown, it stood there as a bare
  // box without a name.
  const int closeUp = game == voicegame ? 0 : 21;
  // In a game's own edition its player's voice row takes the skill row's
  // place, and the skill row goes off the pages.
  const bool ownVoice = game == voicegame && game != gkTolb;
  const int skillShift = (game == gkWar ? -1000 : 0) - closeUp;
  ui.addDefaultElement(ekLabel, x0 - 20, y0 + 117 + skillShift, "Schwierigkeit");
  const int32_t skill = ui.addElement(ekChoiceList, x0 + 130, y0 + 121 + skillShift, "HorList2", 140, 22, 0.02f, 1.0f);
  for (const char* s : {"Anfänger", "Normal", "Profi"}) ui.addstring(skill, cp(s), 0);
  if (game < 19) skillListIds[game] = skill;
  // 6. The voice rows of the configured game.
  int y1 = buildOwnVoiceRow(ui, x0, y0, game);
  buildOpponentRows(ui, d, tab);
  // Rommé's voice row sits lower: the count follows it.
  const int yCount = y1 - closeUp + (ownVoice && game == gkRomme ? 25 : 0);
  // The list shows its first voice, "Zufällig", until one is chosen.
  if (ownVoice) ui.setTopIndex(d, ownVoiceListId, 1);
  // 7. Player count.
  int32_t count = 0;
  if (game == gkBlackjack) {
    ui.addDefaultElement(ekLabel, x0 - 20, yCount + 156, "Spielerzahl");
    count = ui.addElement(ekChoiceList, x0 + 130, yCount + 161, "HorList2", 140, 22, 0.02f, 1.0f);
    for (int k = 1; k <= 5; ++k) ui.addstring(count, std::to_string(k) + " Spieler", 0);
  } else if (game == gkMauMau || game == gkSchwimmen || game == gkRomme || game == gkCanasta || game == gkPoker ||
             game == gkSiebzehnUndVier || game == gkGoFish || game == gkOldMaid) {
    ui.addDefaultElement(ekLabel, x0 - 20, yCount + 153, "Spielerzahl");
    count = ui.addElement(ekChoiceList, x0 + 130, yCount + 158, "HorList2", 140, 22, 0.02f, 1.0f);
    for (int k = 2; k <= 6; ++k) ui.addstring(count, std::to_string(k) + " Spieler", 0);
  }
  if (game < 19) {
    playerCountListIds[game] = count;
    opponentCountLists[game] = count;
  }
  // 8.
  const int32_t glyphs = ui.addElement(ekChoiceList, x0 + 280, y1 + 95, "HorList3", 56, 20, 0.02f, 1.0f);
  ui.addstring(glyphs, std::string(1, char(7)), 0);
  ui.addstring(glyphs, std::string(1, char(6)), 0);
  if (game < 19) glyphListIds[game] = glyphs;
  // 9. Frames, each set around the rows it holds. A frame's box starts 20
  // below its y and ends 7 below its height, its caption stands above the
  // box. The players' box runs from above the name row to below its last
  // row; the match length's and the general options' frames follow, each
  // right below the one before, their rows moved with them. Tolb's general
  // options bring their own frame, the list length's.
  if (game == gkCanasta) x0 += 30;
  std::vector<int32_t> generalRows;
  int32_t ownFrame = 0;
  for (int32_t e = first; e <= n; ++e) {
    if (!general(e) || ui.element(d, e).value != 1) continue;
    if (ui.element(d, e).kind == ekFrame) ownFrame = e;
    else generalRows.push_back(e);
  }
  // Tolb's opponents have skill lists of their own: its player's goes off the pages.
  TRowSpan players = spanOf(ui, d, {game < 19 ? nameEditIds[game] : 0, count, game == voicegame ? ownVoiceListId : 0});
  if (game != gkWar && game != gkTolb && !ownVoice) players.add(spanOf(ui, d, {skill}));
  // General options without a frame of their own join the players' rows,
  // one below the other under the last.
  if (!optionsFrame)
    for (int32_t e : generalRows) {
      shiftWithMembers(ui, d, e, 0, players.y1 + 5 - spanOf(ui, d, {e}).y0);
      players.add(spanOf(ui, d, {e}));
    }
  const std::vector<int32_t> matchRows = {roundsList, roundsList ? roundsList - 1 : 0, pointsList,
                                          pointsList ? pointsList - 1 : 0};
  const TRowSpan match = spanOf(ui, d, matchRows);
  const TRowSpan options = optionsFrame ? spanOf(ui, d, generalRows) : TRowSpan{};
  // One left and right edge for the page's frames, wide enough for every row.
  int left = x0 - 65, right = x0 - 65 + 490;
  for (const TRowSpan& r : {players, match, options})
    if (!r.empty()) left = std::min(left, r.x0 - kFramePad), right = std::max(right, r.x1 + kFramePad);
  const int width = right - left;
  const int playersTop = y0 + 24;
  const int playersHeight = players.y1 + kFramePadBelow - 7 - playersTop;
  ui.addElement(ekFrame, left, playersTop, "Spieler", width, playersHeight, 0.0f, 1.0f);
  // The next frame's caption, whose letters begin a little below its y, may
  // follow right below the box above it: that box's outline lies inside it.
  int below = playersTop + playersHeight + 7 + 2;
  const auto stack = [&](const std::vector<int32_t>& rows, const TRowSpan& span, int32_t frame, const char* caption) {
    const int shift = below - (span.y0 - kFramePad - 20);
    for (int32_t e : rows)
      if (e && std::find(rows.begin(), rows.end(), ui.element(d, e).owner) == rows.end())
        shiftWithMembers(ui, d, e, 0, shift);  // a list's arrows move with the list
    const int bottom = span.y1 + shift + kFramePadBelow;
    if (frame == 0) frame = ui.addElement(ekFrame, left, below, caption, width, 0, 0.0f, 1.0f);
    TFXLElement& f = ui.element(d, frame);
    f.x = int16_t(left), f.y = int16_t(below), f.width = width, f.height = bottom - 7 - below;
    below = bottom + 2;
  };
  if (!match.empty()) stack(matchRows, match, 0, "Spieldauer");
  if (optionsFrame && !options.empty()) stack(generalRows, options, ownFrame, "Optionen");
  // 10.
  for (int32_t e = tab + 1; e <= ui.dialog(d).elementCount; ++e)
    if (ui.element(d, e).owner == 0) {
      ui.selectPage(d, e, 1);
      joinTab(ui, d, tab, e);
    }
  // The glyph list stays off the pages.
  ui.selectPage(d, glyphs, -1);
  if (ownVoice) {
    ui.selectPage(d, skill, -1);
    ui.selectPage(d, skill - 1, -1);
  }
  // 11. Page buttons.
  const auto pageButton = [&](int x, int y, std::string_view text, int width = 140) {
    return ui.addPictureEx(ekPicture, x, y, width, 40, 8, text, "", 0, 0, 0, 0, 1.0f);
  };
  const int32_t back = pageButton(195, 460, cp("Zurück"));
  const int32_t general1 = pageButton(125, 64, "Allgemein");
  const int32_t rules = pageButton(281, 64, "Regeln");
  int32_t third = 0;
  if (game == gkCanasta) third = pageButton(426, 64, "Abrechnung");
  if (game == gkTolb) third = pageButton(426, 64, "Mitspieler");
  // The own edition's computer rows get a page button of their own; beside
  // Canasta's third page the four buttons close up to fit the panel.
  int32_t playersPage = 0;
  if (game != gkTolb && game == voicegame && opponentRandomNameIds[2] > 0) {
    if (third) {
      // Four buttons of 140 would run past the tab frame's right rim.
      constexpr int kLeft = 52, kWidth = 128, kStep = 136;
      const int32_t row[] = {general1, rules, third};
      for (int i = 0; i < 3; ++i) {
        ui.element(d, row[i]).x = int16_t(kLeft + kStep * i);
        ui.element(d, row[i]).width = int16_t(kWidth);
      }
      playersPage = pageButton(kLeft + kStep * 3, 64, "Mitspieler", kWidth);
    } else {
      playersPage = pageButton(426, 64, "Mitspieler");
    }
  }
  // 12.
  if (game < 19) {
    tabBackIds[game] = back;
    tabGeneralIds[game] = general1;
    tabRulesIds[game] = rules;
    tabThirdIds[game] = third;
    tabPlayersIds[game] = playersPage;
    tabFrameIds[game] = tab;
  }
  (void)hooks;
  return tab;
}

void ziehrunter(TFXLDialogCalls& ui) {
  for (int d = 7; d <= ui.dialogs.model.count(); ++d) {
    TFXLDialog& dl = ui.dialog(d);
    const std::string title = dl.title.str();
    if (!title.empty() && title.front() == '#') continue;
    if (dl.width < 80 || dl.height < 280) continue;
    const int dy = dl.y > 50 ? 18 : 8;
    for (int e = 1; e <= dl.elementCount; ++e) dl.el(e).y = int16_t(dl.el(e).y + dy);
  }
}

void adjustDialogGeometry(TFXLDialogCalls& ui) {
  const auto valid = [&](int32_t d, int32_t e) {
    return d > 0 && d <= ui.dialogs.model.count() && e > 0 && e <= ui.dialog(d).elementCount;
  };
  if (valid(helpDlg, 2)) {
    TFXLDialog& help = ui.dialog(helpDlg);
    help.height = int16_t(help.height + 100);
    help.color[0] = 77.0f;  // stays as designed vertically on every screen shape
    if (valid(helpDlg, helpTextListId + 3)) {
      ui.element(helpDlg, helpTextListId).height += 90;
      ui.element(helpDlg, helpTextListId + 3).height += 90;
      ui.element(helpDlg, helpTextListId + 2).y = int16_t(ui.element(helpDlg, helpTextListId + 2).y + 90);
    }
    help.el(2).y = int16_t(help.el(2).y + 90);
  }
  if (valid(scoreListDlg, scoreTotalsListId)) {
    TFXLDialog& s = ui.dialog(scoreListDlg);
    s.width = int16_t(s.width + 25);
    s.baseWidth += 25;
    TFXLElement& sheet = s.el(scoreSheetListId);
    sheet.x = int16_t(sheet.x + 10);
    sheet.baseX += 10;
    sheet.height += 70;
    TFXLElement& totals = s.el(scoreTotalsListId);
    totals.x = int16_t(totals.x + 10);
    totals.baseX += 10;
    totals.y = int16_t(totals.y + 80);
  }
  adjustLobbyGeometry(ui);
}

// A narrow menu's title shrinks in steps of 0.01 until it is at most 16
// units wide, measured in the title's own font: the font current at the time
// gave its wide capitals a quarter less room than they take. Shrunk below a
// title's usual scale, it keeps the title face rather than turning into plain
// small text ("Sechsundsechzig", "Schwarzer Peter").
static void shrinkTitleToFit(TFXLDialogCalls& ui, int d) {
  TFXLDialogModel& m = ui.dialogs.model;
  TFXLElement& t = m.dialog(d).el(1);
  const int font = m.getFont ? m.getFont() : 0;
  if (m.setFont) m.setFont(0);
  const float width = m.measure(ui.getCaption(d, 1, false));
  if (m.setFont) m.setFont(font);
  while (width * t.scale > 16.0f && t.scale > 0.5f) t.scale -= 0.01f;
  t.titleFace = 1;
}

void fitMenuTitle(TFXLDialogCalls& ui, int d, float scale) {
  if (d <= 0 || d > ui.dialogs.model.count() || ui.dialogs.model.dialog(d).elementCount < 1) return;
  ui.dialogs.model.dialog(d).el(1).scale = scale;
  shrinkTitleToFit(ui, d);
}

void fitStartTexts(TFXLDialogCalls& ui) {
  auto& m = ui.dialogs.model;
  for (int d = 1; d <= m.count(); ++d) {
    TFXLDialog& dl = m.dialog(d);
    const int bx = dl.baseX, bw = dl.baseWidth, y = dl.y, h = dl.height;
    if (dl.elementCount < 1) continue;
    TFXLElement& t = dl.el(1);
    const bool titled = t.kind == ekLabel && !ui.getCaption(d, 1, false).empty() && t.scale > 1.2f;
    if (!titled) continue;
    if (std::abs(bw - 300) < 30 && std::abs(h - 369) < 30 && std::fabs(bx + bw * 0.5 - 405) < 20 &&
        std::fabs(y + h * 0.5 - 280) < 20) {
      t.scale = 2.1f;
      t.y = 12;
      shrinkTitleToFit(ui, d);
    } else if (std::abs(bw - 640) < 30 && std::abs(h - 435) < 30 && std::fabs(bx + bw * 0.5 - 405) < 25 &&
               std::fabs(y + h * 0.5 - 270) < 25) {
      t.y = 15;
    } else if (std::abs(bw - 300) < 30) {
      // The other narrow menus keep their title's place and size unless it
      // runs onto the rim ("Spiel laden", "Neues Spiel" at 640 x 480).
      shrinkTitleToFit(ui, d);
    }
  }
  if (netMenuDlg > 0 && netMenuDlg <= m.count() && m.dialog(netMenuDlg).elementCount >= 1)
    m.dialog(netMenuDlg).el(1).scale = 1.7f;
}

void selectGame(TFXLDialogCalls& ui, int game, int32_t element, const TDialogBuildHooks& hooks) {
  if (game < 0 || game > 18) return;
  if (hooks.chooseGame) hooks.chooseGame(game);
  if (game == gkPoker) {
    const int32_t base = mainMenuGameButtons[gkPoker];
    std::string name = "No Limit Poker", internal = "nlpoker", code = "nlp";
    if (base > 0 && element == base + 2) name = "Split Limit Poker", internal = "slpoker", code = "slp";
    else if (base > 0 && element == base + 1) name = "Pot Limit Poker", internal = "plpoker", code = "plp";
    gameDisplayNames[gkPoker] = name;
    gameInternalNames[gkPoker] = internal;
    gameCodes[gkPoker] = code;
    if (optionsDlgIds[gkPoker] > 0) {
      ui.dialog(optionsDlgIds[gkPoker]).title.set(name);
      ui.setCaption(optionsDlgIds[gkPoker], 1, name);
    }
  } else if (displayOptionsDlg > 0 && cardPictureListId > 0) {
    for (int32_t e = cardPictureListId - 1; e <= cardPictureListId + 3; ++e) {
      ui.setEnabled(displayOptionsDlg, e, true);
      ui.setVisible(displayOptionsDlg, e, true);
    }
  }
  if (gameStartMenuDlg > 0) {
    const std::string& name = gameDisplayNames[game];
    const bool pokerName = name == "Split Limit Poker" || name == "Pot Limit Poker";
    std::string title = pokerName ? std::string("Poker") : name;
    ui.dialog(gameStartMenuDlg).title.set(title);
    ui.setCaption(gameStartMenuDlg, 1, title);
    // The game's name at 2.2 runs past the menu when long ("Sechsundsechzig"):
    // it is fitted as at the start.
    if (!pokerName) ui.element(gameStartMenuDlg, 1).scale = 2.2f;
    shrinkTitleToFit(ui, gameStartMenuDlg);
    ui.setCaption(gameStartMenuDlg, startMenuTitleId, pokerName ? "Texas Hold`em" : "");
    ui.setCaption(gameStartMenuDlg, startMenuSubtitleId, game == gkPoker ? "Texas Hold`em Poker" : "");
    // Poker's lines stand under its title's reflection, Split and Pot
    // Limit's heading over the subtitle, and the buttons make room for them:
    // over the title the heading stood across the panel's top rim, and No
    // Limit's subtitle lay on the reflection of its title.
    static int shifted = 0;
    const int lines = pokerName ? 2 : game == gkPoker ? 1 : 0;
    const int shift = lines == 2 ? 38 : lines == 1 ? 16 : 0;
    for (const int32_t e : {startMenuNewGameId, startMenuLoadId, startMenuOptionsId, startMenuExtrasId})
      if (e > 0) ui.element(gameStartMenuDlg, e).y += shift - shifted;
    shifted = shift;
    if (startMenuTitleId > 0) {
      ui.element(gameStartMenuDlg, startMenuTitleId).y = pokerName ? 48 : -34;
      ui.element(gameStartMenuDlg, startMenuTitleId).scale = pokerName ? 1.14f : 1.9f;
    }
    if (startMenuSubtitleId > 0)
      ui.element(gameStartMenuDlg, startMenuSubtitleId).y = lines == 2 ? 70 : lines == 1 ? 48 : 37;
    ui.openDialog(gameStartMenuDlg);
  }
}
