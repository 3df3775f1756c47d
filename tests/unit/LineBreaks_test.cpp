// Line breaks in product captions, by code page.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "launcher/LineBreaks.h"
#include "tests/unit/Cp932.h"

namespace {

std::string Convert(const std::string& strIn, unsigned nCodePage, CharStepper step)
{
    char sz[kCaptionSize];
    strcpy(sz, strIn.c_str());
    ConvertLineBreaks(sz, nCodePage, step);
    return sz;
}

// A double-byte code page above 950 (Johab, 1361): lead bytes 0x84-0xD3 and
// 0xD8-0xF9, whose trail bytes include the backslash.
const char* StepJohab(const char* p)
{
    if (!*p)
        return p;
    unsigned char c = static_cast<unsigned char>(*p);
    bool bLead = (c >= 0x84 && c <= 0xD3) || (c >= 0xD8 && c <= 0xF9);
    return (bLead && p[1]) ? p + 2 : p + 1;
}

}  // namespace

TEST(ConvertLineBreaks, AboveCodePage950)
{
    struct Case { const char* in; const char* out; } cases[] = {
        { "Install\\nTools", "Install\r\nTools" },
        { "\\n", "\r\n" },
        { "a\\n\\nb", "a\r\n\r\nb" },
        { "end\\", "end\\" },             // a backslash at the end stays
        { "\\\\n", "\\\r\n" },            // the second backslash and the n pair up
        { "C:\\New\\notes", "C:\\New\r\notes" },  // only lower-case n
        { "no breaks", "no breaks" },
        { "", "" },
    };
    for (unsigned nCp : { 951u, 1250u, 1252u, 1258u }) {
        for (const Case& c : cases)
            EXPECT_EQ(c.out, Convert(c.in, nCp, StepSingleByte)) << nCp << ": " << c.in;
    }
}

TEST(ConvertLineBreaks, UpToCodePage950NothingChanges)
{
    for (unsigned nCp : { 437u, 850u, 874u, 932u, 936u, 949u, 950u })
        EXPECT_EQ("Install\\nTools", Convert("Install\\nTools", nCp, StepCp932)) << nCp;
}

TEST(ConvertLineBreaks, DoubleByteCharactersStayWhole)
{
    // 0x84 0x5C is one character whose trail byte reads as a backslash.
    EXPECT_EQ("\x84\x5Cn", Convert("\x84\x5Cn", 1361, StepJohab));
    EXPECT_EQ("\x84\x5C\r\nx", Convert("\x84\x5C\\nx", 1361, StepJohab));
    // The same bytes walked one at a time do pair up.
    EXPECT_EQ("\x84\r\n", Convert("\x84\x5Cn", 1252, StepSingleByte));
}

TEST(ConvertLineBreaks, LongestCaptionStaysInItsBuffer)
{
    // 254 characters, the most a value brings: the result only shrinks.
    std::string strIn;
    while (strIn.size() < 254)
        strIn += "\\n";
    char sz[kCaptionSize + 8];
    memset(sz, 'X', sizeof sz);
    strcpy(sz, strIn.c_str());
    ConvertLineBreaks(sz, 1252, StepSingleByte);
    std::string strOut;
    for (int i = 0; i < 127; ++i)
        strOut += "\r\n";
    EXPECT_EQ(strOut, sz);
    for (size_t i = kCaptionSize; i < sizeof sz; ++i)
        EXPECT_EQ('X', sz[i]) << i;
}
