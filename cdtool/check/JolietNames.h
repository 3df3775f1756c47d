// The names Windows reads from a disc's Joliet tree, and the problems of the
// names it reads otherwise than the CD folder holds them.
#pragma once
#include <string>
#include <vector>
#include "cdtool/check/DiscTree.h"

// The name Windows sees for a file or folder name (UTF-8) on the disc: the
// one Joliet stores, at most 64 characters, the extension kept when a long
// name is cut, and "_" for what Joliet cannot hold (\ / : * ? ; control
// characters, bytes that are not UTF-8, characters outside UCS-2).
std::string JolietName(const std::string& strName, bool bFolder);

// Adds a problem for each name on the disc that Joliet changes: an error
// when the path is one the launchers name, a warning otherwise.
void CheckDiscNames(const DiscTree& tree, const std::vector<std::string>& referenced, std::vector<DiscProblem>* pProblems);
