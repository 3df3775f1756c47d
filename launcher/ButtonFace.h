// How a product button shows its caption for a given owner-draw state.
#pragma once
#include <stdint.h>
#include "launcher/DpiScale.h"

// Owner-draw state bits the look depends on (the platform's values).
enum : unsigned
{
    kStateSelected = 0x0001,              // pressed
    kStateFocus = 0x0010,
};

struct CaptionLook
{
    uint32_t crText;                      // 0x00BBGGRR
    int nShift;                           // pixels right and down
};

// White in general; the focus colour when the state is exactly "focused"
// (a focused button that is also pressed stays white), with 0 standing for
// "not set" and painting as magenta; shifted one pixel while pressed, at
// 96 DPI, and that pixel scaled at nDpi.
CaptionLook ChooseCaptionLook(unsigned nState, uint32_t crFocusText, int nDpi = kBaseDpi);

// The top of the caption block: the wrapped text centred vertically as a
// whole (negative when it is taller than the button), rounded toward zero.
int CaptionTop(int nItemHeight, int nTextHeight);
