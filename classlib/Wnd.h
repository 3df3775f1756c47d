// CWnd: a window object bound to one window handle. Messages go through the
// class's message table chain; a window made by us is bound to its object at
// WM_NCCREATE, a system control is subclassed after it is created. At
// WM_NCDESTROY, the last message, the object lets go of the handle and gets
// OnWindowGone, where frame windows delete themselves.
#pragma once
#include <windows.h>
#include "classlib/MsgTable.h"
#include "classlib/Types.h"

class CDC;

class CWnd : public CMsgTarget
{
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The object of a window made or subclassed by us, else none.
    static CWnd* ObjectOf(HWND hWnd);

    BOOL CreateEx(DWORD dwExStyle, LPCSTR pszClass, LPCSTR pszTitle, DWORD dwStyle,
                  const RECT& rc, HWND hParent, HMENU hMenuOrId);
    BOOL DestroyWindow();

    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);

    // Thin wrappers the launcher uses.
    void GetClientRect(LPRECT pRect) const { ::GetClientRect(m_hWnd, pRect); }
    void GetWindowRect(LPRECT pRect) const { ::GetWindowRect(m_hWnd, pRect); }
    int  GetWindowText(LPSTR psz, int nMax) const { return ::GetWindowTextA(m_hWnd, psz, nMax); }
    void SetWindowText(LPCSTR psz) { ::SetWindowTextA(m_hWnd, psz); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    void MoveWindow(LPCRECT p, BOOL bRepaint = TRUE)
        { ::MoveWindow(m_hWnd, p->left, p->top, p->right - p->left, p->bottom - p->top, bRepaint); }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    void InvalidateRect(LPCRECT pRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, pRect, bErase); }
    LRESULT SendMessage(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0)
        { return ::SendMessageA(m_hWnd, nMsg, wParam, lParam); }
    HICON SetIcon(HICON hIcon, BOOL bBigIcon)
        { return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL,
                                                     reinterpret_cast<LPARAM>(hIcon))); }
    HWND GetDlgItem(int nId) const { return ::GetDlgItem(m_hWnd, nId); }

    // Centres over the owner when it is visible, else over the work area (the
    // whole screen where the system has no work area), and keeps the window
    // inside the work area.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    // Where CenterWindow puts a window of that size, over hCenter (a visible
    // window, or nullptr for the work area).
    static POINT CenteredPlace(HWND hCenter, int cx, int cy);

    HWND m_hWnd;

protected:
    // Default processing of the message being handled.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);

    // A child's notification reflected to it (owner-draw); TRUE when handled.
    virtual BOOL OnReflectedMsg(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual void OnWindowGone() {}

    BOOL DispatchToTable(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    void Attach(HWND hWnd);               // binds the object to the window
    void Unbind();
    BOOL SubclassControl(HWND hWnd);
    void OnFinalDestroy();

    // Default handlers, reached from derived handlers that call their base.
    int  OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnPaletteChanged(CWnd*) { Default(); }
    BOOL OnQueryNewPalette() { return static_cast<BOOL>(Default()); }
    void OnMouseMove(UINT, CPoint) { Default(); }

    WNDPROC m_pfnBaseProc;                   // the procedure under ours
    CWnd*   m_pNextBound;                    // the next object bound to a window

    friend LRESULT CALLBACK ObjectWndProc(HWND, UINT, WPARAM, LPARAM);
    friend INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);

public:
    // Told of each window whose object lets go of it at WM_NCDESTROY: the
    // application object sets it, to end with its main window.
    static void (*s_pfnWindowGone)(CWnd* pWnd);
};

// The table entries of window messages, each with its handler's exact
// signature; CallHandler in Wnd.cpp cracks their arguments.
#define ON_WM_CREATE()            MSG_ENTRY(WM_CREATE, Sig_i_CS, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_ERASEBKGND()        MSG_ENTRY(WM_ERASEBKGND, Sig_b_DC, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_PALETTECHANGED()    MSG_ENTRY(WM_PALETTECHANGED, Sig_v_W, void (CWnd::*)(CWnd*), OnPaletteChanged)
#define ON_WM_QUERYNEWPALETTE()   MSG_ENTRY(WM_QUERYNEWPALETTE, Sig_b_v, BOOL (CWnd::*)(), OnQueryNewPalette)
#define ON_WM_MOUSEMOVE()         MSG_ENTRY(WM_MOUSEMOVE, Sig_v_UP, void (CWnd::*)(UINT, CPoint), OnMouseMove)
// Any message, its wParam and lParam handed over as they came: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn)       MSG_ENTRY(msg, Sig_l_WL, LRESULT (CWnd::*)(WPARAM, LPARAM), fn)


LRESULT CALLBACK ObjectWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// The message being handled, for Default(): saved and restored around each
// dispatch, so nested messages do not disturb it.
struct CurrentMsg
{
    HWND hWnd;
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
};
extern CurrentMsg g_msgInHand;
