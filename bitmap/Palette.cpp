// Builds the record of a logical palette from a colour table (see Palette.h).
#include "bitmap/Palette.h"
#include "bitmap/LittleEndian.h"

uint32_t PaletteRecordBytes(uint16_t nEntries)
{
    return kPaletteHeadBytes + kPaletteEntryBytes * uint32_t(nEntries);
}

void FillPaletteRecord(const uint8_t* pColorTable, uint16_t nEntries, uint8_t* pRecord)
{
    PutLE16(pRecord, kPaletteVersion);
    PutLE16(pRecord + 2, nEntries);
    uint8_t* pEntry = pRecord + kPaletteHeadBytes;
    for (uint32_t i = 0; i < nEntries; ++i, pEntry += kPaletteEntryBytes) {
        const uint8_t* pQuad = pColorTable + 4 * i;
        pEntry[0] = pQuad[2];              // red
        pEntry[1] = pQuad[1];              // green
        pEntry[2] = pQuad[0];              // blue
        pEntry[3] = 0;                     // flags: an ordinary entry
    }
}
