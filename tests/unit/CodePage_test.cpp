// The platform's conversions: UTF-8 read as MultiByteToWideChar(CP_UTF8)
// reads it, and names between a code page and UTF-8, each case as Wine
// answered it.
#include <gtest/gtest.h>
#include <string>
#include "platform/CodePage.h"

TEST(CodePage, BrokenUtf8AsThePlatformReadsIt)
{
    struct Case { std::string bytes; std::u16string wide; } cases[] = {
        { "\xFF", u"\xFFFD" },
        { "\xC3", u"\xFFFD" },
        { "\xC3" "A", u"\xFFFD" "A" },
        { "\xE2\x82", u"\xFFFD" },
        { "\xE2\x82" "A", u"\xFFFD" "A" },
        { "\xED\xA0\x80", u"\xFFFD\xFFFD" },              // an encoded surrogate
        { "\xC0\x80", u"\xFFFD\xFFFD" },                  // overlong
        { "\xE0\x80\x80", u"\xFFFD\xFFFD" },
        { "\xE0\x9F\xBF", u"\xFFFD\xFFFD" },
        { "\xF0\x90\x80\x80", u"\xD800\xDC00" },
        { "\xF0\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD" },
        { "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD" },    // above U+10FFFF
        { "\xF8\x88\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD" },
        { "\x80\x80", u"\xFFFD\xFFFD" },
        { "\xF0\x90\x80", u"\xFFFD" },
        { "\xF0\x90" "A", u"\xFFFD" },                    // runs past the end: takes the rest
        { "\xF5\x80", u"\xFFFD\xFFFD" },
        { "\xE2\x82\xAC", u"\x20AC" },
        { "\xEF\xBF\xBE", u"\xFFFE" },
        { "\xED\x9F\xBF", u"\xD7FF" },
    };
    for (const Case& c : cases) {
        std::u16string wide;
        Utf8ToWide(c.bytes.data(), c.bytes.size(), wide);
        EXPECT_EQ(c.wide, wide) << c.bytes;
    }
}

TEST(CodePage, NamesBetweenACodePageAndUtf8)
{
    // bBackOnly: only the way back holds (a best fit, or the default).
    struct Case { unsigned nCodePage; std::string ansi; std::string utf8; bool bBackOnly; } cases[] = {
        { 1252, "B\xC4" "CK.BMP", "B\xC3\x84" "CK.BMP", false },
        { 1250, "\xB9", "\xC4\x85", false },                         // a with ogonek
        { 1252, "\x80", "\xE2\x82\xAC", false },
        { 932, "\x83\x41", "\xE3\x82\xA2", false },              // katakana A
        { 932, "\x5C", "\\", false },
        { 1252, "A", "\xC4\x80", true },                           // A with macron
        { 1252, "?", "\xE6\x97\xA5", true },                         // nothing near
    };
    for (const Case& c : cases) {
        if (!c.bBackOnly) {
            EXPECT_EQ(c.utf8, AnsiToUtf8(c.ansi, c.nCodePage)) << c.nCodePage << " " << c.ansi;
        }
        EXPECT_EQ(c.ansi, Utf8ToAnsi(c.utf8, c.nCodePage)) << c.nCodePage << " " << c.utf8;
    }
    for (unsigned n : { 874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u })
        EXPECT_NE(nullptr, CCodePage::Find(n)) << n;
    EXPECT_EQ(nullptr, CCodePage::Find(437));
}
