// Lanczos-3 scaling through pixman (see Resample.h).
#include "cdtool/Resample.h"
#include <algorithm>
#include <memory>
#include <pixman.h>
#include <stdlib.h>

namespace {

struct ImageUnref
{
    void operator()(pixman_image_t* p) const { pixman_image_unref(p); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageUnref>;

struct ParamsFree
{
    void operator()(pixman_fixed_t* p) const { free(p); }
};

// 64 positions between two pixels: the filter lands within 1/128 of a
// pixel of where it belongs.
const int kSubsampleBits = 6;

// One axis of a pass: output pixel i's centre lies at dStart + (i + 0.5) *
// dStep in the source. An axis that the pass does not scale keeps each pixel.
struct Axis
{
    double dStart = 0.0;
    double dStep = 1.0;
    bool bScaled = false;
};

// pixman's filter is a reconstruction kernel, between the source pixels,
// convolved with a sampling kernel stretched by the step. Shrinking samples
// with Lanczos-3 widened to the step, so that every source pixel it passes
// counts; enlarging reconstructs with Lanczos-3 between the source pixels.
// An axis left alone gets a one-pixel box: the pixel itself.
pixman_kernel_t Reconstruction(const Axis& a)
{
    return a.bScaled && a.dStep <= 1.0 ? PIXMAN_KERNEL_LANCZOS3 : PIXMAN_KERNEL_IMPULSE;
}

pixman_kernel_t Sampling(const Axis& a)
{
    if (!a.bScaled)
        return PIXMAN_KERNEL_BOX;
    return a.dStep > 1.0 ? PIXMAN_KERNEL_LANCZOS3 : PIXMAN_KERNEL_IMPULSE;
}

// Filters the cxIn x cyIn pixels at pIn into the cxOut x cyOut at pOut.
// pixman convolves with the whole two-dimensional filter at each pixel, so
// the callers scale one axis a pass: the cost is then the sum of the
// filters' widths, not their product.
bool Convolve(uint32_t* pIn, int cxIn, int cyIn, const Axis& across, const Axis& down, int cxOut, int cyOut,
              uint32_t* pOut)
{
    PixmanImage source(pixman_image_create_bits(PIXMAN_x8r8g8b8, cxIn, cyIn, pIn, cxIn * 4));
    PixmanImage target(pixman_image_create_bits(PIXMAN_x8r8g8b8, cxOut, cyOut, pOut, cxOut * 4));
    if (!source || !target)
        return false;
    // pixman maps each output pixel's centre through the transform into
    // the source and centres the filter there.
    pixman_transform_t transform = { { { pixman_double_to_fixed(across.dStep), 0, pixman_double_to_fixed(across.dStart) },
                                       { 0, pixman_double_to_fixed(down.dStep), pixman_double_to_fixed(down.dStart) },
                                       { 0, 0, pixman_fixed_1 } } };
    int nParams = 0;
    std::unique_ptr<pixman_fixed_t, ParamsFree> params(pixman_filter_create_separable_convolution(
        &nParams, pixman_double_to_fixed(across.dStep), pixman_double_to_fixed(down.dStep),
        Reconstruction(across), Reconstruction(down), Sampling(across), Sampling(down),
        across.bScaled ? kSubsampleBits : 0, down.bScaled ? kSubsampleBits : 0));
    if (!params || !pixman_image_set_transform(source.get(), &transform)
        || !pixman_image_set_filter(source.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params.get(), nParams))
        return false;
    // Past the edges the edge pixels repeat.
    pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, source.get(), nullptr, target.get(), 0, 0, 0, 0, 0, 0, cxOut, cyOut);
    return true;
}

}  // namespace

bool ResampleLanczos3(const RgbImage& src, const SourceRect& rcSource, int cx, int cy, RgbImage* pOut,
                      std::string* pstrError)
{
    if (rcSource.x == 0 && rcSource.y == 0 && rcSource.cx == src.nWidth && rcSource.cy == src.nHeight
        && cx == src.nWidth && cy == src.nHeight) {
        *pOut = src;
        return true;
    }
    if (std::max({ src.nWidth, src.nHeight, cx, cy }) > kMaxScaledSide) {
        *pstrError = "the picture is " + std::to_string(src.nWidth) + " x " + std::to_string(src.nHeight)
            + " pixels, and portico-cd scales no side longer than " + std::to_string(kMaxScaledSide)
            + "; scale it down first";
        return false;
    }
    // pixman's fast paths for this filter read 32-bit pixels.
    std::vector<uint32_t> in(static_cast<size_t>(src.nWidth) * src.nHeight);
    const uint8_t* p = src.pixels.data();
    for (uint32_t& px : in) {
        px = 0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
        p += 3;
    }
    Axis unscaled;
    std::vector<uint32_t> rows(static_cast<size_t>(cx) * src.nHeight);
    std::vector<uint32_t> out(static_cast<size_t>(cx) * cy);
    if (!Convolve(in.data(), src.nWidth, src.nHeight, Axis{ rcSource.x, rcSource.cx / cx, true }, unscaled,
                  cx, src.nHeight, rows.data())
        || !Convolve(rows.data(), cx, src.nHeight, unscaled, Axis{ rcSource.y, rcSource.cy / cy, true },
                     cx, cy, out.data())) {
        *pstrError = "not enough memory to scale the picture";
        return false;
    }

    pOut->nWidth = cx;
    pOut->nHeight = cy;
    pOut->pixels.resize(out.size() * 3);
    uint8_t* q = pOut->pixels.data();
    for (uint32_t px : out) {
        q[0] = static_cast<uint8_t>(px >> 16);
        q[1] = static_cast<uint8_t>(px >> 8);
        q[2] = static_cast<uint8_t>(px);
        q += 3;
    }
    return true;
}
