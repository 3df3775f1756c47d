// Builds small bitmap files and blocks byte by byte for the bitmap tests.
#pragma once

#include <cstdint>
#include <vector>

class Bytes
{
public:
    Bytes& U8(uint8_t n) { m_v.push_back(n); return *this; }
    Bytes& Le16(uint16_t n) { return U8(n & 0xFF).U8(n >> 8); }
    Bytes& Le32(uint32_t n) { return Le16(n & 0xFFFF).Le16(n >> 16); }
    Bytes& Add(const Bytes& b) { m_v.insert(m_v.end(), b.m_v.begin(), b.m_v.end()); return *this; }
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

private:
    std::vector<uint8_t> m_v;
};

inline Bytes FileHeader(uint32_t nOffBits)
{
    return Bytes().U8('B').U8('M').Le32(0).Le16(0).Le16(0).Le32(nOffBits);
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
