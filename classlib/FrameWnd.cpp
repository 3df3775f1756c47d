// CFrameWnd: the default frame window class and self-deletion.
#include "classlib/FrameWnd.h"

// Creates frame windows, registering the default class on first use when the caller names none.
// The object deletes itself in OnWindowGone, so it must be allocated with new and not touched
// afterwards.
static const char kFrameClass[] = "PorticoFrame";

static BOOL RegisterFrameClass()
{
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc;
    // Already registered: a second RegisterClassA under this name would fail.
    if (::GetClassInfoA(hInstance, kFrameClass, &wc))
        return TRUE;
    wc = WNDCLASSA();
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ObjectWndProc;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kFrameClass;
    return ::RegisterClassA(&wc) != 0;
}

BOOL CFrameWnd::Create(LPCSTR pszClass, LPCSTR pszTitle, DWORD dwStyle, const RECT& rc,
                       HWND hParent, DWORD dwExStyle)
{
    if (!pszClass) {
        if (!RegisterFrameClass()) {
            OnWindowGone();               // as for any window that is refused
            return FALSE;
        }
        pszClass = kFrameClass;
    }
    // The low byte is the major version: 3 on NT 3.51, 4 on Windows 95.
    if (LOBYTE(LOWORD(::GetVersion())) >= 4)
        dwExStyle |= WS_EX_CLIENTEDGE;
    return CreateEx(dwExStyle, pszClass, pszTitle, dwStyle, rc, hParent, nullptr);
}

void CFrameWnd::OnWindowGone()
{
    delete this;
}
