// portico-cd check: the CD folder, its launchers and autorun.inf.
#include "cdtool/CdCheck.h"
#include <algorithm>
#include <filesystem>
#include <map>
#include "app/CommandLine.h"
#include "app/ProfileFile.h"
#include "cdtool/CdFolder.h"
#include "cdtool/CheckFacts.h"
#include "cdtool/DiscTree.h"
#include "cdtool/InfoCheck.h"
#include "res/resource.h"

using nlohmann::json;

namespace {

// The launchers of the folder: the program autorun.inf opens, each program
// that is the launcher by its bytes, each program with an information file
// of its name beside it.
class CCdCheck
{
public:
    CCdCheck(const CCdFolder& folder, const CheckOptions& options, CFindings* pFindings)
        : m_folder(folder), m_options(options), m_findings(*pFindings)
    {
    }
    void Run(json* pPlans);

private:
    std::string CheckAutorun();
    bool IsLauncher(const std::string& strStored);
    void CheckLauncher(const std::string& strExe, json* pPlans);

    const CCdFolder& m_folder;
    const CheckOptions& m_options;
    CFindings& m_findings;
    std::map<std::string, bool> m_launcherBytes;
};

bool CCdCheck::IsLauncher(const std::string& strStored)
{
    auto it = m_launcherBytes.find(strStored);
    if (it != m_launcherBytes.end())
        return it->second;
    std::error_code ec;
    uintmax_t cb = std::filesystem::file_size(std::filesystem::u8path(m_folder.Path(strStored)), ec);
    bool bLauncher = false;
    if (!ec && cb <= kMaxLauncherBytes) {
        std::vector<uint8_t> data;
        std::string strError;
        bLauncher = ReadWholeFile(m_folder.Path(strStored), &data, &strError, kMaxLauncherBytes) && IsLauncherExe(data);
    }
    return m_launcherBytes[strStored] = bLauncher;
}

// Returns the stored name of the program autorun.inf opens, when it is on the CD.
std::string CCdCheck::CheckAutorun()
{
    std::string strStored;
    bool bFolder = false;
    std::string strTopShown = m_folder.Shown("autorun.inf");
    if (!m_folder.Find("autorun.inf", &strStored, &bFolder) || bFolder) {
        std::string strFirst;
        for (const CdEntry& entry : m_folder.Top())
            if (!entry.bFolder && EndsWithNoCase(entry.strName, ".exe") && IsLauncher(entry.strName)) {
                strFirst = entry.strName;
                break;
            }
        m_findings.Add(strTopShown, 0, 0, Severity::Warning,
                       "no autorun.inf: Windows will not offer the launcher when the CD is inserted",
                       "add autorun.inf with the lines [autorun] and open=" + (strFirst.empty() ? std::string("SETUP.EXE") : strFirst));
        return std::string();
    }
    std::string strShown = m_folder.Shown(strStored);
    std::vector<uint8_t> data;
    std::string strError;
    if (!ReadWholeFile(m_folder.Path(strStored), &data, &strError)) {
        m_findings.Add(strShown, 0, 0, Severity::Error, "cannot read autorun.inf: " + strError);
        return std::string();
    }
    CProfileFile autorun;
    autorun.Parse(data.data(), data.size(), Utf8MarkRule::AsWindows);
    char sz[256];
    autorun.ReadString("autorun", "open", sz, 255);
    const ProfileKey* pKey = autorun.FindKey("autorun", "open");
    if (!sz[0]) {
        m_findings.Add(strShown, pKey ? pKey->nLine : 0, 0, Severity::Warning,
                       "autorun.inf opens no program: it has no open= in [autorun]",
                       "add the lines [autorun] and open=SETUP.EXE");
        return std::string();
    }
    uint32_t nLine = pKey->nLine;
    uint32_t nColumn = pKey->value.nOffset - pKey->nLineStart + 1;
    ProgramSearch search = { &m_folder, std::string(), std::string() };
    ProgramSplit split;
    if (!SplitProgram(sz, FindProgramOnCd, &search, &split) || !split.bFound) {
        m_findings.Add(strShown, nLine, nColumn, Severity::Error,
                       "autorun.inf opens " + Quote(split.szProgram) + ", which is not on the CD",
                       "name the launcher there");
        return std::string();
    }
    std::string strInfo;
    bool bInfoFolder = false;
    bool bHasInfo = m_folder.Find(InfoFileNameOf(search.strFound), &strInfo, &bInfoFolder);
    if (!IsLauncher(search.strFound) && !bHasInfo) {
        m_findings.Add(strShown, nLine, nColumn, Severity::Warning,
                       "autorun.inf opens " + Quote(sz) + ", which is another program than the launcher",
                       "name the launcher there, if the CD should offer it");
        return std::string();
    }
    return search.strFound;
}

void CCdCheck::CheckLauncher(const std::string& strExe, json* pPlans)
{
    std::string strInfoName = InfoFileNameOf(strExe);
    std::string strInfo;
    bool bFolder = false;
    json plan;
    plan["launcher"] = m_folder.Shown(strExe);
    if (!m_folder.Find(strInfoName, &strInfo, &bFolder)) {
        m_findings.Add(m_folder.Shown(strExe), 0, 0, Severity::Error,
                       "no information file " + NameOf(strInfoName) + " beside the launcher: it shows " + Report(IDS_NO_INFO_FILE),
                       "add " + NameOf(strInfoName) + " beside it");
    } else if (bFolder) {
        m_findings.Add(m_folder.Shown(strInfo), 0, 0, Severity::Error,
                       "the information file is a folder, not a file: the launcher shows " + Report(IDS_NO_INFO_FILE),
                       "put the file " + NameOf(strInfoName) + " in its place");
    } else {
        if (CheckInfoFile(m_folder, strExe, strInfo, m_options, &m_findings, &plan)) {
            pPlans->push_back(plan);
            return;
        }
    }
    ShowOnEveryDisplay(IDS_NO_INFO_FILE, &plan);
    pPlans->push_back(plan);
}

void CCdCheck::Run(json* pPlans)
{
    std::vector<std::string> launchers;
    auto add = [&](const std::string& strExe) {
        if (std::find(launchers.begin(), launchers.end(), strExe) == launchers.end())
            launchers.push_back(strExe);
    };
    std::string strAutorun = CheckAutorun();
    if (!strAutorun.empty())
        add(strAutorun);
    for (const CdEntry& entry : m_folder.Top()) {
        if (entry.bFolder || !EndsWithNoCase(entry.strName, ".exe"))
            continue;
        std::string strInfo;
        bool bFolder = false;
        if (IsLauncher(entry.strName) || m_folder.Find(InfoFileNameOf(entry.strName), &strInfo, &bFolder))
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
            m_findings.Add(m_folder.Shown(entry.strName), 0, 0, Severity::Warning,
                           "no launcher beside this information file", "copy portico.exe beside it as " + strExe);
            json plan;
            CheckInfoFile(m_folder, strExe, entry.strName, m_options, &m_findings, &plan);
            pPlans->push_back(plan);
        }
        if (!bAny)
            m_findings.Add(m_folder.Shown(""), 0, 0, Severity::Error,
                           "no launcher and no .CD information file in this folder",
                           "copy portico.exe into it as SETUP.EXE, with SETUP.CD beside it");
        return;
    }
    for (const std::string& strExe : launchers)
        CheckLauncher(strExe, pPlans);
    // An information file whose launcher is missing is read by nobody.
    for (const CdEntry& entry : m_folder.Top()) {
        if (entry.bFolder || !EndsWithNoCase(entry.strName, ".cd"))
            continue;
        bool bRead = std::any_of(launchers.begin(), launchers.end(), [&](const std::string& strExe) {
            return UpperAscii(InfoFileNameOf(strExe)) == UpperAscii(entry.strName);
        });
        if (!bRead)
            m_findings.Add(m_folder.Shown(entry.strName), 0, 0, Severity::Warning,
                           "no launcher reads this information file: none of its name is beside it",
                           "copy portico.exe beside it as " + entry.strName.substr(0, entry.strName.size() - 3) + ".EXE");
    }
}
}  // namespace

CheckResult CheckCd(const std::string& strFolder, const CheckOptions& options, CFindings* pFindings,
                    json* pPlans, std::string* pstrMisuse)
{
    *pPlans = json::array();
    std::error_code ec;
    std::filesystem::path path = std::filesystem::u8path(strFolder);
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
    if (!folder.Open(strFolder, &strError)) {
        pFindings->Add(strFolder, 0, 0, Severity::Error, "cannot read the folder: " + strError);
        return CheckResult::Checked;
    }
    CCdCheck check(folder, options, pFindings);
    check.Run(pPlans);
    CheckDiscTree(folder, *pPlans, pFindings);
    return CheckResult::Checked;
}

