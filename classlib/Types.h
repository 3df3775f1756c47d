// Small value types of the class library.
#pragma once
#include <windows.h>

struct CPoint : POINT
{
    CPoint() { x = 0; y = 0; }
    CPoint(int nX, int nY) { x = nX; y = nY; }
};

#include "classlib/Rect.h"

// Between the plain code's rectangles and the platform's.
inline Rect ToRect(const RECT& rc)
{
    return { rc.left, rc.top, rc.right, rc.bottom };
}

inline RECT ToRECT(const Rect& rc)
{
    return { rc.left, rc.top, rc.right, rc.bottom };
}
