// The draw plan: which scan lines of a packed bitmap the platform's conversion
// may be given so that it reads nothing outside the block.
#include <gtest/gtest.h>
#include <vector>
#include "bitmap/DibDrawPlan.h"
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "launcher/ImagePlace.h"
#include "tests/BitmapBytes.h"

namespace {

// One packed bitmap and what the plan must say of it. The plan is compared only when bDrawable is
// true, so refused cases leave it empty.
struct PlanCase
{
    const char* pszName;
    // Header, colour table and bits in one run. Its exact size is passed as the block size, so
    // adding or dropping zeros in a case moves the limit the plan has to respect.
    Bytes block;
    bool bDrawable;
    // The bits offset is 40 bytes of header plus 4 for each colour named: 256 colours give 1064,
    // 20 give 120, and none gives 40.
    DibDrawPlan plan;                      // width, height, scan lines, bits offset
};

// For uncompressed data the lines are the whole rows that fit in the smaller of the stored size
// and the bytes after the table, but no more than the height. Rows are padded to 4 bytes, so 33
// pixels of 1 bit take 8. With 4-byte rows, a stored size of 11 gives 11 / 4 = 2 lines, and a
// stored size of 12 with only 8 bytes present also gives 2. Less than one row is refused.
TEST(DibDrawPlan, ScanLinesStayInsideTheBlockAndTheStoredSize)
{
    // Run-length data has no fixed row size, so all lines are granted if the stored size is not 0
    // and lies inside the block: 10 of 10 bytes passes, 11 of 10 does not. Bit fields need 12
    // bytes of masks after the header, yet the bits offset stays 40. Sides end at 65535: width
    // 65536 is refused even though its 8192 bytes hold the whole row. A palette depth that names
    // no colours still implies a full table, so 8 bits with biClrUsed 0 needs 1024 bytes there.
    const PlanCase cases[] = {
        {"8 bits, whole", InfoHeader(4, 3, 8, 0, 12, 256).Add(Quads(256)).Zeros(12), true, {4, 3, 3, 1064}},
        {"1 bit, two entries", InfoHeader(33, 2, 1, 0, 16, 2).Add(Quads(2)).Zeros(16), true, {33, 2, 2, 48}},
        {"24 bits without a table", InfoHeader(2, 2, 24, 0, 16, 0).Zeros(16), true, {2, 2, 2, 40}},
        {"biClrUsed 20", InfoHeader(4, 2, 8, 0, 8, 20).Add(Quads(20)).Zeros(8), true, {4, 2, 2, 120}},
        {"stored size two rows short", InfoHeader(4, 3, 8, 0, 4, 256).Add(Quads(256)).Zeros(4), true, {4, 3, 1, 1064}},
        {"stored size not a whole row more", InfoHeader(4, 3, 8, 0, 11, 256).Add(Quads(256)).Zeros(11), true, {4, 3, 2, 1064}},
        {"block longer than the stored size", InfoHeader(4, 3, 8, 0, 4, 256).Add(Quads(256)).Zeros(12), true, {4, 3, 1, 1064}},
        {"block shorter than the stored size", InfoHeader(4, 3, 8, 0, 12, 256).Add(Quads(256)).Zeros(8), true, {4, 3, 2, 1064}},
        {"top-down: height and lines from |biHeight|", InfoHeader(4, -3, 8, 0, 12, 256).Add(Quads(256)).Zeros(12), true, {4, 3, 3, 1064}},
        {"top-down, -480, stored size", InfoHeader(640, -480, 8, 0, 640 * 480, 256).Add(Quads(256)).Zeros(640 * 480), true, {640, 480, 480, 1064}},
        {"run-length 8: decoder bounded by the stored size", InfoHeader(4, 4, 8, 1, 10, 256).Add(Quads(256)).Zeros(10), true, {4, 4, 4, 1064}},
        {"run-length 4", InfoHeader(8, 8, 4, 2, 6, 16).Add(Quads(16)).Zeros(6), true, {8, 8, 8, 104}},
        {"bit fields 16: masks inside the block", InfoHeader(2, 2, 16, 3, 12, 0).Zeros(12), true, {2, 2, 2, 40}},
        {"largest sides", InfoHeader(65535, 65535, 1, 0, 8192, 2).Add(Quads(2)).Zeros(8192), true, {65535, 65535, 1, 48}},

        {"not one whole row", InfoHeader(4, 3, 8, 0, 3, 256).Add(Quads(256)).Zeros(3), false, {}},
        {"huge sides from a tiny block", InfoHeader(60000, 60000, 8, 0, 8, 256).Add(Quads(256)).Zeros(8), false, {}},
        {"width 0", InfoHeader(0, 2, 8, 0, 8, 256).Add(Quads(256)).Zeros(8), false, {}},
        {"height 0", InfoHeader(2, 0, 8, 0, 8, 256).Add(Quads(256)).Zeros(8), false, {}},
        {"negative width", InfoHeader(-2, 2, 8, 0, 8, 256).Add(Quads(256)).Zeros(8), false, {}},
        {"width 65536", InfoHeader(65536, 1, 1, 0, 8192, 2).Add(Quads(2)).Zeros(8192), false, {}},
        {"height -65536", InfoHeader(1, -65536, 1, 0, 0x40000, 2).Add(Quads(2)).Zeros(0x40000), false, {}},
        {"height INT_MIN", InfoHeader(1, INT32_MIN, 1, 0, 4, 2).Add(Quads(2)).Zeros(4), false, {}},
        {"2 bits per pixel", InfoHeader(2, 2, 2, 0, 8, 0).Zeros(24), false, {}},
        {"compression 4", InfoHeader(2, 2, 24, 4, 16, 0).Zeros(16), false, {}},
        {"run-length 8 top-down", InfoHeader(4, -4, 8, 1, 10, 256).Add(Quads(256)).Zeros(10), false, {}},
        {"run-length 8 with 4 bits", InfoHeader(4, 4, 4, 1, 10, 16).Add(Quads(16)).Zeros(10), false, {}},
        {"run-length stored size past the block", InfoHeader(4, 4, 8, 1, 11, 256).Add(Quads(256)).Zeros(10), false, {}},
        {"run-length stored size 0", InfoHeader(4, 4, 8, 1, 0, 256).Add(Quads(256)).Zeros(16), false, {}},
        {"bit fields: masks past the block", InfoHeader(1, 1, 16, 3, 4, 0).Zeros(4), false, {}},
        {"bit fields with 24 bits", InfoHeader(2, 2, 24, 3, 16, 0).Zeros(16), false, {}},
        {"8 bits, no table named, none in the block", InfoHeader(2, 2, 8, 0, 8, 0).Zeros(8), false, {}},
        {"table past the block", InfoHeader(2, 2, 8, 0, 8, 256).Add(Quads(255)), false, {}},
        {"biClrUsed 0xFFFFFFFF", InfoHeader(2, 2, 8, 0, 8, 0xFFFFFFFFu).Add(Quads(256)).Zeros(8), false, {}},
        {"12-byte form is not a packed bitmap", CoreHeader(2, 2, 24).Zeros(28 + 16), false, {}},
        {"block shorter than a header", InfoHeader(1, 1, 24, 0, 4).Cut(39), false, {}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        // No expected plan contains a 7, so a field that was not filled in shows up as a mismatch.
        DibDrawPlan plan = {7, 7, 7, 7};
        // Stops the test on a wrong answer, because the fields compared below mean nothing when
        // the plan was refused.
        ASSERT_EQ(c.bDrawable, PlanDibDraw(c.block.data(), static_cast<uint32_t>(c.block.size()), &plan));
        // For a refused bitmap only the return value is checked; nothing here fixes what the plan
        // then holds.
        if (!c.bDrawable)
            continue;
        EXPECT_EQ(c.plan.nWidth, plan.nWidth);
        EXPECT_EQ(c.plan.nHeight, plan.nHeight);
        EXPECT_EQ(c.plan.nScanLines, plan.nScanLines);
        EXPECT_EQ(c.plan.nBitsOffset, plan.nBitsOffset);
    }
}

TEST(DibDrawPlan, ReaderOutputOfAShortStoredSizeIsClamped)
{
    // An uncompressed file whose stored size is smaller than its rows need:
    // the reader keeps the stored size, the plan keeps the draw inside it.
    Bytes file = FileHeader(0).Add(InfoHeader(16, 16, 8, 0, 16 * 5 + 3)).Add(Quads(256)).Zeros(256);
    DibStdIo io(file.data(), file.size());
    uint32_t cbBlock = 0;
    uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
    ASSERT_TRUE(pBlock != nullptr);
    // The stored size is 16 * 5 + 3 = 83, and the block holds just that many bytes of bits
    // although the file has 256.
    EXPECT_EQ(40u + 1024 + 83, cbBlock);
    DibDrawPlan plan = {};
    ASSERT_TRUE(PlanDibDraw(pBlock, cbBlock, &plan));
    // 83 / 16 gives 5 whole rows, and the 3 bytes over are not drawn. The height stays 16, so the
    // two numbers must not be used for each other.
    EXPECT_EQ(5u, plan.nScanLines);
    EXPECT_EQ(16u, plan.nHeight);
}

TEST(DibPlacedSize, TopDownByItsRealHeight)
{
    // The height is made positive before it is cut to 16 bits, the width is not: -70000 becomes
    // 70000 - 65536 = 4464, while a width of -127 becomes 65536 - 127 = 65409. INT32_MIN has the
    // magnitude 0x80000000, whose low 16 bits are 0.
    struct Case { int32_t nWidth, nHeight; uint32_t cx, cy; } cases[] = {
        { 640, 480, 640, 480 },
        { 640, -480, 640, 480 },          // top-down: not 65,056
        { 300, -64, 300, 64 },            // not 65,472
        { 1, -1, 1, 1 },
        { 65535, -65535, 65535, 65535 },
        // Sides that cannot be drawn keep their low 16 bits.
        { -127, 4, 65409, 4 },
        { 70000, 4, 4464, 4 },
        { 4, -70000, 4, 4464 },
        { 4, INT32_MIN, 4, 0 },
    };
    for (const Case& c : cases) {
        Bytes header = InfoHeader(c.nWidth, c.nHeight, 8);
        // Takes a pointer without a size, so the caller must make sure a header is there. No table
        // or bits are added in this test: the header has to be enough.
        DibSize size = DibPlacedSize(header.data());
        EXPECT_EQ(c.cx, size.cx) << c.nWidth << " x " << c.nHeight;
        EXPECT_EQ(c.cy, size.cy) << c.nWidth << " x " << c.nHeight;
    }
}

TEST(DibPlacedSize, TopDownCenteredWhereBottomUpIs)
{
    const Rect rcClient = { 0, 0, 639, 439 };
    struct Case { int32_t nWidth, nHeight; } cases[] = { { 300, 201 }, { 640, 480 }, { 639, 439 } };
    for (const Case& c : cases) {
        Rect rcBottomUp = CenterImage(rcClient, c.nWidth, c.nHeight);
        DibSize size = DibPlacedSize(InfoHeader(c.nWidth, -c.nHeight, 8).data());
        Rect rc = CenterImage(rcClient, static_cast<int>(size.cx), static_cast<int>(size.cy));
        EXPECT_EQ(rcBottomUp.left, rc.left) << c.nWidth << " x " << -c.nHeight;
        EXPECT_EQ(rcBottomUp.top, rc.top) << c.nWidth << " x " << -c.nHeight;
        EXPECT_EQ(rcBottomUp.right, rc.right) << c.nWidth << " x " << -c.nHeight;
        EXPECT_EQ(rcBottomUp.bottom, rc.bottom) << c.nWidth << " x " << -c.nHeight;
    }
}

}  // namespace
