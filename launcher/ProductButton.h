// CProductButton: the owner-drawn button of one product: black with a thin
// shadow-colour frame and a centred caption, white or, while it holds the
// focus, in the focus colour. The focus follows the mouse.
#pragma once
#include "classlib/Button.h"

class CProductButton : public CButton
{
    DECLARE_MSG_TABLE()
public:
    CProductButton();

    // 0 stands for "not set" and paints as magenta.
    void SetFocusTextColor(COLORREF cr) { m_crFocusText = cr; }
    // The DPI the button is laid out for, and the caption's font for it:
    // none draws in the control's default font.
    void SetDpi(int nDpi, HFONT hFont) { m_nDpi = nDpi; m_hFont = hFont; }
    HFONT CaptionFont() const { return m_hFont; }

    void DrawItem(LPDRAWITEMSTRUCT pDrawItem) override;

protected:
    void OnMouseMove(UINT nFlags, CPoint pt);

private:
    COLORREF m_crFocusText;
    int m_nDpi;
    HFONT m_hFont;                        // not owned: the window's
};
