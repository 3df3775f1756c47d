// check's line breaking of captions, on a font of 10 pixels a byte, so that
// each case shows where the break goes: the launcher's (Wine's) places,
// not only spaces.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cdtool/check/TextFit.h"

TEST(WrapWords, BreaksWhereTheLauncherDoes)
{
    struct Case
    {
        const char* pszText;
        int nWidth;
        std::vector<std::string> lines;
    };
    const Case kCases[] = {
        { "www.espresso-studio-example.invalid", 200, { "www.espresso-studio-", "example.invalid" } },
        { "Install the espresso-studio-example now", 300, { "Install the espresso-studio-", "example now" } },
        // The space at the break goes; the ones before it stay.
        { "aaaa aaaa      bbbb", 150, { "aaaa aaaa     ", "bbbb" } },
        // A line that ends at a space has room for that space too.
        { "aaa bbb ccc", 70, { "aaa", "bbb ccc" } },
        { "aaa bbb", 70, { "aaa bbb" } },
        // No place to break before the cut: on to the next space, past a hyphen.
        { "wwwwwwwwwwwwwww-abc def", 100, { "wwwwwwwwwwwwwww-abc", "def" } },
        { "wwwwwwwwwwwwwww   abc def", 100, { "wwwwwwwwwwwwwww", "  abc def" } },
        { "wwwwwwwwwwwwwww", 100, { "wwwwwwwwwwwwwww" } },
        // After a hyphen before a letter, not before a digit, nor between digits.
        { "abc-defghij", 50, { "abc-", "defghij" } },
        { "abc-1234567", 50, { "abc-1234567" } },
        { "555-1234567", 50, { "555-1234567" } },
        { "-abcdefghij", 50, { "-", "abcdefghij" } },
        // Before "$" after a letter, not after a digit; none at "." or ",".
        { "aaaa$bbbbbb", 60, { "aaaa", "$bbbbbb" } },
        { "1234$bbbbbb", 60, { "1234$bbbbbb" } },
        { "aaaa.bbbbbb", 60, { "aaaa.bbbbbb" } },
        // Both sides of an em dash; after a slash and a soft hyphen.
        { "aaaa\x97" "bbbbbb", 60, { "aaaa\x97", "bbbbbb" } },
        { "aaaa/bbbbbb", 60, { "aaaa/", "bbbbbb" } },
        { "aaaa\xad" "bbbbbb", 60, { "aaaa\xad", "bbbbbb" } },
        // Line ends: CR LF, CR and LF; a last one adds no line.
        { "ab\r\ncd\ref\ngh", 100, { "ab", "cd", "ef", "gh" } },
        { "ab\r\n\r\ncd", 100, { "ab", "", "cd" } },
        { "ab\r\n", 100, { "ab" } },
        { "", 100, { "" } },
    };
    auto width = [](const std::string& s) { return static_cast<int>(10 * s.size()); };
    for (const Case& c : kCases)
        EXPECT_EQ(c.lines, WrapWords(c.pszText, width, c.nWidth, 1252)) << c.pszText;
}

// In a double-byte code page a character's second byte may be a mark's
// ("\x83\x5c" is one katakana letter): only spaces break there, and the
// upper halves of the other code pages are letters.
TEST(WrapWords, OtherCodePages)
{
    auto width = [](const std::string& s) { return static_cast<int>(10 * s.size()); };
    const std::string strKana = "\x83\x5c\x83\x7c\x83\x5c\x83\x7c";
    EXPECT_EQ((std::vector<std::string>{ strKana + strKana }), WrapWords(strKana + strKana, width, 70, 932));
    EXPECT_EQ((std::vector<std::string>{ strKana, strKana }), WrapWords(strKana + " " + strKana, width, 90, 932));
    EXPECT_EQ((std::vector<std::string>{ "abc-", "defghij" }), WrapWords("abc-defghij", width, 50, 1250));
    EXPECT_EQ((std::vector<std::string>{ "aaaa\xa5" "bbbbbb" }), WrapWords("aaaa\xa5" "bbbbbb", width, 60, 1250));
    EXPECT_EQ((std::vector<std::string>{ "aaaa", "\xa5" "bbbbbb" }), WrapWords("aaaa\xa5" "bbbbbb", width, 60, 1252));
}
