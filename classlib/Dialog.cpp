// CDialog: the modal run through the system's dialog manager, the owner rule
// and the grey dialog colours.
#include "classlib/Dialog.h"
#include "classlib/WinApp.h"

BEGIN_MSG_TABLE(CDialog, CWnd)
    ON_BN_CLICKED(IDOK, OnOK)             // void OnOK()
    ON_BN_CLICKED(IDCANCEL, OnCancel)     // void OnCancel(); also Escape and Close
END_MSG_TABLE()

CDialog::CDialog(UINT nIdTemplate, CWnd* pParent)
    : m_nIdTemplate(nIdTemplate), m_pParentWnd(pParent), m_bHandBack(FALSE)
{
}

// The window a modal dialog is owned by: the given parent's top-level window;
// with none, the main window's top-level window's last active pop-up; with no
// main window, none.
static HWND FindOwner(CWnd* pParent)
{
    HWND hWnd = pParent ? pParent->m_hWnd : nullptr;
    BOOL bFromMain = FALSE;
    if (!hWnd) {
        CWinApp* pApp = GetApp();
        if (pApp && pApp->m_pMainWnd) {
            hWnd = pApp->m_pMainWnd->m_hWnd;
            bFromMain = TRUE;
        }
    }
    while (hWnd && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    if (hWnd && bFromMain)
        hWnd = ::GetLastActivePopup(hWnd);
    return hWnd;
}

INT_PTR CDialog::DoModal()
{
    // The dialog manager disables the owner for the length of the run and
    // enables it again afterwards.
    return ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nIdTemplate),
                             FindOwner(m_pParentWnd), DialogProc, reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    return TRUE;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM)
{
    m_bHandBack = TRUE;
    return 0;
}

INT_PTR CALLBACK DialogProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_INITDIALOG) {
        auto* pDlg = reinterpret_cast<CDialog*>(lParam);
        pDlg->Attach(hWnd);
        CurrentMsg saved = g_msgInHand;
        g_msgInHand = { hWnd, nMsg, wParam, lParam };
        BOOL bResult = pDlg->OnInitDialog();
        g_msgInHand = saved;
        return bResult;
    }
    CWnd* pWnd = CWnd::ObjectOf(hWnd);
    if (!pWnd)
        return FALSE;

    CWinApp* pApp = GetApp();
    switch (nMsg) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORMSGBOX:
        if (pApp && pApp->m_brDlgBk.Handle()) {
            HDC hDC = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(hDC, pApp->m_crDlgText);
            ::SetBkColor(hDC, pApp->m_crDlgBk);
            return reinterpret_cast<INT_PTR>(static_cast<HBRUSH>(pApp->m_brDlgBk));
        }
        return FALSE;
    case WM_NCDESTROY:
        pWnd->OnFinalDestroy();
        return FALSE;
    }

    // Only dialogs run this procedure. Saved and restored around the
    // dispatch, so that messages sent from inside a handler keep their own.
    auto* pDlg = static_cast<CDialog*>(pWnd);
    BOOL bOuterHandBack = pDlg->m_bHandBack;
    pDlg->m_bHandBack = FALSE;
    LRESULT lResult = 0;
    BOOL bHandled = pWnd->DispatchToTable(nMsg, wParam, lParam, &lResult);
    BOOL bHandBack = pDlg->m_bHandBack;
    pDlg->m_bHandBack = bOuterHandBack;
    // FALSE: the dialog manager processes the message as if no entry had run.
    if (!bHandled || bHandBack)
        return FALSE;
    ::SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, lResult);
    return TRUE;
}
