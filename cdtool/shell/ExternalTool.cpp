// Running the disc and signing tools (see ExternalTool.h).
#include "cdtool/shell/ExternalTool.h"
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

bool IsExecutable(const std::string& strPath)
{
    struct stat st;
    return stat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(strPath.c_str(), X_OK) == 0;
}

}  // namespace

std::string FindTool(const ExternalTool& tool)
{
    const char* pszPath = getenv("PATH");
    std::string strDirs = std::string(pszPath ? pszPath : "") + ":/usr/sbin:/sbin";
    size_t nFrom = 0;
    while (nFrom <= strDirs.size()) {
        size_t nEnd = strDirs.find(':', nFrom);
        if (nEnd == std::string::npos)
            nEnd = strDirs.size();
        std::string strDir = strDirs.substr(nFrom, nEnd - nFrom);
        nFrom = nEnd + 1;
        // An empty or relative entry means a folder that depends on where the
        // author stands ("." or "bin"): whatever it holds would run, so only
        // absolute ones are searched.
        if (strDir.empty() || strDir[0] != '/')
            continue;
        std::string strCandidate = strDir + "/" + tool.pszProgram;
        if (IsExecutable(strCandidate))
            return strCandidate;
    }
    return std::string();
}

std::string MissingToolText(const ExternalTool& tool)
{
    return std::string(tool.pszProgram) + " is not installed; it comes with Debian's " + tool.pszPackage
        + " package (apt-get install " + tool.pszPackage + ")";
}

namespace {

volatile sig_atomic_t g_nSignal = 0;          // SIGINT, SIGTERM or SIGHUP, once one came
volatile sig_atomic_t g_nToolGroup = 0;       // the process group RunTool waits for

void OnInterrupt(int nSignal)
{
    if (g_nSignal) {
        // A second Ctrl-C: stop at once; a later run removes the temporaries.
        signal(nSignal, SIG_DFL);
        raise(nSignal);
        return;
    }
    g_nSignal = nSignal;
    pid_t group = g_nToolGroup;
    if (group > 0)
        kill(-group, SIGKILL);
}

// The environment with extraEnv's entries in place of ours of the same name.
std::vector<char*> ToolEnvironment(const std::vector<std::string>& extraEnv)
{
    std::vector<char*> envp;
    for (char** p = environ; *p; ++p) {
        bool bReplaced = false;
        for (const std::string& e : extraEnv) {
            size_t nName = e.find('=');
            if (nName != std::string::npos && strncmp(*p, e.c_str(), nName + 1) == 0)
                bReplaced = true;
        }
        if (!bReplaced)
            envp.push_back(*p);
    }
    for (const std::string& e : extraEnv)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    return envp;
}

// Starts strProgram with standard input empty and standard output and error
// on fdOut; the process id, or -1 with the reason in *pstrError. The child
// gets nDeathSignal when we die, and with bOwnGroup a process group of its
// own, which an interrupt kills whole.
pid_t Start(const std::string& strProgram, const std::vector<std::string>& args,
            const std::vector<std::string>& extraEnv, int fdOut, bool bOwnGroup, int nDeathSignal,
            std::string* pstrError)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(strProgram.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp = ToolEnvironment(extraEnv);

    int fdNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    int fdsExec[2];                           // carries errno when exec fails
    if (fdNull < 0 || pipe2(fdsExec, O_CLOEXEC) != 0) {
        *pstrError = std::string("cannot start ") + strProgram + ": " + strerror(errno);
        if (fdNull >= 0)
            close(fdNull);
        return -1;
    }
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        if (bOwnGroup)
            setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, nDeathSignal);
        if (getppid() != parent)
            _exit(127);                       // the parent died before the line above
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(fdNull, 0);
        dup2(fdOut, 1);
        dup2(fdOut, 2);
        execve(strProgram.c_str(), argv.data(), envp.data());
        int nError = errno;
        ssize_t cb = write(fdsExec[1], &nError, sizeof nError);
        (void)cb;
        _exit(127);
    }
    int nForkError = errno;
    close(fdNull);
    close(fdsExec[1]);
    if (pid < 0) {
        close(fdsExec[0]);
        *pstrError = std::string("cannot start ") + strProgram + ": " + strerror(nForkError);
        return -1;
    }
    if (bOwnGroup)
        setpgid(pid, pid);                    // as the child does: whichever runs first
    int nExecError = 0;
    ssize_t cb;
    while ((cb = read(fdsExec[0], &nExecError, sizeof nExecError)) < 0 && errno == EINTR) {
    }
    close(fdsExec[0]);
    if (cb == static_cast<ssize_t>(sizeof nExecError)) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        *pstrError = std::string("cannot start ") + strProgram + ": " + strerror(nExecError);
        return -1;
    }
    return pid;
}

int Wait(pid_t pid)
{
    int nStatus = 0;
    if (pid < 0)
        return -1;
    while (waitpid(pid, &nStatus, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

}  // namespace

ToolRun RunTool(const std::string& strProgram, const std::vector<std::string>& args,
                const std::vector<std::string>& extraEnv)
{
    ToolRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        run.strOutput = std::string("cannot start ") + strProgram + ": " + strerror(errno);
        return run;
    }
    if (g_nSignal) {
        close(fds[0]);
        close(fds[1]);
        run.strOutput = "interrupted";
        return run;
    }
    pid_t pid = Start(strProgram, args, extraEnv, fds[1], true, SIGKILL, &run.strOutput);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return run;
    }
    g_nToolGroup = pid;
    if (g_nSignal)
        kill(-pid, SIGKILL);                  // it came before the line above
    char buf[4096];
    for (;;) {
        ssize_t cb = read(fds[0], buf, sizeof buf);
        if (cb < 0 && errno == EINTR)
            continue;
        if (cb <= 0)
            break;
        run.strOutput.append(buf, static_cast<size_t>(cb));
    }
    close(fds[0]);
    run.nExit = Wait(pid);
    g_nToolGroup = 0;
    if (g_nSignal) {
        run.nExit = -1;
        run.strOutput = "interrupted";
    }
    return run;
}

ToolProcess StartTool(const std::string& strProgram, const std::vector<std::string>& args,
                      const std::string& strLog)
{
    ToolProcess process;
    int fd = open(strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return process;
    std::string strError;
    // The Wine rig cleans up its X server and wineserver on SIGTERM.
    process.nPid = Start(strProgram, args, {}, fd, false, SIGTERM, &strError);
    if (process.nPid < 0) {
        // The log is where the caller looks for why it failed.
        strError += "\n";
        ssize_t cb = write(fd, strError.data(), strError.size());
        (void)cb;
    }
    close(fd);
    return process;
}

int WaitTool(const ToolProcess& process)
{
    return Wait(process.nPid);
}

std::string TailOfOutput(const std::string& strOutput, int nLines)
{
    std::string s = strOutput;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    if (s.empty())
        return s;
    size_t nAt = s.size();
    for (int i = 0; i < nLines && nAt != std::string::npos && nAt > 0; ++i)
        nAt = s.rfind('\n', nAt - 1);
    std::string strTail = nAt == std::string::npos ? s : s.substr(nAt + 1);
    std::string strIndented;
    size_t nFrom = 0;
    while (nFrom < strTail.size()) {
        size_t nEnd = strTail.find('\n', nFrom);
        if (nEnd == std::string::npos)
            nEnd = strTail.size();
        strIndented += "\n    " + strTail.substr(nFrom, nEnd - nFrom);
        nFrom = nEnd + 1;
    }
    return strIndented;
}

namespace {

struct sigaction g_oldInt, g_oldTerm, g_oldHup;

}  // namespace

CInterruptScope::CInterruptScope()
{
    g_nSignal = 0;
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &g_oldInt);
    sigaction(SIGTERM, &sa, &g_oldTerm);
    sigaction(SIGHUP, &sa, &g_oldHup);
}

CInterruptScope::~CInterruptScope()
{
    sigaction(SIGINT, &g_oldInt, nullptr);
    sigaction(SIGTERM, &g_oldTerm, nullptr);
    sigaction(SIGHUP, &g_oldHup, nullptr);
    if (g_nSignal) {
        signal(g_nSignal, SIG_DFL);
        raise(g_nSignal);
    }
}

bool WasInterrupted()
{
    return g_nSignal != 0;
}
