// Atomic output files (see AtomicOutput.h).
#include "cdtool/shell/AtomicOutput.h"
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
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

const char kNewPrefix[] = ".portico-cd-new-";   // not yet locked: never taken for stale
const size_t kTempSuffix = 6;                    // mkdtemp's XXXXXX

// Locks the folder for as long as the descriptor is open; the lock goes
// with the process, however it ends. -1 when someone else holds it.
int LockFolder(const std::string& strDir)
{
    int fd = open(strDir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The temporaries a signal removes, in the form a signal handler can use:
// fixed buffers, each entry marked used once its names are complete.
struct SignalSlot
{
    volatile sig_atomic_t bUsed;
    char szFile[PATH_MAX];
    char szDir[PATH_MAX];
    char szNewDir[PATH_MAX];                   // its name before the rename
};
SignalSlot g_slots[4];
struct sigaction g_oldActions[3];
const int kSignals[3] = { SIGINT, SIGTERM, SIGHUP };

bool CopyName(char* pszTo, const std::string& str)
{
    if (str.size() >= PATH_MAX)
        return false;
    memcpy(pszTo, str.c_str(), str.size() + 1);
    return true;
}

int AddSlot(const std::string& strNewDir, const std::string& strDir, const std::string& strFile)
{
    for (int i = 0; i < static_cast<int>(sizeof g_slots / sizeof g_slots[0]); ++i) {
        SignalSlot& slot = g_slots[i];
        if (slot.bUsed)
            continue;
        if (!CopyName(slot.szNewDir, strNewDir) || !CopyName(slot.szDir, strDir) || !CopyName(slot.szFile, strFile))
            return -1;
        slot.bUsed = 1;
        return i;
    }
    return -1;
}

// Only unlink, rmdir and the re-raise: the calls a signal handler may make.
void OnSignalRemove(int nSignal)
{
    for (SignalSlot& slot : g_slots) {
        if (!slot.bUsed)
            continue;
        unlink(slot.szFile);
        rmdir(slot.szDir);
        rmdir(slot.szNewDir);
    }
    signal(nSignal, SIG_DFL);
    raise(nSignal);
}

}  // namespace

CSignalRemovesTemporaries::CSignalRemovesTemporaries()
{
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnSignalRemove;
    sigfillset(&sa.sa_mask);                   // one handler at a time
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &sa, &g_oldActions[i]);
}

CSignalRemovesTemporaries::~CSignalRemovesTemporaries()
{
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &g_oldActions[i], nullptr);
}

void RemoveStaleTemporaries(const std::string& strFolder)
{
    std::error_code ec;
    for (fs::directory_iterator it(fs::u8path(strFolder), ec), end; !ec && it != end; it.increment(ec)) {
        std::string strName = it->path().filename().string();
        struct stat st;
        if (!IsTemporaryName(strName) || lstat(it->path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode)
            || st.st_uid != geteuid())
            continue;
        int fd = LockFolder(it->path().string());
        if (fd < 0)
            continue;                         // its run is alive
        std::error_code ecRemove;
        fs::remove_all(it->path(), ecRemove);   // removes links, never what they point to
        close(fd);
    }
}

AtomicOutput::~AtomicOutput()
{
    if (m_nSlot >= 0)
        g_slots[m_nSlot].bUsed = 0;
    if (!m_strTempDir.empty()) {
        std::error_code ec;
        fs::remove_all(fs::path(m_strTempDir), ec);
    }
    if (m_fdLock >= 0)
        close(m_fdLock);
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
    std::string strAbsolute = fs::absolute(strFolder, ec).string();
    RemoveStaleTemporaries(strAbsolute);
    // Made under another name and renamed once locked, so that a run
    // clearing stale folders never takes this one in between.
    std::string strTemplate = strAbsolute + "/" + kNewPrefix + "XXXXXX";
    std::vector<char> buf(strTemplate.begin(), strTemplate.end());
    buf.push_back('\0');
    // A stop between making the folder and naming it to the handler would
    // leave the folder behind: the stop waits until the handler knows it.
    sigset_t stops, old;
    sigemptyset(&stops);
    for (int nSignal : kSignals)
        sigaddset(&stops, nSignal);
    sigprocmask(SIG_BLOCK, &stops, &old);
    if (!mkdtemp(buf.data())) {
        int nError = errno;
        sigprocmask(SIG_SETMASK, &old, nullptr);
        *pstrError = "cannot write in the folder " + strFolder + ": " + strerror(nError);
        return false;
    }
    std::string strNew = buf.data();
    std::string strTempDir = strAbsolute + "/" + kTemporaryPrefix + strNew.substr(strNew.size() - kTempSuffix);
    m_nSlot = AddSlot(strNew, strTempDir, strTempDir + "/" + path.filename().string());
    sigprocmask(SIG_SETMASK, &old, nullptr);
    m_fdLock = LockFolder(strNew);
    if (m_fdLock < 0 || renameat2(AT_FDCWD, strNew.c_str(), AT_FDCWD, strTempDir.c_str(), RENAME_NOREPLACE) != 0) {
        *pstrError = "cannot write in the folder " + strFolder + ": " + strerror(errno);
        rmdir(strNew.c_str());
        return false;
    }
    m_strPath = strPath;
    m_strTempDir = strTempDir;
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
    return true;
}
