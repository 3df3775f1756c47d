// Image placement (plain logic).
#include "launcher/ImagePlace.h"

Rect CenterImage(const Rect& rcClient, int cx, int cy)
{
    // C++ integer division truncates toward zero, as the placement wants:
    // (639 - 640) / 2 is 0, not -1.
    Rect rc;
    rc.left = (rcClient.right - cx - rcClient.left) / 2;
    rc.top = (rcClient.bottom - cy - rcClient.top) / 2;
    rc.right = rc.left + cx;
    rc.bottom = rc.top + cy;
    return rc;
}
