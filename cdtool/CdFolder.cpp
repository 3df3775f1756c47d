// Finding files on the CD the way the platform does (see CdFolder.h).
#include "cdtool/CdFolder.h"
#include <algorithm>
#include <errno.h>
#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <system_error>

namespace fs = std::filesystem;

std::string UpperAscii(std::string str)
{
    for (char& c : str)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return str;
}

static bool ListFolder(const fs::path& path, std::vector<CdEntry>* pEntries, std::string* pstrError)
{
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) {
        if (pstrError)
            *pstrError = ec.message();
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        std::error_code ecType;
        bool bFolder = it->is_directory(ecType);
        pEntries->push_back(CdEntry{ it->path().filename().u8string(), bFolder });
    }
    if (ec) {
        if (pstrError)
            *pstrError = ec.message();
        return false;
    }
    std::sort(pEntries->begin(), pEntries->end(),
              [](const CdEntry& a, const CdEntry& b) { return a.strName < b.strName; });
    return true;
}

bool CCdFolder::Open(const std::string& strFolder, std::string* pstrError)
{
    m_strFolder = strFolder;
    // Findings name files the way the folder was given.
    m_cSeparator = strFolder.find('\\') != std::string::npos && strFolder.find('/') == std::string::npos ? '\\' : '/';
    while (m_strFolder.size() > 1 && (m_strFolder.back() == '/' || m_strFolder.back() == '\\'))
        m_strFolder.pop_back();
    m_top.clear();
    m_lists.clear();
    if (!ListFolder(fs::u8path(m_strFolder), &m_top, pstrError))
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
    ListFolder(fs::u8path(Path(strStored)), &entries, nullptr);
    return &(m_lists[strStored] = std::move(entries));
}

bool CCdFolder::Find(const std::string& strRelative, std::string* pstrStored, bool* pbFolder) const
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : strRelative + '\\') {
        if (c == '\\' || c == '/') {
            if (part == "..") {
                // Above the CD's top there is nothing of the CD.
                if (parts.empty())
                    return false;
                parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part += c;
        }
    }
    if (parts.empty())
        return false;
    std::string strStored;
    bool bFolder = true;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!bFolder)
            return false;
        const std::vector<CdEntry>* pList = List(strStored);
        // The platform ignores blanks and dots at the end of a name.
        std::string wanted = parts[i];
        while (!wanted.empty() && (wanted.back() == ' ' || wanted.back() == '.'))
            wanted.pop_back();
        wanted = UpperAscii(wanted);
        const CdEntry* pFound = nullptr;
        for (const CdEntry& entry : *pList)
            if (UpperAscii(entry.strName) == wanted) {
                pFound = &entry;
                break;
            }
        if (!pFound)
            return false;
        strStored += (strStored.empty() ? "" : "/") + pFound->strName;
        bFolder = pFound->bFolder;
    }
    *pstrStored = strStored;
    if (pbFolder)
        *pbFolder = bFolder;
    return true;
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

bool ReadWholeFile(const std::string& strPath, std::vector<uint8_t>* pData, std::string* pstrError)
{
    std::error_code ec;
    if (fs::is_directory(fs::u8path(strPath), ec)) {
        *pstrError = "is a folder, not a file";
        return false;
    }
    FILE* pFile = fopen(strPath.c_str(), "rb");
    if (!pFile) {
        *pstrError = strerror(errno);
        return false;
    }
    pData->clear();
    uint8_t buf[65536];
    for (;;) {
        size_t n = fread(buf, 1, sizeof buf, pFile);
        pData->insert(pData->end(), buf, buf + n);
        if (n < sizeof buf)
            break;
    }
    bool bError = ferror(pFile) != 0;
    int nErr = errno;
    fclose(pFile);
    if (bError) {
        *pstrError = strerror(nErr);
        return false;
    }
    return true;
}
