// What of a CD folder goes on the disc: its files and folders, a link that
// stays inside the folder as what it points to; links that leave the folder
// or go round in a loop, and special files, as problems, left off the disc.
// check finds them, and master makes the disc of the tree.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "cdtool/check/CheckRules.h"
#include "cdtool/shell/Findings.h"

struct DiscEntry
{
    std::string strStored;                    // its path on the disc, "/" between folders, as named in the folder
    std::string strSource;                    // the absolute path, links resolved, that its contents come from
    bool bFolder = false;
    uintmax_t cb = 0;
    uint64_t nDevice = 0, nInode = 0;         // the file the scan found, for master to see it is still there
};

// Something that cannot go on the disc as it is, or that Windows will read
// differently, by its rule; a rule of names is an error where the launcher
// names the file, a warning elsewhere.
struct DiscProblem
{
    RuleId rule;
    std::string strStored;
    Severity severity;
    std::string strMessage;
    std::string strFix;
};

struct DiscTree
{
    std::string strRoot;                      // the folder's absolute path, links resolved
    std::vector<DiscEntry> entries;           // each folder before what it holds
    std::vector<DiscProblem> problems;
};

// Walks the folder without following links out of it and opens no file.
// False, with the reason, when the folder itself cannot be read.
bool ScanDiscTree(const std::string& strFolder, DiscTree* pTree, std::string* pstrError);
