// The 20 static colours of a 256-colour Windows display at their places in
// the system palette: the first ten and the last ten of its 256 entries. A
// picture's palette that holds them at the same places maps onto them exactly.
#pragma once
#include <stdint.h>

struct StaticColor
{
    uint8_t nIndex;
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

inline constexpr int kStaticColorCount = 20;

inline constexpr StaticColor kStaticColors[kStaticColorCount] = {
    { 0, 0, 0, 0 },         { 1, 128, 0, 0 },       { 2, 0, 128, 0 },       { 3, 128, 128, 0 },
    { 4, 0, 0, 128 },       { 5, 128, 0, 128 },     { 6, 0, 128, 128 },     { 7, 192, 192, 192 },
    { 8, 192, 220, 192 },   { 9, 166, 202, 240 },
    { 246, 255, 251, 240 }, { 247, 160, 160, 164 }, { 248, 128, 128, 128 }, { 249, 255, 0, 0 },
    { 250, 0, 255, 0 },     { 251, 255, 255, 0 },   { 252, 0, 0, 255 },     { 253, 255, 0, 255 },
    { 254, 0, 255, 255 },   { 255, 255, 255, 255 },
};
