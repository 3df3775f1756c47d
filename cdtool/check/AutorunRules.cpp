// The rules over autorun.inf: it is there, and opens the launcher.
#include "cdtool/check/AutorunRules.h"
#include <algorithm>
#include "model/CommandLine.h"
#include "platform/ProfileFile.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/CheckRules.h"
#include "cdtool/check/TextChecks.h"

namespace {

const Rule kMissing = { RuleId::AutorunMissing,
                        "no autorun.inf: Windows will not offer the launcher when the CD is inserted",
                        "add autorun.inf with the lines [autorun] and open={launcher}" };
const Rule kMisnamed = { RuleId::AutorunMisnamed,
                         "no autorun.inf, but {name}: Windows reads autorun.inf alone, so it will not offer the "
                         "launcher when the CD is inserted",
                         "did you mean autorun.inf? rename the file" };
const Rule kUnknownKey = { RuleId::AutorunUnknownKey,
                           "unknown key {key} in [autorun]: Windows never reads it", "did you mean {near}?" };
const Rule kUnreadable = { RuleId::AutorunUnreadable, "cannot read autorun.inf: {error}", nullptr };
const Rule kNoOpen = { RuleId::AutorunNoOpen,
                       "autorun.inf opens no program: it has no open= in [autorun]",
                       "add the lines [autorun] and open={launcher}" };
const Rule kNotOnCd = { RuleId::AutorunNotOnCd, "autorun.inf opens {program}, which is not on the CD",
                        "name the launcher there" };
const Rule kOtherProgram = { RuleId::AutorunOtherProgram,
                             "autorun.inf opens {program}, which is another program than the launcher",
                             "name the launcher there, if the CD should offer it" };

// The keys Windows reads in [autorun].
const std::vector<std::string> kAutorunKeys = { "open", "icon", "label", "action", "shellexecute", "useautoplay" };

void CheckAutorunKeys(const CProfileFile& autorun, const std::string& strShown, CFindings& findings)
{
    const ProfileSection* pSection = autorun.FindSection("autorun");
    if (!pSection)
        return;
    for (uint32_t i = 0; i < pSection->nKeys; ++i) {
        const ProfileKey& key = autorun.Keys()[pSection->nFirstKey + i];
        std::string strName = autorun.TextOf(key.name);
        if (!key.bHasValue || strName.empty() || strName[0] == ';')
            continue;
        // shell\VERB\command keys name the menu's verbs.
        std::string strLower = strName;
        for (char& c : strLower)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        bool bKnown = std::find(kAutorunKeys.begin(), kAutorunKeys.end(), strLower) != kAutorunKeys.end() ||
                      strLower.rfind("shell", 0) == 0;
        if (!bKnown)
            AddFinding(findings, strShown, key.nLine, key.name.nOffset - key.nLineStart + 1, kUnknownKey,
                         { { "key", Quote(strName) }, { "near", NearestName(strName, kAutorunKeys) } });
    }
}

// The launcher the fix names: the first on the CD by its bytes, else the one
// a .CD on the CD is for.
std::string LauncherToOpen(const CCdFolder& folder, CLauncherCopies& copies)
{
    for (const CdEntry& entry : folder.Top())
        if (!entry.bFolder && EndsWithNoCase(entry.strName, ".exe") && copies.Is(entry.strName))
            return entry.strName;
    for (const CdEntry& entry : folder.Top())
        if (!entry.bFolder && EndsWithNoCase(entry.strName, ".cd"))
            return entry.strName.substr(0, entry.strName.size() - 3) + ".EXE";
    return "SETUP.EXE";
}

// A file of the top folder meant to be autorun.inf: a letter or two off
// ("autorum.inf"), or with an extension that Explorer hid when it was
// saved ("autorun.inf.txt").
std::string MisnamedAutorun(const CCdFolder& folder)
{
    for (const CdEntry& entry : folder.Top()) {
        if (entry.bFolder)
            continue;
        std::string strUpper = UpperAscii(entry.strName);
        if (strUpper.rfind("AUTORUN.INF.", 0) == 0 || !NearestName(entry.strName, { "autorun.inf" }).empty())
            return entry.strName;
    }
    return std::string();
}

}  // namespace

std::string CheckAutorun(const CCdFolder& folder, CLauncherCopies& copies, CFindings& findings)
{
    std::string strStored;
    bool bFolder = false;
    if (!folder.Find("autorun.inf", &strStored, &bFolder) || bFolder) {
        std::string strMisnamed = MisnamedAutorun(folder);
        if (!strMisnamed.empty()) {
            AddFinding(findings, folder.Shown(strMisnamed), 0, 0, kMisnamed, { { "name", Quote(strMisnamed) } });
            return std::string();
        }
        AddFinding(findings, folder.Shown("autorun.inf"), 0, 0, kMissing, { { "launcher", LauncherToOpen(folder, copies) } });
        return std::string();
    }
    std::string strShown = folder.Shown(strStored);
    std::vector<uint8_t> data;
    std::string strError;
    if (!ReadWholeFile(folder.Path(strStored), &data, &strError)) {
        AddFinding(findings, strShown, 0, 0, kUnreadable, { { "error", strError } });
        return std::string();
    }
    CProfileFile autorun;
    autorun.Parse(data.data(), data.size(), Utf8MarkRule::AsWindows);
    CheckAutorunKeys(autorun, strShown, findings);
    char sz[256];
    autorun.ReadString("autorun", "open", sz, 255);
    const ProfileKey* pKey = autorun.FindKey("autorun", "open");
    if (!sz[0]) {
        AddFinding(findings, strShown, pKey ? pKey->nLine : 0, 0, kNoOpen, { { "launcher", LauncherToOpen(folder, copies) } });
        return std::string();
    }
    uint32_t nLine = pKey->nLine;
    uint32_t nColumn = pKey->value.nOffset - pKey->nLineStart + 1;
    ProgramSearch search = { &folder, std::string(), std::string(), std::string() };
    ProgramSplit split;
    if (!SplitProgram(sz, FindProgramOnCd, &search, &split) || !split.bFound) {
        AddFinding(findings, strShown, nLine, nColumn, kNotOnCd, { { "program", Quote(split.szProgram) } });
        return std::string();
    }
    std::string strInfo;
    bool bInfoFolder = false;
    bool bHasInfo = folder.FindInfoFile(search.strFound, &strInfo, &bInfoFolder);
    if (!copies.Is(search.strFound) && !bHasInfo) {
        AddFinding(findings, strShown, nLine, nColumn, kOtherProgram, { { "program", Quote(sz) } });
        return std::string();
    }
    return search.strFound;
}
