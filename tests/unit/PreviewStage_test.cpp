// The edited information file of preview's chooser run: an empty Bitmap=
// as the first key of the first [Products] section.
#include <gtest/gtest.h>
#include "cdtool/preview/PreviewStage.h"

TEST(EmptyTheBitmapKey, GoesFirstIntoTheFirstProductsSection)
{
    struct Case { const char* name; const char* text; const char* expected; } cases[] = {
        { "plain", "[Products]\r\nBitmap=B.BMP\r\n", "[Products]\r\nBitmap=\r\nBitmap=B.BMP\r\n" },
        { "after other sections and comments", "; c\r\n[Demo]\r\nSetup=x\r\n[Products]\r\nCount=2\r\n",
          "; c\r\n[Demo]\r\nSetup=x\r\n[Products]\r\nBitmap=\r\nCount=2\r\n" },
        { "case and blanks", "  [products]\t\nBitmap=B\n", "  [products]\t\r\nBitmap=\nBitmap=B\n" },
        { "the first of two", "[Products]\r\n[Products]\r\n", "[Products]\r\nBitmap=\r\n[Products]\r\n" },
        { "no line end after the header", "Bitmap=B\n[Products]", "Bitmap=B\n[Products]\r\nBitmap=" },
        // Wine, which shows the preview, reads the mark as no part of the line.
        { "UTF-8 byte-order mark", "\xEF\xBB\xBF[Products]\r\nBitmap=B\r\n",
          "\xEF\xBB\xBF[Products]\r\nBitmap=\r\nBitmap=B\r\n" },
        { "old Mac line ends", "[A]\rx=1\r[Products]\rCount=2\r", "[A]\rx=1\r[Products]\r\nBitmap=\rCount=2\r" },
    };
    for (const Case& c : cases) {
        std::string result;
        EXPECT_TRUE(EmptyTheBitmapKey(c.text, &result)) << c.name;
        EXPECT_EQ(c.expected, result) << c.name;
    }
}

TEST(EmptyTheBitmapKey, RefusesTextWithoutProductsHeader)
{
    const char* texts[] = { "", "Products\r\nBitmap=B\r\n", "[Product]\r\n", "x[Products]\r\n",
                            "[Products\r\nBitmap=B\r\n" };
    for (const char* text : texts) {
        std::string result = "unchanged";
        EXPECT_FALSE(EmptyTheBitmapKey(text, &result)) << text;
        EXPECT_EQ("unchanged", result) << text;
    }
}

// The Wine prefix template's folder: PORTICO_WINE_ROOT, then the XDG cache
// rules; never /.cache, and "" (a folder for the run) when nothing names one.
TEST(WineCacheFolder, FollowsTheXdgRules)
{
    struct Case { const char* root; const char* xdg; const char* home; const char* expected; } cases[] = {
        { "/r", "/x", "/h", "/r" },
        { "", "/x", "/h", "/x/portico-cd/wine" },
        { nullptr, nullptr, "/h", "/h/.cache/portico-cd/wine" },
        { nullptr, "cache", "/h", "/h/.cache/portico-cd/wine" },   // a relative one is to be ignored
        { nullptr, "", "/h", "/h/.cache/portico-cd/wine" },
        { nullptr, nullptr, "/", "" },
        { nullptr, nullptr, "//", "" },
        { nullptr, nullptr, "", "" },
        { nullptr, nullptr, "home", "" },
        { nullptr, nullptr, nullptr, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, WineCacheFolder(c.root, c.xdg, c.home))
            << (c.root ? c.root : "-") << " " << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
}

// The kit's launcher is known byte for byte and as signed; anything else,
// a signed copy of another program included, is not it.
TEST(IsKitLauncherBytes, TakesTheLauncherAndItsSignedCopyOnly)
{
    // A PE32 of 0x200 bytes: its header at 0x80, the optional header at 0x98.
    std::vector<uint8_t> kit(0x1FD, 0x90);
    kit[0] = 'M';
    kit[1] = 'Z';
    kit[0x3C] = 0x80;
    kit[0x3D] = kit[0x3E] = kit[0x3F] = 0;
    for (size_t i = 0x80; i < 0x200 - 3 && i < 0x80 + 24 + 136; ++i)
        kit[i] = 0;
    kit[0x80] = 'P';
    kit[0x81] = 'E';
    kit[0x98] = 0x0B;
    kit[0x99] = 0x01;
    auto sign = [](std::vector<uint8_t> b, size_t cbCertificate) {
        size_t nAt = (b.size() + 7) / 8 * 8;
        b.resize(nAt, 0);
        b[0x98 + 64] = 0x5A;                     // the checksum
        b[0x98 + 128] = static_cast<uint8_t>(nAt);
        b[0x98 + 129] = static_cast<uint8_t>(nAt >> 8);
        b[0x98 + 132] = static_cast<uint8_t>(cbCertificate);
        b.insert(b.end(), cbCertificate, 0x30);
        return b;
    };
    std::vector<uint8_t> patched = sign(kit, 64);
    patched[0x150] ^= 1;
    std::vector<uint8_t> appended = sign(kit, 64);
    appended.push_back(0);
    std::vector<uint8_t> other = kit;
    other[0x150] ^= 1;
    struct Case { const char* name; std::vector<uint8_t> program; bool bKit; } cases[] = {
        { "the same bytes", kit, true },
        { "signed", sign(kit, 64), true },
        { "signed, then a byte changed", patched, false },
        { "signed, then a byte appended", appended, false },
        { "another program, signed", sign(other, 64), false },
        { "another program", other, false },
        { "cut short", std::vector<uint8_t>(kit.begin(), kit.end() - 1), false },
        { "nothing", {}, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bKit, IsKitLauncherBytes(c.program, kit)) << c.name;
}
