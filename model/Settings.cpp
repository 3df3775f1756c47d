// Reads shared by the launch, the launcher window and the chooser (plain logic).
#include "model/Settings.h"
#include <string.h>
#include "model/InfoFile.h"
#include "model/LauncherKeys.h"
#include "res/Products.h"
#include "res/strings.h"

const char kDefaultTitle[] = TEXT_DEFAULT_TITLE;

bool ReadProductSection(const SettingsSource& settings, int nProduct, char* pszSection)
{
    char szKey[20];
    FormatProductKey(szKey, nProduct);
    return settings.pfnReadSetting(settings.pContext, kProductsSection, szKey, pszSection);
}

bool ReadTitle(const SettingsSource& settings, char* pszTitle)
{
    if (settings.pfnReadSetting(settings.pContext, kProductsSection, kKeyCaption, pszTitle))
        return true;
    memcpy(pszTitle, kDefaultTitle, sizeof kDefaultTitle);
    return false;
}

int ReadProductCount(const SettingsSource& settings)
{
    return settings.pfnReadInteger(settings.pContext, kProductsSection, kKeyCount, kMaxProducts);
}

void ReadFocusChannels(const SettingsSource& settings, int* pValues)
{
    for (int i = 0; i < 3; ++i)
        pValues[i] = settings.pfnReadInteger(settings.pContext, kProductsSection, kFocusColorKeys[i],
                                             kFocusColorDefaults[i]);
}
