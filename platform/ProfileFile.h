// An INI-format file read by the rules of the platform's profile reader
// (GetPrivateProfileStringA and GetPrivateProfileIntA), so that portico-cd
// sees the CD information file exactly as the launcher does.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/CodePage.h"
#include "model/Settings.h"
#include "platform/ProfileText.h"

// How the bytes of the file were taken.
enum class ProfileEncoding
{
    Ansi,                                 // bytes of the system's ANSI code page
    Utf8Mark,                             // began with EF BB BF
    Utf16LE,                              // began with FF FE
    Utf16BE,                              // began with FE FF
};

// What the reader does with a UTF-8 byte-order mark. Windows reads such a
// file as ANSI text, the mark's three bytes included, so a first line
// "[Products]" is no section header there; Wine skips the mark and reads the
// rest as UTF-8.
enum class Utf8MarkRule
{
    AsWindows,
    AsWine,
};

// A piece of Text(): offset and length in bytes.
struct ProfileSpan
{
    uint32_t nOffset;
    uint32_t nLength;
};

// A line inside a section that is not a section header: a key with a value
// ("Count=3"), a line without "=" (a key without value; comment lines are
// such keys or keys whose name starts with ";").
struct ProfileKey
{
    ProfileSpan name;                     // blanks trimmed, up to a first NUL
    ProfileSpan value;                    // blanks trimmed, quotes kept, up to a first NUL
    bool bHasValue;                       // the line has an "="
    uint32_t nLine;                       // 1-based, as an editor counts
    uint32_t nLineStart;                  // offset of the line's first byte
    uint32_t nRawValueEnd;                // offset after the value before a NUL cut it
};

struct ProfileSection
{
    ProfileSpan name;                     // between "[" and the line's last "]", blanks trimmed
    uint32_t nLine;                       // 0 for the keys before any section header
    uint32_t nLineStart;
    uint32_t nFirstKey;                   // index into Keys()
    uint32_t nKeys;
};

// How the lines of the file ended, as an editor counts them.
struct ProfileLineEnds
{
    uint32_t nCrLf;
    uint32_t nLf;
    uint32_t nCr;                         // a carriage return alone
    uint32_t nFirstCrLine;                // line of the first lone one, 0 when none
};

class CProfileFile
{
public:
    // Reads the file's bytes as a system whose ANSI code page is nCodePage
    // (one of CCodePage's; any other is read as 1252). The platform reads the
    // file as wide text: ANSI bytes through the code page, a UTF-16 file as
    // it is, a marked UTF-8 file (Wine's rule) as UTF-8; names are compared
    // and values cut in that form, and values handed back in the code page
    // with its best fit. Text() keeps an ANSI file's bytes (the mark with
    // them under the Windows rule), and a UTF-16 or UTF-8 file's text as
    // UTF-8; the spans point into it.
    void Parse(const uint8_t* pData, size_t cbData, Utf8MarkRule rule, unsigned nCodePage = 1252);

    // The first section of that name, without regard to the case of ASCII
    // letters, the asked ANSI name and the file's text both read as wide
    // text; null when there is none. Blanks around the asked name are
    // ignored, as the platform ignores them.
    const ProfileSection* FindSection(const char* pszSection) const;
    // The first key of that name in that section, found the same way.
    const ProfileKey* FindKey(const char* pszSection, const char* pszKey) const;

    // GetPrivateProfileStringA with the default "" and a buffer of cbBuffer
    // bytes (cbBuffer >= 1): the value, one pair of enclosing quotes taken
    // off, cut to cbBuffer - 1 wide characters, then in the code page cut to
    // cbBuffer - 1 bytes (whole characters only: a double-byte one that no
    // longer fits leaves its place as it was) and ended with a null.
    // Returns the bytes written (cbBuffer - 1 after such a cut); 0 for a
    // missing key or an empty value.
    size_t ReadString(const char* pszSection, const char* pszKey, char* pszBuffer,
                      size_t cbBuffer) const;

    // GetPrivateProfileIntA: the default for a missing or empty value, else
    // the number that the value's first 29 wide characters start with:
    // blanks, a sign, "0x", "0o" or "0b" for base 16, 8 or 2, then digits, in
    // 32-bit arithmetic that wraps; 0 when no digit follows.
    uint32_t ReadInt(const char* pszSection, const char* pszKey, int nDefault) const;

    // lstrcmpiA on a system of the file's code page.
    bool SameText(const char* psz1, const char* psz2) const { return m_pPage->SameText(psz1, psz2); }
    const CCodePage& Page() const { return *m_pPage; }

    ProfileEncoding Encoding() const { return m_encoding; }
    const std::string& Text() const { return m_text; }
    std::string TextOf(const ProfileSpan& span) const { return m_text.substr(span.nOffset, span.nLength); }
    const std::vector<ProfileSection>& Sections() const { return m_sections; }
    const std::vector<ProfileKey>& Keys() const { return m_keys; }
    const ProfileLineEnds& LineEnds() const { return m_lineEnds; }

private:
    struct WideSpan
    {
        uint32_t nOffset;
        uint32_t nLength;
    };
    std::u16string AskedName(const char* psz) const;
    bool ReadWide(const char* pszSection, const char* pszKey, size_t cchBuffer, std::u16string* pValue) const;
    void Index();
    size_t KeySlot(uint32_t nSection, const char16_t* pName, size_t nName) const;

    ProfileEncoding m_encoding = ProfileEncoding::Ansi;
    const CCodePage* m_pPage = nullptr;
    std::string m_text;
    std::u16string m_wide;                // the text as the platform reads it
    std::vector<ProfileSection> m_sections;
    std::vector<ProfileKey> m_keys;
    std::vector<WideSpan> m_sectionNames; // in m_wide, one per section
    std::vector<WideSpan> m_keyNames;     // in m_wide, one per key
    std::vector<WideSpan> m_keyValues;
    // Folded names to the first section of each, and (section, key name)
    // to the first key of each in an open-addressed table of key numbers
    // + 1, so that each read is one look-up.
    std::unordered_map<std::u16string, uint32_t> m_sectionIndex;
    std::vector<uint32_t> m_keySlots;
    std::vector<uint32_t> m_keySections; // the section of each key in the table
    ProfileLineEnds m_lineEnds = {};
};

// The launcher's reads over the file, for the plain plans: values into
// 256-byte buffers as the launcher asks for them, texts compared as
// lstrcmpiA compares them in the file's code page; with a language, its
// variants first. The file and the language's text must outlive what is
// made of them.
SettingsSource ProfileSettings(const CProfileFile& file, const char* pszLanguage = nullptr);
