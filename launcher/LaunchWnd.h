// CLaunchWnd: the bitmap face's main window. Over the backdrop window's
// image it lays out one product button per product in a column at the right
// edge, walks the focus over them with Tab and the mouse, and launches the
// product whose button is clicked.
#pragma once
#include "launcher/BitmapFace.h"
#include "launcher/BitmapWnd.h"
#include "launcher/FocusRing.h"
#include "res/Products.h"

// Shows a string-table message as an error and returns once it is dismissed.
using ErrorReporter = void (*)(UINT nIdMessage);

class CLaunchWnd : public CBitmapWnd
{
    DECLARE_MSG_TABLE()
public:
    // The window keeps a copy of the settings, read before it is made; its
    // title is set by its creation. pfnReport reports a Count above six.
    CLaunchWnd(const BitmapFaceSettings& settings, ProductLauncher pfnLaunch, ErrorReporter pfnReport);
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
    void OnProduct1();
    void OnProduct2();
    void OnProduct3();
    void OnProduct4();
    void OnProduct5();
    void OnProduct6();

private:
    void CreateButtons();

    BitmapFaceSettings m_settings;
    ProductLauncher m_pfnLaunch;
    ErrorReporter m_pfnReport;
    CWnd* m_pTabStops[kRingSize];         // 0-5 owned product buttons or null; 6 is this window
};
