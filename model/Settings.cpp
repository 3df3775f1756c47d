// Reads shared by the launch, the launcher window and the chooser (plain logic).
#include "model/Settings.h"
#include <string.h>
#include "model/InfoFile.h"
#include "model/LauncherKeys.h"
#include "res/Products.h"
#include "res/strings.h"

const char kDefaultTitle[] = TEXT_DEFAULT_TITLE;

// Names the variant of pszSection for the first nTag characters of the
// language tag ("Demo.pt-BR", "Demo.pt"); false when there is none to ask.
static bool NameVariant(const char* pszSection, const char* pszLanguage, size_t nTag, char* pszVariant)
{
    if (nTag == 0 || nTag > kMaxLanguageTag)
        return false;
    size_t n = strlen(pszSection);
    if (n > 255)
        return false;
    memcpy(pszVariant, pszSection, n);
    pszVariant[n] = '.';
    memcpy(pszVariant + n + 1, pszLanguage, nTag);
    pszVariant[n + 1 + nTag] = '\0';
    return true;
}

// The name of the variant that holds the key present and not empty, most
// specific first, written into pszVariant, with its text in pszValue; null
// when no variant of the language does.
static const char* FindVariant(const SettingsSource& settings, const char* pszSection, const char* pszKey,
                               char* pszValue, char* pszVariant)
{
    const char* pszTag = settings.pszLanguage;
    if (pszTag && *pszTag) {
        size_t nTag = strlen(pszTag);
        const char* pszDash = strchr(pszTag, '-');
        size_t nLanguage = pszDash ? static_cast<size_t>(pszDash - pszTag) : 0;
        if (NameVariant(pszSection, pszTag, nTag, pszVariant)
            && settings.pfnReadSetting(settings.pContext, pszVariant, pszKey, pszValue))
            return pszVariant;
        if (NameVariant(pszSection, pszTag, nLanguage, pszVariant)
            && settings.pfnReadSetting(settings.pContext, pszVariant, pszKey, pszValue))
            return pszVariant;
    }
    return nullptr;
}

bool ReadText(const SettingsSource& settings, const char* pszSection, const char* pszKey, char* pszValue)
{
    char szVariant[256 + 1 + kMaxLanguageTag + 1];
    return FindVariant(settings, pszSection, pszKey, pszValue, szVariant)
        || settings.pfnReadSetting(settings.pContext, pszSection, pszKey, pszValue);
}

int ReadNumber(const SettingsSource& settings, const char* pszSection, const char* pszKey, int nDefault)
{
    char szVariant[256 + 1 + kMaxLanguageTag + 1];
    char szValue[256];
    const char* pszFound = FindVariant(settings, pszSection, pszKey, szValue, szVariant);
    return settings.pfnReadInteger(settings.pContext, pszFound ? pszFound : pszSection, pszKey, nDefault);
}

bool ReadProductSection(const SettingsSource& settings, int nProduct, char* pszSection)
{
    char szKey[20];
    FormatProductKey(szKey, nProduct);
    return ReadText(settings, kProductsSection, szKey, pszSection);
}

bool ReadTitle(const SettingsSource& settings, char* pszTitle)
{
    if (ReadText(settings, kProductsSection, kKeyCaption, pszTitle))
        return true;
    memcpy(pszTitle, kDefaultTitle, sizeof kDefaultTitle);
    return false;
}

int ReadProductCount(const SettingsSource& settings)
{
    return ReadNumber(settings, kProductsSection, kKeyCount, kMaxProducts);
}

void ReadFocusChannels(const SettingsSource& settings, int* pValues)
{
    for (int i = 0; i < 3; ++i)
        pValues[i] = ReadNumber(settings, kProductsSection, kFocusColorKeys[i], kFocusColorDefaults[i]);
}
