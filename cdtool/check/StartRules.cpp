// The rules over what a click starts: the setup program or the document,
// found on the CD as the process start and the shell find them.
#include <algorithm>
#include "model/LauncherKeys.h"
#include "model/CommandLine.h"
#include "medium/MediumNames.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/InfoRules.h"
#include "res/resource.h"

namespace {

const char kRelative[] = "name it relative to the launcher's folder";

const Rule kNoStart = { RuleId::StartNeither,
                        "[{section}] has neither Setup nor Open: a click on product {n} shows {report}",
                        "add Setup=PROGRAM or Open=FILE" };
const Rule kSetupFullPath = { RuleId::StartSetupFullPath,
                              "the setup program {program} is named by a full path, which is not on this CD: the "
                              "CD's drive letter differs from one computer to the next",
                              kRelative };
const Rule kSetupSearched = { RuleId::StartSetupSearched,
                              "the setup program {program} is not on the CD: the launcher's search goes on to the "
                              "working, system and Windows folders and PATH, so this works only for a program every "
                              "system has",
                              "put it on the CD, or name it relative to the launcher's folder" };
const Rule kSetupMissing = { RuleId::StartSetupNotOnCd,
                             "the setup program {program} is not on the CD: a click on product {n} shows {report}",
                             "put it there, or correct the name (relative to the launcher's folder)" };
const Rule kSetupIsLauncher = { RuleId::StartSetupIsLauncher,
                                "the setup program {program} is {which}: a click on product {n} closes the launcher "
                                "and starts it again, so the product is never installed",
                                "name the product's own setup program in Setup=" };
const Rule kSetupCurrentFolder = { RuleId::StartSetupCurrentFolder,
                                  "the setup program {program} is looked for from the current folder, not from the "
                                  "launcher's: a launcher started from another folder than {folders} shows {report} "
                                  "on a click on product {n}",
                                  "{fix}" };
const Rule kBatchFile = { RuleId::StartBatchFile,
                          "the setup program {program} is a batch file: the launcher finds it in its own folder, "
                          "but the command interpreter then looks for it again from the current folder, so a "
                          "launcher started from another folder closes and nothing runs",
                          "name a program (.EXE) in Setup=" };
const Rule kShellOnly = { RuleId::StartNotAProgram,
                         "the setup program {program} is {kind}, which only the shell opens: the launcher starts "
                         "Setup= as a program, so a click on product {n} shows {report}",
                         "write Open={file} in place of Setup= (opened with its program)" };
const Rule kMinimize = { RuleId::StartMinimizeValue,
                         "Minimize={value} starts the setup program normally: only YES starts it minimised",
                         "write Minimize=YES or remove the line" };
const Rule kOpenUnread = { RuleId::StartOpenUnread,
                           "Open is never read: [{section}] has a Setup, which wins", "remove one of them" };
const Rule kOpenFullPath = { RuleId::StartOpenFullPath,
                             "the file {file} is named by a full path, which is not on this CD: the CD's drive "
                             "letter differs from one computer to the next",
                             kRelative };
const Rule kOpenMissing = { RuleId::StartOpenNotOnCd,
                            "the file {file} is not on the CD: a click on product {n} does nothing visible",
                            "put it there, or correct the name (relative to the launcher's folder)" };

// The program of a command as it is written, before any search.
std::string WrittenProgram(const char* pszCommand)
{
    ProgramSplit split;
    auto notFound = [](void*, const char*, char*, size_t) { return false; };
    SplitProgram(pszCommand, notFound, nullptr, &split);
    return split.szProgram;
}

// The fix for a program named from the current folder: the name that the
// launcher's folder gives the same program, where there is one.
std::string CurrentFolderFix(const InfoFileCheck& info, const std::string& strProgram)
{
    ProgramSearch search = { &info.folder, info.strBase, info.strBase, std::string() };
    char szPath[kMaxPathBytes];
    std::string strFrom = strProgram;
    while (strFrom.size() > 2 && strFrom[0] == '.' && (strFrom[1] == '\\' || strFrom[1] == '/'))
        strFrom.erase(0, 2);
    if (strFrom != strProgram && FindProgramOnCd(&search, strFrom.c_str(), szPath, sizeof szPath))
        return "write " + Quote(strFrom) + ": a name without \".\\\" is looked for in the launcher's folder first";
    return "name it relative to the launcher's folder";
}

void CheckSetup(InfoFileCheck& info, ClickShown& click)
{
    const LaunchPlan& plan = *click.pLaunch;
    const char* pszSection = plan.szSection;
    char* pszCommand = BuildSetupCommand(plan.szValue, "ARGUMENTS");
    click.strCommand = pszCommand ? pszCommand : "";
    delete[] pszCommand;
    click.strFolder = "the launcher's working folder (the CD's top folder when AutoPlay or Explorer start it)";
    const ProfileKey* pKey = info.Key(pszSection, kKeySetup);
    uint32_t nLine = pKey ? pKey->nLine : 0;
    uint32_t nColumn = pKey ? info.ValueColumn(*pKey) : 0;
    std::string strN = std::to_string(click.nProduct);
    // A name from the current folder is found from each folder the launcher
    // runs in; the plan shows the first that finds it.
    ProgramSplit split;
    ProgramSearch search = { &info.folder, info.strBase, std::string(), std::string() };
    std::string strFolders;
    bool bFound = false;
    for (const LauncherStart& start : info.starts) {
        ProgramSearch from = search;
        from.strCurrent = start.strFolder;
        ProgramSplit splitFrom;
        if (!SplitProgram(plan.szValue, FindProgramOnCd, &from, &splitFrom) || !splitFrom.bFound) {
            if (!bFound)
                split = splitFrom;
            continue;
        }
        if (!bFound) {
            split = splitFrom;
            search = from;
            bFound = true;
        }
        strFolders += (strFolders.empty() ? "" : " or ") + start.strWhere;
    }
    std::string strAsWritten = WrittenProgram(plan.szValue);
    if (bFound && SearchedNameBase(strAsWritten.c_str()) == NameBase::CurrentFolder) {
        info.Add(nLine, nColumn, kSetupCurrentFolder,
                 { { "program", Quote(strAsWritten) }, { "folders", strFolders }, { "n", strN },
                   { "report", Report(IDS_START_FAILED) }, { "fix", CurrentFolderFix(info, strAsWritten) } });
    }
    if (bFound) {
        click.strFound = info.folder.Shown(search.strFound);
        bool bItself = SameFileName(search.strFound, info.strExe);
        if (bItself || info.copies.Is(search.strFound))
            info.Add(nLine, nColumn, kSetupIsLauncher,
                     { { "program", Quote(split.szProgram) },
                       { "which", bItself ? "the launcher itself" : "a copy of the launcher" }, { "n", strN } });
    } else if (!ShellOnlyKind(split.szProgram)) {
        std::string strProgram = split.szProgram;
        const Rule& rule = IsFullPath(strProgram) ? kSetupFullPath
                           : strProgram.find_first_of("\\/") == std::string::npos ? kSetupSearched
                                                                                  : kSetupMissing;
        info.Add(nLine, nColumn, rule,
                 { { "program", Quote(strProgram) }, { "n", strN }, { "report", Report(IDS_START_FAILED) } });
        if (&rule == &kSetupMissing)
            click.nReport = IDS_START_FAILED;
    }
    if (const char* pszKind = ShellOnlyKind(split.szProgram)) {
        // Whether on the CD or not, the process start cannot run it; the
        // fix names the file as the author wrote it.
        std::string strWritten(plan.szValue, split.pszParameters ? split.pszParameters - plan.szValue : 0);
        strWritten.erase(strWritten.find_last_not_of(" \t") + 1);
        if (strWritten.size() >= 2 && strWritten.front() == '"' && strWritten.back() == '"')
            strWritten = strWritten.substr(1, strWritten.size() - 2);
        info.Add(nLine, nColumn, kShellOnly,
                 { { "program", Quote(split.szProgram) }, { "kind", pszKind }, { "n", strN },
                   { "report", Report(IDS_START_FAILED) }, { "file", Escape(strWritten) } });
        click.nReport = IDS_START_FAILED;
    }
    if (IsBatchFile(split.szProgram)) {
        info.Add(nLine, nColumn, kBatchFile, { { "program", Quote(split.szProgram) } });
        click.strCaveat = "only there: from another folder the command interpreter does not find " +
                          Quote(split.szProgram) + ", so the launcher closes and nothing runs";
    }
    std::string strMinimize = info.Read(pszSection, kKeyMinimize);
    if (!strMinimize.empty() && !info.profile.SameText(strMinimize.c_str(), "YES") &&
        !info.profile.SameText(strMinimize.c_str(), "NO")) {
        const ProfileKey* pMin = info.Key(pszSection, kKeyMinimize);
        info.Add(pMin->nLine, info.ValueColumn(*pMin), kMinimize, { { "value", Escape(strMinimize) } });
    }
    if (const ProfileKey* pOpen = info.Key(pszSection, kKeyOpen))
        info.Add(pOpen->nLine, info.NameColumn(*pOpen), kOpenUnread, { { "section", pszSection } });
}

void CheckOpen(InfoFileCheck& info, ClickShown& click)
{
    const LaunchPlan& plan = *click.pLaunch;
    click.strFolder = "the information file's folder, " +
                      std::string(info.strBase.empty() ? "the CD's top folder" : info.folder.Shown(info.strBase));
    std::string strFile = plan.szValue;
    if (IsUrl(strFile))
        return;
    const ProfileKey* pKey = info.Key(plan.szSection, kKeyOpen);
    uint32_t nLine = pKey ? pKey->nLine : 0;
    uint32_t nColumn = pKey ? info.ValueColumn(*pKey) : 0;
    if (IsFullPath(strFile)) {
        info.Add(nLine, nColumn, kOpenFullPath, { { "file", Quote(strFile) } });
        return;
    }
    std::string strStored;
    bool bFolder = false;
    std::string strRelative = info.strBase.empty() ? strFile : info.strBase + "/" + strFile;
    if (info.folder.Find(strRelative, &strStored, &bFolder)) {
        click.strFound = info.folder.Shown(strStored);
        return;
    }
    info.Add(nLine, nColumn, kOpenMissing, { { "file", Quote(strFile) }, { "n", std::to_string(click.nProduct) } });
}

}  // namespace

void CheckStart(InfoFileCheck& info, ClickShown* pClick)
{
    const LaunchPlan& plan = *pClick->pLaunch;
    switch (plan.action) {
    case LaunchAction::Nothing:
        return;
    case LaunchAction::ReportNoStart:
        // A missing section is reported at its ProductN.
        if (const ProfileSection* pSection = info.profile.FindSection(plan.szSection))
            info.Add(pSection->nLine, 2, kNoStart,
                     { { "section", plan.szSection }, { "n", std::to_string(pClick->nProduct) },
                       { "report", Report(IDS_NO_START) } });
        return;
    case LaunchAction::StartSetup:
        CheckSetup(info, *pClick);
        return;
    case LaunchAction::OpenFile:
        CheckOpen(info, *pClick);
        return;
    }
}
