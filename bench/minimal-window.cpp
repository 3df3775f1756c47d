// The yardstick for the launcher's start-up time: the least a Win32 program
// can do to show a window of the launcher's size, shape and place and paint
// its client area once as the launcher does: the same 640 x 480 bitmap file
// (BACKDROP.BMP in the working folder), read and drawn in one call each,
// centred the same way, and a panel where the launcher's buttons go. Without
// the bitmap it does not start, so the timer cannot measure a lighter paint.
#include <windows.h>

namespace {

BYTE* g_pFile;                            // the whole bitmap file
const BITMAPINFO* g_pInfo;
const BYTE* g_pBits;

bool ReadBitmap(const char* pszName)
{
    HANDLE hFile = CreateFileA(pszName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD cb = GetFileSize(hFile, nullptr);
    DWORD cbRead = 0;
    g_pFile = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, cb));
    bool bRead = g_pFile && cb > sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)
                 && ReadFile(hFile, g_pFile, cb, &cbRead, nullptr) && cbRead == cb;
    CloseHandle(hFile);
    if (!bRead)
        return false;
    const auto* pHead = reinterpret_cast<const BITMAPFILEHEADER*>(g_pFile);
    if (pHead->bfType != 0x4D42 || pHead->bfOffBits >= cb)
        return false;
    g_pInfo = reinterpret_cast<const BITMAPINFO*>(g_pFile + sizeof(BITMAPFILEHEADER));
    g_pBits = g_pFile + pHead->bfOffBits;
    return true;
}

LRESULT CALLBACK MinimalWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_ERASEBKGND: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        RECT rc;
        GetClientRect(hWnd, &rc);
        // Centred with division toward zero, as the launcher places its image.
        int cx = g_pInfo->bmiHeader.biWidth;
        int cy = g_pInfo->bmiHeader.biHeight;
        int x = (rc.right - cx) / 2;
        int y = (rc.bottom - cy) / 2;
        SetDIBitsToDevice(hDC, x, y, cx, cy, 0, 0, 0, cy, g_pBits, g_pInfo, DIB_RGB_COLORS);
        ExcludeClipRect(hDC, x, y, x + cx, y + cy);
        FillRect(hDC, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SelectClipRgn(hDC, nullptr);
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
    if (!ReadBitmap("BACKDROP.BMP"))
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
