// CWnd: binding objects to window handles and dispatching through tables.
#include "classlib/Wnd.h"
#include <windowsx.h>
#include "classlib/DC.h"

CurrentMsg g_msgInHand;
void (*CWnd::s_pfnWindowGone)(CWnd* pWnd);

// The objects bound to a window, newest first: a handful at most (the
// launcher window and its buttons, or a dialog and a message box). Walking
// them costs nothing next to a window property, which the window system
// looks up by name on every message.
static CWnd* s_pFirstBound;

CWnd::CWnd() : m_hWnd(nullptr), m_pfnBaseProc(nullptr), m_pNextBound(nullptr) {}

// Inside this destructor virtual calls resolve to CWnd, so the WM_NCDESTROY sent by DestroyWindow
// reaches the empty OnWindowGone and a self-deleting class is not deleted a second time.
CWnd::~CWnd()
{
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
    Unbind();
}

CWnd* CWnd::ObjectOf(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    for (CWnd* p = s_pFirstBound; p; p = p->m_pNextBound)
        if (p->m_hWnd == hWnd)
            return p;
    return nullptr;
}

void CWnd::Attach(HWND hWnd)
{
    // Leaving the list first keeps an object in it at most once; linking it twice could make the
    // list circular.
    Unbind();
    m_hWnd = hWnd;
    m_pNextBound = s_pFirstBound;
    s_pFirstBound = this;
}

void CWnd::Unbind()
{
    // pp points at the link that leads to the current object, so the head needs no special case.
    // An object that is not in the list is simply not found.
    for (CWnd** pp = &s_pFirstBound; *pp; pp = &(*pp)->m_pNextBound)
        if (*pp == this) {
            *pp = m_pNextBound;
            break;
        }
    m_pNextBound = nullptr;
}

BOOL CWnd::SubclassControl(HWND hWnd)
{
    if (!hWnd)
        return FALSE;
    // Bound before the procedure is swapped, so that the first message to reach ObjectWndProc
    // already finds its object.
    Attach(hWnd);
    m_pfnBaseProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ObjectWndProc)));
    return TRUE;
}

// The object whose window is being created, until WM_NCCREATE binds it.
static CWnd* s_pCreating;

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR pszClass, LPCSTR pszTitle, DWORD dwStyle,
                    const RECT& rc, HWND hParent, HMENU hMenuOrId)
{
    s_pCreating = this;
    HWND hWnd = ::CreateWindowExA(dwExStyle, pszClass, pszTitle, dwStyle, rc.left, rc.top,
                                  rc.right - rc.left, rc.bottom - rc.top, hParent, hMenuOrId,
                                  ::GetModuleHandleA(nullptr), this);
    // A window refused after WM_NCCREATE has already ended its object; one
    // refused before it ends it here, so that failure ends every object alike.
    if (!hWnd && s_pCreating == this) {
        s_pCreating = nullptr;
        OnWindowGone();
    }
    // Reads only the local handle: OnWindowGone may have deleted this object by now.
    return hWnd != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // A subclassed control keeps its system behaviour through the procedure it had before; our own
    // windows have none and use the platform's default.
    if (m_pfnBaseProc)
        return ::CallWindowProcA(m_pfnBaseProc, m_hWnd, nMsg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::Default()
{
    return DefWindowProc(g_msgInHand.nMsg, g_msgInHand.wParam, g_msgInHand.lParam);
}

BOOL CWnd::OnReflectedMsg(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!DispatchToTable(nMsg, wParam, lParam, &lResult))
        lResult = DefWindowProc(nMsg, wParam, lParam);
    return lResult;
}

// Calls the handler of one entry with the message cracked for it.
static LRESULT CallHandler(CWnd* pWnd, const MsgEntry& e, WPARAM wParam, LPARAM lParam)
{
    switch (e.nSig) {
    case Sig_i_CS:
        return (pWnd->*reinterpret_cast<int (CWnd::*)(LPCREATESTRUCT)>(e.pfn))(
            reinterpret_cast<LPCREATESTRUCT>(lParam));
    case Sig_b_DC: {
        CDCHandle dc(reinterpret_cast<HDC>(wParam));
        return (pWnd->*reinterpret_cast<BOOL (CWnd::*)(CDC*)>(e.pfn))(&dc);
    }
    case Sig_v_W: {
        HWND hOther = reinterpret_cast<HWND>(wParam);
        CWnd* pOther = CWnd::ObjectOf(hOther);
        CWnd wndTemp;                     // stands for a window that is not ours
        if (!pOther) {
            wndTemp.m_hWnd = hOther;
            pOther = &wndTemp;
        }
        (pWnd->*reinterpret_cast<void (CWnd::*)(CWnd*)>(e.pfn))(pOther);
        wndTemp.m_hWnd = nullptr;
        return 0;
    }
    case Sig_b_v:
        return (pWnd->*reinterpret_cast<BOOL (CWnd::*)()>(e.pfn))();
    case Sig_v_UP:
        (pWnd->*reinterpret_cast<void (CWnd::*)(UINT, CPoint)>(e.pfn))(
            static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case Sig_v_v:
        (pWnd->*e.pfn)();
        return 0;
    case Sig_v_u:
        (pWnd->*reinterpret_cast<void (CWnd::*)(UINT)>(e.pfn))(LOWORD(wParam));
        return 0;
    case Sig_l_WL:
        return (pWnd->*reinterpret_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(e.pfn))(wParam, lParam);
    case SigEnd:
        break;
    }
    return 0;
}

BOOL CWnd::DispatchToTable(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT nCode = HIWORD(wParam);
    UINT nId = LOWORD(wParam);
    // The most derived table comes first and the first match ends the search, so a derived entry
    // hides a base entry for the same message.
    for (const MsgTable* pTable = GetMessageMap(); pTable;
         pTable = pTable->pfnGetBase ? pTable->pfnGetBase() : nullptr) {
        for (const MsgEntry* e = pTable->pEntries; e->nSig != SigEnd; ++e) {
            if (e->nMessage != nMsg)
                continue;
            // A command must match the notification code and fall within the id range, both ends
            // included: an entry for ids 10 to 12 takes 12 but not 13.
            if (nMsg == WM_COMMAND && (e->nCode != nCode || nId < e->nId || nId > e->nLastId))
                continue;
            CurrentMsg saved = g_msgInHand;
            g_msgInHand = { m_hWnd, nMsg, wParam, lParam };
            *pResult = CallHandler(this, *e, wParam, lParam);
            g_msgInHand = saved;
            return TRUE;
        }
    }
    // Owner-draw requests go to the control that asked for them.
    if (nMsg == WM_DRAWITEM) {
        auto* pDraw = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        CWnd* pChild = ObjectOf(pDraw->hwndItem);
        if (pChild && pChild->OnReflectedMsg(nMsg, wParam, lParam, pResult))
            return TRUE;
    }
    return FALSE;
}

void CWnd::OnFinalDestroy()
{
    if (s_pfnWindowGone)
        s_pfnWindowGone(this);
    Unbind();
    m_hWnd = nullptr;
    OnWindowGone();
}

LRESULT CALLBACK ObjectWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::ObjectOf(hWnd);
    if (!pWnd && nMsg == WM_NCCREATE) {
        pWnd = static_cast<CWnd*>(reinterpret_cast<LPCREATESTRUCTA>(lParam)->lpCreateParams);
        if (pWnd) {
            pWnd->Attach(hWnd);
            if (s_pCreating == pWnd)
                s_pCreating = nullptr;
        }
    }
    // Messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO, find no object yet and
    // get default processing.
    if (!pWnd)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);

    CurrentMsg saved = g_msgInHand;
    g_msgInHand = { hWnd, nMsg, wParam, lParam };
    LRESULT lResult;
    if (nMsg == WM_NCDESTROY) {
        WNDPROC pfnSuper = pWnd->m_pfnBaseProc;
        lResult = pWnd->DefWindowProc(nMsg, wParam, lParam);
        if (pfnSuper)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSuper));
        // The object may be gone after this call, so the lines below use only locals and the
        // global.
        pWnd->OnFinalDestroy();
    } else {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    }
    g_msgInHand = saved;
    return lResult;
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    if (hCenter && (!::IsWindowVisible(hCenter) || ::IsIconic(hCenter)))
        hCenter = nullptr;
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    POINT pt = CenteredPlace(hCenter, rc.right - rc.left, rc.bottom - rc.top);
    ::SetWindowPos(m_hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT CWnd::CenteredPlace(HWND hCenter, int cx, int cy)
{
    // Systems before version 4 have no work area; the screen stands for it.
    RECT rcArea;
    if (!::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0))
        ::SetRect(&rcArea, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    RECT rcCenter = rcArea;
    if (hCenter)
        ::GetWindowRect(hCenter, &rcCenter);

    int x = (rcCenter.left + rcCenter.right) / 2 - cx / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - cy / 2;
    if (x + cx > rcArea.right)
        x = rcArea.right - cx;
    if (x < rcArea.left)
        x = rcArea.left;
    if (y + cy > rcArea.bottom)
        y = rcArea.bottom - cy;
    if (y < rcArea.top)
        y = rcArea.top;
    POINT pt = { x, y };
    return pt;
}
