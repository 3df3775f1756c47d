// The rules over a CD's autorun.inf.
#pragma once
#include <string>
#include "cdtool/shell/Findings.h"

class CCdFolder;
class CLauncherCopies;

// Checks autorun.inf; the stored name of the program it opens when that is
// on the CD and is the launcher (or has an information file), else "".
std::string CheckAutorun(const CCdFolder& folder, CLauncherCopies& copies, CFindings& findings);
