// Finding files on the CD the way the platform does (see CdFolder.h).
#include "cdtool/check/CdFolder.h"
#include <algorithm>
#include <errno.h>
#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif
#include "medium/MediumNames.h"
#include "model/InfoFile.h"
#include "platform/ProfileFile.h"
#include "cdtool/check/TextChecks.h"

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

// A UTF-8 name upper-cased as the file systems compare names: ASCII, and
// the letters of Latin-1, Latin Extended-A, Greek and Cyrillic.
static std::string FoldName(const std::string& str)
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

bool CCdFolder::FindPart(void* pContext, const char* pszFolder, const char* pszPart, unsigned nCodePage,
                         char* pszEntry, size_t cbEntry, bool* pbFolder)
{
    const CCdFolder& folder = *static_cast<const CCdFolder*>(pContext);
    if (!strcmp(pszPart, "..")) {
        // Above the CD's top: its top, as at the root of a drive.
        if (*pszFolder || cbEntry == 0)
            return false;
        *pszEntry = '\0';
        *pbFolder = true;
        return true;
    }
    std::string strWanted = FoldName(AnsiToUtf8(pszPart, nCodePage));
    for (const CdEntry& entry : *folder.List(pszFolder)) {
        if (FoldName(entry.strName) != strWanted)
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
    NameQuery query = { strRelative.c_str(), m_nCodePage, "", "", NameBase::LauncherFolder, StepSingleByte };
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
    return Find(InfoFileNameOf(Utf8ToAnsi(strExe, m_nCodePage)), pstrStored, pbFolder);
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

namespace {

#ifdef _WIN32
const int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
// O_NONBLOCK: should a fifo take the file's place after its type was
// looked at, the open does not wait for a writer, and fstat refuses it.
const int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
#endif

std::string MegabytesText(uintmax_t cb)
{
    char sz[64];
    snprintf(sz, sizeof sz, "%.1f MB", static_cast<double>(cb) / (1024.0 * 1024.0));
    return sz;
}

std::string TooLargeText(uintmax_t cb, size_t cbMax, bool bCut)
{
    return "it is " + (cb > cbMax ? MegabytesText(cb) + ", more" : std::string("more")) + " than the "
        + MegabytesText(cbMax) + " that a file of its kind can sensibly be; "
        + (bCut ? "only its first " + MegabytesText(cbMax) + " were read" : std::string("it was not read"));
}

const char* NotAFileText(fs::file_type type)
{
    switch (type) {
    case fs::file_type::directory: return "is a folder, not a file";
    case fs::file_type::fifo: return "is a fifo, not a file";
    case fs::file_type::socket: return "is a socket, not a file";
    case fs::file_type::block:
    case fs::file_type::character: return "is a device, not a file";
    default: return "is not a file";
    }
}

}  // namespace

bool ReadWholeFile(const std::string& strPath, std::vector<uint8_t>* pData, std::string* pstrError, size_t cbMax,
                   bool* pbCut)
{
    pData->clear();
    if (pbCut)
        *pbCut = false;
    std::error_code ec;
    fs::path path = fs::u8path(strPath);
    fs::file_status status = fs::status(path, ec);
    if (ec) {
        *pstrError = ec.message();
        return false;
    }
    if (status.type() != fs::file_type::regular) {
        *pstrError = NotAFileText(status.type());
        return false;
    }
    uintmax_t cbFile = fs::file_size(path, ec);
    if (!ec && cbFile > cbMax && !pbCut) {
        *pstrError = TooLargeText(cbFile, cbMax, false);
        return false;
    }
#ifdef _WIN32
    // The wide call: a narrow one would read the name in the ANSI code page.
    int fd = _wopen(path.c_str(), kReadFlags);
#else
    int fd = open(path.c_str(), kReadFlags);
#endif
    if (fd < 0) {
        *pstrError = strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *pstrError = "is not a file";
        close(fd);
        return false;
    }
    // The size is what it was; a file that grows is read to cbMax and no further.
    pData->reserve(static_cast<size_t>(std::min(cbFile, static_cast<uintmax_t>(cbMax))));
    uint8_t buf[65536];
    for (;;) {
        int cb = static_cast<int>(read(fd, buf, sizeof buf));
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb < 0) {
            *pstrError = strerror(errno);
            close(fd);
            return false;
        }
        if (cb == 0)
            break;
        if (pData->size() + static_cast<size_t>(cb) > cbMax) {
            *pstrError = TooLargeText(ec ? 0 : cbFile, cbMax, pbCut != nullptr);
            if (!pbCut) {
                pData->clear();
                close(fd);
                return false;
            }
            pData->insert(pData->end(), buf, buf + (cbMax - pData->size()));
            *pbCut = true;
            break;
        }
        pData->insert(pData->end(), buf, buf + cb);
    }
    close(fd);
    return true;
}
