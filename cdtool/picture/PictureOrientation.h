// How a picture's stored pixels are turned to be seen as viewers show them,
// by the orientation its EXIF data gives (JPEG's APP1, PNG's eXIf chunk).
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include "cdtool/picture/Resample.h"
#include "cdtool/picture/RgbImage.h"

// EXIF's numbers: 1 as stored, 2 mirrored, 3 turned 180 degrees, 4 flipped,
// 5 transposed, 6 turned 90 degrees clockwise, 7 transversed, 8 turned 90
// degrees anticlockwise. 5 to 8 swap the sides.
inline constexpr int kOrientationAsStored = 1;

// The orientation that EXIF data gives, through libexif; 1 when the data
// holds none or a value out of range. pData is a TIFF structure, with or
// without the "Exif\0\0" that JPEG puts before it.
int ExifOrientation(const uint8_t* pData, size_t cbData);

bool SwapsSides(int nOrientation);

// A part of the picture as it is seen, in the stored pixels' coordinates;
// cxStored x cyStored is the stored size.
SourceRect StoredRect(const SourceRect& rcSeen, int nOrientation, int cxStored, int cyStored);

// The stored pixels turned as they are seen.
RgbImage TurnedImage(const RgbImage& stored, int nOrientation);

// "turned 90 degrees clockwise" and the like; empty for 1.
std::string OrientationText(int nOrientation);
