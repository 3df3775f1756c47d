// The static colours that portico-cd's pictures keep in place are the
// platform's own: the default palette's 20 entries, and on a 256-colour
// display the first and last ten entries of the system palette.
#include <windows.h>
#include <gtest/gtest.h>
#include "platform/StaticColors.h"

namespace {

void ExpectEntry(const StaticColor& want, const PALETTEENTRY& got)
{
    EXPECT_EQ(RGB(want.r, want.g, want.b), RGB(got.peRed, got.peGreen, got.peBlue))
        << "static colour at " << int(want.nIndex);
}

TEST(StaticColors, AreTheDefaultPalette)
{
    PALETTEENTRY entries[kStaticColorCount] = {};
    ASSERT_EQ(UINT(kStaticColorCount),
              GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0,
                                kStaticColorCount, entries));
    for (int i = 0; i < kStaticColorCount; ++i)
        ExpectEntry(kStaticColors[i], entries[i]);
}

TEST(StaticColorsDepth8, AreInTheSystemPaletteAtTheirPlaces)
{
    HDC hdc = GetDC(nullptr);
    ASSERT_TRUE(GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) << "not a palette display";
    PALETTEENTRY entries[256] = {};
    UINT nGot = GetSystemPaletteEntries(hdc, 0, 256, entries);
    ReleaseDC(nullptr, hdc);
    ASSERT_EQ(256u, nGot);
    for (const StaticColor& c : kStaticColors)
        ExpectEntry(c, entries[c.nIndex]);
}

}  // namespace
