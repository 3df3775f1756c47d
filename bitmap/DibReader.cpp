// Reads a bitmap file into a packed bitmap (see DibReader.h).
#include "bitmap/DibReader.h"
#include <string.h>
#include "bitmap/LittleEndian.h"

namespace {

const uint16_t kBitmapSignature = 0x4D42;  // "BM"

uint16_t ColorsForBitCount(uint16_t nBitCount)
{
    switch (nBitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

void ClearBytes(uint8_t* p, uint32_t cb)
{
    if (cb != 0)
        memset(p, 0, cb);
}

// The image size of a header with biSizeImage 0: rows of whole 32-bit words.
// Worked out exactly; a negative result, or one that the 32-bit arithmetic of
// the format cannot hold, is refused rather than wrapped into a small number
// that would not describe the picture.
bool ComputeImageSize(uint16_t nBitCount, int32_t nWidth, int32_t nHeight,
                      uint32_t* pcbImage)
{
    if (nWidth < 0 || nHeight < 0)
        return false;
    uint64_t nRowBits = uint64_t(nBitCount) * uint64_t(nWidth) + 31;
    if (nRowBits > 0xFFFFFFFFu)
        return false;
    uint64_t cbImage = nRowBits / 32 * 4 * uint64_t(nHeight);
    if (cbImage > 0x7FFFFFFFu)
        return false;
    *pcbImage = static_cast<uint32_t>(cbImage);
    return true;
}

// Turns a 12-byte header, read as 40 bytes, into the 40-byte form in place.
void ConvertCoreHeader(uint8_t* pHeader, uint16_t nColors)
{
    uint16_t nWidth = GetLE16(pHeader + kBcWidth);
    uint16_t nHeight = GetLE16(pHeader + kBcHeight);
    uint16_t nPlanes = GetLE16(pHeader + kBcPlanes);
    uint16_t nBitCount = GetLE16(pHeader + kBcBitCount);
    PutLE32(pHeader + kBiSize, kInfoHeaderBytes);
    PutLE32(pHeader + kBiWidth, nWidth);
    PutLE32(pHeader + kBiHeight, nHeight);
    PutLE16(pHeader + kBiPlanes, nPlanes);
    PutLE16(pHeader + kBiBitCount, nBitCount);
    PutLE32(pHeader + kBiCompression, 0);
    PutLE32(pHeader + kBiSizeImage, 0);
    PutLE32(pHeader + kBiXPelsPerMeter, 0);
    PutLE32(pHeader + kBiYPelsPerMeter, 0);
    PutLE32(pHeader + kBiClrUsed, nColors);
    PutLE32(pHeader + kBiClrImportant, nColors);
}

// The 12-byte form stores blue, green, red triples; they were read into the
// front of the table and are spread out to quads from the last one down, as
// quad i never starts before triple i.
void WidenTriples(uint8_t* pTable, uint32_t nColors)
{
    for (uint32_t i = nColors; i-- > 0;) {
        uint8_t nBlue = pTable[3 * i];
        uint8_t nGreen = pTable[3 * i + 1];
        uint8_t nRed = pTable[3 * i + 2];
        pTable[4 * i] = nBlue;
        pTable[4 * i + 1] = nGreen;
        pTable[4 * i + 2] = nRed;
        pTable[4 * i + 3] = 0;
    }
}

}  // namespace

uint16_t CountColors(const uint8_t* pInfoHeader)
{
    if (GetLE32(pInfoHeader + kBiSize) == kCoreHeaderBytes)
        return ColorsForBitCount(GetLE16(pInfoHeader + kBcBitCount));
    uint32_t nUsed = GetLE32(pInfoHeader + kBiClrUsed);
    if (nUsed != 0)
        return static_cast<uint16_t>(nUsed);
    return ColorsForBitCount(GetLE16(pInfoHeader + kBiBitCount));
}

uint16_t ColorTableBytes(const uint8_t* pInfoHeader)
{
    uint32_t nEntryBytes = GetLE32(pInfoHeader + kBiSize) == kCoreHeaderBytes ? 3 : 4;
    return static_cast<uint16_t>(CountColors(pInfoHeader) * nEntryBytes);
}

uint32_t ReadInChunks(const DibIo& io, uint32_t nPos, uint8_t* pDest, uint32_t cb)
{
    uint32_t cbDone = 0;
    while (cb - cbDone > kReadChunkBytes) {
        uint32_t cbGot = io.pfnReadAt(io.pContext, nPos + cbDone, pDest + cbDone, kReadChunkBytes);
        cbDone += cbGot;
        if (cbGot < kReadChunkBytes)
            return cbDone;
    }
    if (cb > cbDone)
        cbDone += io.pfnReadAt(io.pContext, nPos + cbDone, pDest + cbDone, cb - cbDone);
    return cbDone;
}

uint8_t* ReadBitmapHeader(const DibIo& io, uint32_t nStart, uint32_t* pnBitsPos, DibRefusal* pWhy)
{
    DibRefusal why;
    if (!pWhy)
        pWhy = &why;
    *pWhy = DibRefusal::Short;
    uint8_t fileHeader[kFileHeaderBytes];
    if (io.pfnReadAt(io.pContext, nStart, fileHeader, kFileHeaderBytes) != kFileHeaderBytes)
        return nullptr;
    uint32_t nOffBits = 0;
    uint32_t nPos = nStart;                // no file header: the info header is first
    if (GetLE16(fileHeader + kBfType) == kBitmapSignature) {
        nOffBits = GetLE32(fileHeader + kBfOffBits);
        nPos += kFileHeaderBytes;
    }

    // Both forms are read as 40 bytes, so a 12-byte header needs 28 more
    // bytes of table or bits behind it.
    uint8_t header[kInfoHeaderBytes];
    if (io.pfnReadAt(io.pContext, nPos, header, kInfoHeaderBytes) != kInfoHeaderBytes)
        return nullptr;
    uint16_t nColors = CountColors(header);
    uint32_t cbFileTable = ColorTableBytes(header);
    uint32_t nForm = GetLE32(header + kBiSize);
    if (nForm == kCoreHeaderBytes)
        ConvertCoreHeader(header, nColors);
    else if (nForm != kInfoHeaderBytes)
        return *pWhy = DibRefusal::HeaderForm, nullptr;
    *pWhy = DibRefusal::ImageSize;
    nPos += nForm;                         // the table follows the header as stored

    uint32_t cbImage = GetLE32(header + kBiSizeImage);
    if (cbImage == 0) {
        if (!ComputeImageSize(GetLE16(header + kBiBitCount),
                              GetLE32Signed(header + kBiWidth),
                              GetLE32Signed(header + kBiHeight), &cbImage))
            return nullptr;
        PutLE32(header + kBiSizeImage, cbImage);
    }
    if (cbImage > kMaxImageBytes)          // also every size negative as signed
        return nullptr;
    if (GetLE32(header + kBiClrUsed) == 0)
        PutLE32(header + kBiClrUsed, CountColors(header));
    // A stored count must fit the 16-bit table length; then it also equals N,
    // which places the bits where every reader of the block looks for them.
    if (GetLE32(header + kBiClrUsed) > kMaxTableColors)
        return *pWhy = DibRefusal::TableSize, nullptr;
    static_assert(kInfoHeaderBytes + 4ull * kMaxTableColors + kMaxImageBytes <= 0xFFFFFFFFull,
                  "the block size of an accepted header fits 32 bits");

    *pWhy = DibRefusal::NoMemory;
    uint8_t* pBlock = io.pfnGrowBlock(io.pContext, kInfoHeaderBytes + 4u * nColors);
    if (!pBlock)
        return nullptr;
    *pWhy = DibRefusal::None;
    for (uint32_t i = 0; i < kInfoHeaderBytes; ++i)
        pBlock[i] = header[i];

    // A table cut short by the end of the file leaves zeros (black entries).
    uint8_t* pTable = pBlock + kInfoHeaderBytes;
    if (nColors != 0) {
        uint32_t cbGot = io.pfnReadAt(io.pContext, nPos, pTable, cbFileTable);
        ClearBytes(pTable + cbGot, 4u * nColors - cbGot);
        if (nForm == kCoreHeaderBytes)
            WidenTriples(pTable, nColors);
    }
    nPos += cbFileTable;

    *pnBitsPos = nOffBits != 0 ? nStart + nOffBits : nPos;
    return pBlock;
}

uint8_t* ReadBitmapFile(const DibIo& io, uint32_t* pcbBlock, DibRefusal* pWhy)
{
    uint32_t nBitsPos = 0;
    uint8_t* pBlock = ReadBitmapHeader(io, 0, &nBitsPos, pWhy);
    if (!pBlock)
        return nullptr;
    uint32_t cbTable = ColorTableBytes(pBlock);
    uint32_t cbImage = GetLE32(pBlock + kBiSizeImage);
    uint32_t cbBlock = kInfoHeaderBytes + cbTable + cbImage;
    pBlock = io.pfnGrowBlock(io.pContext, cbBlock);
    if (!pBlock) {
        if (pWhy)
            *pWhy = DibRefusal::NoMemory;
        return nullptr;
    }
    // Bits cut short by the end of the file leave the rest of the block zero.
    uint8_t* pBits = pBlock + kInfoHeaderBytes + cbTable;
    uint32_t cbGot = ReadInChunks(io, nBitsPos, pBits, cbImage);
    ClearBytes(pBits + cbGot, cbImage - cbGot);
    *pcbBlock = cbBlock;
    return pBlock;
}
