// PictureReader: a picture opened and its header read, which gives its rows
// one at a time; and what every format's reader shares.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <memory>
#include <string>
#include <vector>
#include "cdtool/picture/RgbImage.h"

// Pictures larger than this are refused from their header, before any
// pixel memory is taken: a few bytes must not ask for gigabytes.
inline constexpr long long kMaxPicturePixels = 100000000;

struct PixelSize
{
    int cx;
    int cy;
};

// A picture opened and its header read. Start, then ReadRow for each row
// from the top, and ToRgb for each row read; transparent parts come
// composited over the background.
class PictureReader
{
public:
    virtual ~PictureReader() = default;
    // The stored size, before any turning.
    int Width() const { return m_cx; }
    int Height() const { return m_cy; }
    // EXIF's number (see PictureOrientation.h); 1 where the file has none.
    int Orientation() const { return m_nOrientation; }

    // Starts decoding at a size that still has need's pixels (in the stored
    // orientation): a JPEG at the smallest of libjpeg's reduced scales that
    // keeps twice as many, everything else at its own size.
    virtual bool Start(PixelSize need, std::string* pstrError) = 0;
    // The rows' size, and their pixels per stored pixel.
    int RowsWidth() const { return m_cxRows; }
    int RowsHeight() const { return m_cyRows; }
    double RowsScale() const { return m_dRowsScale; }
    // The next row as it is decoded, RowBytes() bytes, which ToRgb turns
    // into RowsWidth() RGB pixels. ToRgb uses nothing that reading changes,
    // so that other threads can run it while the next rows are read; where
    // RowsAreRgb() the rows need no turning.
    virtual bool ReadRow(uint8_t* pRow, std::string* pstrError) = 0;
    size_t RowBytes() const { return static_cast<size_t>(m_cxRows) * m_nRowChannels; }
    bool RowsAreRgb() const { return m_nRowChannels == 3; }
    virtual void ToRgb(const uint8_t* pRow, uint8_t* pRgb) const;

protected:
    int m_cx = 0;
    int m_cy = 0;
    int m_nOrientation = 1;
    int m_cxRows = 0;
    int m_cyRows = 0;
    double m_dRowsScale = 1.0;
    int m_nRowChannels = 3;
};

// A picture read whole, bounded, and read back through a FILE for the
// libraries: the bytes go wherever the FILE goes.
struct FileCloser
{
    std::shared_ptr<const std::vector<uint8_t>> pBytes;
    void operator()(FILE* p) const { fclose(p); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// A size as the author reads it: "640 x 480".
std::string SizeText(long long cx, long long cy);

// The size check every format's header goes through before pixels are read.
bool CheckSize(long long cx, long long cy, std::string* pstrError);
