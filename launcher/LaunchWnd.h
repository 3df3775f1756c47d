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

protected:
    ~CLaunchWnd() override;               // deleted by the frame after WM_NCDESTROY

    int  OnCreate(LPCREATESTRUCT pcs);
    void OnMouseMove(UINT nFlags, CPoint pt);
    void OnProduct(UINT nId);          // a product button's click

private:
    void CreateButtons();

    BitmapFaceSettings m_settings;
    FaceCalls m_calls;
    CWnd* m_pTabStops[kRingSize];         // 0-5 owned product buttons or null; 6 is this window
};
