// The logical palette record made from a packed bitmap's colour table.
#include <gtest/gtest.h>
#include <vector>
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "bitmap/LittleEndian.h"
#include "bitmap/Palette.h"
#include "tests/BitmapBytes.h"

namespace {

// Checks that FillPaletteRecord turns a table stored blue, green, red into a record of 0x300, the
// count, then red, green, blue and a zero flags byte per entry. ExpectRecordOf does the comparing
// for both tests. One feeds hand-made tables, the other the table that ReadBitmapFile widened from
// triples.
void ExpectRecordOf(const std::vector<uint8_t>& record, uint16_t nEntries)
{
    ASSERT_EQ(4u + 4u * nEntries, record.size());
    EXPECT_EQ(0x300, GetLE16(record.data()));
    EXPECT_EQ(nEntries, GetLE16(record.data() + 2));
    for (uint32_t i = 0; i < nEntries; ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        const uint8_t* pEntry = record.data() + 4 + 4 * i;
        EXPECT_EQ(TableRed(i), pEntry[0]);
        EXPECT_EQ(TableGreen(i), pEntry[1]);
        EXPECT_EQ(TableBlue(i), pEntry[2]);
        EXPECT_EQ(0, pEntry[3]) << "flags";
    }
}

TEST(DibPalette, OneEntryPerTableEntryRedGreenBlueFlagsZero)
{
    for (uint16_t nEntries : {1, 2, 16, 20, 256, 300}) {
        SCOPED_TRACE(testing::Message() << nEntries << " entries");
        // The spare table entry and the 0xEE guard byte show a loop that runs one entry too far.
        Bytes table = Quads(nEntries + 1, 0xFF);           // one more than used, reserved bytes set
        std::vector<uint8_t> record(PaletteRecordBytes(nEntries) + 1, 0xEE);
        FillPaletteRecord(table.data(), nEntries, record.data());
        EXPECT_EQ(0xEE, record.back()) << "wrote past the record";
        record.pop_back();
        ExpectRecordOf(record, nEntries);
    }
}

TEST(DibPalette, WidenedTableOfA12ByteHeaderGivesTheSameRecord)
{
    Bytes file = CoreHeader(4, 1, 8).Add(Triples(256)).Zeros(4);
    DibStdIo io(file.data(), file.size());
    uint32_t cbBlock = 0;
    uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
    ASSERT_TRUE(pBlock != nullptr);
    // A 12-byte header stores no count, so the 256 here was written by the reader while widening.
    uint16_t nEntries = static_cast<uint16_t>(GetLE32(pBlock + kBiClrUsed));
    ASSERT_EQ(256, nEntries);
    std::vector<uint8_t> record(PaletteRecordBytes(nEntries));
    FillPaletteRecord(pBlock + kInfoHeaderBytes, nEntries, record.data());
    ExpectRecordOf(record, nEntries);
}

}  // namespace
