// A stand-in for a tool that portico-cd runs (xorriso, osslsigncode): it
// says it has started, then works for ever, so that a test can stop
// portico-cd while it waits for the tool, and see whether the tool went too.
#pragma once
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "tests/TempFiles.h"

namespace standin {

// Writes the stand-in as strProgram; it puts its process id into strPidFile.
inline bool WriteWaitingTool(const std::string& strProgram, const std::string& strPidFile)
{
    return WriteFileBytes(strProgram, "#!/bin/sh\necho $$ > '" + strPidFile + ".tmp'\nmv '" + strPidFile + ".tmp' '"
                                          + strPidFile + "'\nexec sleep 600\n")
        && chmod(strProgram.c_str(), 0755) == 0;
}

// The stand-in's process id once it has started (a minute at most), or 0.
inline pid_t AwaitTool(const std::string& strPidFile)
{
    for (int i = 0; i < 6000 && access(strPidFile.c_str(), F_OK) != 0; ++i)
        usleep(10000);
    return static_cast<pid_t>(atoi(ReadFileBytes(strPidFile).c_str()));
}

// Whether the process is still running after a minute: gone, not just a
// zombie waiting for init.
inline bool Outlives(pid_t pid)
{
    auto alive = [pid] {
        std::string strStat = ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
        size_t nAt = strStat.rfind(')');
        return nAt != std::string::npos && nAt + 2 < strStat.size() && strStat[nAt + 2] != 'Z';
    };
    for (int i = 0; i < 6000 && alive(); ++i)
        usleep(10000);
    return alive();
}

}  // namespace standin
