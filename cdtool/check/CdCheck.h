// portico-cd check: finds the information file of each launcher on a CD
// folder as the launcher finds it, works out what each display gets with the
// launcher's own decision code, and reports what will go wrong.
#pragma once
#include <string>
#include <vector>
#include "cdtool/shell/Findings.h"

struct LauncherPlan;

struct CheckOptions
{
    unsigned nCodePage = 1252;            // the users' ANSI code page
    bool bCodePageNamed = false;          // the author named it: text valid in it is clean
    const char* pszLanguage = nullptr;    // or the language of the variants read, whose code page it is
};

enum class CheckResult
{
    Checked,                              // findings (if any) are in *pFindings
    NoFolder,                             // the folder does not exist or is no folder: misuse
};

// Checks the CD folder. *pPlans gets one object per launcher: what each
// display shows and what each click does.
CheckResult CheckCd(const std::string& strFolder, const CheckOptions& options, CFindings* pFindings,
                    std::vector<LauncherPlan>* pPlans, std::string* pstrMisuse);
