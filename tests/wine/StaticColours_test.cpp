// The static colours that portico-cd's pictures keep in place are the
// platform's own: the default palette's 20 entries, and on a 256-colour
// display the first and last ten entries of the system palette.
#include <windows.h>
#include <gtest/gtest.h>
#include "platform/StaticColors.h"

namespace {

void ExpectEntry(const StaticColour& want, const PALETTEENTRY& got)
{
    EXPECT_EQ(RGB(want.r, want.g, want.b), RGB(got.peRed, got.peGreen, got.peBlue))
        << "static colour at " << int(want.nIndex);
}

TEST(StaticColours, AreTheDefaultPalette)
{
    PALETTEENTRY entries[kStaticColourCount] = {};
    ASSERT_EQ(UINT(kStaticColourCount),
              GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0,
                                kStaticColourCount, entries));
    for (int i = 0; i < kStaticColourCount; ++i)
        ExpectEntry(kStaticColours[i], entries[i]);
}

TEST(StaticColoursDepth8, AreInTheSystemPaletteAtTheirPlaces)
{
    HDC hdc = GetDC(nullptr);
    ASSERT_TRUE(GetDeviceCaps(hdc, RASTERCAPS) & RC_PALETTE) << "not a palette display";
    PALETTEENTRY entries[256] = {};
    UINT nGot = GetSystemPaletteEntries(hdc, 0, 256, entries);
    ReleaseDC(nullptr, hdc);
    ASSERT_EQ(256u, nGot);
    for (const StaticColour& c : kStaticColours)
        ExpectEntry(c, entries[c.nIndex]);
}

}  // namespace
