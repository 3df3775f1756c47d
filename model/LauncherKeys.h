// The keys the launcher reads from the CD information file: their section,
// their default, and which of its reads takes them. portico-cd checks a file
// against this table.
#pragma once
#include <stddef.h>

enum class SectionKind
{
    Products,                             // [Products]: the launcher's own keys and ProductN
    Product,                              // a section that a ProductN names
};

struct LauncherKey
{
    const char* pszName;
    SectionKind section;
    const char* pszDefault;               // what a missing key gives, as users see it
    const char* pszReadBy;                // the plain function that reads it
};

extern const LauncherKey kLauncherKeys[];
extern const size_t kLauncherKeyCount;
