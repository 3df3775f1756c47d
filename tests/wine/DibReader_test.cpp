// The bitmap reader's Windows binding under Wine: the block it hands over is
// unlocked, exactly header, table and bits long, holds the file's bits with
// zeros for what the file lacks, and the file is closed on every path.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "bitmap/DibReaderWin.h"
#include "classlib/GlobalBlock.h"

namespace {

void Put16(std::string& s, unsigned n)
{
    s += static_cast<char>(n & 0xFF);
    s += static_cast<char>((n >> 8) & 0xFF);
}

void Put32(std::string& s, DWORD n)
{
    Put16(s, n & 0xFFFF);
    Put16(s, n >> 16);
}

std::string InfoHeader(LONG nWidth, LONG nHeight, WORD nBitCount, DWORD cbImage, DWORD nClrUsed)
{
    std::string s;
    Put32(s, 40);
    Put32(s, static_cast<DWORD>(nWidth));
    Put32(s, static_cast<DWORD>(nHeight));
    Put16(s, 1);
    Put16(s, nBitCount);
    Put32(s, BI_RGB);
    Put32(s, cbImage);
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, nClrUsed);
    Put32(s, 0);
    return s;
}

std::string FileHeader(DWORD nOffBits)
{
    std::string s = "BM";
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, nOffBits);
    return s;
}

std::string Pattern(size_t n, unsigned nSeed)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>(nSeed + i * 7 + i / 251);
    return s;
}

// A file of the test's own in the temporary folder, deleted afterwards.
class CTempFile
{
public:
    explicit CTempFile(const std::string& contents)
    {
        char szDir[MAX_PATH];
        char szPath[MAX_PATH];
        ::GetTempPathA(MAX_PATH, szDir);
        ::GetTempFileNameA(szDir, "dib", 0, szPath);
        m_path = szPath;
        HANDLE h = ::CreateFileA(szPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD cbWritten = 0;
        ::WriteFile(h, contents.data(), static_cast<DWORD>(contents.size()), &cbWritten, nullptr);
        ::CloseHandle(h);
    }
    ~CTempFile() { ::DeleteFileA(m_path.c_str()); }
    const char* Path() const { return m_path.c_str(); }

    // Only a file that nobody holds open can be deleted.
    BOOL DeleteNow()
    {
        BOOL bOk = ::DeleteFileA(m_path.c_str());
        return bOk;
    }

private:
    std::string m_path;
};

TEST(DibReaderWin, TheBlockIsUnlockedAndHoldsHeaderTableAndBits)
{
    struct Case
    {
        const char* pszName;
        std::string file;
        std::string bits;                  // what the block must hold after the table
        DWORD nColors;
    };
    std::string table8 = Pattern(1024, 3);
    std::string bits641 = Pattern(309120, 9);   // 641 x 480 x 8: rows of 644
    const Case cases[] = {
        {"bits at bfOffBits after a gap", FileHeader(14 + 40 + 1024 + 5) + InfoHeader(641, 480, 8, 0, 0) +
                                              table8 + Pattern(5, 1) + bits641, bits641, 256},
        {"bfOffBits pointing back into the table",
         FileHeader(14 + 40 + 1000) + InfoHeader(2, 2, 8, 8, 0) + table8, table8.substr(1000, 8), 256},
        {"cut short after the first 0x8000 bytes",
         FileHeader(0) + InfoHeader(641, 480, 8, 0, 0) + table8 + bits641.substr(0, 0x8000 + 100),
         bits641.substr(0, 0x8000 + 100) + std::string(309120 - 0x8000 - 100, '\0'), 256},
        {"24 bits, no table, no file header", InfoHeader(3, 2, 24, 0, 0) + Pattern(24, 5), Pattern(24, 5), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CTempFile file(c.file);
        CGlobalBlock block(ReadBitmapFile(file.Path()));
        ASSERT_TRUE(static_cast<HGLOBAL>(block) != nullptr);
        EXPECT_TRUE(file.DeleteNow()) << "the file is still open";
        EXPECT_EQ(0u, ::GlobalFlags(block) & GMEM_LOCKCOUNT) << "handed over locked";
        ASSERT_EQ(40 + 4 * c.nColors + c.bits.size(), ::GlobalSize(block));
        CGlobalLock<BYTE> pBlock(block);
        ASSERT_TRUE(pBlock.Get() != nullptr);
        const BITMAPINFOHEADER* pHeader = reinterpret_cast<const BITMAPINFOHEADER*>(pBlock.Get());
        EXPECT_EQ(40u, pHeader->biSize);
        EXPECT_EQ(c.nColors, pHeader->biClrUsed);
        EXPECT_EQ(c.bits.size(), pHeader->biSizeImage);
        std::string bits(reinterpret_cast<const char*>(pBlock.Get()) + 40 + 4 * c.nColors, c.bits.size());
        EXPECT_TRUE(bits == c.bits) << "the bits differ";
    }
}

TEST(DibReaderWin, FailuresReturnNoBlockAndCloseTheFile)
{
    struct Case { const char* pszName; std::string file; };
    std::string v4 = InfoHeader(1, 1, 24, 4, 0);
    v4[0] = 108;
    const Case cases[] = {
        {"13 bytes", FileHeader(0).substr(0, 13)},
        {"39 bytes of info header", FileHeader(0) + InfoHeader(2, 2, 8, 0, 0).substr(0, 39)},
        {"108-byte header", FileHeader(0) + v4 + std::string(68, '\0')},
        {"a 64 KB colour table", InfoHeader(1, 1, 24, 0, 16384)},
        {"a negative image size", InfoHeader(2, 2, 8, 0x80000000u, 0) + Pattern(1024, 1)},
        {"400 MB from a tiny file", InfoHeader(20000, 20000, 8, 0, 0) + Pattern(1024, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        CTempFile file(c.file);
        EXPECT_TRUE(ReadBitmapFile(file.Path()) == nullptr);
        EXPECT_TRUE(file.DeleteNow()) << "the file is still open";
    }
    EXPECT_TRUE(ReadBitmapFile("Z:\\no\\such\\folder\\missing.bmp") == nullptr);
}

}  // namespace
