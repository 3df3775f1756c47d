// libFuzzer target: the whole check of one CD. The input's first two bytes
// say which files are on the CD; the rest is SETUP.CD beside a SETUP.EXE.
// Each file that a Setup=, Open= or Bitmap= value of it names exists or not
// by one bit of those bytes (a bitmap as a small true bitmap), as do the
// launcher and an autorun.inf. The CD is checked in each code page the
// checker takes, and without one named; every finding must be about a file
// of the CD at a line the information file has, each line of the text
// output one finding, and the JSON and the plans must come out.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#include "cdtool/check/CdCheck.h"
#include "cdtool/check/CheckPlan.h"
#include "cdtool/check/PlanJson.h"
#include "cdtool/shell/Findings.h"
#include "cdtool/shell/FindingsJson.h"
#include "cdtool/shell/OptionChecks.h"

namespace fs = std::filesystem;

namespace {

void Require(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}

// A 2 x 2 bitmap of 8 bits a pixel with a table of two colours.
const uint8_t kBitmap[] = {
    'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0,
    40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 255, 255, 255, 0,
    0, 1, 0, 0, 1, 0, 0, 0,
};

const fs::path& Scratch()
{
    static fs::path folder;
    if (folder.empty()) {
        const char* pszTmp = getenv("TMPDIR");
        std::string strDir = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/check-fuzz-XXXXXX";
        Require(mkdtemp(strDir.data()) != nullptr);
        folder = strDir;
        atexit([] {
            std::error_code ec;
            fs::remove_all(folder, ec);
        });
    }
    return folder;
}

void WriteFile(const fs::path& path, const void* pData, size_t cb)
{
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    FILE* pFile = fopen(path.c_str(), "wb");
    if (!pFile)
        return;                               // a folder of that name is there already
    fwrite(pData, 1, cb, pFile);
    fclose(pFile);
}

// The file a value names, as a path inside the CD; "" for one that could
// leave it or that names no plain file (the CD folder's names are the
// fuzzer's own, not the input's, beyond letters, digits and ". _ -").
std::string NamedFile(std::string strValue)
{
    size_t nBlank = strValue.find(' ');
    if (nBlank != std::string::npos)
        strValue.resize(nBlank);              // a Setup= program's arguments
    std::string strPath;
    for (char c : strValue) {
        bool bPlain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
            || c == '-';
        if (c == '\\' || c == '/')
            c = '/';
        else if (!bPlain)
            return std::string();
        strPath += c;
    }
    while (!strPath.empty() && strPath[0] == '/')
        strPath.erase(0, 1);
    if (strPath.empty() || strPath.size() > 64 || strPath.back() == '/' || strPath.find("..") != std::string::npos
        || strPath.find("//") != std::string::npos)
        return std::string();
    return strPath;
}

// The values of Setup=, Open= and Bitmap= lines, in order.
std::vector<std::pair<std::string, bool>> NamedFiles(const std::string& strInfo)
{
    std::vector<std::pair<std::string, bool>> names;   // path, whether a bitmap
    size_t nFrom = 0;
    while (nFrom < strInfo.size()) {
        size_t nEnd = strInfo.find_first_of("\r\n", nFrom);
        if (nEnd == std::string::npos)
            nEnd = strInfo.size();
        std::string strLine = strInfo.substr(nFrom, nEnd - nFrom);
        nFrom = nEnd + 1;
        size_t nEquals = strLine.find('=');
        if (nEquals == std::string::npos)
            continue;
        std::string strKey = strLine.substr(0, nEquals);
        for (char& c : strKey)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (strKey != "SETUP" && strKey != "OPEN" && strKey != "BITMAP")
            continue;
        std::string strPath = NamedFile(strLine.substr(nEquals + 1));
        std::string strUpper = strPath;
        for (char& c : strUpper)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (strUpper == "SETUP.CD")
            continue;                         // the information file stays the input
        if (!strPath.empty() && names.size() < 14)
            names.push_back({ strPath, strKey == "BITMAP" });
    }
    return names;
}

// As many lines as the text can have, whether CR, LF or both end them.
size_t LineCount(const std::string& strText)
{
    size_t n = 1;
    for (char c : strText)
        n += c == '\n' || c == '\r';
    return n;
}

void CheckOnce(const std::string& strFolder, const std::string& strInfo, const CheckOptions& options)
{
    CFindings findings;
    std::vector<LauncherPlan> plans;
    std::string strMisuse;
    Require(CheckCd(strFolder, options, &findings, &plans, &strMisuse) == CheckResult::Checked);
    std::vector<Finding> sorted = findings.Sorted();
    for (const Finding& f : sorted) {
        Require(f.strFile.compare(0, strFolder.size(), strFolder) == 0);
        if (f.strFile == strFolder + "/SETUP.CD")
            Require(f.nLine <= LineCount(strInfo));
        Require(!f.strMessage.empty());
    }
    // One line a finding, then one a file whose findings were cut short:
    // no text of the CD's may start a line of its own.
    std::string strText = FindingsText(findings);
    size_t nLines = 0;
    for (size_t nAt = 0; nAt < strText.size(); nAt = strText.find('\n', nAt) + 1) {
        Require(strText.compare(nAt, strFolder.size(), strFolder) == 0);
        ++nLines;
        Require(strText.find('\n', nAt) != std::string::npos);
    }
    Require(nLines == sorted.size() + findings.Omitted().size());
    nlohmann::json out = FindingsJson(findings);
    out["launchers"] = PlansJson(plans, options.nCodePage);
    Require(out["errors"] == findings.Errors());
    std::string strJson = out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    Require(!strJson.empty());
    std::string strPlans = FormatPlans(plans, options.nCodePage);
    Require(plans.empty() || !strPlans.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    if (cbData < 2)
        return 0;
    unsigned nFiles = pData[0] | (pData[1] << 8);
    std::string strInfo(reinterpret_cast<const char*>(pData + 2), cbData - 2);
    fs::path cd = Scratch() / "cd";
    std::error_code ec;
    fs::remove_all(cd, ec);
    fs::create_directories(cd, ec);
    Require(!ec);
    WriteFile(cd / "SETUP.CD", strInfo.data(), strInfo.size());
    if (nFiles & 0x8000)
        WriteFile(cd / "SETUP.EXE", "MZ", 2);
    if (nFiles & 0x4000)
        WriteFile(cd / "autorun.inf", "[autorun]\r\nopen=SETUP.EXE\r\nicon=SETUP.EXE\r\n", 43);
    std::vector<std::pair<std::string, bool>> names = NamedFiles(strInfo);
    for (size_t i = 0; i < names.size(); ++i)
        if (nFiles & (1u << i)) {
            if (names[i].second)
                WriteFile(cd / names[i].first, kBitmap, sizeof kBitmap);
            else
                WriteFile(cd / names[i].first, "MZ", 2);
        }

    const std::string strFolder = cd.string();
    CheckOnce(strFolder, strInfo, CheckOptions());
    for (unsigned nCodePage = 800; nCodePage <= 1300; ++nCodePage)
        if (IsAnsiCodePage(nCodePage))
            CheckOnce(strFolder, strInfo, CheckOptions{ nCodePage, true });
    return 0;
}
