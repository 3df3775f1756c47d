// Bitmap files and packed bitmaps made by tests byte by byte: the headers and
// colour tables the reader's tests put together field by field, and whole
// 8- and 24-bit files of a given picture for the window and end-to-end tests.
// Plain C++, so the native tests, the tests under Wine and the benchmarks
// share it.
#pragma once
#include <functional>
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

class Bytes
{
public:
    Bytes& U8(uint8_t n) { m_v.push_back(n); return *this; }
    Bytes& Le16(uint16_t n) { return U8(n & 0xFF).U8(n >> 8); }
    Bytes& Le32(uint32_t n) { return Le16(n & 0xFFFF).Le16(n >> 16); }
    Bytes& Add(const Bytes& b) { m_v.insert(m_v.end(), b.m_v.begin(), b.m_v.end()); return *this; }
    Bytes& Add(const void* p, size_t n)
    {
        const uint8_t* pBytes = static_cast<const uint8_t*>(p);
        m_v.insert(m_v.end(), pBytes, pBytes + n);
        return *this;
    }
    Bytes& Zeros(size_t n) { m_v.resize(m_v.size() + n, 0); return *this; }
    // Bytes that differ from their neighbours and from other seeds' bytes, so a
    // misplaced or shifted copy shows.
    Bytes& Pattern(size_t n, uint8_t nSeed)
    {
        for (size_t i = 0; i < n; ++i)
            U8(static_cast<uint8_t>(nSeed + i * 7 + i / 251));
        return *this;
    }
    Bytes& Cut(size_t n) { m_v.resize(n); return *this; }
    Bytes Slice(size_t nFrom, size_t n) const
    {
        Bytes b;
        b.m_v.assign(m_v.begin() + nFrom, m_v.begin() + nFrom + n);
        return b;
    }

    const std::vector<uint8_t>& v() const { return m_v; }
    size_t size() const { return m_v.size(); }
    const uint8_t* data() const { return m_v.data(); }
    uint8_t& operator[](size_t i) { return m_v[i]; }
    // The bytes as a file's contents, for the helpers that write files.
    std::string Str() const { return std::string(m_v.begin(), m_v.end()); }

private:
    std::vector<uint8_t> m_v;
};

// The 14-byte file header; the reader ignores the file size, so 0 does.
inline Bytes FileHeader(uint32_t nOffBits, uint32_t cbFile = 0)
{
    return Bytes().U8('B').U8('M').Le32(cbFile).Le16(0).Le16(0).Le32(nOffBits);
}

inline Bytes InfoHeader(int32_t nWidth, int32_t nHeight, uint16_t nBitCount,
                        uint32_t nCompression = 0, uint32_t cbImage = 0,
                        uint32_t nClrUsed = 0, uint32_t nClrImportant = 0)
{
    return Bytes().Le32(40).Le32(static_cast<uint32_t>(nWidth)).Le32(static_cast<uint32_t>(nHeight))
        .Le16(1).Le16(nBitCount).Le32(nCompression).Le32(cbImage)
        .Le32(2835).Le32(2835).Le32(nClrUsed).Le32(nClrImportant);
}

inline Bytes CoreHeader(uint16_t nWidth, uint16_t nHeight, uint16_t nBitCount)
{
    return Bytes().Le32(12).Le16(nWidth).Le16(nHeight).Le16(1).Le16(nBitCount);
}

// Colour n of a table: blue, green and red all differ between entries.
inline uint8_t TableBlue(uint32_t i) { return static_cast<uint8_t>(i); }
inline uint8_t TableGreen(uint32_t i) { return static_cast<uint8_t>(i * 3 + 1); }
inline uint8_t TableRed(uint32_t i) { return static_cast<uint8_t>(255 - i); }

// The file's reserved byte is not zero, to show that it passes as stored.
inline Bytes Quads(uint32_t n, uint8_t nReserved = 0x5A)
{
    Bytes b;
    for (uint32_t i = 0; i < n; ++i)
        b.U8(TableBlue(i)).U8(TableGreen(i)).U8(TableRed(i)).U8(nReserved);
    return b;
}

inline Bytes Triples(uint32_t n)
{
    Bytes b;
    for (uint32_t i = 0; i < n; ++i)
        b.U8(TableBlue(i)).U8(TableGreen(i)).U8(TableRed(i));
    return b;
}

// Colours as the platform's COLORREF holds them: 0x00BBGGRR.
inline uint8_t RedOf(uint32_t cr) { return static_cast<uint8_t>(cr); }
inline uint8_t GreenOf(uint32_t cr) { return static_cast<uint8_t>(cr >> 8); }
inline uint8_t BlueOf(uint32_t cr) { return static_cast<uint8_t>(cr >> 16); }

// A whole bitmap file of nBits (4, 8 or 24) per pixel with the given colour
// table; colour(x, y) counts y from the top and gives the table index (4 and
// 8 bits) or the colour (24 bits). Rows are stored bottom-up, as most files have
// them, or top-down (a negative height) for the same picture.
inline Bytes BitmapFile(int nWidth, int nHeight, int nBits, const std::vector<uint32_t>& table,
                        const std::function<uint32_t(int, int)>& color, bool bTopDown = false)
{
    uint32_t cbRow = (static_cast<uint32_t>(nWidth) * static_cast<uint32_t>(nBits) + 31) / 32 * 4;
    uint32_t cbImage = cbRow * static_cast<uint32_t>(nHeight);
    uint32_t nOffBits = 14 + 40 + 4 * static_cast<uint32_t>(table.size());
    Bytes b = FileHeader(nOffBits, nOffBits + cbImage);
    b.Add(InfoHeader(nWidth, bTopDown ? -nHeight : nHeight, static_cast<uint16_t>(nBits), 0, cbImage,
                     static_cast<uint32_t>(table.size())));
    for (uint32_t cr : table)
        b.U8(BlueOf(cr)).U8(GreenOf(cr)).U8(RedOf(cr)).U8(0);
    for (int i = 0; i < nHeight; ++i) {
        int y = bTopDown ? i : nHeight - 1 - i;
        size_t nRowStart = b.size();
        for (int x = 0; x < nWidth; ++x) {
            uint32_t v = color(x, y);
            if (nBits == 4 && x % 2)
                b[b.size() - 1] |= static_cast<uint8_t>(v & 0x0F);
            else if (nBits == 4)
                b.U8(static_cast<uint8_t>(v << 4));
            else if (nBits == 8)
                b.U8(static_cast<uint8_t>(v));
            else
                b.U8(BlueOf(v)).U8(GreenOf(v)).U8(RedOf(v));
        }
        b.Zeros(cbRow - (b.size() - nRowStart));
    }
    return b;
}

// A 24-bit file of one colour.
inline Bytes SolidBitmapFile(int nWidth, int nHeight, uint32_t cr)
{
    return BitmapFile(nWidth, nHeight, 24, {}, [cr](int, int) { return cr; });
}

// A bitmap file of any header: nColors grey table entries (biClrUsed) and
// cbImage zero bytes of bits (the stored biSizeImage), for headers that load
// but that the conversion may refuse.
inline Bytes HeaderBitmapFile(int32_t nWidth, int32_t nHeight, uint16_t nBits, uint32_t nCompression,
                              uint32_t nColors, uint32_t cbImage)
{
    uint32_t nOffBits = 14 + 40 + 4 * nColors;
    Bytes b = FileHeader(nOffBits, nOffBits + cbImage);
    b.Add(InfoHeader(nWidth, nHeight, nBits, nCompression, cbImage, nColors));
    for (uint32_t i = 0; i < nColors; ++i)
        b.U8(static_cast<uint8_t>(i * 16)).U8(static_cast<uint8_t>(i * 16)).U8(static_cast<uint8_t>(i * 16)).U8(0);
    return b.Zeros(cbImage);
}
