// The honest floor for the launcher's start-up time: a program that puts
// exactly the pixels of the launcher's bitmap face (with the six products of
// bench/BENCH.CD) on the screen in the simplest way Win32 allows, and does
// nothing else. The same window (class style aside), frame, title and icon;
// BACKDROP.BMP from the working folder, read in one call and drawn in one,
// at the launcher's place over black; the six captions in the launcher's
// button rectangles and colours, drawn with DrawText in the window's own
// paint: no child windows, no information file, no C runtime (it imports
// only KERNEL32, USER32 and GDI32, as the launcher does). The timer checks
// that its settled frame equals the launcher's, pixel for pixel.
#include <windows.h>
#include "bench/Backdrop.h"

namespace {

// Button2 of the six products in bench/BENCH.CD, with their line breaks.
const char* const kCaptions[6] = {
    "Install the\r\nDemo Product", "Read Me First", "Install\r\nTools",
    "Install the\r\nLibraries", "Browse the CD", "Visit the\r\nWeb Site",
};
const char kTitle[] = "Portico Benchmark CD";   // Caption of bench/BENCH.CD
const int kIconId = 2;                          // the launcher's icon, same resource

Backdrop g_backdrop;

void Paint(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hDC = BeginPaint(hWnd, &ps);
    RECT rc;
    GetClientRect(hWnd, &rc);
    DrawBackdrop(hDC, rc, g_backdrop);

    // The launcher's column for six products with the new look: 197 wide at
    // the right edge, rows of 73, the last one ending at 438.
    HBRUSH hShadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    SelectObject(hDC, GetStockObject(BLACK_BRUSH));
    SetTextColor(hDC, RGB(255, 255, 255));
    SetBkMode(hDC, TRANSPARENT);
    for (int i = 0; i < 6; ++i) {
        RECT rcButton = { rc.right - 198, 73 * i, rc.right - 1, i == 5 ? 438 : 73 * (i + 1) };
        Rectangle(hDC, rcButton.left, rcButton.top, rcButton.right, rcButton.bottom);
        FrameRect(hDC, &rcButton, hShadow);
        RECT rcText = rcButton;
        DrawTextA(hDC, kCaptions[i], -1, &rcText, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
        int nHeight = rcText.bottom - rcText.top;
        rcText = rcButton;
        rcText.top += (rcButton.bottom - rcButton.top - nHeight) / 2;
        DrawTextA(hDC, kCaptions[i], -1, &rcText, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    DeleteObject(hShadow);
    EndPaint(hWnd, &ps);
}

LRESULT CALLBACK FloorWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_PAINT:
        Paint(hWnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

int Run()
{
    if (!ReadBackdrop(&g_backdrop))
        return 1;
    HINSTANCE hInstance = GetModuleHandleA(nullptr);
    // The launcher sets its 32 x 32 icon as both the big and the small icon.
    HICON hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(kIconId));
    WNDCLASSEXA wc;
    wc.cbSize = sizeof wc;
    wc.style = 0;
    wc.lpfnWndProc = FloorWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = hIcon;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = "HonestFloor";
    wc.hIconSm = hIcon;
    if (!RegisterClassExA(&wc))
        return 1;
    // The launcher's new-look frame, 639 x 439 inside, centred on the work
    // area as the launcher centres itself.
    int cx = 2 * GetSystemMetrics(SM_CXBORDER) + 647;
    int cy = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYBORDER) + 447;
    RECT rcArea;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0);
    int x = (rcArea.left + rcArea.right) / 2 - cx / 2;
    int y = (rcArea.top + rcArea.bottom) / 2 - cy / 2;
    if (!CreateWindowExA(WS_EX_CLIENTEDGE, "HonestFloor", kTitle,
                         WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, x, y, cx, cy, nullptr,
                         nullptr, hInstance, nullptr))
        return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
    return 0;
}

}  // namespace

extern "C" void FloorEntry()
{
    ExitProcess(static_cast<UINT>(Run()));
}
