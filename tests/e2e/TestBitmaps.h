// Bitmap files made for the end-to-end tests, whose pixels are checked
// against ImageMagick's decode of the same files.
#pragma once
#include <functional>
#include <stdint.h>
#include <string>
#include <vector>
#include <windows.h>
#include "tests/BitmapBytes.h"

namespace e2e {

// An 8-bit bitmap file with the given colour table; index(x, y) counts y
// from the top.
inline std::string Bitmap8File(int nWidth, int nHeight, const std::vector<uint32_t>& table,
                        const std::function<int(int, int)>& index, bool bTopDown = false)
{
    return BitmapFile(nWidth, nHeight, 8, table,
                      [&](int x, int y) { return static_cast<uint32_t>(index(x, y)); }, bTopDown).Str();
}

// 256 colours, and a pattern in which a pixel one place off differs.
inline std::string RichBitmap(int nWidth, int nHeight, bool bTopDown = false)
{
    std::vector<uint32_t> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(RGB(i, (i * 37) & 0xFF, 255 - ((i * 11) & 0xFF)));
    return Bitmap8File(nWidth, nHeight, table,
                       [](int x, int y) { return (x * 7 + y * 13 + (x / 16) * (y / 16)) & 0xFF; },
                       bTopDown);
}

}  // namespace e2e
