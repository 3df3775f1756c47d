// The files that come with portico-cd (the launcher, preview's scripts),
// found where an installed or a freshly built kit has them.
#pragma once
#include <string>

// The environment variable's value, or "".
std::string EnvValue(const char* pszName);

// A file that comes with portico-cd: in $PORTICO_SHARE_DIR when that is set;
// else in share/portico beside an installed portico-cd; else pszInTree,
// where the source tree or the Windows build has it.
std::string KitFile(const char* pszName, const char* pszInTree);

// The launcher to copy onto a CD: strGiven (an option's value) when not
// empty, else $PORTICO_LAUNCHER, else the kit's portico.exe.
std::string KitLauncher(const std::string& strGiven);
