// The states of the files preview --watch looks at (see WatchedFiles.h).
#include "cdtool/preview/WatchedFiles.h"
#include <sys/stat.h>

FileState StateOf(const std::string& strPath)
{
    struct stat st;
    FileState state;
    if (stat(strPath.c_str(), &st) != 0)
        return state;
    state.bThere = true;
    state.nDev = st.st_dev;
    state.nIno = st.st_ino;
    state.cb = st.st_size;
    state.nTime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return state;
}

std::vector<std::string> ChangedFiles(const FileStates& before, const FileStates& now)
{
    std::vector<std::string> changed;
    for (const auto& f : now) {
        auto it = before.find(f.first);
        if (it == before.end() || it->second != f.second)
            changed.push_back(f.first);
    }
    return changed;
}
