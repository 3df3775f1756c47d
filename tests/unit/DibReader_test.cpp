// The bitmap file reader over its native binding: accepted files become the
// exact packed bitmap, refused ones allocate nothing or fail cleanly.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "bitmap/LittleEndian.h"
#include "tests/BitmapBytes.h"

namespace {

// Feeds in-memory files to the bitmap reader and compares the packed block, header then table then
// bits, with one built by hand. Load and the accept and refuse tables cover whole files through
// DibStdIo, whose fill byte, block limit and grow count expose uncleared memory and allocation
// steps. RecordingIo wraps the same binding to log each read, which shows the piece sizes and
// destinations. The last tests call ReadBitmapHeader, CountColors and ColorTableBytes directly,
// without loading any bits.
std::vector<uint8_t> Load(const Bytes& file, bool* pbOk = nullptr)
{
    DibStdIo io(file.data(), file.size());
    io.SetFillByte(0xCD);                  // what the file lacks must be cleared by the reader
    uint32_t cbBlock = 0;
    uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
    if (pbOk)
        *pbOk = pBlock != nullptr;
    if (!pBlock)
        return {};
    EXPECT_EQ(io.BlockSize(), cbBlock);
    // The first call makes room for header and table, the second extends the block by the image
    // size. The refuse cases with 1 and 2 grow calls stop at these same two steps.
    EXPECT_EQ(2, io.GrowCalls()) << "allocated once and grown once";
    return std::vector<uint8_t>(pBlock, pBlock + cbBlock);
}

struct AcceptCase
{
    const char* pszName;
    Bytes file;
    Bytes block;                           // the packed bitmap it must become
};

std::vector<AcceptCase> AcceptCases()
{
    std::vector<AcceptCase> cases;
    Bytes bits2x2 = Bytes().Pattern(8, 1);                 // 8 bits, 2 x 2: rows of 4
    // The input headers below store 0 for image size and colour count, yet the expected header
    // holds 8 and 256: the reader fills in both. Inputs that differ only in where the bits lie
    // must give this same block.
    Bytes packed2x2 = InfoHeader(2, 2, 8, 0, 8, 256).Add(Quads(256)).Add(bits2x2);

    cases.push_back({"no file header: bits follow the table",
                     InfoHeader(2, 2, 8).Add(Quads(256)).Add(bits2x2), packed2x2});
    cases.push_back({"bfOffBits 0: bits follow the table",
                     FileHeader(0).Add(InfoHeader(2, 2, 8)).Add(Quads(256)).Add(bits2x2), packed2x2});
    cases.push_back({"bfOffBits leaves a gap that is skipped",
                     FileHeader(14 + 40 + 1024 + 6).Add(InfoHeader(2, 2, 8)).Add(Quads(256))
                         .Pattern(6, 200).Add(bits2x2),
                     packed2x2});
    // The offset is 14 + 40 + 1016 = 1070, 8 bytes before the table ends at 1078. Entries 254 and
    // 255 therefore appear twice in the block, once as colours and once as the image bits.
    cases.push_back({"bfOffBits may point back into the table",
                     FileHeader(14 + 40 + 1016).Add(InfoHeader(2, 2, 8)).Add(Quads(256)),
                     InfoHeader(2, 2, 8, 0, 8, 256).Add(Quads(256)).Add(Quads(256).Slice(1016, 8))});

    // The widened form of the 12-byte header: size 40, image size 8 from two rows of 3 pixels
    // padded to 4, and both colour counts set to 256. The triples have no reserved byte, so each
    // widened entry gets 0 there.
    Bytes packedCore = Bytes().Le32(40).Le32(3).Le32(2).Le16(1).Le16(8).Le32(0).Le32(8)
                           .Le32(0).Le32(0).Le32(256).Le32(256).Add(Quads(256, 0)).Add(bits2x2);
    cases.push_back({"12-byte header with 256 triples is widened",
                     FileHeader(0).Add(CoreHeader(3, 2, 8)).Add(Triples(256)).Add(bits2x2), packedCore});
    cases.push_back({"12-byte header without a file header",
                     CoreHeader(3, 2, 8).Add(Triples(256)).Add(bits2x2), packedCore});
    // Reading 40 bytes for the header takes in the 12 header bytes and 28 bytes of the image. With
    // no table the bits begin at byte 12, so the reader must go back for them. Rows of 9 bytes pad
    // to 12, and three rows give 36.
    cases.push_back({"12-byte 24-bit header: no table, 28 bytes of bits read again",
                     CoreHeader(3, 3, 24).Pattern(36, 9),
                     Bytes().Le32(40).Le32(3).Le32(3).Le16(1).Le16(24).Le32(0).Le32(36)
                         .Le32(0).Le32(0).Le32(0).Le32(0).Pattern(36, 9)});

    cases.push_back({"biClrUsed 20: 20 entries, bits at 120",
                     InfoHeader(4, 2, 8, 0, 0, 20).Add(Quads(20)).Pattern(8, 3),
                     InfoHeader(4, 2, 8, 0, 8, 20).Add(Quads(20)).Pattern(8, 3)});
    // One pixel past a multiple of 4 makes the padding matter: 641 bytes round up to 644, and 644
    // x 480 = 309,120.
    cases.push_back({"8 bits, 641 x 480: rows of 644, 309,120 in all",
                     InfoHeader(641, 480, 8).Add(Quads(256)).Pattern(309120, 4),
                     InfoHeader(641, 480, 8, 0, 309120, 256).Add(Quads(256)).Pattern(309120, 4)});
    // 33 pixels need 33 bits, one more than a 4-byte unit holds, so each row takes 8 bytes.
    cases.push_back({"1 bit, 33 x 2: rows of 8, 16 in all",
                     InfoHeader(33, 2, 1).Add(Quads(2)).Pattern(16, 5),
                     InfoHeader(33, 2, 1, 0, 16, 2).Add(Quads(2)).Pattern(16, 5)});
    cases.push_back({"4 bits take 16 entries",
                     InfoHeader(3, 1, 4).Add(Quads(16)).Pattern(4, 6),
                     InfoHeader(3, 1, 4, 0, 4, 16).Add(Quads(16)).Pattern(4, 6)});
    cases.push_back({"24 bits without a table",
                     FileHeader(54).Add(InfoHeader(2, 2, 24)).Pattern(16, 7),
                     InfoHeader(2, 2, 24, 0, 16, 0).Pattern(16, 7)});
    cases.push_back({"24 bits with biClrUsed 256: table stored, bits after it",
                     InfoHeader(2, 2, 24, 0, 0, 256).Add(Quads(256)).Pattern(16, 7),
                     InfoHeader(2, 2, 24, 0, 16, 256).Add(Quads(256)).Pattern(16, 7)});
    // Computed from the dimensions, the size would be 16. The stored 10 must win for compressed
    // data, and the 20 bytes behind it must stay out of the block.
    cases.push_back({"run-length 8 bits: the stored compressed length, as stored",
                     InfoHeader(4, 4, 8, 1, 10).Add(Quads(256)).Pattern(10, 8).Pattern(20, 99),
                     InfoHeader(4, 4, 8, 1, 10, 256).Add(Quads(256)).Pattern(10, 8)});
    cases.push_back({"run-length 4 bits: the stored compressed length, as stored",
                     FileHeader(0).Add(InfoHeader(8, 8, 4, 2, 6)).Add(Quads(16)).Pattern(6, 8).Pattern(20, 99),
                     InfoHeader(8, 8, 4, 2, 6, 16).Add(Quads(16)).Pattern(6, 8)});
    // A stored size spares the reader the multiplication by the height, so the sign does no harm.
    // The same dimensions with a stored size of 0 are among the refused files.
    cases.push_back({"top-down with a stored size passes unchanged",
                     InfoHeader(2, -2, 8, 0, 8, 256).Add(Quads(256)).Add(bits2x2),
                     InfoHeader(2, -2, 8, 0, 8, 256).Add(Quads(256)).Add(bits2x2)});
    cases.push_back({"negative width with a stored size passes unchanged",
                     InfoHeader(-2, 2, 8, 0, 8, 256).Add(Quads(256)).Add(bits2x2),
                     InfoHeader(-2, 2, 8, 0, 8, 256).Add(Quads(256)).Add(bits2x2)});

    // The file holds 402 of the 1024 table bytes. The last two land in entry 100 as blue and
    // green, and the remaining 622 table bytes and 8 image bytes must be zero, not the 0xCD fill.
    cases.push_back({"table cut short: missing entries are black, bits zero",
                     InfoHeader(2, 2, 8).Add(Quads(100)).Pattern(2, 1),
                     InfoHeader(2, 2, 8, 0, 8, 256).Add(Quads(100)).Pattern(2, 1).Zeros(1024 - 402 + 8)});
    cases.push_back({"bits cut short before the first 0x8000 bytes",
                     InfoHeader(100, 100, 8).Add(Quads(256)).Pattern(5000, 2),
                     InfoHeader(100, 100, 8, 0, 10000, 256).Add(Quads(256)).Pattern(5000, 2).Zeros(5000)});
    // 40000 bytes are one full piece of 32768 and 7232 of the second. What the short second read
    // leaves, 25536 bytes, must be cleared.
    cases.push_back({"bits cut short after the first 0x8000 bytes",
                     InfoHeader(256, 256, 8).Add(Quads(256)).Pattern(40000, 2),
                     InfoHeader(256, 256, 8, 0, 65536, 256).Add(Quads(256)).Pattern(40000, 2).Zeros(25536)});
    // Here the first piece is complete and the second read returns nothing, so the end of the file
    // shows only as a read of 0 bytes.
    cases.push_back({"bits cut short exactly at 0x8000 bytes",
                     InfoHeader(256, 256, 8).Add(Quads(256)).Pattern(0x8000, 2),
                     InfoHeader(256, 256, 8, 0, 65536, 256).Add(Quads(256)).Pattern(0x8000, 2).Zeros(0x8000)});
    cases.push_back({"no bits at all",
                     InfoHeader(2, 2, 8).Add(Quads(256)),
                     InfoHeader(2, 2, 8, 0, 8, 256).Add(Quads(256)).Zeros(8)});
    // The file ends after its header, so the whole table and the 4 image bytes must come out as
    // zeros. One limit case on the other side is the refused count of 16384.
    cases.push_back({"largest table below 64 KB",
                     InfoHeader(1, 1, 24, 0, 0, kMaxTableColors),
                     InfoHeader(1, 1, 24, 0, 4, kMaxTableColors).Zeros(4 * kMaxTableColors + 4)});
    return cases;
}

TEST(DibReader, AcceptedFilesBecomeTheirPackedBitmap)
{
    for (const AcceptCase& c : AcceptCases()) {
        SCOPED_TRACE(c.pszName);
        bool bOk = false;
        std::vector<uint8_t> block = Load(c.file, &bOk);
        ASSERT_TRUE(bOk);
        // The size must match before the comparisons below: std::mismatch takes no end for the
        // expected block and would run past it if the loaded one were longer.
        ASSERT_EQ(c.block.size(), block.size());
        // Field by field first, so a wrong header shows which field.
        for (uint32_t nOffset = 0; nOffset < 40; nOffset += 4)
            EXPECT_EQ(GetLE32(c.block.data() + nOffset), GetLE32(block.data() + nOffset))
                << "header bytes " << nOffset;
        auto mismatch = std::mismatch(block.begin(), block.end(), c.block.v().begin());
        EXPECT_TRUE(mismatch.first == block.end())
            << "first wrong byte at " << (mismatch.first - block.begin());
    }
}

// Counts read calls and where they land, over the memory binding.
class RecordingIo
{
public:
    RecordingIo(const Bytes& file) : m_io(file.data(), file.size()) {}
    uint32_t ReadAt(uint32_t nPos, uint8_t* pDest, uint32_t cb)
    {
        // Logged before the read is forwarded, so cb is the length asked for, and a read that
        // returns less or nothing still counts.
        m_reads.push_back({nPos, pDest, cb});
        return m_io.ReadAt(nPos, pDest, cb);
    }
    uint8_t* GrowBlock(uint32_t cb) { return m_io.GrowBlock(cb); }
    // Lets a RecordingIo be passed straight to the reader functions. The binding refers to this
    // object, so it must outlive the call.
    operator DibIo() { return DibIoOf(this); }

    struct Read { uint32_t nPos; uint8_t* pDest; uint32_t cb; };
    std::vector<Read> m_reads;
    DibStdIo m_io;
};

TEST(DibReader, BitsGoStraightIntoTheBlockInPiecesOf0x8000)
{
    // 256 x 257 = 65792 = 2 x 32768 + 256. Rows of 256 bytes need no padding, so the image size
    // equals the pixel count.
    const uint32_t cbImage = 256 * 257;    // two whole pieces and a rest of 256
    Bytes file = FileHeader(14 + 40 + 1024).Add(InfoHeader(256, 257, 8)).Add(Quads(256)).Pattern(cbImage, 3);
    RecordingIo io(file);
    uint32_t cbBlock = 0;
    uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
    ASSERT_TRUE(pBlock != nullptr);
    ASSERT_EQ(40u + 1024 + cbImage, cbBlock);
    // File header, info header, table; then the bits, each piece at its
    // final place in the block.
    ASSERT_EQ(6u, io.m_reads.size());
    EXPECT_EQ(1024u, io.m_reads[2].cb);
    // Offset from the start of the bits and length of each piece. The same offset applies to the
    // file position and to the place in the block, which shows that no intermediate buffer is
    // used.
    const uint32_t expected[3][2] = {{0, 0x8000}, {0x8000, 0x8000}, {0x10000, 256}};
    for (int i = 0; i < 3; ++i) {
        const RecordingIo::Read& r = io.m_reads[3 + i];
        EXPECT_EQ(14 + 40 + 1024 + expected[i][0], r.nPos) << "piece " << i;
        // Compared with the block's address as returned after growing, so the bits must be read
        // once the block has its final size.
        EXPECT_EQ(pBlock + 40 + 1024 + expected[i][0], r.pDest) << "piece " << i;
        EXPECT_EQ(expected[i][1], r.cb) << "piece " << i;
    }
}

TEST(DibReader, ReadInChunksStopsAtTheFirstShortPiece)
{
    struct Case { uint32_t cbFile; uint32_t cbAsked; std::vector<uint32_t> pieces; uint32_t cbRead; };
    // Each row gives the file size, the length asked for, the piece lengths requested and the
    // total returned. A piece shorter than requested ends the loop: with 0x9000 bytes in the file
    // the second piece yields 0x1000, and no third is requested although 0x8000 bytes are still
    // wanted.
    const Case cases[] = {
        {0x20000, 0x10005, {0x8000, 0x8000, 5}, 0x10005},
        {0x20000, 0x10000, {0x8000, 0x8000}, 0x10000},        // the rest is exactly one piece
        {0x20000, 0x8000, {0x8000}, 0x8000},
        {0x20000, 7, {7}, 7},
        {0x20000, 0, {}, 0},
        {0x9000, 0x18000, {0x8000, 0x8000}, 0x9000},          // short second piece ends it
        {0x8000, 0x18000, {0x8000, 0x8000}, 0x8000},          // nothing in the second
        {0x100, 0x18000, {0x8000}, 0x100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "file " << c.cbFile << ", asked " << c.cbAsked);
        Bytes file = Bytes().Pattern(c.cbFile, 1);
        RecordingIo io(file);
        // The extra byte is a guard behind the requested length, and it keeps the buffer non-empty
        // when 0 bytes are asked for.
        std::vector<uint8_t> dest(c.cbAsked + 1, 0xEE);
        EXPECT_EQ(c.cbRead, ReadInChunks(io, 0, dest.data(), c.cbAsked));
        std::vector<uint32_t> pieces;
        for (const RecordingIo::Read& r : io.m_reads)
            pieces.push_back(r.cb);
        EXPECT_EQ(c.pieces, pieces);
        EXPECT_TRUE(std::equal(dest.begin(), dest.begin() + c.cbRead, file.v().begin()));
        EXPECT_EQ(0xEE, dest[c.cbAsked]) << "wrote past the length";
    }
}

struct RefuseCase
{
    const char* pszName;
    Bytes file;
    uint32_t cbLimit;                      // the binding's allocator gives up above this
    int nGrowCalls;                        // 0: refused before anything was allocated
};

std::vector<RefuseCase> RefuseCases()
{
    const uint32_t kNoLimit = 0xFFFFFFFFu;
    std::vector<RefuseCase> cases;
    cases.push_back({"empty file", Bytes(), kNoLimit, 0});
    cases.push_back({"13 bytes", InfoHeader(2, 2, 8).Cut(13), kNoLimit, 0});
    cases.push_back({"file header and 39 bytes", FileHeader(0).Add(InfoHeader(2, 2, 8).Cut(39)), kNoLimit, 0});
    cases.push_back({"39 bytes of info header alone", InfoHeader(2, 2, 8).Cut(39), kNoLimit, 0});
    // 12 + 27 = 39 bytes, one short of the 40 the reader wants for either header form. The picture
    // itself would be complete, with 6 table bytes and a 4-byte row, but it is refused all the
    // same.
    cases.push_back({"12-byte header with 27 bytes behind it",
                     FileHeader(0).Add(CoreHeader(1, 1, 1)).Add(Triples(2)).Pattern(21, 1), kNoLimit, 0});
    for (uint32_t nSize : {0u, 16u, 41u, 64u, 108u, 124u}) {
        // Only the size field changes; the other 36 bytes come from a valid header. The refusal
        // can then be due to nothing but biSize.
        Bytes header = Bytes().Le32(nSize).Add(InfoHeader(2, 2, 8).Slice(4, 36));
        cases.push_back({"biSize not 40 or 12", FileHeader(0).Add(header).Add(Quads(256)).Pattern(8, 1),
                         kNoLimit, 0});
    }
    cases.push_back({"first block cannot be allocated",
                     InfoHeader(2, 2, 8).Add(Quads(256)).Pattern(8, 1), 0, 1});
    // The limit of 1064 bytes just fits header and table, so the first call succeeds. Growing to
    // 1072 for the 8 image bytes fails.
    cases.push_back({"block cannot be grown",
                     InfoHeader(2, 2, 8).Add(Quads(256)).Pattern(8, 1), 40 + 1024, 2});

    // A table of 64 KB or more does not fit the 16-bit count and length.
    cases.push_back({"biClrUsed 16384: a 64 KB table", InfoHeader(1, 1, 24, 0, 0, 16384), kNoLimit, 0});
    cases.push_back({"biClrUsed 65536: low 16 bits 0", InfoHeader(1, 1, 8, 0, 0, 0x10000), kNoLimit, 0});
    // 0x10014 cut to 16 bits is 20, and the file does hold 20 entries. The full 32-bit count has
    // to be checked, since the shortened one looks valid.
    cases.push_back({"biClrUsed 65556: low 16 bits 20",
                     InfoHeader(1, 1, 8, 0, 0, 0x10014).Add(Quads(20)), kNoLimit, 0});

    // Image sizes that would make the block shorter than what is read into it.
    cases.push_back({"stored size negative", InfoHeader(2, 2, 8, 0, 0x80000000u).Add(Quads(256)), kNoLimit, 0});
    cases.push_back({"stored size -1", InfoHeader(2, 2, 8, 0, 0xFFFFFFFFu).Add(Quads(256)), kNoLimit, 0});
    cases.push_back({"computed from a negative height", InfoHeader(2, -2, 8).Add(Quads(256)), kNoLimit, 0});
    cases.push_back({"computed from a negative width", InfoHeader(-2, 2, 8).Add(Quads(256)), kNoLimit, 0});
    // Two negative factors give a positive product, so a sign check on the result alone would let
    // this through.
    cases.push_back({"computed from negative width and height", InfoHeader(-8, -8, 8).Add(Quads(256)), kNoLimit, 0});
    cases.push_back({"row bits overflow 32 bits", InfoHeader(0x7FFFFFFF, 1, 32), kNoLimit, 0});
    // Rows of 65535 x 3 bytes pad to 196608, and 65535 of them come to 12,884,705,280 bytes,
    // beyond 32 bits. The 28 zeros bring the file to the 40 bytes needed to get as far as the size
    // check.
    cases.push_back({"product overflows, 12-byte 65535 x 65535 x 24",
                     CoreHeader(65535, 65535, 24).Zeros(28), kNoLimit, 0});
    // 65536 x 65537 is 2^32 + 65536, which in 32 bits leaves 65536, a harmless-looking size far
    // below what the dimensions call for.
    cases.push_back({"product wraps to a small number", InfoHeader(65536, 65537, 8).Add(Quads(256)), kNoLimit, 0});

    // Huge pictures from tiny files.
    cases.push_back({"20000 x 20000 x 8 computed: 400 MB", InfoHeader(20000, 20000, 8).Add(Quads(256)), kNoLimit, 0});
    cases.push_back({"stored size 0x7FFFFFFF", InfoHeader(2, 2, 8, 0, 0x7FFFFFFF).Add(Quads(256)), kNoLimit, 0});
    cases.push_back({"one byte above the largest image",
                     InfoHeader(2, 2, 24, 0, kMaxImageBytes + 1), kNoLimit, 0});
    return cases;
}

TEST(DibReader, RefusedFilesReturnNoBlock)
{
    for (const RefuseCase& c : RefuseCases()) {
        SCOPED_TRACE(c.pszName);
        DibStdIo io(c.file.data(), c.file.size());
        io.SetBlockLimit(c.cbLimit);
        // An arbitrary marker: a refused file must leave the caller's length variable untouched.
        uint32_t cbBlock = 12345;
        EXPECT_TRUE(ReadBitmapFile(io, &cbBlock) == nullptr);
        EXPECT_EQ(12345u, cbBlock);
        EXPECT_EQ(c.nGrowCalls, io.GrowCalls());
    }
}

TEST(DibReader, ScreenSizedPictureFromATinyFileLoadsAsZeros)
{
    // Ordinary large backdrops stay accepted even when the file is cut short.
    Bytes file = FileHeader(54).Add(InfoHeader(4000, 3000, 24)).Pattern(100, 1);
    DibStdIo io(file.data(), file.size());
    io.SetFillByte(0xCD);
    uint32_t cbBlock = 0;
    uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
    ASSERT_TRUE(pBlock != nullptr);
    // Rows of 4000 x 3 = 12000 bytes need no padding, and 3000 rows make 36,000,000. There is no
    // table, so the bits start at 40, and the file's 100 bytes of them end at 140.
    EXPECT_EQ(40u + 36000000u, cbBlock);
    EXPECT_EQ(36000000u, GetLE32(pBlock + kBiSizeImage));
    EXPECT_EQ(0u, GetLE32(pBlock + kBiClrUsed));
    EXPECT_TRUE(std::equal(pBlock + 40, pBlock + 140, file.data() + 54));
    EXPECT_TRUE(std::all_of(pBlock + 140, pBlock + cbBlock, [](uint8_t n) { return n == 0; }));
}

TEST(DibReader, ReadBitmapHeaderStartsWhereTheStreamStands)
{
    // A bitmap embedded at position 100 of a larger file; bfOffBits counts from
    // the file header, and the block holds header and table only.
    Bytes file = Bytes().Pattern(100, 50).Add(FileHeader(14 + 40 + 8 + 3)).Add(InfoHeader(1, 1, 1))
                     .Add(Quads(2)).Pattern(3, 60).Pattern(4, 70);
    DibStdIo io(file.data(), file.size());
    uint32_t nBitsPos = 0;
    uint8_t* pBlock = ReadBitmapHeader(io, 100, &nBitsPos);
    ASSERT_TRUE(pBlock != nullptr);
    EXPECT_EQ(48u, io.BlockSize());
    // The start position 100 is added to bfOffBits, 65, giving 165. This includes the 3-byte gap
    // after the table, and the position is returned without the bits being read.
    EXPECT_EQ(100u + 14 + 40 + 8 + 3, nBitsPos);
    // One 1-bit pixel still takes a 4-byte row. The size is filled in although the block holds
    // only 40 + 8 bytes.
    EXPECT_EQ(4u, GetLE32(pBlock + kBiSizeImage));
    EXPECT_EQ(2u, GetLE32(pBlock + kBiClrUsed));
    EXPECT_TRUE(std::equal(pBlock + 40, pBlock + 48, Quads(2).data()));
}

TEST(DibReader, CountColorsAndTableBytesFollowTheForm)
{
    // Headers are padded to 40 bytes where the 12-byte form is shorter. Entries take 3 bytes in
    // that form and 4 in the other, so 256 colours give 768 or 1024.
    struct Case { const char* pszName; Bytes header; uint16_t nColors; uint16_t cbTable; };
    const Case cases[] = {
        {"12-byte, 1 bit", CoreHeader(1, 1, 1).Zeros(28), 2, 6},
        {"12-byte, 4 bits", CoreHeader(1, 1, 4).Zeros(28), 16, 48},
        {"12-byte, 8 bits", CoreHeader(1, 1, 8).Zeros(28), 256, 768},
        {"12-byte, 24 bits", CoreHeader(1, 1, 24).Zeros(28), 0, 0},
        // The bytes where a 40-byte header keeps biClrUsed do not count for the 12-byte form.
        {"12-byte, 2 bits, table-like bytes behind", CoreHeader(1, 1, 2).Zeros(20).Le32(20).Zeros(4), 0, 0},
        {"40-byte, 1 bit", InfoHeader(1, 1, 1), 2, 8},
        {"40-byte, 4 bits", InfoHeader(1, 1, 4), 16, 64},
        {"40-byte, 8 bits", InfoHeader(1, 1, 8), 256, 1024},
        {"40-byte, 16 bits", InfoHeader(1, 1, 16), 0, 0},
        {"40-byte, 24 bits", InfoHeader(1, 1, 24), 0, 0},
        {"40-byte, 8 bits, biClrUsed 20", InfoHeader(1, 1, 8, 0, 0, 20), 20, 80},
        {"40-byte, 24 bits, biClrUsed 256", InfoHeader(1, 1, 24, 0, 0, 256), 256, 1024},
        {"40-byte, biClrUsed 65556: low 16 bits", InfoHeader(1, 1, 8, 0, 0, 0x10014), 20, 80},
        {"40-byte, biClrUsed 16384: length wraps at 16 bits", InfoHeader(1, 1, 8, 0, 0, 16384), 16384, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.nColors, CountColors(c.header.data()));
        // Both functions return 16-bit values and do not refuse large counts: 16384 x 4 = 65536
        // comes back as 0. ReadBitmapFile has to turn such headers away itself, as the refuse
        // cases check.
        EXPECT_EQ(c.cbTable, ColorTableBytes(c.header.data()));
    }
}

}  // namespace
