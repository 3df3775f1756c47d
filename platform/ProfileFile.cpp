// The platform's profile-file rules in plain C++ (see ProfileFile.h).
#include "platform/ProfileFile.h"
#include <string.h>

static unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool SameNameNoCase(const char* p1, size_t n1, const char* p2, size_t n2)
{
    if (n1 != n2)
        return false;
    for (size_t i = 0; i < n1; ++i) {
        if (FoldAscii(static_cast<unsigned char>(p1[i])) != FoldAscii(static_cast<unsigned char>(p2[i])))
            return false;
    }
    return true;
}

bool SameTextNoCase(const char* p1, const char* p2)
{
    return SameNameNoCase(p1, strlen(p1), p2, strlen(p2));
}

namespace {

// The blanks of the profile reader: tab, line feed, vertical tab, form feed,
// carriage return, space, and Ctrl+Z (the old end-of-file mark).
bool IsWideBlank(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x1A;
}

// Names are compared with ASCII letters folded and every other character
// as it is, as the platform's reader compares them.
char16_t FoldWide(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

std::u16string Folded(const char16_t* p, size_t n)
{
    std::u16string out(p, n);
    for (char16_t& c : out)
        c = FoldWide(c);
    return out;
}

void TrimWide(const char16_t* p, size_t n, size_t* pb, size_t* pe)
{
    size_t b = 0, e = n;
    while (b < e && IsWideBlank(p[b]))
        ++b;
    while (e > b && IsWideBlank(p[e - 1]))
        --e;
    *pb = b;
    *pe = e;
}

// FNV-1a over the section's number and the key's name with ASCII letters
// folded, so that a look-up needs no copy of the name.
uint64_t KeyHash(uint32_t nSection, const char16_t* p, size_t n)
{
    uint64_t h = 0xCBF29CE484222325ull ^ nSection;
    h *= 0x100000001B3ull;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ FoldWide(p[i])) * 0x100000001B3ull;
    return h;
}

bool SameFolded(const char16_t* p1, size_t n1, const char16_t* p2, size_t n2)
{
    if (n1 != n2)
        return false;
    for (size_t i = 0; i < n1; ++i)
        if (FoldWide(p1[i]) != FoldWide(p2[i]))
            return false;
    return true;
}

}  // namespace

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

void CProfileFile::Index()
{
    m_sectionIndex.clear();
    m_sectionIndex.reserve(m_sections.size());
    m_keySections.assign(m_keys.size(), 0);
    size_t nSlots = 16;
    while (nSlots < 2 * m_keys.size())
        nSlots *= 2;
    m_keySlots.assign(nSlots, 0);
    for (uint32_t s = 0; s < m_sections.size(); ++s) {
        const WideSpan& name = m_sectionNames[s];
        // Only the first section of a name is read: a later one's keys
        // are never found.
        if (!m_sectionIndex.emplace(Folded(m_wide.data() + name.nOffset, name.nLength), s).second)
            continue;
        const ProfileSection& section = m_sections[s];
        for (uint32_t k = section.nFirstKey; k < section.nFirstKey + section.nKeys; ++k) {
            m_keySections[k] = s;
            const WideSpan& key = m_keyNames[k];
            const char16_t* pName = m_wide.data() + key.nOffset;
            uint32_t& nSlot = m_keySlots[KeySlot(s, pName, key.nLength)];
            if (!nSlot)
                nSlot = k + 1;            // else an earlier key of the name wins
        }
    }
}

// The slot of (section, name) in the open-addressed key table: the one
// holding that key, or the empty one where it would go.
size_t CProfileFile::KeySlot(uint32_t nSection, const char16_t* pName, size_t nName) const
{
    const size_t nMask = m_keySlots.size() - 1;
    for (size_t i = KeyHash(nSection, pName, nName) & nMask;; i = (i + 1) & nMask) {
        uint32_t nSlot = m_keySlots[i];
        if (!nSlot)
            return i;
        const WideSpan& key = m_keyNames[nSlot - 1];
        if (m_keySections[nSlot - 1] == nSection &&
            SameFolded(m_wide.data() + key.nOffset, key.nLength, pName, nName))
            return i;
    }
}

// The asked name as the platform takes it: converted through the code page
// and trimmed of blanks, then folded.
std::u16string CProfileFile::AskedName(const char* psz) const
{
    std::u16string wide = m_pPage->NameToWide(psz);
    size_t b, e;
    TrimWide(wide.data(), wide.size(), &b, &e);
    return Folded(wide.data() + b, e - b);
}

const ProfileSection* CProfileFile::FindSection(const char* pszSection) const
{
    auto it = m_sectionIndex.find(AskedName(pszSection));
    return it == m_sectionIndex.end() ? nullptr : &m_sections[it->second];
}

const ProfileKey* CProfileFile::FindKey(const char* pszSection, const char* pszKey) const
{
    auto itSection = m_sectionIndex.find(AskedName(pszSection));
    if (itSection == m_sectionIndex.end())
        return nullptr;
    std::u16string strKey = AskedName(pszKey);
    uint32_t nSlot = m_keySlots[KeySlot(itSection->second, strKey.data(), strKey.size())];
    return nSlot ? &m_keys[nSlot - 1] : nullptr;
}

// GetPrivateProfileStringW into a buffer of cchBuffer wide characters.
bool CProfileFile::ReadWide(const char* pszSection, const char* pszKey, size_t cchBuffer,
                            std::u16string* pValue) const
{
    pValue->clear();
    const ProfileKey* pKey = FindKey(pszSection, pszKey);
    if (!pKey || !pKey->bHasValue || cchBuffer < 1)
        return false;
    const WideSpan& span = m_keyValues[pKey - m_keys.data()];
    const char16_t* v = m_wide.data() + span.nOffset;
    size_t nValue = span.nLength;
    // One pair of enclosing quotes of the same kind is taken off. The
    // platform copies first and drops the closing quote after, so a cut
    // value whose rest would just fit loses its last character instead.
    bool bQuote = false;
    if (nValue >= 2 && (v[0] == '"' || v[0] == '\'') && v[nValue - 1] == v[0]) {
        bQuote = true;
        ++v;
        --nValue;
    }
    size_t nCopy = nValue < cchBuffer - 1 ? nValue : cchBuffer - 1;
    if (bQuote && cchBuffer >= nValue && nCopy > 0)
        --nCopy;
    pValue->assign(v, nCopy);
    return true;
}

size_t CProfileFile::ReadString(const char* pszSection, const char* pszKey, char* pszBuffer,
                                size_t cbBuffer) const
{
    if (cbBuffer < 1)
        return 0;
    std::u16string value;
    ReadWide(pszSection, pszKey, cbBuffer, &value);
    // The wide value in the code page: it fits, or the platform writes the
    // whole characters that fit and reports the buffer full.
    size_t nRoom = cbBuffer - 1;
    size_t nOut = 0;
    char sz[2];
    for (char16_t c : value) {
        size_t nBytes = m_pPage->CharBytes(c, sz);
        if (nOut + nBytes > nRoom) {
            nOut = nRoom;
            break;
        }
        memcpy(pszBuffer + nOut, sz, nBytes);
        nOut += nBytes;
    }
    pszBuffer[nOut] = '\0';
    return nOut;
}

uint32_t CProfileFile::ReadInt(const char* pszSection, const char* pszKey, int nDefault) const
{
    std::u16string value;
    if (!ReadWide(pszSection, pszKey, 30, &value) || value.empty())
        return static_cast<uint32_t>(nDefault);
    const char16_t* p = value.c_str();
    while (*p && *p <= ' ')
        ++p;
    bool bMinus = false;
    if (*p == '+') {
        ++p;
    } else if (*p == '-') {
        bMinus = true;
        ++p;
    }
    uint32_t nBase = 10;
    if (p[0] == '0' && p[1]) {
        if (p[1] == 'b') {
            nBase = 2;
            p += 2;
        } else if (p[1] == 'o') {
            nBase = 8;
            p += 2;
        } else if (p[1] == 'x') {
            nBase = 16;
            p += 2;
        }
    }
    uint32_t nTotal = 0;
    for (; *p; ++p) {
        uint32_t nDigit;
        if (*p >= '0' && *p <= '9')
            nDigit = *p - '0';
        else if (*p >= 'A' && *p <= 'Z')
            nDigit = *p - 'A' + 10;
        else if (*p >= 'a' && *p <= 'z')
            nDigit = *p - 'a' + 10;
        else
            break;
        if (nDigit >= nBase)
            break;
        nTotal = nTotal * nBase + nDigit;
    }
    return bMinus ? 0u - nTotal : nTotal;
}

static bool ReadProfileSetting(void* pFile, const char* pszSection, const char* pszKey, char* pszValue)
{
    return static_cast<const CProfileFile*>(pFile)->ReadString(pszSection, pszKey, pszValue, 255) > 0;
}

static int ReadProfileInteger(void* pFile, const char* pszSection, const char* pszKey, int nDefault)
{
    return static_cast<int>(static_cast<const CProfileFile*>(pFile)->ReadInt(pszSection, pszKey, nDefault));
}

// The comparison takes no context, so each code page has its own function.
template <unsigned nCodePage>
static bool SameTextIn(const char* p1, const char* p2)
{
    return CCodePage::Find(nCodePage)->SameText(p1, p2);
}

SettingsSource ProfileSettings(const CProfileFile& file, const char* pszLanguage)
{
    static const struct
    {
        unsigned nCodePage;
        bool (*pfnSame)(const char*, const char*);
    } kCompare[] = {
        { 874, SameTextIn<874> }, { 932, SameTextIn<932> }, { 936, SameTextIn<936> },
        { 949, SameTextIn<949> }, { 950, SameTextIn<950> }, { 1250, SameTextIn<1250> },
        { 1251, SameTextIn<1251> }, { 1252, SameTextIn<1252> }, { 1253, SameTextIn<1253> },
        { 1254, SameTextIn<1254> }, { 1255, SameTextIn<1255> }, { 1256, SameTextIn<1256> },
        { 1257, SameTextIn<1257> }, { 1258, SameTextIn<1258> },
    };
    bool (*pfnSame)(const char*, const char*) = SameTextIn<1252>;
    for (const auto& c : kCompare)
        if (c.nCodePage == file.Page().Number())
            pfnSame = c.pfnSame;
    return SettingsSource{ const_cast<CProfileFile*>(&file), ReadProfileSetting, ReadProfileInteger, pfnSame,
                           pszLanguage };
}
