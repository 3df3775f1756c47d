// Device-context wrappers.
#include "classlib/DC.h"
#include "classlib/Wnd.h"

// Forwards each drawing call to the matching system function on m_hDC, and hands back its result
// where there is one. Only the memory and client contexts free what they hold: their constructors
// obtain the handle and their destructors give it up the matching way.
HPALETTE CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    return SelectPalette(pPalette ? static_cast<HPALETTE>(*pPalette) : nullptr, bForceBackground);
}

HPALETTE CDC::SelectPalette(HPALETTE hPalette, BOOL bForceBackground)
{
    return ::SelectPalette(m_hDC, hPalette, bForceBackground);
}

UINT CDC::RealizePalette()
{
    return ::RealizePalette(m_hDC);
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    return ::SelectObject(m_hDC, hObject);
}

int CDC::GetClipBox(LPRECT pRect) const
{
    return ::GetClipBox(m_hDC, pRect);
}

int CDC::ExcludeClipRect(LPCRECT p)
{
    return ::ExcludeClipRect(m_hDC, p->left, p->top, p->right, p->bottom);
}

int CDC::SelectClipRgn(HRGN hRgn)
{
    // A null region removes the clipping region altogether.
    return ::SelectClipRgn(m_hDC, hRgn);
}

void CDC::FillRect(LPCRECT pRect, CBrush* pBrush)
{
    ::FillRect(m_hDC, pRect, *pBrush);
}

void CDC::FrameRect(LPCRECT pRect, CBrush* pBrush)
{
    ::FrameRect(m_hDC, pRect, *pBrush);
}

BOOL CDC::Rectangle(LPCRECT p)
{
    return ::Rectangle(m_hDC, p->left, p->top, p->right, p->bottom);
}

BOOL CDC::BitBlt(int x, int y, int cx, int cy, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // A null source suits raster operations that read none, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, cx, cy, pSrcDC ? pSrcDC->Hdc() : nullptr, xSrc, ySrc, dwRop);
}

COLORREF CDC::SetTextColor(COLORREF cr)
{
    return ::SetTextColor(m_hDC, cr);
}

int CDC::SetBkMode(int nMode)
{
    return ::SetBkMode(m_hDC, nMode);
}

int CDC::DrawText(LPCSTR psz, int nCount, LPRECT pRect, UINT nFormat)
{
    return ::DrawTextA(m_hDC, psz, nCount, pRect, nFormat);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRICA pMetrics) const
{
    return ::GetTextMetricsA(m_hDC, pMetrics);
}

CMemoryDC::CMemoryDC(CDC* pCompatible)
    : CDC(::CreateCompatibleDC(pCompatible ? pCompatible->Hdc() : nullptr))
{
}

CMemoryDC::~CMemoryDC()
{
    // Null when creation failed, so there is nothing to delete.
    if (m_hDC)
        ::DeleteDC(m_hDC);
}

CClientDC::CClientDC(HWND hWnd) : CDC(::GetDC(hWnd)), m_hWnd(hWnd)
{
}

// With no window, GetDC(nullptr) lends the context of the whole screen.
CClientDC::CClientDC(CWnd* pWnd) : CClientDC(pWnd ? pWnd->m_hWnd : nullptr)
{
}

CClientDC::~CClientDC()
{
    // ReleaseDC needs the window that GetDC was given, hence the stored m_hWnd.
    if (m_hDC)
        ::ReleaseDC(m_hWnd, m_hDC);
}
