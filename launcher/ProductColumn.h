// What the bitmap face's column shows: for each product its place, and its
// button with its caption or an empty place, as the information-file code
// reads them.
#pragma once
#include <stdint.h>
#include "launcher/ButtonLayout.h"
#include "launcher/LineBreaks.h"

struct ProductPlace
{
    Rect rc;                              // the row in the client area
    int nId;                              // the button's control id
    bool bButton;                         // false: the place stays empty
    char szSection[kCaptionSize];         // the product's section, when it has a key
    char szCaption[kCaptionSize];         // Button2, line breaks converted
};

struct ProductColumn
{
    int nProducts;                        // Count, cut to six; 0 or less: no buttons
    bool bTooMany;                        // Count was above six: error 1004 first
    uint32_t crFocus;                     // the focused caption's colour, 0 for magenta
    ProductPlace places[kMaxProducts];    // 0 .. nProducts - 1
};

// Lays the column's rows out for a client area nClientWidth wide, at nDpi.
void LayoutProductColumn(int nClientWidth, bool bNewLook, ProductColumn* pColumn, int nDpi = kBaseDpi);
