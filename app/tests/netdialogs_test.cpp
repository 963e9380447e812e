// The net game dialog and the network menu, join and host dialogs as built at
// start-up: the element numbers the network code addresses, the rule and seat
// rows' places, the remove icons' hint slots and the limits of the fields.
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

}  // namespace
