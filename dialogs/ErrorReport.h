// The error report and the message-box call beneath it.
#pragma once
#include "classlib/String.h"

// Runs the launcher's message box, owned by g_pMessageOwner (when there is
// none the dialog's own rule applies: the main window's last active pop-up,
// or no owner), and returns its result code; 0 when no box could be made, -1
// when its window could not be created.
int ShowMessage(CString strText, CString strCaption, UINT nStyle);
