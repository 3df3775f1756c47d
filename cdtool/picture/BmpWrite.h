// Writes the launcher's kind of bitmap file: uncompressed, 8 bits a pixel,
// a colour table of 256 entries, rows bottom-up.
#pragma once
#include <stdint.h>
#include <vector>
#include "cdtool/picture/Quantise.h"

std::vector<uint8_t> Bitmap8FileBytes(const IndexedImage& image);
