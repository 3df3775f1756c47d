// The platform's code-page conversions and comparison over its own tables.
#include "platform/CodePage.h"
#include <string.h>
#include <algorithm>
#include <array>
#include <utility>
#include "platform/CodePageData.h"
#include "platform/Utf8.h"

namespace {

// Undoes the generator's run coding (see CodePageData.h).
std::vector<char16_t> Unrun(const uint16_t* p, size_t n)
{
    std::vector<char16_t> out;
    size_t i = 0;
    while (i < n) {
        unsigned nHead = p[i++];
        unsigned nCount = nHead & 0x3FFF;
        if ((nHead & 0xC000) == 0) {
            out.insert(out.end(), p + i, p + i + nCount);
            i += nCount;
        } else {
            unsigned nStep = (nHead & 0x4000) ? 1 : 0;
            for (unsigned k = 0; k < nCount; ++k)
                out.push_back(static_cast<char16_t>(p[i] + k * nStep));
            ++i;
        }
    }
    return out;
}

}  // namespace

CCodePage::CCodePage(const void* pData)
{
    const CodePageData& data = *static_cast<const CodePageData*>(pData);
    m_nCodePage = data.nCodePage;
    m_pszName = data.pszName;
    m_wDefault = data.nWideDefault;
    m_nDefault = data.nDefault;
    for (size_t r = 0; r + 1 < sizeof data.aLeadRanges && data.aLeadRanges[r]; r += 2)
        for (unsigned b = data.aLeadRanges[r]; b <= data.aLeadRanges[r + 1]; ++b)
            m_abLead[b] = m_bDoubleByte = true;
    m_toWide = Unrun(data.pToWide, data.nToWide);
    uint16_t nBlock = 1;
    for (unsigned b = 0; b < 256; ++b)
        if (m_abLead[b])
            m_aLeadIndex[b] = nBlock++;

    // The way back: the first unit that gives each character, then the
    // platform's own choices where they differ.
    m_fromWide.assign(0x10000, 0);
    std::vector<bool> set(0x10000);
    set[0] = true;
    for (unsigned b = 0; b < 256; ++b) {
        char16_t w = m_toWide[b];
        if (!m_abLead[b] && !set[w]) {
            m_fromWide[w] = static_cast<uint16_t>(b);
            set[w] = true;
        }
    }
    for (unsigned b = 0; b < 256; ++b) {
        if (!m_abLead[b])
            continue;
        size_t nBase = 256u * m_aLeadIndex[b];
        for (unsigned t = 1; t < 256; ++t) {
            char16_t w = m_toWide[nBase + t];
            if (!set[w]) {
                m_fromWide[w] = static_cast<uint16_t>(b * 256 + t);
                set[w] = true;
            }
        }
    }
    for (unsigned w = 1; w < 0x10000; ++w)
        if (!set[w])
            m_fromWide[w] = m_nDefault;
    for (size_t i = 0; i < data.nBestFit; ++i)
        m_fromWide[data.pBestFit[2 * i]] = data.pBestFit[2 * i + 1];

    m_pIgnored = data.pIgnored;
    m_nIgnored = data.nIgnored;
    m_pAsAscii = data.pAsAscii;
    m_nAsAscii = data.nAsAscii;
}

namespace {

// Each page is built on its first use only, once, and read-only after.
template <size_t nIndex>
const CCodePage* PageAt()
{
    static const CCodePage page = CCodePage::Make(&kCodePageData[nIndex]);
    return &page;
}

template <size_t... nIndex>
constexpr std::array<const CCodePage* (*)(), sizeof...(nIndex)> PageMakers(std::index_sequence<nIndex...>)
{
    return { PageAt<nIndex>... };
}

}  // namespace

CCodePage CCodePage::Make(const void* pData)
{
    return CCodePage(pData);
}

const CCodePage* CCodePage::At(size_t nIndex)
{
    const size_t kPages = sizeof kCodePageData / sizeof kCodePageData[0];
    static constexpr auto kMakers = PageMakers(std::make_index_sequence<kPages>());
    return nIndex < kPages ? kMakers[nIndex]() : nullptr;
}

const CCodePage* CCodePage::Find(unsigned nCodePage)
{
    for (size_t i = 0; i < sizeof kCodePageData / sizeof kCodePageData[0]; ++i)
        if (kCodePageData[i].nCodePage == nCodePage)
            return At(i);
    return nullptr;
}

size_t CCodePage::UnitLength(const char* p, size_t cb) const
{
    return (cb >= 2 && m_abLead[static_cast<unsigned char>(p[0])] && p[1] != '\0') ? 2 : 1;
}

void CCodePage::ToWide(const char* p, size_t cb, std::u16string& out) const
{
    out.reserve(out.size() + cb);
    size_t i = 0;
    while (i < cb) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        if (UnitLength(p + i, cb - i) == 2) {
            out += m_toWide[256u * m_aLeadIndex[c] + static_cast<unsigned char>(p[i + 1])];
            i += 2;
        } else {
            out += m_toWide[c];
            ++i;
        }
    }
}

std::u16string CCodePage::NameToWide(const char* psz) const
{
    size_t cb = strlen(psz);
    if (cb && m_abLead[static_cast<unsigned char>(psz[cb - 1])]) {
        // Only a lead byte that no other lead byte takes stands alone.
        size_t i = 0;
        while (i + 1 < cb)
            i += UnitLength(psz + i, cb - i);
        if (i == cb - 1)
            --cb;
    }
    std::u16string out;
    ToWide(psz, cb, out);
    return out;
}

size_t CCodePage::CharBytes(char16_t c, char* pOut) const
{
    uint16_t nCode = m_fromWide[c];
    if (nCode > 0xFF) {
        pOut[0] = static_cast<char>(nCode >> 8);
        pOut[1] = static_cast<char>(nCode & 0xFF);
        return 2;
    }
    pOut[0] = static_cast<char>(nCode);
    return 1;
}

void CCodePage::FromWide(const char16_t* p, size_t n, std::string& out) const
{
    out.reserve(out.size() + n);
    char sz[2];
    for (size_t i = 0; i < n; ++i)
        out.append(sz, CharBytes(p[i], sz));
}

std::u16string CCodePage::CompareForm(const char* psz) const
{
    std::u16string wide;
    ToWide(psz, strlen(psz), wide);
    std::u16string out;
    for (char16_t c : wide) {
        if (std::find(m_pIgnored, m_pIgnored + m_nIgnored, c) != m_pIgnored + m_nIgnored)
            continue;
        for (size_t i = 0; i < m_nAsAscii; ++i)
            if (m_pAsAscii[2 * i] == c)
                c = m_pAsAscii[2 * i + 1];
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        out += c;
    }
    return out;
}

bool CCodePage::SameText(const char* psz1, const char* psz2) const
{
    return CompareForm(psz1) == CompareForm(psz2);
}

static const CCodePage& PageOr1252(unsigned nCodePage)
{
    const CCodePage* pPage = CCodePage::Find(nCodePage);
    return pPage ? *pPage : *CCodePage::Find(1252);
}

std::string AnsiToUtf8(const std::string& strAnsi, unsigned nCodePage)
{
    std::u16string wide;
    PageOr1252(nCodePage).ToWide(strAnsi.data(), strAnsi.size(), wide);
    return WideToUtf8(wide.data(), wide.size());
}

std::string Utf8ToAnsi(const std::string& strUtf8, unsigned nCodePage)
{
    std::u16string wide;
    Utf8ToWide(strUtf8.data(), strUtf8.size(), wide);
    std::string out;
    PageOr1252(nCodePage).FromWide(wide.data(), wide.size(), out);
    return out;
}

namespace {

template <unsigned N>
const char* StepInPage(const char* p)
{
    static const CCodePage* s_pPage = CCodePage::Find(N);
    if (!*p)
        return p;
    return s_pPage->IsLeadByte(static_cast<unsigned char>(*p)) && p[1] ? p + 2 : p + 1;
}

}  // namespace

CharStepper CodePageStepper(unsigned nCodePage)
{
    switch (nCodePage) {
    case 932: return StepInPage<932>;
    case 936: return StepInPage<936>;
    case 949: return StepInPage<949>;
    case 950: return StepInPage<950>;
    }
    return StepSingleByte;
}
