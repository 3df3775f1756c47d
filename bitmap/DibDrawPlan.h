// Decides how much of a packed bitmap may be handed to the platform's DIB
// conversion, so that no header can make it read outside the block, and the
// size by which the bitmap is placed.
#pragma once
#include <stdint.h>

// Compression values of the info header that the conversion takes.
enum : uint32_t
{
    kCompressionRgb = 0,
    kCompressionRle8 = 1,
    kCompressionRle4 = 2,
    kCompressionBitFields = 3,
};

struct DibDrawPlan
{
    uint32_t nWidth;        // device bitmap and copy: pixels across
    uint32_t nHeight;       // device bitmap and copy: pixels down (|biHeight|)
    uint32_t nScanLines;    // scan lines to convert, from scan line 0
    uint32_t nBitsOffset;   // the bits' offset in the block: 40 + 4 x biClrUsed
};

// Fills the plan for the block of cbBlock bytes and returns true when the
// conversion, given the block's header, its colour table and nScanLines rows
// from nBitsOffset, reads only bytes inside the block and inside the stored
// image size. Returns false when nothing can be drawn safely: a header form,
// bit count or compression the conversion does not take, a side of 0 or more
// than 65,535 pixels, a table or bits outside the block, or not one whole row.
bool PlanDibDraw(const uint8_t* pBlock, uint32_t cbBlock, DibDrawPlan* pPlan);

struct DibSize
{
    uint32_t cx;
    uint32_t cy;
};

// The size the bitmap is placed by, from its 40-byte info header: the low
// 16 bits of the width and of the height's magnitude, so that a top-down
// bitmap (negative height) lies where the same picture stored bottom-up
// does. Sides that cannot be drawn are reported by their low 16 bits too.
DibSize DibPlacedSize(const uint8_t* pHeader);

// True when the block's colour table gives the image a palette; without one
// the image is not drawn and its place is filled with the button-face colour.
bool DibHasPalette(const uint8_t* pBlock);
