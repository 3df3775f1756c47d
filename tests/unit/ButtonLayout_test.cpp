// The product column of the bitmap face, and the image centring.
#include <gtest/gtest.h>
#include "launcher/ButtonLayout.h"
#include "launcher/ImagePlace.h"

namespace {

// The rectangles expected for one product count in a client area 639 wide. Rows share their edges,
// so the bottom of row i is the top of row i + 1 and n rows need n + 1 numbers.
struct Rows
{
    int nProducts;
    // Six rows need seven edges. Smaller counts leave the tail zero, and the test stops at
    // nProducts, so that tail is not compared.
    int aEdges[7];                        // top of each row, then the last bottom (old look)
};

// Each top is a multiple of 440 / n cut to a whole number, and the last row takes what is left up
// to 439. For 6 products the step is 73, so the last top is 365 and that row is 74 high.
const Rows kRows[] = {
    { 2, { 0, 220, 439 } },
    { 3, { 0, 146, 292, 439 } },
    { 4, { 0, 110, 220, 330, 439 } },
    { 5, { 0, 88, 176, 264, 352, 439 } },
    { 6, { 0, 73, 146, 219, 292, 365, 439 } },
};

}  // namespace

TEST(LayoutButtons, RowsOfTheColumnForEachCountAndLook)
{
    for (const Rows& r : kRows) {
        for (bool bNewLook : { false, true }) {
            Rect arc[kMaxProducts] = {};
            LayoutButtons(639, r.nProducts, bNewLook, arc);
            for (int i = 0; i < r.nProducts; ++i) {
                bool bLast = i == r.nProducts - 1;
                // The new look ends one pixel earlier at the right of each row and at the bottom
                // of the last one. The edges between rows are the same in both looks.
                int nBottom = bLast && bNewLook ? 438 : r.aEdges[i + 1];
                EXPECT_EQ(441, arc[i].left) << r.nProducts << " row " << i;
                EXPECT_EQ(bNewLook ? 638 : 639, arc[i].right) << r.nProducts << " row " << i;
                EXPECT_EQ(r.aEdges[i], arc[i].top) << r.nProducts << " row " << i;
                EXPECT_EQ(nBottom, arc[i].bottom)
                    << r.nProducts << " products, row " << i << (bNewLook ? ", new look" : "");
            }
        }
    }
}

TEST(LayoutButtons, ColumnFollowsTheClientWidth)
{
    // Wine gives the old-look window a narrower client area than old Windows.
    Rect arc[kMaxProducts] = {};
    // The column keeps its width of 198 and moves with the right edge: 639 - 198 = 441 and 635 -
    // 198 = 437.
    LayoutButtons(635, 2, false, arc);
    EXPECT_EQ(437, arc[0].left);
    EXPECT_EQ(635, arc[0].right);
    LayoutButtons(635, 2, true, arc);
    EXPECT_EQ(634, arc[1].right);
}

TEST(LayoutButtons, NoRowsOutsideOneToSix)
{
    for (int n : { 0, -3, 7 }) {
        Rect arc[kMaxProducts];
        for (Rect& rc : arc)
            rc = { -1, -1, -1, -1 };
        // The -1 put in beforehand must survive, which shows that the rows are left untouched. A
        // count of 7 is not cut to 6 here; that is the work of CutProductCount.
        LayoutButtons(639, n, true, arc);
        for (const Rect& rc : arc)
            EXPECT_EQ(-1, rc.left) << n;
    }
}

TEST(CutProductCount, AboveSixIsSixAndReported)
{
    struct Case { int nIn; int nOut; bool bTooMany; } cases[] = {
        { 7, 6, true }, { 1000, 6, true }, { 6, 6, false }, { 2, 2, false },
        { 0, 0, false }, { -4, -4, false },
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the flag has to be written in both
        // cases, false included.
        bool bTooMany = !c.bTooMany;
        EXPECT_EQ(c.nOut, CutProductCount(c.nIn, &bTooMany)) << c.nIn;
        EXPECT_EQ(c.bTooMany, bTooMany) << c.nIn;
    }
}

TEST(CenterImage, RoundsTowardZeroAndOverhangs)
{
    struct Case { int cx, cy; Rect rc; } cases[] = {
        { 300, 201, { 169, 119, 469, 320 } },
        { 640, 480, { 0, -20, 640, 460 } },          // -1/2 and -41/2 toward zero
        { 639, 439, { 0, 0, 639, 439 } },            // exactly the client area
        { 643, 443, { -2, -2, 641, 441 } },          // -4/2
        { 1, 1, { 319, 219, 320, 220 } },
        { 2000, 10, { -680, 214, 1320, 224 } },
    };
    for (const Case& c : cases) {
        Rect rc = CenterImage({ 0, 0, 639, 439 }, c.cx, c.cy);
        EXPECT_EQ(c.rc.left, rc.left) << c.cx << "x" << c.cy;
        EXPECT_EQ(c.rc.top, rc.top) << c.cx << "x" << c.cy;
        EXPECT_EQ(c.rc.right, rc.right) << c.cx << "x" << c.cy;
        EXPECT_EQ(c.rc.bottom, rc.bottom) << c.cx << "x" << c.cy;
    }
}
