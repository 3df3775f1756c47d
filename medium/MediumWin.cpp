// Names on the medium through the platform's file calls (see MediumWin.h).
#include "medium/MediumWin.h"
#include <windows.h>
#include "medium/MediumNames.h"
#include "classlib/WinApp.h"

// One part in one folder: the platform compares the names itself.
static bool FindPartCall(void*, const char* pszFolder, const char* pszPart, unsigned, char* pszEntry, size_t cbEntry,
                         bool* pbFolder)
{
    size_t nFolder = ::lstrlenA(pszFolder);
    size_t nPart = ::lstrlenA(pszPart);
    if (nFolder + nPart + 2 > cbEntry)
        return false;
    ::CopyMemory(pszEntry, pszFolder, nFolder);
    if (nFolder)
        pszEntry[nFolder++] = '\\';
    ::CopyMemory(pszEntry + nFolder, pszPart, nPart + 1);
    DWORD dwAttributes = ::GetFileAttributesA(pszEntry);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES)
        return false;
    *pbFolder = (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

char* FindLastBackslash(char* pszPath)
{
    char* pszSlash = pszPath;
    for (char* p = pszPath; *p; p = ::CharNextA(p))
        if (*p == '\\')
            pszSlash = p;
    return pszSlash;
}

bool GetLauncherFolder(char* pszFolder)
{
    DWORD nOwn = ::GetModuleFileNameA(nullptr, pszFolder, MAX_PATH);
    if (nOwn == 0 || nOwn >= MAX_PATH) {
        pszFolder[0] = '\0';
        return false;
    }
    *FindLastBackslash(pszFolder) = '\0';
    return true;
}

bool FindOnMedium(const char* pszName, const char* pszFolder, char* pszPath, size_t cbPath)
{
    // The current folder is the platform's: relative names start there.
    NameQuery query = { pszName, 0, pszFolder, "", NameBase::LauncherFolder, StepCharNextA };
    static const MediumFolders s_medium = { nullptr, FindPartCall };
    bool bFolder = false;
    return LookUpName(query, s_medium, pszPath, cbPath, &bFolder) == NameMiss::None && !bFolder;
}
