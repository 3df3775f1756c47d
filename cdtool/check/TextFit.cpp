// Approximate text metrics (see TextFit.h).
#include "cdtool/check/TextFit.h"

// Character classes: narrow (i, l, punctuation), wide (m, w, capitals M and
// W), capitals, and the rest; widths measured once from each font and
// rounded, so a caption's estimate is within a few pixels.
static int CharWidth(unsigned char c, FitFont font)
{
    static const char kNarrow[] = "iljI.,;:!'|`()[]{}/\\ ";
    static const char kSlim[] = "frt1-\"*";
    static const char kWide[] = "mwMW@%";
    bool bNarrow = false;
    bool bSlim = false;
    bool bWide = false;
    for (const char* p = kNarrow; *p; ++p)
        bNarrow |= c == static_cast<unsigned char>(*p);
    for (const char* p = kSlim; *p; ++p)
        bSlim |= c == static_cast<unsigned char>(*p);
    for (const char* p = kWide; *p; ++p)
        bWide |= c == static_cast<unsigned char>(*p);
    bool bUpper = c >= 'A' && c <= 'Z';
    if (font == FitFont::System) {
        if (bNarrow) return 4;
        if (bSlim) return 5;
        if (bWide) return 12;
        return bUpper ? 9 : 8;
    }
    if (bNarrow) return 2;
    if (bSlim) return 4;
    if (bWide) return 9;
    return bUpper ? 7 : 6;
}

int LineHeight(FitFont font)
{
    return font == FitFont::System ? 16 : 13;
}

int TextWidth(const std::string& str, FitFont font, bool bMnemonics)
{
    int n = 0;
    for (size_t i = 0; i < str.size(); ++i) {
        if (bMnemonics && str[i] == '&') {
            if (i + 1 < str.size() && str[i + 1] == '&')
                ++i;                      // "&&" shows one "&"
            else
                continue;
        }
        n += CharWidth(static_cast<unsigned char>(str[i]), font);
    }
    return n;
}

namespace {

// Classes of the bytes that DrawText breaks between, named for what is in
// them; all bytes of no class are letters.
enum BreakClass
{
    kLetter, kDigit, kPrefix, kQuote, kOpen, kCloseParen, kClose, kInfix, kExclamation, kHyphen,
    kSolidus, kAfter, kEllipsis, kDash, kNoBreakSpace, kBefore, kUndefined, kBreakClasses
};

struct ClassBytes
{
    BreakClass cls;
    const char* pszBytes;
};
const ClassBytes kClassBytes[] = {
    { kDigit, "0123456789" },
    { kPrefix, "$%+\\\x80\x89\xa2\xa3\xa4\xa5\xb0\xb1" },
    { kQuote, "\"'\x8b\x91\x92\x93\x94\x9b\xab\xbb" },
    { kOpen, "([{\x82\x84\xa1\xbf" },
    { kCloseParen, ")]" },
    { kClose, "}" },
    { kInfix, ",.:;" },
    { kExclamation, "!?" },
    { kHyphen, "-" },
    { kSolidus, "/" },
    { kAfter, "|\x96\xad" },               // and the en dash and the soft hyphen
    { kEllipsis, "\x85" },
    { kDash, "\x97" },                     // the em dash
    { kNoBreakSpace, "\xa0" },
    { kBefore, "\xb4" },                   // the acute accent
    { kUndefined, "\x81\x8d\x8f\x90\x9d" }, // no character: they take the class before them
};

// kBreaks[a][b] is 'X' where a line may break between a byte of class a
// and one of class b, columns in the order of the classes.
const char* const kBreaks[kBreakClasses] = {
    "..X..........X.X.",                  // letter
    ".............X.X.",                  // digit
    "..X.........XX.XX",                  // prefix
    ".................",                  // quote
    ".................",                  // open
    "....X.......XX.X.",                  // close parenthesis
    "XX..X.......XX.X.",                  // close brace
    "..X.X.......XX.X.",                  // infix
    "XXX.X.......XX.X.",                  // exclamation
    "X.X.X.......XXXX.",                  // hyphen
    "X.X.X.......XX.X.",                  // solidus
    "XXX.X.......XXXX.",                  // after
    "XXX.X........X.X.",                  // ellipsis
    "XXX.X.......X..X.",                  // dash
    ".................",                  // no-break space
    ".................",                  // before
    ".................",                  // undefined: never used, it takes the class before it
};

BreakClass ClassOf(unsigned char c, unsigned nCodePage)
{
    if (c >= 0x80 && nCodePage != 1252)
        return kLetter;                      // measured for 1252's upper half only
    for (const ClassBytes& cb : kClassBytes)
        for (const char* p = cb.pszBytes; *p; ++p)
            if (c == static_cast<unsigned char>(*p))
                return cb.cls;
    return kLetter;
}

// Whether a line may break between str[i - 1] and str[i], neither a space,
// looking no further back than nStart.
bool MayBreakBefore(const std::string& str, size_t nStart, size_t i, unsigned nCodePage)
{
    // A double-byte character's second byte may be a mark's: only spaces.
    if (nCodePage == 932 || nCodePage == 936 || nCodePage == 949 || nCodePage == 950)
        return false;
    BreakClass next = ClassOf(static_cast<unsigned char>(str[i]), nCodePage);
    BreakClass prev = kLetter;
    for (size_t j = i; j > nStart && str[j - 1] != ' '; --j) {
        prev = ClassOf(static_cast<unsigned char>(str[j - 1]), nCodePage);
        if (prev != kUndefined)
            break;
        prev = kLetter;
    }
    return kBreaks[prev][next] == 'X';
}

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

}  // namespace

std::vector<std::string> WrapWords(const std::string& str, FitFont font, int nWidth, unsigned nCodePage)
{
    return WrapWords(str, [font](const std::string& s) { return TextWidth(s, font, false); }, nWidth, nCodePage);
}

std::vector<std::string> WrapWords(const std::string& str, const std::function<int(const std::string&)>& width,
                                   int nWidth, unsigned nCodePage)
{
    std::vector<std::string> lines;
    size_t nPos = 0;
    for (;;) {
        size_t nEnd = nPos;
        while (nEnd < str.size() && !IsLineEnd(str[nEnd]))
            ++nEnd;
        size_t p = nPos;
        do {
            if (width(str.substr(p, nEnd - p)) <= nWidth) {
                lines.push_back(str.substr(p, nEnd - p));
                break;
            }
            size_t nFit = p;                 // [p, nFit) is the longest start that fits
            while (nFit < nEnd && width(str.substr(p, nFit + 1 - p)) <= nWidth)
                ++nFit;
            // A break at a space needs room for the space too; one between
            // marks only for what comes before it.
            auto breaksAt = [&](size_t i) {
                if (str[i] == ' ')
                    return i < nFit;
                return str[i - 1] != ' ' && MayBreakBefore(str, p, i, nCodePage);
            };
            size_t nBreak = nFit;
            while (nBreak > p && !breaksAt(nBreak))
                --nBreak;
            size_t nNext = nBreak;
            if (nBreak == p) {
                nBreak = str.find(' ', nFit);
                if (nBreak == std::string::npos || nBreak > nEnd)
                    nBreak = nEnd;
                nNext = nBreak;
            }
            if (nNext < nEnd && str[nNext] == ' ')
                ++nNext;                     // the space at the break goes
            lines.push_back(str.substr(p, nBreak - p));
            p = nNext;
        } while (p < nEnd);
        if (nEnd == str.size())
            break;
        nPos = nEnd + (str[nEnd] == '\r' && nEnd + 1 < str.size() && str[nEnd + 1] == '\n' ? 2 : 1);
        if (nPos == str.size())
            break;                           // a last line end adds no line
    }
    return lines;
}

int DialogUnitsX(int n)
{
    return (n * 6 + 2) / 4;
}
