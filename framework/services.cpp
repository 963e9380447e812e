/*
 * Gives the dialog ids that services.h declares extern their one definition.
 */
#include "framework/services.h"

int32_t lastTrickDlg = 0;
int32_t scoreListDlg = 0;
int32_t helpDlg = 0;
