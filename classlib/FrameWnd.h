// CFrameWnd: a top-level window of the library's default frame class that
// deletes its object once the window is gone.
#pragma once
#include "classlib/Wnd.h"

class CFrameWnd : public CWnd
{
public:
    // With no class name the default frame class is used. On version-4
    // systems a sunken client edge is added, as such frames have there.
    BOOL Create(LPCSTR pszClass, LPCSTR pszTitle, DWORD dwStyle, const RECT& rc,
                HWND hParent = nullptr, DWORD dwExStyle = 0);

protected:
    void OnWindowGone() override;
};
