// Where the backdrop window puts its image: centred in the client area.
#pragma once
#include "launcher/LayoutRect.h"

// The image's rectangle for an image of cx by cy pixels in rcClient. An
// image larger than the client area overhangs on both sides: its left or top
// goes negative by half the overhang, rounded toward zero.
LayoutRect CentreImage(const LayoutRect& rcClient, int cx, int cy);
