// What the bitmap face's window shows, as values read from the information
// file before the window is made.
#pragma once
#include "launcher/DpiScale.h"
#include "launcher/ProductColumn.h"

// The longest bitmap name the window takes, in characters. The name once
// reached the window through its first title, which gave back 253 of the 254
// characters a value may have; a file of that shorter name is still the one
// that opens.
enum { kMaxBitmapName = 253 };

struct BitmapFaceSettings
{
    char szBitmap[kMaxBitmapName + 1];    // the Bitmap value, cut to kMaxBitmapName
    char aszLarger[kPictureScales - 1][256];   // Bitmap150 and Bitmap200; "" when not named
    char szTitle[256];                    // Caption, or the default title
    bool bNewLook;                        // the newer window look: the column stops short
    bool bPalette;                        // a palette display: Bitmap and its palette only
    int nDpi;                             // the screen's (system) DPI, which the window starts at
    ProductColumn column;                 // laid out by the window for its client area
};
