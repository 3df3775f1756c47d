// The behaviour floor for the launcher's start-up time: a program that puts
// the launcher's pixels on the screen and gives users the same things to
// reach, done in the simplest way Win32 allows. The same window class, frame,
// title, place (made centred, where the launcher moves itself), manifest and
// icon (set big and small); six real owner-drawn BUTTON children at the
// launcher's rectangles, drawn in WM_DRAWITEM with a measured, centred
// caption; the bitmap through LoadImage; the information file beside it read
// with the profile calls, each value once. Tab, focus under the mouse and the
// clicks behave as the launcher's do. No C runtime: like the launcher, it
// imports only KERNEL32, USER32 and GDI32, with SHELL32 loaded for an Open.
#include <windows.h>

namespace {

const int kProducts = 6;                  // what bench/BENCH.CD lists
const int kFirstId = 6001;                // the launcher's button ids
const int kIconId = 2;                    // the launcher's icon, same resource
const int kCaptionBytes = 256;
const char kSection[] = "Products";

struct Floor
{
    char szInfo[MAX_PATH];
    char szTitle[kCaptionBytes];
    char aszSection[kProducts][kCaptionBytes];
    char aszCaption[kProducts][kCaptionBytes];
    COLORREF crFocus;
    int nProducts;
    HWND hWnd;
    HWND ahButton[kProducts];
    HDC hImageDC;                         // the loaded bitmap, selected once
    int cxImage, cyImage;
    HBRUSH hShadow;
};
Floor g;

// A literal "\n" in a caption is a line break.
void BreakLines(char* psz)
{
    char* pOut = psz;
    const char* p = psz;
    while (*p) {
        if (p[0] == '\\' && p[1] == 'n') {
            *pOut++ = '\r';
            *pOut++ = '\n';
            p += 2;
            continue;
        }
        for (const char* pNext = CharNextA(p); p < pNext;)
            *pOut++ = *p++;
    }
    *pOut = '\0';
}

bool ReadInfo()
{
    DWORD n = GetModuleFileNameA(nullptr, g.szInfo, MAX_PATH - 4);
    if (n == 0 || n >= MAX_PATH - 4)
        return false;
    char* pDot = nullptr;
    for (char* p = g.szInfo; *p; p = CharNextA(p))
        if (*p == '.')
            pDot = p;
        else if (*p == '\\')
            pDot = nullptr;
    lstrcpyA(pDot ? pDot : g.szInfo + n, ".CD");

    g.nProducts = static_cast<int>(GetPrivateProfileIntA(kSection, "Count", kProducts, g.szInfo));
    if (g.nProducts < 2 || g.nProducts > kProducts)
        return false;
    char szBitmap[kCaptionBytes];
    GetPrivateProfileStringA(kSection, "Bitmap", "", szBitmap, sizeof szBitmap, g.szInfo);
    GetPrivateProfileStringA(kSection, "Caption", "", g.szTitle, sizeof g.szTitle, g.szInfo);
    int r = static_cast<int>(GetPrivateProfileIntA(kSection, "r", 255, g.szInfo));
    int gr = static_cast<int>(GetPrivateProfileIntA(kSection, "g", 0, g.szInfo));
    int b = static_cast<int>(GetPrivateProfileIntA(kSection, "b", 255, g.szInfo));
    g.crFocus = RGB(r, gr, b);
    char szKey[] = "Product1";
    for (int i = 0; i < g.nProducts; ++i) {
        szKey[7] = static_cast<char>('1' + i);
        GetPrivateProfileStringA(kSection, szKey, "", g.aszSection[i], kCaptionBytes, g.szInfo);
        GetPrivateProfileStringA(g.aszSection[i], "Button2", "", g.aszCaption[i], kCaptionBytes,
                                 g.szInfo);
        BreakLines(g.aszCaption[i]);
    }

    HBITMAP hBitmap = static_cast<HBITMAP>(LoadImageA(nullptr, szBitmap, IMAGE_BITMAP, 0, 0,
                                                       LR_LOADFROMFILE));
    if (!hBitmap)
        return false;
    BITMAP bm;
    GetObjectA(hBitmap, sizeof bm, &bm);
    g.cxImage = bm.bmWidth;
    g.cyImage = bm.bmHeight;
    g.hImageDC = CreateCompatibleDC(nullptr);
    SelectObject(g.hImageDC, hBitmap);
    return true;
}

// The image centred with division toward zero, black around it.
void EraseBackground(HDC hDC)
{
    RECT rc;
    GetClientRect(g.hWnd, &rc);
    int x = (rc.right - g.cxImage) / 2;
    int y = (rc.bottom - g.cyImage) / 2;
    BitBlt(hDC, x, y, g.cxImage, g.cyImage, g.hImageDC, 0, 0, SRCCOPY);
    ExcludeClipRect(hDC, x, y, x + g.cxImage, y + g.cyImage);
    FillRect(hDC, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectClipRgn(hDC, nullptr);
}

void DrawButton(const DRAWITEMSTRUCT* pItem)
{
    HDC hDC = pItem->hDC;
    RECT rc = pItem->rcItem;
    HGDIOBJ hOld = SelectObject(hDC, GetStockObject(BLACK_BRUSH));
    Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
    FrameRect(hDC, &rc, g.hShadow);
    const char* pszCaption = g.aszCaption[pItem->CtlID - kFirstId];
    RECT rcText = rc;
    DrawTextA(hDC, pszCaption, -1, &rcText, DT_CENTER | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    int nTop = (rc.bottom - rc.top - (rcText.bottom - rcText.top)) / 2;
    int nShift = pItem->itemState & ODS_SELECTED ? 1 : 0;
    rcText = rc;
    rcText.top = nTop;
    OffsetRect(&rcText, nShift, nShift);
    SetTextColor(hDC, pItem->itemState == ODS_FOCUS ? g.crFocus : RGB(255, 255, 255));
    SetBkMode(hDC, TRANSPARENT);
    DrawTextA(hDC, pszCaption, -1, &rcText, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(hDC, hOld);
}

// A click starts the product's Setup line, or else opens its Open entry.
void Launch(int nProduct)
{
    char szLine[kCaptionBytes];
    const char* pszSection = g.aszSection[nProduct];
    if (GetPrivateProfileStringA(pszSection, "Setup", "", szLine, sizeof szLine, g.szInfo)) {
        WinExec(szLine, SW_SHOWNORMAL);
        return;
    }
    if (!GetPrivateProfileStringA(pszSection, "Open", "", szLine, sizeof szLine, g.szInfo))
        return;
    typedef HINSTANCE(WINAPI * PFN_OPEN)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    HMODULE hShell = LoadLibraryA("SHELL32.DLL");
    auto pfnOpen = reinterpret_cast<PFN_OPEN>(
        reinterpret_cast<void*>(hShell ? GetProcAddress(hShell, "ShellExecuteA") : nullptr));
    if (pfnOpen)
        pfnOpen(g.hWnd, "open", szLine, nullptr, nullptr, SW_SHOWNORMAL);
}

LRESULT CALLBACK FloorWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(wParam));
        return TRUE;
    case WM_DRAWITEM:
        DrawButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) >= kFirstId
            && LOWORD(wParam) < kFirstId + g.nProducts)
            Launch(LOWORD(wParam) - kFirstId);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// Tab and Shift+Tab walk the buttons and the window; the mouse gives the
// focus to what it is over, not while a button is held down.
bool Steer(const MSG& msg)
{
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB) {
        HWND hFocus = GetFocus();
        int nPlace = kProducts;           // the window itself
        for (int i = 0; i < kProducts; ++i)
            if (hFocus && hFocus == g.ahButton[i])
                nPlace = i;
        int nStep = GetKeyState(VK_SHIFT) < 0 ? kProducts : 1;
        do
            nPlace = (nPlace + nStep) % (kProducts + 1);
        while (nPlace < kProducts && !g.ahButton[nPlace]);
        SetFocus(nPlace < kProducts ? g.ahButton[nPlace] : g.hWnd);
        return true;
    }
    if (msg.message == WM_MOUSEMOVE && GetActiveWindow() == g.hWnd
        && (msg.hwnd == g.hWnd || !(msg.wParam & MK_LBUTTON)))
        SetFocus(msg.hwnd);
    return false;
}

int Run()
{
    if (!ReadInfo())
        return 1;
    HINSTANCE hInstance = GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FloorWndProc;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "BehaviourFloor";
    if (!RegisterClassA(&wc))
        return 1;
    g.hShadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));

    // The new-look frame, 639 x 439 inside, centred on the work area.
    int cx = GetSystemMetrics(SM_CXBORDER) + 4;
    int cy = 2 * GetSystemMetrics(SM_CYBORDER) + 8;
    cx = 2 * cx + 639;
    cy = GetSystemMetrics(SM_CYCAPTION) + cy + 439;
    RECT rcArea;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0);
    g.hWnd = CreateWindowExA(WS_EX_CLIENTEDGE, "BehaviourFloor", g.szTitle,
                             WS_POPUP | WS_CAPTION | WS_SYSMENU,
                             (rcArea.left + rcArea.right) / 2 - cx / 2,
                             (rcArea.top + rcArea.bottom) / 2 - cy / 2, cx, cy, nullptr, nullptr,
                             hInstance, nullptr);
    if (!g.hWnd)
        return 1;

    // The launcher's column: 197 wide at the right edge, rows of 440 / n,
    // the last one ending at 438.
    RECT rcClient;
    GetClientRect(g.hWnd, &rcClient);
    int nStep = 440 / g.nProducts;
    for (int i = 0; i < g.nProducts; ++i) {
        if (!g.aszCaption[i][0])
            continue;                     // the launcher leaves the place empty too
        int nBottom = i == g.nProducts - 1 ? 438 : nStep * (i + 1);
        g.ahButton[i] = CreateWindowExA(0, "BUTTON", g.aszCaption[i],
                                        BS_OWNERDRAW | WS_CHILD | WS_VISIBLE, rcClient.right - 198,
                                        nStep * i, 197, nBottom - nStep * i, g.hWnd,
                                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kFirstId + i)),
                                        hInstance, nullptr);
    }
    HICON hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(kIconId));
    SendMessageA(g.hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
    SendMessageA(g.hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
    ShowWindow(g.hWnd, SW_SHOWNORMAL);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (Steer(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

}  // namespace

extern "C" void FloorEntry()
{
    ExitProcess(static_cast<UINT>(Run()));
}
