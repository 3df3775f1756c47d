// CProductDlg: the chooser dialog, its layout for the product count and its texts.
#include "dialogs/ProductDlg.h"

BEGIN_MSG_TABLE(CProductDlg, CDialog)
    ON_BN_CLICKED_RANGE(IDC_PRODUCT1, IDC_PRODUCT6, OnProduct)   // void OnProduct(UINT)
END_MSG_TABLE()

CProductDlg::CProductDlg(UINT nIdTemplate, const ChooserPlan& plan, const FaceCalls& calls)
    : CDialog(nIdTemplate), m_pPlan(&plan), m_calls(calls)
{
}

BOOL CProductDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LayoutRows(*m_pPlan);
    CenterWindow();                       // no owner: over the work area
    FillTexts(*m_pPlan);
    return TRUE;                          // focus to the first visible tab stop
}

// A control's rectangle in the dialog's client coordinates.
static Rect ClientRectOf(HWND hDlg, HWND hCtl)
{
    RECT rc;
    ::GetClientRect(hCtl, &rc);
    ::MapWindowPoints(hCtl, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    return ToRect(rc);
}

void CProductDlg::LayoutRows(const ChooserPlan& plan)
{
    int nFirstId = plan.nFirstHiddenId;
    HWND hRow = nFirstId ? GetDlgItem(nFirstId) : nullptr;
    HWND hCancel = GetDlgItem(IDCANCEL);
    if (!hRow || !hCancel)
        return;

    RECT rcDlg;
    GetWindowRect(&rcDlg);
    ChooserMove move = MoveCancelToRow(ClientRectOf(m_hWnd, hCancel),
                                       ClientRectOf(m_hWnd, hRow).top, rcDlg.bottom - rcDlg.top);
    const Rect& rc = move.rcCancel;
    ::MoveWindow(hCancel, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
    ::MoveWindow(m_hWnd, rcDlg.left, rcDlg.top, rcDlg.right - rcDlg.left, move.cyDialog, TRUE);

    for (int nId = nFirstId; nId <= IDC_DESC6; ++nId) {
        HWND hCtl = GetDlgItem(nId);
        if (hCtl)
            ::ShowWindow(hCtl, SW_HIDE);
    }
}

void CProductDlg::FillTexts(const ChooserPlan& plan)
{
    if (plan.bCancel) {
        SetDlgItemText(IDCANCEL, plan.szCancel);
    } else {
        // The window menu's Close item speaks the system's language.
        char sz[256];
        HMENU hMenu = ::GetSystemMenu(m_hWnd, FALSE);
        if (hMenu && ::GetMenuStringA(hMenu, SC_CLOSE, sz, sizeof sz, MF_BYCOMMAND) > 0) {
            EndAtFirstTab(sz);
            SetDlgItemText(IDCANCEL, sz);
        }
    }

    if (plan.bTitle)
        SetWindowText(plan.szTitle);

    int nRows = RowsToFill(plan.nCount);
    for (int i = 1; i <= nRows; ++i) {
        const ChooserRow& row = plan.rows[i - 1];
        int nButton = ProductButtonId(i);
        if (!row.szSection[0]) {
            // The band stays empty: the rows below keep their places.
            ::ShowWindow(GetDlgItem(nButton), SW_HIDE);
            ::ShowWindow(GetDlgItem(nButton + 1), SW_HIDE);
            continue;
        }
        if (row.bButton)
            SetDlgItemText(nButton, row.szButton);
        if (row.bDescription)
            SetDlgItemText(nButton + 1, row.szDescription);
    }
}

void CProductDlg::OnProduct(UINT nId)
{
    // The range holds the descriptions too.
    if (int nProduct = ProductOfButtonId(nId))
        m_calls.pfnLaunch(m_calls.pContext, nProduct);
}
