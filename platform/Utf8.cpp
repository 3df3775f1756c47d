// UTF-8 as the platform reads and writes it (see Utf8.h).
#include "platform/Utf8.h"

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

std::string WideToUtf8(const char16_t* p, size_t n)
{
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = p[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && p[i + 1] >= 0xDC00 && p[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

namespace {

// One sequence at p: its code point, or kBroken; *pn is how many bytes it
// takes. Each following byte is taken while the sequence can still be
// valid; the first that cannot ends it and is read again on its own.
const uint32_t kBroken = 0xFFFFFFFFu;

uint32_t DecodeUtf8(const char* p, size_t cb, size_t* pn)
{
    static const unsigned char kMask[4] = { 0x7F, 0x1F, 0x0F, 0x07 };
    unsigned char c = static_cast<unsigned char>(p[0]);
    *pn = 1;
    if (c < 0x80)
        return c;
    size_t nFollow = (c >= 0xC2 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2 : (c >= 0xF0 && c <= 0xF4) ? 3 : 0;
    if (nFollow + 1 > cb) {
        *pn = cb;                         // runs past the end: one U+FFFD for the rest
        return kBroken;
    }
    uint32_t r = c & kMask[nFollow];
    for (size_t k = 1; k <= nFollow; ++k) {
        unsigned t = static_cast<unsigned char>(p[k]) ^ 0x80u;
        if (t >= 0x40)
            return kBroken;
        r = (r << 6) | t;
        size_t nLeft = nFollow - k;
        if (nLeft == 1 && r >= (0x110000 >> 6))
            return kBroken;
        ++*pn;
        if ((nLeft == 2 && r < 0x10) ||
            (nLeft == 1 && (r < 0x20 || (r >= (0xD800 >> 6) && r <= (0xDFFF >> 6)))) ||
            (nLeft == 0 && r < 0x80))
            return kBroken;
    }
    return nFollow ? r : kBroken;
}

}  // namespace

size_t Utf8UnitLength(const char* p, size_t cb, size_t* pnWide)
{
    size_t n;
    uint32_t c = DecodeUtf8(p, cb, &n);
    *pnWide = (c != kBroken && c >= 0x10000) ? 2 : 1;
    return n;
}

void Utf8ToWide(const char* p, size_t cb, std::u16string& out)
{
    out.reserve(out.size() + cb);
    size_t i = 0;
    while (i < cb) {
        size_t n;
        uint32_t c = DecodeUtf8(p + i, cb - i, &n);
        if (c == kBroken) {
            out += u'\xFFFD';
        } else if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += n;
    }
}
