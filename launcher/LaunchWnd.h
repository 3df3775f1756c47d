// CLaunchWnd: the bitmap face's main window. Over the backdrop window's
// image it lays out one product button per product in a column at the right
// edge, walks the focus over them with Tab and the mouse, and launches the
// product whose button is clicked.
#pragma once
#include "launcher/BitmapFace.h"
#include "launcher/BitmapWnd.h"
#include "launcher/FocusRing.h"
#include "res/Products.h"

class CLaunchWnd : public CBitmapWnd
{
    DECLARE_MSG_TABLE()
public:
    // The window keeps a copy of the settings, read before it is made; its
    // title is set by its creation. The calls' report tells of a Count above six.
    CLaunchWnd(const BitmapFaceSettings& settings, const FaceCalls& calls);
    // The frame's Create, with the window made centred on the work area (it
    // has no owner) instead of at rc's corner: moving it there once made
    // costs a round of messages at start-up. rc gives the size.
    BOOL Create(LPCSTR pszClass, LPCSTR pszTitle, DWORD dwStyle, const RECT& rc,
                HWND hParent = nullptr, DWORD dwExStyle = 0);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Where the system tells the DPI of the monitor the window is on (Windows
    // 10 1607 and later) and that is not the screen's, or the frame did not
    // fit the client area at a DPI other than 96: sizes the window for it and
    // lays it out again.
    void MatchMonitorDpi();
    int Dpi() const { return m_nDpi; }

protected:
    ~CLaunchWnd() override;               // deleted by the frame after WM_NCDESTROY

    int  OnCreate(LPCREATESTRUCT pcs);
    void OnMouseMove(UINT nFlags, CPoint pt);
    void OnProduct(UINT nId);          // a product button's click
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);

private:
    void CreateButtons();
    // The picture made for the DPI, loaded when it is another than shown.
    void ShowPicture();
    // The caption font for the DPI: none at the screen's own.
    void MakeCaptionFont();
    // Everything laid out, the picture and the font chosen again for nDpi,
    // after the window is moved to rc.
    void ApplyDpi(int nDpi);
    void MoveForDpi(const RECT& rc, int nDpi);

    BitmapFaceSettings m_settings;
    FaceCalls m_calls;
    CWnd* m_pTabStops[kRingSize];         // 0-5 owned product buttons or null; 6 is this window
    int m_nDpi;
    int m_nPicture;                       // the picture shown (Bitmap, 150, 200); -1 none yet
    CFont m_fontCaption;
};
