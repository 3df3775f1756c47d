// A picture in memory as portico-cd works on it: 8-bit red, green and blue
// per pixel, rows top to bottom with no padding.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>

struct Rgb
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

struct RgbImage
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> pixels;             // nWidth x nHeight x 3

    uint8_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * nWidth * 3; }
    const uint8_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * nWidth * 3; }
    Rgb At(int x, int y) const
    {
        const uint8_t* p = Row(y) + 3 * x;
        return Rgb{ p[0], p[1], p[2] };
    }
    // Sizes the image and fills it with one colour.
    void Reset(int cx, int cy, Rgb fill)
    {
        nWidth = cx;
        nHeight = cy;
        pixels.resize(static_cast<size_t>(cx) * cy * 3);
        for (size_t i = 0; i < pixels.size(); i += 3) {
            pixels[i] = fill.r;
            pixels[i + 1] = fill.g;
            pixels[i + 2] = fill.b;
        }
    }
};
