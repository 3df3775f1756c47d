// The Tab ring (plain logic).
#include "launcher/FocusRing.h"

int RingPlaceOf(bool bFocusIsWindow, int nCtrlId)
{
    if (bFocusIsWindow)
        return kRingWindow;
    int nOffset = nCtrlId - ProductButtonId(1);
    // Only the buttons' own ids map to a button place; anything else would
    // index past the ring.
    if (nOffset < 0 || nOffset % 2 != 0 || nOffset / 2 >= kRingWindow)
        return kRingWindow;
    return nOffset / 2;
}

int NextRingPlace(int nPlace, bool bBackwards, const bool abPresent[kRingSize])
{
    if (nPlace < 0 || nPlace >= kRingSize)
        nPlace = kRingWindow;
    for (int nTried = 0; nTried < kRingSize; ++nTried) {
        nPlace = bBackwards ? (nPlace + kRingSize - 1) % kRingSize : (nPlace + 1) % kRingSize;
        if (nPlace == kRingWindow || abPresent[nPlace])
            return nPlace;
    }
    return kRingWindow;
}
