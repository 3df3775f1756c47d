// What of a CD folder goes on the disc: its files and folders, a link that
// stays inside the folder as what it points to; links that leave the folder
// or go round in a loop, and special files, as findings, left off the disc.
// Also the names Windows reads from the disc's Joliet tree.
#pragma once
#include "cdtool/check/CheckPlan.h"
#include "cdtool/check/CheckRules.h"
#include <stdint.h>
#include <string>
#include <vector>
#include "cdtool/shell/Findings.h"

class CCdFolder;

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

// The name Windows sees for a file or folder name (UTF-8) on the disc: the
// one Joliet stores, at most 64 characters, the extension kept when a long
// name is cut, and "_" for what Joliet cannot hold (\ / : * ? ; control
// characters, bytes that are not UTF-8, characters outside UCS-2).
std::string JolietName(const std::string& strName, bool bFolder);

// The stored paths of the files and folders the launchers' plans name (the
// launchers, their information files, pictures, programs and documents).
std::vector<std::string> ReferencedPaths(const CCdFolder& folder, const std::vector<LauncherPlan>& plans);

// Adds a problem for each name on the disc that Joliet changes: an error
// when the path is one the launchers name, a warning otherwise.
void CheckDiscNames(const DiscTree& tree, const std::vector<std::string>& referenced, std::vector<DiscProblem>* pProblems);

// The findings of the disc's tree for check: links, special files, names.
void AddDiscFindings(const CCdFolder& folder, const std::vector<DiscProblem>& problems, CFindings* pFindings);
void CheckDiscTree(const CCdFolder& folder, const std::vector<LauncherPlan>& plans, CFindings* pFindings);
