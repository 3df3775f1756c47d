// CD information file rules (plain logic).
#include "model/InfoFile.h"
#include <string.h>
#include "model/LauncherKeys.h"

void EndAtLastDot(char* pszPath, CharStepper step)
{
    if (!pszPath)
        return;
    char* pszDot = nullptr;
    for (const char* p = pszPath; *p; p = step(p)) {
        if (*p == '.')
            pszDot = const_cast<char*>(p);
    }
    if (pszDot)
        *pszDot = '\0';
}

bool AppendIfRoom(char* pszPath, int nCapacity, const char* pszTail)
{
    size_t nLen = strlen(pszPath);
    size_t nTail = strlen(pszTail);
    if (nCapacity < 0 || nLen + nTail > static_cast<size_t>(nCapacity))
        return false;
    memcpy(pszPath + nLen, pszTail, nTail + 1);
    return true;
}

bool IsBeyondOpenFile(const char* pszPath)
{
    const size_t kOpenFilePathBytes = 128;   // OFS_MAXPATHNAME, the terminator included
    return strlen(pszPath) >= kOpenFilePathBytes;
}

const char kProductsSection[] = "Products";

void FormatProductKey(char* pszKey, int nProduct)
{
    // Written by hand: a printf would more than double the launcher's size.
    memcpy(pszKey, kKeyProductPrefix, sizeof kKeyProductPrefix - 1);
    char* p = pszKey + sizeof kKeyProductPrefix - 1;
    uint32_t nValue = static_cast<uint32_t>(nProduct);
    if (nProduct < 0) {
        *p++ = '-';
        nValue = 0u - nValue;
    }
    char szDigits[10];
    int nDigits = 0;
    do {
        szDigits[nDigits++] = static_cast<char>('0' + nValue % 10);
        nValue /= 10;
    } while (nValue);
    while (nDigits)
        *p++ = szDigits[--nDigits];
    *p = '\0';
}

uint32_t MakeFocusColor(int r, int g, int b)
{
    auto low = [](int v) { return static_cast<uint32_t>(v) & 0xFFu; };
    return low(r) | (low(g) << 8) | (low(b) << 16);
}
