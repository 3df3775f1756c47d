// The message box's rules that need no window: reading the style word, the
// growth that fits the text, the button sets, the centring of the buttons and
// the result of each button.
#pragma once
#include <stdint.h>
#include "classlib/Rect.h"

// Result codes, with the platform message box's values.
enum MessageResult
{
    kResultOk = 1,
    kResultCancel = 2,
    kResultAbort = 3,
    kResultRetry = 4,
    kResultIgnore = 5,
    kResultYes = 6,
    kResultNo = 7,
};

// The three push buttons by position: 1 left (id 1), 2 middle (id 5002),
// 3 right (id 2). Their ids never change; their roles do.
enum { kMessageButtons = 3 };

// Pixels, in whatever coordinates the caller works in.
// How far the box's bottom edge, the text's bottom edge and the buttons move
// so that the text fits: nothing while the measured height nMeasured fits the
// template's nTemplate, else the extra height less one descent per measured
// line. The result may be zero or negative and is used as it is.
int MessageGrowth(int nTemplate, int nMeasured, int nLineHeight, int nDescent);

// Captions and visibility of the three buttons for the style's button set.
struct MessageButtonSet
{
    bool bKeepTemplate;                   // sets 6-15: the template's buttons stand
    unsigned nCaption[kMessageButtons];   // string ids; 0 where the button is hidden
    bool bShown[kMessageButtons];
    int  nShown;                          // 1, 2 or 3
};
MessageButtonSet MessageButtons(uint32_t nStyle);

// The stock icon of bits 4-7 (IDI_HAND 32513 to IDI_ASTERISK 32516), or 0
// for no icon.
unsigned MessageIconId(uint32_t nStyle);

// The position (1 to 3) of the default button named by bits 8-11.
int MessageDefaultButton(uint32_t nStyle);

// Where buttons 1 and 3 go when one or two are shown, centred as a group
// across the box. rcBox is the box's outer rectangle and rcButton1/rcButton2
// the first two buttons as they stand, all in screen coordinates; the group
// of two spans button 1's left edge to button 2's right edge, so the pair
// keeps the template's gap. *prcButton3 is set only for two buttons.
void CenterMessageButtons(const Rect& rcBox, const Rect& rcButton1, const Rect& rcButton2,
                          int nShown, Rect* prcButton1, Rect* prcButton3);

// The result of the button at a position (1 to 3) for the style's button set.
// Escape and Close arrive as button 3. A position outside 1 to 3 gives
// IDCANCEL.
int MessageButtonResult(uint32_t nStyle, int nButton);
