// Reads an author's picture, PNG, JPEG or BMP, into RGB: PNG and JPEG through
// libpng and libjpeg-turbo, BMP through the launcher's own bitmap reader.
#pragma once
#include <functional>
#include <string>
#include "cdtool/RgbImage.h"

// Pictures larger than this are refused from their header, before any
// pixel memory is taken: a few bytes must not ask for gigabytes.
inline constexpr long long kMaxPicturePixels = 100000000;

struct PixelSize
{
    int cx;
    int cy;
};

// Given the picture's full size, the smallest size that the caller still
// needs it in; a JPEG is then decoded at a reduced scale where libjpeg can
// (its scaled transform is much faster than decoding everything).
using NeededSize = std::function<PixelSize(int cx, int cy)>;

// Decodes strPath into *pImage, composited over crBackground where the
// picture is transparent. On failure returns false with the reason, for
// the author, in *pstrError.
bool DecodePicture(const std::string& strPath, Rgb crBackground, const NeededSize& needed,
                   RgbImage* pImage, std::string* pstrError);
