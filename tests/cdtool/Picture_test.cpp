// portico-cd picture: the bitmap as the launcher's reader sees it, where the
// picture lies in it, its colours, the shapes --fit, --fill and --size give,
// each input format, and refusals that leave nothing behind.
#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "cdtool/Picture.h"
#include "cdtool/StaticColours.h"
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

void ExpectStaticColoursInPlace(const PackedBitmap& bmp)
{
    for (const StaticColour& c : kStaticColours)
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
    EXPECT_EQ(256u, bmp.Colours());
    EXPECT_EQ(0u, bmp.Compression());
    EXPECT_EQ(639, bmp.Width());
    EXPECT_EQ(439, bmp.Height()) << "positive: bottom-up rows";
    ExpectStaticColoursInPlace(bmp);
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

TEST(PictureFile, FewColoursComeThroughExactlyBesideTheStaticOnes)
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
    ExpectStaticColoursInPlace(bmp);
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
TEST_P(PicturePlace, LauncherCentringPutsTheAreaThere)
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

    Rect rcBitmap = CentreImage(Rect{ 0, 0, 639, 439 }, bmp.Width(), bmp.Height());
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
// transparent, partly transparent pixels blended over it.
TEST(PictureShape, BackgroundBehindMarginsAndTransparency)
{
    ScratchDir dir;
    const int cx = 441, cy = 200;
    std::vector<uint8_t> rgba(static_cast<size_t>(cx) * cy * 4);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * cx + x) * 4];
            p[0] = 255;                                    // red, opaque on the left only
            p[3] = x < 150 ? 255 : 0;
        }
    ASSERT_TRUE(WritePngWithAlpha(dir.Path("alpha.png"), cx, cy, rgba));
    PictureOptions o = Options(dir, "alpha.png");
    const Rgb kTeal = { 0, 128, 128 };                     // a static colour: exact on any display
    o.crBackground = kTeal;
    PackedBitmap bmp = MadeBitmap(o);
    ASSERT_TRUE(bmp.Ok());
    EXPECT_EQ(Text(kTeal), Text(bmp.At(10, 10))) << "margin above";
    EXPECT_EQ(Text(kRed), Text(bmp.At(10, 219))) << "opaque part";
    EXPECT_EQ(Text(kTeal), Text(bmp.At(300, 219))) << "transparent part";
    EXPECT_EQ(Text(kTeal), Text(bmp.At(600, 219))) << "under the buttons";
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

// ---- Refusals --------------------------------------------------------------------------

namespace {

uint32_t Crc(const std::vector<uint8_t>& bytes, size_t nFrom, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = nFrom; i < nFrom + n; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

void PutBE32(std::vector<uint8_t>& v, uint32_t n)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        v.push_back(static_cast<uint8_t>(n >> shift));
}

void PutChunk(std::vector<uint8_t>& v, const char* pszType, const std::vector<uint8_t>& data)
{
    PutBE32(v, static_cast<uint32_t>(data.size()));
    size_t nChunk = v.size();
    v.insert(v.end(), pszType, pszType + 4);
    v.insert(v.end(), data.begin(), data.end());
    PutBE32(v, Crc(v, nChunk, 4 + data.size()));
}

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
    std::string bmp24 = FileHeader(54).Add(InfoHeader(300, 2, 24)).Zeros(300 * 3 * 2).Str();

    struct Case { const char* name; std::string bytes; const char* reason; };
    const Case cases[] = {
        { "empty.png", {}, "empty" },
        { "cut.png", Cut(png, png.size() / 2), "damaged or cut short" },
        { "corrupt.png", corruptPng, "damaged or cut short" },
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

// ---- Its command line ------------------------------------------------------------------

TEST(PictureCommandLine, SizesAndColours)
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
    struct ColourCase { const char* text; bool ok; Rgb want; };
    for (ColourCase c : { ColourCase{ "#336699", true, { 0x33, 0x66, 0x99 } }, ColourCase{ "A0B0C0", true, { 0xA0, 0xB0, 0xC0 } },
                          ColourCase{ "255,0,128", true, { 255, 0, 128 } }, ColourCase{ "White", true, kWhite },
                          ColourCase{ "256,0,0", false, {} }, ColourCase{ "#12345", false, {} }, ColourCase{ "1,2", false, {} },
                          ColourCase{ "red", false, {} } }) {
        Rgb cr = { 1, 2, 3 };
        EXPECT_EQ(c.ok, ParseColourText(c.text, &cr)) << c.text;
        if (c.ok) {
            EXPECT_EQ(Text(c.want), Text(cr)) << c.text;
        }
    }
}

namespace {

// Runs portico-cd with its arguments; the exit status, and what it printed
// on standard error into *pstrErr.
int RunCd(const std::vector<std::string>& args, std::string* pstrErr)
{
    std::string strCmd = std::string("'") + PORTICO_CD + "'";
    for (const std::string& a : args)
        strCmd += " '" + a + "'";
    strCmd += " 2>&1 >/dev/null";
    FILE* p = popen(strCmd.c_str(), "r");
    if (!p)
        return -1;
    char buf[512];
    pstrErr->clear();
    size_t cb;
    while ((cb = fread(buf, 1, sizeof buf, p)) > 0)
        pstrErr->append(buf, cb);
    int nStatus = pclose(p);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

}  // namespace

TEST(PictureCommandLine, ExitStatusAndMessages)
{
    ScratchDir dir;
    ASSERT_TRUE(WritePng(dir.Path("in.png"), PhotoLike(50, 40)));
    ASSERT_TRUE(WriteFileBytes(dir.Path("bad.png"), "\x01\x02\x03"));
    std::string strErr;
    EXPECT_EQ(0, RunCd({ "picture", dir.Path("in.png"), dir.Path("OUT.BMP"), "--fill", "--size", "100x80",
                         "--background", "#102030" }, &strErr)) << strErr;
    EXPECT_EQ("", strErr) << "quiet on success";
    PackedBitmap out(dir.Path("OUT.BMP"));
    ASSERT_TRUE(out.Ok());
    EXPECT_EQ(639, out.Width()) << "a small area is padded to the client area";
    EXPECT_EQ(Text(Rgb{ 0x10, 0x20, 0x30 }), Text(out.At(0, 0)));
    EXPECT_EQ(1, RunCd({ "picture", dir.Path("bad.png"), dir.Path("B.BMP") }, &strErr));
    EXPECT_EQ(dir.Path("bad.png") + ": error: not a PNG, JPEG or BMP picture\n", strErr);
    EXPECT_EQ(2, RunCd({ "picture", dir.Path("in.png"), dir.Path("C.BMP"), "--fit", "--fill" }, &strErr));
    EXPECT_EQ(2, RunCd({ "picture", dir.Path("in.png"), dir.Path("C.BMP"), "--size", "big" }, &strErr));
    EXPECT_EQ(2, RunCd({ "picture", dir.Path("in.png") }, &strErr));
    EXPECT_EQ((std::vector<std::string>{ "OUT.BMP", "bad.png", "in.png" }), dir.Names());
}
