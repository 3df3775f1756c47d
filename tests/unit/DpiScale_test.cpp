// Scaling from 96 DPI, the DPI the launcher lays out for, and the picture it
// draws at each.
#include <gtest/gtest.h>
#include "launcher/ButtonFace.h"
#include "launcher/ButtonLayout.h"
#include "launcher/DpiScale.h"
#include "model/Startup.h"

TEST(MulDivRound, RoundsHalvesAwayFromZeroAsMulDiv)
{
    struct Case { int n, nNum, nDen, nWant; } cases[] = {
        { 639, 120, 96, 799 },            // 798.75
        { 439, 120, 96, 549 },            // 548.75
        { 198, 120, 96, 248 },            // 247.5: the half goes up
        { -198, 120, 96, -248 },          // and down when negative
        { 1, 120, 96, 1 },                // 1.25
        { 1, 144, 96, 2 },                // 1.5
        { 73, 144, 96, 110 },             // 109.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nWant, MulDivRound(c.n, c.nNum, c.nDen)) << c.n << " * " << c.nNum << " / " << c.nDen;
}

TEST(ChooseDpi, MonitorThenScreenThen96)
{
    EXPECT_EQ(144, ChooseDpi(144, 120));
    EXPECT_EQ(120, ChooseDpi(0, 120));
    EXPECT_EQ(96, ChooseDpi(0, 0));
    EXPECT_EQ(96, ChooseDpi(-1, -5));
}

TEST(ChoosePicture, SmallestMadeForAtLeastTheScaleElseTheLargest)
{
    const bool kAll[] = { true, true, true }, k150[] = { true, true, false }, k200[] = { true, false, true },
               kNone[] = { true, false, false };
    struct Case { int nDpi; const bool* abNamed; int nWant; } cases[] = {
        { 96, kAll, 0 },
        { 72, kAll, 0 },
        { 120, kAll, 1 },                 // 125 %: the 150 % picture, shrunk
        { 144, kAll, 1 },
        { 168, kAll, 2 },
        { 192, kAll, 2 },
        { 288, kAll, 2 },                 // 300 %: the largest, stretched
        { 120, k200, 2 },
        { 192, k150, 1 },
        { 192, kNone, 0 },
        { 96, k200, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nWant, ChoosePicture(c.nDpi, false, c.abNamed)) << c.nDpi;
    // A palette display realises Bitmap's palette at any DPI.
    EXPECT_EQ(0, ChoosePicture(192, true, kAll));
}

TEST(LayoutButtons, ScaledColumnAndRows)
{
    // 125 %: the client area is 799 wide, the column 248, each edge scaled
    // from the 96 DPI layout (rows at 73 pixels, the last to 439 or 438).
    Rect arc[kMaxProducts] = {};
    LayoutButtons(799, 6, false, arc, 120);
    EXPECT_EQ(799 - 248, arc[0].left);
    EXPECT_EQ(799, arc[0].right);
    const int aEdges[] = { 0, 91, 183, 274, 365, 456, 549 };   // 73 n x 1.25, 439 x 1.25
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(aEdges[i], arc[i].top) << i;
        EXPECT_EQ(aEdges[i + 1], arc[i].bottom) << i;
    }
    // 200 % in the new look: the one-pixel margins become two.
    LayoutButtons(1278, 2, true, arc, 192);
    EXPECT_EQ(1278 - 396, arc[0].left);
    EXPECT_EQ(1276, arc[0].right);
    EXPECT_EQ(440, arc[0].bottom);
    EXPECT_EQ(440, arc[1].top);
    EXPECT_EQ(876, arc[1].bottom);
}

TEST(LauncherWindowSize, ClientAreaScalesFrameDoesNot)
{
    WindowSize size = LauncherWindowSize(true, 1, 1, 38, 192);
    EXPECT_EQ(2 * 5 + 1278, size.cx);
    EXPECT_EQ(38 + 10 + 878, size.cy);
    size = LauncherWindowSize(false, 1, 1, 24, 144);
    EXPECT_EQ(2 + 959, size.cx);          // 958.5
    EXPECT_EQ(24 + 1 + 659, size.cy);     // 658.5
}

TEST(ChooseCaptionLook, PressedShiftScales)
{
    EXPECT_EQ(1, ChooseCaptionLook(kStateSelected, 0, 120).nShift);
    EXPECT_EQ(2, ChooseCaptionLook(kStateSelected, 0, 144).nShift);
    EXPECT_EQ(2, ChooseCaptionLook(kStateSelected, 0, 192).nShift);
    EXPECT_EQ(0, ChooseCaptionLook(kStateFocus, 0, 192).nShift);
}

TEST(DecideStartup, HighContrastShowsTheChooser)
{
    EXPECT_EQ(StartupAction::ShowDialogFace, DecideStartup(true, 3, true, 4294967295u, true));
    EXPECT_EQ(StartupAction::ShowBitmapFace, DecideStartup(true, 3, true, 4294967295u, false));
    // The errors come first, as without it.
    EXPECT_EQ(StartupAction::ReportOneProduct, DecideStartup(true, 1, true, 256, true));
    EXPECT_EQ(StartupAction::ReportNoInfoFile, DecideStartup(false, 3, true, 256, true));
}
