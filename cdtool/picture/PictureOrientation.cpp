// Picture orientation (see PictureOrientation.h).
#include "cdtool/picture/PictureOrientation.h"
#include <libexif/exif-data.h>
#include <memory>
#include <string.h>
#include <vector>

namespace {

struct ExifDataUnref
{
    void operator()(ExifData* p) const { exif_data_unref(p); }
};

// Where the stored pixel of seen pixel (u, v) is, in a picture stored cx x cy.
void StoredPoint(int nOrientation, int u, int v, int cx, int cy, int* px, int* py)
{
    switch (nOrientation) {
    case 2: *px = cx - 1 - u; *py = v;          break;
    case 3: *px = cx - 1 - u; *py = cy - 1 - v; break;
    case 4: *px = u;          *py = cy - 1 - v; break;
    case 5: *px = v;          *py = u;          break;
    case 6: *px = v;          *py = cy - 1 - u; break;
    case 7: *px = cx - 1 - v; *py = cy - 1 - u; break;
    case 8: *px = cx - 1 - v; *py = u;          break;
    default: *px = u;         *py = v;          break;
    }
}

}  // namespace

int ExifOrientation(const uint8_t* pData, size_t cbData)
{
    // libexif looks for the "Exif" header; PNG's chunk holds the TIFF
    // structure alone.
    static const uint8_t kHeader[6] = { 'E', 'x', 'i', 'f', 0, 0 };
    std::vector<uint8_t> data;
    if (cbData < sizeof kHeader || memcmp(pData, kHeader, sizeof kHeader) != 0) {
        data.assign(kHeader, kHeader + sizeof kHeader);
        data.insert(data.end(), pData, pData + cbData);
        pData = data.data();
        cbData = data.size();
    }
    std::unique_ptr<ExifData, ExifDataUnref> exif(exif_data_new_from_data(pData, static_cast<unsigned>(cbData)));
    if (!exif)
        return kOrientationAsStored;
    ExifEntry* pEntry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!pEntry || pEntry->format != EXIF_FORMAT_SHORT || pEntry->components < 1 || pEntry->size < 2)
        return kOrientationAsStored;
    int n = exif_get_short(pEntry->data, exif_data_get_byte_order(exif.get()));
    return n >= 1 && n <= 8 ? n : kOrientationAsStored;
}

bool SwapsSides(int nOrientation)
{
    return nOrientation >= 5 && nOrientation <= 8;
}

SourceRect StoredRect(const SourceRect& rcSeen, int nOrientation, int cxStored, int cyStored)
{
    // The seen rectangle's far corner, mirrored where the axis runs backwards.
    const double u0 = rcSeen.x, v0 = rcSeen.y, cu = rcSeen.cx, cv = rcSeen.cy;
    const double cx = cxStored, cy = cyStored;
    switch (nOrientation) {
    case 2: return SourceRect{ cx - u0 - cu, v0, cu, cv };
    case 3: return SourceRect{ cx - u0 - cu, cy - v0 - cv, cu, cv };
    case 4: return SourceRect{ u0, cy - v0 - cv, cu, cv };
    case 5: return SourceRect{ v0, u0, cv, cu };
    case 6: return SourceRect{ v0, cy - u0 - cu, cv, cu };
    case 7: return SourceRect{ cx - v0 - cv, cy - u0 - cu, cv, cu };
    case 8: return SourceRect{ cx - v0 - cv, u0, cv, cu };
    default: return rcSeen;
    }
}

RgbImage TurnedImage(const RgbImage& stored, int nOrientation)
{
    if (nOrientation == kOrientationAsStored)
        return stored;
    RgbImage seen;
    bool bSwap = SwapsSides(nOrientation);
    seen.Reset(bSwap ? stored.nHeight : stored.nWidth, bSwap ? stored.nWidth : stored.nHeight, Rgb{ 0, 0, 0 });
    for (int v = 0; v < seen.nHeight; ++v) {
        uint8_t* pOut = seen.Row(v);
        for (int u = 0; u < seen.nWidth; ++u, pOut += 3) {
            int x = 0, y = 0;
            StoredPoint(nOrientation, u, v, stored.nWidth, stored.nHeight, &x, &y);
            const uint8_t* pIn = stored.Row(y) + 3 * x;
            pOut[0] = pIn[0];
            pOut[1] = pIn[1];
            pOut[2] = pIn[2];
        }
    }
    return seen;
}

std::string OrientationText(int nOrientation)
{
    static const char* const kTexts[] = {
        "", "", "mirrored", "turned 180 degrees", "flipped upside down",
        "mirrored and turned 90 degrees anticlockwise", "turned 90 degrees clockwise",
        "mirrored and turned 90 degrees clockwise", "turned 90 degrees anticlockwise",
    };
    return nOrientation >= 1 && nOrientation <= 8 ? kTexts[nOrientation] : "";
}
