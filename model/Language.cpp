// The choice of the launcher's language (plain logic).
#include "model/Language.h"
#include <string.h>

// A decimal number of digits alone; 0 for anything else.
static unsigned ParseCodePage(const char* psz)
{
    unsigned n = 0;
    for (; *psz; ++psz) {
        if (*psz < '0' || *psz > '9' || n > 99999)
            return 0;
        n = n * 10 + static_cast<unsigned>(*psz - '0');
    }
    return n;
}

void ChooseLanguage(const LocaleFacts* pLocales, int nLocales, unsigned nAnsiCodePage, char* pszTag)
{
    *pszTag = '\0';
    for (int i = 0; i < nLocales; ++i) {
        const LocaleFacts& l = pLocales[i];
        size_t nLanguage = strlen(l.szLanguage);
        size_t nRegion = strlen(l.szRegion);
        if (nLanguage == 0 || ParseCodePage(l.szCodePage) != nAnsiCodePage
            || nLanguage + 1 + nRegion > kMaxLanguageTag)
            continue;
        memcpy(pszTag, l.szLanguage, nLanguage);
        pszTag[nLanguage] = '\0';
        if (nRegion) {
            pszTag[nLanguage] = '-';
            memcpy(pszTag + nLanguage + 1, l.szRegion, nRegion + 1);
        }
        return;
    }
}

bool MayHoldVariants(const char* pszNames, size_t cbNames, size_t cbBuffer)
{
    // The platform answers cbBuffer - 2 when the names did not fit.
    if (cbNames + 2 >= cbBuffer)
        return true;
    for (size_t i = 0; i < cbNames; ++i) {
        if (pszNames[i] == '.')
            return true;
    }
    return false;
}
