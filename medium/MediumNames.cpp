// Names on the medium (plain logic).
#include "medium/MediumNames.h"
#include <string.h>

namespace {

// A name's parts, each ended by a NUL, in one buffer.
enum { kMaxNameBytes = 260, kMaxParts = kMaxNameBytes / 2 + 1 };

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool IsUp(const char* pszPart)
{
    return pszPart[0] == '.' && pszPart[1] == '.' && !pszPart[2];
}

}  // namespace

bool IsFullPathName(const char* pszName)
{
    if (pszName[0] && pszName[1] == ':')
        return true;
    return IsSeparator(pszName[0]) && pszName[1] == pszName[0];
}

NameMiss LookUpName(const NameQuery& query, const MediumFolders& medium, char* pszEntry, size_t cbEntry,
                    bool* pbFolder)
{
    if (IsFullPathName(query.pszName))
        return NameMiss::FullPath;
    char szParts[kMaxNameBytes + 1];
    size_t aStart[kMaxParts];
    int nParts = 0;
    size_t nUsed = 0;
    for (const char* p = query.pszName; *p;) {
        const char* pszEnd = p;
        while (*pszEnd && !IsSeparator(*pszEnd))
            pszEnd = query.step(pszEnd);
        size_t n = static_cast<size_t>(pszEnd - p);
        bool bUp = n == 2 && p[0] == '.' && p[1] == '.';
        if (bUp && nParts && !IsUp(szParts + aStart[nParts - 1])) {
            nUsed = aStart[--nParts];
        } else if (bUp) {
            // Above the base folder: the seam knows what lies there.
            if (nParts == kMaxParts || nUsed + 3 > sizeof szParts)
                return NameMiss::NotThere;
            aStart[nParts++] = nUsed;
            memcpy(szParts + nUsed, "..", 3);
            nUsed += 3;
        } else if (!(n == 1 && p[0] == '.')) {
            // A trail byte is never a blank or a dot, so the cut stays on characters.
            while (n && (p[n - 1] == ' ' || p[n - 1] == '.'))
                --n;
            if (n) {
                if (nParts == kMaxParts || nUsed + n + 1 > sizeof szParts)
                    return NameMiss::NotThere;
                aStart[nParts++] = nUsed;
                memcpy(szParts + nUsed, p, n);
                szParts[nUsed + n] = '\0';
                nUsed += n + 1;
            }
        }
        p = *pszEnd ? pszEnd + 1 : pszEnd;
    }
    if (!nParts)
        return NameMiss::Empty;

    const char* pszBase = query.base == NameBase::LauncherFolder ? query.pszLauncherFolder : query.pszCurrentFolder;
    char szFolder[kMaxNameBytes * 2];
    size_t nBase = strlen(pszBase);
    if (nBase >= sizeof szFolder)
        return NameMiss::NotThere;
    memcpy(szFolder, pszBase, nBase + 1);
    bool bFolder = true;
    for (int i = 0; i < nParts; ++i) {
        if (!bFolder)
            return NameMiss::NotThere;
        if (!medium.pfnFindPart(medium.pContext, szFolder, szParts + aStart[i], query.nCodePage, pszEntry, cbEntry,
                                &bFolder))
            return NameMiss::NotThere;
        size_t nEntry = strlen(pszEntry);
        if (nEntry >= sizeof szFolder)
            return NameMiss::NotThere;
        memcpy(szFolder, pszEntry, nEntry + 1);
    }
    *pbFolder = bFolder;
    return NameMiss::None;
}

NameBase SearchedNameBase(const char* pszName)
{
    if (IsSeparator(*pszName))
        return NameBase::DriveTop;
    const char* p = pszName;
    if (*p == '.')
        p += p[1] == '.' ? 2 : 1;
    return IsSeparator(*p) ? NameBase::CurrentFolder : NameBase::LauncherFolder;
}

bool ProgramSearchName(const char* pszName, char* pszOut, size_t cbOut)
{
    if (SearchedNameBase(pszName) != NameBase::LauncherFolder || IsFullPathName(pszName))
        return false;
    return AddProgramExtension(pszName, pszOut, cbOut);
}

bool AddProgramExtension(const char* pszName, char* pszOut, size_t cbOut)
{
    // No trail byte is a dot, so the bytes are searched.
    size_t n = strlen(pszName);
    bool bExtension = strchr(pszName, '.') != nullptr;
    if (n + (bExtension ? 0 : 4) >= cbOut)
        return false;
    memcpy(pszOut, pszName, n);
    memcpy(pszOut + n, bExtension ? "" : ".exe", bExtension ? 1 : 5);
    return true;
}
