// Placeholder error report until the message box exists.
#include "app/LaunchApp.h"
#include "classlib/String.h"
#include "classlib/Wnd.h"

void CLaunchApp::ReportError(UINT nIdMessage)
{
    CString strText;
    strText.LoadString(nIdMessage);
    ::MessageBoxA(g_pMessageOwner ? g_pMessageOwner->m_hWnd : nullptr, strText, "Internal Error",
                  MB_OK | MB_ICONEXCLAMATION);
}
