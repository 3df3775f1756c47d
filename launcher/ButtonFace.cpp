// Product button looks (plain logic).
#include "launcher/ButtonFace.h"

static const uint32_t kWhite = 0xFFFFFF;
static const uint32_t kMagenta = 0xFF00FF;

CaptionLook ChooseCaptionLook(unsigned nState, uint32_t crFocusText, int nDpi)
{
    CaptionLook look = { kWhite, 0 };
    if (nState == kStateFocus)
        look.crText = crFocusText ? crFocusText : kMagenta;
    if (nState & kStateSelected)
        look.nShift = ScaleToDpi(1, nDpi);
    return look;
}

int CaptionTop(int nItemHeight, int nTextHeight)
{
    // A 53-pixel text in a 40-pixel button starts at -6.
    return (nItemHeight - nTextHeight) / 2;
}
