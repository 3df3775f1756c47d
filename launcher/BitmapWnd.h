// CBitmapWnd: a top-level frame window that shows one bitmap at a fixed place
// over a black backdrop and keeps the bitmap's palette realised. All of its
// painting happens in the erase-background step.
#pragma once
#include "classlib/FrameWnd.h"
#include "classlib/GdiObject.h"

class CDib;

class CBitmapWnd : public CFrameWnd
{
    DECLARE_MSG_TABLE()
public:
    CBitmapWnd();

    // Where the image lies, in client coordinates.
    const RECT& ImageRect() const { return m_rcImage; }

protected:
    ~CBitmapWnd() override;               // deleted by the frame after WM_NCDESTROY

    // Loads the bitmap file and centres it in the client area as it is now,
    // at its own size; a file that does not load counts as a 640 x 480
    // image. Silent on every failure: FALSE tells the caller.
    BOOL LoadImageFile(LPCSTR pszFileName);
    // Centres the image in the client area as it is now, scaled by nDpi over
    // the DPI it was made for.
    void PlaceImage(int nDpi, int nImageDpi);

    int  OnCreate(LPCREATESTRUCT pcs);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnPaletteChanged(CWnd* pFocusWnd);
    BOOL OnQueryNewPalette();

private:
    // Realises the image's palette in the foreground; TRUE when that
    // remapped entries and a repaint was asked for.
    BOOL RealizeImagePalette();

    CDib*  m_pDib;                        // owned; none until the image is loaded
    CBrush m_brBackdrop;                  // black from creation on
    RECT   m_rcImage;
    SIZE   m_sizeImage;                   // the loaded image's own size
};
