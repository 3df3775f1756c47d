// CProductButton: painting and focus-follows-mouse.
#include "launcher/ProductButton.h"
#include "classlib/DC.h"
#include "launcher/ButtonFace.h"

BEGIN_MSG_TABLE(CProductButton, CButton)
    ON_WM_MOUSEMOVE()                     // void OnMouseMove(UINT, CPoint)
END_MSG_TABLE()

static const UINT kMeasureFlags = DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX;
static const UINT kDrawFlags = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

CProductButton::CProductButton() : m_crFocusText(0), m_nDpi(96), m_hFont(nullptr) {}

void CProductButton::DrawItem(LPDRAWITEMSTRUCT pDrawItem)
{
    // Every request repaints the whole button, whatever its action: the
    // control asks on each change of focus or pressed state.
    CBrush brShadow(::GetSysColor(COLOR_BTNSHADOW));
    CBrush brFace(RGB(0, 0, 0));
    if (!brShadow.Handle() || !brFace.Handle())
        return;

    CDCHandle dc(pDrawItem->hDC);
    RECT rcItem = pDrawItem->rcItem;
    {
        CSelectObject selBrush(&dc, brFace);
        CSelectObject selFont(&dc, m_hFont);
        // The current pen outlines the face; the frame then covers that ring.
        dc.Rectangle(&rcItem);
        dc.FrameRect(&rcItem, &brShadow);

        char szCaption[256];
        GetWindowText(szCaption, 255);
        RECT rcMeasure = rcItem;
        dc.DrawText(szCaption, -1, &rcMeasure, kMeasureFlags);
        RECT rcText = rcItem;
        rcText.top = CaptionTop(rcItem.bottom - rcItem.top, rcMeasure.bottom - rcMeasure.top);

        CaptionLook look = ChooseCaptionLook(pDrawItem->itemState, m_crFocusText, m_nDpi);
        COLORREF crOld = dc.SetTextColor(look.crText);
        int nOldMode = dc.SetBkMode(TRANSPARENT);
        ::OffsetRect(&rcText, look.nShift, look.nShift);
        dc.DrawText(szCaption, -1, &rcText, kDrawFlags);
        dc.SetBkMode(nOldMode);
        dc.SetTextColor(crOld);
    }
}

void CProductButton::OnMouseMove(UINT nFlags, CPoint pt)
{
    CButton::OnMouseMove(nFlags, pt);
    // Not while a drag is on (the control holds the pressed state), nor
    // while another window, such as a message box, is active.
    if (::GetParent(m_hWnd) == ::GetActiveWindow() && !(nFlags & MK_LBUTTON))
        SetFocus();
}
