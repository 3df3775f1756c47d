// Contrast ratios (plain logic).
#include "model/Contrast.h"
#include <math.h>

static double Linear(uint32_t nChannel)
{
    double c = nChannel / 255.0;
    return c <= 0.03928 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4);
}

static double Luminance(uint32_t cr)
{
    return 0.2126 * Linear(cr & 0xFF) + 0.7152 * Linear((cr >> 8) & 0xFF) + 0.0722 * Linear((cr >> 16) & 0xFF);
}

double ContrastRatio(uint32_t cr1, uint32_t cr2)
{
    double l1 = Luminance(cr1);
    double l2 = Luminance(cr2);
    return l1 > l2 ? (l1 + 0.05) / (l2 + 0.05) : (l2 + 0.05) / (l1 + 0.05);
}

// Each channel t/255 of its way from cr to crTarget.
static uint32_t Mix(uint32_t cr, uint32_t crTarget, uint32_t t)
{
    uint32_t crMixed = 0;
    for (int nShift = 0; nShift < 24; nShift += 8) {
        int c = static_cast<int>((cr >> nShift) & 0xFF);
        int cTarget = static_cast<int>((crTarget >> nShift) & 0xFF);
        int cMixed = c + ((cTarget - c) * static_cast<int>(t) + (cTarget >= c ? 127 : -127)) / 255;
        crMixed |= static_cast<uint32_t>(cMixed) << nShift;
    }
    return crMixed;
}

uint32_t PassingColor(uint32_t cr, uint32_t crBackground, double dMinimum)
{
    cr &= 0xFFFFFF;
    if (ContrastRatio(cr, crBackground) >= dMinimum)
        return cr;
    uint32_t crTarget = Luminance(crBackground) < 0.18 ? 0xFFFFFF : 0;
    for (uint32_t t = 1; t <= 255; ++t) {
        uint32_t crMixed = Mix(cr, crTarget, t);
        if (ContrastRatio(crMixed, crBackground) >= dMinimum)
            return crMixed;
    }
    return crTarget;
}
