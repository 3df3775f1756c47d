// Compositor: partly transparent pixels blended over a background.
#pragma once
#include <math.h>
#include <stdint.h>
#include <algorithm>
#include "cdtool/picture/RgbImage.h"

// Partly transparent pixels are blended over the background in linear
// light, as libpng's own compositing does; transparent ones are the
// background exactly.
class Compositor
{
public:
    explicit Compositor(Rgb crBackground) : m_bg{ crBackground.r, crBackground.g, crBackground.b }
    {
        for (int i = 0; i < 256; ++i) {
            double d = i / 255.0;
            m_adLinear[i] = d <= 0.04045 ? d / 12.92 : pow((d + 0.055) / 1.055, 2.4);
        }
    }
    void Row(const uint8_t* pRgba, int cx, uint8_t* pRgb) const
    {
        for (int x = 0; x < cx; ++x, pRgba += 4, pRgb += 3) {
            unsigned a = pRgba[3];
            for (int c = 0; c < 3; ++c)
                pRgb[c] = a == 255 ? pRgba[c] : a == 0 ? m_bg[c] : Blend(pRgba[c], m_bg[c], a);
        }
    }

private:
    uint8_t Blend(uint8_t n, uint8_t nBack, unsigned a) const
    {
        double d = (m_adLinear[n] * a + m_adLinear[nBack] * (255 - a)) / 255.0;
        d = d <= 0.0031308 ? d * 12.92 : 1.055 * pow(d, 1 / 2.4) - 0.055;
        return static_cast<uint8_t>(lround(std::min(1.0, std::max(0.0, d)) * 255.0));
    }
    uint8_t m_bg[3];
    double m_adLinear[256];
};
