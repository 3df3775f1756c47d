// The platform's languages and their code pages, looked up by tag.
#include "platform/Languages.h"
#include "platform/LanguageCodePages.h"

const std::vector<KnownLanguage>& KnownLanguages()
{
    static const std::vector<KnownLanguage> languages = [] {
        std::vector<KnownLanguage> v;
        for (const LanguageCodePage& l : kLanguageCodePages)
            v.push_back({ l.pszLanguage, l.pszRegion, l.nCodePage, l.pszIso3, l.pszEnglish });
        return v;
    }();
    return languages;
}

static std::string Folded(std::string str, bool bUpper)
{
    for (char& c : str) {
        if (bUpper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!bUpper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return str;
}

const KnownLanguage* FindLanguage(const std::string& strTag, std::string* pstrTag)
{
    size_t nDash = strTag.find('-');
    std::string strLanguage = Folded(strTag.substr(0, nDash), false);
    std::string strRegion = nDash == std::string::npos ? "" : Folded(strTag.substr(nDash + 1), true);
    if (strLanguage.empty() || (nDash != std::string::npos && strRegion.empty()))
        return nullptr;
    for (const KnownLanguage& l : KnownLanguages()) {
        if (strLanguage == l.pszLanguage && strRegion == l.pszRegion) {
            if (pstrTag)
                *pstrTag = strRegion.empty() ? strLanguage : strLanguage + "-" + strRegion;
            return &l;
        }
    }
    return nullptr;
}
