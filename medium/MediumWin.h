// The platform's side of the lookup of names on the medium: its file calls
// find each part, from the launcher's folder or the current one.
#pragma once
#include <stddef.h>

// The path's last backslash, stepping over double-byte characters whole;
// the path itself when it has none.
char* FindLastBackslash(char* pszPath);

// The launcher's folder, from its module, into pszFolder (MAX_PATH bytes);
// false when the module's path does not fit.
bool GetLauncherFolder(char* pszFolder);

// Finds a file named in the information file on the medium as LookUpName
// does, from pszFolder ("" for the current folder); the path to open into
// pszPath (cbPath bytes). False for a folder, a missing file and a full path.
bool FindOnMedium(const char* pszName, const char* pszFolder, char* pszPath, size_t cbPath);
