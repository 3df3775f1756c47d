// Reads a bitmap file into a packed bitmap: one block holding the 40-byte info
// header, the colour table as 4-byte entries and the pixel bits, in that order.
// The parsing is plain; the file and the block come through DibIo, so that the
// Windows build, the native tests, the fuzzer and the benchmarks all run it.
#pragma once
#include <stdint.h>

// Sizes of the on-disk structures, and offsets of the fields the reader uses.
enum : uint32_t
{
    kFileHeaderBytes = 14,
    kInfoHeaderBytes = 40,
    kCoreHeaderBytes = 12,

    kBfType = 0,
    kBfOffBits = 10,

    kBiSize = 0,
    kBiWidth = 4,
    kBiHeight = 8,
    kBiPlanes = 12,
    kBiBitCount = 14,
    kBiCompression = 16,
    kBiSizeImage = 20,
    kBiXPelsPerMeter = 24,
    kBiYPelsPerMeter = 28,
    kBiClrUsed = 32,
    kBiClrImportant = 36,

    kBcWidth = 4,
    kBcHeight = 6,
    kBcPlanes = 8,
    kBcBitCount = 10,
};

enum : uint32_t
{
    kReadChunkBytes = 0x8000,
    // Largest colour count whose table (4 bytes an entry) stays below 64 KB:
    // the count and the table's length are 16-bit numbers.
    kMaxTableColors = 0xFFFF / 4,
    // Largest image the reader accepts. A launcher backdrop is screen-sized
    // (4000 x 3000 at 24 bits is 36 MB); this keeps a header of a few bytes
    // from asking for gigabytes of zero-filled memory.
    kMaxImageBytes = 0x10000000,
};

// The reader's two calls into its platform; pContext is handed back to each
// as it is. An object that holds the file and the block makes one of these
// of itself.
struct DibIo
{
    void* pContext;
    // Copies up to cb bytes from position nPos of the file to pDest and returns
    // how many arrived: fewer at the end of the file, none past it or on error.
    uint32_t (*pfnReadAt)(void* pContext, uint32_t nPos, uint8_t* pDest, uint32_t cb);
    // Makes the block cb bytes long: the first call allocates it, a later one
    // grows it, keeping its contents. The bytes added may hold anything: the
    // reader writes or clears every one (the Windows block comes zero-filled
    // anyway). Returns the block's address, or null, in which case the block
    // stays as it was.
    uint8_t* (*pfnGrowBlock)(void* pContext, uint32_t cb);
};

// The DibIo of an object with ReadAt and GrowBlock members.
template <class T>
DibIo DibIoOf(T* pObject)
{
    return { pObject,
             [](void* p, uint32_t nPos, uint8_t* pDest, uint32_t cb) { return static_cast<T*>(p)->ReadAt(nPos, pDest, cb); },
             [](void* p, uint32_t cb) { return static_cast<T*>(p)->GrowBlock(cb); } };
}

// Why the reader refused a file, for whoever explains it (portico-cd); the
// launcher only sees that no block came back.
enum class DibRefusal
{
    None,
    Short,                                // fewer than 14, or 40, bytes at the start
    HeaderForm,                           // an info header neither of 40 nor of 12 bytes
    ImageSize,                            // an image size negative or above kMaxImageBytes
    TableSize,                            // more colours than a 16-bit table length holds
    NoMemory,                             // the block could not be had
};

// Colour count of an info header of either form (its first 40 bytes).
uint16_t CountColors(const uint8_t* pInfoHeader);

// Length of that header's colour table in the file: 3 bytes an entry for the
// 12-byte form, 4 for the 40-byte form.
uint16_t ColorTableBytes(const uint8_t* pInfoHeader);

// Reads up to cb bytes from nPos to pDest in pieces of at most 0x8000 bytes,
// stopping at the first piece that comes back short. Returns the bytes read.
uint32_t ReadInChunks(const DibIo& io, uint32_t nPos, uint8_t* pDest, uint32_t cb);

// Reads the file header (if any), the info header and the colour table of the
// file that starts at nStart into a new block of 40 + 4 x N bytes. Returns the
// block's address and the file position of the pixel bits, or null when the
// headers are refused or the block cannot be had (nothing is allocated then).
// *pWhy, when given, says why on failure.
uint8_t* ReadBitmapHeader(const DibIo& io, uint32_t nStart, uint32_t* pnBitsPos,
                          DibRefusal* pWhy = nullptr);

// Reads a whole file (starting at position 0) into a packed bitmap. Returns the
// block's address and size, or null; after a failure the binding frees what it
// allocated.
uint8_t* ReadBitmapFile(const DibIo& io, uint32_t* pcbBlock, DibRefusal* pWhy = nullptr);
