// Little-endian reads and writes of file and block bytes by offset, so that no
// code casts bytes onto structs (their layout and alignment are the compiler's).
#pragma once
#include <stdint.h>

inline uint16_t GetLE16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline uint32_t GetLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Two's complement by definition of the file format, not by the compiler's.
inline int32_t GetLE32Signed(const uint8_t* p)
{
    uint32_t u = GetLE32(p);
    return u < 0x80000000u ? static_cast<int32_t>(u)
                           : -static_cast<int32_t>(~u) - 1;
}

inline void PutLE16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void PutLE32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
