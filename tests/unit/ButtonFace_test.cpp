// How a product button shows its caption in each owner-draw state.
#include <gtest/gtest.h>
#include "launcher/ButtonFace.h"

TEST(ChooseCaptionLook, ColorAndShiftByState)
{
    const uint32_t kWhite = 0xFFFFFF, kMagenta = 0xFF00FF, kGreenish = 0x00802C;
    struct Case { unsigned nState; uint32_t crFocus; uint32_t crText; int nShift; } cases[] = {
        { 0x0000, kGreenish, kWhite, 0 },
        { 0x0010, kGreenish, kGreenish, 0 },  // focused
        { 0x0010, 0, kMagenta, 0 },           // focus colour not set
        { 0x0011, kGreenish, kWhite, 1 },     // focused and pressed: equality, not the bit
        { 0x0001, kGreenish, kWhite, 1 },     // pressed
        { 0x0110, kGreenish, kWhite, 0 },     // focused plus another bit (default)
        { 0x0100, kGreenish, kWhite, 0 },
    };
    for (const Case& c : cases) {
        CaptionLook look = ChooseCaptionLook(c.nState, c.crFocus);
        EXPECT_EQ(c.crText, look.crText) << std::hex << c.nState;
        EXPECT_EQ(c.nShift, look.nShift) << std::hex << c.nState;
    }
}

TEST(CaptionTop, CentersTheBlockRoundingTowardZero)
{
    EXPECT_EQ(100, CaptionTop(219, 19));
    EXPECT_EQ(27, CaptionTop(73, 19));     // 54 / 2
    EXPECT_EQ(26, CaptionTop(73, 20));     // 53 / 2
    EXPECT_EQ(0, CaptionTop(73, 73));
    EXPECT_EQ(-3, CaptionTop(73, 80));     // -7 / 2: taller than the button
}
