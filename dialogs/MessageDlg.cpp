// CMessageDlg: lays the message box out from its text and style word before
// it is shown, and ends it with the result of the button pressed.
#include "dialogs/MessageDlg.h"
#include "classlib/DC.h"
#include "dialogs/MessageLayout.h"

BEGIN_MSG_TABLE(CMessageDlg, CDialog)
    ON_BN_CLICKED(IDOK, OnButton1)            // void OnButton1()
    ON_BN_CLICKED(IDC_MSG_BUTTON2, OnButton2) // void OnButton2()
    ON_BN_CLICKED(IDCANCEL, OnButton3)        // void OnButton3(); also Escape and Close
END_MSG_TABLE()

// Control ids of buttons 1 to 3, by position from the left.
static const int kButtonIds[kMessageButtons] = { IDOK, IDC_MSG_BUTTON2, IDCANCEL };

CMessageDlg::CMessageDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_nStyle(0)
{
}

BOOL CMessageDlg::OnInitDialog()
{
    SetDlgItemText(IDC_MSG_TEXT, m_strText);
    SetNormalWeightFont();
    GrowToFitText();
    CenterWindow();
    if (!m_strCaption.IsEmpty())
        SetWindowText(m_strCaption);
    ShowIcon();
    SetButtons();
    CenterButtons();
    return ChooseDefaultButton();
}

void CMessageDlg::ScreenToClient(RECT* pRect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&pRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&pRect->right));
}

void CMessageDlg::GetItemRect(int nId, RECT* pRect) const
{
    ::GetWindowRect(GetDlgItem(nId), pRect);
    ScreenToClient(pRect);
}

void CMessageDlg::MoveItem(int nId, const RECT& rc)
{
    // The box is not visible yet: nothing needs repainting.
    ::MoveWindow(GetDlgItem(nId), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, FALSE);
}

// Dialog templates of this kind may get a bold face; the text and buttons
// read better in the normal weight of the same face. The icon keeps the
// dialog's font. On any failure every control keeps the dialog's font.
void CMessageDlg::SetNormalWeightFont()
{
    HFONT hDlgFont = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    LOGFONTA lf = {};
    if (!hDlgFont || ::GetObjectA(hDlgFont, sizeof lf, &lf) == 0)
        return;
    lf.lfWeight = FW_NORMAL;
    if (!m_font.CreateFontIndirect(&lf))
        return;
    static const int kFontIds[] = { IDOK, IDC_MSG_BUTTON2, IDCANCEL, IDC_MSG_TEXT };
    for (int nId : kFontIds)
        ::SendMessageA(GetDlgItem(nId), WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(m_font)),
                       TRUE);
}

// The text is measured in the window's own device context, that is in the
// system font, and each measured line is given that font's height less its
// descent. The growth may be negative and is applied as it comes.
void CMessageDlg::GrowToFitText()
{
    RECT rcText;
    ::GetWindowRect(GetDlgItem(IDC_MSG_TEXT), &rcText);
    int nTemplate = rcText.bottom - rcText.top;

    int nGrowth;
    {
        CClientDC dc(this);
        if (!dc.Hdc())
            return;                       // cannot measure: the template's size stands
        RECT rcMeasure = rcText;
        dc.DrawText(m_strText, -1, &rcMeasure, DT_CALCRECT | DT_WORDBREAK);
        int nMeasured = rcMeasure.bottom - rcMeasure.top;
        TEXTMETRICA tm = {};
        if (nMeasured > nTemplate)
            dc.GetTextMetrics(&tm);
        nGrowth = MessageGrowth(nTemplate, nMeasured, tm.tmHeight, tm.tmDescent);
    }
    if (nGrowth == 0)
        return;

    RECT rc;
    GetWindowRect(&rc);                   // a top-level window: screen coordinates are its own
    rc.bottom += nGrowth;
    MoveWindow(&rc, FALSE);

    GetItemRect(IDC_MSG_TEXT, &rc);
    rc.bottom += nGrowth;
    MoveItem(IDC_MSG_TEXT, rc);

    static const int kMoveIds[] = { IDOK, IDCANCEL, IDC_MSG_BUTTON2 };
    for (int nId : kMoveIds) {
        GetItemRect(nId, &rc);
        rc.top += nGrowth;
        rc.bottom += nGrowth;
        MoveItem(nId, rc);
    }
}

// Without an icon the text takes the icon's place; it is not measured again.
void CMessageDlg::ShowIcon()
{
    HWND hIcon = GetDlgItem(IDC_MSG_ICON);
    unsigned nIcon = MessageIconId(m_nStyle);
    if (nIcon) {
        HICON hStock = ::LoadIconA(nullptr, MAKEINTRESOURCEA(nIcon));   // shared: never destroyed
        ::SendMessageA(hIcon, STM_SETICON, reinterpret_cast<WPARAM>(hStock), 0);
        return;
    }
    ::ShowWindow(hIcon, SW_HIDE);
    RECT rcIcon, rcText;
    GetItemRect(IDC_MSG_ICON, &rcIcon);
    GetItemRect(IDC_MSG_TEXT, &rcText);
    rcText.left = rcIcon.left;
    MoveItem(IDC_MSG_TEXT, rcText);
}

void CMessageDlg::SetButtons()
{
    MessageButtonSet set = MessageButtons(m_nStyle);
    if (set.bKeepTemplate)
        return;
    for (int i = 0; i < kMessageButtons; ++i) {
        HWND hButton = GetDlgItem(kButtonIds[i]);
        if (!set.bShown[i]) {
            ::ShowWindow(hButton, SW_HIDE);
            continue;
        }
        CString strCaption;
        strCaption.LoadString(set.nCaption[i]);   // a missing entry leaves it empty
        ::SetWindowTextA(hButton, strCaption);
    }
}

// One button sits in the middle; two keep the template's gap between button 1
// and button 2 (which is hidden but keeps its place), with button 3 taking
// the second place. Three stay where the template put them.
void CMessageDlg::CenterButtons()
{
    int nShown = MessageButtons(m_nStyle).nShown;
    if (nShown >= kMessageButtons)
        return;
    RECT rcBox, rcButton1, rcButton2;
    GetWindowRect(&rcBox);
    ::GetWindowRect(GetDlgItem(IDOK), &rcButton1);
    ::GetWindowRect(GetDlgItem(IDC_MSG_BUTTON2), &rcButton2);

    Rect rcNew1 = {}, rcNew3 = {};
    CenterMessageButtons(ToRect(rcBox), ToRect(rcButton1), ToRect(rcButton2), nShown,
                         &rcNew1, &rcNew3);

    RECT rc = ToRECT(rcNew1);
    ScreenToClient(&rc);
    MoveItem(IDOK, rc);
    if (nShown == 2) {
        rc = ToRECT(rcNew3);
        ScreenToClient(&rc);
        MoveItem(IDCANCEL, rc);
    }
}

// The style names the default button by position, not by its place on
// screen: in the two-button sets button 3 is the second one shown.
BOOL CMessageDlg::ChooseDefaultButton()
{
    int nButton = MessageDefaultButton(m_nStyle);
    if (nButton == 1)
        return TRUE;                      // the dialog manager focuses button 1, the template's default
    int nId = kButtonIds[nButton - 1];
    SendMessage(DM_SETDEFID, static_cast<WPARAM>(nId));
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(nId)), TRUE);
    return FALSE;
}

void CMessageDlg::OnButton1()
{
    EndDialog(MessageButtonResult(m_nStyle, 1));
}

void CMessageDlg::OnButton2()
{
    EndDialog(MessageButtonResult(m_nStyle, 2));
}

void CMessageDlg::OnButton3()
{
    EndDialog(MessageButtonResult(m_nStyle, 3));
}
