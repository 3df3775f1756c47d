// The Tab ring of the bitmap face: the product buttons in product order,
// then the window itself, then round again; Shift+Tab walks it backwards.
#pragma once
#include "res/Products.h"

// Places on the ring: 0 to 5 are the buttons of products 1 to 6, 6 is the
// window, which is always on the ring.
enum { kRingWindow = kMaxProducts, kRingSize = kMaxProducts + 1 };

// The place of the focus holder: the window, or the button with control
// id nCtrlId (6001 + 2(n - 1) for product n). Any other holder counts as
// the window, so the walk always starts from a place on the ring.
int RingPlaceOf(bool bFocusIsWindow, int nCtrlId);

// The next place from nPlace that is present, walking forwards or
// backwards; abPresent[kRingWindow] is taken as true whatever it holds.
int NextRingPlace(int nPlace, bool bBackwards, const bool abPresent[kRingSize]);
