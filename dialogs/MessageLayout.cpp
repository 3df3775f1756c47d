// The message box's layout arithmetic and result table.
#include "dialogs/MessageLayout.h"
#include "res/resource.h"

namespace {

const uint32_t kButtonSetMask = 0x000F;
const uint32_t kIconMask = 0x00F0;
const uint32_t kDefButtonMask = 0x0F00;

// One row of the button-set table: captions of buttons 1 to 3 (0 hidden)
// and the results of buttons 1 to 3.
struct ButtonSetRow
{
    unsigned nCaption[kMessageButtons];
    int nResult[kMessageButtons];
};

// Rows are indexed by the style's low four bits, so their order is fixed. Hidden buttons carry
// results too: Escape and Close arrive as button 3, so an MB_OK box answers kResultOk and an
// MB_YESNO box kResultNo.
const ButtonSetRow kButtonSets[] = {
    { { IDS_OK, 0, 0 },                  { kResultOk, kResultCancel, kResultOk } },          // MB_OK
    { { IDS_OK, 0, IDS_CANCEL },         { kResultOk, kResultCancel, kResultCancel } },      // MB_OKCANCEL
    { { IDS_ABORT, IDS_RETRY, IDS_IGNORE }, { kResultAbort, kResultRetry, kResultIgnore } }, // MB_ABORTRETRYIGNORE
    { { IDS_YES, IDS_NO, IDS_CANCEL },   { kResultYes, kResultNo, kResultCancel } },         // MB_YESNOCANCEL
    { { IDS_YES, 0, IDS_NO },            { kResultYes, kResultCancel, kResultNo } },         // MB_YESNO
    { { IDS_RETRY, 0, IDS_CANCEL },      { kResultRetry, kResultCancel, kResultCancel } },   // MB_RETRYCANCEL
};
// Taken from the table's size, so both lookups below stop at its last row.
const unsigned kKnownSets = sizeof kButtonSets / sizeof kButtonSets[0];

// Sets 6-15 keep the template's "OK", "Abort", "Cancel".
const int kTemplateResults[kMessageButtons] = { kResultOk, kResultCancel, kResultCancel };

}  // namespace

int MessageGrowth(int nTemplate, int nMeasured, int nLineHeight, int nDescent)
{
    if (nMeasured <= nTemplate)
        return 0;
    // A font without height cannot count lines; the raw difference stands.
    int nLines = nLineHeight > 0 ? nMeasured / nLineHeight : 0;
    // With a template of 20, a measured height of 39, lines of 13 and a descent of 3, this gives
    // 19 - 3 * 3 = 10. A measured height of 21 gives 1 - 3 = -2.
    return (nMeasured - nTemplate) - nLines * nDescent;
}

MessageButtonSet MessageButtons(uint32_t nStyle)
{
    MessageButtonSet set = {};
    uint32_t nSet = nStyle & kButtonSetMask;
    if (nSet >= kKnownSets) {
        // The captions stay 0 here although all three buttons are shown, so bKeepTemplate must be
        // checked before a caption id is used.
        set.bKeepTemplate = true;
        for (int i = 0; i < kMessageButtons; ++i)
            set.bShown[i] = true;
        set.nShown = kMessageButtons;
        return set;
    }
    for (int i = 0; i < kMessageButtons; ++i) {
        set.nCaption[i] = kButtonSets[nSet].nCaption[i];
        set.bShown[i] = set.nCaption[i] != 0;
        if (set.bShown[i])
            ++set.nShown;
    }
    return set;
}

unsigned MessageIconId(uint32_t nStyle)
{
    switch (nStyle & kIconMask) {
    case 0x10: return 32513;              // IDI_HAND
    case 0x20: return 32514;              // IDI_QUESTION
    case 0x30: return 32515;              // IDI_EXCLAMATION
    case 0x40: return 32516;              // IDI_ASTERISK
    default:   return 0;
    }
}

int MessageDefaultButton(uint32_t nStyle)
{
    switch (nStyle & kDefButtonMask) {
    case 0x100: return 2;                 // MB_DEFBUTTON2
    case 0x200: return 3;                 // MB_DEFBUTTON3
    default:    return 1;
    }
}

void CenterMessageButtons(const Rect& rcBox, const Rect& rcButton1, const Rect& rcButton2,
                          int nShown, Rect* prcButton1, Rect* prcButton3)
{
    int bw = rcButton1.Width();
    // Button 2 supplies the group's right edge even when it is hidden. For a box from 100 to 400
    // and buttons at 130-205 and 215-290, gw is 160 and L is 170, so button 1 lands at 170-245 and
    // button 3 at 255-330, still 10 apart.
    int gw = nShown == 1 ? bw : rcButton2.right - rcButton1.left;
    int L = rcBox.left + (rcBox.Width() - gw) / 2;

    *prcButton1 = { L, rcButton1.top, L + bw, rcButton1.bottom };
    // Button 3 takes button 1's width, top and bottom.
    if (nShown == 2)
        *prcButton3 = { L + gw - bw, rcButton1.top, L + gw, rcButton1.bottom };
}

int MessageButtonResult(uint32_t nStyle, int nButton)
{
    // Must precede the lookups, which index with nButton - 1.
    if (nButton < 1 || nButton > kMessageButtons)
        return kResultCancel;
    uint32_t nSet = nStyle & kButtonSetMask;
    if (nSet >= kKnownSets)
        return kTemplateResults[nButton - 1];
    return kButtonSets[nSet].nResult[nButton - 1];
}
