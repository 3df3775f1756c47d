// The table of the keys the launcher reads (plain data).
#include "model/LauncherKeys.h"
#include <string.h>
#include "model/InfoFile.h"

const LauncherKey kLauncherKeys[] = {
    { kKeyCount, SectionKind::Products, 0 },
    { kKeyBitmap, SectionKind::Products, 0 },
    { kKeyBitmap150, SectionKind::Products, 0 },
    { kKeyBitmap200, SectionKind::Products, 0 },
    { kKeyCaption, SectionKind::Products, 0 },
    { kKeyCancel, SectionKind::Products, 0 },
    { kKeyRed, SectionKind::Products, 0 },
    { kKeyGreen, SectionKind::Products, 0 },
    { kKeyBlue, SectionKind::Products, 0 },
    { kKeyProductPrefix, SectionKind::Products, 1 },
    { kKeyProductPrefix, SectionKind::Products, 2 },
    { kKeyProductPrefix, SectionKind::Products, 3 },
    { kKeyProductPrefix, SectionKind::Products, 4 },
    { kKeyProductPrefix, SectionKind::Products, 5 },
    { kKeyProductPrefix, SectionKind::Products, 6 },
    { kKeySetup, SectionKind::Product, 0 },
    { kKeyMinimize, SectionKind::Product, 0 },
    { kKeyOpen, SectionKind::Product, 0 },
    { kKeyButton, SectionKind::Product, 0 },
    { kKeyDescription, SectionKind::Product, 0 },
    { kKeyButton2, SectionKind::Product, 0 },
};

const size_t kLauncherKeyCount = sizeof kLauncherKeys / sizeof kLauncherKeys[0];

void FormatKeyName(const LauncherKey& key, char* pszName)
{
    if (key.nProduct)
        FormatProductKey(pszName, key.nProduct);
    else
        memcpy(pszName, key.pszName, strlen(key.pszName) + 1);
}
