// The profile-file rules: what GetPrivateProfileStringA and
// GetPrivateProfileIntA answer for a file, as a table of tricky files.
#include <gtest/gtest.h>
#include <string>
#include "platform/ProfileFile.h"

namespace {

// The length is passed on its own, so texts with NUL bytes are parsed whole. Callers pass
// temporary strings and read the file after these are gone, so CProfileFile has to hold its own
// copy of what it needs.
CProfileFile Parse(const std::string& text, Utf8MarkRule rule = Utf8MarkRule::AsWindows)
{
    CProfileFile file;
    file.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), rule);
    return file;
}

// cb counts the terminator, so the default of 255 leaves room for 254 characters. The buffer is
// filled with 0x7F first, so the end of the text must come from a NUL the reader wrote, and the
// returned count is checked against it.
std::string ReadString(const CProfileFile& file, const char* pszSection, const char* pszKey, size_t cb = 255)
{
    std::string buf(cb, '\x7F');
    size_t n = file.ReadString(pszSection, pszKey, &buf[0], cb);
    EXPECT_EQ(n, strlen(buf.c_str())) << "the count is the text's length";
    return buf.c_str();
}

// text is a std::string because some cases hold NUL bytes, and a plain literal would end at the
// first of them.
struct StringCase
{
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::string value;
};

}  // namespace

TEST(ProfileFile, TextValues)
{
    // Long enough to pass the 254-character cut both with and without quotes. In the case with 254
    // y's, 255 characters follow the opening quote; 254 of them fit, all y, and one more is taken
    // off as if it were the closing quote, which leaves 253. With 300 x's nothing more is taken
    // off.
    const std::string k300(300, 'x');
    // An empty expected value stands for a missing key as well as for an empty one, since
    // ReadString gives the same text for both. The cases with NUL bytes or UTF-16 give their
    // length, as the string constructor would otherwise stop at the first NUL.
    const StringCase cases[] = {
        { "plain", "[Products]\r\nCaption=Example\r\n", "Products", "Caption", "Example" },
        { "section and key without case", "[PRODUCTS]\ncaption=Ex\n", "products", "CAPTION", "Ex" },
        { "blanks around key and value", "[P]\n  \tKey \t=  \t a b \t \n", "P", "Key", "a b" },
        { "blanks around the section line", "   [P]   \nk=v\n", "P", "k", "v" },
        { "blanks inside the brackets", "[ P ]\nk=v\n", "P", "k", "v" },
        { "asked names are trimmed", "[P]\nk=v\n", " P ", " k\t", "v" },
        { "comment line", "[P]\n; k=1\nk=2\n", "P", "k", "2" },
        { "no inline comments", "[P]\nk=v   ; note\n", "P", "k", "v   ; note" },
        { "first of duplicate keys", "[P]\nk=1\nK=2\n", "P", "k", "1" },
        { "first of duplicate sections only", "[P]\na=1\n[p]\nb=2\n", "P", "b", "" },
        { "double quotes", "[P]\nk=\"a b\"\n", "P", "k", "a b" },
        { "single quotes", "[P]\nk='a'\n", "P", "k", "a" },
        { "mismatched quotes stay", "[P]\nk=\"a'\n", "P", "k", "\"a'" },
        { "a lone quote stays", "[P]\nk=\"\n", "P", "k", "\"" },
        { "empty quotes", "[P]\nk=\"\"\n", "P", "k", "" },
        { "quotes inside stay", "[P]\nk=a \"b\" c\n", "P", "k", "a \"b\" c" },
        { "the 254-character cut", "[P]\nk=" + k300 + "\n", "P", "k", k300.substr(0, 254) },
        { "the cut of a quoted value", "[P]\nk=\"" + k300 + "\"\n", "P", "k", k300.substr(0, 254) },
        { "a quoted value of 255 loses one more", "[P]\nk=\"" + std::string(254, 'y') + "\"\n", "P", "k",
          std::string(253, 'y') },
        { "LF line ends", "[P]\na=1\nb=2\n", "P", "b", "2" },
        { "CR line ends", "[P]\ra=1\rb=2\r", "P", "b", "2" },
        { "mixed line ends", "[P]\r\na=1\rb=2\nc=3", "P", "c", "3" },
        { "no line end at the end", "[P]\nb=2", "P", "b", "2" },
        { "first = splits", "[P]\nk=a=b\n", "P", "k", "a=b" },
        { "line without =", "[P]\nk\n", "P", "k", "" },
        { "empty value", "[P]\nk=\n", "P", "k", "" },
        { "text after ] ignored", "[P] ; the products\nk=v\n", "P", "k", "v" },
        { "name to the last ]", "[a]b]\nk=v\n", "a]b", "k", "v" },
        { "no ] is no section", "[P]\n[Q\nk=v\n", "P", "k", "v" },
        { "keys before any section", "k=v\n[P]\n", "P", "k", "" },
        { "Ctrl+Z is a blank", "[P]\nk=v\x1A\n", "P", "k", "v" },
        { "a NUL ends the value", std::string("[P]\nk=ab\0cd\n", 13), "P", "k", "ab" },
        { "UTF-8 mark, Windows", "\xEF\xBB\xBF[P]\nk=v\n", "P", "k", "" },
        { "UTF-8 mark before a comment, Windows", "\xEF\xBB\xBF; c\n[P]\nk=v\n", "P", "k", "v" },
        { "UTF-16 with its mark", std::string("\xFF\xFE[\0P\0]\0\n\0k\0=\0v\0", 16), "P", "k", "v" },
        { "UTF-16 big-endian", std::string("\xFE\xFF\0[\0P\0]\0\n\0k\0=\0w", 16), "P", "k", "w" },
    };
    for (const StringCase& c : cases)
        EXPECT_EQ(c.value, ReadString(Parse(c.text), c.section, c.key)) << c.name;
}

TEST(ProfileFile, Utf8MarkAsWineSkipsTheMark)
{
    // Under the Windows rule the mark belongs to the first line, so that line does not begin with
    // a bracket and opens no section; k then stands before any section and is not found. Encoding
    // still reports the mark.
    CProfileFile windows = Parse("\xEF\xBB\xBF[P]\nk=v\n");
    CProfileFile wine = Parse("\xEF\xBB\xBF[P]\nk=v\n", Utf8MarkRule::AsWine);
    EXPECT_EQ(ProfileEncoding::Utf8Mark, windows.Encoding());
    EXPECT_EQ("", ReadString(windows, "P", "k"));
    EXPECT_EQ("v", ReadString(wine, "P", "k"));
}

TEST(ProfileFile, SmallBuffersCutAsThePlatformDoes)
{
    CProfileFile file = Parse("[P]\nk=abcdef\nq=\"abcdef\"\n");
    // Four bytes are three characters and the terminator, and one byte is the terminator alone. In
    // the quoted value the cut comes before the closing quote, so only the opening one is taken
    // off.
    EXPECT_EQ("abc", ReadString(file, "P", "k", 4));
    EXPECT_EQ("", ReadString(file, "P", "k", 1));
    EXPECT_EQ("abc", ReadString(file, "P", "q", 4)) << "a cut value keeps its opening quote off";
}

TEST(ProfileFile, IntegerValues)
{
    // The default answers only for a missing key or an empty value; text that does not begin with
    // a number gives 0. Reading stops at the first character that does not fit, so 0X1A is the 0
    // before the X. 4294967297 is 2^32 + 1 and wraps to 1, and -2 comes back as its unsigned
    // 32-bit pattern.
    struct Case { const char* value; int nDefault; uint32_t n; } cases[] = {
        { nullptr, 6, 6 },                // missing key: the default
        { "", 6, 6 },                     // empty value: the default
        { "3", 6, 3 },
        { "  3", 6, 3 },
        { "+3", 6, 3 },
        { "-2", 6, 0xFFFFFFFEu },
        { "3 products", 6, 3 },
        { "3;comment", 6, 3 },
        { "four", 6, 0 },
        { "0x1A", 6, 26 },
        { "0o17", 6, 15 },
        { "0b101", 6, 5 },
        { "0X1A", 6, 0 },                 // only a lower-case x makes hex
        { "\"7\"", 6, 7 },                // quotes come off first
        { "4294967297", 6, 1 },           // 32-bit arithmetic wraps
        { "000000000000000000000000000009", 6, 0 },   // only 29 characters are read
        { "-", 6, 0 },
    };
    for (const Case& c : cases) {
        std::string text = "[P]\n";
        // A null value leaves the Count line out altogether, while an empty one still writes
        // "Count=".
        if (c.value)
            text += std::string("Count=") + c.value + "\n";
        EXPECT_EQ(c.n, Parse(text).ReadInt("P", "Count", c.nDefault)) << (c.value ? c.value : "(missing)");
    }
}

TEST(ProfileFile, StructureForTheChecker)
{
    CProfileFile file = Parse("; top\r\n[Products]\r\nCount = 3\r\n\r\n[Demo]\rSetup=x\n");
    ASSERT_EQ(3u, file.Sections().size());     // the nameless one, Products, Demo
    const ProfileKey* pKey = file.FindKey("Products", "Count");
    ASSERT_NE(nullptr, pKey);
    EXPECT_EQ(3u, pKey->nLine);
    // Offsets count from 0 and columns from 1. In "Count = 3" the 3 is eight characters after the
    // line's start, so its column is 9; the blanks around the = are not part of the value.
    EXPECT_EQ(9u, pKey->value.nOffset - pKey->nLineStart + 1) << "the value's column";
    const ProfileKey* pSetup = file.FindKey("Demo", "Setup");
    ASSERT_NE(nullptr, pSetup);
    EXPECT_EQ(6u, pSetup->nLine);
    EXPECT_EQ(4u, file.LineEnds().nCrLf);
    EXPECT_EQ(1u, file.LineEnds().nCr);
    EXPECT_EQ(5u, file.LineEnds().nFirstCrLine);
    EXPECT_EQ(1u, file.LineEnds().nLf);
}

TEST(ProfileFile, LargeFilesReadInOnePass)
{
    // 70,000 characters in one value, and a file of 50 MB: each read once.
    std::string big = "[P]\nk=" + std::string(70000, 'v') + "\n";
    EXPECT_EQ(std::string(254, 'v'), ReadString(Parse(big), "P", "k"));
    std::string huge;
    huge.reserve(50u << 20);
    huge += "[Products]\n";
    // Each key is named after the size so far, which grows with every line, so no two are alike.
    // Count comes last, behind all of them, and its 4 differs from the default 6, so a key that
    // was not reached would show. No time is checked: slow reading only makes the test slow.
    while (huge.size() < (50u << 20))
        huge += "Key" + std::to_string(huge.size()) + "=some value\n";
    huge += "Count=4\n";
    CProfileFile file = Parse(huge);
    EXPECT_EQ(4u, file.ReadInt("Products", "Count", 6));
}

namespace {

// Turns pairs of hex digits into bytes, so "5b50" gives "[P". An odd digit at the end is dropped,
// and a pair that does not start with a hex digit makes std::stoi throw.
std::string Bytes(const char* pszHex)
{
    std::string out;
    for (const char* p = pszHex; p[0] && p[1]; p += 2)
        out += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
    return out;
}

struct CodePageCase
{
    const char* name;
    unsigned nCodePage;
    std::string text;
    const char* section;
    const char* key;
    std::string value;
};

}  // namespace

// Each as the platform answered it under Wine.
TEST(ProfileFile, ReadsAsTheSystemCodePageDoes)
{
    // 200 two-byte characters, 400 bytes in all. The 254 bytes expected of the quoted value are
    // 127 whole pairs.
    std::string strPairs;
    for (int i = 0; i < 200; ++i)
        strPairs += "\x82\xA0";
    // On 932 a lead byte takes the next byte with it, whatever that is. In "k=", 81, 0A, "q=1" the
    // line end becomes the second half of a pair that is not valid and reads as 81 45; q=1 then
    // belongs to k's value, and there is no key q. Literals such as "\x80" "A" are split so that
    // the A is not read as part of the hex escape.
    const CodePageCase cases[] = {
        { "UTF-16 to 1252 with best fit", 1252, Bytes("fffe5b0050005d000a006b003d00e900ac2000010a00"), "P", "k",
          "\xE9\x80" "A" },
        { "UTF-16 to 932 with best fit", 932, Bytes("fffe5b0050005d000a006b003d00e900ac2000010a00"), "P", "k", "e??" },
        { "a lone surrogate", 1252, Bytes("fffe5b0050005d000a006b003d0000d80a00"), "P", "k", "?" },
        { "an odd last byte is one more character", 1252, Bytes("fffe5b0050005d000a006b003d00760077"), "P", "k", "vw" },
        { "names in the converted form", 1252, Bytes("fffe5b00430061006600e9005d000a006b003d0076000a00"), "Caf\xE9",
          "k", "v" },
        { "a character outside the page is asked in its best fit", 1252,
          Bytes("fffe5b00010100005d000a006b003d0076000a00"), "A", "k", "" },
        { "UTF-8 mark under Wine's rule", 1252, Bytes("efbbbf5b505d0a6b3dc3a9e282acff0a"), "P", "k", "\xE9\x80?" },
        { "932: a lead byte takes the =", 932, Bytes("5b505d0a6b813d760a"), "P", "k", "" },
        { "932: a lead byte takes the ]", 932, Bytes("5b50815d0a6b3d760a"), "P", "k", "" },
        { "932: a lead byte takes the line end", 932, Bytes("5b505d0a6b3d810a713d310a"), "P", "k", "\x81\x45q=1" },
        { "932: ... and the next line is gone", 932, Bytes("5b505d0a6b3d810a713d310a"), "P", "q", "" },
        { "932: a lead byte at the end", 932, Bytes("5b505d0a6b3d81"), "P", "k", "\x81\x45" },
        { "932: a lead byte before a blank", 932, Bytes("5b505d0a6b3d8120"), "P", "k", "\x81\x45" },
        { "932: a lead byte takes the closing quote", 932, Bytes("5b505d0a6b3d223981220a"), "P", "k", "\"9\x81\x45" },
        { "932: an undefined pair", 932, Bytes("5b505d0a6b3dfc720a"), "P", "k", "\x81\x45" },
        { "932: an invalid pair", 932, Bytes("5b505d0a6b3d810c0a"), "P", "k", "\x81\x45" },
        { "932: trail bytes are no letters", 932, "[\x83" "a]\nk=v\n", "\x83" "A", "k", "" },
        { "932: a lone lead byte ending an asked name is dropped", 932, "[P]\nk=v\n", "P\x81", "k", "v" },
        { "932: a quoted value's cut counts characters", 932, "[P]\nk=\"" + strPairs + "\"\n", "P", "k",
          strPairs.substr(0, 254) },
    };
    for (const CodePageCase& c : cases) {
        CProfileFile file;
        file.Parse(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), Utf8MarkRule::AsWine, c.nCodePage);
        EXPECT_EQ(c.value, ReadString(file, c.section, c.key)) << c.name;
    }
}

TEST(ProfileFile, DoubleByteCutLeavesTheLastPlaceAsItWas)
{
    std::string text = "[P]\nk=a";
    for (int i = 0; i < 200; ++i)
        text += "\x82\xA0";
    CProfileFile file;
    file.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size(), Utf8MarkRule::AsWindows, 932);
    char sz[256];
    memset(sz, 0x7F, sizeof sz);
    // The value starts with one a, so 126 pairs bring it to 253 bytes. One byte is left before the
    // terminator and the next pair needs two, so sz[253] keeps what the caller had there, yet the
    // returned count of 254 includes it.
    EXPECT_EQ(254u, file.ReadString("P", "k", sz, 255));
    EXPECT_EQ(0x7F, sz[253]) << "the pair that did not fit is not begun";
    EXPECT_EQ('\0', sz[254]);
    EXPECT_EQ(text.substr(6, 253), std::string(sz, 253));
    // The default of 6 is not used, because the key is there and its value is not empty.
    EXPECT_EQ(0u, file.ReadInt("P", "k", 6)) << "no digits";
}

TEST(ProfileFile, ComparesAsLstrcmpiA)
{
    struct Case { unsigned nCodePage; const char* a; const char* b; bool bSame; } cases[] = {
        { 1252, "YE\xADS", "YES", true },         // the soft hyphen has no weight
        { 1252, "yes", "YES", true },
        { 1252, "YE-S", "YES", false },
        { 1252, "YES ", "YES", false },
        { 1250, "\xADNO", "NO", true },
        { 932, "YE\xADS", "YES", false },         // 932 has no soft hyphen: 0xAD is a katakana
        { 932, "\x82\x78\x82\x64\x82\x72", "YES", false },   // full-width letters differ
    };
    for (const Case& c : cases) {
        CProfileFile file;
        // Nothing is parsed; the call only sets the code page by which SameText compares.
        file.Parse(nullptr, 0, Utf8MarkRule::AsWindows, c.nCodePage);
        EXPECT_EQ(c.bSame, file.SameText(c.a, c.b)) << c.nCodePage << ": " << c.a;
        // pfnSameNoCase is given the two texts and no context, so the code page must already be
        // settled when ProfileSettings makes the source.
        EXPECT_EQ(c.bSame, ProfileSettings(file).pfnSameNoCase(c.a, c.b)) << c.nCodePage << ": " << c.a;
    }
}
