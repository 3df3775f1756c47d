// Reading BMP pictures (see BmpReader.h).
#include "cdtool/picture/BmpReader.h"
#include <SDL.h>
#include <string.h>
#include <vector>
#include "bitmap/DibDrawPlan.h"
#include "bitmap/LittleEndian.h"
#include "cdtool/picture/Compositor.h"

namespace {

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

std::unique_ptr<PictureReader> OpenBmp(FILE* pFile, std::shared_ptr<const std::vector<uint8_t>> pBytes, Rgb crBackground,
                                       std::string* pstrError)
{
    std::unique_ptr<BmpReader> pReader(new BmpReader(std::move(pBytes), crBackground));
    return pReader->Open(pFile, pstrError) ? std::move(pReader) : nullptr;
}
