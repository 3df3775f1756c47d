// Pictures for portico-cd's tests: written with libpng and libjpeg from RGB
// pixels made in the test, and bitmaps read back with the launcher's reader.
// Files and folders are made with tests/TempFiles.h.
#pragma once
#include <functional>
#include <jpeglib.h>
#include <png.h>
#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "bitmap/LittleEndian.h"
#include "cdtool/picture/RgbImage.h"
#include "tests/TempFiles.h"

namespace testpics {

inline RgbImage MakeImage(int cx, int cy, const std::function<Rgb(int, int)>& color)
{
    RgbImage image;
    image.Reset(cx, cy, Rgb{ 0, 0, 0 });
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            Rgb c = color(x, y);
            uint8_t* p = image.Row(y) + 3 * x;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return image;
}

// Smooth colour fields with fine detail on top: what a photo asks of a quantiser.
inline RgbImage PhotoLike(int cx, int cy)
{
    return MakeImage(cx, cy, [&](int x, int y) {
        double u = static_cast<double>(x) / cx, v = static_cast<double>(y) / cy;
        int nNoise = ((x * 7919 + y * 104729) ^ (x * y)) % 17 - 8;
        auto clamp = [](double d) { return static_cast<uint8_t>(d < 0 ? 0 : d > 255 ? 255 : d); };
        return Rgb{ clamp(40 + 180 * u + nNoise), clamp(60 + 150 * v * (1 - u) + nNoise),
                    clamp(200 - 120 * u * v + nNoise) };
    });
}

inline bool WritePng(const std::string& strPath, const RgbImage& image)
{
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.nWidth);
    png.height = static_cast<png_uint_32>(image.nHeight);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, strPath.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
}

// rgba: cx x cy x 4 bytes.
inline bool WritePngWithAlpha(const std::string& strPath, int cx, int cy, const std::vector<uint8_t>& rgba)
{
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(cx);
    png.height = static_cast<png_uint_32>(cy);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, strPath.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// An APP1 marker's EXIF data holding only an orientation: "Exif", then a
// little-endian TIFF structure with one entry in its first directory.
inline std::vector<uint8_t> ExifWithOrientation(int nOrientation)
{
    return { 'E', 'x', 'i', 'f', 0, 0,
             'I', 'I', 42, 0, 8, 0, 0, 0,                       // TIFF header, directory at 8
             1, 0,                                              // one entry
             0x12, 0x01, 3, 0, 1, 0, 0, 0,                      // 0x0112 Orientation, SHORT, 1
             static_cast<uint8_t>(nOrientation), 0, 0, 0,
             0, 0, 0, 0 };                                      // no next directory
}

// exif: an APP1 marker's data to write after the header, when not empty.
inline bool WriteJpeg(const std::string& strPath, const RgbImage& image, int nQuality = 95,
                      const std::vector<uint8_t>& exif = {})
{
    FILE* pFile = fopen(strPath.c_str(), "wb");
    if (!pFile)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, pFile);
    cinfo.image_width = static_cast<JDIMENSION>(image.nWidth);
    cinfo.image_height = static_cast<JDIMENSION>(image.nHeight);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, nQuality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (!exif.empty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(image.Row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return fclose(pFile) == 0;
}

inline uint32_t Crc(const std::vector<uint8_t>& bytes, size_t nFrom, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = nFrom; i < nFrom + n; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline void PutBE32(std::vector<uint8_t>& v, uint32_t n)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        v.push_back(static_cast<uint8_t>(n >> shift));
}

inline void PutChunk(std::vector<uint8_t>& v, const char* pszType, const std::vector<uint8_t>& data)
{
    PutBE32(v, static_cast<uint32_t>(data.size()));
    size_t nChunk = v.size();
    v.insert(v.end(), pszType, pszType + 4);
    v.insert(v.end(), data.begin(), data.end());
    PutBE32(v, Crc(v, nChunk, 4 + data.size()));
}

// A PNG file's bytes with a chunk put straight after its header chunk.
inline std::string WithChunkAfterHeader(const std::string& png, const char* pszType, const std::vector<uint8_t>& data)
{
    const size_t nAfterHeader = 8 + 4 + 4 + 13 + 4;     // signature, IHDR's length, type, data, CRC
    std::vector<uint8_t> chunk;
    PutChunk(chunk, pszType, data);
    std::string s = png;
    s.insert(nAfterHeader, std::string(chunk.begin(), chunk.end()));
    return s;
}

// A 16-bit PNG through libpng's own writer, which adds no chunk it is not
// asked for: nChannels 1 (grey) or 3 (RGB) samples per pixel, each the same
// in every pixel; a gAMA chunk only when dGamma is not 0.
inline bool WritePng16(const std::string& strPath, int cx, int cy, const std::vector<uint16_t>& sample,
                       double dGamma = 0.0)
{
    FILE* pFile = fopen(strPath.c_str(), "wb");
    if (!pFile)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fclose(pFile);
        return false;
    }
    png_init_io(png, pFile);
    png_set_IHDR(png, info, static_cast<png_uint_32>(cx), static_cast<png_uint_32>(cy), 16,
                 sample.size() == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (dGamma != 0.0)
        png_set_gAMA(png, info, dGamma);
    png_write_info(png, info);
    std::vector<uint8_t> row;
    for (int x = 0; x < cx; ++x)
        for (uint16_t n : sample) {
            row.push_back(static_cast<uint8_t>(n >> 8));        // PNG's samples are big-endian
            row.push_back(static_cast<uint8_t>(n));
        }
    for (int y = 0; y < cy; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return fclose(pFile) == 0;
}

// A bitmap as the launcher's reader hands it over: the packed block.
class PackedBitmap
{
public:
    explicit PackedBitmap(const std::string& strPath)
    {
        FILE* pFile = fopen(strPath.c_str(), "rb");
        if (!pFile)
            return;
        DibStdIo io(pFile);
        uint32_t cb = 0;
        if (ReadBitmapFile(io, &cb))
            m_block.assign(io.Block(), io.Block() + cb);
        fclose(pFile);
    }
    bool Ok() const { return !m_block.empty(); }
    const uint8_t* Header() const { return m_block.data(); }
    int32_t Width() const { return GetLE32Signed(Header() + kBiWidth); }
    int32_t Height() const { return GetLE32Signed(Header() + kBiHeight); }
    uint16_t BitCount() const { return GetLE16(Header() + kBiBitCount); }
    uint32_t Compression() const { return GetLE32(Header() + kBiCompression); }
    uint32_t Colors() const { return GetLE32(Header() + kBiClrUsed); }
    Rgb Entry(int i) const
    {
        const uint8_t* p = Header() + kInfoHeaderBytes + 4 * i;
        return Rgb{ p[2], p[1], p[0] };
    }
    // 8-bit, bottom-up; y counts from the top.
    uint8_t Index(int x, int y) const
    {
        uint32_t cbRow = (static_cast<uint32_t>(Width()) + 3) & ~3u;
        const uint8_t* pBits = Header() + kInfoHeaderBytes + 4 * Colors();
        return pBits[cbRow * static_cast<uint32_t>(Height() - 1 - y) + static_cast<uint32_t>(x)];
    }
    Rgb At(int x, int y) const { return Entry(Index(x, y)); }

private:
    std::vector<uint8_t> m_block;
};

}  // namespace testpics
