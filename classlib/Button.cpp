// CButton: creation, subclassing and the reflected owner-draw request.
#include "classlib/Button.h"

// Makes a system button and binds it to the object through SubclassControl; owner-draw requests
// then come back as reflected messages and end in the derived class's DrawItem.
BOOL CButton::Create(LPCSTR pszCaption, DWORD dwStyle, const RECT& rc, CWnd* pParent, UINT nId)
{
    // rc holds edges, so left 10 and right 110 give a width of 100.
    HWND hWnd = ::CreateWindowExA(0, "BUTTON", pszCaption, dwStyle, rc.left, rc.top,
                                  rc.right - rc.left, rc.bottom - rc.top,
                                  pParent ? pParent->m_hWnd : nullptr,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nId)),
                                  ::GetModuleHandleA(nullptr), nullptr);
    return SubclassControl(hWnd);
}

BOOL CButton::OnReflectedMsg(UINT nMsg, WPARAM, LPARAM lParam, LRESULT* pResult)
{
    if (nMsg != WM_DRAWITEM)
        return FALSE;
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    *pResult = TRUE;
    return TRUE;
}
