// CButton: a system push-button control bound to an object, so that the
// parent's owner-draw requests reach DrawItem.
#pragma once
#include "classlib/Wnd.h"

class CButton : public CWnd
{
public:
    BOOL Create(LPCSTR pszCaption, DWORD dwStyle, const RECT& rc, CWnd* pParent, UINT nId);
    // Our buttons are drawn by their owner: each class says how.
    virtual void DrawItem(LPDRAWITEMSTRUCT pDrawItem) = 0;

protected:
    BOOL OnReflectedMsg(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
