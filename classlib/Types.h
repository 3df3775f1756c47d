// Small value types of the class library.
#pragma once
#include <windows.h>

struct CPoint : POINT
{
    CPoint() { x = 0; y = 0; }
    CPoint(int nX, int nY) { x = nX; y = nY; }
};
