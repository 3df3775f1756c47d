// The error report: a string-table message in the launcher's own message box.
#include "dialogs/ErrorReport.h"
#include "dialogs/MessageDlg.h"

int ShowMessage(CWnd* pOwner, CString strText, CString strCaption, UINT nStyle)
{
    int nResult = 0;
    CMessageDlg* pBox = new CMessageDlg(pOwner);
    if (pBox) {
        pBox->m_strText = strText;
        pBox->m_strCaption = strCaption;
        pBox->m_nStyle = nStyle;
        nResult = static_cast<int>(pBox->DoModal());
        delete pBox;
    }
    return nResult;
}

// Every report looks the same: "Internal Error", the exclamation icon and one
// OK button. The caller decides what happens next, whatever the user pressed.
void ReportError(CWnd* pOwner, UINT nIdMessage)
{
    CString strText;
    strText.LoadString(nIdMessage);       // a missing entry gives an empty box
    ShowMessage(pOwner, strText, "Internal Error", MB_OK | MB_ICONEXCLAMATION);
}
