// check's "did you mean": the nearest known name to a misspelt one, first of
// equals, and none when the nearest is too far for its length; and which
// bytes a code page leaves undefined.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cdtool/check/TextChecks.h"

TEST(NearestName, FirstNearestWithinALetterOrTwo)
{
    const std::vector<std::string> kNames = { "Count", "Bitmap", "Product1", "Product2", "r", "g", "b", "Button",
                                              "Button2" };
    struct Case
    {
        std::string strName;
        const char* pszNearest;
    };
    const Case kCases[] = {
        { "count", "Count" },             // case alone
        { "Bitmpa", "Bitmap" },           // two letters swapped
        { "Coutn", "Count" },
        { "Butto", "Button" },            // nearer than Button2
        { "Buttons", "Button" },          // as near as Button2: the first
        { "Product3", "Product1" },
        { "PRODUCT12", "Product1" },
        { "x", "r" },                     // a one-letter name: one off is near enough
        { "Btn", "" },                    // too far for three letters
        { "bbb", "" },
        { "Zebra", "" },
        { "Bitmapfile", "" },             // the lengths alone are too far apart
        { "Count" + std::string(60, 'x'), "" },
        { "", "" },
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.pszNearest, NearestName(c.strName, kNames)) << c.strName;
    EXPECT_EQ("", NearestName("Count", {}));
}

TEST(UndefinedAt, FirstUnitTheCodePageDoesNotDefine)
{
    const size_t npos = std::string::npos;
    struct Case
    {
        unsigned nCodePage;
        std::string strText;
        size_t nAt;   // npos: every unit defined
        size_t cb;
    };
    const Case kCases[] = {
        { 932, "\x83\x66\x83\x82 \x82\xA2", npos, 0 },   // kana pairs
        { 932, "\x82\xA2\x85\x40", 2, 2 },               // a pair the page leaves empty
        { 932, "\x82\xA2\x83\x20", 2, 2 },               // a lead byte before a space
        { 932, "ab\x82", 2, 1 },                         // a lead byte at the end
        { 932, "\xB1", npos, 0 },                        // half-width katakana: one byte
        { 932, "\xA0", 0, 1 },
        { 932, "\xF0\x40", 0, 2 },                       // user-defined: private use
        { 936, "\xC4\xE3\xBA\xC3", npos, 0 },
        { 936, "\xFF", 0, 1 },
        { 949, "\xC7\xD1", npos, 0 },
        { 950, "\xA4\xA4", npos, 0 },
        { 950, "\x83\x66", 0, 2 },                       // user-defined in 950
        { 874, "\xA1\x81", 1, 1 },
        { 1252, "Caf\xE9", npos, 0 },
        { 1252, "\x81", 0, 1 },
        { 1253, "x\xAA", 1, 1 },
        { 437, "\xE9", 0, 1 },                           // a code page the launcher does not know
        { 437, "plain", npos, 0 },
    };
    for (const Case& c : kCases) {
        size_t cb = 0;
        size_t nAt = UndefinedAt(c.strText, c.nCodePage, &cb);
        EXPECT_EQ(c.nAt, nAt) << c.nCodePage << " " << c.strText;
        if (nAt != npos) {
            EXPECT_EQ(c.cb, cb) << c.nCodePage << " " << c.strText;
        }
        EXPECT_EQ(nAt == npos && c.nCodePage != 437, IsDefinedIn(c.strText, c.nCodePage)) << c.nCodePage;
    }
}

TEST(QuoteIn, CharactersAsReadOnTheCodePageAndTheRestEscaped)
{
    struct Case
    {
        unsigned nCodePage;
        std::string strText;
        const char* pszQuoted;
    };
    const Case kCases[] = {
        { 1252, "Caf\xE9", "\"Caf\xC3\xA9\"" },
        { 1252, "a\x81z", "\"a\\x81z\"" },                             // undefined in 1252
        { 932, "\x83\x66\x83\x82", "\"\xE3\x83\x87\xE3\x83\xA2\"" },   // デモ
        { 932, "\x83\x5Cn", "\"\xE3\x82\xBDn\"" },                     // a trail byte 0x5C is no backslash
        { 932, "x\x85\x40", "\"x\\x85@\"" },                           // a pair the page leaves empty
        { 932, "Setup\x81\n", "\"Setup\\x81\\n\"" },                   // a lead byte takes the line end
        { 932, "ab\x82", "\"ab\\x82\"" },                              // a lead byte at the end
        { 1251, "\"\xC4\xE0\"\r\n", "\"\\\"\xD0\x94\xD0\xB0\\\"\\r\\n\"" },
        { 437, "\xE9", "\"\\xE9\"" },                                  // a code page the launcher does not know
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.pszQuoted, QuoteIn(c.strText, c.nCodePage)) << c.nCodePage << " " << c.strText;
    EXPECT_EQ("\"" + std::string(60, 'x') + "...\"", QuoteIn(std::string(70, 'x'), 1252));
    // 70 full-width letters (0x82 0x82): 60 of them, 3 bytes each in UTF-8.
    EXPECT_EQ(2u + 60 * 3 + 3, QuoteIn(std::string(140, '\x82'), 932).size());
}
