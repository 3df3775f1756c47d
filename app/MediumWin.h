// The platform's side of the lookup of names on the medium: its file calls
// find each part, from the launcher's folder or the current one.
#pragma once
#include <stddef.h>
#include "app/MediumNames.h"

// Finds a file named in the information file on the medium as LookUpName
// does, the launcher's folder taken from its module; the path to open into
// pszPath (cbPath bytes). False for a folder, a missing file and a full path.
bool FindOnMedium(const char* pszName, NameBase base, char* pszPath, size_t cbPath);
