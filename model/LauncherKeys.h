// The keys the launcher reads from the CD information file, each named once
// here: the reads take their names from these constants, and portico-cd
// checks a file against the table of them.
#pragma once
#include <stddef.h>
#include "launcher/DpiScale.h"

// [Products]: the launcher's own keys.
inline constexpr char kKeyCount[] = "Count";
inline constexpr char kKeyBitmap[] = "Bitmap";
// Pictures made for 150 and 200 % displays; a launcher that does not know
// them shows Bitmap everywhere.
inline constexpr char kKeyBitmap150[] = "Bitmap150";
inline constexpr char kKeyBitmap200[] = "Bitmap200";
// The pictures by the scale each is made for, as kPictureDpi lists them.
inline constexpr const char* kPictureKeys[kPictureScales] = { kKeyBitmap, kKeyBitmap150, kKeyBitmap200 };
inline constexpr char kKeyCaption[] = "Caption";
inline constexpr char kKeyCancel[] = "Cancel";
inline constexpr char kKeyRed[] = "r";
inline constexpr char kKeyGreen[] = "g";
inline constexpr char kKeyBlue[] = "b";
// [Products]: ProductN names product n's section; the prefix, then n in decimal.
inline constexpr char kKeyProductPrefix[] = "Product";

// A product's section.
inline constexpr char kKeySetup[] = "Setup";
inline constexpr char kKeyMinimize[] = "Minimize";
inline constexpr char kKeyOpen[] = "Open";
inline constexpr char kKeyButton[] = "Button";
inline constexpr char kKeyDescription[] = "Description";
inline constexpr char kKeyButton2[] = "Button2";

// The focus colour's channels in the order of a COLORREF's bytes, with what
// a missing one reads as (magenta).
inline constexpr const char* kFocusColorKeys[3] = { kKeyRed, kKeyGreen, kKeyBlue };
inline constexpr int kFocusColorDefaults[3] = { 255, 0, 255 };

enum class SectionKind
{
    Products,                             // [Products]: the launcher's own keys and ProductN
    Product,                              // a section that a ProductN names
};

struct LauncherKey
{
    const char* pszName;                  // ProductN: the prefix
    SectionKind section;
    int nProduct;                         // ProductN: n; 0 for the other keys
};

extern const LauncherKey kLauncherKeys[];
extern const size_t kLauncherKeyCount;

// The key's name as the file spells it ("Product3"), into a buffer of 20 bytes.
void FormatKeyName(const LauncherKey& key, char* pszName);
