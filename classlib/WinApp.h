// CWinApp: the one application object. The entry fills in the instance, the
// command line and the show command, calls InitInstance and then Run, whose
// result is the process exit code.
#pragma once
#include <windows.h>
#include "classlib/GdiObject.h"

class CWnd;

class CWinApp
{
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    // Runs the message loop; without a main window it ends at once.
    int  Run();
    // The exit code: that of the quit message.
    int  ExitInstance();

    // Every dialog from now on paints its background and static texts in
    // these colours.
    void SetDialogBkColor(COLORREF crBk = RGB(192, 192, 192), COLORREF crText = RGB(0, 0, 0));

    HINSTANCE m_hInstance;
    LPCSTR    m_lpCmdLine;                // the launcher's own command line
    int       m_nCmdShow;
    CWnd*     m_pMainWnd;                 // not owned

    CBrush    m_brDlgBk;                  // none until SetDialogBkColor
    COLORREF  m_crDlgBk;
    COLORREF  m_crDlgText;

protected:
    // Offers a queued message to the windows it passes through, from the
    // target up to its top-level window; TRUE when one of them took it.
    BOOL PreTranslateMessage(MSG* pMsg);

    MSG m_msgQueued;
};

CWinApp* GetApp();

// The process entry's work, given the instance handle.
int RunWinApp(HINSTANCE hInstance);

// CharNextA as a plain stepper over ANSI text of the system code page.
const char* StepCharNextA(const char* p);
