// portico-cd check: the CD folder, its launchers and autorun.inf.
#include "cdtool/check/CdCheck.h"
#include <algorithm>
#include <filesystem>
#include <map>
#include "model/CommandLine.h"
#include "platform/ProfileFile.h"
#include "cdtool/check/AutorunRules.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/CheckRules.h"
#include "cdtool/check/DiscCheck.h"
#include "cdtool/check/InfoCheck.h"
#include "cdtool/shell/NativePath.h"
#include "res/resource.h"

namespace {

const Rule kNoInfoFile = { RuleId::CdNoInfoFile,
                           "no information file {info} beside the launcher: it shows {report}", "add {info} beside it" };
const Rule kInfoIsFolder = { RuleId::CdInfoFileFolder,
                             "the information file is a folder, not a file: the launcher shows {report}",
                             "put the file {info} in its place" };
const Rule kNoLauncherBeside = { RuleId::CdNoLauncher,
                                 "no launcher beside this information file, and none on the CD: the CD cannot work",
                                 "copy portico.exe beside it as {exe}" };
const Rule kNothing = { RuleId::CdNothing, "no launcher and no .CD information file in this folder",
                        "copy portico.exe into it as SETUP.EXE, with SETUP.CD beside it" };
const Rule kUnread = { RuleId::CdInfoFileUnread,
                       "no launcher reads this information file: none of its name is beside it",
                       "copy portico.exe beside it as {exe}" };
const Rule kFolderUnreadable = { RuleId::CdFolderUnreadable, "cannot read the folder: {error}", nullptr };

// The launchers of the folder: the program autorun.inf opens, each program
// that is the launcher by its bytes, each program with an information file
// of its name beside it.
class CCdCheck
{
public:
    CCdCheck(const CCdFolder& folder, const CheckOptions& options, CFindings* pFindings)
        : m_folder(folder), m_options(options), m_findings(*pFindings), m_copies(folder)
    {
    }
    void Run(std::vector<LauncherPlan>* pPlans);

private:
    bool IsLauncher(const std::string& strStored) { return m_copies.Is(strStored); }
    void CheckLauncher(const std::string& strExe, bool bAutorun, std::vector<LauncherPlan>* pPlans);

    const CCdFolder& m_folder;
    const CheckOptions& m_options;
    CFindings& m_findings;
    CLauncherCopies m_copies;
};

void CCdCheck::CheckLauncher(const std::string& strExe, bool bAutorun, std::vector<LauncherPlan>* pPlans)
{
    std::string strInfoName = InfoFileNameOf(strExe);
    std::string strInfo;
    bool bFolder = false;
    LauncherPlan plan;
    plan.strLauncher = m_folder.Shown(strExe);
    if (!m_folder.FindInfoFile(strExe, &strInfo, &bFolder)) {
        AddFinding(m_findings, m_folder.Shown(strExe), 0, 0, kNoInfoFile,
                       { { "info", NameOf(strInfoName) }, { "report", Report(IDS_NO_INFO_FILE) } });
    } else if (bFolder) {
        AddFinding(m_findings, m_folder.Shown(strInfo), 0, 0, kInfoIsFolder,
                       { { "info", NameOf(strInfoName) }, { "report", Report(IDS_NO_INFO_FILE) } });
    } else {
        if (CheckInfoFile(m_folder, strExe, strInfo, m_options, bAutorun, m_copies, &m_findings, &plan)) {
            pPlans->push_back(plan);
            return;
        }
    }
    ShowNoInfoFile(&plan);
    pPlans->push_back(plan);
}

void CCdCheck::Run(std::vector<LauncherPlan>* pPlans)
{
    std::vector<std::string> launchers;
    auto add = [&](const std::string& strExe) {
        if (std::find(launchers.begin(), launchers.end(), strExe) == launchers.end())
            launchers.push_back(strExe);
    };
    std::string strAutorun = CheckAutorun(m_folder, m_copies, m_findings);
    if (!strAutorun.empty())
        add(strAutorun);
    for (const CdEntry& entry : m_folder.Top()) {
        if (entry.bFolder || !EndsWithNoCase(entry.strName, ".exe"))
            continue;
        std::string strInfo;
        bool bFolder = false;
        if (IsLauncher(entry.strName) || m_folder.FindInfoFile(entry.strName, &strInfo, &bFolder))
            add(entry.strName);
    }
    if (launchers.empty()) {
        // An author's folder before the launcher is copied in: each
        // information file is checked as its launcher would read it.
        bool bAny = false;
        for (const CdEntry& entry : m_folder.Top()) {
            if (entry.bFolder || !EndsWithNoCase(entry.strName, ".cd"))
                continue;
            bAny = true;
            std::string strExe = entry.strName.substr(0, entry.strName.size() - 3) + ".EXE";
            AddFinding(m_findings, m_folder.Shown(entry.strName), 0, 0, kNoLauncherBeside, { { "exe", strExe } });
            LauncherPlan plan;
            CheckInfoFile(m_folder, strExe, entry.strName, m_options, false, m_copies, &m_findings, &plan);
            pPlans->push_back(plan);
        }
        if (!bAny)
            AddFinding(m_findings, m_folder.Shown(""), 0, 0, kNothing);
        return;
    }
    for (const std::string& strExe : launchers)
        CheckLauncher(strExe, strExe == strAutorun, pPlans);
    // An information file whose launcher is missing is read by nobody.
    for (const CdEntry& entry : m_folder.Top()) {
        if (entry.bFolder || !EndsWithNoCase(entry.strName, ".cd"))
            continue;
        bool bRead = std::any_of(launchers.begin(), launchers.end(), [&](const std::string& strExe) {
            return SameFileName(InfoFileNameOf(strExe), entry.strName);
        });
        if (!bRead)
            AddFinding(m_findings, m_folder.Shown(entry.strName), 0, 0, kUnread,
                           { { "exe", entry.strName.substr(0, entry.strName.size() - 3) + ".EXE" } });
    }
}
}  // namespace

CheckResult CheckCd(const std::string& strFolder, const CheckOptions& options, CFindings* pFindings,
                    std::vector<LauncherPlan>* pPlans, std::string* pstrMisuse)
{
    pPlans->clear();
    std::error_code ec;
    std::filesystem::path path = NativePath(strFolder);
    if (!std::filesystem::exists(path, ec)) {
        *pstrMisuse = strFolder + ": no such folder";
        return CheckResult::NoFolder;
    }
    if (!std::filesystem::is_directory(path, ec)) {
        *pstrMisuse = strFolder + ": not a folder; give the CD's top folder";
        return CheckResult::NoFolder;
    }
    CCdFolder folder;
    std::string strError;
    if (!folder.Open(strFolder, &strError, options.nCodePage)) {
        AddFinding(*pFindings, strFolder, 0, 0, kFolderUnreadable, { { "error", strError } });
        return CheckResult::Checked;
    }
    CCdCheck check(folder, options, pFindings);
    check.Run(pPlans);
    CheckDiscTree(folder, *pPlans, pFindings);
    return CheckResult::Checked;
}

