// Product launch: which start a product gets, the command, and the outcome.
#include "model/LaunchFlow.h"
#include <string.h>
#include "model/InfoFile.h"
#include "model/LauncherKeys.h"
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

void PlanProductLaunch(int nProduct, const char* pszInfoFile, CharStepper step,
                       const SettingsSource& settings, LaunchPlan* pPlan)
{
    pPlan->action = LaunchAction::Nothing;
    pPlan->szSection[0] = '\0';
    pPlan->szValue[0] = '\0';
    pPlan->nShow = kShowNormal;
    pPlan->szFolder[0] = '\0';
    if (!ReadProductSection(settings, nProduct, pPlan->szSection))
        return;
    const char* pszSection = pPlan->szSection;

    if (ReadText(settings, pszSection, kKeySetup, pPlan->szValue)) {
        char szMinimize[256] = "";
        ReadText(settings, pszSection, kKeyMinimize, szMinimize);
        pPlan->nShow = settings.pfnSameNoCase(szMinimize, "YES") ? kShowMinimized : kShowNormal;
        pPlan->action = LaunchAction::StartSetup;
        return;
    }

    if (!ReadText(settings, pszSection, kKeyOpen, pPlan->szValue)) {
        pPlan->action = LaunchAction::ReportNoStart;
        return;
    }
    // The document opens in the information file's folder.
    CopyFolderOf(pszInfoFile, step, pPlan->szFolder);
    pPlan->action = LaunchAction::OpenFile;
}

void CarryOutLaunch(const LaunchPlan& plan, const LaunchFacts& facts, const LaunchCalls& calls)
{
    switch (plan.action) {
    case LaunchAction::Nothing:
        break;
    case LaunchAction::ReportNoStart:
        calls.pfnReportError(calls.pContext, IDS_NO_START);
        break;
    case LaunchAction::StartSetup:
        StartSetup(plan.szValue, plan.nShow, facts, calls);
        break;
    case LaunchAction::OpenFile:
        // The shell's answer is not used and the launcher stays open.
        calls.pfnShellOpen(calls.pContext, plan.szValue, plan.szFolder);
        break;
    }
}

void RunProductLaunch(int nProduct, const LaunchFacts& facts, const SettingsSource& settings,
                      const LaunchCalls& calls)
{
    LaunchPlan plan;
    PlanProductLaunch(nProduct, facts.pszInfoFile, facts.step, settings, &plan);
    CarryOutLaunch(plan, facts, calls);
}
