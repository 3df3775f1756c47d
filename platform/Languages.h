// Languages as the launcher names them in the variants of a section ("ja",
// "pt-BR"), with the ANSI code page their locales read text in, from the
// platform's own locale data (LanguageCodePages.h).
#pragma once
#include <string>
#include <vector>

struct KnownLanguage
{
    const char* pszLanguage;              // "de"
    const char* pszRegion;                // "AT", or "" for the language alone
    unsigned nCodePage;                   // 0: no ANSI code page
    const char* pszIso3;                  // the language alone: "deu"; else ""
    const char* pszEnglish;               // the language alone: "German"; else ""
};

// The language of a tag "ll" or "ll-RR" (ASCII case ignored), its tag
// written as the platform writes it into *pstrTag ("pt-BR"); null when the
// platform knows no such language, or no such region of it.
const KnownLanguage* FindLanguage(const std::string& strTag, std::string* pstrTag = nullptr);

// Every language and region, the language alone first of each.
const std::vector<KnownLanguage>& KnownLanguages();
