// Asks the system for the user's and its own locales, then lets the plain
// rule choose among them.
#include "app/UserLanguage.h"
#include "model/Language.h"

typedef LANGID (WINAPI* PFN_GETLANGID)();

// GetUserDefaultUILanguage came with Windows 2000 and Me: loaded by name, so
// the launcher still starts on Windows 95 and NT 4.0, which go on with the
// user's default language.
static LANGID UserInterfaceLanguage()
{
    HMODULE hKernel = ::GetModuleHandleA("KERNEL32.DLL");
    auto pfn = reinterpret_cast<PFN_GETLANGID>(hKernel ? ::GetProcAddress(hKernel, "GetUserDefaultUILanguage")
                                                       : nullptr);
    return pfn ? pfn() : 0;
}

void ReadUserLanguage(UINT nAnsiCodePage, LPSTR pszTag)
{
    LANGID aLangs[3] = { UserInterfaceLanguage(), ::GetUserDefaultLangID(), ::GetSystemDefaultLangID() };
    LocaleFacts aFacts[3];
    for (int i = 0; i < 3; ++i) {
        LocaleFacts& f = aFacts[i];
        LCID lcid = MAKELCID(aLangs[i], SORT_DEFAULT);
        // Windows 95 knows neither ISO name: each read then fails and leaves
        // the text empty, and the plain sections are read.
        f.szLanguage[0] = f.szRegion[0] = f.szCodePage[0] = '\0';
        if (aLangs[i] && ::GetLocaleInfoA(lcid, LOCALE_SISO639LANGNAME, f.szLanguage, sizeof f.szLanguage) > 0
            && ::GetLocaleInfoA(lcid, LOCALE_SISO3166CTRYNAME, f.szRegion, sizeof f.szRegion) > 0
            && ::GetLocaleInfoA(lcid, LOCALE_IDEFAULTANSICODEPAGE, f.szCodePage, sizeof f.szCodePage) > 0)
            continue;
        f.szLanguage[0] = '\0';
    }
    ChooseLanguage(aFacts, 3, nAnsiCodePage, pszTag);
}
