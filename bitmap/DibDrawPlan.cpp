// Bounds of what drawing a packed bitmap reads (see DibDrawPlan.h).
#include "bitmap/DibDrawPlan.h"
#include "bitmap/DibReader.h"
#include "bitmap/LittleEndian.h"

namespace {

const int64_t kMaxSide = 0xFFFF;           // device bitmaps and sizes are 16-bit here

bool IsConvertible(uint16_t nBitCount, uint32_t nCompression, int32_t nHeight)
{
    switch (nCompression) {
    case kCompressionRgb:
        return nBitCount == 1 || nBitCount == 4 || nBitCount == 8 ||
               nBitCount == 16 || nBitCount == 24 || nBitCount == 32;
    case kCompressionRle8:                 // run-length data is bottom-up only
        return nBitCount == 8 && nHeight > 0;
    case kCompressionRle4:
        return nBitCount == 4 && nHeight > 0;
    case kCompressionBitFields:
        return nBitCount == 16 || nBitCount == 32;
    default:
        return false;
    }
}

}  // namespace

bool PlanDibDraw(const uint8_t* pBlock, uint32_t cbBlock, DibDrawPlan* pPlan)
{
    if (cbBlock < kInfoHeaderBytes || GetLE32(pBlock + kBiSize) != kInfoHeaderBytes)
        return false;
    int64_t nWidth = GetLE32Signed(pBlock + kBiWidth);
    int64_t nHeight = GetLE32Signed(pBlock + kBiHeight);
    uint16_t nBitCount = GetLE16(pBlock + kBiBitCount);
    uint32_t nCompression = GetLE32(pBlock + kBiCompression);
    uint64_t cbImage = GetLE32(pBlock + kBiSizeImage);
    uint64_t nColors = GetLE32(pBlock + kBiClrUsed);
    int64_t nRows = nHeight < 0 ? -nHeight : nHeight;
    if (nWidth < 1 || nWidth > kMaxSide || nRows < 1 || nRows > kMaxSide)
        return false;
    if (!IsConvertible(nBitCount, nCompression, static_cast<int32_t>(nHeight)))
        return false;

    // The conversion looks up biClrUsed entries, or for 1, 4 and 8 bits with
    // none named the full 2, 16 or 256; bit fields put three masks first.
    uint64_t nLookups = nColors;
    if (nLookups == 0 && nBitCount <= 8)
        nLookups = uint64_t(1) << nBitCount;
    uint64_t cbLookups = 4 * nLookups;
    if (nCompression == kCompressionBitFields)
        cbLookups += 12;
    uint64_t nBitsOffset = kInfoHeaderBytes + 4 * nColors;
    if (kInfoHeaderBytes + cbLookups > cbBlock || nBitsOffset > cbBlock)
        return false;
    uint64_t cbBits = cbBlock - nBitsOffset;
    if (cbImage < cbBits)
        cbBits = cbImage;                  // bytes past the stored size are not bits

    uint64_t nScanLines;
    if (nCompression == kCompressionRle8 || nCompression == kCompressionRle4) {
        // The decoder stops at the stored size, which must lie in the block.
        if (cbImage == 0 || nBitsOffset + cbImage > cbBlock)
            return false;
        nScanLines = nRows;
    } else {
        uint64_t cbRow = (uint64_t(nBitCount) * nWidth + 31) / 32 * 4;
        // Both fit 32 bits: the bits lie in the block, and a row of at most
        // 65,535 pixels of at most 32 bits takes 262,140 bytes. A 32-bit
        // division spares the launcher the runtime's 64-bit one.
        nScanLines = static_cast<uint32_t>(cbBits) / static_cast<uint32_t>(cbRow);
        if (nScanLines > uint64_t(nRows))
            nScanLines = nRows;
        if (nScanLines == 0)
            return false;
    }

    pPlan->nWidth = static_cast<uint32_t>(nWidth);
    pPlan->nHeight = static_cast<uint32_t>(nRows);
    pPlan->nScanLines = static_cast<uint32_t>(nScanLines);
    pPlan->nBitsOffset = static_cast<uint32_t>(nBitsOffset);
    return true;
}

DibSize DibPlacedSize(const uint8_t* pHeader)
{
    uint32_t nWidth = GetLE32(pHeader + kBiWidth);
    uint32_t nHeight = GetLE32(pHeader + kBiHeight);
    if (GetLE32Signed(pHeader + kBiHeight) < 0)
        nHeight = 0u - nHeight;            // unsigned: INT_MIN gives 2^31, low bits 0
    return DibSize{ nWidth & 0xFFFFu, nHeight & 0xFFFFu };
}

bool DibHasPalette(const uint8_t* pBlock)
{
    uint32_t nEntries = GetLE32(pBlock + kBiClrUsed);
    return nEntries != 0 && nEntries <= 0xFFFF;
}
