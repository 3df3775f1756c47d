// Running the disc and signing tools (see ExternalTool.h).
#include "cdtool/ExternalTool.h"
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Finds command-line programs and runs them with fork and execve, either to the end with the
// output gathered in memory or side by side with the output in a log. RunTool and StartTool both
// go through Start, which turns a failed exec into an error text, and Wait gives the exit status
// for both. The signal handler shares two globals with RunTool: the signal that came and the
// process group to kill. CInterruptScope installs that handler.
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
    // With PATH unset this is ":/usr/sbin:/sbin", whose empty first entry is skipped below. The
    // last entry sets nFrom to size + 1, which ends the loop.
    std::string strDirs = std::string(pszPath ? pszPath : "") + ":/usr/sbin:/sbin";
    size_t nFrom = 0;
    while (nFrom <= strDirs.size()) {
        size_t nEnd = strDirs.find(':', nFrom);
        if (nEnd == std::string::npos)
            nEnd = strDirs.size();
        std::string strDir = strDirs.substr(nFrom, nEnd - nFrom);
        nFrom = nEnd + 1;
        if (strDir.empty())
            continue;                        // an empty entry means the current folder: not trusted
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

// Starts strProgram with standard input empty and standard output and error
// on fdOut; the process id, or -1 with the reason in *pstrError.
pid_t Start(const std::string& strProgram, const std::vector<std::string>& args,
            const std::vector<std::string>& extraEnv, int fdOut, std::string* pstrError)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fdOut, 1);
    posix_spawn_file_actions_adddup2(&actions, fdOut, 2);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(strProgram.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** p = environ; *p; ++p)
        envp.push_back(*p);
    for (const std::string& e : extraEnv)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    pid_t pid = 0;
    int nError = posix_spawn(&pid, strProgram.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) {
        *pstrError = std::string("cannot start ") + strProgram + ": " + strerror(nError);
        return -1;
    }
    return pid;
}

int Wait(pid_t pid)
{
    int nStatus = 0;
    // waitpid(-1) would wait for any child, so the id of a tool that never started must not get
    // there.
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
    pid_t pid = Start(strProgram, args, extraEnv, fds[1], &run.strOutput);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return run;
    }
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
    process.nPid = Start(strProgram, args, {}, fd, &strError);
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
    // Each step goes back one line break from the end: in "a\nb\nc" with nLines 2, nAt goes 5, 3,
    // 1 and the tail is "b\nc". With fewer lines than asked for, rfind gives npos and the whole
    // text is kept.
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
