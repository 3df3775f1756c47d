// The 8-bit bitmap writer (see BmpWrite.h). Field offsets are the reader's.
#include "cdtool/picture/BmpWrite.h"
#include <string.h>
#include "bitmap/DibDrawPlan.h"
#include "bitmap/DibReader.h"
#include "bitmap/LittleEndian.h"

namespace {

enum : uint32_t
{
    kBfSize = 2,
    kTableEntries = 256,
    kTableBytes = 4 * kTableEntries,
    kBitsOffset = kFileHeaderBytes + kInfoHeaderBytes + kTableBytes,
    kPixelsPerMetre = 2835,             // 72 dots an inch
};

}  // namespace

std::vector<uint8_t> Bitmap8FileBytes(const IndexedImage& image)
{
    uint32_t cbRow = (static_cast<uint32_t>(image.nWidth) + 3) & ~3u;
    uint32_t cbBits = cbRow * static_cast<uint32_t>(image.nHeight);
    std::vector<uint8_t> file(kBitsOffset + cbBits, 0);
    uint8_t* p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    PutLE32(p + kBfSize, static_cast<uint32_t>(file.size()));
    PutLE32(p + kBfOffBits, kBitsOffset);

    uint8_t* pInfo = p + kFileHeaderBytes;
    PutLE32(pInfo + kBiSize, kInfoHeaderBytes);
    PutLE32(pInfo + kBiWidth, static_cast<uint32_t>(image.nWidth));
    PutLE32(pInfo + kBiHeight, static_cast<uint32_t>(image.nHeight));   // positive: bottom-up
    PutLE16(pInfo + kBiPlanes, 1);
    PutLE16(pInfo + kBiBitCount, 8);
    PutLE32(pInfo + kBiCompression, kCompressionRgb);
    PutLE32(pInfo + kBiSizeImage, cbBits);
    PutLE32(pInfo + kBiXPelsPerMeter, kPixelsPerMetre);
    PutLE32(pInfo + kBiYPelsPerMeter, kPixelsPerMetre);
    PutLE32(pInfo + kBiClrUsed, kTableEntries);
    PutLE32(pInfo + kBiClrImportant, 0);

    uint8_t* pTable = pInfo + kInfoHeaderBytes;
    for (uint32_t i = 0; i < kTableEntries; ++i) {
        pTable[4 * i] = image.palette[i].b;
        pTable[4 * i + 1] = image.palette[i].g;
        pTable[4 * i + 2] = image.palette[i].r;
    }

    uint8_t* pBits = p + kBitsOffset;
    for (int y = 0; y < image.nHeight; ++y)
        memcpy(pBits + cbRow * static_cast<uint32_t>(image.nHeight - 1 - y),
                    image.indices.data() + static_cast<size_t>(y) * image.nWidth,
                    static_cast<size_t>(image.nWidth));
    return file;
}
