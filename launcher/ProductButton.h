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

    void DrawItem(LPDRAWITEMSTRUCT pDrawItem) override;

protected:
    void OnMouseMove(UINT nFlags, CPoint pt);

private:
    COLORREF m_crFocusText;
};
