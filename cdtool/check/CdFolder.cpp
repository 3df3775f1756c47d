// Finding files on the CD the way the platform does (see CdFolder.h).
#include "cdtool/check/CdFolder.h"
#include <algorithm>
#include <string.h>
#include "medium/MediumNames.h"
#include "model/InfoFile.h"
#include "platform/CodePage.h"
#include "platform/ProfileFile.h"
#include "cdtool/check/TextChecks.h"
#include "cdtool/shell/NativePath.h"


std::string UpperAscii(std::string str)
{
    for (char& c : str)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return str;
}

static bool ListFolder(const std::string& strFolder, std::vector<CdEntry>* pEntries, std::string* pstrError)
{
    std::vector<NativeEntry> entries;
    if (!ListNativeFolder(strFolder, &entries, pstrError))
        return false;
    for (NativeEntry& entry : entries)
        pEntries->push_back(CdEntry{ std::move(entry.strName), entry.bFolder });
    std::sort(pEntries->begin(), pEntries->end(),
              [](const CdEntry& a, const CdEntry& b) { return a.strName < b.strName; });
    return true;
}

bool CCdFolder::Open(const std::string& strFolder, std::string* pstrError, unsigned nCodePage)
{
    m_strFolder = strFolder;
    m_nCodePage = nCodePage;
    // Findings name files the way the folder was given.
    m_cSeparator = strFolder.find('\\') != std::string::npos && strFolder.find('/') == std::string::npos ? '\\' : '/';
    while (m_strFolder.size() > 1 && (m_strFolder.back() == '/' || m_strFolder.back() == '\\'))
        m_strFolder.pop_back();
    m_top.clear();
    m_lists.clear();
    if (!ListFolder(m_strFolder, &m_top, pstrError))
        return false;
    m_lists[""] = m_top;
    return true;
}

const std::vector<CdEntry>* CCdFolder::List(const std::string& strStored) const
{
    auto it = m_lists.find(strStored);
    if (it != m_lists.end())
        return &it->second;
    std::vector<CdEntry> entries;
    ListFolder(Path(strStored), &entries, nullptr);
    return &(m_lists[strStored] = std::move(entries));
}

// ASCII, and the letters of Latin-1, Latin Extended-A, Greek and Cyrillic.
std::string FoldFileName(const std::string& str)
{
    std::string out;
    for (size_t i = 0; i < str.size();) {
        unsigned char c = static_cast<unsigned char>(str[i]);
        int nMore = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        uint32_t u = nMore ? c & (0x3F >> nMore) : c;
        size_t n = 1;
        for (; n <= static_cast<size_t>(nMore) && i + n < str.size(); ++n)
            u = (u << 6) | (static_cast<unsigned char>(str[i + n]) & 0x3F);
        if (u >= 'a' && u <= 'z')
            u -= 0x20;
        else if ((u >= 0xE0 && u <= 0xFE && u != 0xF7) || (u >= 0x3B1 && u <= 0x3C9 && u != 0x3C2) ||
                 (u >= 0x430 && u <= 0x44F))
            u -= 0x20;
        else if (u == 0xFF)
            u = 0x178;
        else if ((u >= 0x100 && u <= 0x137) || (u >= 0x14A && u <= 0x177))
            u &= ~1u;
        else if (((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) && !(u & 1))
            u -= 1;
        else if (u >= 0x450 && u <= 0x45F)
            u -= 0x50;
        AppendUtf8(out, u);
        i += n;
    }
    return out;
}

bool SameFileName(const std::string& strA, const std::string& strB)
{
    return FoldFileName(strA) == FoldFileName(strB);
}

bool CCdFolder::FindPart(void* pContext, const char* pszFolder, const char* pszPart, unsigned nCodePage,
                         char* pszEntry, size_t cbEntry, bool* pbFolder)
{
    const CCdFolder& folder = *static_cast<const CCdFolder*>(pContext);
    if (!strcmp(pszPart, "..")) {
        // The folder above; above the CD's top, its top, as at the root of a drive.
        const char* pszSlash = strrchr(pszFolder, '/');
        std::string strUp(pszFolder, pszSlash ? static_cast<size_t>(pszSlash - pszFolder) : 0);
        if (strUp.size() >= cbEntry)
            return false;
        memcpy(pszEntry, strUp.c_str(), strUp.size() + 1);
        *pbFolder = true;
        return true;
    }
    std::string strWanted = FoldFileName(AnsiToUtf8(pszPart, nCodePage));
    for (const CdEntry& entry : *folder.List(pszFolder)) {
        if (FoldFileName(entry.strName) != strWanted)
            continue;
        std::string strStored = (*pszFolder ? std::string(pszFolder) + "/" : std::string()) + entry.strName;
        if (strStored.size() >= cbEntry)
            return false;
        memcpy(pszEntry, strStored.c_str(), strStored.size() + 1);
        *pbFolder = entry.bFolder;
        return true;
    }
    return false;
}

bool CCdFolder::Find(const std::string& strRelative, std::string* pstrStored, bool* pbFolder) const
{
    return FindFrom("", strRelative, pstrStored, pbFolder);
}

bool CCdFolder::FindFrom(const std::string& strBase, const std::string& strName, std::string* pstrStored,
                         bool* pbFolder) const
{
    // A trail byte that reads as "\" is no separator: names step as CharNextA does.
    NameQuery query = { strName.c_str(), m_nCodePage, strBase.c_str(), strBase.c_str(), NameBase::LauncherFolder,
                        CodePageStepper(m_nCodePage) };
    MediumFolders medium = { const_cast<CCdFolder*>(this), FindPart };
    char szEntry[4096];
    bool bFolder = false;
    if (LookUpName(query, medium, szEntry, sizeof szEntry, &bFolder) != NameMiss::None)
        return false;
    *pstrStored = szEntry;
    if (pbFolder)
        *pbFolder = bFolder;
    return true;
}

// The information file's name for a launcher's name, as the launcher makes it.
std::string InfoFileNameOf(const std::string& strExe)
{
    std::vector<char> buf(strExe.begin(), strExe.end());
    buf.push_back('\0');
    EndAtLastDot(buf.data(), StepSingleByte);
    return std::string(buf.data()) + ".CD";
}

bool CCdFolder::FindInfoFile(const std::string& strExe, std::string* pstrStored, bool* pbFolder) const
{
    if (!HasNonAscii(strExe) || LooksLikeUtf8(strExe))
        return Find(InfoFileNameOf(Utf8ToAnsi(strExe, m_nCodePage)), pstrStored, pbFolder);
    // A name stored as bytes that are no UTF-8 (a Linux folder's) has no
    // characters to read in a code page: its information file is the one
    // of the same bytes, but for the case of ASCII letters.
    size_t nSlash = strExe.rfind('/');
    std::string strFolder = nSlash == std::string::npos ? std::string() : strExe.substr(0, nSlash);
    std::string strWanted = UpperAscii(InfoFileNameOf(strExe.substr(nSlash == std::string::npos ? 0 : nSlash + 1)));
    for (const CdEntry& entry : *List(strFolder)) {
        if (UpperAscii(entry.strName) != strWanted)
            continue;
        *pstrStored = strFolder.empty() ? entry.strName : strFolder + "/" + entry.strName;
        if (pbFolder)
            *pbFolder = entry.bFolder;
        return true;
    }
    return false;
}

std::string CCdFolder::Shown(const std::string& strStored) const
{
    std::string str = strStored;
    if (m_cSeparator == '\\')
        std::replace(str.begin(), str.end(), '/', '\\');
    if (m_strFolder == "." )
        return str;
    return m_strFolder + (m_strFolder.back() == m_cSeparator ? "" : std::string(1, m_cSeparator)) + str;
}

std::string CCdFolder::Path(const std::string& strStored) const
{
    return strStored.empty() ? m_strFolder : m_strFolder + "/" + strStored;
}
