// Finding files on the CD the way the platform does (see CdFolder.h).
#include "cdtool/CdFolder.h"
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

namespace fs = std::filesystem;

// Names are matched by listing folders and comparing case-folded spellings, so the result does not
// depend on the case rules of the file system underneath. Open sets the root, separator and code
// page and lists the top, and must come before any lookup. Find passes FindPart to the launcher's
// LookUpName, and FindPart searches the listings that List keeps. The stored spelling it yields
// becomes a file name through Path and finding text through Shown. Listings are kept until the
// next Open, so later changes on the disk go unseen. ReadWholeFile stands apart and reads one
// regular file up to a limit.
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
    // A failed increment turns the iterator into the end iterator, so the loop can end without
    // reaching the test inside it. That is why ec is tested again afterwards.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        // A separate error code: an entry whose type cannot be found is listed as a file and does
        // not end the listing.
        std::error_code ecType;
        bool bFolder = it->is_directory(ecType);
        pEntries->push_back(CdEntry{ it->path().filename().u8string(), bFolder });
    }
    if (ec) {
        if (pstrError)
            *pstrError = ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the findings come out in the same order each
    // time.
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

// The pointer stays valid while other folders are added, since a map does not move its elements;
// Open invalidates it. A folder that cannot be read yields what was listed before the error, often
// nothing, and that is kept too.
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
    // For the current folder the bare name is shown, without "./" in front.
    if (m_strFolder == "." )
        return str;
    // A root such as "/" already ends in the separator and gets no second one.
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
    // When the size is unknown, or was within the limit before the file grew, no figure is given:
    // "it is more than the 4.0 MB".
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
    int fd = open(strPath.c_str(), kReadFlags);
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
