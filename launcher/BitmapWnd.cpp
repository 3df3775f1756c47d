// CBitmapWnd: image placement, the backdrop paint and palette realisation.
#include "launcher/BitmapWnd.h"
#include "bitmap/Dib.h"
#include "classlib/DC.h"
#include "launcher/DpiScale.h"
#include "launcher/ImagePlace.h"

BEGIN_MSG_TABLE(CBitmapWnd, CFrameWnd)
    ON_WM_CREATE()                        // int OnCreate(LPCREATESTRUCT)
    ON_WM_ERASEBKGND()                    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_PALETTECHANGED()                // void OnPaletteChanged(CWnd*)
    ON_WM_QUERYNEWPALETTE()               // BOOL OnQueryNewPalette()
END_MSG_TABLE()

CBitmapWnd::CBitmapWnd() : m_pDib(nullptr)
{
    ::SetRect(&m_rcImage, 0, 0, 640, 480);
    m_sizeImage.cx = 640;
    m_sizeImage.cy = 480;
}

CBitmapWnd::~CBitmapWnd()
{
    delete m_pDib;
}

int CBitmapWnd::OnCreate(LPCREATESTRUCT pcs)
{
    if (CFrameWnd::OnCreate(pcs) == -1)
        return -1;
    // Without the brush the backdrop stays unpainted; not worth failing for.
    m_brBackdrop.CreateSolidBrush(RGB(0, 0, 0));
    return 0;
}

BOOL CBitmapWnd::LoadImageFile(LPCSTR pszFileName)
{
    m_sizeImage.cx = 640;
    m_sizeImage.cy = 480;
    if (!m_pDib) {
        m_pDib = new CDib;
        if (!m_pDib)
            return FALSE;
    }
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    BOOL bLoaded = m_pDib->LoadFile(pszFileName);
    if (bLoaded)
        m_pDib->GetSize(&m_sizeImage);
    PlaceImage(kBaseDpi, kBaseDpi);
    ::SetCursor(::LoadCursorA(nullptr, IDC_ARROW));
    return bLoaded;
}

void CBitmapWnd::PlaceImage(int nDpi, int nImageDpi)
{
    RECT rcClient;
    GetClientRect(&rcClient);
    m_rcImage = ToRECT(CenterImage(ToRect(rcClient), MulDivRound(m_sizeImage.cx, nDpi, nImageDpi),
                                   MulDivRound(m_sizeImage.cy, nDpi, nImageDpi)));
}

BOOL CBitmapWnd::OnEraseBkgnd(CDC* pDC)
{
    RECT rcClip;
    if (pDC->GetClipBox(&rcClip) == ERROR || ::IsRectEmpty(&rcClip))
        return TRUE;
    // An image that cannot be drawn (nothing loaded, no colour table, a
    // header the conversion refuses) fills the clip box with the button-face
    // colour instead; excluding the image rectangle keeps that colour there.
    if (m_pDib) {
        m_pDib->Draw(pDC, m_rcImage.left, m_rcImage.top, m_rcImage.right - m_rcImage.left,
                     m_rcImage.bottom - m_rcImage.top);
        pDC->ExcludeClipRect(&m_rcImage);
    }
    if (m_brBackdrop.Handle())
        pDC->FillRect(&rcClip, &m_brBackdrop);
    pDC->SelectClipRgn(nullptr);
    return TRUE;
}

BOOL CBitmapWnd::OnQueryNewPalette()
{
    return RealizeImagePalette();
}

void CBitmapWnd::OnPaletteChanged(CWnd* pFocusWnd)
{
    CFrameWnd::OnPaletteChanged(pFocusWnd);
    // Our own realisation changed the palette: answering it would loop.
    if (!pFocusWnd || pFocusWnd->m_hWnd != m_hWnd)
        RealizeImagePalette();
}

BOOL CBitmapWnd::RealizeImagePalette()
{
    CPalette* pPalette = m_pDib ? m_pDib->GetPalette() : nullptr;
    if (!pPalette)
        return FALSE;
    UINT nMapped;
    {
        CClientDC dc(this);
        if (!dc.Hdc())
            return FALSE;
        CSelectPalette palette(&dc, pPalette, FALSE);
        if (!palette.Selected())
            return FALSE;
        nMapped = dc.RealizePalette();
    }
    if (nMapped == 0 || nMapped == GDI_ERROR)
        return FALSE;
    InvalidateRect(nullptr, TRUE);
    return TRUE;
}
