// Picture decoding (see PictureDecode.h).
#include "cdtool/PictureDecode.h"
#include <errno.h>
#include <jpeglib.h>
#include <jerror.h>            // after jpeglib.h, whose settings choose its message codes
#include <memory>
#include <png.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include "bitmap/DibDrawPlan.h"
#include "bitmap/DibReader.h"
#include "bitmap/DibStdIo.h"
#include "bitmap/LittleEndian.h"

namespace {

struct FileCloser
{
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

// ---- PNG ----------------------------------------------------------------------

bool DecodePng(const std::string& strPath, Rgb crBackground, RgbImage* pImage, std::string* pstrError)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, strPath.c_str())) {
        *pstrError = std::string("cannot read this PNG picture (libpng: ") + image.message + ")";
        return false;
    }
    if (!CheckSize(image.width, image.height, pstrError)) {
        png_image_free(&image);
        return false;
    }
    // Without an alpha channel in the output, libpng composites a
    // transparent picture over the background colour itself.
    image.format = PNG_FORMAT_RGB;
    pImage->nWidth = static_cast<int>(image.width);
    pImage->nHeight = static_cast<int>(image.height);
    pImage->pixels.assign(PNG_IMAGE_SIZE(image), 0);
    png_color background = { crBackground.r, crBackground.g, crBackground.b };
    if (!png_image_finish_read(&image, &background, pImage->pixels.data(), 0, nullptr)) {
        *pstrError = std::string("the PNG picture is damaged or cut short (libpng: ") + image.message + ")";
        png_image_free(&image);
        return false;
    }
    return true;
}

// ---- JPEG ---------------------------------------------------------------------

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the decoder with the message kept.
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

bool DecodeJpeg(FILE* pFile, const NeededSize& needed, RgbImage* pImage, std::string* pstrError)
{
    // On the heap, and never reassigned after setjmp, so that nothing the
    // jump comes back to is left indeterminate.
    std::unique_ptr<JpegDecoder> pDecoder(new JpegDecoder);
    JpegDecoder& d = *pDecoder;
    d.cinfo.err = jpeg_std_error(&d.err);
    d.err.error_exit = JpegFail;
    d.err.emit_message = JpegMessage;
    d.cinfo.client_data = &d;
    d.szMessage[0] = '\0';
    if (setjmp(d.jmpFail)) {
        jpeg_destroy_decompress(&d.cinfo);
        if (strstr(d.szMessage, "color conversion"))
            *pstrError = "cannot read this JPEG picture: its colours are CMYK; save it in RGB";
        else
            *pstrError = std::string("the JPEG picture is damaged or cut short (libjpeg: ") + d.szMessage + ")";
        pImage->pixels.clear();
        return false;
    }
    jpeg_create_decompress(&d.cinfo);
    jpeg_stdio_src(&d.cinfo, pFile);
    jpeg_read_header(&d.cinfo, TRUE);
    if (!CheckSize(d.cinfo.image_width, d.cinfo.image_height, pstrError)) {
        jpeg_destroy_decompress(&d.cinfo);
        return false;
    }
    d.cinfo.out_color_space = JCS_RGB;
    d.cinfo.scale_num = JpegScale(static_cast<int>(d.cinfo.image_width),
                                  static_cast<int>(d.cinfo.image_height),
                                  needed(static_cast<int>(d.cinfo.image_width),
                                         static_cast<int>(d.cinfo.image_height)));
    d.cinfo.scale_denom = 8;
    jpeg_start_decompress(&d.cinfo);
    pImage->nWidth = static_cast<int>(d.cinfo.output_width);
    pImage->nHeight = static_cast<int>(d.cinfo.output_height);
    pImage->pixels.assign(static_cast<size_t>(pImage->nWidth) * pImage->nHeight * 3, 0);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = pImage->Row(static_cast<int>(d.cinfo.output_scanline));
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    jpeg_destroy_decompress(&d.cinfo);
    return true;
}

// ---- BMP ----------------------------------------------------------------------

// The file is opened afresh: the reader's binding makes the stream
// unbuffered, which must come before any other use of it.
bool DecodeBmp(const std::string& strPath, uint64_t cbFile, RgbImage* pImage, std::string* pstrError)
{
    File file(fopen(strPath.c_str(), "rb"));
    if (!file) {
        *pstrError = std::string("cannot open the picture: ") + strerror(errno);
        return false;
    }
    // The headers first, through the launcher's reader: it takes only the
    // header and the colour table, so a huge size costs nothing yet.
    uint32_t nBitsPos = 0;
    DibStdIo io(file.get());
    const uint8_t* pHeader = ReadBitmapHeader(io, 0, &nBitsPos);
    if (!pHeader) {
        // The reader refuses sizes whose pixel bytes it cannot hold; say so
        // in the author's terms when the 40-byte header shows the size.
        uint8_t head[kFileHeaderBytes + kInfoHeaderBytes];
        if (io.ReadAt(0, head, sizeof head) == sizeof head
            && GetLE32(head + kFileHeaderBytes + kBiSize) == kInfoHeaderBytes
            && !CheckSize(GetLE32Signed(head + kFileHeaderBytes + kBiWidth),
                          llabs(GetLE32Signed(head + kFileHeaderBytes + kBiHeight)), pstrError))
            return false;
        *pstrError = "the launcher's bitmap reader does not take this BMP file";
        return false;
    }
    int32_t cx = GetLE32Signed(pHeader + kBiWidth);
    int32_t cyStored = GetLE32Signed(pHeader + kBiHeight);
    long long cy = cyStored < 0 ? -static_cast<long long>(cyStored) : cyStored;
    uint16_t nBits = GetLE16(pHeader + kBiBitCount);
    if (!CheckSize(cx, cy, pstrError))
        return false;
    if (GetLE32(pHeader + kBiCompression) != kCompressionRgb
        || (nBits != 1 && nBits != 4 && nBits != 8 && nBits != 24 && nBits != 32)) {
        *pstrError = "only uncompressed BMP files of 1, 4, 8, 24 or 32 bits are taken; "
                     "save it as PNG instead";
        return false;
    }
    uint64_t cbRow = (static_cast<uint64_t>(nBits) * cx + 31) / 32 * 4;
    uint64_t cbBits = cbRow * static_cast<uint64_t>(cy);
    if (GetLE32(pHeader + kBiSizeImage) < cbBits || nBitsPos + cbBits > cbFile) {
        *pstrError = "the file is cut short: its pixels end before the header says";
        return false;
    }

    // The whole file through the same binding: its block, the header's so
    // far, is grown to hold the bits (pHeader goes with it).
    uint32_t cbBlock = 0;
    const uint8_t* pBlock = ReadBitmapFile(io, &cbBlock);
    if (!pBlock) {
        *pstrError = "the launcher's bitmap reader does not take this BMP file";
        return false;
    }
    uint32_t nColors = GetLE32(pBlock + kBiClrUsed);
    const uint8_t* pTable = pBlock + kInfoHeaderBytes;
    const uint8_t* pBits = pTable + 4 * nColors;
    pImage->nWidth = cx;
    pImage->nHeight = static_cast<int>(cy);
    pImage->pixels.assign(static_cast<size_t>(cx) * cy * 3, 0);
    for (int y = 0; y < pImage->nHeight; ++y) {
        // Bottom-up unless the stored height is negative.
        int nFileRow = cyStored < 0 ? y : pImage->nHeight - 1 - y;
        const uint8_t* pRow = pBits + cbRow * nFileRow;
        uint8_t* pOut = pImage->Row(y);
        for (int x = 0; x < cx; ++x, pOut += 3) {
            if (nBits >= 24) {
                const uint8_t* p = pRow + x * (nBits / 8);
                pOut[0] = p[2];
                pOut[1] = p[1];
                pOut[2] = p[0];
                continue;
            }
            unsigned nPerByte = 8 / nBits;
            unsigned nShift = 8 - nBits * (1 + x % nPerByte);
            unsigned nIndex = (pRow[x / nPerByte] >> nShift) & ((1u << nBits) - 1);
            // An index past the table shows as black, as with a table cut short.
            if (nIndex < nColors) {
                const uint8_t* pEntry = pTable + 4 * nIndex;
                pOut[0] = pEntry[2];
                pOut[1] = pEntry[1];
                pOut[2] = pEntry[0];
            }
        }
    }
    return true;
}

}  // namespace

bool DecodePicture(const std::string& strPath, Rgb crBackground, const NeededSize& needed,
                   RgbImage* pImage, std::string* pstrError)
{
    File file(fopen(strPath.c_str(), "rb"));
    if (!file) {
        *pstrError = std::string("cannot open the picture: ") + strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
        *pstrError = "not a picture file";
        return false;
    }
    if (st.st_size == 0) {
        *pstrError = "the file is empty";
        return false;
    }
    unsigned char magic[8] = {};
    size_t cbMagic = fread(magic, 1, sizeof magic, file.get());
    std::rewind(file.get());
    if (cbMagic == sizeof magic && png_sig_cmp(magic, 0, sizeof magic) == 0) {
        file.reset();
        return DecodePng(strPath, crBackground, pImage, pstrError);
    }
    if (cbMagic >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return DecodeJpeg(file.get(), needed, pImage, pstrError);
    if (cbMagic >= 2 && magic[0] == 'B' && magic[1] == 'M') {
        file.reset();
        return DecodeBmp(strPath, static_cast<uint64_t>(st.st_size), pImage, pstrError);
    }
    *pstrError = "not a PNG, JPEG or BMP picture";
    return false;
}
