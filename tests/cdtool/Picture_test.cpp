// portico-cd picture: the bitmap as the launcher's reader sees it, where the
// picture lies in it, its colours, the shapes --fit, --fill and --size give,
// each input format, and refusals that leave nothing behind.
#include <gtest/gtest.h>
#include <filesystem>
#include <math.h>
#include <signal.h>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "cdtool/picture/Picture.h"
#include "cdtool/picture/Resample.h"
#include "cdtool/shell/ExternalTool.h"
#include "platform/StaticColors.h"
#include "launcher/ImagePlace.h"
#include "tests/BitmapBytes.h"
#include "tests/cdtool/PictureFiles.h"

using namespace testpics;

namespace {

const Rgb kRed = { 255, 0, 0 };
const Rgb kBlue = { 0, 0, 255 };
const Rgb kYellow = { 255, 255, 0 };
const Rgb kWhite = { 255, 255, 255 };
const Rgb kBlack = { 0, 0, 0 };

std::string Text(Rgb c)
{
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

int Distance(Rgb a, Rgb b)
{
    return std::max({ abs(a.r - b.r), abs(a.g - b.g), abs(a.b - b.b) });
}

PictureOptions Options(const ScratchDir& dir, const std::string& strIn, const std::string& strOut = "OUT.BMP")
{
    PictureOptions o;
    o.strInput = dir.Path(strIn);
    o.strOutput = dir.Path(strOut);
    return o;
}

// Makes the bitmap and reads it back with the launcher's reader; an empty
// one (Ok() false) when either fails.
PackedBitmap MadeBitmap(const PictureOptions& o)
{
    PictureFailure failure;
    EXPECT_TRUE(MakePicture(o, &failure)) << o.strInput << ": " << failure.strText;
    return PackedBitmap(o.strOutput);
}

void ExpectStaticColorsInPlace(const PackedBitmap& bmp)
{
    for (const StaticColor& c : kStaticColors)
        EXPECT_EQ(Text(Rgb{ c.r, c.g, c.b }), Text(bmp.Entry(c.nIndex))) << "entry " << int(c.nIndex);
}

}  // namespace

// ---- The file ---------------------------------------------------------------------

TEST(PictureFile, ReadBackByTheLaunchersReaderAsItsKindOfBitmap)
{
    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("photo.png"), PhotoLike(800, 600)));
    PackedBitmap bmp = MadeBitmap(Options(dir, "photo.png"));
    ASSERT_TRUE(bmp.Ok());
    EXPECT_EQ(8, bmp.BitCount());
    EXPECT_EQ(256u, bmp.Colors());
    EXPECT_EQ(0u, bmp.Compression());
    EXPECT_EQ(639, bmp.Width());
    EXPECT_EQ(439, bmp.Height()) << "positive: bottom-up rows";
    ExpectStaticColorsInPlace(bmp);
    // Rows padded to 640 bytes, all of the file's bytes accounted for.
    EXPECT_EQ(14u + 40 + 1024 + 640 * 439, ReadFileBytes(dir.Path("OUT.BMP")).size());
    // A photo fills the places between with its own colours.
    std::vector<bool> used(256);
    for (int y = 0; y < 439; ++y)
        for (int x = 0; x < 639; ++x)
            used[bmp.Index(x, y)] = true;
    int nOwnUsed = 0;
    for (int i = 10; i < 246; ++i)
        nOwnUsed += used[static_cast<size_t>(i)];
    EXPECT_GT(nOwnUsed, 200);
    EXPECT_EQ((std::vector<std::string>{ "OUT.BMP", "photo.png" }), dir.Names()) << "no temporary left";
}

TEST(PictureFile, FewColorsComeThroughExactlyBesideTheStaticOnes)
{
    // 200 colours of its own, none of them static: each must map to itself.
    ScratchDir dir;
    RgbImage image = MakeImage(441, 439, [](int x, int y) {
        int n = (x / 22) + 20 * (y / 44);               // 20 x 10 blocks
        return Rgb{ static_cast<uint8_t>(30 + n), static_cast<uint8_t>(200 - (n * 7) % 150),
                    static_cast<uint8_t>(90 + (n * 13) % 101) };
    });
    ASSERT_TRUE(WritePng(dir.Path("blocks.png"), image));
    PackedBitmap bmp = MadeBitmap(Options(dir, "blocks.png"));
    ASSERT_TRUE(bmp.Ok());
    ExpectStaticColorsInPlace(bmp);
    int nWrong = 0;
    for (int y = 0; y < 439; ++y)
        for (int x = 0; x < 441; ++x)
            if (bmp.At(x, y) != image.At(x, y) && ++nWrong <= 3)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << Text(bmp.At(x, y)) << ", want "
                              << Text(image.At(x, y));
    EXPECT_EQ(0, nWrong);
}

// ---- Where the picture goes ------------------------------------------------------------

struct PlaceCase
{
    const char* name;
    int cx, cy;                  // the area; 0: the default
    int cxBitmap, cyBitmap;
    Rect rcOnScreen;             // where the launcher shows the area
};

class PicturePlace : public ::testing::TestWithParam<PlaceCase> {};

// The plan's bitmap, centred the launcher's way, puts the area where it
// says; the pixels of a picture exactly the area's size land there.
TEST_P(PicturePlace, LauncherCenteringPutsTheAreaThere)
{
    const PlaceCase& c = GetParam();
    ScratchDir dir;
    int cx = c.cx ? c.cx : 441, cy = c.cy ? c.cy : 439;
    ASSERT_TRUE(WritePng(dir.Path("red.png"), MakeImage(cx, cy, [](int, int) { return kRed; })));
    PictureOptions o = Options(dir, "red.png");
    o.cxArea = c.cx;
    o.cyArea = c.cy;
    o.crBackground = kBlue;
    PackedBitmap bmp = MadeBitmap(o);
    ASSERT_TRUE(bmp.Ok());
    ASSERT_EQ(c.cxBitmap, bmp.Width());
    ASSERT_EQ(c.cyBitmap, bmp.Height());

    Rect rcBitmap = CenterImage(Rect{ 0, 0, 639, 439 }, bmp.Width(), bmp.Height());
    int nWrong = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            int xs = rcBitmap.left + x, ys = rcBitmap.top + y;
            bool bInside = xs >= c.rcOnScreen.left && xs < c.rcOnScreen.right && ys >= c.rcOnScreen.top
                && ys < c.rcOnScreen.bottom;
            Rgb want = bInside ? kRed : kBlue;
            if (bmp.At(x, y) != want && ++nWrong <= 3)
                ADD_FAILURE() << "screen (" << xs << ", " << ys << "): " << Text(bmp.At(x, y));
        }
    EXPECT_EQ(0, nWrong);
}

INSTANTIATE_TEST_SUITE_P(Areas, PicturePlace,
    ::testing::Values(PlaceCase{ "LeftOfTheButtons", 0, 0, 639, 439, { 0, 0, 441, 439 } },
                      PlaceCase{ "SmallCentredLeftOfTheButtons", 300, 201, 639, 439, { 70, 119, 370, 320 } },
                      PlaceCase{ "WholeWindow", 639, 439, 639, 439, { 0, 0, 639, 439 } },
                      PlaceCase{ "WiderThanTheVisiblePart", 500, 300, 500, 300, { 69, 69, 569, 369 } },
                      PlaceCase{ "FullScreenOverhangs", 640, 480, 640, 480, { 0, -20, 640, 460 } }),
    [](const ::testing::TestParamInfo<PlaceCase>& i) { return std::string(i.param.name); });

// A picture of another shape: --fit shows all of it between margins,
// --fill covers the area and cuts the sides. Left half red, right half
// yellow, 200 x 100, into the 441 x 439 area.
TEST(PictureShape, FitShowsAllFillCoversAll)
{
    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("halves.png"),
                         MakeImage(200, 100, [](int x, int) { return x < 100 ? kRed : kYellow; })));
    struct Probe { int x, y; Rgb want; };
    struct Case { PictureFit fit; std::vector<Probe> probes; };
    const Case cases[] = {
        // 441 x 221 (200 x 100 scaled by 2.205), rows 109 to 329.
        { PictureFit::kFit, { { 5, 100, kWhite }, { 5, 115, kRed }, { 435, 115, kYellow }, { 435, 325, kYellow },
                              { 220, 335, kWhite }, { 5, 438, kWhite } } },
        // Scaled by 4.39: the middle 100.5 source columns across the area.
        { PictureFit::kFill, { { 0, 0, kRed }, { 200, 438, kRed }, { 240, 0, kYellow }, { 440, 438, kYellow } } },
    };
    for (const Case& c : cases) {
        PictureOptions o = Options(dir, "halves.png");
        o.fit = c.fit;
        o.crBackground = kWhite;
        PackedBitmap bmp = MadeBitmap(o);
        ASSERT_TRUE(bmp.Ok());
        for (const Probe& p : c.probes)
            EXPECT_EQ(Text(p.want), Text(bmp.At(p.x, p.y)))
                << (c.fit == PictureFit::kFill ? "fill" : "fit") << " at (" << p.x << ", " << p.y << ")";
    }
}

// The background colour takes the margins and whatever the picture leaves
// transparent, partly transparent pixels blended over it: in a picture the
// area's width, and in one twice that, whose rows are composited in the
// scaler's threads.
TEST(PictureShape, BackgroundBehindMarginsAndTransparency)
{
    ScratchDir dir;
    for (int nTimes : { 1, 2 }) {
        const int cx = 441 * nTimes, cy = 200 * nTimes;
        std::vector<uint8_t> rgba(static_cast<size_t>(cx) * cy * 4);
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * cx + x) * 4];
                p[0] = 255;                                // red, opaque on the left only
                p[3] = x < 150 * nTimes ? 255 : 0;
            }
        ASSERT_TRUE(WritePngWithAlpha(dir.Path("alpha.png"), cx, cy, rgba));
        PictureOptions o = Options(dir, "alpha.png");
        const Rgb kTeal = { 0, 128, 128 };                 // a static colour: exact on any display
        o.crBackground = kTeal;
        PackedBitmap bmp = MadeBitmap(o);
        ASSERT_TRUE(bmp.Ok());
        EXPECT_EQ(Text(kTeal), Text(bmp.At(10, 10))) << "margin above, " << cx << " wide";
        EXPECT_EQ(Text(kRed), Text(bmp.At(10, 219))) << "opaque part, " << cx << " wide";
        EXPECT_EQ(Text(kTeal), Text(bmp.At(300, 219))) << "transparent part, " << cx << " wide";
        EXPECT_EQ(Text(kTeal), Text(bmp.At(600, 219))) << "under the buttons, " << cx << " wide";
    }
}

// ---- Each input format ----------------------------------------------------------------

// Four quadrants of static colours, at the area's exact size so nothing is
// scaled: each format must bring them through (JPEG nearly).
TEST(PictureInput, PngJpegAndBitmapsOfEachKind)
{
    const Rgb quads[4] = { kRed, kBlue, kYellow, kWhite };
    auto quadrant = [&](int x, int y) { return quads[(x >= 220) + 2 * (y >= 220)]; };
    RgbImage image = MakeImage(441, 439, quadrant);

    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("in.png"), image));
    ASSERT_TRUE(WriteJpeg(dir.Path("in.jpg"), image));
    // Bitmaps: 24 bits bottom-up, 24 bits top-down, 8 and 4 bits with a table.
    auto bitmap = [&](int nBits, bool bTopDown) {
        std::vector<uint32_t> table;
        if (nBits <= 8) {
            for (Rgb c : quads)
                table.push_back(c.r | c.g << 8 | c.b << 16);
            table.resize(size_t(1) << nBits);
        }
        return BitmapFile(441, 439, nBits, table, [&](int x, int y) {
            int q = (x >= 220) + 2 * (y >= 220);
            return nBits == 24 ? uint32_t(quads[q].r | quads[q].g << 8 | quads[q].b << 16) : uint32_t(q);
        }, bTopDown).Str();
    };
    ASSERT_TRUE(WriteFileBytes(dir.Path("in24.bmp"), bitmap(24, false)));
    ASSERT_TRUE(WriteFileBytes(dir.Path("in24td.bmp"), bitmap(24, true)));
    ASSERT_TRUE(WriteFileBytes(dir.Path("in8.bmp"), bitmap(8, false)));
    ASSERT_TRUE(WriteFileBytes(dir.Path("in4.bmp"), bitmap(4, false)));

    struct Case { const char* name; int nTolerance; };
    for (Case c : { Case{ "in.png", 0 }, Case{ "in.jpg", 8 }, Case{ "in24.bmp", 0 }, Case{ "in24td.bmp", 0 },
                    Case{ "in8.bmp", 0 }, Case{ "in4.bmp", 0 } }) {
        PackedBitmap bmp = MadeBitmap(Options(dir, c.name));
        ASSERT_TRUE(bmp.Ok()) << c.name;
        int nWorst = 0;
        for (int y = 0; y < 439; y += 3)
            for (int x = 0; x < 441; x += 3) {
                // Away from the quadrants' edges, where JPEG blurs.
                if (abs(x - 220) < 10 || abs(y - 220) < 10)
                    continue;
                nWorst = std::max(nWorst, Distance(bmp.At(x, y), quadrant(x, y)));
            }
        EXPECT_LE(nWorst, c.nTolerance) << c.name;
    }
}

// A large JPEG is decoded at a reduced scale; it must still come out whole
// and at the area's size, with a proper filter (no aliasing of fine lines).
TEST(PictureInput, LargeJpegScaledDownSmoothly)
{
    ScratchDir dir;
    // 1-pixel black and white columns: any average of them is mid-grey.
    ASSERT_TRUE(WriteJpeg(dir.Path("lines.jpg"),
                          MakeImage(3528, 3512, [](int x, int) { return x % 2 ? kWhite : kBlack; }), 100));
    PackedBitmap bmp = MadeBitmap(Options(dir, "lines.jpg"));
    ASSERT_TRUE(bmp.Ok());
    long nSum = 0, nCount = 0;
    int nWorst = 0;
    for (int y = 20; y < 420; y += 7)
        for (int x = 20; x < 420; x += 5) {
            Rgb c = bmp.At(x, y);
            nSum += c.r + c.g + c.b;
            nCount += 3;
            nWorst = std::max(nWorst, abs(c.g - 128));
        }
    EXPECT_NEAR(128.0, static_cast<double>(nSum) / nCount, 6.0);
    // Dithering may use the greys around the mean, not black or white.
    EXPECT_LT(nWorst, 40);
}

namespace {

// The picture before its colours are reduced, at the size it takes in a
// cx x cy area (the picture's own size where that is its seen size).
RgbImage Scaled(const PictureOptions& o, int cx, int cy, PictureReport* pReport = nullptr)
{
    RgbImage image;
    Rect rc;
    PictureReport report;
    std::string strError;
    EXPECT_TRUE(ScalePicture(o, cx, cy, &image, &rc, pReport ? pReport : &report, &strError))
        << o.strInput << ": " << strError;
    return image;
}

int WorstDistance(const RgbImage& a, const RgbImage& b)
{
    if (a.nWidth != b.nWidth || a.nHeight != b.nHeight)
        return 256;
    int nWorst = 0;
    for (int y = 0; y < a.nHeight; ++y)
        for (int x = 0; x < a.nWidth; ++x)
            nWorst = std::max(nWorst, Distance(a.At(x, y), b.At(x, y)));
    return nWorst;
}

}  // namespace

// A phone's photo is stored as the sensor saw it and turned by its EXIF
// orientation: each of the eight, from a JPEG's APP1 and a PNG's eXIf, must
// put the stored corners where viewers show them. Stored 60 x 40: red,
// blue over yellow, white.
TEST(PictureInput, TurnedByTheExifOrientation)
{
    const Rgb kStored[4] = { kRed, kBlue, kYellow, kWhite };
    RgbImage stored = MakeImage(60, 40, [&](int x, int y) { return kStored[(x >= 30) + 2 * (y >= 20)]; });
    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("plain.png"), stored));
    std::string png = ReadFileBytes(dir.Path("plain.png"));
    struct Case { int nOrientation; Rgb topLeft, topRight, bottomLeft, bottomRight; };
    const Case cases[] = {
        { 1, kRed, kBlue, kYellow, kWhite },  { 2, kBlue, kRed, kWhite, kYellow },
        { 3, kWhite, kYellow, kBlue, kRed },  { 4, kYellow, kWhite, kRed, kBlue },
        { 5, kRed, kYellow, kBlue, kWhite },  { 6, kYellow, kRed, kWhite, kBlue },
        { 7, kWhite, kBlue, kYellow, kRed },  { 8, kBlue, kWhite, kRed, kYellow },
        { 9, kRed, kBlue, kYellow, kWhite },  // out of range: as stored
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> exif = ExifWithOrientation(c.nOrientation);
        std::string strJpeg = "o" + std::to_string(c.nOrientation) + ".jpg";
        std::string strPng = "o" + std::to_string(c.nOrientation) + ".png";
        ASSERT_TRUE(WriteJpeg(dir.Path(strJpeg), stored, 95, exif));
        // PNG's chunk holds the TIFF structure without JPEG's "Exif" start.
        ASSERT_TRUE(WriteFileBytes(dir.Path(strPng), WithChunkAfterHeader(png, "eXIf",
                                   std::vector<uint8_t>(exif.begin() + 6, exif.end()))));
        bool bSwapped = c.nOrientation >= 5 && c.nOrientation <= 8;
        int cx = bSwapped ? 40 : 60, cy = bSwapped ? 60 : 40;
        for (const std::string& strName : { strJpeg, strPng }) {
            PictureReport report;
            RgbImage seen = Scaled(Options(dir, strName), cx, cy, &report);
            ASSERT_EQ(cx, seen.nWidth) << strName;
            ASSERT_EQ(cy, seen.nHeight) << strName;
            EXPECT_EQ(c.nOrientation <= 8 ? c.nOrientation : 1, report.nOrientation) << strName;
            EXPECT_EQ(cx * 1000 + cy, report.cxSource * 1000 + report.cySource) << strName << ": the size as seen";
            const struct { int x, y; Rgb want; } probes[] = {
                { cx / 4, cy / 4, c.topLeft }, { 3 * cx / 4, cy / 4, c.topRight },
                { cx / 4, 3 * cy / 4, c.bottomLeft }, { 3 * cx / 4, 3 * cy / 4, c.bottomRight },
            };
            for (const auto& p : probes)
                EXPECT_LE(Distance(p.want, seen.At(p.x, p.y)), 8)
                    << strName << " at (" << p.x << ", " << p.y << "): " << Text(seen.At(p.x, p.y)) << ", want "
                    << Text(p.want);
        }
    }
}

// A PNG's samples mean what its own colour chunks say: 16-bit samples are
// scaled to 8 bits, and only a stored gAMA changes them.
TEST(PictureInput, PngKeepsItsColors)
{
    ScratchDir dir;
    struct Case { const char* name; std::vector<uint16_t> sample; double dGamma; Rgb want; int nTolerance; };
    const Case cases[] = {
        { "rgb.png", { 200 * 257, 40 * 257, 40 * 257 }, 0.0, { 200, 40, 40 }, 0 },
        { "grey.png", { 0x8000 }, 0.0, { 128, 128, 128 }, 0 },
        { "odd.png", { 0x12FF, 0xFEDC, 0x00FF }, 0.0, { 0x13, 0xFE, 0x01 }, 0 },   // rounded, not cut
        // Linear light stored, with its gAMA: shown in sRGB-like terms,
        // 0.2 ^ (1 / 2.2) of full scale.
        { "linear.png", { 13107, 13107, 13107 }, 1.0, { 123, 123, 123 }, 2 },
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WritePng16(dir.Path(c.name), 20, 10, c.sample, c.dGamma)) << c.name;
        RgbImage image = Scaled(Options(dir, c.name), 20, 10);
        ASSERT_EQ(20, image.nWidth) << c.name;
        EXPECT_LE(WorstDistance(image, MakeImage(20, 10, [&](int, int) { return c.want; })), c.nTolerance)
            << c.name << ": " << Text(image.At(5, 5)) << ", want " << Text(c.want);
    }
    // Half-transparent red over blue blends in linear light: half of each,
    // 188 in sRGB, never outside the two.
    std::vector<uint8_t> rgba;
    for (int i = 0; i < 20 * 10; ++i)
        rgba.insert(rgba.end(), { 255, 0, 0, 128 });
    ASSERT_TRUE(WritePngWithAlpha(dir.Path("half.png"), 20, 10, rgba));
    PictureOptions o = Options(dir, "half.png");
    o.crBackground = kBlue;
    RgbImage image = Scaled(o, 20, 10);
    EXPECT_LE(WorstDistance(image, MakeImage(20, 10, [](int, int) { return Rgb{ 188, 0, 188 }; })), 1)
        << Text(image.At(5, 5));
}

namespace {

// A bitmap of the kinds image editors write, headers of each version:
// 12 (the oldest), 40, 108 and 124 bytes. masks: red, green, blue, alpha,
// in the header from 52 bytes on, after a 40-byte one when it uses bit
// fields. rows: the pixel bytes as stored.
std::string BmpOfKind(uint32_t cbHeader, int cx, int cy, uint16_t nBits, uint32_t nCompression,
                      const std::vector<uint32_t>& masks, const std::vector<Rgb>& table, const Bytes& rows)
{
    bool bMasksAfter = cbHeader == 40 && (nCompression == 3 || nCompression == 6);
    uint32_t nOffset = 14 + cbHeader + (bMasksAfter ? 4 * static_cast<uint32_t>(masks.size()) : 0)
        + 4 * static_cast<uint32_t>(table.size());
    Bytes b = FileHeader(nOffset, nOffset + static_cast<uint32_t>(rows.size()));
    if (cbHeader == 12) {
        b.Le32(12).Le16(static_cast<uint16_t>(cx)).Le16(static_cast<uint16_t>(cy)).Le16(1).Le16(nBits);
    } else {
        b.Le32(cbHeader).Le32(static_cast<uint32_t>(cx)).Le32(static_cast<uint32_t>(cy)).Le16(1).Le16(nBits)
            .Le32(nCompression).Le32(nCompression == 1 || nCompression == 2 ? static_cast<uint32_t>(rows.size()) : 0)
            .Le32(2835).Le32(2835).Le32(static_cast<uint32_t>(table.size())).Le32(0);
        for (size_t i = 0; i < 4 && cbHeader >= 52; ++i)
            if (cbHeader >= 56 || i < 3)
                b.Le32(i < masks.size() ? masks[i] : 0);
        if (cbHeader >= 108)
            b.Le32(0x73524742).Zeros(36 + 12);                // 'sRGB', no end points or gamma
        if (cbHeader >= 124)
            b.Le32(4).Le32(0).Le32(0).Le32(0);                // intent, no profile
        if (bMasksAfter)
            for (uint32_t m : masks)
                b.Le32(m);
    }
    for (Rgb c : table) {
        if (cbHeader == 12)
            b.U8(c.b).U8(c.g).U8(c.r);
        else
            b.U8(c.b).U8(c.g).U8(c.r).U8(0);
    }
    if (cbHeader == 12) {                                     // its table has three bytes an entry
        Bytes fixed = FileHeader(14 + 12 + 3 * static_cast<uint32_t>(table.size()));
        b = fixed.Add(b.Slice(14, b.size() - 14));
    }
    return b.Add(rows).Str();
}

const Rgb kEight[8] = { { 0, 0, 0 }, { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 },
                        { 255, 255, 0 }, { 0, 255, 255 }, { 255, 0, 255 }, { 255, 255, 255 } };

// Row y as the file stores it: from the bottom unless top-down.
int StoredRow(int nFileRow, int cy, bool bTopDown)
{
    return bTopDown ? nFileRow : cy - 1 - nFileRow;
}

// Uncompressed rows of 16, 24 or 32 bits, each pixel's channels put under
// the masks (24 bits: blue, green, red); alpha 0 where transparent says.
Bytes PackedRows(int cx, int cy, int nBits, bool bTopDown, const std::vector<uint32_t>& masks,
                 const std::function<int(int, int)>& color, const std::function<bool(int, int)>& transparent)
{
    auto put = [](uint32_t nMask, uint8_t n) {
        if (!nMask)
            return 0u;
        int nShift = __builtin_ctz(nMask);
        uint32_t nMax = nMask >> nShift;
        return (static_cast<uint32_t>(n) * nMax / 255) << nShift;
    };
    Bytes b;
    for (int nRow = 0; nRow < cy; ++nRow) {
        int y = StoredRow(nRow, cy, bTopDown);
        size_t nStart = b.size();
        for (int x = 0; x < cx; ++x) {
            Rgb c = kEight[color(x, y)];
            if (nBits == 24) {
                b.U8(c.b).U8(c.g).U8(c.r);
                continue;
            }
            uint32_t n = put(masks[0], c.r) | put(masks[1], c.g) | put(masks[2], c.b)
                | (masks.size() > 3 ? put(masks[3], transparent(x, y) ? 0 : 255) : 0);
            if (nBits == 16)
                b.Le16(static_cast<uint16_t>(n));
            else
                b.Le32(n);
        }
        b.Zeros((4 - (b.size() - nStart) % 4) % 4);
    }
    return b;
}

// RLE8 or RLE4 rows, bottom-up: each run of one index as a count and the
// index (twice in a byte for RLE4), each row ended, then the bitmap.
Bytes RunLengthRows(int cx, int cy, int nBits, const std::function<int(int, int)>& color)
{
    Bytes b;
    for (int nRow = 0; nRow < cy; ++nRow) {
        int y = cy - 1 - nRow;
        for (int x = 0; x < cx;) {
            int n = color(x, y), nRun = 1;
            while (x + nRun < cx && color(x + nRun, y) == n)
                ++nRun;
            b.U8(static_cast<uint8_t>(nRun)).U8(static_cast<uint8_t>(nBits == 4 ? n << 4 | n : n));
            x += nRun;
        }
        b.U8(0).U8(nRow == cy - 1 ? 1 : 0);
    }
    return b;
}

}  // namespace

// Bitmaps as editors write them, beyond what the launcher's reader takes:
// each kind must come through pixel for pixel (the transparent column in
// the background colour).
TEST(PictureInput, BitmapsOfEveryCommonKind)
{
    const int cx = 12, cy = 6;
    auto color = [](int x, int y) { return (x / 2 + y) % 8; };    // runs of two for RLE
    auto none = [](int, int) { return false; };
    auto firstColumn = [](int x, int) { return x == 0; };
    const std::vector<uint32_t> k565 = { 0xF800, 0x07E0, 0x001F };
    const std::vector<uint32_t> k555 = { 0x7C00, 0x03E0, 0x001F };
    const std::vector<uint32_t> kBgra = { 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000 };
    const std::vector<uint32_t> kRgbx = { 0xFF000000, 0x00FF0000, 0x0000FF00 };
    const std::vector<Rgb> table(kEight, kEight + 8);
    const Rgb kGrey = { 128, 128, 128 };
    // 16 bits: SDL widens 5 and 6 bits to 8 to within one.
    struct Case { const char* name; std::string bytes; bool bTransparentColumn; int nTolerance = 0; };
    const Case cases[] = {
        // ImageMagick's default: a 124-byte header over 24 bits, no stored size.
        { "v5-24.bmp", BmpOfKind(124, cx, cy, 24, 0, {}, {}, PackedRows(cx, cy, 24, false, {}, color, none)), false },
        { "v5-24-topdown.bmp", BmpOfKind(124, cx, -cy, 24, 0, {}, {}, PackedRows(cx, cy, 24, true, {}, color, none)), false },
        { "v5-32-alpha.bmp", BmpOfKind(124, cx, cy, 32, 3, kBgra, {}, PackedRows(cx, cy, 32, false, kBgra, color, firstColumn)), true },
        { "v4-16-565.bmp", BmpOfKind(108, cx, cy, 16, 3, k565, {}, PackedRows(cx, cy, 16, false, k565, color, none)), false, 1 },
        { "16-555.bmp", BmpOfKind(40, cx, cy, 16, 0, {}, {}, PackedRows(cx, cy, 16, false, k555, color, none)), false, 1 },
        { "32-fields.bmp", BmpOfKind(40, cx, cy, 32, 3, kRgbx, {}, PackedRows(cx, cy, 32, false, kRgbx, color, none)), false },
        { "32-fields-topdown.bmp", BmpOfKind(40, cx, -cy, 32, 3, kRgbx, {}, PackedRows(cx, cy, 32, true, kRgbx, color, none)), false },
        { "rle8.bmp", BmpOfKind(40, cx, cy, 8, 1, {}, table, RunLengthRows(cx, cy, 8, color)), false },
        { "rle4.bmp", BmpOfKind(40, cx, cy, 4, 2, {}, table, RunLengthRows(cx, cy, 4, color)), false },
        { "core-24.bmp", BmpOfKind(12, cx, cy, 24, 0, {}, {}, PackedRows(cx, cy, 24, false, {}, color, none)), false },
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.Path(c.name), c.bytes));
        PictureOptions o = Options(dir, c.name);
        o.crBackground = kGrey;
        RgbImage want = MakeImage(cx, cy, [&](int x, int y) {
            return c.bTransparentColumn && x == 0 ? kGrey : kEight[color(x, y)];
        });
        RgbImage image = Scaled(o, cx, cy);
        EXPECT_LE(WorstDistance(image, want), c.nTolerance) << c.name << ": (1, 0) is " << Text(image.At(1, 0)) << ", want "
                                                 << Text(want.At(1, 0));
    }
}

namespace {

// Where the dark bar around dWant lies, to a fraction of a pixel: the
// centre of its darkness along row n (bAcross) or column n.
double DarkCenter(const RgbImage& image, bool bAcross, int n, double dWant)
{
    double dSum = 0, dMoment = 0;
    for (int i = static_cast<int>(dWant) - 8; i <= static_cast<int>(dWant) + 8; ++i) {
        double d = 255 - (bAcross ? image.At(i, n) : image.At(n, i)).g;
        dSum += d;
        dMoment += d * (i + 0.5);
    }
    return dMoment / dSum;
}

}  // namespace

// A JPEG decoded at a reduced scale has samples that reach past its edge
// (1365 x 1074 at 6/8 gives 1024 x 806 samples for 1023.75 x 805.5 pixels):
// the picture must land where its own pixels put it, not stretched by the
// part past the edge. Dark bars, 16 pixels wide, on white.
TEST(PictureInput, ReducedJpegScaleKeepsThePicturesPlace)
{
    struct Bar { int nFrom; bool bAcross; };
    const Bar bars[] = { { 48, true }, { 1296, true }, { 56, false }, { 1000, false } };
    RgbImage image = MakeImage(1365, 1074, [&](int x, int y) {
        for (const Bar& b : bars)
            if ((b.bAcross ? x : y) >= b.nFrom && (b.bAcross ? x : y) < b.nFrom + 16)
                return kBlack;
        return kWhite;
    });
    ScratchDir dir;
    ASSERT_TRUE(WriteJpeg(dir.Path("bars.jpg"), image, 100));
    ASSERT_TRUE(WriteJpeg(dir.Path("bars-turned.jpg"), image, 100, ExifWithOrientation(6)));
    ASSERT_TRUE(WritePng(dir.Path("bars.png"), image));
    // Turned 90 degrees clockwise, a bar across the stored pixels runs
    // across the rows seen, and one down them lies from the right.
    struct Case { const char* name; bool bTurned; int cx, cy; };
    for (const Case& c : { Case{ "bars.jpg", false, 441, 347 }, Case{ "bars.png", false, 441, 347 },
                           Case{ "bars-turned.jpg", true, 345, 439 } }) {
        RgbImage scaled = Scaled(Options(dir, c.name), 441, 439);
        ASSERT_EQ(c.cx, scaled.nWidth) << c.name;
        ASSERT_EQ(c.cy, scaled.nHeight) << c.name;
        double dScaleX = c.cx / (c.bTurned ? 1074.0 : 1365.0), dScaleY = c.cy / (c.bTurned ? 1365.0 : 1074.0);
        for (const Bar& b : bars) {
            bool bAcross = b.bAcross != c.bTurned;
            double dCenter = c.bTurned && !b.bAcross ? 1074 - (b.nFrom + 8) : b.nFrom + 8;
            double dWant = dCenter * (bAcross ? dScaleX : dScaleY);
            double dGot = DarkCenter(scaled, bAcross, bAcross ? 200 : 150, dWant);
            EXPECT_NEAR(dWant, dGot, 0.04) << c.name << ": the bar from " << b.nFrom;
        }
    }
}

// The scaler sees the rows one at a time and keeps only a window of them
// for the vertical pass, while the horizontal pass sees each row whole. A
// picture whose rows are each one colour, and its transpose, meet the same
// filter once, in each pass: each must scale to the other's transpose.
// Rows unlike their neighbours show any row taken from the wrong place.
TEST(PictureScale, RowWindowMatchesTheTransposedPicture)
{
    auto rows = [](int, int y) {
        uint32_t n = static_cast<uint32_t>(y) * 2654435761u;
        n ^= n >> 13;
        return Rgb{ static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16) };
    };
    auto transposed = [](const RgbImage& image) {
        return MakeImage(image.nHeight, image.nWidth, [&](int x, int y) { return image.At(y, x); });
    };
    auto scale = [](const RgbImage& image, const SourceRect& rc, int cx, int cy) {
        RowScaler scaler;
        std::string strError;
        EXPECT_TRUE(scaler.Begin(image.nWidth, image.nHeight, rc, cx, cy, &strError)) << strError;
        for (int y = 0; y < image.nHeight; ++y)
            EXPECT_TRUE(scaler.AddRow(image.Row(y)));
        return scaler.Result();
    };
    struct Case { const char* name; int cxIn, cyIn; SourceRect rc; int cx, cy; };
    const Case cases[] = {
        { "tall, shrunk", 64, 1500, { 0, 0, 64, 1500 }, 20, 470 },
        { "part, shrunk", 300, 900, { 17.25, 40.5, 250, 700.75 }, 37, 111 },
        { "enlarged", 30, 200, { 0, 0, 30, 200 }, 71, 473 },
        { "part, enlarged", 40, 120, { 3.5, 10.25, 20, 60 }, 45, 135 },
        // Parts whose first row comes many bands after the picture's first.
        { "part far down, shrunk", 50, 2000, { 0, 900.5, 50, 300 }, 25, 150 },
        { "part far down, enlarged", 40, 600, { 2, 300.25, 20, 40 }, 40, 80 },
    };
    for (const Case& c : cases) {
        RgbImage image = MakeImage(c.cxIn, c.cyIn, rows);
        RgbImage down = scale(image, c.rc, c.cx, c.cy);
        RgbImage across = scale(transposed(image), SourceRect{ c.rc.y, c.rc.x, c.rc.cy, c.rc.cx }, c.cy, c.cx);
        EXPECT_LE(WorstDistance(down, transposed(across)), 1) << c.name;
    }
}

// ---- Refusals --------------------------------------------------------------------------

namespace {

// A well-formed PNG whose header claims cx x cy pixels, with a little
// image data after it, as the start of a real one would have.
std::string PngHeaderClaiming(uint32_t cx, uint32_t cy)
{
    std::vector<uint8_t> v = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<uint8_t> header;
    PutBE32(header, cx);
    PutBE32(header, cy);
    header.insert(header.end(), { 8, 2, 0, 0, 0 });      // 8-bit RGB
    PutChunk(v, "IHDR", header);
    PutChunk(v, "IDAT", { 0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01 });
    PutChunk(v, "IEND", {});
    return std::string(v.begin(), v.end());
}

// A JPEG's start with a frame header claiming cx x cy pixels.
std::string JpegHeaderClaiming(uint16_t cx, uint16_t cy, const std::string& realJpeg)
{
    std::string v = realJpeg;
    for (size_t i = 2; i + 9 < v.size(); ++i)
        if (uint8_t(v[i]) == 0xFF && uint8_t(v[i + 1]) == 0xC0) {   // baseline frame: length, precision, height, width
            v[i + 5] = static_cast<char>(cy >> 8);
            v[i + 6] = static_cast<char>(cy);
            v[i + 7] = static_cast<char>(cx >> 8);
            v[i + 8] = static_cast<char>(cx);
            break;
        }
    return v;
}

// A 24-bit bitmap's headers claiming cx x cy pixels, and a few bytes of bits.
std::string BitmapHeaderClaiming(int32_t cx, int32_t cy, uint32_t nCompression = 0, uint32_t cbImage = 0)
{
    return FileHeader(54).Add(InfoHeader(cx, cy, 24, nCompression, cbImage)).Zeros(64).Str();
}

std::string Cut(std::string s, size_t n)
{
    s.resize(n);
    return s;
}

// Header limits of a process: what an allocation of the claimed size would
// exceed many times over. Run in a child, so the test's own limit stays.
bool MakesPictureWithin(size_t cbLimit, const PictureOptions& o, std::string* pstrText)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        struct rlimit limit = { cbLimit, cbLimit };
        setrlimit(RLIMIT_AS, &limit);
        alarm(60);                        // a reader that waits fails the test instead of stopping it
        PictureFailure failure;
        bool bOk = MakePicture(o, &failure);
        ssize_t cb = write(fds[1], failure.strText.data(), failure.strText.size());
        (void)cb;
        _exit(bOk ? 0 : 1);
    }
    close(fds[1]);
    char buf[512];
    ssize_t cb;
    pstrText->clear();
    while ((cb = read(fds[0], buf, sizeof buf)) > 0)
        pstrText->append(buf, static_cast<size_t>(cb));
    close(fds[0]);
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

}  // namespace

// Bad pictures: a clear reason naming the input, and neither the output
// nor a temporary file is left; an older output stays as it was.
TEST(PictureRefused, BadInputLeavesNoOutput)
{
    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("good.png"), PhotoLike(300, 200)));
    ASSERT_TRUE(WriteJpeg(dir.Path("good.jpg"), PhotoLike(300, 200)));
    // Small in bytes, but too wide for the scaler's fixed-point positions.
    ASSERT_TRUE(WritePng(dir.Path("wide-source.png"), MakeImage(40000, 2, [](int x, int) { return x % 2 ? kWhite : kBlack; })));
    std::string png = ReadFileBytes(dir.Path("good.png"));
    std::string jpeg = ReadFileBytes(dir.Path("good.jpg"));
    std::string corruptPng = png;
    corruptPng[corruptPng.size() / 2] ^= 0x55;             // inside the image data: its CRC fails
    // The image data intact and its chunk's CRC wrong: damage only the
    // check finds, which decoding faster must not give up.
    std::string badCrcPng = png;
    size_t nIdat = badCrcPng.find("IDAT");
    ASSERT_NE(std::string::npos, nIdat);
    size_t cbIdat = 0;
    for (size_t i = nIdat - 4; i < nIdat; ++i)
        cbIdat = cbIdat << 8 | static_cast<uint8_t>(badCrcPng[i]);
    badCrcPng[nIdat + 4 + cbIdat] ^= 0x01;
    std::string bmp24 = FileHeader(54).Add(InfoHeader(300, 2, 24)).Zeros(300 * 3 * 2).Str();

    struct Case { const char* name; std::string bytes; const char* reason; };
    const Case cases[] = {
        { "empty.png", {}, "empty" },
        { "cut.png", Cut(png, png.size() / 2), "damaged or cut short" },
        { "corrupt.png", corruptPng, "damaged or cut short" },
        { "bad-crc.png", badCrcPng, "CRC error" },
        { "cut.jpg", Cut(jpeg, jpeg.size() / 2), "damaged or cut short" },
        { "cut.bmp", Cut(bmp24, bmp24.size() - 10), "cut short" },
        { "text.png", "hello\n", "not a PNG, JPEG or BMP" },
        { "jpeg-inside.bmp", BitmapHeaderClaiming(4, 4, 4), "compression 4" },
        { "huge.png", PngHeaderClaiming(100000, 100000), "100000 x 100000 pixels" },
        { "huge.jpg", JpegHeaderClaiming(65000, 65000, jpeg), "65000 x 65000 pixels" },
        { "huge.bmp", BitmapHeaderClaiming(100000, 100000), "100000 x 100000 pixels" },
        { "hugestored.bmp", BitmapHeaderClaiming(100000, -100000, 0, 64),
          "100000 x 100000 pixels" },
        { "wide.png", ReadFileBytes(dir.Path("wide-source.png")), "40000 x 2 pixels, and portico-cd scales no side longer than 32767" },
    };
    const std::string old = "old";
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes(dir.Path(c.name), c.bytes));
        ASSERT_TRUE(WriteFileBytes(dir.Path("OLD.BMP"), old));
        PictureOptions o = Options(dir, c.name, "OLD.BMP");
        std::string strText;
        // 200 MB: the huge headers would need gigabytes, so only a refusal
        // from the header itself gets through with this limit.
        EXPECT_FALSE(MakesPictureWithin(200u << 20, o, &strText)) << c.name;
        EXPECT_NE(std::string::npos, strText.find(c.reason)) << c.name << ": " << strText;
        EXPECT_EQ(old, ReadFileBytes(dir.Path("OLD.BMP"))) << c.name;

        o.strOutput = dir.Path("NEW.BMP");
        PictureFailure failure;
        EXPECT_FALSE(MakePicture(o, &failure)) << c.name;
        EXPECT_EQ(o.strInput, failure.strFile) << c.name;
        struct stat st;
        EXPECT_NE(0, stat(dir.Path("NEW.BMP").c_str(), &st)) << c.name;
        for (const std::string& strName : dir.Names())
            EXPECT_EQ(std::string::npos, strName.find("portico-cd")) << c.name << " left " << strName;
    }
}

// A fifo or a folder in the input's place: refused at once, without
// waiting for a writer that never comes.
TEST(PictureRefused, SpecialFilesAreNotOpened)
{
    ScratchDir dir;
    ASSERT_EQ(0, mkfifo(dir.Path("fifo.png").c_str(), 0600));
    ASSERT_EQ(0, mkdir(dir.Path("folder.png").c_str(), 0700));
    const std::pair<const char*, const char*> cases[] = { { "fifo.png", "is a fifo" }, { "folder.png", "is a folder" } };
    for (const auto& c : cases) {
        std::string strText;
        EXPECT_FALSE(MakesPictureWithin(1u << 30, Options(dir, c.first, "OUT.BMP"), &strText)) << c.first;
        EXPECT_NE(std::string::npos, strText.find(c.second)) << c.first << ": " << strText;
    }
}

TEST(PictureRefused, OutputFolderMissingOrUnwritable)
{
    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("in.png"), PhotoLike(100, 100)));
    ASSERT_EQ(0, mkdir(dir.Path("locked").c_str(), 0555));
    // Root writes anywhere it may; sysfs refuses even root.
    std::string strLocked = access(dir.Path("locked").c_str(), W_OK) == 0 ? "/sys" : dir.Path("locked");
    struct Case { std::string strOut; const char* reason; };
    const Case cases[] = {
        { dir.Path("missing/OUT.BMP"), "does not exist" },
        { dir.Path("in.png/OUT.BMP"), "does not exist" },
        { strLocked + "/OUT.BMP", "cannot write in the folder" },
        { dir.Dir(), "is a folder" },
    };
    for (const Case& c : cases) {
        PictureOptions o = Options(dir, "in.png");
        o.strOutput = c.strOut;
        PictureFailure failure;
        EXPECT_FALSE(MakePicture(o, &failure)) << c.strOut;
        EXPECT_EQ(c.strOut, failure.strFile);
        EXPECT_NE(std::string::npos, failure.strText.find(c.reason)) << c.strOut << ": " << failure.strText;
    }
}

// The output over the input would destroy the picture: refused by any of
// its names, links included, and the picture stays as it was.
TEST(PictureRefused, OutputIsTheInputByAnyName)
{
    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("in.png"), PhotoLike(40, 30)));
    ASSERT_EQ(0, mkdir(dir.Path("sub").c_str(), 0755));
    ASSERT_EQ(0, symlink(dir.Path("in.png").c_str(), dir.Path("soft.png").c_str()));
    ASSERT_EQ(0, link(dir.Path("in.png").c_str(), dir.Path("hard.png").c_str()));
    ASSERT_EQ(0, symlink(dir.Path("in.png").c_str(), dir.Path("out.bmp").c_str()));
    const std::string original = ReadFileBytes(dir.Path("in.png"));
    struct Case { std::string strIn, strOut; };
    const Case cases[] = {
        { "in.png", "in.png" },
        { "in.png", "sub/../in.png" },
        { "soft.png", "in.png" },                // the input a link to the output
        { "in.png", "hard.png" },
        { "in.png", "out.bmp" },                 // the output a link to the input
    };
    for (const Case& c : cases) {
        PictureOptions o = Options(dir, c.strIn, c.strOut);
        PictureFailure failure;
        EXPECT_FALSE(MakePicture(o, &failure)) << c.strIn << " to " << c.strOut;
        EXPECT_EQ("", failure.strFile) << "misuse, not a fault in a file";
        EXPECT_NE(std::string::npos, failure.strText.find("itself")) << failure.strText;
        EXPECT_EQ(original, ReadFileBytes(dir.Path("in.png"))) << c.strIn << " to " << c.strOut;
    }
}

// ---- Its command line ------------------------------------------------------------------

TEST(PictureCommandLine, SizesAndColors)
{
    struct SizeCase { const char* text; bool ok; int cx, cy; };
    for (SizeCase c : { SizeCase{ "441x439", true, 441, 439 }, SizeCase{ "640X480", true, 640, 480 },
                        SizeCase{ "300\xC3\x97" "200", true, 300, 200 }, SizeCase{ "4096x1", true, 4096, 1 },
                        SizeCase{ "0x10", false, 0, 0 }, SizeCase{ "4097x10", false, 0, 0 }, SizeCase{ "10x", false, 0, 0 },
                        SizeCase{ "-5x10", false, 0, 0 }, SizeCase{ "10", false, 0, 0 }, SizeCase{ "10x10x10", false, 0, 0 } }) {
        int cx = 0, cy = 0;
        EXPECT_EQ(c.ok, ParseSizeText(c.text, &cx, &cy)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.cx * 10000 + c.cy, cx * 10000 + cy) << c.text;
        }
    }
    struct ColorCase { const char* text; bool ok; Rgb want; };
    for (ColorCase c : { ColorCase{ "#336699", true, { 0x33, 0x66, 0x99 } }, ColorCase{ "A0B0C0", true, { 0xA0, 0xB0, 0xC0 } },
                          ColorCase{ "255,0,128", true, { 255, 0, 128 } }, ColorCase{ "White", true, kWhite },
                          ColorCase{ "#aBc", true, { 0xAA, 0xBB, 0xCC } }, ColorCase{ "abc", false, {} },
                          ColorCase{ "256,0,0", false, {} }, ColorCase{ "#12345", false, {} }, ColorCase{ "1,2", false, {} },
                          ColorCase{ "red", false, {} } }) {
        Rgb cr = { 1, 2, 3 };
        EXPECT_EQ(c.ok, ParseColorText(c.text, &cr)) << c.text;
        if (c.ok) {
            EXPECT_EQ(Text(c.want), Text(cr)) << c.text;
        }
    }
}

namespace {

// Runs portico-cd with its arguments; the exit status, and what it printed
// on standard output and standard error.
int RunCd(const std::vector<std::string>& args, std::string* pstrOut, std::string* pstrErr)
{
    ScratchDir errDir;
    std::string strCmd = std::string("'") + PORTICO_CD + "'";
    for (const std::string& a : args)
        strCmd += " '" + a + "'";
    strCmd += " 2>'" + errDir.Path("err") + "'";
    FILE* p = popen(strCmd.c_str(), "r");
    if (!p)
        return -1;
    char buf[512];
    pstrOut->clear();
    size_t cb;
    while ((cb = fread(buf, 1, sizeof buf, p)) > 0)
        pstrOut->append(buf, cb);
    int nStatus = pclose(p);
    *pstrErr = ReadFileBytes(errDir.Path("err"));
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

}  // namespace

// What picture says: what it wrote on standard output; warnings and errors
// on standard error, in the file's name or the command's.
TEST(PictureCommandLine, ExitStatusAndMessages)
{
    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("in.png"), PhotoLike(50, 40)));
    ASSERT_TRUE(WriteFileBytes(dir.Path("bad.png"), "\x01\x02\x03"));
    ASSERT_TRUE(WriteJpeg(dir.Path("turned.jpg"), PhotoLike(50, 40), 90, ExifWithOrientation(6)));
    const std::string in = dir.Path("in.png");
    ASSERT_TRUE(WritePng(dir.Path("big.png"), PhotoLike(700, 500)));
    const std::string big = dir.Path("big.png");
    struct Case
    {
        std::vector<std::string> args;
        int nStatus;
        std::vector<std::string> out;            // lines standard output must hold
        std::string err;                         // all of standard error
    };
    const Case cases[] = {
        // 100 x 80 centred left of the buttons, twice the picture's size:
        // enlarged, but not so much as to be warned about.
        { { in, dir.Path("OUT.BMP"), "--fill", "--size", "100x80", "--background", "#102030" }, 0,
          { "wrote " + dir.Path("OUT.BMP") + ": 639 x 439 pixels, 8 bits, 256 colours (",
            "the picture: 100 x 80 pixels at (170, 179) in the launcher's 639 x 439 window, scaled by 2.000 from "
            "50 x 40\n" }, "" },
        { { in, dir.Path("BIG.BMP"), "--size", "200x160" }, 0, { "scaled by 4.000 from 50 x 40" },
          in + ": warning: the picture is enlarged 4.00 times, from 50 x 40 pixels, and will look soft; a larger "
               "original gives a sharper bitmap\n" },
        { { dir.Path("turned.jpg"), dir.Path("T.BMP"), "--size", "40x50" }, 0,
          { "40 x 50 pixels at (200, 194)", "\nturned 90 degrees clockwise, as its EXIF orientation (6) says\n" }, "" },
        { { in, dir.Path("out.png"), "--size", "100x80" }, 0, { "wrote " + dir.Path("out.png") },
          dir.Path("out.png") + ": warning: the file is a BMP bitmap, but its name does not end in .bmp\n" },
        // An area larger than the window is cut by the launcher's centring:
        // said at once, with the margin told apart from the picture.
        { { big, dir.Path("CUT.BMP"), "--fill", "--size", "700x500" }, 0, { "700 x 500 pixels at (-30, -30)" },
          dir.Path("CUT.BMP") + ": warning: the bitmap is 700 x 500 pixels, larger than the launcher's 639 x 439 "
          "window, which centres it and cuts 30 columns on the left, 31 columns on the right, 30 rows at the top, "
          "31 rows at the bottom; --size 639x439 at most keeps all of it\n" },
        { { big, dir.Path("WIDE.BMP"), "--size", "640x100" }, 0, { "140 x 100 pixels at (250, 169)" },
          dir.Path("WIDE.BMP") + ": warning: the bitmap is 640 x 100 pixels, larger than the launcher's 639 x 439 "
          "window, which centres it and cuts 1 column on the right (of the margin only); --size 639x439 at most "
          "keeps all of it\n" },
        { { big, dir.Path("WHOLE.BMP"), "--size", "639x439" }, 0, { "wrote " + dir.Path("WHOLE.BMP") + ": 639 x 439" }, "" },
        { { dir.Path("bad.png"), dir.Path("B.BMP") }, 1, {}, dir.Path("bad.png") + ": error: not a PNG, JPEG or BMP picture\n" },
        { { in, in }, 1, {}, "portico-cd picture: error: " + in + " is the picture " + in
                             + " itself; name another file for the bitmap\n" },
        { { in, dir.Path("C.BMP"), "--fit", "--fill" }, 2, {}, "" },
        { { in, dir.Path("C.BMP"), "--size", "big" }, 2, {}, "" },
        { { in }, 2, {}, "" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = { "picture" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string strOut, strErr;
        EXPECT_EQ(c.nStatus, RunCd(args, &strOut, &strErr)) << args[1] << " " << args[2] << ": " << strErr;
        for (const std::string& strLine : c.out)
            EXPECT_NE(std::string::npos, strOut.find(strLine)) << strOut << "should hold: " << strLine;
        if (c.nStatus != 2) {
            EXPECT_EQ(c.err, strErr);
        }
    }
    PackedBitmap out(dir.Path("OUT.BMP"));
    ASSERT_TRUE(out.Ok());
    EXPECT_EQ(639, out.Width()) << "a small area is padded to the client area";
    EXPECT_EQ(Text(Rgb{ 0x10, 0x20, 0x30 }), Text(out.At(0, 0)));
    EXPECT_EQ((std::vector<std::string>{ "BIG.BMP", "CUT.BMP", "OUT.BMP", "T.BMP", "WHOLE.BMP", "WIDE.BMP", "bad.png",
                                         "big.png", "in.png", "out.png", "turned.jpg" }),
              dir.Names());
}

// --scales makes a bitmap for each display scale, each of the window's size
// at its scale with the area scaled alike, and prints the .CD lines.
TEST(PictureCommandLine, ScalesMakeOneBitmapForEach)
{
    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("in.png"), PhotoLike(400, 320)));
    std::string strOut, strErr;
    ASSERT_EQ(0, RunCd({ "picture", dir.Path("in.png"), dir.Path("BACK.BMP"), "--fill", "--size", "100x80",
                         "--scales", "200,100,150" }, &strOut, &strErr)) << strErr;
    EXPECT_EQ("", strErr);
    const struct { const char* pszFile; int cx, cy; const char* pszPlace; } made[] = {
        { "BACK.BMP", 639, 439, "100 x 80 pixels at (170, 179) in the launcher's 639 x 439 window" },
        { "BACK150.BMP", 959, 659, "150 x 120 pixels at (256, 269) in the launcher's 959 x 659 window" },
        { "BACK200.BMP", 1278, 878, "200 x 160 pixels at (341, 359) in the launcher's 1278 x 878 window" },
    };
    for (const auto& m : made) {
        PackedBitmap bmp(dir.Path(m.pszFile));
        ASSERT_TRUE(bmp.Ok()) << m.pszFile;
        EXPECT_EQ(m.cx, bmp.Width()) << m.pszFile;
        EXPECT_EQ(m.cy, bmp.Height()) << m.pszFile;
        EXPECT_NE(std::string::npos, strOut.find(m.pszPlace)) << strOut;
    }
    EXPECT_NE(std::string::npos,
              strOut.find("for the .CD file's [Products]:\nBitmap=BACK.BMP\nBitmap150=BACK150.BMP\n"
                          "Bitmap200=BACK200.BMP\n")) << strOut;

    ASSERT_EQ(0, RunCd({ "picture", dir.Path("in.png"), dir.Path("sub.bmp"), "--scales", "150" }, &strOut, &strErr));
    EXPECT_NE(std::string::npos, strOut.find("[Products]:\nBitmap150=sub150.bmp\n")) << strOut;
    EXPECT_EQ(2, RunCd({ "picture", dir.Path("in.png"), dir.Path("X.BMP"), "--scales", "125" }, &strOut, &strErr));
    EXPECT_EQ((std::vector<std::string>{ "BACK.BMP", "BACK150.BMP", "BACK200.BMP", "in.png", "sub150.bmp" }),
              dir.Names());
}

// Stopped while it works on a large picture, picture leaves no temporary
// folder, and the old bitmap as it was.
TEST(Picture, AStopLeavesNoTemporaryAndTheOldBitmap)
{
    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("big.png"), PhotoLike(3000, 2200)));
    ASSERT_EQ(0, mkdir(dir.Path("out").c_str(), 0755));
    ASSERT_TRUE(WriteFileBytes(dir.Path("out/OLD.BMP"), "the old bitmap"));
    for (int nSignal : { SIGINT, SIGTERM, SIGHUP }) {
        ToolProcess picture = StartTool(PORTICO_CD, { "picture", dir.Path("big.png"), dir.Path("out/OLD.BMP") },
                                        dir.Path("picture.log"));
        ASSERT_GT(picture.nPid, 0);
        // Its temporary folder is there from the start of the work.
        auto names = [&] {
            std::vector<std::string> v;
            for (const auto& entry : std::filesystem::directory_iterator(dir.Path("out")))
                v.push_back(entry.path().filename().string());
            return v;
        };
        for (int i = 0; i < 20000 && names().size() < 2; ++i)
            usleep(500);
        ASSERT_EQ(2u, names().size()) << "no temporary folder seen";
        ASSERT_EQ(0, kill(picture.nPid, nSignal));
        EXPECT_EQ(-1, WaitTool(picture)) << nSignal << ": it ended as if done: " << ReadFileBytes(dir.Path("picture.log"));
        EXPECT_EQ(std::vector<std::string>{ "OLD.BMP" }, names()) << nSignal;
        EXPECT_EQ("the old bitmap", ReadFileBytes(dir.Path("out/OLD.BMP")));
    }
}
