// CLaunchApp::LaunchProduct: the platform's side of starting a product.
#include "app/Launch.h"
#include <windows.h>
#include <shellapi.h>
#include "app/LaunchApp.h"
#include "classlib/Dialog.h"
#include "dialogs/ErrorReport.h"

// The calls' context is the application object.
static CLaunchApp& AppOf(void* pContext)
{
    return *static_cast<CLaunchApp*>(pContext);
}

static unsigned WinExecCall(void*, const char* pszCommand, int nShow)
{
    return ::WinExec(pszCommand, static_cast<UINT>(nShow));
}

static uint32_t LastErrorCall(void*)
{
    return ::GetLastError();
}

// Appends a folder and a separator to a search list being built.
static char* AppendFolder(char* p, const char* pszFolder)
{
    size_t n = ::lstrlenA(pszFolder);
    if (!n)
        return p;
    ::CopyMemory(p, pszFolder, n);
    p[n] = ';';
    return p + n + 1;
}

// Finds a program where the process start looks for it, in its documented
// order: the launcher's own folder, the current folder, the system folder,
// the 16-bit system folder, the Windows folder, then PATH; ".exe" is added
// to a name without an extension. Only used on Vista and later, where the
// elevation fallback can happen.
static bool FindProgramCall(void*, const char* pszName, char* pszPath, size_t cbPath)
{
    char szOwn[MAX_PATH];
    char szCurrent[MAX_PATH];
    char szSystem[MAX_PATH];
    char szWindows[MAX_PATH];
    char szSystem16[MAX_PATH + 8];
    DWORD nOwn = ::GetModuleFileNameA(nullptr, szOwn, MAX_PATH);
    if (nOwn == 0 || nOwn >= MAX_PATH)
        szOwn[0] = '\0';
    char* pszSlash = nullptr;
    for (char* p = szOwn; *p; p = ::CharNextA(p))
        if (*p == '\\')
            pszSlash = p;
    if (pszSlash)
        *pszSlash = '\0';
    DWORD n = ::GetCurrentDirectoryA(MAX_PATH, szCurrent);
    if (n == 0 || n >= MAX_PATH)
        szCurrent[0] = '\0';
    n = ::GetSystemDirectoryA(szSystem, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        szSystem[0] = '\0';
    n = ::GetWindowsDirectoryA(szWindows, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        szWindows[0] = '\0';
    szSystem16[0] = '\0';
    if (szWindows[0])
        ::wsprintfA(szSystem16, "%s\\system", szWindows);

    DWORD nEnv = ::GetEnvironmentVariableA("PATH", nullptr, 0);
    size_t cbList = 5 * (MAX_PATH + 9) + nEnv + 1;
    char* pszList = new char[cbList];
    if (!pszList)
        return false;
    char* p = pszList;
    p = AppendFolder(p, szOwn);
    p = AppendFolder(p, szCurrent);
    p = AppendFolder(p, szSystem);
    p = AppendFolder(p, szSystem16);
    p = AppendFolder(p, szWindows);
    *p = '\0';
    if (nEnv && ::GetEnvironmentVariableA("PATH", p, nEnv) >= nEnv)
        *p = '\0';                        // PATH changed in between: go without it

    DWORD nFound = ::SearchPathA(pszList, pszName, ".exe", static_cast<DWORD>(cbPath), pszPath, nullptr);
    delete[] pszList;
    return nFound > 0 && nFound < cbPath;
}

// The desktop shell is loaded on the first click that needs it, not at start:
// it brings further DLLs along, which would slow every start for a launch
// that most often runs a program directly. ShellExecuteExA is missing on
// systems before version 4, and only systems that ask for elevation need it.
static FARPROC ShellFunction(const char* pszName)
{
    HMODULE hShell = ::LoadLibraryA("SHELL32.DLL");   // stays loaded until the end
    return hShell ? ::GetProcAddress(hShell, pszName) : nullptr;
}

static bool ShellStartCall(void* pContext, const char* pszProgram, const char* pszParameters, int nShow)
{
    SHELLEXECUTEINFOA sei;
    ::ZeroMemory(&sei, sizeof sei);
    sei.cbSize = sizeof sei;
    // No message of the shell's own: the launcher reports the failure. Wait
    // for the start to be done, since the launcher closes right after.
    sei.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_FLAG_DDEWAIT;
    CWnd* pMain = AppOf(pContext).m_pMainWnd;
    sei.hwnd = pMain ? pMain->m_hWnd : nullptr;
    sei.lpFile = pszProgram;
    sei.lpParameters = *pszParameters ? pszParameters : nullptr;
    sei.nShow = nShow;
    typedef BOOL (WINAPI* PFN_SHELLEXECUTEEXA)(SHELLEXECUTEINFOA*);
    auto pfnShellExecuteEx = reinterpret_cast<PFN_SHELLEXECUTEEXA>(ShellFunction("ShellExecuteExA"));
    return pfnShellExecuteEx && pfnShellExecuteEx(&sei) != FALSE;
}

static void ShellOpenCall(void*, const char* pszFile, const char* pszFolder)
{
    typedef HINSTANCE (WINAPI* PFN_SHELLEXECUTEA)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    auto pfnShellExecute = reinterpret_cast<PFN_SHELLEXECUTEA>(ShellFunction("ShellExecuteA"));
    if (pfnShellExecute)
        pfnShellExecute(nullptr, nullptr, pszFile, nullptr, pszFolder, SW_SHOW);
}

static void ReportErrorCall(void* pContext, unsigned nIdMessage)
{
    ReportError(AppOf(pContext).MessageOwner(), nIdMessage);
}

// Once a setup program runs the launcher is done: the dialog face ends its
// modal run, the bitmap face destroys its window (which posts the quit).
static void CloseLauncherCall(void* pContext)
{
    CLaunchApp& app = AppOf(pContext);
    CWnd* pMain = app.m_pMainWnd;
    if (!pMain)
        return;
    if (app.m_bDialogFace) {
        static_cast<CDialog*>(pMain)->EndDialog(IDOK);
        app.m_pMainWnd = nullptr;
    } else {
        pMain->DestroyWindow();
    }
}

static const LaunchCalls s_calls = {
    &theApp, WinExecCall, LastErrorCall, FindProgramCall,
    ShellStartCall, ShellOpenCall, ReportErrorCall, CloseLauncherCall,
};

const LaunchCalls& PlatformLaunchCalls()
{
    return s_calls;
}

void CLaunchApp::LaunchProduct(int nProduct)
{
    LaunchFacts facts = { m_szInfoFile, m_lpCmdLine, StepCharNextA, kMaxProcessCommand };
    RunProductLaunch(nProduct, facts, Settings(), s_calls);
}
