// The autorun.inf that master gives a disc whose folder has none: which
// launcher it opens, and its text.
#pragma once
#include <string>
#include <vector>
#include "cdtool/check/CheckPlan.h"

// The launcher that autorun.inf is to open, and the title its window
// shows: the only launcher, else the one named SETUP.EXE.
bool ChooseLauncher(const std::vector<LauncherPlan>& plans, std::string* pstrLauncher, std::string* pstrTitle);

// The autorun.inf that master writes: open= and icon= the launcher,
// label=, with CRLF line ends.
std::string AutorunText(const std::string& strLauncher, const std::string& strLabel);
