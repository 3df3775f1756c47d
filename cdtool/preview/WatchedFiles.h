// What preview --watch looks at to see a save: each watched file's state.
#pragma once
#include <sys/types.h>
#include <map>
#include <string>
#include <vector>

// What a file is now: a save changes one of these, a rename over it too.
struct FileState
{
    bool bThere = false;
    dev_t nDev = 0;
    ino_t nIno = 0;
    off_t cb = 0;
    long long nTime = 0;                  // modification time, in nanoseconds
    bool operator==(const FileState& o) const
    {
        return bThere == o.bThere && nDev == o.nDev && nIno == o.nIno && cb == o.cb && nTime == o.nTime;
    }
    bool operator!=(const FileState& o) const { return !(*this == o); }
};

using FileStates = std::map<std::string, FileState>;

FileState StateOf(const std::string& strPath);

// The files of now that are new against before, or not as they were.
std::vector<std::string> ChangedFiles(const FileStates& before, const FileStates& now);
