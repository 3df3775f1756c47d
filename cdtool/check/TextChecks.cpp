// Misspellings and code pages (see TextChecks.h).
#include "cdtool/check/TextChecks.h"
#include <algorithm>
#include <stdint.h>
#include "platform/ProfileFile.h"
#include "cdtool/check/CdFolder.h"
#include "platform/CodePage.h"
#include "cdtool/shell/Findings.h"

// Edit distance with swaps of neighbours counted as one edit, over three
// rows of the table (rows: 3 * (b.size() + 1) entries).
static size_t Distance(const std::string& a, const std::string& b, size_t* rows)
{
    const size_t n = a.size();
    const size_t m = b.size();
    size_t* before = rows;                // row i - 2
    size_t* last = rows + (m + 1);        // row i - 1
    size_t* row = rows + 2 * (m + 1);     // row i
    for (size_t j = 0; j <= m; ++j)
        last[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        row[0] = i;
        for (size_t j = 1; j <= m; ++j) {
            size_t nCost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[j] = std::min({ last[j] + 1, row[j - 1] + 1, last[j - 1] + nCost });
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                row[j] = std::min(row[j], before[j - 2] + 1);
        }
        std::swap(before, last);
        std::swap(last, row);
    }
    return last[m];
}

std::string NearestName(const std::string& strName, const std::vector<std::string>& names)
{
    // Long names are no misspelling of the short ones known here.
    if (strName.empty() || strName.size() > 64)
        return std::string();
    std::string strUpper = UpperAscii(strName);
    // A name further than this is never taken, whichever is nearest; and
    // the lengths alone put a name at least their difference away.
    const size_t nLimit = std::max<size_t>(1, strUpper.size() / 3);
    const std::string* pBest = nullptr;
    size_t nBest = SIZE_MAX;
    std::vector<size_t> rows;
    for (const std::string& name : names) {
        size_t nGap = name.size() > strUpper.size() ? name.size() - strUpper.size() : strUpper.size() - name.size();
        if (nGap > nLimit || nGap >= nBest)
            continue;
        rows.resize(3 * (name.size() + 1));
        size_t n = Distance(strUpper, UpperAscii(name), rows.data());
        if (n < nBest) {
            nBest = n;
            pBest = &name;
        }
    }
    if (!pBest)
        return std::string();
    size_t nAllowed = std::max<size_t>(1, std::min(strUpper.size(), pBest->size()) / 3);
    return nBest <= nAllowed ? *pBest : std::string();
}

bool HasNonAscii(const std::string& str)
{
    for (unsigned char c : str)
        if (c > 0x7F)
            return true;
    return false;
}

bool LooksLikeUtf8(const std::string& str)
{
    bool bMulti = false;
    for (size_t i = 0; i < str.size();) {
        unsigned char c = static_cast<unsigned char>(str[i]);
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || (n == 2 && c < 0xC2) || i + n > str.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(str[i + k]) & 0xC0) != 0x80)
                return false;
        bMulti |= n > 1;
        i += n;
    }
    return bMulti;
}

// A code page a reading is given for, and its name.
struct PageName
{
    unsigned nCodePage;
    const char* pszName;
};

// The pages 1250 to 1258, whose readings of a text check gives.
static bool IsWindowsPage(unsigned nCodePage)
{
    return nCodePage >= 1250;
}

// The code pages the launcher can meet, Western European first, the most
// common reading leading; bWindowsOnly: 1250 to 1258 only.
static std::vector<PageName> Pages(bool bWindowsOnly)
{
    std::vector<PageName> pages = { { 1252, CCodePage::Find(1252)->Name() } };
    for (size_t i = 0; const CCodePage* pPage = CCodePage::At(i); ++i)
        if (pPage->Number() != 1252 && (!bWindowsOnly || IsWindowsPage(pPage->Number())))
            pages.push_back({ pPage->Number(), pPage->Name() });
    return pages;
}

static std::vector<PageName> SingleBytePages()
{
    return Pages(true);
}

static std::vector<PageName> AllPages()
{
    return Pages(false);
}

// The readings grouped: each reading with the code pages that give it.
static std::vector<std::pair<std::string, std::string>> ReadingGroups(const std::string& str,
                                                                      const std::vector<PageName>& pages)
{
    std::vector<std::pair<std::string, std::string>> groups;   // reading, code pages
    for (const PageName& page : pages) {
        std::string strReading = AnsiToUtf8(str, page.nCodePage);
        std::string strPage = std::to_string(page.nCodePage) + " (" + page.pszName + ")";
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const std::pair<std::string, std::string>& g) { return g.first == strReading; });
        if (it == groups.end())
            groups.emplace_back(strReading, strPage);
        else
            it->second += ", " + strPage;
    }
    return groups;
}

std::string CodePageLabel(unsigned nCodePage)
{
    for (const PageName& page : AllPages())
        if (page.nCodePage == nCodePage)
            return std::to_string(nCodePage) + " (" + page.pszName + ")";
    return std::to_string(nCodePage);
}

std::vector<std::string> ReadingsByCodePage(const std::string& str)
{
    std::vector<std::string> readings;
    for (const auto& g : ReadingGroups(str, SingleBytePages()))
        readings.push_back(g.second + " \"" + g.first + "\"");
    return readings;
}

std::vector<std::string> ReadingsOtherThan(const std::string& str, unsigned nCodePage)
{
    std::string strOwn = AnsiToUtf8(str, nCodePage);
    std::vector<std::string> readings;
    for (const auto& g : ReadingGroups(str, AllPages()))
        if (g.first != strOwn)
            readings.push_back(g.second + " \"" + g.first + "\"");
    return readings;
}

// Whether the code page defines the unit of n bytes at p (a byte, or a lead
// byte and its trail); pPage null: a page the launcher does not know.
static bool IsDefinedUnit(const CCodePage* pPage, const char* p, size_t n)
{
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x80)
        return true;
    if (!pPage || (n == 1 && pPage->IsLeadByte(c)))
        return false;
    std::u16string wide;
    pPage->ToWide(p, n, wide);
    char16_t w = wide[0];
    // Undefined units come out as C1 controls, private-use characters or
    // the page's default character, which does not convert back.
    char back[2];
    return !(w >= 0x80 && w <= 0x9F) && !(w >= 0xE000 && w <= 0xF8FF) && pPage->CharBytes(w, back) == n &&
           std::equal(back, back + n, p);
}

size_t UndefinedAt(const std::string& str, unsigned nCodePage, size_t* pcb)
{
    const CCodePage* pPage = CCodePage::Find(nCodePage);
    for (size_t i = 0; i < str.size();) {
        size_t n = pPage ? pPage->UnitLength(str.data() + i, str.size() - i) : 1;
        if (!IsDefinedUnit(pPage, str.data() + i, n)) {
            *pcb = n;
            return i;
        }
        i += n;
    }
    return std::string::npos;
}

std::string QuoteIn(const std::string& strAnsi, unsigned nCodePage)
{
    const CCodePage* pPage = CCodePage::Find(nCodePage);
    std::string out = "\"";
    size_t nCharacters = 0;
    for (size_t i = 0; i < strAnsi.size();) {
        if (nCharacters++ == 60) {
            out += "...";
            break;
        }
        size_t n = pPage ? pPage->UnitLength(strAnsi.data() + i, strAnsi.size() - i) : 1;
        n = n ? std::min(n, strAnsi.size() - i) : 1;
        std::string strUnit = strAnsi.substr(i, n);
        i += n;
        if (static_cast<unsigned char>(strUnit[0]) > 0x7F && IsDefinedUnit(pPage, strUnit.data(), n))
            out += AnsiToUtf8(strUnit, nCodePage);
        else
            out += Escape(strUnit);       // ASCII as Quote writes it, undefined bytes as \xNN
    }
    return out + "\"";
}

bool IsDefinedIn(const std::string& str, unsigned nCodePage)
{
    size_t cb;
    return CCodePage::Find(nCodePage) && UndefinedAt(str, nCodePage, &cb) == std::string::npos;
}

// The code points of a UTF-8 text; a broken sequence counts as U+FFFD.
static std::vector<uint32_t> CodePoints(const std::string& str)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < str.size();) {
        unsigned char c = static_cast<unsigned char>(str[i]);
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        if (i + n > str.size())
            n = 1;
        uint32_t u = n == 1 ? (c < 0x80 ? c : 0xFFFD) : (c & (0x7F >> n));
        for (size_t k = 1; k < n; ++k)
            u = (u << 6) | (static_cast<unsigned char>(str[i + k]) & 0x3F);
        out.push_back(u);
        i += n;
    }
    return out;
}

// The characters of bytes 0x80 to 0xFF of a single-byte page; a byte the
// platform gives as a C1 control or a private-use character is one the page
// leaves undefined, and gives 0.
static std::u16string DefinedUpperHalf(const CCodePage& page)
{
    std::u16string upper;
    for (unsigned b = 0x80; b < 0x100; ++b) {
        char c = static_cast<char>(b);
        std::u16string one;
        page.ToWide(&c, 1, one);
        char16_t u = one.empty() ? 0 : one[0];
        upper += (u >= 0x80 && u <= 0x9F) || (u >= 0xE000 && u <= 0xF8FF) ? char16_t(0) : u;
    }
    return upper;
}

std::string CodePagesWithAll(const std::string& strUtf8)
{
    std::vector<uint32_t> points = CodePoints(strUtf8);
    std::string str;
    for (size_t i = 0; const CCodePage* pPage = CCodePage::At(i); ++i) {
        if (!IsWindowsPage(pPage->Number()))
            continue;
        std::u16string upper = DefinedUpperHalf(*pPage);
        bool bAll = true;
        for (uint32_t u : points) {
            if (u < 0x80)
                continue;
            bAll = u <= 0xFFFF && upper.find(static_cast<char16_t>(u)) != std::u16string::npos;
            if (!bAll)
                break;
        }
        if (bAll)
            str += (str.empty() ? "" : ", ") + std::to_string(pPage->Number());
    }
    return str;
}
