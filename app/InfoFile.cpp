// CD information file rules (plain logic).
#include "app/InfoFile.h"
#include <stdio.h>
#include <string.h>

// Holds the small path, key and colour rules. The path functions change the caller's buffer in
// place, so a tail is added after the old extension is cut.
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
    // The terminator is not counted, so the buffer needs nCapacity + 1 bytes. A negative capacity
    // is refused before the cast would make it huge.
    if (nCapacity < 0 || nLen + nTail > static_cast<size_t>(nCapacity))
        return false;
    memcpy(pszPath + nLen, pszTail, nTail + 1);
    return true;
}

void FormatProductKey(char* pszKey, int nProduct)
{
    snprintf(pszKey, 20, "Product%d", nProduct);
}

uint32_t MakeFocusColor(int r, int g, int b)
{
    // So 256 becomes 0 and -1 becomes 255.
    auto low = [](int v) { return static_cast<uint32_t>(v) & 0xFFu; };
    return low(r) | (low(g) << 8) | (low(b) << 16);
}
