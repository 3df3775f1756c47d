// Where the backdrop window puts its image: centred in the client area.
#pragma once
#include "classlib/Rect.h"

// The image's rectangle for an image of cx by cy pixels in rcClient. An
// image larger than the client area overhangs on both sides: its left or top
// goes negative by half the overhang, rounded toward zero.
Rect CenterImage(const Rect& rcClient, int cx, int cy);
