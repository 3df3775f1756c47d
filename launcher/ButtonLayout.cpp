// The product buttons' column (plain logic).
#include "launcher/ButtonLayout.h"

int CutProductCount(int nCount, bool* pbTooMany)
{
    *pbTooMany = nCount > kMaxProducts;
    return *pbTooMany ? kMaxProducts : nCount;
}

void LayoutButtons(int nClientWidth, int nProducts, bool bNewLook, Rect arc[kMaxProducts], int nDpi)
{
    if (nProducts <= 0 || nProducts > kMaxProducts)
        return;
    const int nStep = 440 / nProducts;
    const int nLastBottom = bNewLook ? 438 : 439;
    Rect rc = { -198, 0, bNewLook ? -1 : 0, nStep };
    for (int i = 0; i < nProducts; ++i) {
        arc[i] = Rect{ nClientWidth + ScaleToDpi(rc.left, nDpi), ScaleToDpi(rc.top, nDpi),
                       nClientWidth + ScaleToDpi(rc.right, nDpi), ScaleToDpi(rc.bottom, nDpi) };
        rc.top += nStep;
        rc.bottom += nStep;
        // The rows do not share the 440 pixels out evenly: the last one
        // takes what is left and stops at the fixed bottom edge.
        if (i >= nProducts - 2)
            rc.bottom = nLastBottom;
    }
}
