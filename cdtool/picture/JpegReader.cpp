// Reading JPEG pictures (see JpegReader.h).
#include "cdtool/picture/JpegReader.h"
#include <jpeglib.h>
#include <jerror.h>            // after jpeglib.h, whose settings choose its message codes
#include <setjmp.h>
#include <string.h>
#include <vector>
#include "cdtool/picture/PictureOrientation.h"

namespace {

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

}  // namespace

std::unique_ptr<PictureReader> OpenJpeg(File file, std::string* pstrError)
{
    std::unique_ptr<JpegReader> pReader(new JpegReader(std::move(file)));
    return pReader->Open(pstrError) ? std::move(pReader) : nullptr;
}
