#pragma once
// The net game dialog: the table of a hosted or joined network game with up to
// eight seats (kind, skill, name, remove icon), up to eight rule rows, the
// chat, the own name and figure, the ready box, and the start and abort
// buttons. The network code fills, reads and enables its elements.
#include <cstdint>

#include "app/dialogbuild.h"

class TFXLDialogCalls;

// Element ids, entries 1..8 (0 unused).
extern int32_t netRuleIds[9], netSeatKindIds[9], netSeatSkillIds[9], netSeatNameIds[9], netSeatRemoveIds[9];
extern int32_t netRuleRow1, netRuleRow2, netRuleRow3;
extern int32_t netGameAbortBtn, netGameStartBtn, netChatList, netChatSendBtn, netPlayerNameEdit, netFigureList,
    netReadyCheck, netIpBtn, netInfoLabel, netHelpLabel;

// Builds the net game dialog into `netGameDlg`. `canasta`: the game kind at
// the time of building is Canasta (the rule lists sit further left and are wider).
void buildNetGameDialog(TFXLDialogCalls& ui, const TDialogBuildHooks& hooks, bool canasta);

// The network menu ("Einleiten", "Teilnehmen"), the join dialog and the host
// dialog, through which a network game is opened or joined.
extern int32_t netMenuHostBtn, netMenuJoinBtn;
extern int32_t netJoinHostEdit, netJoinConnectBtn, netJoinStatusLabel;
extern int32_t netHostNameEdit, netHostBackBtn, netHostOkBtn, netHostFigureList, netHostPrivateCheck,
    netHostPasswordLabel, netHostPasswordEdit, netHostHelpBtn, netHostServerBtn;
void buildNetMenuDialog(TFXLDialogCalls& ui);
void buildNetJoinDialog(TFXLDialogCalls& ui);
void buildNetHostDialog(TFXLDialogCalls& ui);

// The chat panel, the notice panel, the list of games found on the local
// network, the lobby wait panel and the lobby dialog of internet play. The
// chat panel's "Senden" has no id of its own: it is `chatPanelEdit` + 1.
extern int32_t chatPanelEdit, chatPanelCloseIcon;
extern int32_t lanGamesList, lanGamesAbortBtn, lanGamesJoinBtn;
extern int32_t lobbyWaitInfoLabel;
extern int32_t lobbyBackBtn, lobbyTextLabel, lobbyList, lobbyBtn1, lobbyBtn2, lobbyBtn3;
void buildChatPanel(TFXLDialogCalls& ui);
void buildNoticePanel(TFXLDialogCalls& ui);
void buildLanGamesDialog(TFXLDialogCalls& ui);
void buildLobbyWaitPanel(TFXLDialogCalls& ui);
void buildLobbyDialog(TFXLDialogCalls& ui);
// The lobby's late fix: 60 wider and 30 further left, its buttons spread.
void adjustLobbyGeometry(TFXLDialogCalls& ui);
