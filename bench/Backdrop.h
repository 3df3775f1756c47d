// The yardsticks' picture: BACKDROP.BMP of the working folder, read whole in
// one call and drawn in one, centred over black as the launcher places its
// image. Win32 calls only, so the honest floor, which has no C runtime, uses
// it as the minimal window does.
#pragma once
#include <windows.h>

struct Backdrop
{
    const BITMAPINFO* pInfo;
    const BYTE* pBits;
};

inline bool ReadBackdrop(Backdrop* pBackdrop)
{
    HANDLE hFile = CreateFileA("BACKDROP.BMP", GENERIC_READ, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return false;
    DWORD cb = GetFileSize(hFile, nullptr);
    DWORD cbRead = 0;
    BYTE* pFile = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, cb));
    bool bRead = pFile && cb > sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)
                 && ReadFile(hFile, pFile, cb, &cbRead, nullptr) && cbRead == cb;
    CloseHandle(hFile);
    if (!bRead)
        return false;
    const auto* pHead = reinterpret_cast<const BITMAPFILEHEADER*>(pFile);
    if (pHead->bfType != 0x4D42 || pHead->bfOffBits >= cb)
        return false;
    pBackdrop->pInfo = reinterpret_cast<const BITMAPINFO*>(pFile + sizeof(BITMAPFILEHEADER));
    pBackdrop->pBits = pFile + pHead->bfOffBits;
    return true;
}

// The image centred in rcClient with division toward zero, black around it.
inline void DrawBackdrop(HDC hDC, const RECT& rcClient, const Backdrop& backdrop)
{
    int cx = backdrop.pInfo->bmiHeader.biWidth;
    int cy = backdrop.pInfo->bmiHeader.biHeight;
    int x = (rcClient.right - cx) / 2;
    int y = (rcClient.bottom - cy) / 2;
    SetDIBitsToDevice(hDC, x, y, cx, cy, 0, 0, 0, cy, backdrop.pBits, backdrop.pInfo,
                      DIB_RGB_COLORS);
    ExcludeClipRect(hDC, x, y, x + cx, y + cy);
    FillRect(hDC, &rcClient, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SelectClipRgn(hDC, nullptr);
}
