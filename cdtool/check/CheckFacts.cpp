// What the checks share about the launcher and the CD (see CheckFacts.h).
#include "cdtool/check/CheckFacts.h"
#include <algorithm>
#include <ctype.h>
#include <filesystem>
#include <string.h>
#include "model/CommandLine.h"
#include "medium/MediumNames.h"
#include "platform/ProfileFile.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/shell/NativePath.h"
#include "res/resource.h"
#include "res/strings.h"

// The launcher's string-table messages that the checker names.
const char* ReportText(unsigned nId)
{
    switch (nId) {
    case IDS_NO_INFO_FILE: return TEXT_NO_INFO_FILE;
    case IDS_NO_START: return TEXT_NO_START;
    case IDS_START_FAILED: return TEXT_START_FAILED;
    case IDS_TOO_MANY: return TEXT_TOO_MANY;
    case IDS_ONE_PRODUCT: return TEXT_ONE_PRODUCT;
    }
    return "";
}

std::string Report(unsigned nId)
{
    return "message " + std::to_string(nId) + " \"" + ReportText(nId) + "\"";
}

// The launcher's own text in its string table, as stored there (UTF-16):
// how a copy of the launcher under any name is known.
bool IsLauncherExe(const std::vector<uint8_t>& data)
{
    std::string wide;
    for (const char* p = TEXT_NO_INFO_FILE; *p; ++p) {
        wide += *p;
        wide += '\0';
    }
    return std::search(data.begin(), data.end(), wide.begin(), wide.end()) != data.end();
}


bool CLauncherCopies::Is(const std::string& strStored)
{
    auto it = m_known.find(strStored);
    if (it != m_known.end())
        return it->second;
    std::error_code ec;
    uintmax_t cb = std::filesystem::file_size(NativePath(m_folder.Path(strStored)), ec);
    bool bLauncher = false;
    if (!ec && cb <= kMaxLauncherBytes) {
        std::vector<uint8_t> data;
        std::string strError;
        bLauncher = ReadWholeFile(m_folder.Path(strStored), &data, &strError, kMaxLauncherBytes) && IsLauncherExe(data);
    }
    return m_known[strStored] = bLauncher;
}

bool EndsWithNoCase(const std::string& str, const char* pszTail)
{
    size_t n = strlen(pszTail);
    return str.size() >= n && SameFileName(str.substr(str.size() - n), pszTail);
}

std::string FolderOf(const std::string& strStored)
{
    size_t n = strStored.rfind('/');
    return n == std::string::npos ? std::string() : strStored.substr(0, n);
}

std::string NameOf(const std::string& strStored)
{
    size_t n = strStored.rfind('/');
    return n == std::string::npos ? strStored : strStored.substr(n + 1);
}

// A name the platform takes as a full path: a drive, or a network share.
bool IsFullPath(const std::string& str)
{
    return IsFullPathName(str.c_str());
}

static bool HasExtension(const std::string& strName, const char* pszExtension)
{
    return strName.size() >= 4 && SameTextNoCase(strName.c_str() + strName.size() - 4, pszExtension);
}

bool IsBatchFile(const std::string& strProgram)
{
    return HasExtension(strProgram, ".BAT") || HasExtension(strProgram, ".CMD");
}

const char* ShellOnlyKind(const std::string& strProgram)
{
    if (HasExtension(strProgram, ".MSI"))
        return "a Windows Installer package";
    if (HasExtension(strProgram, ".LNK"))
        return "a shortcut";
    return nullptr;
}

// A document the shell opens that is no file: "https://...", "mailto:...".
bool IsUrl(const std::string& str)
{
    size_t n = str.find(':');
    if (n == std::string::npos || n < 2)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!isalpha(static_cast<unsigned char>(str[i])) && str[i] != '+' && str[i] != '-' && str[i] != '.')
            return false;
    return true;
}


bool FindProgramOnCd(void* pContext, const char* pszName, char* pszPath, size_t cbPath)
{
    ProgramSearch& search = *static_cast<ProgramSearch*>(pContext);
    // The launcher's own program search looks for ProgramSearchName's name
    // in its folder; the process start looks for others as they stand but
    // for the extension.
    char szName[kMaxPathBytes];
    NameBase base = SearchedNameBase(pszName);
    bool bNamed = base == NameBase::LauncherFolder ? ProgramSearchName(pszName, szName, sizeof szName)
                                                   : AddProgramExtension(pszName, szName, sizeof szName);
    if (!*pszName || IsFullPathName(pszName) || !bNamed)
        return false;
    std::string strFrom = base == NameBase::LauncherFolder ? search.strBase
                                 : base == NameBase::CurrentFolder ? search.strCurrent
                                                                   : std::string();
    std::string strStored;
    bool bFolder = false;
    if (!search.pFolder->FindFrom(strFrom, szName, &strStored, &bFolder) || bFolder)
        return false;
    if (strStored.size() + 1 > cbPath)
        return false;
    memcpy(pszPath, strStored.c_str(), strStored.size() + 1);
    search.strFound = strStored;
    return true;
}
