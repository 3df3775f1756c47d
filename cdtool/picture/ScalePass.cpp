// One pass of the scaler through pixman (see ScalePass.h).
#include "cdtool/picture/ScalePass.h"

namespace {

struct ImageUnref
{
    void operator()(pixman_image_t* p) const { pixman_image_unref(p); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageUnref>;

// 64 positions between two pixels: the filter lands within 1/128 of a
// pixel of where it belongs.
const int kSubsampleBits = 6;

// pixman's filter is a reconstruction kernel, between the source pixels,
// convolved with a sampling kernel stretched by the step. Shrinking samples
// with Lanczos-3 widened to the step, so that every source pixel it passes
// counts; enlarging reconstructs with Lanczos-3 between the source pixels.
// An axis left alone gets a one-pixel box: the pixel itself.
pixman_kernel_t Reconstruction(const ScaleAxis& a)
{
    return a.bScaled && a.dStep <= 1.0 ? PIXMAN_KERNEL_LANCZOS3 : PIXMAN_KERNEL_IMPULSE;
}

pixman_kernel_t Sampling(const ScaleAxis& a)
{
    if (!a.bScaled)
        return PIXMAN_KERNEL_BOX;
    return a.dStep > 1.0 ? PIXMAN_KERNEL_LANCZOS3 : PIXMAN_KERNEL_IMPULSE;
}

}  // namespace

ScalePass::ScalePass(const ScaleAxis& across, const ScaleAxis& down) : m_across(across), m_down(down)
{
    m_params.reset(pixman_filter_create_separable_convolution(
        &m_nParams, pixman_double_to_fixed(across.dStep), pixman_double_to_fixed(down.dStep),
        Reconstruction(across), Reconstruction(down), Sampling(across), Sampling(down),
        across.bScaled ? kSubsampleBits : 0, down.bScaled ? kSubsampleBits : 0));
}

bool ScalePass::Run(uint32_t* pIn, int cxIn, int cyIn, int nFirstIn, int cxOut, int cyOut, int nFirstOut,
                    uint32_t* pOut) const
{
    PixmanImage source(pixman_image_create_bits(PIXMAN_x8r8g8b8, cxIn, cyIn, pIn, cxIn * 4));
    PixmanImage target(pixman_image_create_bits(PIXMAN_x8r8g8b8, cxOut, cyOut, pOut, cxOut * 4));
    if (!source || !target)
        return false;
    // The rows' offset is taken off in whole fixed-point units, so each
    // pixel lands exactly where it would in the whole picture.
    pixman_transform_t transform = { { { pixman_double_to_fixed(m_across.dStep), 0,
                                         pixman_double_to_fixed(m_across.dStart) },
                                       { 0, pixman_double_to_fixed(m_down.dStep),
                                         pixman_double_to_fixed(m_down.dStart) - pixman_int_to_fixed(nFirstIn) },
                                       { 0, 0, pixman_fixed_1 } } };
    if (!pixman_image_set_transform(source.get(), &transform)
        || !pixman_image_set_filter(source.get(), PIXMAN_FILTER_SEPARABLE_CONVOLUTION, m_params.get(), m_nParams))
        return false;
    // Past the edges the edge pixels repeat.
    pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, source.get(), nullptr, target.get(), 0, nFirstOut, 0, 0, 0, 0,
                             cxOut, cyOut);
    return true;
}

void ToPixman(const uint8_t* pRgb, int cx, uint32_t* pOut)
{
    for (int x = 0; x < cx; ++x, pRgb += 3)
        pOut[x] = 0xFF000000u | static_cast<uint32_t>(pRgb[0]) << 16 | static_cast<uint32_t>(pRgb[1]) << 8 | pRgb[2];
}

void FromPixman(const uint32_t* pIn, int cx, uint8_t* pRgb)
{
    for (int x = 0; x < cx; ++x, pRgb += 3) {
        pRgb[0] = static_cast<uint8_t>(pIn[x] >> 16);
        pRgb[1] = static_cast<uint8_t>(pIn[x] >> 8);
        pRgb[2] = static_cast<uint8_t>(pIn[x]);
    }
}
