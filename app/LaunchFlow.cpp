// Product launch: which start a product gets, the command, and the outcome.
#include "app/LaunchFlow.h"
#include <string.h>
#include "app/InfoFile.h"
#include "res/resource.h"

void CopyFolderOf(const char* pszPath, CharStepper step, char* pszFolder)
{
    const char* pszEnd = pszPath;
    for (const char* p = pszPath; *p; p = step(p)) {
        if (*p == '\\')
            pszEnd = p + 1;
    }
    size_t n = static_cast<size_t>(pszEnd - pszPath);
    memcpy(pszFolder, pszPath, n);
    pszFolder[n] = '\0';
}

bool StartSetupCommand(const char* pszCommand, int nShow, const LaunchCalls& calls)
{
    if (calls.pfnWinExec(calls.pContext, pszCommand, nShow) >= 32)
        return true;
    // Since Windows Vista a program whose manifest asks for administrator
    // rights cannot be started by WinExec; the shell can, after the consent
    // prompt. Every other failure stands.
    if (calls.pfnLastError(calls.pContext) != kErrorElevationRequired)
        return false;
    ProgramSplit split;
    if (!SplitProgram(pszCommand, calls.pfnFindProgram, calls.pContext, &split))
        return false;
    // A program that the search did not find goes to the shell as written:
    // the shell's own lookup may still find it, and else it fails and says so.
    return calls.pfnShellStart(calls.pContext, split.szProgram, split.pszParameters, nShow);
}

// The launcher closes only once the setup program runs: after a failure the
// user may click again.
static void StartSetup(const char* pszSetup, int nShow, const LaunchFacts& facts,
                       const LaunchCalls& calls)
{
    char* pszCommand = BuildSetupCommand(pszSetup, facts.pszCmdLine);
    bool bStarted = pszCommand && strlen(pszCommand) <= facts.nMaxCommand
        && StartSetupCommand(pszCommand, nShow, calls);
    delete[] pszCommand;
    if (!bStarted) {
        calls.pfnReportError(calls.pContext, IDS_START_FAILED);
        return;
    }
    calls.pfnCloseLauncher(calls.pContext);
}

void RunProductLaunch(int nProduct, const LaunchFacts& facts, const LaunchCalls& calls)
{
    char szKey[20];
    char szSection[256];
    char szCommand[256];
    FormatProductKey(szKey, nProduct);
    if (!calls.pfnReadSetting(calls.pContext, kProductsSection, szKey, szSection))
        return;

    if (calls.pfnReadSetting(calls.pContext, szSection, "Setup", szCommand)) {
        char szMinimize[256] = "";
        calls.pfnReadSetting(calls.pContext, szSection, "Minimize", szMinimize);
        int nShow = calls.pfnSameNoCase(szMinimize, "YES") ? kShowMinimized : kShowNormal;
        StartSetup(szCommand, nShow, facts, calls);
        return;
    }

    if (!calls.pfnReadSetting(calls.pContext, szSection, "Open", szCommand)) {
        calls.pfnReportError(calls.pContext, IDS_NO_START);
        return;
    }
    // The document opens in the information file's folder; the shell's
    // answer is not used and the launcher stays open.
    char szFolder[256];
    CopyFolderOf(facts.pszInfoFile, facts.step, szFolder);
    calls.pfnShellOpen(calls.pContext, szCommand, szFolder);
}
