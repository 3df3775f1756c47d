// CWinApp: entry, message loop and exit.
#include "classlib/WinApp.h"
#include "classlib/EntryRules.h"
#include "classlib/Wnd.h"

// Holds the one application pointer and takes the process from entry to exit code. The constructor
// registers the object, so it must exist before RunWinApp fills in its fields and calls
// InitInstance and Run. Run then pumps messages, offering each to the bound windows before normal
// dispatch.
static CWinApp* s_pApp;

CWinApp* GetApp()
{
    return s_pApp;
}

const char* StepCharNextA(const char* p)
{
    return ::CharNextA(p);
}

// The main window's end is the application's end.
static void EndWithMainWindow(CWnd* pWnd)
{
    if (s_pApp && s_pApp->m_pMainWnd == pWnd) {
        ::PostQuitMessage(0);
        s_pApp->m_pMainWnd = nullptr;
    }
}

CWinApp::CWinApp()
    : m_hInstance(nullptr), m_lpCmdLine(""), m_nCmdShow(SW_SHOWDEFAULT), m_pMainWnd(nullptr),
      m_crDlgBk(0), m_crDlgText(0), m_msgQueued()
{
    s_pApp = this;
    CWnd::s_pfnWindowGone = EndWithMainWindow;
}

CWinApp::~CWinApp()
{
    if (s_pApp == this)
        s_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // GetMessage leaves WM_QUIT in m_msgQueued; the member starts zeroed, so a failed InitInstance
    // with no message read gives 0.
    return static_cast<int>(m_msgQueued.wParam);
}

void CWinApp::SetDialogBkColor(COLORREF crBk, COLORREF crText)
{
    m_brDlgBk.DeleteObject();
    m_brDlgBk.CreateSolidBrush(crBk);
    m_crDlgBk = crBk;
    m_crDlgText = crText;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::ObjectOf(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        // Stops after the first window without WS_CHILD, since GetParent would go on from a pop-up
        // to its owner.
        if (!(::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return FALSE;
}

int CWinApp::Run()
{
    if (!m_pMainWnd)
        ::PostQuitMessage(0);
    // Ends on WM_QUIT (0) and also on an error (-1).
    while (::GetMessageA(&m_msgQueued, nullptr, 0, 0) > 0) {
        if (PreTranslateMessage(&m_msgQueued))
            continue;
        ::TranslateMessage(&m_msgQueued);
        ::DispatchMessageA(&m_msgQueued);
    }
    return ExitInstance();
}

int RunWinApp(HINSTANCE hInstance)
{
    CWinApp* pApp = GetApp();
    if (!pApp)
        return 0;
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = SkipProgramName(::GetCommandLineA(), StepCharNextA);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    ::GetStartupInfoA(&si);
    pApp->m_nCmdShow = ChooseShowCommand((si.dwFlags & STARTF_USESHOWWINDOW) != 0, si.wShowWindow);
    if (!pApp->InitInstance())
        return pApp->ExitInstance();
    return pApp->Run();
}
