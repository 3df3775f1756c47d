// The computed 256-colour picture: the system palette after the picture's
// palette is realised, and the mapping of a screenshot's pixels.
#include <gtest/gtest.h>
#include "cdtool/preview/PreviewPalette.h"
#include "cdtool/preview/PreviewStage.h"

namespace {

// Colours none of which is a static one (no static colour has blue 3).
std::vector<PaletteColor> Greys(int nFirst, int nCount)
{
    std::vector<PaletteColor> table;
    for (int i = 0; i < nCount; ++i) {
        uint8_t v = static_cast<uint8_t>(nFirst + i);
        table.push_back({ v, v, 3 });
    }
    return table;
}

bool Has(const std::vector<PaletteColor>& palette, PaletteColor c)
{
    for (const PaletteColor& p : palette)
        if (p == c)
            return true;
    return false;
}

}  // namespace

TEST(RealisedSystemPalette, StaticColorsStayAndTableEntriesTakeFreePlacesInOrder)
{
    const std::vector<PaletteColor> statics = StaticPalette();
    struct Case
    {
        const char* name;
        std::vector<PaletteColor> table;
        size_t nExpected;                 // colours in use afterwards
    } cases[] = {
        { "empty table", {}, 20 },
        { "static colours only collapse onto their places", statics, 20 },
        { "a colour twice takes one place", { { 1, 2, 3 }, { 1, 2, 3 } }, 21 },
        { "236 new colours fill every place", Greys(1, 236), 256 },
        { "the entries after the 236th get none", Greys(1, 250), 256 },
    };
    for (const Case& c : cases) {
        std::vector<PaletteColor> system = RealisedSystemPalette(c.table);
        EXPECT_EQ(c.nExpected, system.size()) << c.name;
        for (const PaletteColor& s : statics)
            EXPECT_TRUE(Has(system, s)) << c.name;
    }
    // In table order: the first 236 new ones are in, the later ones are not.
    std::vector<PaletteColor> system = RealisedSystemPalette(Greys(1, 250));
    EXPECT_TRUE(Has(system, { 236, 236, 3 }));
    EXPECT_FALSE(Has(system, { 237, 237, 3 }));
    // The places between the first ten and last ten static colours, in order.
    EXPECT_TRUE(system[10] == (PaletteColor{ 1, 1, 3 }));
    EXPECT_TRUE(system[245] == (PaletteColor{ 236, 236, 3 }));
}

TEST(MapTo256Colors, PictureToRealisedColorsElsewhereToStaticOnes)
{
    // Two pixels of a colour that is in the picture's palette: inside the
    // picture it stays, outside it becomes the nearest static colour. A
    // colour left without a place is drawn in the nearest that has one.
    std::vector<PaletteColor> table = Greys(1, 236);
    table.push_back({ 250, 10, 10 });                 // no place left
    std::vector<PaletteColor> system = RealisedSystemPalette(table);
    RgbPixels image;
    image.nWidth = 3;
    image.nHeight = 1;
    image.bytes = { 100, 100, 3, 250, 10, 10, 100, 100, 3 };
    MapTo256Colors(system, { 0, 0, 2, 1 }, &image);
    const std::vector<uint8_t> expected = {
        100, 100, 3,                                  // in the palette
        255, 0, 0,                                    // nearest with a place: static red
        128, 128, 0,                                  // outside: the nearest static colour, olive
    };
    EXPECT_EQ(expected, image.bytes);
}

TEST(NearestColor, LeastSquaredDistanceFirstOfEquals)
{
    const std::vector<PaletteColor> palette = { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 10, 0 }, { 200, 200, 200 } };
    struct Case { PaletteColor c; size_t nExpected; } cases[] = {
        { { 0, 0, 0 }, 0 }, { { 6, 0, 0 }, 1 }, { { 5, 5, 0 }, 0 }, { { 0, 6, 0 }, 2 }, { { 120, 120, 120 }, 3 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nExpected, NearestColor(palette, c.c)) << int(c.c.r) << "," << int(c.c.g);
}

TEST(Ppm, ReadsWhatItWritesAndRefusesOtherBytes)
{
    RgbPixels image;
    image.nWidth = 2;
    image.nHeight = 1;
    image.bytes = { 1, 2, 3, 4, 5, 6 };
    RgbPixels back;
    ASSERT_TRUE(ParsePpm(FormatPpm(image), &back));
    EXPECT_EQ(image.bytes, back.bytes);
    EXPECT_EQ(2, back.nWidth);
    // ImageMagick's header with a comment.
    std::string strMagick = "P6\n# by convert\n1 1\n255\n\x07\x08\x09";
    ASSERT_TRUE(ParsePpm(std::vector<uint8_t>(strMagick.begin(), strMagick.end()), &back));
    EXPECT_EQ((std::vector<uint8_t>{ 7, 8, 9 }), back.bytes);
    const char* bad[] = { "", "P3\n1 1\n255\n000", "P6\n2 2\n255\n123", "P6\n1 1\n65535\n123456", "P6\n0 1\n255\n" };
    for (const char* psz : bad) {
        std::string str(psz);
        EXPECT_FALSE(ParsePpm(std::vector<uint8_t>(str.begin(), str.end()), &back)) << psz;
    }
}

TEST(StageWindowsReading, OnlyAMarkAtTheTopChanges)
{
    std::string result = "unchanged";
    ASSERT_TRUE(StageWindowsReading("\xEF\xBB\xBF[Products]\r\nCount=2\r\n", &result));
    EXPECT_EQ("\xEF\xBB\xBE[Products]\r\nCount=2\r\n", result);
    for (const char* text : { "[Products]\r\n", "", "\xEF\xBB", "x\xEF\xBB\xBF[Products]\r\n" }) {
        result = "unchanged";
        EXPECT_FALSE(StageWindowsReading(text, &result)) << text;
        EXPECT_EQ("unchanged", result);
    }
}
