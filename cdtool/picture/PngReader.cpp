// Reading PNG pictures (see PngReader.h).
#include "cdtool/picture/PngReader.h"
#include <png.h>
#include <setjmp.h>
#include <string.h>
#include <vector>
#include "cdtool/picture/Compositor.h"
#include "cdtool/picture/PictureOrientation.h"

namespace {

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

}  // namespace

std::unique_ptr<PictureReader> OpenPng(File file, Rgb crBackground, std::string* pstrError)
{
    std::unique_ptr<PngReader> pReader(new PngReader(std::move(file), crBackground));
    return pReader->Open(pstrError) ? std::move(pReader) : nullptr;
}
