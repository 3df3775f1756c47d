// How the plain decision code reads the CD information file. The launcher
// passes the platform's profile reads; portico-cd passes its reader of the
// same rules (CProfileFile), so both run the same decisions.
#pragma once

struct SettingsSource
{
    void* pContext;                       // handed back to each call as it is
    // A text value into a 256-byte buffer (at most 254 characters arrive);
    // true when present and not empty. An absent value leaves "".
    bool (*pfnReadSetting)(void* pContext, const char* pszSection, const char* pszKey, char* pszValue);
    // An integer value, the default for a missing key.
    int (*pfnReadInteger)(void* pContext, const char* pszSection, const char* pszKey, int nDefault);
    // True when the texts are equal without regard to case (lstrcmpiA).
    bool (*pfnSameNoCase)(const char* psz1, const char* psz2);
    // The user's language as "ll-RR" (or "ll"): every key is asked of
    // [NAME.ll-RR], then [NAME.ll], then [NAME]. Null or "" reads [NAME] alone.
    const char* pszLanguage;
};

// The longest language tag the reads take ("ll-RR" and room to spare).
enum { kMaxLanguageTag = 15 };

// A text value as the launcher reads it, from the most specific variant of
// the section that has it present and not empty; into a 256-byte buffer.
bool ReadText(const SettingsSource& settings, const char* pszSection, const char* pszKey, char* pszValue);
// An integer value the same way: a variant counts where its text is present.
int ReadNumber(const SettingsSource& settings, const char* pszSection, const char* pszKey, int nDefault);

// The title both faces show when the information file names none.
extern const char kDefaultTitle[];

// The name of product n's section into a 256-byte buffer; true when the
// product's key in the products section is present.
bool ReadProductSection(const SettingsSource& settings, int nProduct, char* pszSection);

// The window title into a 256-byte buffer: Caption, or kDefaultTitle when it
// is absent. True when Caption was present.
bool ReadTitle(const SettingsSource& settings, char* pszTitle);

// Count, with its default of six products.
int ReadProductCount(const SettingsSource& settings);

// r, g and b, the focus colour's channels, into pValues[0] to [2], each with
// its default for a missing key.
void ReadFocusChannels(const SettingsSource& settings, int* pValues);
