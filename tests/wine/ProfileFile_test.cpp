// The plain profile reader against the platform's own: each tricky file is
// read through GetPrivateProfileStringA and GetPrivateProfileIntA and
// through CProfileFile, and every answer must be the same. The one known
// difference of Wine from Windows, the UTF-8 byte-order mark, is compared
// with the reader's Wine rule, and its Windows rule is checked to differ.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/ProfileFile.h"
#include "tests/TempFiles.h"

namespace {

// Both members point at string literals, which outlive the vectors that are copied and returned.
// Names end at their first zero byte, so a query can't ask for a name with NUL inside it.
struct Query
{
    const char* section;
    const char* key;
};

struct TrickyFile
{
    const char* name;
    // A string object rather than a plain pointer, because file content may hold zero bytes: in
    // the UTF-16 cases every second byte after the mark is zero.
    std::string bytes;
    std::vector<Query> queries;
};

// Widens by pairing each byte with a zero high byte behind the mark for the byte order: 'P' (0x50)
// becomes 50 00, or 00 50 when big-endian. This is right for ASCII input; a byte from 0x80 up
// would need a real code page conversion.
std::string Utf16(const std::string& ascii, bool bBigEndian)
{
    std::string out = bBigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        if (bBigEndian)
            out += '\0';
        out += c;
        if (!bBigEndian)
            out += '\0';
    }
    return out;
}

// Builds the cases by value; a case's position in the list becomes the number in its file name.
std::vector<TrickyFile> TrickyFiles()
{
    // The long values sit around the 255-byte buffer. 300 characters must be cut. 254 between
    // quotes just fit with the terminator once the quotes are gone, though the raw value is 256
    // bytes. 253 between quotes make exactly 255 raw bytes.
    const std::string k300(300, 'x');
    // The second query repeats the first in the other letter case. Where a file has no such key or
    // section, the query tests that both readers fall back to the default.
    const std::vector<Query> pk = { { "P", "k" }, { "p", "K" }, { "P", "q" }, { "Q", "k" } };
    // Some literals are split after a hex escape, since "\x0B2" in one piece would be read as a
    // single escape. The NUL case gives its length, as a string built from the bare literal would
    // stop at the zero byte. Among the integers, 4294967297 is 2^32 + 1, which no 32-bit result
    // can hold.
    return {
        { "plain", "[P]\r\nk=v\r\nq=7\r\n[Q]\r\nk=w\r\n", pk },
        { "case and blanks", "  [p]  \r\n \t K \t=\t  a b \t\r\nQ = 3 \r\n", pk },
        { "blanks in brackets", "[ P ]\nk=v\n[P ]\nk=w\n[Q]\nk=1\n", { { "P", "k" }, { " P ", "k" }, { "Q", "k" } } },
        { "comments", "; [P]\n[P]\n;k=1\n  ; q=2\nk=3\n# q=4\n", { { "P", "k" }, { "P", "q" }, { "P", ";k" }, { "P", "# q" } } },
        { "inline comment kept", "[P]\nk=Example CD      ; window title\nq=3   ; number\n", pk },
        { "duplicates", "[P]\nk=1\nK=2\n[Q]\nk=3\n[p]\nk=4\nq=5\n", pk },
        { "quotes", "[P]\nk=\"a b\"\nq='c'\n[Q]\nk=\"d'\nx=\"\"\ny=\"\nz=\" 8 \"\n",
          { { "P", "k" }, { "P", "q" }, { "Q", "k" }, { "Q", "x" }, { "Q", "y" }, { "Q", "z" } } },
        { "long value", "[P]\nk=" + k300 + "\nq=\"" + std::string(254, 'y') + "\"\n[Q]\nk=\"" + std::string(253, 'z') + "\"\n", pk },
        { "integers", "[P]\nk=3 products\nq=-2\n[Q]\nk=0x1A\na=+4\nb=four\nc= 12\nd=0X1A\ne=0o17\nf=0b101\ng=4294967297\nh=\"7\"\n"
                      "i=000000000000000000000000000009\nj=-\nl=\n",
          { { "P", "k" }, { "P", "q" }, { "Q", "k" }, { "Q", "a" }, { "Q", "b" }, { "Q", "c" }, { "Q", "d" }, { "Q", "e" },
            { "Q", "f" }, { "Q", "g" }, { "Q", "h" }, { "Q", "i" }, { "Q", "j" }, { "Q", "l" }, { "Q", "missing" } } },
        { "LF line ends", "[P]\nk=1\nq=2\n[Q]\nk=3", pk },
        { "CR line ends", "[P]\rk=1\rq=2\r[Q]\rk=3\r", pk },
        { "mixed line ends", "[P]\r\nk=1\rq=2\n[Q]\r\rk=3\n\r", pk },
        { "CR before LF-only lines", "[P]\rk=1\nq=2\n", pk },
        { "section line extras", "[P] ; products\nk=1\n[Q]x]\nk=2\n[R\nq=3\n",
          { { "P", "k" }, { "P", "q" }, { "Q]x", "k" }, { "Q", "k" }, { "[R", "q" } } },
        { "no equals", "[P]\nk\nq=\n=5\n", { { "P", "k" }, { "P", "q" }, { "P", "" } } },
        { "keys before any section", "k=0\n[P]\nq=1\n", { { "P", "k" }, { "P", "q" }, { "", "k" } } },
        { "first equals splits", "[P]\nk=a=b\nq = = c\n", pk },
        { "control-Z and form feed", "[P]\nk=v\x1A\n\x0Cq=\x0B" "2\x0C\n", pk },
        { "NUL in a value", std::string("[P]\nk=ab\0cd\nq=1\n", 17), pk },
        { "non-breaking spaces", "[P]\n\xA0k\xA0=\xA0v\xA0\nq=\xA0" "5\n", { { "P", "k" }, { "P", "\xA0k" }, { "P", "q" } } },
        { "non-ASCII names and values", "[Caf\xE9]\nk=Cr\xE8me\n[P]\nq=\xC9t\xE9\n",
          { { "Caf\xE9", "k" }, { "CAF\xC9", "k" }, { "P", "q" } } },
        { "UTF-16 with a mark", Utf16("[P]\r\nk=v\r\nq=42\r\n", false), pk },
        { "UTF-16 big-endian", Utf16("[P]\nk=w\nq=43\n", true), pk },
        { "empty file", "", pk },
        { "only blanks", " \r\n\t\r\n", pk },
    };
}

// A file name per case: the platform keeps the last profile it read.
std::string CasePath(size_t i)
{
    return TempPath(("portico-profile-" + std::to_string(i) + ".ini").c_str());
}

// Holds no expected values: the platform's answer at run time is the standard for each query. It
// has to return void because ASSERT_TRUE leaves by a plain return, so a file that can't be written
// also ends the cases after it.
void ExpectSameAnswers(const std::vector<TrickyFile>& files)
{
    for (size_t i = 0; i < files.size(); ++i) {
        const TrickyFile& f = files[i];
        std::string strPath = CasePath(i);
        ASSERT_TRUE(WriteFileBytes(strPath, f.bytes)) << f.name;
        CProfileFile ours;
        // The platform's A calls work in the process's ANSI code page, so the reader is given the
        // same one; with another page, bytes above 0x7F could compare or pair up differently.
        ours.Parse(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size(), Utf8MarkRule::AsWine, GetACP());
        for (const Query& q : f.queries) {
            char szTheirs[256];
            // The fill makes the byte after the text meaningful: a terminator that was not written
            // shows up as 0x7F instead of whatever was on the stack.
            memset(szTheirs, 0x7F, sizeof szTheirs);
            DWORD nTheirs = GetPrivateProfileStringA(q.section, q.key, "", szTheirs, 255, strPath.c_str());
            char szOurs[256];
            memset(szOurs, 0x7F, sizeof szOurs);
            size_t nOurs = ours.ReadString(q.section, q.key, szOurs, 255);
            // Compares one byte past the count, so the terminator is checked too: for "v" the
            // count is 1 and the two bytes are 'v' and NUL. The count is at most 254, which keeps
            // this inside the 256-byte arrays.
            EXPECT_EQ(std::string(szTheirs, nTheirs + 1), std::string(szOurs, nOurs + 1))
                << f.name << ": [" << q.section << "] " << q.key;
            EXPECT_EQ(nTheirs, nOurs) << f.name << ": [" << q.section << "] " << q.key;
            // Two defaults tell a parsed number from a fallback: a stored 6 would look like a
            // missing key if 6 were the only default. The -1 comes back from the UINT call as
            // 4294967295.
            for (int nDefault : { 6, -1 }) {
                UINT nIntTheirs = GetPrivateProfileIntA(q.section, q.key, nDefault, strPath.c_str());
                EXPECT_EQ(nIntTheirs, ours.ReadInt(q.section, q.key, nDefault))
                    << f.name << ": [" << q.section << "] " << q.key << " as an integer";
            }
        }
        // Deleted only after the last query, because the platform calls take the path anew each
        // time.
        DeleteFileA(strPath.c_str());
    }
}

// Appends n double-byte characters of code page 932, lead 0x82 and trail 0xA0. The prefix decides
// where a cut falls. With 254 bytes of room, a value of pairs alone fits 127 whole pairs, but
// after a single 'a' 126 pairs reach byte 253 and the next pair would be split.
std::string Pairs(size_t n, const std::string& strBefore)
{
    std::string s = strBefore;
    for (size_t i = 0; i < n; ++i)
        s += "\x82\xA0";
    return s;
}

}  // namespace

TEST(ProfileDifferential, SameAnswersAsThePlatform)
{
    ExpectSameAnswers(TrickyFiles());
}

// Lead bytes before each byte the reader looks for, pairs the page does not
// define, trail bytes that look like letters, and cuts inside pairs.
TEST(ProfileDifferentialCp932, SameAnswersAsThePlatform)
{
    // "\x83" and "A" are separate literals because A is a hex digit. In the case with sections 83
    // 61 and 83 41, folding letters byte by byte would match the first section and answer v, where
    // the exact name belongs to the second, which holds w.
    const std::vector<Query> pkq = { { "P", "k" }, { "P", "q" }, { "P\x81", "k" }, { "\x83" "A", "k" } };
    ExpectSameAnswers({
        { "lead before =", "[P]\nk\x81=v\nq=1\n", pkq },
        { "lead before ]", "[P\x81]\nk=v\n[P]\nq=2\n", pkq },
        { "lead before LF", "[P]\nk=\x81\nq=1\n", pkq },
        { "lead before CR LF", "[P]\r\nk=\x81\r\nq=1\r\n", pkq },
        { "lead before CR", "[P]\rk=\x81\rq=1\r", pkq },
        { "lead before a blank", "[P]\nk=ab\x81 \nq=1\n", pkq },
        { "lead at the end", "[P]\nk=\x81", pkq },
        { "lead before the closing quote", "[P]\nk=\"9\x81\"\nq='8\x81'\n", pkq },
        { "lead before NUL", std::string("[P]\nk=a\x81\0b\nq=1\n", 17), pkq },
        { "undefined and invalid pairs", "[P]\nk=\xFC\x72\x81\x0C\xA0z\nq=\x85\x40\n", pkq },
        { "trail bytes are no letters", "[\x83" "a]\nk=v\n[\x83" "A]\nk=w\n", pkq },
        { "cut inside a pair", "[P]\n" + Pairs(200, "k=a") + "\n" + Pairs(200, "q=") + "\n", pkq },
        { "quoted pairs", "[P]\n" + Pairs(200, "k=\"") + "\"\n" + Pairs(126, "q=\"a") + "\"\n", pkq },
        { "numbers after pairs", "[P]\nk=\x82\x4F" "5\nq=\x81\x40" "7\n", pkq },
    });
}

// Wine skips a UTF-8 mark; Windows reads it as three ANSI characters of the
// first line, which then is no section header. The checker follows Windows.
TEST(ProfileDifferential, Utf8MarkIsWhereWineAndWindowsDiffer)
{
    std::string bytes = "\xEF\xBB\xBF[Products]\r\nCount=3\r\n";
    std::string strPath = TempPath("portico-profile-mark.ini");
    // Without this stop, a file that was not written would give the default 6, the same number as
    // a reader that lost the section.
    ASSERT_TRUE(WriteFileBytes(strPath, bytes));
    // The default 6 differs from the stored 3, so the number alone tells whether the section was
    // found.
    UINT nWine = GetPrivateProfileIntA("Products", "Count", 6, strPath.c_str());
    DeleteFileA(strPath.c_str());

    CProfileFile asWine;
    // The two readers get the same bytes and differ only in the rule, so different answers below
    // can come only from how the mark is treated.
    asWine.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Utf8MarkRule::AsWine);
    CProfileFile asWindows;
    asWindows.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), Utf8MarkRule::AsWindows);
    EXPECT_EQ(3u, nWine) << "Wine reads past the mark";
    EXPECT_EQ(nWine, asWine.ReadInt("Products", "Count", 6));
    EXPECT_EQ(6u, asWindows.ReadInt("Products", "Count", 6)) << "on Windows [Products] is lost";
}
