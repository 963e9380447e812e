// The net game dialog, the network menu, join and host dialogs and the lobby
// dialogs and panels as built at start-up: the element numbers the network
// code addresses, the rule and seat rows' places, the remove icons' hint
// slots, the limits of the fields and the lobby's late layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/dialogdefaults.h"
#include "app/dialogids.h"
#include "app/netdialogs.h"
#include "framework/dialogcalls.h"

namespace {

class NetDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ui = std::make_unique<TFXLDialogCalls>();
    buildDialogsWithoutWindow(*ui, std::filesystem::path(KT_SOURCE_DIR) / "data" / "local");
  }
  static void TearDownTestSuite() { ui.reset(); }
  static const TFXLElement& el(int32_t d, int32_t e) { return ui->element(d, e); }
  static std::unique_ptr<TFXLDialogCalls> ui;
};
std::unique_ptr<TFXLDialogCalls> NetDialogs::ui;

TEST_F(NetDialogs, TheNetGameDialogKeepsItsElementNumbers) {
  ASSERT_GT(netGameDlg, 0);
  EXPECT_EQ(netGameAbortBtn, 2);
  EXPECT_EQ(netGameStartBtn, 3);
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(netRuleIds[r], 8 + 5 * (r - 1)) << "rule row " << r;
  EXPECT_EQ(netRuleRow3, netRuleIds[3]);
  for (int s = 1; s <= 8; ++s) {
    EXPECT_EQ(netSeatKindIds[s], 47 + 7 * (s - 1)) << "seat " << s;
    EXPECT_EQ(netSeatSkillIds[s], 49 + 7 * (s - 1)) << "seat " << s;
    EXPECT_EQ(netSeatNameIds[s], 53 + 7 * (s - 1)) << "seat " << s;
    EXPECT_EQ(netSeatRemoveIds[s], 102 + s) << "seat " << s;
    // The remove icons own hint slots 13..20.
    EXPECT_EQ(el(netGameDlg, netSeatRemoveIds[s]).rowHeight, 12 + s);
  }
  EXPECT_EQ(netChatList, 111);
  EXPECT_EQ(netChatEditId, 115);
  EXPECT_EQ(netChatSendBtn, 116);
  EXPECT_EQ(netPlayerNameEdit, 118);
  EXPECT_EQ(netFigureList, 119);
  EXPECT_EQ(netReadyCheck, 121);
  EXPECT_EQ(netIpBtn, 122);
  EXPECT_EQ(netHelpLabel, 124);
  EXPECT_EQ(ui->dialog(netGameDlg).elementCount, 124);
}

TEST_F(NetDialogs, PlacesAndLimits) {
  const TFXLDialog& d = ui->dialog(netGameDlg);
  EXPECT_EQ(d.x, 22);
  EXPECT_EQ(d.y, 8);
  EXPECT_EQ(d.width, 752);
  EXPECT_EQ(d.height, 585);
  // Rule row 8 lies on row 1 until the network code moves it.
  EXPECT_EQ(el(netGameDlg, netRuleIds[8]).y, el(netGameDlg, netRuleIds[1]).y);
  EXPECT_EQ(el(netGameDlg, netRuleIds[8] - 1).y, el(netGameDlg, netRuleIds[1] - 1).y);
  EXPECT_EQ(el(netGameDlg, netRuleIds[2]).y - el(netGameDlg, netRuleIds[1]).y, 33);
  EXPECT_EQ(el(netGameDlg, netSeatKindIds[2]).y - el(netGameDlg, netSeatKindIds[1]).y, 32);
  // The name takes 20 characters, a chat line 64.
  EXPECT_EQ(el(netGameDlg, netPlayerNameEdit).rows, 20);
  EXPECT_EQ(el(netGameDlg, netChatEditId).rows, 64);
  EXPECT_EQ(el(netGameDlg, netChatList).rows, 5);
  EXPECT_EQ(el(netGameDlg, netSeatKindIds[1]).Stringscount, 2);
  EXPECT_EQ(el(netGameDlg, netSeatSkillIds[1]).Stringscount, 3);
}

TEST_F(NetDialogs, TheMenuJoinAndHostDialogs) {
  EXPECT_EQ(netMenuHostBtn, 3);
  EXPECT_EQ(netMenuJoinBtn, 4);
  EXPECT_EQ(netJoinHostEdit, 4);
  EXPECT_EQ(netJoinConnectBtn, 5);
  EXPECT_EQ(netJoinStatusLabel, 6);
  EXPECT_EQ(netHostNameEdit, 4);
  EXPECT_EQ(netHostOkBtn, 6);
  EXPECT_EQ(netHostFigureList, 7);
  EXPECT_EQ(netHostPasswordEdit, 11);
  EXPECT_EQ(netHostServerBtn, 13);
  EXPECT_EQ(el(netHostDlg, netHostPasswordEdit).rows, 10);
  EXPECT_EQ(el(netJoinDlg, netJoinHostEdit).rows, 28);
  const TFXLDialog& join = ui->dialog(netJoinDlg);
  EXPECT_EQ(join.x, 100);
  EXPECT_EQ(join.width, 600);
}

TEST_F(NetDialogs, TheChatNoticeAndLanListNumbers) {
  // The chat panel has no title; its "Senden" is the edit field's id + 1.
  EXPECT_EQ(chatPanelEdit, 2);
  EXPECT_EQ(el(chatPanelDlg, chatPanelEdit + 1).kind, ekButton);
  EXPECT_EQ(ui->readCaption(chatPanelDlg, chatPanelEdit + 1), "Senden");
  EXPECT_EQ(chatPanelCloseIcon, 4);
  EXPECT_EQ(el(chatPanelDlg, chatPanelEdit).rows, 64);
  EXPECT_EQ(ui->dialog(chatPanelDlg).elementCount, 4);
  // The notice's title is a blank label moved up; the text then "Weiter".
  EXPECT_EQ(noticeTextLabel, 2);
  EXPECT_EQ(el(noticeDlg, 1).x, 270);
  EXPECT_EQ(el(noticeDlg, 1).y, -12);
  EXPECT_EQ(ui->readCaption(noticeDlg, noticeTextLabel + 1), "Weiter");
  // The list of found games: list 2 with its three children, then the buttons.
  EXPECT_EQ(lanGamesList, 2);
  EXPECT_EQ(lanGamesListId, lanGamesList);
  EXPECT_EQ(lanGamesAbortBtn, 7);
  EXPECT_EQ(lanGamesJoinBtn, 8);
  EXPECT_EQ(lanJoinButtonId, lanGamesJoinBtn);
  EXPECT_FLOAT_EQ(el(lanGamesDlg, lanGamesJoinBtn).scale, 1.4f);
  const TFXLDialog& lan = ui->dialog(lanGamesDlg);
  EXPECT_EQ(lan.x, 120);
  EXPECT_EQ(lan.width, 580);
}

TEST_F(NetDialogs, TheLobbyWaitPanelAndTheLobby) {
  // The wait panel's title carries colour code 0; its status line is element 2.
  EXPECT_EQ(ui->readCaption(lobbyWaitDlg, 1), std::string("\x19") + "0Internetspiel");
  EXPECT_FLOAT_EQ(el(lobbyWaitDlg, 1).scale, 1.8f);
  EXPECT_EQ(el(lobbyWaitDlg, 1).y, -29);
  EXPECT_EQ(lobbyWaitInfoLabel, 2);

  EXPECT_EQ(lobbyBackBtn, 2);
  EXPECT_EQ(lobbyTextLabel, 3);
  EXPECT_EQ(lobbyList, 4);
  EXPECT_EQ(lobbyServerListId, lobbyList);
  EXPECT_EQ(lobbyBtn1, 8);
  EXPECT_EQ(lobbyBtn2, 9);
  EXPECT_EQ(lobbyBtn3, 10);
  // Three columns: the renderer splits a line at its "|" instead of drawing it.
  EXPECT_EQ(el(lobbyDlg, lobbyList).pressPos, 3);
  // The buttons wait for the lobby code; button 2 starts below the dialog.
  for (int32_t b : {lobbyBtn1, lobbyBtn2, lobbyBtn3}) EXPECT_FALSE(el(lobbyDlg, b).visible) << b;
  EXPECT_GT(el(lobbyDlg, lobbyBtn2).y, ui->dialog(lobbyDlg).height);
  // The late fix: 60 wider and 30 further left, list and buttons follow.
  const TFXLDialog& d = ui->dialog(lobbyDlg);
  EXPECT_EQ(d.x, 85 - 30);
  EXPECT_EQ(d.width, 640 + 60);
  EXPECT_EQ(d.y, 18);
  EXPECT_EQ(d.height, 570);
  EXPECT_EQ(el(lobbyDlg, lobbyList).width, 544 + 60);
  EXPECT_EQ(el(lobbyDlg, lobbyBackBtn).x, 230 + 30);
  EXPECT_EQ(el(lobbyDlg, lobbyBtn2).width, 100 + 30);
  EXPECT_EQ(el(lobbyDlg, lobbyBtn2).x, 288 + 5);
  EXPECT_EQ(el(lobbyDlg, lobbyBtn3).x, 436 + 40);
  EXPECT_EQ(el(lobbyDlg, lobbyBtn3).width, 152 + 5);
}

}  // namespace
