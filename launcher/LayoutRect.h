// A rectangle of the launcher's plain layout code, in client coordinates;
// right and bottom are exclusive, as in a Win32 RECT.
#pragma once

struct LayoutRect
{
    int left;
    int top;
    int right;
    int bottom;
};
