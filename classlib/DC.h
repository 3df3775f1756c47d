// Device contexts. CDC holds the drawing calls; which type a context has
// says who frees it: CDCHandle borrows one (the context of a draw request or
// an erase message, freed by whoever lent it), CMemoryDC owns a memory
// context (DeleteDC), CClientDC a window's context (ReleaseDC). CSelectObject
// and CSelectPalette put back what was selected before when they go.
// There is no paint context (BeginPaint/EndPaint): nothing here answers
// WM_PAINT. The backdrop draws in WM_ERASEBKGND and the buttons in
// WM_DRAWITEM, on the contexts those messages lend, and the default window
// procedure validates what WM_PAINT asks for.
#pragma once
#include <windows.h>
#include "classlib/GdiObject.h"

class CWnd;

class CDC
{
public:
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC  Hdc() const { return m_hDC; }

    // Returns the palette selected before, or none on failure.
    HPALETTE SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    HPALETTE SelectPalette(HPALETTE hPalette, BOOL bForceBackground);
    UINT     RealizePalette();
    HGDIOBJ  SelectObject(HGDIOBJ hObject);

    int  GetClipBox(LPRECT pRect) const;
    int  ExcludeClipRect(LPCRECT pRect);
    int  SelectClipRgn(HRGN hRgn);
    void FillRect(LPCRECT pRect, CBrush* pBrush);
    void FrameRect(LPCRECT pRect, CBrush* pBrush);
    BOOL Rectangle(LPCRECT pRect);
    BOOL BitBlt(int x, int y, int cx, int cy, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    COLORREF SetTextColor(COLORREF cr);
    int  SetBkMode(int nMode);
    int  DrawText(LPCSTR psz, int nCount, LPRECT pRect, UINT nFormat);
    BOOL GetTextMetrics(LPTEXTMETRICA pMetrics) const;

protected:
    explicit CDC(HDC hDC) : m_hDC(hDC) {}
    ~CDC() = default;                     // each derived type frees its context, or not

    HDC m_hDC;
};

// A context lent for the length of one message.
class CDCHandle : public CDC
{
public:
    explicit CDCHandle(HDC hDC) : CDC(hDC) {}   // not owned
};

// A memory context compatible with another (none: with the screen).
class CMemoryDC : public CDC
{
public:
    explicit CMemoryDC(CDC* pCompatible);
    ~CMemoryDC();
};

class CClientDC : public CDC
{
public:
    explicit CClientDC(HWND hWnd);
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC();
private:
    HWND m_hWnd;                          // not owned
};

// Selects an object for one scope and selects the old one back afterwards.
// Declare the object before the guard, so the guard goes first.
class CSelectObject
{
public:
    CSelectObject(CDC* pDC, HGDIOBJ hObject) : m_pDC(pDC), m_hOld(pDC->SelectObject(hObject)) {}
    ~CSelectObject() { if (m_hOld) m_pDC->SelectObject(m_hOld); }
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;
    BOOL Selected() const { return m_hOld != nullptr; }
private:
    CDC*    m_pDC;
    HGDIOBJ m_hOld;                       // not owned
};

// Selects a palette (foreground unless asked otherwise) for one scope.
class CSelectPalette
{
public:
    CSelectPalette(CDC* pDC, CPalette* pPalette, BOOL bForceBackground = FALSE)
        : m_pDC(pDC), m_hOld(pDC->SelectPalette(pPalette, bForceBackground)) {}
    ~CSelectPalette() { if (m_hOld) m_pDC->SelectPalette(m_hOld, FALSE); }
    CSelectPalette(const CSelectPalette&) = delete;
    CSelectPalette& operator=(const CSelectPalette&) = delete;
    BOOL Selected() const { return m_hOld != nullptr; }
private:
    CDC*     m_pDC;
    HPALETTE m_hOld;                      // not owned
};
