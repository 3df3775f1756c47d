// The platform's profile-file rules in plain C++ (see ProfileFile.h).
#include "app/ProfileFile.h"
#include <string.h>

bool IsProfileBlank(unsigned char c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x1A;
}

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

void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 text (after its mark) as UTF-8; an unpaired surrogate becomes
// U+FFFD and an odd last byte is dropped, as the platform's conversion does.
static std::string Utf16ToUtf8(const uint8_t* p, size_t cb, bool bBigEndian)
{
    std::string out;
    out.reserve(cb / 2);
    size_t n = cb / 2;
    auto unit = [&](size_t i) -> uint32_t {
        return bBigEndian ? (uint32_t(p[2 * i]) << 8) | p[2 * i + 1]
                          : (uint32_t(p[2 * i + 1]) << 8) | p[2 * i];
    };
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

void CProfileFile::Parse(const uint8_t* pData, size_t cbData, Utf8MarkRule rule)
{
    m_text.clear();
    m_sections.clear();
    m_keys.clear();
    m_lineEnds = ProfileLineEnds{};

    if (cbData >= 3 && pData[0] == 0xEF && pData[1] == 0xBB && pData[2] == 0xBF) {
        m_encoding = ProfileEncoding::Utf8Mark;
        if (rule == Utf8MarkRule::AsWine)
            m_text.assign(reinterpret_cast<const char*>(pData) + 3, cbData - 3);
        else
            m_text.assign(reinterpret_cast<const char*>(pData), cbData);
    } else if (cbData >= 2 && pData[0] == 0xFF && pData[1] == 0xFE) {
        m_encoding = ProfileEncoding::Utf16LE;
        m_text = Utf16ToUtf8(pData + 2, cbData - 2, false);
    } else if (cbData >= 2 && pData[0] == 0xFE && pData[1] == 0xFF) {
        m_encoding = ProfileEncoding::Utf16BE;
        m_text = Utf16ToUtf8(pData + 2, cbData - 2, true);
    } else {
        m_encoding = ProfileEncoding::Ansi;
        m_text.assign(reinterpret_cast<const char*>(pData), cbData);
    }

    // Keys before any section header belong to a section without a name.
    m_sections.push_back(ProfileSection{ { 0, 0 }, 0, 0, 0, 0 });

    const char* t = m_text.data();
    const size_t n = m_text.size();
    auto span = [&](size_t b, size_t e) {
        // Text after a NUL is not seen by the platform's string calls.
        const void* pNul = memchr(t + b, '\0', e - b);
        size_t eCut = pNul ? static_cast<size_t>(static_cast<const char*>(pNul) - t) : e;
        return ProfileSpan{ static_cast<uint32_t>(b), static_cast<uint32_t>(eCut - b) };
    };

    uint32_t nLine = 1;
    size_t p = 0;
    while (p < n) {
        const size_t nLineStart = p;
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
        while (b < e && IsProfileBlank(static_cast<unsigned char>(t[b])))
            ++b;
        while (e > b && IsProfileBlank(static_cast<unsigned char>(t[e - 1])))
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
                size_t nb = b + 1;
                size_t ne = r - 1;
                while (nb < ne && IsProfileBlank(static_cast<unsigned char>(t[nb])))
                    ++nb;
                while (ne > nb && IsProfileBlank(static_cast<unsigned char>(t[ne - 1])))
                    --ne;
                ProfileSection section;
                section.name = span(nb, ne);
                section.nLine = nThisLine;
                section.nLineStart = static_cast<uint32_t>(nLineStart);
                section.nFirstKey = static_cast<uint32_t>(m_keys.size());
                section.nKeys = 0;
                m_sections.push_back(section);
                continue;
            }
            // No "]": the line is read as a key like any other.
        }

        ProfileKey key;
        key.nLine = nThisLine;
        key.nLineStart = static_cast<uint32_t>(nLineStart);
        const void* pEq = memchr(t + b, '=', e - b);
        if (pEq) {
            size_t q = static_cast<size_t>(static_cast<const char*>(pEq) - t);
            size_t nameEnd = q;
            while (nameEnd > b && IsProfileBlank(static_cast<unsigned char>(t[nameEnd - 1])))
                --nameEnd;
            size_t v = q + 1;
            while (v < e && IsProfileBlank(static_cast<unsigned char>(t[v])))
                ++v;
            key.name = span(b, nameEnd);
            key.value = span(v, e);
            key.bHasValue = true;
            key.nRawValueEnd = static_cast<uint32_t>(e);
        } else {
            key.name = span(b, e);
            key.value = ProfileSpan{ static_cast<uint32_t>(e), 0 };
            key.bHasValue = false;
            key.nRawValueEnd = static_cast<uint32_t>(e);
        }
        m_keys.push_back(key);
        ++m_sections.back().nKeys;
    }
}

// The asked name without the blanks around it.
static void TrimAsked(const char* psz, const char** ppStart, size_t* pnLength)
{
    while (*psz && IsProfileBlank(static_cast<unsigned char>(*psz)))
        ++psz;
    size_t n = strlen(psz);
    while (n > 0 && IsProfileBlank(static_cast<unsigned char>(psz[n - 1])))
        --n;
    *ppStart = psz;
    *pnLength = n;
}

const ProfileSection* CProfileFile::FindSection(const char* pszSection) const
{
    const char* pName;
    size_t nName;
    TrimAsked(pszSection, &pName, &nName);
    for (const ProfileSection& section : m_sections) {
        if (SameNameNoCase(m_text.data() + section.name.nOffset, section.name.nLength, pName, nName))
            return &section;
    }
    return nullptr;
}

const ProfileKey* CProfileFile::FindKeyIn(const ProfileSection& section, const char* pszKey,
                                          size_t nKey) const
{
    for (uint32_t i = 0; i < section.nKeys; ++i) {
        const ProfileKey& key = m_keys[section.nFirstKey + i];
        if (SameNameNoCase(m_text.data() + key.name.nOffset, key.name.nLength, pszKey, nKey))
            return &key;
    }
    return nullptr;
}

const ProfileKey* CProfileFile::FindKey(const char* pszSection, const char* pszKey) const
{
    // Only the first section of a name is searched: a later one of the same
    // name is never read.
    const ProfileSection* pSection = FindSection(pszSection);
    if (!pSection)
        return nullptr;
    const char* pName;
    size_t nName;
    TrimAsked(pszKey, &pName, &nName);
    return FindKeyIn(*pSection, pName, nName);
}

size_t CProfileFile::ReadString(const char* pszSection, const char* pszKey, char* pszBuffer,
                                size_t cbBuffer) const
{
    pszBuffer[0] = '\0';
    const ProfileKey* pKey = FindKey(pszSection, pszKey);
    if (!pKey || !pKey->bHasValue || cbBuffer < 1)
        return 0;
    const char* v = m_text.data() + pKey->value.nOffset;
    size_t nValue = pKey->value.nLength;
    // One pair of enclosing quotes of the same kind is taken off. The
    // platform copies first and drops the closing quote after, so a cut
    // value whose rest would just fit loses its last character instead.
    bool bQuote = false;
    if (nValue >= 2 && (v[0] == '"' || v[0] == '\'') && v[nValue - 1] == v[0]) {
        bQuote = true;
        ++v;
        --nValue;
    }
    size_t nCopy = nValue < cbBuffer - 1 ? nValue : cbBuffer - 1;
    memcpy(pszBuffer, v, nCopy);
    pszBuffer[nCopy] = '\0';
    if (bQuote && cbBuffer >= nValue && nCopy > 0)
        pszBuffer[--nCopy] = '\0';
    return nCopy;
}

uint32_t CProfileFile::ReadInt(const char* pszSection, const char* pszKey, int nDefault) const
{
    char sz[30];
    if (ReadString(pszSection, pszKey, sz, sizeof sz) == 0)
        return static_cast<uint32_t>(nDefault);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(sz);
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

SettingsSource ProfileSettings(const CProfileFile& file)
{
    return SettingsSource{ const_cast<CProfileFile*>(&file), ReadProfileSetting, ReadProfileInteger, SameTextNoCase };
}
