// Text in the ANSI code pages the launcher can meet, converted and compared
// as the platform does it (MultiByteToWideChar, WideCharToMultiByte with its
// best fit, and lstrcmpiA), from tables the platform itself gave.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>
#include "classlib/CharStep.h"
#include "platform/Utf8.h"

class CCodePage
{
public:
    // One of 874, 932, 936, 949, 950 and 1250 to 1258; null for any other.
    static const CCodePage* Find(unsigned nCodePage);
    // Those pages by their place in that order; null past the last.
    static const CCodePage* At(size_t nIndex);

    unsigned Number() const { return m_nCodePage; }
    // The page's name as the checker gives it: "Western European".
    const char* Name() const { return m_pszName; }
    bool IsDoubleByte() const { return m_bDoubleByte; }
    bool IsLeadByte(unsigned char c) const { return m_abLead[c]; }

    // MultiByteToWideChar(code page, 0): a lead byte takes the next byte,
    // whatever it is, except a NUL; an undefined unit gives the page's
    // default character.
    void ToWide(const char* p, size_t cb, std::u16string& out) const;
    // The same, as the system's ANSI string functions convert an asked name:
    // a lead byte at the very end is dropped.
    std::u16string NameToWide(const char* psz) const;
    // WideCharToMultiByte(code page, 0): best fit, else the default "?".
    void FromWide(const char16_t* p, size_t n, std::string& out) const;
    // The bytes of one wide character (one or two).
    size_t CharBytes(char16_t c, char* pOut) const;
    // How many bytes the unit at p takes as ToWide steps (of cb left).
    size_t UnitLength(const char* p, size_t cb) const;

    // lstrcmpiA: true when the texts compare equal without regard to case.
    // Characters the comparison gives no weight (the soft hyphen) are left
    // out and the few that weigh as an ASCII character are taken as it;
    // other non-ASCII characters must be the same. That is the platform's
    // answer wherever one text is ASCII, as in every comparison the
    // launcher makes.
    bool SameText(const char* psz1, const char* psz2) const;

    // From the generated data of one page (CodePageData.h).
    static CCodePage Make(const void* pData);

private:
    explicit CCodePage(const void* pData);
    std::u16string CompareForm(const char* psz) const;

    unsigned m_nCodePage = 0;
    const char* m_pszName = "";
    bool m_bDoubleByte = false;
    bool m_abLead[256] = {};
    char16_t m_wDefault = u'?';
    unsigned char m_nDefault = '?';
    std::vector<char16_t> m_toWide;       // the 256 bytes, then 256 pairs per lead byte
    uint16_t m_aLeadIndex[256] = {};      // a lead byte's block in m_toWide, 1-based
    std::vector<uint16_t> m_fromWide;     // code per wide character, 0 where none (but U+0000)
    const uint16_t* m_pIgnored = nullptr; // characters lstrcmpiA gives no weight
    size_t m_nIgnored = 0;
    const uint16_t* m_pAsAscii = nullptr; // (character, ASCII character) pairs it finds equal
    size_t m_nAsAscii = 0;
};

// A name's ANSI bytes in a code page as UTF-8, and back with the platform's
// best fit; a code page not in the list is read as 1252.
std::string AnsiToUtf8(const std::string& strAnsi, unsigned nCodePage);
std::string Utf8ToAnsi(const std::string& strUtf8, unsigned nCodePage);

// CharNextA of the code page: a lead byte takes the next byte with it, but
// not the terminator. Single-byte pages, and pages not in the list, step
// one byte at a time.
CharStepper CodePageStepper(unsigned nCodePage);
