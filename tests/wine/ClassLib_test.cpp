// The class library's wiring under Wine: message tables and their chain,
// self-deleting frames, the main window's quit, owner-draw reflection,
// pre-translation, and the modal dialog's owner rule and colours.
#include <gtest/gtest.h>
#include <vector>
#include "classlib/Button.h"
#include "classlib/DC.h"
#include "classlib/Dialog.h"
#include "classlib/FrameWnd.h"
#include "classlib/WinApp.h"
#include "res/resource.h"
#include "tests/MemorySurface.h"

namespace {

// The tests create windows through the class library, send or post messages to them, and then
// check what the handlers recorded. Handlers append to g_log in the order they run, and the
// CBaseFrame destructor counts in s_nDeleted, so both can be read after the frame itself is gone.
// Tests share these and the application's main window pointer, so the fixture resets them and
// empties the message queue before each test. Frames come from new and have no matching delete
// here: the end of the window deletes the object, so pWnd must not be used after that.
std::vector<std::string> g_log;

class CBaseFrame : public CFrameWnd
{
    DECLARE_MSG_TABLE()
public:
    static int s_nDeleted;
    ~CBaseFrame() override { ++s_nDeleted; }
    // Returned by OnCreate once the base class has accepted the window: 0 lets creation go on, -1
    // makes Windows give it up.
    int m_nCreateResult = 0;
protected:
    int OnCreate(LPCREATESTRUCT pcs)
    {
        g_log.push_back("base create");
        // A refusal by the base class wins over m_nCreateResult. The log entry is made first, so
        // even a refused creation leaves its trace.
        if (CFrameWnd::OnCreate(pcs) == -1)
            return -1;
        return m_nCreateResult;
    }
    void OnMouseMove(UINT nFlags, CPoint pt)
    {
        g_log.push_back("base move " + std::to_string(nFlags) + " " + std::to_string(pt.x) + "," +
                        std::to_string(pt.y));
    }
    void OnClick7() { g_log.push_back("base click 7"); }
};
int CBaseFrame::s_nDeleted = 0;

// The create and mouse-move entries take no handler name, so they rely on OnCreate and OnMouseMove
// keeping these names. Only the click entry names its handler.
BEGIN_MSG_TABLE(CBaseFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MOUSEMOVE()
    ON_BN_CLICKED(7, OnClick7)
END_MSG_TABLE()

// Names a click of its own and leaves everything else to the base table.
class CDerivedFrame : public CBaseFrame
{
    DECLARE_MSG_TABLE()
protected:
    void OnClick8() { g_log.push_back("derived click 8"); }
    void OnRange(UINT nId) { g_log.push_back("derived range " + std::to_string(nId)); }
};

BEGIN_MSG_TABLE(CDerivedFrame, CBaseFrame)
    ON_BN_CLICKED(8, OnClick8)
    ON_BN_CLICKED_RANGE(20, 22, OnRange)
END_MSG_TABLE()

class CDrawnButton : public CButton
{
public:
    // Paints nothing. The control id is taken from the request itself, so a test can tell that it
    // was meant for this button.
    void DrawItem(LPDRAWITEMSTRUCT p) override
    {
        m_nDraws++;
        m_nCtlId = p->CtlID;
    }
    int m_nDraws = 0;
    UINT m_nCtlId = 0;
};

const RECT kRect = { 10, 10, 310, 210 };

// Empties the thread's queue without waiting and tells whether a quit message was in it. The loop
// goes on after WM_QUIT, so nothing behind it is left for the next test.
BOOL PumpPending()
{
    MSG msg;
    BOOL bQuit = FALSE;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            bQuit = TRUE;
        ::DispatchMessageA(&msg);
    }
    return bQuit;
}

class ClassLib : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_log.clear();
        CBaseFrame::s_nDeleted = 0;
        // Cleared before pumping, so that no window still counts as the main one while leftover
        // messages are dispatched. A quit left in the queue could end a later Run early or be
        // taken for one posted by the next test.
        GetApp()->m_pMainWnd = nullptr;
        PumpPending();
    }
    void TearDown() override { GetApp()->m_pMainWnd = nullptr; }
};

TEST_F(ClassLib, TableChainReachesBaseHandlersAndCracksArguments)
{
    auto* pWnd = new CDerivedFrame;
    ASSERT_TRUE(pWnd->Create(nullptr, "chain", WS_POPUP | WS_CAPTION, kRect));
    HWND hWnd = pWnd->m_hWnd;
    ::SendMessageA(hWnd, WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(-5, 17));
    ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), 0);
    ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), 0);
    ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(8, BN_SETFOCUS), 0);   // other code: not a click
    ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(9, BN_CLICKED), 0);    // no entry
    for (WORD nId : { 19, 20, 22, 23 })                                 // the range's ends and past them
        ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
    ::SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(21, BN_SETFOCUS), 0);
    // MK_SHIFT is 4, hence "move 4". The x of -5 travels as the word 0xFFFB and comes back as -5
    // only if it is sign-extended; otherwise it would read 65531. Ids 9, 19 and 23 and the two
    // BN_SETFOCUS codes must add nothing.
    std::vector<std::string> expected = { "base create", "base move 4 -5,17", "base click 7",
                                          "derived click 8", "derived range 20", "derived range 22" };
    EXPECT_EQ(expected, g_log);
    EXPECT_EQ(pWnd, CWnd::ObjectOf(hWnd));
    ::DestroyWindow(hWnd);
}

TEST_F(ClassLib, MainWindowDeletesItselfAndPostsQuit)
{
    auto* pWnd = new CBaseFrame;
    ASSERT_TRUE(pWnd->Create(nullptr, "main", WS_POPUP | WS_CAPTION, kRect));
    // Copied now because the lookup below still needs the handle after DestroyWindow has deleted
    // the object.
    HWND hWnd = pWnd->m_hWnd;
    GetApp()->m_pMainWnd = pWnd;
    ::DestroyWindow(hWnd);
    EXPECT_EQ(1, CBaseFrame::s_nDeleted);
    EXPECT_EQ(nullptr, GetApp()->m_pMainWnd);
    EXPECT_EQ(nullptr, CWnd::ObjectOf(hWnd));
    EXPECT_TRUE(PumpPending()) << "no quit message after the main window went";
}

TEST_F(ClassLib, OtherWindowsEndWithoutQuit)
{
    auto* pWnd = new CBaseFrame;
    ASSERT_TRUE(pWnd->Create(nullptr, "other", WS_POPUP | WS_CAPTION, kRect));
    ::DestroyWindow(pWnd->m_hWnd);
    EXPECT_EQ(1, CBaseFrame::s_nDeleted);
    EXPECT_FALSE(PumpPending());
}

TEST_F(ClassLib, RefusedCreationFailsAndDeletesTheObject)
{
    auto* pWnd = new CBaseFrame;
    pWnd->m_nCreateResult = -1;
    // The -1 from OnCreate makes Windows destroy the half-made window, so the object is already
    // deleted when Create returns. Only the static counter may be read afterwards.
    EXPECT_FALSE(pWnd->Create(nullptr, "refused", WS_POPUP | WS_CAPTION, kRect));
    EXPECT_EQ(1, CBaseFrame::s_nDeleted);
}

TEST_F(ClassLib, WindowRefusedBeforeItsFirstMessageDeletesTheObject)
{
    auto* pWnd = new CBaseFrame;
    // With an unknown class no window ever exists, so no destroy message can trigger the deletion.
    // The failing Create has to bring it about by itself.
    EXPECT_FALSE(pWnd->Create("NoSuchWindowClass", "refused", WS_POPUP | WS_CAPTION, kRect));
    EXPECT_EQ(1, CBaseFrame::s_nDeleted);
    EXPECT_TRUE(g_log.empty()) << "the refused window got messages";
}

TEST_F(ClassLib, FrameGetsClientEdgeOnVersion4Systems)
{
    auto* pWnd = new CBaseFrame;
    ASSERT_TRUE(pWnd->Create(nullptr, "edge", WS_POPUP | WS_CAPTION, kRect));
    // The low byte of the low word is the major version: 0x0105 gives 5. The comparison works both
    // ways, so an older system must not have the edge.
    bool bVersion4 = LOBYTE(LOWORD(::GetVersion())) >= 4;
    LONG nExStyle = ::GetWindowLongA(pWnd->m_hWnd, GWL_EXSTYLE);
    EXPECT_EQ(bVersion4, (nExStyle & WS_EX_CLIENTEDGE) != 0);
    ::DestroyWindow(pWnd->m_hWnd);
}

TEST_F(ClassLib, OwnerDrawRequestReachesTheButton)
{
    auto* pWnd = new CBaseFrame;
    // The frame must be visible too: a hidden parent leaves the button without an area to repaint,
    // and UpdateWindow would then send no paint message.
    ASSERT_TRUE(pWnd->Create(nullptr, "draw", WS_POPUP | WS_CAPTION | WS_VISIBLE, kRect));
    CDrawnButton button;
    RECT rc = { 0, 0, 100, 40 };
    ASSERT_TRUE(button.Create("caption", BS_OWNERDRAW | WS_CHILD | WS_VISIBLE, rc, pWnd, 6003));
    ::UpdateWindow(button.m_hWnd);
    // A lower bound, since the system may ask for more than one drawing.
    EXPECT_GE(button.m_nDraws, 1);
    EXPECT_EQ(6003u, button.m_nCtlId);
    ::DestroyWindow(pWnd->m_hWnd);
    EXPECT_EQ(nullptr, button.m_hWnd) << "the button should let go of its destroyed control";
}

HWND g_hTabTarget;

// Notes where a Tab key-down was offered to it before dispatch.
class CTabFrame : public CBaseFrame
{
public:
    // TRUE marks the Tab as handled, so it should not be dispatched. The handle kept is the one
    // the message was addressed to, here the child button and not the frame.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB) {
            g_hTabTarget = pMsg->hwnd;
            return TRUE;
        }
        return CBaseFrame::PreTranslateMessage(pMsg);
    }
};

// Timers repeat, so this one is stopped at its first tick. The close is posted and is handled
// after this callback has returned.
void CALLBACK CloseOnTimer(HWND hWnd, UINT, UINT_PTR nId, DWORD)
{
    ::KillTimer(hWnd, nId);
    ::PostMessageA(hWnd, WM_CLOSE, 0, 0);
}

TEST_F(ClassLib, RunOffersKeysToParentsAndEndsWithTheMainWindow)
{
    auto* pWnd = new CTabFrame;
    ASSERT_TRUE(pWnd->Create(nullptr, "run", WS_POPUP | WS_CAPTION, kRect));
    CDrawnButton button;
    RECT rc = { 0, 0, 100, 40 };
    ASSERT_TRUE(button.Create("b", BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE, rc, pWnd, 6001));
    HWND hButton = button.m_hWnd;
    GetApp()->m_pMainWnd = pWnd;
    g_hTabTarget = nullptr;
    ::PostMessageA(hButton, WM_KEYDOWN, VK_TAB, 0);
    ::SetTimer(pWnd->m_hWnd, 1, 50, CloseOnTimer);
    // The Tab is already queued, and posted messages are retrieved before timer ticks, so the
    // frame sees the key before the close. Without the timer nothing would end the loop.
    EXPECT_EQ(0, GetApp()->Run());
    EXPECT_EQ(hButton, g_hTabTarget) << "the frame was not offered its child's key";
    EXPECT_EQ(1, CBaseFrame::s_nDeleted);
    EXPECT_EQ(nullptr, GetApp()->m_pMainWnd);
}

TEST_F(ClassLib, RunWithoutMainWindowEndsAtOnce)
{
    // The queue is empty and no window exists to end a loop, so Run must return without waiting
    // for a message.
    EXPECT_EQ(0, GetApp()->Run());
}

// Records what the dialog manager gave it, then ends itself.
class CProbeDlg : public CDialog
{
public:
    CProbeDlg(CWnd* pParent) : CDialog(IDD_MESSAGE, pParent) {}
    HWND m_hOwner = nullptr;
    BOOL m_bOwnerEnabled = TRUE;
    COLORREF m_crBrush = CLR_INVALID;
protected:
    // Owner and brush are read here because the dialog window is gone once DoModal returns. The
    // cancel is posted, not sent, so it takes effect only after initialisation is complete.
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_hOwner = ::GetWindow(m_hWnd, GW_OWNER);
        // Without an owner the value stays TRUE, so FALSE can only mean an owner that was
        // disabled.
        m_bOwnerEnabled = m_hOwner ? ::IsWindowEnabled(m_hOwner) : TRUE;
        HDC hDC = ::GetDC(m_hWnd);
        auto hBrush = reinterpret_cast<HBRUSH>(
            ::SendMessageA(m_hWnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hDC),
                           reinterpret_cast<LPARAM>(m_hWnd)));
        LOGBRUSH lb;
        if (hBrush && ::GetObjectA(hBrush, sizeof lb, &lb))
            m_crBrush = lb.lbColor;
        ::ReleaseDC(m_hWnd, hDC);
        ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    }
};

TEST_F(ClassLib, ModalDialogOwnerRule)
{
    GetApp()->SetDialogBkColor();
    auto* pMain = new CBaseFrame;
    ASSERT_TRUE(pMain->Create(nullptr, "main", WS_POPUP | WS_CAPTION | WS_VISIBLE, kRect));
    auto* pOther = new CBaseFrame;
    ASSERT_TRUE(pOther->Create(nullptr, "other", WS_POPUP | WS_CAPTION | WS_VISIBLE, kRect));

    {   // no parent and no main window: no owner
        CProbeDlg dlg(nullptr);
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ(nullptr, dlg.m_hOwner);
        EXPECT_EQ(RGB(192, 192, 192), dlg.m_crBrush);
    }
    {   // no parent: the main window, disabled while the dialog runs
        GetApp()->m_pMainWnd = pMain;
        CProbeDlg dlg(nullptr);
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ(pMain->m_hWnd, dlg.m_hOwner);
        EXPECT_FALSE(dlg.m_bOwnerEnabled);
        EXPECT_TRUE(::IsWindowEnabled(pMain->m_hWnd)) << "owner not enabled again";
    }
    {   // a given parent wins over the main window
        // pMain is still the application's main window here, so finding pOther as owner shows
        // which of the two is preferred.
        CProbeDlg dlg(pOther);
        EXPECT_EQ(IDCANCEL, dlg.DoModal());
        EXPECT_EQ(pOther->m_hWnd, dlg.m_hOwner);
        EXPECT_FALSE(dlg.m_bOwnerEnabled);
    }
    // Cleared first, so that destroying pMain does not count as the end of the main window and
    // leave a quit message behind.
    GetApp()->m_pMainWnd = nullptr;
    ::DestroyWindow(pMain->m_hWnd);
    ::DestroyWindow(pOther->m_hWnd);
}

// A dialog whose erase-background handler leaves the work to the default
// processing: the dialog manager must still do it, filling the background
// with the dialog's brush.
class CDefaultEraseDlg : public CDialog
{
    DECLARE_MSG_TABLE()
public:
    CDefaultEraseDlg() : CDialog(IDD_MESSAGE) {}
    // Starts at -1, neither TRUE nor FALSE, so a message that was never sent cannot pass for an
    // answer.
    LRESULT m_lErased = -1;
    int m_nHandled = 0;                   // erasures of the surface that reached the handler
    HDC m_hSurface = nullptr;
    DWORD m_dwMarker = 0x123456;
    std::vector<DWORD> m_pixels;
protected:
    BOOL OnInitDialog() override
    {
        MemorySurface surface(8, 8);
        if (surface.Ok()) {
            std::fill(surface.Bits(), surface.Bits() + 64, m_dwMarker);
            // Set before the message is sent, because OnEraseBkgnd compares against it to leave
            // out erasures of the screen.
            m_hSurface = surface.Dc();
            m_lErased = ::SendMessageA(m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(surface.Dc()), 0);
            ::GdiFlush();
            // Copied after the flush, which completes pending drawing, and before the surface goes
            // out of scope.
            m_pixels.assign(surface.Bits(), surface.Bits() + 64);
        }
        ::PostMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    }
    BOOL OnEraseBkgnd(CDC* pDC)
    {
        m_nHandled += pDC->Hdc() == m_hSurface;
        return CDialog::OnEraseBkgnd(pDC);
    }
};

BEGIN_MSG_TABLE(CDefaultEraseDlg, CDialog)
    ON_WM_ERASEBKGND()                    // BOOL OnEraseBkgnd(CDC*)
END_MSG_TABLE()

TEST_F(ClassLib, DialogHandlerCallingDefaultLeavesTheMessageToTheDialogManager)
{
    GetApp()->SetDialogBkColor();
    CDefaultEraseDlg dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    // Exactly one: if the default processing sent the message through the table again, the count
    // would be higher.
    EXPECT_EQ(1, dlg.m_nHandled);
    EXPECT_EQ(TRUE, dlg.m_lErased) << "the dialog manager's erase result";
    ASSERT_EQ(64u, dlg.m_pixels.size());
    int nMarked = 0;
    // Counts every pixel that is not the grey, not just those still holding the marker. 192 is
    // 0xC0, and with three equal channels the order of red and blue does not matter.
    for (DWORD v : dlg.m_pixels)
        nMarked += v != 0xC0C0C0;
    EXPECT_EQ(0, nMarked) << "pixels not painted in the dialog's grey; the first is 0x" << std::hex
                          << dlg.m_pixels[0];
}

}  // namespace
