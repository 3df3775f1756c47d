// Contrast ratios of the focus colour on the black button face.
#include <gtest/gtest.h>
#include "model/Contrast.h"

TEST(ContrastRatio, KnownPairs)
{
    EXPECT_NEAR(21.0, ContrastRatio(0xFFFFFF, 0x000000), 1e-9);
    EXPECT_NEAR(1.0, ContrastRatio(0x123456, 0x123456), 1e-9);
    EXPECT_NEAR(6.70, ContrastRatio(0xFF00FF, 0), 0.01);   // magenta, the default
    EXPECT_NEAR(5.25, ContrastRatio(0x0000FF, 0), 0.01);   // red
    EXPECT_NEAR(2.44, ContrastRatio(0xFF0000, 0), 0.01);   // blue
    EXPECT_NEAR(ContrastRatio(0, 0x0000FF), ContrastRatio(0x0000FF, 0), 1e-12);
}

TEST(PassingColor, LightensTowardWhiteJustEnough)
{
    const uint32_t aColors[] = { 0xFF0000, 0x000080, 0x202020, 0x000000, 0x008000 };
    for (uint32_t cr : aColors) {
        uint32_t crPass = PassingColor(cr, 0, 4.5);
        EXPECT_GE(ContrastRatio(crPass, 0), 4.5) << std::hex << cr;
        // Each channel moved toward white, none past it.
        for (int nShift = 0; nShift < 24; nShift += 8)
            EXPECT_GE((crPass >> nShift) & 0xFF, (cr >> nShift) & 0xFF) << std::hex << cr;
    }
    EXPECT_EQ(0xFF00FFu, PassingColor(0xFF00FF, 0, 4.5));   // passes already
    // Blue (0, 0, 255) needs a little over a third of the way to white.
    uint32_t crBlue = PassingColor(0xFF0000, 0, 4.5);
    EXPECT_LT(ContrastRatio(crBlue - 0x010101, 0), 4.5);
}
