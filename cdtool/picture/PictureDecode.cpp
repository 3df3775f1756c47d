// Picture decoding (see PictureDecode.h).
#include "cdtool/picture/PictureDecode.h"
#include <SDL.h>
#include <errno.h>
#include <jpeglib.h>
#include <jerror.h>            // after jpeglib.h, whose settings choose its message codes
#include <math.h>
#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>
#include "bitmap/DibDrawPlan.h"
#include "bitmap/LittleEndian.h"
#include "cdtool/picture/PictureOrientation.h"
#include "cdtool/shell/WholeFile.h"

void PictureReader::ToRgb(const uint8_t* pRow, uint8_t* pRgb) const
{
    memcpy(pRgb, pRow, RowBytes());
}

namespace {

// A picture read whole, bounded, and read back through a FILE for the
// libraries: the bytes go wherever the FILE goes.
struct FileCloser
{
    std::shared_ptr<const std::vector<uint8_t>> pBytes;
    void operator()(FILE* p) const { fclose(p); }
};
using File = std::unique_ptr<FILE, FileCloser>;

std::string SizeText(long long cx, long long cy)
{
    return std::to_string(cx) + " x " + std::to_string(cy) + " pixels";
}

// The size check every format's header goes through before pixels are read.
bool CheckSize(long long cx, long long cy, std::string* pstrError)
{
    if (cx <= 0 || cy <= 0) {
        *pstrError = "the picture's header gives a size of " + SizeText(cx, cy);
        return false;
    }
    if (cx * cy > kMaxPicturePixels) {
        *pstrError = "the picture is " + SizeText(cx, cy) + ", more than the "
            + std::to_string(kMaxPicturePixels / 1000000) + " million that portico-cd takes; "
            "scale it down first";
        return false;
    }
    return true;
}

// Partly transparent pixels are blended over the background in linear
// light, as libpng's own compositing does; transparent ones are the
// background exactly.
class Compositor
{
public:
    explicit Compositor(Rgb crBackground) : m_bg{ crBackground.r, crBackground.g, crBackground.b }
    {
        for (int i = 0; i < 256; ++i) {
            double d = i / 255.0;
            m_adLinear[i] = d <= 0.04045 ? d / 12.92 : pow((d + 0.055) / 1.055, 2.4);
        }
    }
    void Row(const uint8_t* pRgba, int cx, uint8_t* pRgb) const
    {
        for (int x = 0; x < cx; ++x, pRgba += 4, pRgb += 3) {
            unsigned a = pRgba[3];
            for (int c = 0; c < 3; ++c)
                pRgb[c] = a == 255 ? pRgba[c] : a == 0 ? m_bg[c] : Blend(pRgba[c], m_bg[c], a);
        }
    }

private:
    uint8_t Blend(uint8_t n, uint8_t nBack, unsigned a) const
    {
        double d = (m_adLinear[n] * a + m_adLinear[nBack] * (255 - a)) / 255.0;
        d = d <= 0.0031308 ? d * 12.92 : 1.055 * pow(d, 1 / 2.4) - 0.055;
        return static_cast<uint8_t>(lround(std::min(1.0, std::max(0.0, d)) * 255.0));
    }
    uint8_t m_bg[3];
    double m_adLinear[256];
};

// ---- PNG ----------------------------------------------------------------------

const size_t kPngReadBytes = 256 * 1024;

// libpng reports errors through a function that must not return: it jumps
// back to the reader's call with the message kept. Only the file's own
// colour chunks are honoured: a gamma is corrected to sRGB only where gAMA
// stores one, and 16-bit samples are scaled, not taken as linear light.
class PngReader : public PictureReader
{
public:
    PngReader(File file, Rgb crBackground) : m_file(std::move(file)), m_compositor(crBackground) {}
    ~PngReader() override
    {
        if (m_png)
            png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr);
    }

    bool Open(std::string* pstrError)
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, Fail, Warn);
        m_info = m_png ? png_create_info_struct(m_png) : nullptr;
        if (!m_info) {
            *pstrError = "not enough memory to read the picture";
            return false;
        }
        if (setjmp(png_jmpbuf(m_png)))
            return Failed("cannot read this PNG picture", pstrError);
        png_init_io(m_png, m_file.get());
        // libpng reads the compressed data 8 KiB at a time by default; in
        // larger pieces zlib spends less time at their edges, which makes a
        // large picture's decoding about a tenth faster.
        png_set_compression_buffer_size(m_png, kPngReadBytes);
        png_read_info(m_png, m_info);
        png_uint_32 cx = png_get_image_width(m_png, m_info);
        png_uint_32 cy = png_get_image_height(m_png, m_info);
        if (!CheckSize(cx, cy, pstrError))
            return false;
        m_cx = static_cast<int>(cx);
        m_cy = static_cast<int>(cy);
        png_uint_32 cbExif = 0;
        png_bytep pExif = nullptr;
        if (png_get_eXIf_1(m_png, m_info, &cbExif, &pExif) && pExif)
            m_nOrientation = ExifOrientation(pExif, cbExif);
        return true;
    }

    bool Start(PixelSize, std::string* pstrError) override
    {
        if (setjmp(png_jmpbuf(m_png)))
            return Failed("the PNG picture is damaged or cut short", pstrError);
        int nType = png_get_color_type(m_png, m_info);
        int nDepth = png_get_bit_depth(m_png, m_info);
        if (nType == PNG_COLOR_TYPE_PALETTE)
            png_set_palette_to_rgb(m_png);
        if (nType == PNG_COLOR_TYPE_GRAY && nDepth < 8)
            png_set_expand_gray_1_2_4_to_8(m_png);
        if (png_get_valid(m_png, m_info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(m_png);
        if (nDepth == 16)
            png_set_scale_16(m_png);
        if (!(nType & PNG_COLOR_MASK_COLOR))
            png_set_gray_to_rgb(m_png);
        int nIntent = 0;
        double dGamma = 0.0;
        if (!png_get_sRGB(m_png, m_info, &nIntent) && png_get_gAMA(m_png, m_info, &dGamma))
            png_set_gamma(m_png, PNG_DEFAULT_sRGB, dGamma);
        int nPasses = png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        m_nRowChannels = png_get_channels(m_png, m_info);
        if (nPasses > 1) {
            // Interlaced rows come in seven passes over the whole picture.
            size_t cbRow = png_get_rowbytes(m_png, m_info);
            m_whole.resize(cbRow * m_cy);
            std::vector<png_bytep> rows(static_cast<size_t>(m_cy));
            for (int y = 0; y < m_cy; ++y)
                rows[static_cast<size_t>(y)] = m_whole.data() + cbRow * y;
            png_read_image(m_png, rows.data());
            png_read_end(m_png, nullptr);
        }
        m_cxRows = m_cx;
        m_cyRows = m_cy;
        return true;
    }

    bool ReadRow(uint8_t* pRow, std::string* pstrError) override
    {
        if (!m_whole.empty()) {
            memcpy(pRow, m_whole.data() + RowBytes() * m_nRow++, RowBytes());
            return true;
        }
        if (!ReadNextRow(pRow))
            return Failed("the PNG picture is damaged or cut short", pstrError);
        return true;
    }

    void ToRgb(const uint8_t* pRow, uint8_t* pRgb) const override
    {
        if (m_nRowChannels == 4)
            m_compositor.Row(pRow, m_cx, pRgb);
        else
            PictureReader::ToRgb(pRow, pRgb);
    }

private:
    // The jump lands here, where nothing but members is live.
    bool ReadNextRow(uint8_t* pRow)
    {
        if (setjmp(png_jmpbuf(m_png)))
            return false;
        png_read_row(m_png, pRow, nullptr);
        if (++m_nRow == m_cy)
            png_read_end(m_png, nullptr);
        return true;
    }

    static void Fail(png_structp png, png_const_charp pszMessage)
    {
        PngReader* pReader = static_cast<PngReader*>(png_get_error_ptr(png));
        snprintf(pReader->m_szMessage, sizeof pReader->m_szMessage, "%s", pszMessage);
        png_longjmp(png, 1);
    }
    static void Warn(png_structp, png_const_charp) {}

    bool Failed(const char* pszWhat, std::string* pstrError)
    {
        *pstrError = std::string(pszWhat) + " (libpng: " + m_szMessage + ")";
        return false;
    }

    File m_file;
    Compositor m_compositor;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    int m_nRow = 0;
    std::vector<uint8_t> m_whole;             // an interlaced picture's rows
    char m_szMessage[256] = {};
};

// ---- JPEG ---------------------------------------------------------------------

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the reader's call with the message kept.
struct JpegDecoder
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    jmp_buf jmpFail;
    char szMessage[JMSG_LENGTH_MAX];
};

void JpegFail(j_common_ptr pInfo)
{
    JpegDecoder* pDecoder = static_cast<JpegDecoder*>(pInfo->client_data);
    pInfo->err->format_message(pInfo, pDecoder->szMessage);
    longjmp(pDecoder->jmpFail, 1);
}

// Warnings that mean the data is damaged (cut short, or corrupt entropy
// data) fail the decode: libjpeg would carry on and fill the rest in grey,
// and the author would ship a damaged picture without knowing.
void JpegMessage(j_common_ptr pInfo, int nLevel)
{
    if (nLevel >= 0)
        return;                          // trace messages
    switch (pInfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        JpegFail(pInfo);
        break;
    default:
        break;
    }
}

// The smallest of libjpeg's scales n/8 that keeps the picture at least twice
// the needed size, so that the filter that follows still has pixels to work
// with; the full size when the picture is not that large.
unsigned JpegScale(int cx, int cy, PixelSize need)
{
    for (unsigned n = 1; n < 8; ++n) {
        long long cxScaled = (static_cast<long long>(cx) * n + 7) / 8;
        long long cyScaled = (static_cast<long long>(cy) * n + 7) / 8;
        if (cxScaled >= 2LL * need.cx && cyScaled >= 2LL * need.cy)
            return n;
    }
    return 8;
}

class JpegReader : public PictureReader
{
public:
    // The decoder is on the heap and never reassigned after setjmp, so that
    // nothing the jump comes back to is left indeterminate.
    explicit JpegReader(File file) : m_file(std::move(file)), m_pDecoder(new JpegDecoder) {}
    ~JpegReader() override
    {
        if (m_bCreated)
            jpeg_destroy_decompress(&m_pDecoder->cinfo);
    }

    bool Open(std::string* pstrError)
    {
        JpegDecoder& d = *m_pDecoder;
        d.cinfo.err = jpeg_std_error(&d.err);
        d.err.error_exit = JpegFail;
        d.err.emit_message = JpegMessage;
        d.cinfo.client_data = &d;
        d.szMessage[0] = '\0';
        if (setjmp(d.jmpFail))
            return Failed(pstrError);
        jpeg_create_decompress(&d.cinfo);
        m_bCreated = true;
        jpeg_stdio_src(&d.cinfo, m_file.get());
        jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);
        jpeg_read_header(&d.cinfo, TRUE);
        if (!CheckSize(d.cinfo.image_width, d.cinfo.image_height, pstrError))
            return false;
        m_cx = static_cast<int>(d.cinfo.image_width);
        m_cy = static_cast<int>(d.cinfo.image_height);
        for (jpeg_saved_marker_ptr p = d.cinfo.marker_list; p; p = p->next)
            if (p->data_length > 6 && memcmp(p->data, "Exif\0", 6) == 0) {
                m_nOrientation = ExifOrientation(p->data, p->data_length);
                break;
            }
        return true;
    }

    bool Start(PixelSize need, std::string* pstrError) override
    {
        JpegDecoder& d = *m_pDecoder;
        if (setjmp(d.jmpFail))
            return Failed(pstrError);
        d.cinfo.out_color_space = JCS_RGB;
        d.cinfo.scale_num = JpegScale(m_cx, m_cy, need);
        d.cinfo.scale_denom = 8;
        jpeg_start_decompress(&d.cinfo);
        m_cxRows = static_cast<int>(d.cinfo.output_width);
        m_cyRows = static_cast<int>(d.cinfo.output_height);
        // Each block of 8 x 8 pixels becomes n x n samples: the samples'
        // scale is exactly n/8, the last one reaching past the edge.
        m_dRowsScale = d.cinfo.scale_num / 8.0;
        return true;
    }

    bool ReadRow(uint8_t* pRgb, std::string* pstrError) override
    {
        JpegDecoder& d = *m_pDecoder;
        if (setjmp(d.jmpFail))
            return Failed(pstrError);
        JSAMPROW row = pRgb;
        jpeg_read_scanlines(&d.cinfo, &row, 1);
        if (d.cinfo.output_scanline == d.cinfo.output_height)
            jpeg_finish_decompress(&d.cinfo);
        return true;
    }

private:
    bool Failed(std::string* pstrError)
    {
        if (strstr(m_pDecoder->szMessage, "color conversion"))
            *pstrError = "cannot read this JPEG picture: its colours are CMYK; save it in RGB";
        else
            *pstrError = std::string("the JPEG picture is damaged or cut short (libjpeg: ")
                + m_pDecoder->szMessage + ")";
        return false;
    }

    File m_file;
    std::unique_ptr<JpegDecoder> m_pDecoder;
    bool m_bCreated = false;
};

// ---- BMP ----------------------------------------------------------------------

struct SurfaceFree
{
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
};

// Beyond the values the launcher's bitmap code takes.
const uint32_t kCompressionJpeg = 4;
const uint32_t kCompressionPng = 5;
const uint32_t kCompressionAlphaBitFields = 6;

// SDL's loader takes every common kind (the headers of each version, bit
// fields, 1 to 32 bits, RLE, top-down) into a surface of the whole picture.
// The size comes from the header first, so a huge one costs nothing.
class BmpReader : public PictureReader
{
public:
    BmpReader(std::shared_ptr<const std::vector<uint8_t>> pBytes, Rgb crBackground)
        : m_pBytes(std::move(pBytes)), m_cbFile(m_pBytes->size()), m_compositor(crBackground) {}

    bool Open(FILE* pFile, std::string* pstrError)
    {
        uint8_t head[54] = {};
        size_t cbHead = fread(head, 1, sizeof head, pFile);
        uint32_t cbInfo = GetLE32(head + 14);
        if (cbHead < 26 || (cbInfo != 12 && (cbInfo < 40 || cbHead < 54))) {
            *pstrError = "the BMP file is cut short in its header";
            return false;
        }
        long long cx, cy;
        uint32_t nBits, nCompression;
        if (cbInfo == 12) {                   // the oldest header: 16-bit sizes
            cx = GetLE16(head + 18);
            cy = GetLE16(head + 20);
            nBits = GetLE16(head + 24);
            nCompression = kCompressionRgb;
        } else {
            cx = GetLE32Signed(head + 18);
            cy = llabs(static_cast<long long>(GetLE32Signed(head + 22)));
            nBits = GetLE16(head + 28);
            nCompression = GetLE32(head + 30);
        }
        if (!CheckSize(cx, cy, pstrError))
            return false;
        if (nCompression > kCompressionAlphaBitFields || nCompression == kCompressionJpeg
            || nCompression == kCompressionPng) {
            // SDL would take such pixels as uncompressed ones.
            *pstrError = "the BMP file's pixels are compressed in a way bitmaps seldom are (compression "
                + std::to_string(nCompression) + "); save the picture as PNG";
            return false;
        }
        if (nCompression == kCompressionRgb || nCompression == kCompressionBitFields
            || nCompression == kCompressionAlphaBitFields) {
            uint64_t cbRow = (static_cast<uint64_t>(nBits) * cx + 31) / 32 * 4;
            if (GetLE32(head + 10) + cbRow * cy > m_cbFile) {
                *pstrError = "the file is cut short: its pixels end before the header says";
                return false;
            }
        }
        // A 32-bit file without bit fields keeps nothing in its fourth byte
        // that editors agree on: it is opaque.
        m_bAlpha = nCompression != kCompressionRgb;
        m_pSurface.reset(SDL_LoadBMP_RW(SDL_RWFromConstMem(m_pBytes->data(), static_cast<int>(m_pBytes->size())), 1));
        if (!m_pSurface) {
            *pstrError = std::string("cannot read this BMP file (SDL: ") + SDL_GetError() + ")";
            return false;
        }
        m_cx = m_pSurface->w;
        m_cy = m_pSurface->h;
        return true;
    }

    bool Start(PixelSize, std::string*) override
    {
        m_cxRows = m_cx;
        m_cyRows = m_cy;
        m_rgba.resize(static_cast<size_t>(m_cx) * 4);
        return true;
    }

    bool ReadRow(uint8_t* pRgb, std::string* pstrError) override
    {
        const SDL_Surface& s = *m_pSurface;
        const uint8_t* pRow = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(s.pitch) * m_nRow++;
        if (s.format->palette) {
            // SDL widens 1- and 4-bit files to a byte per pixel. An index
            // past the table shows as black, as with a table cut short.
            const SDL_Palette& palette = *s.format->palette;
            for (int x = 0; x < m_cx; ++x, pRgb += 3) {
                SDL_Color c = pRow[x] < palette.ncolors ? palette.colors[pRow[x]] : SDL_Color{ 0, 0, 0, 255 };
                pRgb[0] = c.r;
                pRgb[1] = c.g;
                pRgb[2] = c.b;
            }
            return true;
        }
        if (SDL_ConvertPixels(m_cx, 1, s.format->format, pRow, s.pitch, SDL_PIXELFORMAT_RGBA32, m_rgba.data(),
                              m_cx * 4) != 0) {
            *pstrError = std::string("cannot read this BMP file (SDL: ") + SDL_GetError() + ")";
            return false;
        }
        if (!m_bAlpha)
            for (size_t i = 3; i < m_rgba.size(); i += 4)
                m_rgba[i] = 255;
        m_compositor.Row(m_rgba.data(), m_cx, pRgb);
        return true;
    }

private:
    std::shared_ptr<const std::vector<uint8_t>> m_pBytes;
    uint64_t m_cbFile;
    Compositor m_compositor;
    bool m_bAlpha = false;
    int m_nRow = 0;
    std::unique_ptr<SDL_Surface, SurfaceFree> m_pSurface;
    std::vector<uint8_t> m_rgba;
};

}  // namespace

std::unique_ptr<PictureReader> OpenPicture(const std::string& strPath, Rgb crBackground, std::string* pstrError)
{
    // Read at once by the bounded reader: a fifo or a device is refused
    // before it is opened, and a huge file before it fills the memory.
    auto pBytes = std::make_shared<std::vector<uint8_t>>();
    std::string strWhy;
    if (!ReadWholeFile(strPath, pBytes.get(), &strWhy, kMaxPictureBytes)) {
        *pstrError = "cannot read the picture: " + strWhy;
        return nullptr;
    }
    if (pBytes->empty()) {
        *pstrError = "the file is empty";
        return nullptr;
    }
    File file(fmemopen(pBytes->data(), pBytes->size(), "rb"), FileCloser{ pBytes });
    if (!file) {
        *pstrError = std::string("cannot read the picture: ") + strerror(errno);
        return nullptr;
    }
    unsigned char magic[8] = {};
    size_t cbMagic = fread(magic, 1, sizeof magic, file.get());
    std::rewind(file.get());
    if (cbMagic == sizeof magic && png_sig_cmp(magic, 0, sizeof magic) == 0) {
        std::unique_ptr<PngReader> pReader(new PngReader(std::move(file), crBackground));
        return pReader->Open(pstrError) ? std::move(pReader) : nullptr;
    }
    if (cbMagic >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        std::unique_ptr<JpegReader> pReader(new JpegReader(std::move(file)));
        return pReader->Open(pstrError) ? std::move(pReader) : nullptr;
    }
    if (cbMagic >= 2 && magic[0] == 'B' && magic[1] == 'M') {
        std::unique_ptr<BmpReader> pReader(new BmpReader(pBytes, crBackground));
        return pReader->Open(file.get(), pstrError) ? std::move(pReader) : nullptr;
    }
    *pstrError = "not a PNG, JPEG or BMP picture";
    return nullptr;
}
