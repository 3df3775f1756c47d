// Builds the record of a logical palette from a packed bitmap's colour table.
#pragma once
#include <stdint.h>

// The record is a LOGPALETTE: a 16-bit version (0x300), a 16-bit entry count,
// then one 4-byte entry per colour: red, green, blue, flags.
enum : uint32_t
{
    kPaletteHeadBytes = 4,
    kPaletteEntryBytes = 4,
    kPaletteVersion = 0x300,
};

uint32_t PaletteRecordBytes(uint16_t nEntries);

// Fills a record of PaletteRecordBytes(nEntries) bytes from nEntries table
// entries (blue, green, red, reserved), in table order, with flags 0.
void FillPaletteRecord(const uint8_t* pColorTable, uint16_t nEntries, uint8_t* pRecord);
