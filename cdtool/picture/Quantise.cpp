// Quantisation (see Quantise.h).
#include "cdtool/picture/Quantise.h"
#include <libimagequant.h>
#include <memory>
#include <omp.h>
#include "platform/StaticColors.h"

namespace {

struct AttrFree { void operator()(liq_attr* p) const { liq_attr_destroy(p); } };
struct ImageFree { void operator()(liq_image* p) const { liq_image_destroy(p); } };
struct ResultFree { void operator()(liq_result* p) const { liq_result_destroy(p); } };

const float kFullDithering = 1.0f;

}  // namespace

bool QuantiseWithStaticColors(const RgbImage& image, IndexedImage* pOut, std::string* pstrError)
{
    size_t nPixels = static_cast<size_t>(image.nWidth) * image.nHeight;
    std::vector<uint8_t> rgba(nPixels * 4);
    for (size_t i = 0; i < nPixels; ++i) {
        rgba[4 * i] = image.pixels[3 * i];
        rgba[4 * i + 1] = image.pixels[3 * i + 1];
        rgba[4 * i + 2] = image.pixels[3 * i + 2];
        rgba[4 * i + 3] = 255;
    }
    // One thread: a 256-colour picture takes well under a second that way,
    // and the result is the same on every machine. libgomp's many threads
    // gain little here and spin on machines that are busy with other work.
    omp_set_num_threads(1);
    std::unique_ptr<liq_attr, AttrFree> pAttr(liq_attr_create());
    if (!pAttr || liq_set_max_colors(pAttr.get(), 256) != LIQ_OK) {
        *pstrError = "libimagequant cannot be set up";
        return false;
    }
    std::unique_ptr<liq_image, ImageFree> pImage(
        liq_image_create_rgba(pAttr.get(), rgba.data(), image.nWidth, image.nHeight, 0));
    if (!pImage) {
        *pstrError = "libimagequant does not take a picture of this size";
        return false;
    }
    for (const StaticColor& c : kStaticColors)
        liq_image_add_fixed_color(pImage.get(), liq_color{ c.r, c.g, c.b, 255 });
    liq_result* pRawResult = nullptr;
    if (liq_image_quantize(pImage.get(), pAttr.get(), &pRawResult) != LIQ_OK) {
        *pstrError = "libimagequant cannot reduce the picture's colours";
        return false;
    }
    std::unique_ptr<liq_result, ResultFree> pResult(pRawResult);
    liq_set_dithering_level(pResult.get(), kFullDithering);
    std::vector<uint8_t> remapped(nPixels);
    if (liq_write_remapped_image(pResult.get(), pImage.get(), remapped.data(), remapped.size()) != LIQ_OK) {
        *pstrError = "libimagequant cannot map the picture to its palette";
        return false;
    }
    const liq_palette* pPalette = liq_get_palette(pResult.get());

    // libimagequant keeps the fixed colours exactly but puts them anywhere:
    // each moves to its system place, the picture's own colours fill the
    // places between, and places left over stay black.
    int nPlaceOf[256];
    bool bTaken[256] = {};
    for (const StaticColor& c : kStaticColors) {
        unsigned i = 0;
        while (i < pPalette->count
               && (bTaken[i] || pPalette->entries[i].r != c.r || pPalette->entries[i].g != c.g
                   || pPalette->entries[i].b != c.b))
            ++i;
        if (i == pPalette->count) {
            *pstrError = "libimagequant left out a static colour";
            return false;
        }
        bTaken[i] = true;
        nPlaceOf[i] = c.nIndex;
    }
    int nNext = 10;
    for (unsigned i = 0; i < pPalette->count; ++i)
        if (!bTaken[i])
            nPlaceOf[i] = nNext++;

    pOut->nWidth = image.nWidth;
    pOut->nHeight = image.nHeight;
    for (Rgb& entry : pOut->palette)
        entry = Rgb{ 0, 0, 0 };
    for (unsigned i = 0; i < pPalette->count; ++i) {
        const liq_color& c = pPalette->entries[i];
        pOut->palette[nPlaceOf[i]] = Rgb{ c.r, c.g, c.b };
    }
    pOut->indices.resize(nPixels);
    for (size_t i = 0; i < nPixels; ++i)
        pOut->indices[i] = static_cast<uint8_t>(nPlaceOf[remapped[i]]);
    return true;
}
