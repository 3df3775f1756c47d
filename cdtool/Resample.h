// Scales pictures with pixman's separable-convolution filter and its
// Lanczos-3 kernel, in the picture's own sRGB values.
#pragma once
#include <string>
#include "cdtool/RgbImage.h"

// A part of a picture in its own pixel coordinates: (x, y) is the top-left
// corner; pixel i covers i to i + 1. The numbers may have fractions.
struct SourceRect
{
    double x;
    double y;
    double cx;
    double cy;
};

// pixman places pixels in 16.16 fixed point: no side may be longer.
inline constexpr int kMaxScaledSide = 32767;

// Scales the part rcSource of src to cx x cy pixels into *pOut. A part that
// is the whole picture at its own size is copied unchanged. On failure (a
// side longer than kMaxScaledSide, or no memory) returns false with the
// reason, for the author, in *pstrError.
bool ResampleLanczos3(const RgbImage& src, const SourceRect& rcSource, int cx, int cy, RgbImage* pOut,
                      std::string* pstrError);
