// The yardstick for the launcher's start-up time: the least a Win32 program
// can do to show a window of the launcher's size, shape and place and paint
// its client area once as the launcher does: the same 640 x 480 bitmap file
// (BACKDROP.BMP in the working folder), read and drawn in one call each,
// centred the same way, and a panel where the launcher's buttons go. Without
// the bitmap it does not start, so the timer cannot measure a lighter paint.
#include <windows.h>
#include "bench/Backdrop.h"

namespace {

Backdrop g_backdrop;

LRESULT CALLBACK MinimalWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_ERASEBKGND: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        RECT rc;
        GetClientRect(hWnd, &rc);
        DrawBackdrop(hDC, rc, g_backdrop);
        RECT rcPanel = { rc.right - 198, 0, rc.right - 1, rc.bottom - 1 };
        FillRect(hDC, &rcPanel, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        return TRUE;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    if (!ReadBackdrop(&g_backdrop))
        return 1;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = MinimalWndProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "MinimalWindow";
    if (!RegisterClassA(&wc))
        return 1;
    // The launcher's new-look frame: 639 x 439 inside, centred on the screen.
    int cx = 2 * GetSystemMetrics(SM_CXBORDER) + 647;
    int cy = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER) + 447;
    int x = GetSystemMetrics(SM_CXSCREEN) / 2 - cx / 2;
    int y = GetSystemMetrics(SM_CYSCREEN) / 2 - cy / 2;
    HWND hWnd = CreateWindowExA(WS_EX_CLIENTEDGE, "MinimalWindow", "Minimal",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, cx, cy, nullptr, nullptr,
                                hInstance, nullptr);
    if (!hWnd)
        return 1;
    ShowWindow(hWnd, nCmdShow);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
