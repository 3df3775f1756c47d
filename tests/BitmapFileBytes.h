// Bitmap files made by tests, byte by byte: an 8-bit file with a colour
// table or a 24-bit one, bottom-up rows as most files have them, or top-down
// (a negative height) for the same picture.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

inline void Put16(std::string& s, unsigned v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

inline void Put32(std::string& s, DWORD v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A bitmap file of nBits (8 or 24) per pixel; colour(x, y) counts y from the
// top and gives the table index (8) or the colour (24).
inline std::string BitmapFile(int nWidth, int nHeight, int nBits, const std::vector<COLORREF>& table,
                       const std::function<DWORD(int, int)>& colour, bool bTopDown = false)
{
    int nStride = ((nWidth * nBits / 8) + 3) & ~3;
    DWORD nImage = static_cast<DWORD>(nStride * nHeight);
    DWORD nOffset = 14 + 40 + 4 * static_cast<DWORD>(table.size());
    std::string s = "BM";
    Put32(s, nOffset + nImage);
    Put32(s, 0);
    Put32(s, nOffset);
    Put32(s, 40);
    Put32(s, static_cast<DWORD>(nWidth));
    Put32(s, static_cast<DWORD>(bTopDown ? -nHeight : nHeight));
    Put16(s, 1);
    Put16(s, static_cast<unsigned>(nBits));
    Put32(s, BI_RGB);
    Put32(s, nImage);
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, static_cast<DWORD>(table.size()));
    Put32(s, 0);
    for (COLORREF cr : table) {
        s += char(GetBValue(cr));
        s += char(GetGValue(cr));
        s += char(GetRValue(cr));
        s += '\0';
    }
    for (int i = 0; i < nHeight; ++i) {
        int y = bTopDown ? i : nHeight - 1 - i;
        std::string row;
        for (int x = 0; x < nWidth; ++x) {
            DWORD v = colour(x, y);
            if (nBits == 8) {
                row += char(v);
            } else {
                row += char(GetBValue(v));
                row += char(GetGValue(v));
                row += char(GetRValue(v));
            }
        }
        row.resize(static_cast<size_t>(nStride), '\0');
        s += row;
    }
    return s;
}

// A bitmap file of any header: nColors grey table entries (biClrUsed) and
// cbImage zero bytes of bits (the stored biSizeImage), for headers that load
// but that the conversion may refuse.
inline std::string HeaderBitmapFile(LONG nWidth, LONG nHeight, WORD nBits, DWORD nCompression,
                                    DWORD nColors, DWORD cbImage)
{
    DWORD nOffset = 14 + 40 + 4 * nColors;
    std::string s = "BM";
    Put32(s, nOffset + cbImage);
    Put32(s, 0);
    Put32(s, nOffset);
    Put32(s, 40);
    Put32(s, static_cast<DWORD>(nWidth));
    Put32(s, static_cast<DWORD>(nHeight));
    Put16(s, 1);
    Put16(s, nBits);
    Put32(s, nCompression);
    Put32(s, cbImage);
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, nColors);
    Put32(s, 0);
    for (DWORD i = 0; i < nColors; ++i) {
        s += char(i * 16);
        s += char(i * 16);
        s += char(i * 16);
        s += '\0';
    }
    s.append(cbImage, '\0');
    return s;
}
