// Lanczos-3 scaling (see Resample.h).
#include "cdtool/Resample.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
const double kLobes = 3.0;

double Lanczos3(double x)
{
    x = std::fabs(x);
    if (x < 1e-9)
        return 1.0;
    if (x >= kLobes)
        return 0.0;
    double px = kPi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// The source pixels and weights that make one output pixel along one axis.
struct Taps
{
    int nFirst = 0;
    std::vector<float> weights;
};

// Taps for nOut output pixels from the source span dStart .. dStart + dLen
// of an axis nSource pixels long. Shrinking widens the filter by the scale,
// so that it averages every source pixel it passes; pixels past the edges
// repeat the edge pixel.
std::vector<Taps> ComputeTaps(int nSource, double dStart, double dLen, int nOut)
{
    double dScale = nOut / dLen;
    double dWiden = std::max(1.0, 1.0 / dScale);
    double dSupport = kLobes * dWiden;
    std::vector<Taps> taps(static_cast<size_t>(nOut));
    std::vector<double> sums;
    for (int i = 0; i < nOut; ++i) {
        double dCentre = dStart + (i + 0.5) / dScale;
        int nLo = static_cast<int>(std::floor(dCentre - dSupport));
        int nHi = static_cast<int>(std::ceil(dCentre + dSupport));
        int nFirst = std::clamp(nLo, 0, nSource - 1);
        int nLast = std::clamp(nHi, 0, nSource - 1);
        sums.assign(static_cast<size_t>(nLast - nFirst + 1), 0.0);
        double dTotal = 0.0;
        for (int j = nLo; j <= nHi; ++j) {
            double w = Lanczos3((j + 0.5 - dCentre) / dWiden);
            sums[static_cast<size_t>(std::clamp(j, 0, nSource - 1) - nFirst)] += w;
            dTotal += w;
        }
        Taps& t = taps[static_cast<size_t>(i)];
        t.nFirst = nFirst;
        for (double w : sums)
            t.weights.push_back(static_cast<float>(w / dTotal));
    }
    return taps;
}

uint8_t ToByte(float v)
{
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

void ResampleLanczos3(const RgbImage& src, const SourceRect& rcSource, int cx, int cy, RgbImage* pOut)
{
    if (rcSource.x == 0 && rcSource.y == 0 && rcSource.cx == src.nWidth && rcSource.cy == src.nHeight
        && cx == src.nWidth && cy == src.nHeight) {
        *pOut = src;
        return;
    }
    std::vector<Taps> across = ComputeTaps(src.nWidth, rcSource.x, rcSource.cx, cx);
    std::vector<Taps> down = ComputeTaps(src.nHeight, rcSource.y, rcSource.cy, cy);
    int nRowFirst = down.front().nFirst;
    int nRowLast = down.back().nFirst + static_cast<int>(down.back().weights.size()) - 1;

    // Rows pass: only the source rows that the column pass will use.
    size_t cbRow = static_cast<size_t>(cx) * 3;
    std::vector<float> rows(cbRow * static_cast<size_t>(nRowLast - nRowFirst + 1));
    for (int y = nRowFirst; y <= nRowLast; ++y) {
        const uint8_t* pIn = src.Row(y);
        float* pOutRow = rows.data() + cbRow * static_cast<size_t>(y - nRowFirst);
        for (int x = 0; x < cx; ++x) {
            const Taps& t = across[static_cast<size_t>(x)];
            const uint8_t* p = pIn + 3 * t.nFirst;
            float r = 0, g = 0, b = 0;
            for (float w : t.weights) {
                r += w * p[0];
                g += w * p[1];
                b += w * p[2];
                p += 3;
            }
            pOutRow[3 * x] = r;
            pOutRow[3 * x + 1] = g;
            pOutRow[3 * x + 2] = b;
        }
    }

    // Columns pass.
    pOut->nWidth = cx;
    pOut->nHeight = cy;
    pOut->pixels.assign(cbRow * static_cast<size_t>(cy), 0);
    std::vector<float> acc(cbRow);
    for (int y = 0; y < cy; ++y) {
        const Taps& t = down[static_cast<size_t>(y)];
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (size_t k = 0; k < t.weights.size(); ++k) {
            float w = t.weights[k];
            const float* pIn = rows.data() + cbRow * static_cast<size_t>(t.nFirst - nRowFirst + static_cast<int>(k));
            for (size_t i = 0; i < cbRow; ++i)
                acc[i] += w * pIn[i];
        }
        uint8_t* pRow = pOut->Row(y);
        for (size_t i = 0; i < cbRow; ++i)
            pRow[i] = ToByte(acc[i]);
    }
}
