// CDib in-process under Wine: crafted files load and draw into a memory
// context exactly as ImageMagick decodes them (its output is committed beside
// the fixtures), a bitmap without a palette fills the clip box with the
// current button-face colour, and the palette and size follow the header.
#include <windows.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <vector>
#include "bitmap/Dib.h"
#include "classlib/DC.h"
#include "classlib/GdiObject.h"
#include "tests/MemorySurface.h"
#include "tests/TempFiles.h"

namespace {

const COLORREF kSentinel = RGB(1, 2, 3);

// This file is tests/wine/Dib_test.cpp of the source tree, which Wine reaches
// through drive Z:.
std::string SourcePath(const char* pszRelative)
{
    std::string path = __FILE__;
    size_t nAt = path.rfind("tests/wine/");
    return "Z:" + path.substr(0, nAt) + pszRelative;
}

std::string FixturePath(const std::string& name)
{
    return SourcePath("tests/fixtures/bitmaps/") + name;
}

// The name CDib is given: a copy of the fixture in the temporary folder, as
// OpenFile takes names shorter than 128 characters and the checkout may lie
// deep. A fixture that does not exist gives a name that does not either.
std::string LoadName(const std::string& name)
{
    std::string copy = TempPath("dib-" + name.substr(name.rfind('/') + 1));
    ::DeleteFileA(copy.c_str());
    ::CopyFileA(FixturePath(name).c_str(), copy.c_str(), FALSE);
    return copy;
}

struct Image
{
    int nWidth = 0;
    int nHeight = 0;
    std::vector<COLORREF> pixels;          // top row first
    COLORREF At(int x, int y) const { return pixels[y * nWidth + x]; }
};

// The binary PPM that ImageMagick writes: "P6", width, height, 255, one
// blank, then red, green, blue for each pixel.
bool ReadPpm(const std::string& path, Image* pImage)
{
    std::string bytes = ReadFileBytes(path);
    int nMax = 0;
    int nHeaderBytes = 0;
    std::string head = bytes.substr(0, 32);
    if (sscanf(head.c_str(), "P6 %d %d %d%n", &pImage->nWidth, &pImage->nHeight, &nMax,
               &nHeaderBytes) != 3 || nMax != 255)
        return false;
    size_t nAt = static_cast<size_t>(nHeaderBytes) + 1;
    size_t nPixels = static_cast<size_t>(pImage->nWidth) * pImage->nHeight;
    if (bytes.size() != nAt + 3 * nPixels)
        return false;
    for (size_t i = 0; i < nPixels; ++i, nAt += 3)
        pImage->pixels.push_back(RGB(bytes[nAt], bytes[nAt + 1], bytes[nAt + 2]));
    return true;
}

// A memory surface filled with the sentinel colour, and the context CDib
// draws into.
class CTarget
{
public:
    CTarget(int nWidth, int nHeight) : m_surface(nWidth, nHeight), m_dc(m_surface.Dc())
    {
        if (m_surface.Ok())
            m_surface.Fill(kSentinel);
    }
    BOOL IsReady() const { return m_surface.Ok(); }
    CDC* DC() { return &m_dc; }
    COLORREF At(int x, int y) const { return m_surface.At(x, y); }
    int Width() const { return m_surface.Width(); }
    int Height() const { return m_surface.Height(); }

private:
    MemorySurface m_surface;
    CDCHandle m_dc;                        // declared after the surface that owns it
};

std::string Hex(COLORREF cr)
{
    char sz[16];
    snprintf(sz, sizeof sz, "%06lX", static_cast<unsigned long>(cr));
    return sz;
}

// Compares the target with the image at (x, y) and the sentinel everywhere
// outside the image; returns the first differences.
std::string Differences(const CTarget& target, const Image& image, int x, int y)
{
    std::string s;
    int nCount = 0;
    ::GdiFlush();
    for (int ty = 0; ty < target.Height(); ++ty)
        for (int tx = 0; tx < target.Width(); ++tx) {
            int ix = tx - x;
            int iy = ty - y;
            bool bInside = ix >= 0 && iy >= 0 && ix < image.nWidth && iy < image.nHeight;
            COLORREF crWant = bInside ? image.At(ix, iy) : kSentinel;
            COLORREF crGot = target.At(tx, ty);
            if (crGot != crWant && ++nCount <= 5)
                s += "(" + std::to_string(tx) + "," + std::to_string(ty) + ") got " + Hex(crGot) +
                     " want " + Hex(crWant) + "; ";
        }
    if (nCount)
        s += std::to_string(nCount) + " pixels differ";
    return s;
}

TEST(DibDraw, PixelsMatchAnIndependentDecoder)
{
    const char* files[] = {
        "pal1",             // 1 bit, odd width
        "pal4",             // 4 bits, bfOffBits 0
        "pal8",             // 8 bits, gap before the bits
        "pal8-20",          // 8 bits, 20 colours
        "pal8-core",        // 12-byte header, 256 triples
        "rle8",             // run-length, 8 bits
        "rle4",             // run-length, 4 bits
        "rgb24-table",      // 24 bits with a table: drawn with its palette
        "topdown8",         // negative height: drawn upright
    };
    for (const char* pszFile : files) {
        SCOPED_TRACE(pszFile);
        Image image;
        ASSERT_TRUE(ReadPpm(FixturePath(std::string(pszFile) + ".ppm"), &image));
        CDib dib;
        ASSERT_TRUE(dib.LoadFile(LoadName(std::string(pszFile) + ".bmp").c_str()));
        ASSERT_TRUE(dib.GetPalette() != nullptr);
        CTarget target(32, 24);
        ASSERT_TRUE(target.IsReady());
        HGDIOBJ hPalette = ::GetCurrentObject(target.DC()->Hdc(), OBJ_PAL);
        dib.Draw(target.DC(), 5, 3);
        EXPECT_EQ("", Differences(target, image, 5, 3));
        EXPECT_EQ(hPalette, ::GetCurrentObject(target.DC()->Hdc(), OBJ_PAL))
            << "the target's palette is put back";
        // Each draw converts the whole bitmap again; a second one lands the same.
        CTarget again(32, 24);
        dib.Draw(again.DC(), 0, 0);
        EXPECT_EQ("", Differences(again, image, 0, 0));
    }
}

TEST(DibDraw, ShortStoredSizeDrawsOnlyTheRowsItHolds)
{
    // short8 is full8 with a stored size of its bottom three rows: those are
    // drawn as the decoder reads full8. The five rows above are not converted
    // and stay as the new device bitmap came, black under Wine; had they been
    // converted from whatever lies past the block, they would show colours of
    // the table, none of which is black.
    Image image;
    ASSERT_TRUE(ReadPpm(FixturePath("full8.ppm"), &image));
    for (int y = 0; y < image.nHeight - 3; ++y)
        for (int x = 0; x < image.nWidth; ++x)
            image.pixels[y * image.nWidth + x] = RGB(0, 0, 0);
    CDib dib;
    ASSERT_TRUE(dib.LoadFile(LoadName("short8.bmp").c_str()));
    CTarget target(20, 20);
    dib.Draw(target.DC(), 6, 4);
    EXPECT_EQ("", Differences(target, image, 6, 4));
}

TEST(DibDraw, WithoutAPaletteFillsTheClipBoxWithButtonFace)
{
    // A colour of our own, so that a fill with any fixed colour shows.
    const int nElement = COLOR_BTNFACE;
    const COLORREF crSaved = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF crFace = RGB(0x12, 0x9A, 0x5C);
    ASSERT_TRUE(::SetSysColors(1, &nElement, &crFace));
    ASSERT_EQ(crFace, ::GetSysColor(COLOR_BTNFACE));

    struct Case { const char* pszName; const char* pszFirst; const char* pszThen; };
    const Case cases[] = {
        {"never loaded", nullptr, nullptr},
        {"24 bits without a table", "rgb24.bmp", nullptr},
        {"a failed load after a good one", "pal8.bmp", "missing.bmp"},
        {"a refused header after a good one", "pal8.bmp", "../../fuzz/seeds/v4header.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        CDib dib;
        if (c.pszFirst) {
            ASSERT_TRUE(dib.LoadFile(LoadName(c.pszFirst).c_str()));
        }
        if (c.pszThen) {
            std::string name = LoadName(c.pszThen);
            if (std::string(c.pszThen) != "missing.bmp") {
                ASSERT_FALSE(ReadFileBytes(name).empty()) << "the fixture was not copied";
            }
            ASSERT_FALSE(dib.LoadFile(name.c_str()));
        }
        EXPECT_TRUE(dib.GetPalette() == nullptr);
        CTarget target(24, 16);
        ::IntersectClipRect(target.DC()->Hdc(), 4, 2, 19, 11);
        dib.Draw(target.DC(), 1, 1);       // the position does not matter
        Image fill;
        fill.nWidth = 15;
        fill.nHeight = 9;
        fill.pixels.assign(15 * 9, crFace);
        EXPECT_EQ("", Differences(target, fill, 4, 2));
    }
    ::SetSysColors(1, &nElement, &crSaved);
}

// How many of the 256 colours of a table (blue, green, red, reserved) the
// system palette holds.
int CountInSystemPalette(HDC hDC, const unsigned char* pTable)
{
    PALETTEENTRY system[256];
    if (::GetSystemPaletteEntries(hDC, 0, 256, system) != 256)
        return -1;
    int nFound = 0;
    for (int i = 0; i < 256; ++i) {
        const unsigned char* pQuad = pTable + 4 * i;
        for (const PALETTEENTRY& e : system)
            if (e.peRed == pQuad[2] && e.peGreen == pQuad[1] && e.peBlue == pQuad[0]) {
                ++nFound;
                break;
            }
    }
    return nFound;
}

TEST(DibDrawDepth8, DrawRealisesThePaletteInTheTarget)
{
    // On a 256-colour display drawing realises the bitmap's palette (in the
    // target, and again in the memory context), which maps its colours into
    // the system palette beside the 20 static ones.
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(hWnd != nullptr);
    HDC hDC = ::GetDC(hWnd);
    ASSERT_TRUE((::GetDeviceCaps(hDC, RASTERCAPS) & RC_PALETTE) != 0);
    std::string file = ReadFileBytes(FixturePath("pal8.bmp"));
    ASSERT_GE(file.size(), 54u + 1024u);
    const unsigned char* pTable = reinterpret_cast<const unsigned char*>(&file[54]);
    {
        CDCHandle dc(hDC);
        HGDIOBJ hPalette = ::GetCurrentObject(hDC, OBJ_PAL);
        CDib dib;
        ASSERT_TRUE(dib.LoadFile(LoadName("pal8.bmp").c_str()));
        int nBefore = CountInSystemPalette(hDC, pTable);
        dib.Draw(&dc, 0, 0);
        EXPECT_EQ(hPalette, ::GetCurrentObject(hDC, OBJ_PAL)) << "the target's palette is put back";
        int nAfter = CountInSystemPalette(hDC, pTable);
        // Wine maps fewer than the 236 free entries; well over half is plenty
        // to tell a realised palette from none.
        EXPECT_GE(nAfter - nBefore, 128) << nBefore << " of the bitmap's colours before, " << nAfter << " after";
    }
    ::ReleaseDC(hWnd, hDC);
    ::DestroyWindow(hWnd);
}

TEST(DibLoad, PaletteHasOneEntryPerTableEntry)
{
    struct Case { const char* pszFile; UINT nEntries; size_t nTableAt; size_t nEntryBytes; };
    const Case cases[] = {
        {"pal1.bmp", 2, 54, 4},
        {"pal4.bmp", 16, 54, 4},
        {"pal8.bmp", 256, 54, 4},
        {"pal8-20.bmp", 20, 54, 4},
        {"pal8-core.bmp", 256, 26, 3},
        {"rgb24-table.bmp", 256, 54, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        std::string file = ReadFileBytes(FixturePath(c.pszFile));
        ASSERT_GE(file.size(), c.nTableAt + c.nEntries * c.nEntryBytes);
        CDib dib;
        ASSERT_TRUE(dib.LoadFile(LoadName(c.pszFile).c_str()));
        ASSERT_TRUE(dib.GetPalette() != nullptr);
        PALETTEENTRY entries[300];
        ASSERT_EQ(c.nEntries, ::GetPaletteEntries(*dib.GetPalette(), 0, 300, entries));
        for (UINT i = 0; i < c.nEntries; ++i) {
            auto pEntry = reinterpret_cast<const unsigned char*>(&file[c.nTableAt + i * c.nEntryBytes]);
            EXPECT_EQ(RGB(pEntry[2], pEntry[1], pEntry[0]),
                      RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue)) << "entry " << i;
            EXPECT_EQ(0, entries[i].peFlags) << "entry " << i;
        }
    }
}

TEST(DibLoad, SizeIsTheLow16BitsOfWidthAndOfHeightMagnitude)
{
    struct Case { const char* pszFile; LONG cx; LONG cy; };
    const Case cases[] = {
        {"pal8.bmp", 9, 7},
        {"pal8-core.bmp", 6, 4},
        {"rle8.bmp", 8, 4},
        {"rgb24.bmp", 6, 4},
        {"topdown8.bmp", 6, 4},            // height -4: top-down, 4 rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszFile);
        CDib dib;
        ASSERT_TRUE(dib.LoadFile(LoadName(c.pszFile).c_str()));
        SIZE size = {-1, -1};
        dib.GetSize(&size);
        EXPECT_EQ(c.cx, size.cx);
        EXPECT_EQ(c.cy, size.cy);
    }
}

// A locked block's address, unlocked again at once.
static const BYTE* PlaceOf(HGLOBAL hBlock)
{
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(hBlock));
    ::GlobalUnlock(hBlock);
    return p;
}

// The packed bitmap stays unlocked between calls, and an unlocked movable
// block may move: each call that reads it must lock it again. Here the block
// is moved into pages of its own (a block this large gets them from the
// heap) and then moved again, which gives those pages back to the system;
// the test maps pages of 0xEE bytes at the old address, where a reading
// through an address kept from before would find them.
TEST(DibLoad, BlockMayMoveBetweenCalls)
{
    Image image;
    ASSERT_TRUE(ReadPpm(FixturePath("pal8.ppm"), &image));
    CDib dib;
    ASSERT_TRUE(dib.LoadFile(LoadName("pal8.bmp").c_str()));
    HGLOBAL hBlock = dib.Block();
    ASSERT_TRUE(hBlock != nullptr);
    EXPECT_EQ(0u, ::GlobalFlags(hBlock) & GMEM_LOCKCOUNT) << "left locked by the load";

    const SIZE_T cbOwnPages = 0x200000;
    ASSERT_EQ(hBlock, ::GlobalReAlloc(hBlock, cbOwnPages, GMEM_MOVEABLE));
    const BYTE* pOld = PlaceOf(hBlock);
    ASSERT_EQ(hBlock, ::GlobalReAlloc(hBlock, 2 * cbOwnPages, GMEM_MOVEABLE));
    ASSERT_NE(pOld, PlaceOf(hBlock)) << "the block did not move";
    MEMORY_BASIC_INFORMATION info;
    ASSERT_EQ(sizeof info, ::VirtualQuery(pOld, &info, sizeof info));
    ASSERT_EQ(static_cast<DWORD>(MEM_FREE), info.State) << "the block's old pages were kept";
    // Reserved address space starts on a 64 KB boundary, as the old pages did.
    void* pBase = reinterpret_cast<void*>(reinterpret_cast<UINT_PTR>(pOld) & ~UINT_PTR(0xFFFF));
    void* pFill = ::VirtualAlloc(pBase, cbOwnPages, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_EQ(pBase, pFill) << "the old address could not be mapped again";
    memset(pFill, 0xEE, cbOwnPages);

    SIZE size = {-1, -1};
    dib.GetSize(&size);
    EXPECT_EQ(9, size.cx);
    EXPECT_EQ(7, size.cy);
    CTarget target(32, 24);
    dib.Draw(target.DC(), 5, 3);
    EXPECT_EQ("", Differences(target, image, 5, 3));
    EXPECT_EQ(0u, ::GlobalFlags(hBlock) & GMEM_LOCKCOUNT) << "left locked by a call";
    ::VirtualFree(pFill, 0, MEM_RELEASE);
}

TEST(DibLoad, UnreadableFilesLoadNothing)
{
    const char* files[] = {
        "missing.bmp",
        "../../fuzz/seeds/v4header.bmp",      // 108-byte header
        "../../fuzz/seeds/negative-size.bmp", // stored size negative as a signed number
        "make-fixtures.py",                   // not a bitmap: its "biSize" is neither 40 nor 12
    };
    for (const char* pszFile : files) {
        SCOPED_TRACE(pszFile);
        std::string name = LoadName(pszFile);
        if (std::string(pszFile) != "missing.bmp") {
            ASSERT_FALSE(ReadFileBytes(name).empty()) << "the fixture was not copied";
        }
        CDib dib;
        EXPECT_FALSE(dib.LoadFile(name.c_str()));
        EXPECT_TRUE(dib.GetPalette() == nullptr);
    }
}

}  // namespace
