// Atomic output files (see AtomicOutput.h).
#include "cdtool/AtomicOutput.h"
#include <errno.h>
#include <fcntl.h>
#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Flushes a finished file to the disc, so that the rename never puts an
// empty or partial file in place after a crash.
bool SyncFile(const std::string& strPath)
{
    int fd = open(strPath.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    bool bOk = fsync(fd) == 0;
    close(fd);
    return bOk;
}

}  // namespace

AtomicOutput::~AtomicOutput()
{
    if (!m_strTempFile.empty())
        unlink(m_strTempFile.c_str());
    if (!m_strTempDir.empty())
        rmdir(m_strTempDir.c_str());
}

bool AtomicOutput::Begin(const std::string& strPath, std::string* pstrError)
{
    fs::path path(strPath);
    std::string strFolder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    struct stat st;
    if (strPath.empty() || strPath.back() == '/' || (stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        *pstrError = "the output is a folder; give a file name";
        return false;
    }
    if (stat(strFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *pstrError = "the folder " + strFolder + " does not exist";
        return false;
    }
    // Absolute, so that the tools that write it never take its name for an option.
    std::error_code ec;
    std::string strTemplate = fs::absolute(strFolder, ec).string() + "/.portico-cd-XXXXXX";
    std::vector<char> buf(strTemplate.begin(), strTemplate.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        *pstrError = "cannot write in the folder " + strFolder + ": " + strerror(errno);
        return false;
    }
    m_strPath = strPath;
    m_strTempDir = buf.data();
    m_strTempFile = m_strTempDir + "/" + path.filename().string();
    return true;
}

bool AtomicOutput::Write(const std::vector<uint8_t>& bytes, std::string* pstrError)
{
    int fd = open(m_strTempFile.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        *pstrError = std::string("cannot write the file: ") + strerror(errno);
        return false;
    }
    size_t cbDone = 0;
    while (cbDone < bytes.size()) {
        ssize_t cb = write(fd, bytes.data() + cbDone, bytes.size() - cbDone);
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb <= 0) {
            *pstrError = std::string("cannot write the file: ") + strerror(errno);
            close(fd);
            return false;
        }
        cbDone += static_cast<size_t>(cb);
    }
    // Commit flushes it to the disc, as it does what a tool wrote.
    if (close(fd) != 0) {
        *pstrError = std::string("cannot write the file: ") + strerror(errno);
        return false;
    }
    return true;
}

bool AtomicOutput::Commit(std::string* pstrError, int nMode)
{
    if (nMode != -1 && chmod(m_strTempFile.c_str(), static_cast<mode_t>(nMode)) != 0) {
        *pstrError = std::string("cannot set the file's permissions: ") + strerror(errno);
        return false;
    }
    if (!SyncFile(m_strTempFile) || rename(m_strTempFile.c_str(), m_strPath.c_str()) != 0) {
        *pstrError = std::string("cannot put the file in place: ") + strerror(errno);
        return false;
    }
    m_strTempFile.clear();
    rmdir(m_strTempDir.c_str());
    m_strTempDir.clear();
    return true;
}
