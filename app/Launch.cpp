// The platform's side of starting a product: the process start, the
// program search and the shell (see Launch.h).
#include "app/Launch.h"
#include <windows.h>
#include <shellapi.h>
#include "medium/MediumNames.h"
#include "medium/MediumWin.h"
#include "classlib/WinApp.h"
#include "classlib/Wnd.h"

unsigned PlatformWinExec(void*, const char* pszCommand, int nShow)
{
    return ::WinExec(pszCommand, static_cast<UINT>(nShow));
}

uint32_t PlatformLastError(void*)
{
    return ::GetLastError();
}

// Ends a folder that a call wrote at p (n bytes, 0 or MAX_PATH and more when
// it wrote none) with the list's separator.
static char* EndFolder(char* p, DWORD n)
{
    if (n == 0 || n >= MAX_PATH)
        return p;
    p[n] = ';';
    return p + n + 1;
}

// Finds a program where the process start looks for it, in its documented
// order: the launcher's own folder, the current folder, the system folder,
// the 16-bit system folder, the Windows folder, then PATH; ".exe" is added
// to a name without an extension. The first place goes through the lookup
// of names on the medium, which the checker walks too; the search then
// repeats it, so a miss there changes nothing. Only used on Vista and later,
// where the elevation fallback can happen.
bool PlatformFindProgram(void*, const char* pszName, char* pszPath, size_t cbPath)
{
    char szOwn[MAX_PATH];
    char szName[MAX_PATH];
    bool bOwn = GetLauncherFolder(szOwn);
    if (bOwn && ProgramSearchName(pszName, szName, sizeof szName) && FindOnMedium(szName, szOwn, pszPath, cbPath))
        return true;
    char szWindows[MAX_PATH];
    DWORD nWindows = ::GetWindowsDirectoryA(szWindows, MAX_PATH);

    DWORD nEnv = ::GetEnvironmentVariableA("PATH", nullptr, 0);
    char* pszList = new char[5 * (MAX_PATH + 9) + nEnv + 1];
    if (!pszList)
        return false;
    char* p = EndFolder(pszList, bOwn ? ::wsprintfA(pszList, "%s", szOwn) : 0);
    p = EndFolder(p, ::GetCurrentDirectoryA(MAX_PATH, p));
    p = EndFolder(p, ::GetSystemDirectoryA(p, MAX_PATH));
    if (nWindows && nWindows < MAX_PATH) {
        p += ::wsprintfA(p, "%s\\system;%s;", szWindows, szWindows);
    }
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

bool PlatformShellStart(void* pContext, const char* pszProgram, const char* pszParameters, int nShow)
{
    SHELLEXECUTEINFOA sei;
    ::ZeroMemory(&sei, sizeof sei);
    sei.cbSize = sizeof sei;
    // No message of the shell's own: the launcher reports the failure. Wait
    // for the start to be done, since the launcher closes right after.
    sei.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_FLAG_DDEWAIT;
    CWnd* pMain = static_cast<CWinApp*>(pContext)->m_pMainWnd;
    sei.hwnd = pMain ? pMain->m_hWnd : nullptr;
    sei.lpFile = pszProgram;
    sei.lpParameters = *pszParameters ? pszParameters : nullptr;
    sei.nShow = nShow;
    typedef BOOL (WINAPI* PFN_SHELLEXECUTEEXA)(SHELLEXECUTEINFOA*);
    auto pfnShellExecuteEx = reinterpret_cast<PFN_SHELLEXECUTEEXA>(ShellFunction("ShellExecuteExA"));
    return pfnShellExecuteEx && pfnShellExecuteEx(&sei) != FALSE;
}

void PlatformShellOpen(void*, const char* pszFile, const char* pszFolder)
{
    typedef HINSTANCE (WINAPI* PFN_SHELLEXECUTEA)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT);
    auto pfnShellExecute = reinterpret_cast<PFN_SHELLEXECUTEA>(ShellFunction("ShellExecuteA"));
    if (pfnShellExecute)
        pfnShellExecute(nullptr, nullptr, pszFile, nullptr, pszFolder, SW_SHOW);
}
