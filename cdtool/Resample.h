// Scales pictures with a Lanczos filter of three lobes, a row pass and a
// column pass (the filter is separable), in the picture's own sRGB values.
#pragma once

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

// Scales the part rcSource of src to cx x cy pixels into *pOut. A part that
// is the whole picture at its own size is copied unchanged.
void ResampleLanczos3(const RgbImage& src, const SourceRect& rcSource, int cx, int cy, RgbImage* pOut);
