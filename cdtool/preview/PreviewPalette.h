// The 256-colour picture of the bitmap face as Windows shows it, computed
// from the true-colour one: Wine draws a 256-colour display with the 20
// static colours only, while Windows realises the picture's own palette.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

struct PaletteColor
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
    bool operator==(const PaletteColor& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The colours in the system palette once a logical palette of the table's
// colours is realised in the foreground, as the palette manager does it:
// the 20 static colours stay in their places; each entry, in table order,
// that no colour there matches exactly takes the next free place, until
// the 236 free places are used up; the entries left over get none (they
// are drawn in the nearest colour there). In the order of the places.
std::vector<PaletteColor> RealisedSystemPalette(const std::vector<PaletteColor>& table);

// The 20 static colours, in the order of their places.
std::vector<PaletteColor> StaticPalette();

// The index of the colour nearest to c (the least sum of squared
// differences), the first of equals.
size_t NearestColor(const std::vector<PaletteColor>& palette, PaletteColor c);

struct PixelRect
{
    int left;
    int top;
    int right;                            // exclusive
    int bottom;                           // exclusive
};

// An RGB picture, 3 bytes a pixel, rows top down.
struct RgbPixels
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint8_t> bytes;
};

// Maps every pixel as a 256-colour display shows it: inside the picture's
// rectangle to the nearest colour of the realised system palette, elsewhere
// (the frame, the buttons, drawn without the picture's palette) to the
// nearest static colour.
void MapTo256Colors(const std::vector<PaletteColor>& system, const PixelRect& picture, RgbPixels* pImage);

// Binary PPM (P6, maximum 255), as ImageMagick writes it; false when the
// bytes are not one.
bool ParsePpm(const std::vector<uint8_t>& data, RgbPixels* pImage);
std::vector<uint8_t> FormatPpm(const RgbPixels& image);
