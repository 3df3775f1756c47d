// Approximate text metrics (see TextFit.h).
#include "cdtool/TextFit.h"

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

std::vector<std::string> WrapWords(const std::string& str, FitFont font, int nWidth)
{
    std::vector<std::string> lines;
    std::string strLine;
    std::string strWord;
    bool bLineHasWord = false;
    auto place = [&]() {
        if (strWord.empty())
            return;
        std::string strTry = bLineHasWord ? strLine + " " + strWord : strWord;
        if (bLineHasWord && TextWidth(strTry, font, false) > nWidth) {
            lines.push_back(strLine);
            strLine = strWord;
        } else {
            strLine = strTry;
        }
        bLineHasWord = true;
        strWord.clear();
    };
    for (size_t i = 0; i <= str.size(); ++i) {
        char c = i < str.size() ? str[i] : '\0';
        if (c == '\r' && i + 1 < str.size() && str[i + 1] == '\n') {
            place();
            lines.push_back(strLine);
            strLine.clear();
            bLineHasWord = false;
            ++i;
        } else if (c == ' ' || c == '\0') {
            place();
        } else {
            strWord += c;
        }
    }
    if (bLineHasWord || lines.empty())
        lines.push_back(strLine);
    return lines;
}

int DialogUnitsX(int n)
{
    return (n * 6 + 2) / 4;
}
