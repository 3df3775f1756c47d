// Laying out the disc beside the image (see DiscStage.h).
#include "cdtool/disc/DiscStage.h"
#include <algorithm>
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

std::string FatLongName(const std::string& strName)
{
    std::string str;
    for (size_t i = 0; i < strName.size();) {
        uint8_t b = static_cast<uint8_t>(strName[i]);
        size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        bool bOk = n != 0 && i + n <= strName.size();
        for (size_t k = 1; bOk && k < n; ++k)
            bOk = (static_cast<uint8_t>(strName[i + k]) & 0xC0) == 0x80;
        if (!bOk || b < 0x20 || (n == 1 && strchr("\"*/:<>?\\|", b))) {
            str += '_';
            i += bOk ? n : 1;
            continue;
        }
        str.append(strName, i, n);
        i += n;
    }
    while (!str.empty() && (str.back() == '.' || str.back() == ' '))
        str.pop_back();
    return str.empty() ? std::string("_") : str;
}

// Each part of a stored path through FatLongName.
static std::string FatPath(const std::string& strStored)
{
    std::string strPath;
    for (size_t nFrom = 0; nFrom <= strStored.size();) {
        size_t nEnd = std::min(strStored.find('/', nFrom), strStored.size());
        strPath += (strPath.empty() ? "" : "/") + FatLongName(strStored.substr(nFrom, nEnd - nFrom));
        nFrom = nEnd + 1;
    }
    return strPath;
}

namespace {

// Closes a descriptor when it goes.
class CFd
{
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd() { Reset(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    void Reset(int fd = -1)
    {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = fd;
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Opens the file at strRelative ("DISK1/SETUP.EXE") from the folder fdRoot,
// each part without following a link. -1 with errno set when a part is a
// link (ELOOP), not a folder (ENOTDIR) or missing.
int OpenBeneath(int fdRoot, const std::string& strRelative)
{
    CFd dir(dup(fdRoot));
    size_t nFrom = 0;
    for (;;) {
        size_t nEnd = strRelative.find('/', nFrom);
        std::string strPart = strRelative.substr(nFrom, nEnd == std::string::npos ? std::string::npos : nEnd - nFrom);
        if (dir.Get() < 0 || strPart.empty() || strPart == "..") {
            errno = dir.Get() < 0 ? errno : ENOENT;
            return -1;
        }
        if (nEnd == std::string::npos)
            // Non-blocking, so that a fifo swapped in cannot stop the open.
            return openat(dir.Get(), strPart.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        dir.Reset(openat(dir.Get(), strPart.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        nFrom = nEnd + 1;
    }
}

// Copies what fd holds into a new file at strTo.
bool CopyFrom(int fd, const std::string& strTo)
{
    CFd out(open(strTo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (out.Get() < 0)
        return false;
    char buf[1 << 16];
    for (;;) {
        ssize_t cb = read(fd, buf, sizeof buf);
        if (cb < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (cb <= 0)
            return cb == 0;
        for (ssize_t cbDone = 0; cbDone < cb;) {
            ssize_t cbWritten = write(out.Get(), buf + cbDone, static_cast<size_t>(cb - cbDone));
            if (cbWritten < 0 && errno == EINTR)
                continue;
            if (cbWritten <= 0)
                return false;
            cbDone += cbWritten;
        }
    }
}

bool WriteAutorun(const fs::path& stage, const std::string& strAutorun, std::error_code* pec)
{
    if (strAutorun.empty())
        return true;
    FILE* pFile = fopen((stage / kAutorunName).c_str(), "wbx");
    if (!pFile || fwrite(strAutorun.data(), 1, strAutorun.size(), pFile) != strAutorun.size())
        *pec = std::error_code(errno, std::generic_category());
    if (pFile && fclose(pFile) != 0)
        *pec = std::error_code(errno, std::generic_category());
    return !*pec;
}

}  // namespace

bool StageDisc(const DiscTree& tree, const fs::path& stage, const std::string& strAutorun, std::string* pstrError)
{
    std::error_code ec;
    fs::create_directory(stage, ec);
    CFd root(open(fs::u8path(tree.strRoot).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (ec || root.Get() < 0) {
        *pstrError = "cannot lay out the disc in " + stage.string() + ": "
            + (ec ? ec.message() : "cannot open " + tree.strRoot + ": " + strerror(errno));
        return false;
    }
    const std::string strRoot = tree.strRoot + "/";
    for (const DiscEntry& entry : tree.entries) {
        fs::path path = stage / fs::u8path(entry.strStored);
        if (entry.bFolder) {
            if (!fs::create_directory(path, ec) && ec)
                break;
            continue;
        }
        // Its contents come from the file the scan found, links inside the
        // folder resolved: opened part by part, it must still be that file.
        std::string strRelative = entry.strSource.compare(0, strRoot.size(), strRoot) == 0
            ? entry.strSource.substr(strRoot.size()) : std::string();
        CFd file(OpenBeneath(root.Get(), strRelative));
        struct stat st;
        if (file.Get() < 0 || fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)
            || static_cast<uint64_t>(st.st_dev) != entry.nDevice || static_cast<uint64_t>(st.st_ino) != entry.nInode) {
            *pstrError = entry.strSource + " changed while master read the folder: it is no longer the file the "
                "scan found (a link or another file took its place); master again once the folder is still";
            return false;
        }
        // A hard link to what was opened costs nothing on the same file
        // system; elsewhere it is copied.
        std::string strOpened = "/proc/self/fd/" + std::to_string(file.Get());
        if (linkat(AT_FDCWD, strOpened.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0
            && !CopyFrom(file.Get(), path.string())) {
            ec = std::error_code(errno, std::generic_category());
            break;
        }
    }
    if (ec || !WriteAutorun(stage, strAutorun, &ec)) {
        *pstrError = "cannot lay out the disc in " + stage.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool StageFatDisc(const DiscTree& tree, const fs::path& isoStage, const fs::path& stage, const std::string& strAutorun,
                  std::string* pstrError)
{
    std::error_code ec;
    fs::create_directory(stage, ec);
    for (const DiscEntry& entry : tree.entries) {
        if (ec)
            break;
        fs::path path = stage / fs::u8path(FatPath(entry.strStored));
        if (entry.bFolder)
            fs::create_directory(path, ec);
        else if (!fs::exists(fs::symlink_status(path, ec)))   // two names may be one on FAT: the first stays
            fs::create_symlink(isoStage / fs::u8path(entry.strStored), path, ec);
    }
    if (ec || !WriteAutorun(stage, strAutorun, &ec)) {
        *pstrError = "cannot lay out the disc in " + stage.string() + ": " + ec.message();
        return false;
    }
    return true;
}
