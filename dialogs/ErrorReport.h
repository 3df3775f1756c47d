// The error report and the message-box call beneath it.
#pragma once
#include "classlib/String.h"

class CWnd;

// Runs the launcher's message box, owned by pOwner (with none the dialog's
// own rule applies: the main window's last active pop-up, or no owner), and
// returns its result code; 0 when no box could be made, -1 when its window
// could not be created.
int ShowMessage(CWnd* pOwner, CString strText, CString strCaption, UINT nStyle);

// Shows a string-table message as an error, owned by pOwner as above, and
// returns once it is dismissed.
void ReportError(CWnd* pOwner, UINT nIdMessage);
