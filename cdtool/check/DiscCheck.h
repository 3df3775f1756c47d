// check's findings on what goes on the disc: links, special files, and the
// names Windows reads otherwise, errors where the launchers name them.
#pragma once
#include <vector>
#include "cdtool/check/CheckPlan.h"
#include "cdtool/shell/Findings.h"

class CCdFolder;

void CheckDiscTree(const CCdFolder& folder, const std::vector<LauncherPlan>& plans, CFindings* pFindings);
