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
