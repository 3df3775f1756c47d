// The bitmap reader's Windows binding under Wine: the block it hands over is
// unlocked, exactly header, table and bits long, holds the file's bits with
// zeros for what the file lacks, and the file is closed on every path.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "bitmap/DibReaderWin.h"
#include "classlib/GlobalBlock.h"
#include "tests/BitmapBytes.h"
#include "tests/TempFiles.h"

namespace {

Bytes Pattern(size_t n, uint8_t nSeed)
{
    return Bytes().Pattern(n, nSeed);
}

TEST(DibReaderWin, TheBlockIsUnlockedAndHoldsHeaderTableAndBits)
{
    struct Case
    {
        const char* pszName;
        Bytes file;
        Bytes bits;                        // what the block must hold after the table
        DWORD nColors;
    };
    Bytes table8 = Pattern(1024, 3);
    Bytes bits641 = Pattern(309120, 9);    // 641 x 480 x 8: rows of 644
    const Case cases[] = {
        {"bits at bfOffBits after a gap", FileHeader(14 + 40 + 1024 + 5).Add(InfoHeader(641, 480, 8))
                                              .Add(table8).Pattern(5, 1).Add(bits641), bits641, 256},
        {"bfOffBits pointing back into the table",
         FileHeader(14 + 40 + 1000).Add(InfoHeader(2, 2, 8, 0, 8)).Add(table8), table8.Slice(1000, 8), 256},
        {"cut short after the first 0x8000 bytes",
         FileHeader(0).Add(InfoHeader(641, 480, 8)).Add(table8).Add(bits641.Slice(0, 0x8000 + 100)),
         bits641.Slice(0, 0x8000 + 100).Zeros(309120 - 0x8000 - 100), 256},
        {"24 bits, no table, no file header", InfoHeader(3, 2, 24).Pattern(24, 5), Pattern(24, 5), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TempFile file("dib-reader.bmp", c.file.Str());
        ASSERT_TRUE(file.Written());
        CGlobalBlock block(ReadBitmapFile(file.Path().c_str()));
        ASSERT_TRUE(static_cast<HGLOBAL>(block) != nullptr);
        EXPECT_TRUE(file.RemoveNow()) << "the file is still open";
        EXPECT_EQ(0u, ::GlobalFlags(block) & GMEM_LOCKCOUNT) << "handed over locked";
        ASSERT_EQ(40 + 4 * c.nColors + c.bits.size(), ::GlobalSize(block));
        CGlobalLock<BYTE> pBlock(block);
        ASSERT_TRUE(pBlock.Get() != nullptr);
        const BITMAPINFOHEADER* pHeader = reinterpret_cast<const BITMAPINFOHEADER*>(pBlock.Get());
        EXPECT_EQ(40u, pHeader->biSize);
        EXPECT_EQ(c.nColors, pHeader->biClrUsed);
        EXPECT_EQ(c.bits.size(), pHeader->biSizeImage);
        std::string bits(reinterpret_cast<const char*>(pBlock.Get()) + 40 + 4 * c.nColors, c.bits.size());
        EXPECT_TRUE(bits == c.bits.Str()) << "the bits differ";
    }
}

TEST(DibReaderWin, FailuresReturnNoBlockAndCloseTheFile)
{
    struct Case { const char* pszName; Bytes file; };
    Bytes v4 = InfoHeader(1, 1, 24, 0, 4);
    v4[0] = 108;
    const Case cases[] = {
        {"13 bytes", FileHeader(0).Cut(13)},
        {"39 bytes of info header", FileHeader(0).Add(InfoHeader(2, 2, 8).Cut(39))},
        {"108-byte header", FileHeader(0).Add(v4).Zeros(68)},
        {"a 64 KB colour table", InfoHeader(1, 1, 24, 0, 0, 16384)},
        {"a negative image size", InfoHeader(2, 2, 8, 0, 0x80000000u).Add(Pattern(1024, 1))},
        {"400 MB from a tiny file", InfoHeader(20000, 20000, 8).Add(Pattern(1024, 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        TempFile file("dib-reader.bmp", c.file.Str());
        ASSERT_TRUE(file.Written());
        EXPECT_TRUE(ReadBitmapFile(file.Path().c_str()) == nullptr);
        EXPECT_TRUE(file.RemoveNow()) << "the file is still open";
    }
    EXPECT_TRUE(ReadBitmapFile("Z:\\no\\such\\folder\\missing.bmp") == nullptr);
}

// Beyond OpenFile's 127 characters the file is found part by part from the
// current folder, as the platform finds names: any case, "." and "..", a
// dot at the end of a part.
TEST(DibReaderWin, LongPathsAreFoundFromTheCurrentFolder)
{
    std::string strTop = TempFolder() + "portico-dib-" + std::string(100, 'd');
    std::string strPics = strTop + "\\Pics";
    ASSERT_TRUE(CreateDirectoryA(strTop.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(CreateDirectoryA(strPics.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    std::string strFile = strPics + "\\Back.bmp";
    ASSERT_TRUE(WriteFileBytes(strFile, FileHeader(0).Add(InfoHeader(2, 2, 24)).Pattern(16, 2).Str()));
    char szSaved[MAX_PATH];
    ASSERT_NE(0u, GetCurrentDirectoryA(MAX_PATH, szSaved));
    ASSERT_TRUE(SetCurrentDirectoryA(strTop.c_str()));
    const char* const names[] = { "PICS\\BACK.BMP", "pics/./back.bmp", "Pics\\..\\Pics\\Back.bmp.",
                                  "Nowhere\\..\\Pics\\Back.bmp" };
    for (const char* pszName : names) {
        std::string strLong = std::string(pszName) + std::string(130 - strlen(pszName), ' ');
        // The blanks at the end take the name past OpenFile; the platform drops them.
        CGlobalBlock block(ReadBitmapFile(strLong.c_str()));
        EXPECT_TRUE(static_cast<HGLOBAL>(block) != nullptr) << pszName;
    }
    EXPECT_TRUE(ReadBitmapFile((std::string("Pics\\Back.bmp\\x") + std::string(130, ' ')).c_str()) == nullptr);
    SetCurrentDirectoryA(szSaved);
    DeleteFileA(strFile.c_str());
    RemoveDirectoryA(strPics.c_str());
    RemoveDirectoryA(strTop.c_str());
}

}  // namespace
