// The profile reader's rules for the text of names (see ProfileText.h).
#include "platform/ProfileText.h"
#include <string.h>

namespace {

unsigned char FoldAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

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

bool IsWideBlank(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x1A;
}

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

bool SameFolded(const char16_t* p1, size_t n1, const char16_t* p2, size_t n2)
{
    if (n1 != n2)
        return false;
    for (size_t i = 0; i < n1; ++i)
        if (FoldWide(p1[i]) != FoldWide(p2[i]))
            return false;
    return true;
}
