// Start-up decisions: the display's colour count, the window look, which
// face to show, and the launcher window's size. Facts about the system come
// in as values.
#pragma once
#include <stdint.h>
#include "launcher/DpiScale.h"

// Colours the display shows. With a palette, its size; otherwise 2 to the
// power bits-per-pixel x planes (exponent modulo 32, in 32 bits), or the
// device's colour number read as unsigned when that is larger (-1 counts as
// 4294967295).
uint32_t CountDisplayColors(bool bHasPalette, int nSizePalette, int nBitsPixel, int nPlanes,
                            int nNumColors);

// Windows 3.95 and later have the newer window look. The version word holds
// the major version in its lowest byte and the minor in the next.
bool IsNewLook(uint32_t dwVersion);

enum class StartupAction
{
    ReportNoInfoFile,                     // error 1000
    ReportOneProduct,                     // error 1005
    ShowBitmapFace,
    ShowDialogFace,
};

// What start-up does once it knows whether the information file was found,
// the product count, whether a bitmap is named, the colour count and
// whether the user has turned high contrast on: then, as on 16 colours, the
// chooser shows, which the system draws in the user's own colours.
StartupAction DecideStartup(bool bFoundInfoFile, int nCount, bool bHasBitmap, uint32_t nColors,
                            bool bHighContrast = false);

// The message that start-up shows in place of a face: message 1000 or
// 1005; 0 for a face.
unsigned StartupMessage(StartupAction action);

struct WindowSize
{
    int cx;
    int cy;
};

// The launcher window's outer size that gives a 639 x 439 client area with
// the frame the platform draws in either look; at another DPI than 96 the
// client area scales (MulDiv(639, dpi, 96) x MulDiv(439, dpi, 96)) and the
// frame is the one the system metrics give.
WindowSize LauncherWindowSize(bool bNewLook, int cxBorder, int cyBorder, int cyCaption,
                              int nDpi = 96);

// The chooser dialog's template for a code page: the Japanese one for 932.
int ChooserTemplate(unsigned nCodePage);
