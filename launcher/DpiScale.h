// The launcher's layout is made for 96 DPI; on other displays every length
// of it scales by dpi / 96, and the bitmap face picks the picture made for
// the scale nearest above it.
#pragma once

enum { kBaseDpi = 96 };

// The bitmap face's client area at 96 DPI, which the launcher window is sized for.
enum { kLauncherClientWidth = 639, kLauncherClientHeight = 439 };

// n x nNumerator / nDenominator rounded to the nearest, halves away from
// zero, as the platform's MulDiv rounds. The denominator is positive and
// the product fits in 32 bits.
int MulDivRound(int n, int nNumerator, int nDenominator);

// n pixels at 96 DPI as pixels at nDpi.
inline int ScaleToDpi(int n, int nDpi)
{
    return MulDivRound(n, nDpi, kBaseDpi);
}

// The DPI the launcher lays out for: the monitor's where the system tells
// it, else the screen's LOGPIXELSY, else 96. A value of 0 or less is one
// the system did not give.
int ChooseDpi(int nMonitorDpi, int nScreenDpi);

// The pictures the bitmap face may name, by the scale each is made for:
// Bitmap (100 %), Bitmap150 and Bitmap200.
enum { kPictureScales = 3 };
extern const int kPictureDpi[kPictureScales];   // 96, 144, 192
extern const int kPictureWidth[kPictureScales]; // the client area's width at each scale
extern const int kPictureHeight[kPictureScales];

// Which picture the launcher draws at nDpi (its index above): the smallest
// named one made for at least that DPI, else the largest named. Bitmap
// (index 0) counts as named. A palette display takes Bitmap, whose palette
// it realises, whatever the DPI.
int ChoosePicture(int nDpi, bool bPalette, const bool abNamed[kPictureScales]);
