// libFuzzer target: arbitrary bytes through the bitmap reader, the palette
// build and the draw plan. The binding hands out blocks of exactly the asked
// size, so AddressSanitizer flags any byte read or written past one; every
// byte a draw would hand to the platform is read here to prove it is inside.
#include <stdint.h>
#include <stdlib.h>
#include <vector>
#include "bitmap/DibDrawPlan.h"
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "bitmap/LittleEndian.h"
#include "bitmap/Palette.h"

namespace {

// Fuzzing wants many runs a second; a larger block stands for memory running out.
const uint32_t kFuzzBlockLimit = 1u << 20;

volatile uint32_t g_nSink;

void Require(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}

uint32_t SumBytes(const uint8_t* p, uint64_t cb)
{
    uint32_t nSum = 0;
    for (uint64_t i = 0; i < cb; ++i)
        nSum += p[i];
    return nSum;
}

// What SetDIBits would read with this plan: the header, the colour lookups
// (masks for bit fields), and the scan lines, or for run-length data the
// stored size, from the bits.
void ReadWhatADrawReads(const uint8_t* pBlock, uint32_t cbBlock)
{
    DibDrawPlan plan;
    if (!PlanDibDraw(pBlock, cbBlock, &plan))
        return;
    uint32_t nWidth = GetLE32(pBlock + kBiWidth);
    int32_t nHeight = GetLE32Signed(pBlock + kBiHeight);
    uint16_t nBitCount = GetLE16(pBlock + kBiBitCount);
    uint32_t nCompression = GetLE32(pBlock + kBiCompression);
    uint64_t nColors = GetLE32(pBlock + kBiClrUsed);
    Require(plan.nWidth == nWidth);
    Require(plan.nHeight == static_cast<uint32_t>(nHeight < 0 ? -int64_t(nHeight) : nHeight));
    Require(plan.nScanLines >= 1 && plan.nScanLines <= plan.nHeight);
    Require(plan.nBitsOffset == 40 + 4 * nColors);

    uint64_t nLookups = nColors ? nColors : nBitCount <= 8 ? (1u << nBitCount) : 0;
    uint64_t cbLookups = 4 * nLookups + (nCompression == kCompressionBitFields ? 12 : 0);
    uint64_t cbBits;
    if (nCompression == kCompressionRle8 || nCompression == kCompressionRle4)
        cbBits = GetLE32(pBlock + kBiSizeImage);
    else
        cbBits = uint64_t(plan.nScanLines) * ((uint64_t(nBitCount) * nWidth + 31) / 32 * 4);
    g_nSink = SumBytes(pBlock, 40 + cbLookups) + SumBytes(pBlock + plan.nBitsOffset, cbBits);
}

void CheckPackedBitmap(const uint8_t* pBlock, uint32_t cbBlock)
{
    uint32_t nColors = GetLE32(pBlock + kBiClrUsed);
    uint32_t cbImage = GetLE32(pBlock + kBiSizeImage);
    uint16_t nBitCount = GetLE16(pBlock + kBiBitCount);
    Require(GetLE32(pBlock + kBiSize) == 40);
    Require(nColors <= kMaxTableColors && cbImage <= kMaxImageBytes);
    Require(cbBlock == 40 + 4 * nColors + cbImage);
    Require(nColors != 0 || (nBitCount != 1 && nBitCount != 4 && nBitCount != 8));

    // The palette build reads biClrUsed entries of the table.
    std::vector<uint8_t> record(PaletteRecordBytes(static_cast<uint16_t>(nColors)));
    FillPaletteRecord(pBlock + 40, static_cast<uint16_t>(nColors), record.data());
    g_nSink = SumBytes(record.data(), record.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    {
        DibStdIo io(pData, cbData);
        io.SetBlockLimit(kFuzzBlockLimit);
        io.SetFillByte(0xCD);
        uint32_t cbBlock = 0;
        uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
        if (pBlock) {
            Require(pBlock == io.Block() && cbBlock == io.BlockSize());
            CheckPackedBitmap(pBlock, cbBlock);
            ReadWhatADrawReads(pBlock, cbBlock);
        }
    }
    // The plan must also hold for blocks the reader would never make: the
    // input itself, taken as a packed bitmap (libFuzzer's copy is exact-size).
    if (cbData <= 0xFFFFFFFFu)
        ReadWhatADrawReads(pData, static_cast<uint32_t>(cbData));
    return 0;
}
