// A stand-in setup program for the example CDs: it says which product it
// installs ("/product NAME" on its command line) and shows the whole command
// line that it was started with, so the launcher's passing-on can be seen.
#include <windows.h>

// Everything after the program's own name and the blanks that follow it.
static const char* SkipProgramName(const char* p)
{
    if (*p == '"') {
        ++p;
        while (*p && *p != '"')
            p = CharNextA(p);
        if (*p == '"')
            ++p;
    } else {
        while (static_cast<unsigned char>(*p) > ' ')
            p = CharNextA(p);
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

static bool StartsWithNoCase(const char* p, const char* pszPrefix)
{
    for (; *pszPrefix; ++p, ++pszPrefix) {
        char c = *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
        if (c != *pszPrefix)
            return false;
    }
    return true;
}

// The word after "/product", or "(none)".
static void FindProduct(const char* pszArgs, char* pszProduct, int cbProduct)
{
    lstrcpynA(pszProduct, "(none)", cbProduct);
    for (const char* p = pszArgs; *p; p = CharNextA(p)) {
        if (!StartsWithNoCase(p, "/product "))
            continue;
        p += 9;
        while (*p == ' ')
            ++p;
        int n = 0;
        while (p[n] && p[n] != ' ')
            ++n;
        if (n > 0)
            lstrcpynA(pszProduct, p, n + 1 < cbProduct ? n + 1 : cbProduct);
        return;
    }
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const char* pszCmdLine = GetCommandLineA();
    char szProduct[64];
    FindProduct(SkipProgramName(pszCmdLine), szProduct, sizeof szProduct);

    // The command line can be long; the box shows what fits (wsprintf writes
    // 1024 bytes at most).
    char szText[1024];
    wsprintfA(szText, "This stands for the setup program of the product \"%s\".\n\n"
              "Its command line was:\n[%.800s]", szProduct, pszCmdLine);
    MessageBoxA(nullptr, szText, "Demo setup", MB_OK | MB_ICONINFORMATION);
    return 0;
}
