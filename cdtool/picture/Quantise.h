// Reduces a picture to 256 colours with libimagequant, dithered, with the 20
// static colours of a 256-colour display at their system places (0-9 and
// 246-255) and the other 236 entries chosen from the picture.
#pragma once
#include <string>
#include <vector>
#include "cdtool/picture/RgbImage.h"

struct IndexedImage
{
    int nWidth = 0;
    int nHeight = 0;
    Rgb palette[256] = {};
    std::vector<uint8_t> indices;            // nWidth x nHeight, rows top to bottom
};

bool QuantiseWithStaticColors(const RgbImage& image, IndexedImage* pOut, std::string* pstrError);
