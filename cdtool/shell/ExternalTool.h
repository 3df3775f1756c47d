// The Debian programs that portico-cd drives (xorriso, osslsigncode, mtools,
// dosfstools; for preview the Wine rig and ImageMagick): finding them, and
// running them without a shell, with their output kept for the author when
// they fail.
#pragma once
#include <string>
#include <vector>

struct ExternalTool
{
    const char* pszProgram;
    const char* pszPackage;                   // the Debian package that brings it
};

inline constexpr ExternalTool kXorriso = { "xorriso", "xorriso" };
inline constexpr ExternalTool kOsslsigncode = { "osslsigncode", "osslsigncode" };
inline constexpr ExternalTool kOpenssl = { "openssl", "openssl" };
inline constexpr ExternalTool kMcopy = { "mcopy", "mtools" };
inline constexpr ExternalTool kMkfsFat = { "mkfs.fat", "dosfstools" };

// The program's path: the first one in PATH's absolute folders, then in
// /usr/sbin and /sbin, where Debian puts mkfs.fat out of ordinary users'
// PATH. "" when missing.
std::string FindTool(const ExternalTool& tool);

// What to tell the author when it is missing.
std::string MissingToolText(const ExternalTool& tool);

struct ToolRun
{
    int nExit = -1;                           // -1: not started, or ended by a signal
    std::string strOutput;                    // standard output and error, as they came
};

// Runs strProgram (a path) with args; its standard input is empty.
// Environment entries in extraEnv ("NAME=value") replace ours of that name.
// The tool runs in a process group of its own and is killed when we die, so
// that no xorriso goes on writing for a killed master.
ToolRun RunTool(const std::string& strProgram, const std::vector<std::string>& args,
                const std::vector<std::string>& extraEnv = {});

// A tool started now and waited for later, for runs that go side by side:
// its standard output and error go to a log file, its standard input is empty.
struct ToolProcess
{
    int nPid = -1;                            // -1: not started
};
ToolProcess StartTool(const std::string& strProgram, const std::vector<std::string>& args,
                      const std::string& strLog);
// Its exit status; -1 when it did not start or ended by a signal.
int WaitTool(const ToolProcess& process);

// While one lives, SIGINT, SIGTERM and SIGHUP (a closed terminal) kill the tool RunTool is running and
// make RunTool fail at once, so that the command fails as it does on any
// error and its temporary files are removed. When it ends, a signal that
// came is raised again, so that the shell sees how the command ended.
class CInterruptScope
{
public:
    CInterruptScope();
    ~CInterruptScope();
    CInterruptScope(const CInterruptScope&) = delete;
    CInterruptScope& operator=(const CInterruptScope&) = delete;
};
// Whether one of those signals came while a CInterruptScope lived.
bool WasInterrupted();

// The last few lines of a tool's output, to quote under an error.
std::string TailOfOutput(const std::string& strOutput, int nLines = 6);
