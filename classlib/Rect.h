// The rectangle of the plain layout code: left, top, right and bottom in
// pixels, right and bottom exclusive, as in a Win32 RECT.
#pragma once

struct Rect
{
    int left;
    int top;
    int right;
    int bottom;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
