// Where the bitmap face puts its product buttons: a column at the right edge
// of the client area, one row per product, in product order.
#pragma once
#include "classlib/Rect.h"
#include "launcher/DpiScale.h"
#include "res/Products.h"

// The product count the window works with: Count cut to six. *pbTooMany is
// set when Count was above six, which the user is told about.
int CutProductCount(int nCount, bool* pbTooMany);

// Fills arc[0] .. arc[nProducts - 1] with the rows of products 1 to nProducts
// (nProducts from 1 to 6; others fill nothing) for a client area
// nClientWidth wide. The rows share 440 pixels; the last one ends at 439, or
// 438 with the newer window look, whose column also stops one pixel short of
// the right edge. Every place is laid out whether or not its product gets a
// button, so missing products leave gaps. At another DPI than 96 each edge
// scales, measured from the client area's right edge and from its top.
void LayoutButtons(int nClientWidth, int nProducts, bool bNewLook, Rect arc[kMaxProducts],
                   int nDpi = kBaseDpi);
