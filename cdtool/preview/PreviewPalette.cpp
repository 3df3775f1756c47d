// The computed 256-colour picture of portico-cd preview (see PreviewPalette.h).
#include "cdtool/preview/PreviewPalette.h"
#include <unordered_map>
#include "platform/StaticColors.h"

namespace {

const size_t kSystemEntries = 256;

uint32_t Key(PaletteColor c)
{
    return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

}  // namespace

std::vector<PaletteColor> StaticPalette()
{
    std::vector<PaletteColor> colors;
    for (const StaticColor& s : kStaticColors)
        colors.push_back({ s.r, s.g, s.b });
    return colors;
}

std::vector<PaletteColor> RealisedSystemPalette(const std::vector<PaletteColor>& table)
{
    std::vector<PaletteColor> places(kSystemEntries);
    std::vector<bool> used(kSystemEntries, false);
    for (const StaticColor& s : kStaticColors) {
        places[s.nIndex] = { s.r, s.g, s.b };
        used[s.nIndex] = true;
    }
    size_t nFree = 0;
    for (const PaletteColor& c : table) {
        bool bMatched = false;
        for (size_t i = 0; i < kSystemEntries && !bMatched; ++i)
            bMatched = used[i] && places[i] == c;
        if (bMatched)
            continue;
        while (nFree < kSystemEntries && used[nFree])
            ++nFree;
        if (nFree == kSystemEntries)
            break;
        places[nFree] = c;
        used[nFree] = true;
    }
    std::vector<PaletteColor> colors;
    for (size_t i = 0; i < kSystemEntries; ++i)
        if (used[i])
            colors.push_back(places[i]);
    return colors;
}

size_t NearestColor(const std::vector<PaletteColor>& palette, PaletteColor c)
{
    size_t nBest = 0;
    long lBest = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        long dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
        long l = dr * dr + dg * dg + db * db;
        if (lBest < 0 || l < lBest) {
            lBest = l;
            nBest = i;
        }
    }
    return nBest;
}

void MapTo256Colors(const std::vector<PaletteColor>& system, const PixelRect& picture, RgbPixels* pImage)
{
    const std::vector<PaletteColor> statics = StaticPalette();
    // A screenshot has few distinct colours: each is looked up once.
    std::unordered_map<uint32_t, PaletteColor> inPicture, outside;
    for (int y = 0; y < pImage->nHeight; ++y) {
        uint8_t* p = pImage->bytes.data() + static_cast<size_t>(y) * pImage->nWidth * 3;
        for (int x = 0; x < pImage->nWidth; ++x, p += 3) {
            bool bInside = x >= picture.left && x < picture.right && y >= picture.top && y < picture.bottom;
            const std::vector<PaletteColor>& palette = bInside ? system : statics;
            std::unordered_map<uint32_t, PaletteColor>& known = bInside ? inPicture : outside;
            PaletteColor c = { p[0], p[1], p[2] };
            auto it = known.find(Key(c));
            if (it == known.end())
                it = known.emplace(Key(c), palette[NearestColor(palette, c)]).first;
            p[0] = it->second.r;
            p[1] = it->second.g;
            p[2] = it->second.b;
        }
    }
}

namespace {

// The next number of a PPM header after blanks and comments; -1 when none.
long PpmNumber(const std::vector<uint8_t>& data, size_t* pnPos)
{
    size_t& n = *pnPos;
    for (;;) {
        while (n < data.size() && (data[n] == ' ' || data[n] == '\t' || data[n] == '\r' || data[n] == '\n'))
            ++n;
        if (n < data.size() && data[n] == '#') {
            while (n < data.size() && data[n] != '\n')
                ++n;
            continue;
        }
        break;
    }
    long l = -1;
    while (n < data.size() && data[n] >= '0' && data[n] <= '9' && l < 100000000)
        l = (l < 0 ? 0 : l * 10) + (data[n++] - '0');
    return l;
}

}  // namespace

bool ParsePpm(const std::vector<uint8_t>& data, RgbPixels* pImage)
{
    if (data.size() < 2 || data[0] != 'P' || data[1] != '6')
        return false;
    size_t n = 2;
    long cx = PpmNumber(data, &n), cy = PpmNumber(data, &n), nMax = PpmNumber(data, &n);
    if (cx <= 0 || cy <= 0 || nMax != 255 || n >= data.size())
        return false;
    ++n;                                  // the one blank after the header
    size_t cb = static_cast<size_t>(cx) * static_cast<size_t>(cy) * 3;
    if (data.size() - n < cb)
        return false;
    pImage->nWidth = static_cast<int>(cx);
    pImage->nHeight = static_cast<int>(cy);
    pImage->bytes.assign(data.begin() + static_cast<long>(n), data.begin() + static_cast<long>(n + cb));
    return true;
}

std::vector<uint8_t> FormatPpm(const RgbPixels& image)
{
    std::string strHead = "P6\n" + std::to_string(image.nWidth) + " " + std::to_string(image.nHeight) + "\n255\n";
    std::vector<uint8_t> data(strHead.begin(), strHead.end());
    data.insert(data.end(), image.bytes.begin(), image.bytes.end());
    return data;
}
