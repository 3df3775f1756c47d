// Start-up decisions: colour count, window look, face, window size, template.
#include <gtest/gtest.h>
#include "model/Startup.h"
#include "res/resource.h"

TEST(CountDisplayColors, PaletteDeviceCountsItsPaletteSize)
{
    // With a palette the second argument is the answer; the bits, the planes and the device's
    // colour number, here 20, play no part.
    EXPECT_EQ(256u, CountDisplayColors(true, 256, 8, 1, 20));
    EXPECT_EQ(16u, CountDisplayColors(true, 16, 4, 1, 16));
}

TEST(CountDisplayColors, NonPaletteDeviceTakesPowerOrDeviceNumber)
{
    // The larger of two numbers wins: 2 to the power of bits times planes, with the exponent taken
    // modulo 32, and the device's own number read as unsigned. For 33 bits the exponent is 1, so 2
    // beats 0.
    struct Case { int bits, planes, numColors; uint32_t expected; } cases[] = {
        { 4, 1, 16, 16u },                // 16-colour VGA: not above 16
        { 1, 4, 16, 16u },                // planar 16 colours
        { 16, 1, -1, 4294967295u },       // -1 read unsigned is larger than 65536
        { 16, 1, 100, 65536u },           // power larger than the device's number
        { 24, 1, 0, 16777216u },
        { 32, 1, -1, 4294967295u },       // 2^(32 mod 32) = 1; -1 decides
        { 32, 1, 0, 1u },
        { 33, 1, 0, 2u },                 // exponent modulo 32
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CountDisplayColors(false, 0, c.bits, c.planes, c.numColors))
            << c.bits << " bits x " << c.planes << " planes, NUMCOLORS " << c.numColors;
}

TEST(IsNewLook, VersionByteOrder)
{
    // Lowest byte major, next byte minor; higher bits are build/platform.
    EXPECT_TRUE(IsNewLook(0x5F03u));      // 3.95
    EXPECT_TRUE(IsNewLook(0x0004u));      // 4.0
    EXPECT_TRUE(IsNewLook(0x0A06C004u));  // 4.10 with high bits set
    EXPECT_FALSE(IsNewLook(0x3303u));     // 3.51
    EXPECT_FALSE(IsNewLook(0x0A03u));     // 3.10
    // Major and minor are tested apart, not as one version number: 0x60 is 96, which is enough
    // although 2.96 is below 3.95.
    EXPECT_TRUE(IsNewLook(0x6002u));      // 2.96: minor 95 or more
    EXPECT_FALSE(IsNewLook(0x5E03u));     // 3.94
}

TEST(DecideStartup, OrderOfChecks)
{
    // A count of 1 is passed here too, so the missing file must be checked first.
    EXPECT_EQ(StartupAction::ReportNoInfoFile, DecideStartup(false, 1, true, 256));
    EXPECT_EQ(StartupAction::ReportOneProduct, DecideStartup(true, 1, true, 256));
    EXPECT_EQ(StartupAction::ReportOneProduct, DecideStartup(true, 1, false, 256));
    EXPECT_EQ(StartupAction::ShowBitmapFace, DecideStartup(true, 6, true, 256));
    // 17 colours are the fewest that show the bitmap face, as 16 below gives the dialog. Counts of
    // 0 and -3 are not 1 and so do not stop the start.
    EXPECT_EQ(StartupAction::ShowBitmapFace, DecideStartup(true, 0, true, 17));
    EXPECT_EQ(StartupAction::ShowBitmapFace, DecideStartup(true, -3, true, 4294967295u));
    EXPECT_EQ(StartupAction::ShowDialogFace, DecideStartup(true, 6, true, 16));
    EXPECT_EQ(StartupAction::ShowDialogFace, DecideStartup(true, 6, false, 256));
    EXPECT_EQ(StartupAction::ShowDialogFace, DecideStartup(true, 2, false, 4294967295u));
}

TEST(LauncherWindowSize, BothLooks)
{
    WindowSize newLook = LauncherWindowSize(true, 1, 1, 19);
    EXPECT_EQ(649, newLook.cx);
    EXPECT_EQ(468, newLook.cy);
    WindowSize oldLook = LauncherWindowSize(false, 1, 1, 19);
    EXPECT_EQ(641, oldLook.cx);
    EXPECT_EQ(459, oldLook.cy);           // one vertical border, not two
    // The two borders differ here, so a mix-up of width and height would show: 4 + 647 is 651 and
    // 20 + 6 + 447 is 473.
    WindowSize wide = LauncherWindowSize(true, 2, 3, 20);
    EXPECT_EQ(2 * 2 + 647, wide.cx);
    EXPECT_EQ(20 + 2 * 3 + 447, wide.cy);
}

TEST(ChooserTemplate, JapaneseOnlyFor932)
{
    EXPECT_EQ(IDD_PRODUCTS_JA, ChooserTemplate(932));
    // 936, 949 and 950 are double-byte pages as well, but they get the common template.
    for (unsigned cp : { 437u, 936u, 949u, 950u, 1250u, 1252u })
        EXPECT_EQ(IDD_PRODUCTS, ChooserTemplate(cp)) << cp;
}
