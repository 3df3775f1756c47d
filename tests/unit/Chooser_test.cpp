// The chooser dialog's layout rules: rows kept for a count, Cancel's move
// and the dialog's new height, and the Close text cut at its tab.
#include <gtest/gtest.h>
#include <limits.h>
#include <string.h>
#include "dialogs/ChooserLayout.h"
#include "res/Products.h"
#include "res/resource.h"

TEST(ChooserRows, OnlyCountsZeroToFiveMoveAnything)
{
    struct Case { int count; int firstId; int rows; } cases[] = {
        { 0, IDC_PRODUCT1, 0 }, { 2, IDC_PRODUCT3, 2 }, { 3, IDC_PRODUCT4, 3 },
        { 5, IDC_PRODUCT6, 5 }, { 6, 0, 6 }, { 7, 0, 6 }, { -1, 0, 0 },
        // Counts whose 6001 + 2 x count would wrap round to a row's id, as
        // 32-bit or 16-bit control ids.
        { INT_MIN, 0, 0 }, { INT_MIN + 3, 0, 0 }, { 32768, 0, 6 }, { 32771, 0, 6 }, { INT_MAX, 0, 6 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.firstId, FirstRowPastCount(c.count)) << c.count;
        EXPECT_EQ(c.rows, RowsToFill(c.count)) << c.count;
    }
    EXPECT_EQ(IDC_PRODUCT6, ProductButtonId(6));
}

TEST(ChooserRows, OnlyButtonIdsNameAProduct)
{
    struct Case { unsigned id; int product; } cases[] = {
        { IDC_PRODUCT1, 1 }, { IDC_PRODUCT4, 4 }, { IDC_PRODUCT6, 6 },
        { IDC_DESC1, 0 }, { IDC_DESC6, 0 }, { IDC_PRODUCT1 - 1, 0 }, { IDC_PRODUCT6 + 2, 0 }, { 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.product, ProductOfButtonId(c.id)) << c.id;
}

TEST(ChooserRows, CancelTakesTheRowPastTheCountAndTheMarginBelowStays)
{
    // Template 3001 in pixels at dialog base units of 7 x 13 (Wine's "MS
    // Sans Serif"): a dialog unit is 7/4 pixels across and 13/8 down.
    // Rounded as MapDialogRect rounds.
    auto pxX = [](int units) { return (units * 7 + 2) / 4; };
    auto pxY = [](int units) { return (units * 13 + 4) / 8; };
    const Rect rcCancel = { pxX(178), pxY(115), pxX(178 + 50), pxY(115 + 14) };
    const int cyClient = pxY(136);
    const int cyFrame = 25;               // caption and borders
    for (int c = 0; c <= 5; ++c) {
        int yRow = pxY(7 + 18 * c);
        ChooserMove move = MoveCancelToRow(rcCancel, yRow, cyClient + cyFrame);
        EXPECT_EQ(yRow, move.rcCancel.top) << c;
        EXPECT_EQ(rcCancel.left, move.rcCancel.left) << c;
        EXPECT_EQ(rcCancel.right, move.rcCancel.right) << c;
        EXPECT_EQ(rcCancel.bottom - rcCancel.top, move.rcCancel.bottom - move.rcCancel.top) << c;
        // The same distance from Cancel's bottom to the dialog's bottom.
        EXPECT_EQ(cyClient - rcCancel.bottom, move.cyDialog - cyFrame - move.rcCancel.bottom) << c;
    }
    // Count 3: row 4's button top, 61 units; the dialog is 54 units shorter.
    ChooserMove three = MoveCancelToRow(rcCancel, pxY(61), 300);
    EXPECT_EQ(300 - (pxY(115) - pxY(61)), three.cyDialog);
}

TEST(EndAtFirstTab, KeepsTheTextBeforeTheTab)
{
    struct Case { const char* in; const char* out; } cases[] = {
        { "&Close\tAlt+F4", "&Close" }, { "Close", "Close" }, { "\tAlt+F4", "" }, { "a\tb\tc", "a" },
    };
    for (const Case& c : cases) {
        char sz[32];
        strcpy(sz, c.in);
        EndAtFirstTab(sz);
        EXPECT_STREQ(c.out, sz) << c.in;
    }
}
