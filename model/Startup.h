// Start-up decisions: the display's colour count, the window look, which
// face to show, and the launcher window's size. Facts about the system come
// in as values.
#pragma once
#include <stdint.h>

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
// the product count, whether a bitmap is named and the colour count.
StartupAction DecideStartup(bool bFoundInfoFile, int nCount, bool bHasBitmap, uint32_t nColors);

// The message that start-up shows in place of a face: message 1000 or
// 1005; 0 for a face.
unsigned StartupMessage(StartupAction action);

// The bitmap face's client area, which the launcher window is sized for.
enum { kLauncherClientWidth = 639, kLauncherClientHeight = 439 };

struct WindowSize
{
    int cx;
    int cy;
};

// The launcher window's outer size that gives a 639 x 439 client area with
// the frame the platform draws in either look.
WindowSize LauncherWindowSize(bool bNewLook, int cxBorder, int cyBorder, int cyCaption);

// The chooser dialog's template for a code page: the Japanese one for 932.
int ChooserTemplate(unsigned nCodePage);
