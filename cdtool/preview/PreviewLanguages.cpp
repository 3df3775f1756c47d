// Which locale each set of preview's pictures is shot in (see PreviewLanguages.h).
#include "cdtool/preview/PreviewLanguages.h"
#include <locale.h>
#include <algorithm>
#include "platform/Languages.h"
#include "platform/ProfileFile.h"
#include "cdtool/check/InfoCheck.h"

namespace {

// Whether the C library here has the locale, as Wine will ask it for it.
bool HasLocale(const std::string& strLocale)
{
    locale_t l = newlocale(LC_ALL_MASK, strLocale.c_str(), static_cast<locale_t>(nullptr));
    if (l)
        freelocale(l);
    return l != static_cast<locale_t>(nullptr);
}

std::string UnixLocale(const KnownLanguage& l)
{
    return std::string(l.pszLanguage) + "_" + l.pszRegion + ".UTF-8";
}

// A locale of the tag: its own region, else the language's region of its
// own name ("de" in Germany), else its first region of the same code page.
std::string LocaleOfTag(const std::string& strTag, const KnownLanguage& language)
{
    if (*language.pszRegion)
        return UnixLocale(language);
    std::string strFirst;
    for (const KnownLanguage& l : KnownLanguages()) {
        if (std::string(l.pszLanguage) != language.pszLanguage || !*l.pszRegion || l.nCodePage != language.nCodePage)
            continue;
        std::string strRegion = l.pszRegion;
        std::transform(strRegion.begin(), strRegion.end(), strRegion.begin(), ::tolower);
        if (strRegion == strTag)
            return UnixLocale(l);
        if (strFirst.empty())
            strFirst = UnixLocale(l);
    }
    return strFirst;
}

}  // namespace

bool PreviewRunsOf(const std::string& strInfoText, unsigned nCodePage, std::vector<PreviewRun>* pRuns,
                   std::vector<std::string>* pLines, std::string* pstrError)
{
    CProfileFile file;
    file.Parse(reinterpret_cast<const uint8_t*>(strInfoText.data()), strInfoText.size(), Utf8MarkRule::AsWine);
    std::vector<std::string> languages = VariantLanguages(file);
    auto named = [&](const KnownLanguage& l) {
        return std::find(languages.begin(), languages.end(), std::string(l.pszLanguage)) != languages.end();
    };
    // The plain sections: the rig's own locale gives 1252; another code page
    // takes a locale of it whose language has no variants.
    PreviewRun plain;
    if (nCodePage != 1252) {
        for (const KnownLanguage& l : KnownLanguages()) {
            if (*l.pszRegion && l.nCodePage == nCodePage && !named(l) && HasLocale(UnixLocale(l))) {
                plain.strLocale = UnixLocale(l);
                break;
            }
        }
        if (plain.strLocale.empty()) {
            *pstrError = "no locale of code page " + std::to_string(nCodePage) + " is generated here, and Wine takes "
                         "its code page from the locale; generate one (as root: localedef -i ja_JP -f UTF-8 "
                         "ja_JP.UTF-8 for 932, pl_PL for 1250)";
            return false;
        }
    }
    pRuns->push_back(plain);
    for (const std::string& strTag : languages) {
        const KnownLanguage* pLanguage = FindLanguage(strTag);
        if (!pLanguage || !pLanguage->nCodePage)
            continue;                     // no ANSI code page: the launcher never reads it
        std::string strLocale = LocaleOfTag(strTag, *pLanguage);
        if (strLocale.empty() || !HasLocale(strLocale)) {
            pLines->push_back("note: no pictures in " + strTag + ": the locale " + strLocale
                              + " is not generated here (as root: localedef -i "
                              + strLocale.substr(0, strLocale.find('.')) + " -f UTF-8 " + strLocale + ")");
            continue;
        }
        pRuns->push_back({ strTag, strLocale });
    }
    return true;
}
