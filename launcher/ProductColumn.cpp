// The bitmap face's product column (plain logic).
#include "launcher/ProductColumn.h"

void LayoutProductColumn(int nClientWidth, bool bNewLook, ProductColumn* pColumn, int nDpi)
{
    if (pColumn->nProducts <= 0)
        return;
    Rect arc[kMaxProducts];
    LayoutButtons(nClientWidth, pColumn->nProducts, bNewLook, arc, nDpi);
    for (int i = 0; i < pColumn->nProducts; ++i)
        pColumn->places[i].rc = arc[i];
}
