/*
 * Builds the windows for network and internet play: the net game table, its menu, hosting,
 * joining, the lobby and a few small panels. Every build function creates a dialog and selects it
 * before adding to it, because the add calls name no dialog and go to the selected one. The ids
 * they return are kept in globals, the only link from the rest of the program to these elements.
 * Events are not handled here. The last function reshapes the lobby dialog and needs it built
 * first.
 */
#include "app/netdialogs.h"

#include <string>

#include "app/dialogids.h"
#include "framework/dialogcalls.h"
#include "platform/text.h"

// Rules and seats count from 1 to 8, so the arrays have nine places and place 0 stays 0. An id of
// 0 means the element has not been built yet.
int32_t netRuleIds[9], netSeatKindIds[9], netSeatSkillIds[9], netSeatNameIds[9], netSeatRemoveIds[9];
int32_t netRuleRow1, netRuleRow2, netRuleRow3;
int32_t netGameAbortBtn, netGameStartBtn, netChatList, netChatSendBtn, netPlayerNameEdit, netFigureList,
    netReadyCheck, netIpBtn, netInfoLabel, netHelpLabel;

namespace {

// Hint slots 13..20 belong to the remove icons while the dialog is shown.
constexpr int kRemoveHintSlot = 12;

// Where a dialog stands on the screen; -1 keeps the standard shape's value.
struct TPlace {
  // Any negative number counts as "keep", while 0 is a real position. A dialog therefore cannot be
  // placed left of or above the screen this way.
  int x = -1, y = -1, width = -1, height = -1;
};

// A standard dialog of kind 1 with the menus' look (window style 10, no
// border, title scale 1.8) at its place, selected for building.
int32_t menuDialog(TFXLDialogCalls& ui, std::string_view title, TPlace at = {}) {
  const int32_t d = ui.addStandardDialog(1, title);
  TFXLDialog& dl = ui.dialog(d);
  if (at.x >= 0) dl.x = at.x;
  if (at.y >= 0) dl.y = at.y;
  if (at.width >= 0) dl.width = at.width;
  if (at.height >= 0) dl.height = at.height;
  dl.style = 10;
  dl.border = 0;
  // Element 1 is the dialog's title, created along with it; the count check covers a shape that
  // has none.
  if (dl.elementCount >= 1) dl.el(1).scale = 1.8f;
  ui.selectDialog(d);
  return d;
}

// The figure choice, female or male; the first figure until one is chosen,
// so the box is never empty.
int32_t figureList(TFXLDialogCalls& ui, int32_t d, int x, int y) {
  // Each entry is a single control character, 7 first and then 6. Code that reads the choice back
  // depends on this order, and entries count from 1.
  const int32_t list = ui.addElement(ekChoiceList, x, y, "HorList3", 56, 20, 0.0f, 1.0f);
  ui.addstring(list, std::string(1, char(7)), 0);
  ui.addstring(list, std::string(1, char(6)), 0);
  ui.setTopIndex(d, list, 1);
  return list;
}

// The menus' icon buttons.
int32_t iconButton(TFXLDialogCalls& ui, int x, int y, int w, int h, std::string_view caption) {
  // Adds to whichever dialog is selected, so select first. Callers that drop the returned id have
  // no other handle on the button.
  return ui.addPictureEx(ekPicture, x, y, w, h, 8, caption, "", 0, 0, 0, 0, 1.0f);
}

}  // namespace

// `canasta` changes only the rule lists' place and width and one label's scale; elements and their
// order are the same for both games, so ids do not depend on it.
void buildNetGameDialog(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks, bool canasta) {
  using kt::cp;
  // Without a fragment hook every looked-up text is empty, and the dialog is still built in full.
  auto F = [&hooks](std::string_view key) { return hooks.fragment ? hooks.fragment(cp(key)) : std::string(); };

  netGameDlg = menuDialog(ui, "Netzwerkspiel", {22, 8, 752, 585});
  // Canasta's lists start further left and are wider: 436 + 24 = 460 with width 217 ends at 677,
  // against 466 with width 205 ending at 671.
  const int ruleX = canasta ? 24 : 30;
  const int ruleWidth = canasta ? 42 : 30;

  netGameAbortBtn = ui.addElement(ekButton, 178, 482, "Abbruch", 129, 43, 0.02f, 1.3f);
  netGameStartBtn = ui.addElement(ekButton, 36, 482, "Start", 131, 43, 0.02f, 1.3f);
  ui.addElement(ekFrame, 28, 60, "Spieler", 280, 303, 0.0f, 1.0f);
  ui.addElement(ekFrame, 318, 60, "Regeln", 405, 275, 0.0f, 1.0f);
  ui.addElement(ekFrame, 318, 340, "Chat", 405, 187, 0.0f, 1.0f);

  // Rule rows; row 8 shares row 1's place until the network code moves it.
  for (int r = 1; r <= 8; ++r) {
    // Rules 1 to 7 take rows 0 to 6. An eighth row would put its list at 99 + 33 * 7 = 330,
    // running past the frame's lower edge at 60 + 275 = 335.
    const int row = r == 8 ? 0 : r - 1;
    ui.addDefaultElement(ekLabel, 324, 94 + 33 * row, "Regel" + std::to_string(r));
    // A choice list takes up several ids: its entry label is reached below as list id + 3. Ids of
    // neighbouring rows are therefore not consecutive and must come from this array.
    netRuleIds[r] = ui.addElement(ekChoiceList, 436 + ruleX, 99 + 33 * row, "HorList2", 175 + ruleWidth, 20, 0.0f, 1.0f);
  }
  // Plain copies of the first three ids, taken once the loop has filled them; a later change to
  // the array would not reach them.
  netRuleRow1 = netRuleIds[1];
  netRuleRow2 = netRuleIds[2];
  netRuleRow3 = netRuleIds[3];
  // Canasta's special-rule texts are long: their entry label is drawn smaller.
  if (canasta) ui.element(netGameDlg, netRuleIds[5] + 3).scale = 0.92f;

  for (int s = 1; s <= 8; ++s) {
    const int y = 32 * (s - 1);
    // The name label added below starts at x 55, on top of this list, which covers 20 to 138. A
    // seat row should show one or the other; the choice is not made here.
    netSeatKindIds[s] = ui.addElement(ekChoiceList, 20, 97 + y, "HorList3", 118, 20, 0.0f, 1.0f);
    ui.addstring(netSeatKindIds[s], "Frei", 0);
    ui.addstring(netSeatKindIds[s], "Computer", 0);
    netSeatSkillIds[s] = ui.addElement(ekChoiceList, 144, 97 + y, "HorList2", 115, 20, 0.0f, 1.0f);
    ui.addstring(netSeatSkillIds[s], cp("Anfänger"), 0);
    ui.addstring(netSeatSkillIds[s], "Normal", 0);
    ui.addstring(netSeatSkillIds[s], "Profi", 0);
    // The name stands right of the remove icon, not under it.
    netSeatNameIds[s] = ui.addDefaultElement(ekLabel, 55, 95 + y, F("f_leer"));
  }
  // The icon ends at 34 + 18 = 52, just before the name at 55. A separate loop puts the eight
  // icons after all the row elements; merging it with the loop above would change the ids.
  for (int s = 1; s <= 8; ++s) netSeatRemoveIds[s] = ui.addPicture(ekPicture, 34, 103 + 32 * (s - 1), 18, 18, 2, "");
  const std::string removeText = F("f_removeplayer");
  for (int s = 1; s <= 8; ++s) {
    // The element itself gets at most 26 characters, the hint slot the whole text. An empty text
    // is fine for `substr` at position 0.
    ui.setHintText(netGameDlg, netSeatRemoveIds[s], removeText.substr(0, 26));
    ui.setHint(netGameDlg, netSeatRemoveIds[s], removeText, kRemoveHintSlot + s);
  }

  netChatList = ui.addElement(ekList, 341, 376, "ChatLB", 348, 113, 4.0f, 0.87f);
  ui.element(netGameDlg, netChatList).rows = 5;
  netChatEditId = ui.addElement(ekEdit, 341, 495, "Nachricht", 250, 0, 64.0f, 1.0f);
  netChatSendBtn = ui.addElement(ekButton, 597, 492, "Senden", 94, 31, 0.02f, 1.0f);
  ui.addDefaultElement(ekLabel, 23, 382, "Name:");
  netPlayerNameEdit = ui.addElement(ekEdit, 91, 387, "Spieler 1", 152, 0, 20.0f, 1.0f);
  netFigureList = figureList(ui, netGameDlg, 214, 388);
  netReadyCheck = ui.addDefaultElement(ekCheckBox, 32, 425, "Bereit zum Start");
  netIpBtn = ui.addElement(ekButton, 223, 425, "IP", 55, 30, 0.02f, 1.0f);
  netInfoLabel = ui.addDefaultElement(ekLabel, 24, 447, "Info");
  // The note starts at y 292, where seat rows 7 and 8 stand (289 and 321), so it is readable only
  // while those rows are hidden.
  netHelpLabel = ui.addDefaultElement(ekLabel, 34, 292, F("f_multiplayerinfo1") + "\r\n" + F("f_multiplayerinfo2"));
  // A little smaller, the note's lines end inside the players' frame.
  ui.element(netGameDlg, netHelpLabel).scale = 0.85f;
}

int32_t netMenuHostBtn, netMenuJoinBtn;
int32_t netJoinHostEdit, netJoinConnectBtn, netJoinStatusLabel;
int32_t netHostNameEdit, netHostBackBtn, netHostOkBtn, netHostFigureList, netHostPrivateCheck, netHostPasswordLabel,
    netHostPasswordEdit, netHostHelpBtn, netHostServerBtn;

void buildNetMenuDialog(TFXLDialogCalls& ui) {
  using kt::cp;
  // This dialog uses kind 3 and keeps that shape's own place and look. As `menuDialog` is not
  // involved, it has to be selected here.
  netMenuDlg = ui.addStandardDialog(3, "Netzwerkspiel");
  ui.selectDialog(netMenuDlg);
  // x 70, rows 50 apart from y 60, 196 x 45.
  iconButton(ui, 70, 360, 196, 45, cp("Zurück"));
  netMenuHostBtn = iconButton(ui, 70, 60, 196, 45, "Einleiten");
  netMenuJoinBtn = iconButton(ui, 70, 110, 196, 45, "Teilnehmen");
}

void buildNetJoinDialog(TFXLDialogCalls& ui) {
  using kt::cp;
  netJoinDlg = menuDialog(ui, "Netzwerkspiel teilnehmen", {100, 170, 600, 280});
  iconButton(ui, 217, 185, 196, 45, cp("Zurück"));
  ui.addDefaultElement(ekLabel, 35, 85, "Host/IP");
  netJoinHostEdit = ui.addElement(ekEdit, 130, 90, "", 180, 3, 28.0f, 1.0f);
  netJoinConnectBtn = ui.addElement(ekButton, 330, 84, "Verbinden", 130, 38, 0.0f, 1.0f);
  netJoinStatusLabel = ui.addElement(ekLabel, 35, 130, "", 67, 1, 0.0f, 1.0f);
}

void buildNetHostDialog(TFXLDialogCalls& ui) {
  using kt::cp;
  netHostDlg = menuDialog(ui, "Netzwerkspiel einleiten", {100, 140, 600, 320});
  ui.addDefaultElement(ekLabel, 25, 135, "Spielname:");
  ui.addDefaultElement(ekLabel, 25, 65, cp("Bitte geben Sie einen Namen für das Spiel ein."));
  netHostNameEdit = ui.addElement(ekEdit, 110, 140, "Spiel", 220, 3, 28.0f, 1.0f);
  netHostBackBtn = iconButton(ui, 75, 235, 120, 45, cp("Zurück"));
  netHostOkBtn = iconButton(ui, 240, 235, 120, 40, "OK");
  netHostFigureList = figureList(ui, netHostDlg, 324, 140);
  netHostPrivateCheck = ui.addDefaultElement(ekCheckBox, 34, 180, "Privater Bereich");
  netHostPasswordLabel = ui.addDefaultElement(ekLabel, 231, 176, "Passwort:");
  netHostPasswordEdit = ui.addElement(ekEdit, 326, 178, "", 105, 3, 10.0f, 1.0f);
  netHostHelpBtn = iconButton(ui, 251, 178, 32, 32, "?");
  // `iconButton` made a 32 by 32 button; it is cut to 25 by 28 at the same corner. `baseWidth`
  // follows `width` so that the two agree. The writes end before the next element is added, so the
  // reference is not held across an add call.
  TFXLElement& help = ui.element(netHostDlg, netHostHelpBtn);
  help.width = 25;
  help.height = 28;
  help.scale = 1.1f;
  help.baseWidth = 25;
  netHostServerBtn = iconButton(ui, 405, 235, 155, 40, "Anderer Server");
}

int32_t chatPanelEdit, chatPanelCloseIcon;
int32_t lanGamesList, lanGamesAbortBtn, lanGamesJoinBtn;
int32_t lobbyWaitInfoLabel;
int32_t lobbyBackBtn, lobbyTextLabel, lobbyList, lobbyBtn1, lobbyBtn2, lobbyBtn3;

void buildChatPanel(TFXLDialogCalls& ui) {
  chatPanelDlg = ui.addDialog(185, 230, 440, 85, 0, "#chatpanel", 0, 10, "", 2.0f);
  ui.selectDialog(chatPanelDlg);
  ui.addElement(ekLabel, -4, 8, "Chat-Nachricht:", 26, 1, 0.0f, 1.0f);
  chatPanelEdit = ui.addElement(ekEdit, 16, 40, "", 324, 0, 64.0f, 1.0f);
  ui.addElement(ekButton, 352, 38, "Senden", 79, 32, 0.0f, 1.0f);
  chatPanelCloseIcon = ui.addPicture(ekPicture, 402, 5, 0, 0, 1, "");
}

void buildNoticePanel(TFXLDialogCalls& ui) {
  using kt::cp;
  // The title is a single blank, and its element is moved to y -12, above the panel's upper edge.
  noticeDlg = ui.addDialog(80, 420, 640, 190, 1, " ", 0, 10, "", 1.5f);
  TFXLDialog& dl = ui.dialog(noticeDlg);
  if (dl.elementCount >= 1) {
    dl.el(1).x = 270;
    dl.el(1).y = -12;
  }
  ui.selectDialog(noticeDlg);
  noticeTextLabel = ui.addElement(ekLabel, 10, 23, "Messagetext", 78, 2, 0.0f, 1.0f);
  iconButton(ui, 260, 135, 196, 40, "Weiter");
}

void buildLanGamesDialog(TFXLDialogCalls& ui) {
  using kt::cp;
  lanGamesDlg = menuDialog(ui, "Spiele im Netzwerk", {120, 120, 580, 378});
  lanGamesList = ui.addElement(ekList, 28, 70, "GameLB", 504, 160, 0.0f, 1.0f);
  ui.addDefaultElement(ekLabel, 25, 240, cp("Bitte Spiel wählen."));
  lanGamesAbortBtn = ui.addElement(ekButton, 128, 285, "!Abbruch", 140, 45, 0.0f, 1.0f);
  lanGamesJoinBtn = ui.addElement(ekButton, 275, 285, "!Teilnehmen", 175, 45, 0.0f, 1.0f);
  ui.element(lanGamesDlg, lanGamesAbortBtn).scale = 1.4f;
  ui.element(lanGamesDlg, lanGamesJoinBtn).scale = 1.4f;
  // The same two ids under the names other code uses; they must be set again whenever the dialog
  // is rebuilt.
  lanGamesListId = lanGamesList;
  lanJoinButtonId = lanGamesJoinBtn;
}

// The title's colour code is joined from separate strings because a hex escape takes in every hex
// digit that follows: "\x190" would be read as one number, not as code 19 and a "0".
void buildLobbyWaitPanel(TFXLDialogCalls& ui) {
  // Colour code 0 before the title.
  lobbyWaitDlg = ui.addDialog(90, 240, 620, 120, 1, std::string("\x19") + "0" + "Internetspiel", 0, 10, "", 1.5f);
  TFXLDialog& dl = ui.dialog(lobbyWaitDlg);
  if (dl.elementCount >= 1) {
    dl.el(1).scale = 1.8f;
    dl.el(1).y = -29;
  }
  ui.selectDialog(lobbyWaitDlg);
  lobbyWaitInfoLabel = ui.addDefaultElement(ekLabel, 60, 40, "Info");
}

void buildLobbyDialog(TFXLDialogCalls& ui) {
  using kt::cp;
  // Only y and height are given; x and width stay those of the standard shape.
  lobbyDlg = menuDialog(ui, "Internetspiel", {.y = 18, .height = 570});
  lobbyBackBtn = iconButton(ui, 230, 470, 196, 45, cp("Zurück"));
  lobbyTextLabel = ui.addElement(ekLabel, 30, 80, "InternetTEXT", 500, 30, 0.0f, 1.0f);
  lobbyList = ui.addElement(ekList, 38, 120, "InternetLB", 544, 268, 0.0f, 1.0f);
  lobbyBtn1 = iconButton(ui, 77, 400, 163, 40, "Button1");
  lobbyBtn2 = iconButton(ui, 288, 400, 100, 40, "Button2");
  lobbyBtn3 = iconButton(ui, 436, 400, 152, 40, "Button3");
  // Three columns: a line's "|" starts the next column.
  ui.element(lobbyDlg, lobbyList).pressPos = 3;
  // 700 lies below the dialog's height of 570, so making this button visible is not enough: its y
  // must be set as well.
  ui.element(lobbyDlg, lobbyBtn2).y = 700;
  for (int32_t b : {lobbyBtn1, lobbyBtn2, lobbyBtn3}) ui.setVisibleNow(lobbyDlg, b, false);
  lobbyServerListId = lobbyList;
}

// Makes the lobby 60 wider around the same centre. The steps add to the current values, so a
// second call on the same dialog would widen it again.
void adjustLobbyGeometry(TFXLDialogCalls& ui) {
  // Does nothing when the lobby was never built or its id lies beyond the existing dialogs.
  if (lobbyDlg <= 0 || lobbyDlg > ui.dialogs.model.count() || lobbyList <= 0) return;
  TFXLDialog& l = ui.dialog(lobbyDlg);
  // Current and base values change by the same amount, here and in `shift`, so any difference
  // between them is kept.
  const auto widen = [&l](int32_t e, int by) {
    l.el(e).width = l.el(e).width + by;
    l.el(e).baseWidth += by;
  };
  const auto shift = [&l](int32_t e, int by) {
    l.el(e).x = int16_t(l.el(e).x + by);
    l.el(e).baseX += by;
  };
  // The list goes from 544 to 604 wide, as much as the dialog gains, so both side margins stay.
  widen(lobbyList, 60);
  l.width = int16_t(l.width + 60);
  l.baseWidth += 60;
  l.x = int16_t(l.x - 30);
  l.baseX -= 30;
  // The dialog moved 30 to the left, so this keeps the back button at its old place on the screen.
  shift(lobbyBackBtn, 30);
  // The second button now spans 293 to 423 and the third 476 to 633, inside the list's new right
  // edge at 38 + 604 = 642.
  widen(lobbyBtn2, 30);
  shift(lobbyBtn2, 5);
  shift(lobbyBtn3, 40);
  widen(lobbyBtn3, 5);
}
