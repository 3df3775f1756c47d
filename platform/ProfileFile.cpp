// The platform's profile-file rules in plain C++ (see ProfileFile.h).
#include "platform/ProfileFile.h"
#include <string.h>
#include "platform/ProfileText.h"

namespace {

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

}  // namespace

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
