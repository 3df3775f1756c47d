// ScalePass: one pass of pixman's separable-convolution filter with its
// Lanczos-3 kernel over a band of rows, scaling one axis and keeping the other.
#pragma once
#include <pixman.h>
#include <stdint.h>
#include <stdlib.h>
#include <memory>

// One axis of a pass: output pixel i's centre lies at dStart + (i + 0.5) *
// dStep in the source. An axis that the pass does not scale keeps each pixel.
struct ScaleAxis
{
    double dStart = 0.0;
    double dStep = 1.0;
    bool bScaled = false;
};

// pixman convolves with the whole two-dimensional filter at each pixel, so
// each pass scales one axis: the cost is then the sum of the filters'
// widths, not their product.
class ScalePass
{
public:
    ScalePass(const ScaleAxis& across, const ScaleAxis& down);
    bool Ok() const { return m_params != nullptr; }
    // The filter's height in rows.
    int Height() const { return pixman_fixed_to_int(m_params.get()[1]); }

    // Filters the cyIn rows at pIn, which are the source's rows from
    // nFirstIn on, into the cyOut rows at pOut, the output's from nFirstOut
    // on. pixman maps each output pixel's centre through the transform into
    // the source and centres the filter there; the rows given must hold all
    // that the filter reaches, or the picture's edge where it passes one.
    bool Run(uint32_t* pIn, int cxIn, int cyIn, int nFirstIn, int cxOut, int cyOut, int nFirstOut,
             uint32_t* pOut) const;

private:
    struct ParamsFree
    {
        void operator()(pixman_fixed_t* p) const { free(p); }
    };
    ScaleAxis m_across;
    ScaleAxis m_down;
    int m_nParams = 0;
    std::unique_ptr<pixman_fixed_t, ParamsFree> m_params;
};

// pixman's fast paths for this filter read 32-bit pixels.
void ToPixman(const uint8_t* pRgb, int cx, uint32_t* pOut);
void FromPixman(const uint32_t* pIn, int cx, uint8_t* pRgb);
