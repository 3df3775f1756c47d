// Reading the bytes of a profile file into its sections and keys, as the
// platform does (see ProfileFile.h).
#include "platform/ProfileFile.h"
#include <string.h>
#include "platform/ProfileText.h"

void CProfileFile::Parse(const uint8_t* pData, size_t cbData, Utf8MarkRule rule, unsigned nCodePage)
{
    m_pPage = CCodePage::Find(nCodePage);
    if (!m_pPage)
        m_pPage = CCodePage::Find(1252);
    m_text.clear();
    m_wide.clear();
    m_sections.clear();
    m_keys.clear();
    m_sectionNames.clear();
    m_keyNames.clear();
    m_keyValues.clear();
    m_lineEnds = ProfileLineEnds{};
    const char* pBytes = reinterpret_cast<const char*>(pData);

    if (cbData >= 3 && pData[0] == 0xEF && pData[1] == 0xBB && pData[2] == 0xBF) {
        m_encoding = ProfileEncoding::Utf8Mark;
        if (rule == Utf8MarkRule::AsWine) {
            m_text.assign(pBytes + 3, cbData - 3);
            Utf8ToWide(m_text.data(), m_text.size(), m_wide);
        } else {
            m_text.assign(pBytes, cbData);
            m_pPage->ToWide(m_text.data(), m_text.size(), m_wide);
        }
    } else if (cbData >= 2 && ((pData[0] == 0xFF && pData[1] == 0xFE) || (pData[0] == 0xFE && pData[1] == 0xFF))) {
        const bool bBig = pData[0] == 0xFE;
        m_encoding = bBig ? ProfileEncoding::Utf16BE : ProfileEncoding::Utf16LE;
        const uint8_t* p = pData + 2;
        size_t n = (cbData - 2) / 2;
        m_wide.reserve(n + 1);
        for (size_t i = 0; i < n; ++i)
            m_wide += static_cast<char16_t>(bBig ? (p[2 * i] << 8) | p[2 * i + 1] : (p[2 * i + 1] << 8) | p[2 * i]);
        // The platform reads an odd last byte as one more character: the low
        // byte of a unit it never swaps.
        if ((cbData - 2) % 2)
            m_wide += static_cast<char16_t>(p[2 * n]);
        m_text = WideToUtf8(m_wide.data(), m_wide.size());
    } else {
        m_encoding = ProfileEncoding::Ansi;
        m_text.assign(pBytes, cbData);
        m_pPage->ToWide(m_text.data(), m_text.size(), m_wide);
    }

    // Offsets into m_text for offsets into m_wide, walking forward within
    // a line: each wide character's bytes in m_text.
    const bool bUtf8Text = m_encoding == ProfileEncoding::Utf16LE || m_encoding == ProfileEncoding::Utf16BE ||
                           (m_encoding == ProfileEncoding::Utf8Mark && rule == Utf8MarkRule::AsWine);
    const bool bFromWide = m_encoding == ProfileEncoding::Utf16LE || m_encoding == ProfileEncoding::Utf16BE;
    size_t nWalkWide = 0, nWalkText = 0;
    auto textAt = [&](size_t w) -> uint32_t {
        while (nWalkWide < w) {
            if (bFromWide) {
                char16_t c = m_wide[nWalkWide];
                bool bPair = c >= 0xD800 && c <= 0xDBFF && nWalkWide + 1 < m_wide.size() &&
                             m_wide[nWalkWide + 1] >= 0xDC00 && m_wide[nWalkWide + 1] <= 0xDFFF;
                nWalkText += c < 0x80 ? 1 : c < 0x800 ? 2 : bPair ? 4 : 3;
                nWalkWide += bPair ? 2 : 1;
            } else if (bUtf8Text) {
                size_t nWide;
                nWalkText += Utf8UnitLength(m_text.data() + nWalkText, m_text.size() - nWalkText, &nWide);
                nWalkWide += nWide;
            } else {
                nWalkText += m_pPage->UnitLength(m_text.data() + nWalkText, m_text.size() - nWalkText);
                ++nWalkWide;
            }
        }
        return static_cast<uint32_t>(nWalkText);
    };

    // Keys before any section header belong to a section without a name.
    m_sections.push_back(ProfileSection{ { 0, 0 }, 0, 0, 0, 0 });
    m_sectionNames.push_back(WideSpan{ 0, 0 });

    const char16_t* t = m_wide.data();
    const size_t n = m_wide.size();
    // Text after a NUL is not seen by the platform's string calls.
    auto cut = [&](size_t b, size_t e) {
        size_t eCut = b;
        while (eCut < e && t[eCut])
            ++eCut;
        return eCut;
    };
    auto spans = [&](size_t b, size_t e, ProfileSpan* pText, WideSpan* pWide) {
        size_t eCut = cut(b, e);
        *pWide = WideSpan{ static_cast<uint32_t>(b), static_cast<uint32_t>(eCut - b) };
        uint32_t nText = textAt(b);
        *pText = ProfileSpan{ nText, textAt(eCut) - nText };
    };

    uint32_t nLine = 1;
    size_t p = 0;
    while (p < n) {
        const size_t nLineStart = p;
        const uint32_t nLineText = textAt(p);
        // Every kind of line end ends a line: CR LF, LF, and CR alone.
        while (p < n && t[p] != '\r' && t[p] != '\n')
            ++p;
        size_t e = p;
        if (p < n) {
            if (t[p] == '\r' && p + 1 < n && t[p + 1] == '\n') {
                ++m_lineEnds.nCrLf;
                p += 2;
            } else if (t[p] == '\r') {
                if (!m_lineEnds.nCr)
                    m_lineEnds.nFirstCrLine = nLine;
                ++m_lineEnds.nCr;
                ++p;
            } else {
                ++m_lineEnds.nLf;
                ++p;
            }
        }
        const uint32_t nThisLine = nLine++;

        size_t b = nLineStart;
        while (b < e && IsWideBlank(t[b]))
            ++b;
        while (e > b && IsWideBlank(t[e - 1]))
            --e;
        if (b >= e)
            continue;

        if (t[b] == '[') {
            // The name runs to the line's last "]"; what follows it is ignored.
            size_t r = e;
            while (r > b && t[r - 1] != ']')
                --r;
            if (r > b) {
                // Blanks inside the brackets are not part of the name.
                size_t nb, ne;
                TrimWide(t + b + 1, r - 1 - (b + 1), &nb, &ne);
                ProfileSection section;
                WideSpan wide;
                spans(b + 1 + nb, b + 1 + ne, &section.name, &wide);
                section.nLine = nThisLine;
                section.nLineStart = nLineText;
                section.nFirstKey = static_cast<uint32_t>(m_keys.size());
                section.nKeys = 0;
                m_sections.push_back(section);
                m_sectionNames.push_back(wide);
                continue;
            }
            // No "]": the line is read as a key like any other.
        }

        ProfileKey key;
        WideSpan wideName, wideValue;
        key.nLine = nThisLine;
        key.nLineStart = nLineText;
        size_t q = b;
        while (q < e && t[q] != '=')
            ++q;
        if (q < e) {
            size_t nameEnd = q;
            while (nameEnd > b && IsWideBlank(t[nameEnd - 1]))
                --nameEnd;
            size_t v = q + 1;
            while (v < e && IsWideBlank(t[v]))
                ++v;
            spans(b, nameEnd, &key.name, &wideName);
            spans(v, e, &key.value, &wideValue);
            key.bHasValue = true;
        } else {
            spans(b, e, &key.name, &wideName);
            key.value = ProfileSpan{ textAt(e), 0 };
            wideValue = WideSpan{ static_cast<uint32_t>(e), 0 };
            key.bHasValue = false;
        }
        key.nRawValueEnd = textAt(e);
        m_keys.push_back(key);
        m_keyNames.push_back(wideName);
        m_keyValues.push_back(wideValue);
        ++m_sections.back().nKeys;
    }
    Index();
}
