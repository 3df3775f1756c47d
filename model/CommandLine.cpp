// Setup command lines: joining without a limit, and the program/parameter split.
#include "model/CommandLine.h"
#include <stdint.h>
#include <string.h>

char* BuildSetupCommand(const char* pszSetup, const char* pszArgs)
{
    size_t nSetup = strlen(pszSetup);
    size_t nArgs = strlen(pszArgs);
    if (nArgs > SIZE_MAX - nSetup - 2)
        return nullptr;
    char* psz = new char[nSetup + 1 + nArgs + 1];
    if (!psz)
        return nullptr;
    memcpy(psz, pszSetup, nSetup);
    psz[nSetup] = ' ';
    memcpy(psz + nSetup + 1, pszArgs, nArgs + 1);
    return psz;
}

static bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Copies n bytes of a name into a terminated buffer; false when they do not fit.
static bool CopyName(char* pszOut, const char* p, size_t n)
{
    if (n >= kMaxPathBytes)
        return false;
    memcpy(pszOut, p, n);
    pszOut[n] = '\0';
    return true;
}

static const char* SkipBlanks(const char* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

// Looks a name up; on success its found path replaces it in szProgram.
static bool Find(ProgramFinder pfnFind, void* pContext, ProgramSplit* pSplit, const char* pszName)
{
    char szPath[kMaxPathBytes];
    if (!pfnFind(pContext, pszName, szPath, sizeof szPath))
        return false;
    memcpy(pSplit->szProgram, szPath, sizeof szPath);
    pSplit->szProgram[kMaxPathBytes - 1] = '\0';
    return true;
}

bool SplitProgram(const char* pszCommand, ProgramFinder pfnFind, void* pContext, ProgramSplit* pSplit)
{
    pSplit->szProgram[0] = '\0';
    pSplit->pszParameters = "";
    pSplit->bFound = false;

    // Blanks and tabs are the separators, and no trail byte of the double-byte
    // code pages equals either of them or the quote, so bytes are walked here.
    if (*pszCommand == '"') {
        const char* pszName = pszCommand + 1;
        const char* pszEnd = strchr(pszName, '"');
        const char* pszRest = pszEnd ? pszEnd + 1 : pszName + strlen(pszName);
        if (!CopyName(pSplit->szProgram, pszName, (pszEnd ? pszEnd : pszRest) - pszName))
            return false;
        pSplit->pszParameters = SkipBlanks(pszRest);
        pSplit->bFound = Find(pfnFind, pContext, pSplit, pSplit->szProgram);
        return true;
    }

    const char* pszFirstEnd = pszCommand;
    while (*pszFirstEnd && !IsBlank(*pszFirstEnd))
        ++pszFirstEnd;
    for (const char* pszEnd = pszFirstEnd;; ) {
        char szName[kMaxPathBytes];
        // A prefix longer than any path cannot name a file, nor can a longer one.
        if (!CopyName(szName, pszCommand, pszEnd - pszCommand))
            break;
        if (Find(pfnFind, pContext, pSplit, szName)) {
            pSplit->pszParameters = SkipBlanks(pszEnd);
            pSplit->bFound = true;
            return true;
        }
        if (!*pszEnd)
            break;
        ++pszEnd;                         // past this separator, to the end of the next word
        while (*pszEnd && !IsBlank(*pszEnd))
            ++pszEnd;
    }

    if (!CopyName(pSplit->szProgram, pszCommand, pszFirstEnd - pszCommand))
        return false;
    pSplit->pszParameters = SkipBlanks(pszFirstEnd);
    return true;
}
