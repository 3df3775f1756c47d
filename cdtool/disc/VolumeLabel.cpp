// Volume labels and the code-page conversions of autorun.inf (see VolumeLabel.h).
#include "cdtool/disc/VolumeLabel.h"
#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>
#include <iconv.h>
#include <locale.h>
#include <wctype.h>
#include <algorithm>
#include <vector>
#include "cdtool/check/CdFolder.h"

namespace {

// ISO 9660's primary volume descriptor: sector 16, its id at offset 40.
const off_t kPvdOffset = 16 * 2048;
const off_t kVolumeIdOffset = kPvdOffset + 40;

// iconv from one character set to another; false on a character the target
// cannot hold. bTranslit: ASCII look-alikes for accented letters, which
// glibc takes from the locale, so a UTF-8 one is used for the call.
bool Convert(const std::string& strIn, const char* pszFrom, const std::string& strTo, std::string* pstrOut)
{
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    locale_t old = utf8 ? uselocale(utf8) : static_cast<locale_t>(0);
    iconv_t cd = iconv_open(strTo.c_str(), pszFrom);
    bool bOk = cd != reinterpret_cast<iconv_t>(-1);
    std::string strOut;
    if (bOk) {
        std::vector<char> in(strIn.begin(), strIn.end());
        char* pIn = in.data();
        size_t cbIn = in.size();
        char buf[256];
        while (bOk && cbIn > 0) {
            char* pOut = buf;
            size_t cbOut = sizeof buf;
            if (iconv(cd, &pIn, &cbIn, &pOut, &cbOut) == static_cast<size_t>(-1) && errno != E2BIG)
                bOk = false;
            strOut.append(buf, static_cast<size_t>(pOut - buf));
        }
        char* pOut = buf;
        size_t cbOut = sizeof buf;
        iconv(cd, nullptr, nullptr, &pOut, &cbOut);
        strOut.append(buf, static_cast<size_t>(pOut - buf));
        iconv_close(cd);
    }
    if (utf8) {
        uselocale(old);
        freelocale(utf8);
    }
    *pstrOut = strOut;
    return bOk;
}

std::string CodePageName(unsigned nCodePage)
{
    return "CP" + std::to_string(nCodePage);
}

// UTF-8 and UTF-32 both ways, up to a byte that is no UTF-8.
std::u32string Utf32(const std::string& strUtf8)
{
    std::string strOut;
    Convert(strUtf8, "UTF-8", "UTF-32LE", &strOut);
    std::u32string str;
    for (size_t i = 0; i + 3 < strOut.size(); i += 4)
        str += static_cast<char32_t>(static_cast<unsigned char>(strOut[i]) | static_cast<unsigned char>(strOut[i + 1]) << 8
                                     | static_cast<unsigned char>(strOut[i + 2]) << 16
                                     | static_cast<unsigned char>(strOut[i + 3]) << 24);
    return str;
}

std::string Utf8(const std::u32string& str)
{
    std::string strIn, strOut;
    for (char32_t c : str)
        for (int nShift = 0; nShift < 32; nShift += 8)
            strIn += static_cast<char>((c >> nShift) & 0xFF);
    Convert(strIn, "UTF-32LE", "UTF-8", &strOut);
    return strOut;
}

}  // namespace

std::string IsoVolumeId(const std::string& strText, size_t nMax)
{
    std::string strAscii;
    Convert(strText, "UTF-8", "ASCII//TRANSLIT", &strAscii);
    std::string strId;
    for (char c : UpperAscii(strAscii)) {
        if (strId.size() == nMax)
            break;
        bool bKept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        strId += bKept ? c : '_';
    }
    return strId;
}

std::string IsoLabelFromCaption(const std::string& strCaption, bool bAscii)
{
    std::u32string strText;
    if (bAscii)
        for (char c : IsoVolumeId(strCaption, std::string::npos))
            strText += static_cast<char32_t>(c);
    else
        strText = Utf32(strCaption);
    // Letters of every script count, as C.UTF-8 classes them.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    std::u32string strLabel;
    size_t nUnits = 0;                        // UTF-16 units, as Joliet holds them
    for (char32_t c : strText) {
        bool bKept = c != '_' && (utf8 ? iswalnum_l(static_cast<wint_t>(c), utf8) : (c < 0x80 && isalnum(static_cast<int>(c))));
        if (!bKept && (strLabel.empty() || strLabel.back() == '_'))
            continue;
        size_t nNeed = c > 0xFFFF ? 2 : 1;
        if (nUnits + nNeed > kMaxJolietLabel)
            break;
        strLabel += bKept ? static_cast<char32_t>(utf8 ? towupper_l(static_cast<wint_t>(c), utf8) : toupper(static_cast<int>(c)))
                          : U'_';
        nUnits += nNeed;
    }
    if (utf8)
        freelocale(utf8);
    while (!strLabel.empty() && strLabel.back() == '_')
        strLabel.pop_back();
    return strLabel.empty() ? std::string("CD") : Utf8(strLabel);
}

std::string JolietLabel(const std::string& strLabel)
{
    std::u32string strKept;
    size_t nUnits = 0;
    for (char32_t c : Utf32(strLabel)) {
        nUnits += c > 0xFFFF ? 2 : 1;
        if (nUnits > kMaxJolietLabel)
            break;
        strKept += c;
    }
    while (!strKept.empty() && strKept.back() == U' ')
        strKept.pop_back();
    return Utf8(strKept);
}

size_t CharacterCount(const std::string& strUtf8)
{
    size_t n = 0;
    for (char c : strUtf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string FatLabel(const std::string& strLabel)
{
    std::string s = IsoLabelFromCaption(strLabel, true);
    s.resize(std::min(s.size(), kMaxFatLabel));
    while (!s.empty() && s.back() == '_')
        s.pop_back();
    return s;
}

bool TextInCodePage(const std::string& strUtf8, unsigned nCodePage, std::string* pstrOut)
{
    return Convert(strUtf8, "UTF-8", CodePageName(nCodePage), pstrOut);
}

bool TextFromCodePage(const std::string& strText, unsigned nCodePage, std::string* pstrUtf8)
{
    return Convert(strText, CodePageName(nCodePage).c_str(), "UTF-8", pstrUtf8);
}

bool SetPrimaryVolumeId(const std::string& strIso, const std::string& strId, std::string* pstrError)
{
    int fd = open(strIso.c_str(), O_RDWR | O_CLOEXEC);
    char szMagic[6];
    std::string strField = strId;
    strField.resize(kMaxIsoLabel, ' ');
    bool bOk = fd >= 0 && pread(fd, szMagic, sizeof szMagic, kPvdOffset) == static_cast<ssize_t>(sizeof szMagic)
        && memcmp(szMagic, "\x01" "CD001", 6) == 0
        && pwrite(fd, strField.data(), strField.size(), kVolumeIdOffset) == static_cast<ssize_t>(strField.size());
    if (!bOk)
        *pstrError = std::string("cannot set the image's volume id: ") + (errno ? strerror(errno) : "no ISO 9660 volume descriptor");
    if (fd >= 0)
        close(fd);
    return bOk;
}
