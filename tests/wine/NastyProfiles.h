// Random information files made to trip a profile reader up (line ends,
// blanks, quotes, comments, duplicates, long lines, NULs, byte-order marks,
// UTF-16 of odd length, lead bytes before every special byte, numbers in
// every form), each with the queries to ask of it.
#pragma once
#include <stdint.h>
#include <random>
#include <string>
#include <vector>
#include "platform/CodePage.h"

// Builds random profile bytes from a seed, together with the section and key names to look up in
// them. Text is first gathered as 32-bit units in m_units and turned into bytes only at the end,
// so the same line builders serve all four encodings. Next() must pick m_form before adding a
// line, because NonAscii, Encode and Asked all branch on it. New names are kept in m_names along
// the way and become the queries. All choices draw on one engine, so an extra draw anywhere
// changes everything that follows for the same seed.
struct NastyProfile
{
    std::string bytes;
    std::vector<std::string> sections;    // asked names, in the code page
    std::vector<std::string> keys;
};

class CNastyProfiles
{
public:
    // The page is held by reference and must outlive this object.
    CNastyProfiles(uint32_t nSeed, const CCodePage& page) : m_random(nSeed), m_page(page) {}

    NastyProfile Next()
    {
        m_units.clear();
        m_names.clear();
        // Six files in ten are Ansi. Otherwise 1 + Pick(3) gives 1 to 3, which are Utf8Mark,
        // Utf16LE and Utf16BE, so Ansi must stay first in the enum.
        m_form = Pick(10) < 6 ? Form::Ansi : static_cast<Form>(1 + Pick(3));
        // Three files in four have 1 to 14 lines, the rest 1 to 60.
        size_t nLines = 1 + Pick(Pick(4) ? 14 : 60);
        if (Pick(6) == 0)
            Blanks();
        for (size_t i = 0; i < nLines; ++i) {
            switch (Pick(10)) {
            case 0: case 1: SectionLine(); break;
            case 2: Comment(); break;
            case 3: Blanks(); break;
            default: KeyLine(); break;
            }
            LineEnd();
        }
        // Only one unit goes: "\r\n" is left as "\r", while a lone "\n" disappears altogether.
        if (Pick(3) == 0 && !m_units.empty())
            m_units.pop_back();           // no line end at the end, or a cut one
        NastyProfile f;
        f.bytes = Encode();
        // m_names holds each name once, as it was first made. A key line that reuses a section's
        // name therefore adds no key query, and case-changed duplicates are asked for in their
        // first spelling.
        for (const Name& name : m_names)
            (name.bSection ? f.sections : f.keys).push_back(Asked(name.units));
        f.sections.push_back("Products");
        f.sections.push_back("");
        f.keys.push_back("Count");
        f.keys.push_back("missing");
        f.keys.push_back("");
        return f;
    }

private:
    enum class Form { Ansi, Utf8Mark, Utf16LE, Utf16BE };
    // A unit is a character, or with kRaw a byte written as it is.
    static const uint32_t kRaw = 0x1000000;
    // Units are kept rather than bytes, because Encode and Asked convert them differently.
    struct Name
    {
        bool bSection;
        std::vector<uint32_t> units;
    };

    // Gives 0 to n - 1. n must not be 0, since n - 1 would wrap round to the largest size_t.
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }
    void Put(uint32_t u) { m_units.push_back(u); }
    // Stops at the terminator, so a NUL can only be added through the other overload. The unsigned
    // cast matters for bytes above 0x7F: a signed 0xE9 would widen to 0xFFFFFFE9, which has the
    // kRaw bit set.
    void Put(const char* psz)
    {
        while (*psz)
            Put(static_cast<unsigned char>(*psz++));
    }

    // One character that is not ASCII, as the form can hold it.
    void NonAscii()
    {
        if (m_form == Form::Ansi) {
            if (m_page.IsDoubleByte() && Pick(2)) {
                // A lead byte, then anything: a trail, a special byte, a NUL.
                static const char kSpecial[] = "=]\n\r\" ;[\t'\x1A";
                unsigned lead;
                // Draws from 0x81 to 0xFE until the page accepts one, so the loop needs a page
                // with a lead byte in that range.
                do
                    lead = 0x81 + static_cast<unsigned>(Pick(0x7E));
                while (!m_page.IsLeadByte(static_cast<unsigned char>(lead)));
                Put(lead);
                // One time in five each: a special byte, any byte at all (the only way to a NUL
                // here), or nothing, which leaves the lead byte in front of whatever the caller
                // adds next, such as ']' or a line end. Otherwise a byte from 0x40 to 0xFE
                // follows.
                size_t k = Pick(5);
                if (k == 0)
                    Put(static_cast<unsigned char>(kSpecial[Pick(sizeof kSpecial - 1)]));
                else if (k == 1)
                    Put(static_cast<uint32_t>(Pick(256)));
                else if (k == 2)
                    return;                                        // whatever comes next
                else
                    Put(0x40 + static_cast<uint32_t>(Pick(0xBF)));
                return;
            }
            static const uint32_t kBytes[] = { 0xAD, 0xA0, 0xE9, 0xC9, 0x80, 0x81, 0x8D, 0xFF, 0x9F, 0xDF, 0xA5 };
            Put(Pick(2) ? kBytes[Pick(sizeof kBytes / sizeof kBytes[0])] : 0x80 + static_cast<uint32_t>(Pick(128)));
            return;
        }
        static const uint32_t kWide[] = {
            0x00E9, 0x00C9, 0x20AC, 0x0100, 0x0101, 0x2019, 0x00AD, 0x00A0, 0x65E5, 0x672C, 0xD55C, 0x30A2,
            0xFF21, 0x0410, 0x05D0, 0x0E01, 0xFEFF, 0xFFFD, 0x1EA0, 0x0142, 0xD800, 0xDC00, 0x0085, 0x2028,
        };
        // The halves are two separate units, and Encode handles each on its own. kWide also holds
        // lone halves, 0xD800 and 0xDC00.
        if (Pick(8) == 0) {
            Put(0xD83D);                  // a whole surrogate pair
            Put(0xDE00);
        } else if (m_form == Form::Utf8Mark && Pick(5) == 0) {
            // Raw bytes are made for UTF-8 only. The UTF-16 branch of Encode masks kRaw away and
            // would write an ordinary character instead.
            static const uint32_t kBroken[] = { 0xFF, 0xC3, 0xE2, 0x82, 0xC0, 0xED, 0xF0, 0xF5 };
            Put(kRaw | kBroken[Pick(sizeof kBroken / sizeof kBroken[0])]);
        } else {
            Put(kWide[Pick(sizeof kWide / sizeof kWide[0])]);
        }
    }

    void Blanks()
    {
        static const char* const kBlanks[] = { " ", "\t", "  ", "\x0B", "\x0C", "\x1A", " \t " };
        size_t n = Pick(3);
        for (size_t i = 0; i < n; ++i)
            Put(kBlanks[Pick(sizeof kBlanks / sizeof kBlanks[0])]);
    }

    void LineEnd()
    {
        static const char* const kEnds[] = { "\r\n", "\n", "\r", "\n\r", "\r\n\r\n", "\r\r\n" };
        Put(kEnds[Pick(sizeof kEnds / sizeof kEnds[0])]);
    }

    // A name: one seen before (a duplicate, maybe in another case), or new.
    std::vector<uint32_t> NameUnits(bool bSection)
    {
        std::vector<uint32_t> name;
        // A reused name may come from either kind of line and is not recorded again. The first
        // name in a file is always new.
        if (!m_names.empty() && Pick(3) == 0) {
            name = m_names[Pick(m_names.size())].units;
            for (uint32_t& u : name)
                if (u < 0x80 && Pick(2))
                    u = (u >= 'a' && u <= 'z') ? u - 32 : (u >= 'A' && u <= 'Z') ? u + 32 : u;
            return name;
        }
        static const char* const kWords[] = { "Products", "Count", "Caption", "Bitmap", "Product1", "Setup",
                                              "Minimize", "Button", "A", "k", "Demo", "x" };
        const char* psz = kWords[Pick(sizeof kWords / sizeof kWords[0])];
        while (*psz)
            name.push_back(static_cast<unsigned char>(*psz++));
        size_t nExtra = Pick(3) ? 0 : 1 + Pick(3);
        std::vector<uint32_t> saved;
        // NonAscii and Put write to m_units, so the line built so far is parked in saved while the
        // extra units are made. The second swap puts the line back and leaves the extras in saved;
        // returning between the two would lose the line.
        saved.swap(m_units);
        for (size_t i = 0; i < nExtra; ++i) {
            if (Pick(2))
                NonAscii();
            else
                Put(Pick(4) ? 'a' + static_cast<uint32_t>(Pick(26)) : static_cast<uint32_t>(" ;=]'\"\t"[Pick(7)]));
        }
        saved.swap(m_units);
        // The extras go in as one block at any place, both ends included: "Count" has six.
        name.insert(name.begin() + static_cast<long>(Pick(name.size() + 1)), saved.begin(), saved.end());
        m_names.push_back(Name{ bSection, name });
        return name;
    }

    void SectionLine()
    {
        Blanks();
        Put('[');
        Blanks();
        std::vector<uint32_t> name = NameUnits(true);
        m_units.insert(m_units.end(), name.begin(), name.end());
        Blanks();
        if (Pick(8))
            Put(']');
        if (Pick(5) == 0)
            Put(Pick(2) ? " ; products" : "x]");
        Blanks();
    }

    void Comment()
    {
        Put(Pick(2) ? ";" : "#");
        Value();
    }

    void KeyLine()
    {
        Blanks();
        std::vector<uint32_t> name = NameUnits(false);
        m_units.insert(m_units.end(), name.begin(), name.end());
        Blanks();
        // One key line in ten has no '=' and no value.
        if (Pick(10)) {
            Put('=');
            Blanks();
            Value();
            Blanks();
        }
    }

    void Number()
    {
        // Several sit at the edge of an integer type: 2147483648 is one more than a signed 32-bit
        // maximum, 4294967297 is 2^32 + 1, and 12345678901234567890 fits in 64 bits only unsigned.
        static const char* const kNumbers[] = {
            "3", "+4", "-2", "0x1A", "0X1A", "0o17", "0b101", "0b2", "4294967297", "-0x10", " 12", "0x", "-",
            "3 products", "000000000000000000000000000009", "0000000000000000000000000000001", "\t7", "9;c",
            "0xFFFFFFFF", "2147483648", "zz", "0o9", "1e3", "12345678901234567890",
        };
        Put(kNumbers[Pick(sizeof kNumbers / sizeof kNumbers[0])]);
    }

    void Value()
    {
        char cQuote = 0;
        if (Pick(4) == 0) {
            cQuote = Pick(3) ? '"' : '\'';
            Put(static_cast<unsigned char>(cQuote));
        }
        size_t nParts = 1 + Pick(4);
        for (size_t i = 0; i < nParts; ++i) {
            switch (Pick(9)) {
            case 0: Number(); break;
            case 1: Put(Pick(2) ? "YES" : "NO"); break;
            case 2: Put("YE"); NonAscii(); Put("S"); break;
            case 3: NonAscii(); break;
            case 4: {
                // A long run, to meet the cuts at 254 and 29.
                size_t n = 20 + Pick(300);
                // Makes 20 to 319 steps, but a step through NonAscii can add two units, so the run
                // may be longer than n.
                for (size_t k = 0; k < n; ++k) {
                    if (Pick(3) == 0)
                        NonAscii();
                    else
                        Put('a' + static_cast<uint32_t>(k % 26));
                }
                break;
            }
            case 5: Put(Pick(2) ? static_cast<uint32_t>(0) : static_cast<uint32_t>("\"';=[]\x1A"[Pick(7)])); break;
            case 6: Put(".BAT"); break;
            default: Put(Pick(2) ? "Example CD" : "SETUP.EXE /q"); break;
            }
        }
        // A quote is left open one time in four, and a closing one may be '"' even after an
        // opening '\''.
        if (cQuote && Pick(4))
            Put(static_cast<unsigned char>(Pick(4) ? cQuote : '"'));
    }

    std::string Encode()
    {
        std::string out;
        switch (m_form) {
        case Form::Ansi:
            for (uint32_t u : m_units)
                out += static_cast<char>(u & 0xFF);
            break;
        case Form::Utf8Mark:
            out = "\xEF\xBB\xBF";
            for (uint32_t u : m_units) {
                if (u & kRaw)
                    out += static_cast<char>(u & 0xFF);
                else
                    AppendUtf8(out, u);
            }
            break;
        case Form::Utf16LE:
        case Form::Utf16BE: {
            bool bBig = m_form == Form::Utf16BE;
            out = bBig ? "\xFE\xFF" : "\xFF\xFE";
            for (uint32_t u : m_units) {
                // 0x20AC becomes AC 20 in little-endian order and 20 AC in big-endian.
                char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>((u >> 8) & 0xFF);
                out += bBig ? hi : lo;
                out += bBig ? lo : hi;
            }
            break;
        }
        }
        if (m_form != Form::Ansi && Pick(5) == 0)
            OddEnd(out);
        return out;
    }

    void OddEnd(std::string& out)
    {
        // Either way a UTF-16 file ends up with an odd number of bytes. The size test keeps a bare
        // UTF-8 mark whole.
        if (Pick(2) && out.size() > 3)
            out.pop_back();
        else
            out += static_cast<char>(Pick(2) ? 'k' : 0xE9);
    }

    // A name as the launcher would ask for it: its bytes in the code page,
    // sometimes with a blank around it or a lead byte after it.
    std::string Asked(const std::vector<uint32_t>& units)
    {
        std::string out;
        if (m_form == Form::Ansi) {
            for (uint32_t u : units)
                out += static_cast<char>(u & 0xFF);
        } else {
            std::u16string wide;
            for (uint32_t u : units)
                wide += static_cast<char16_t>(u & 0xFFFF);
            m_page.FromWide(wide.data(), wide.size(), out);
        }
        // Ansi names can hold a NUL, and the query ends before it. With none, find gives npos and
        // the whole name stays.
        out = out.substr(0, out.find('\0'));
        switch (Pick(8)) {
        case 0: out = " " + out + "\t"; break;
        case 1: if (m_page.IsDoubleByte()) out += '\x81'; break;
        default: break;
        }
        return out;
    }

    std::mt19937 m_random;
    const CCodePage& m_page;
    Form m_form = Form::Ansi;
    std::vector<uint32_t> m_units;
    std::vector<Name> m_names;
};
