// DPI scaling and the choice of picture (plain logic).
#include "launcher/DpiScale.h"

const int kPictureDpi[kPictureScales] = { 96, 144, 192 };
const int kPictureWidth[kPictureScales] = { 639, 959, 1278 };
const int kPictureHeight[kPictureScales] = { 439, 659, 878 };

int MulDivRound(int n, int nNumerator, int nDenominator)
{
    // In 32 bits: the launcher has no 64-bit division routine, and its
    // lengths times a DPI stay far below 2^31.
    int nProduct = n * nNumerator;
    int nHalf = nDenominator / 2;
    return nProduct < 0 ? -((nHalf - nProduct) / nDenominator) : (nProduct + nHalf) / nDenominator;
}

int ChooseDpi(int nMonitorDpi, int nScreenDpi)
{
    if (nMonitorDpi > 0)
        return nMonitorDpi;
    return nScreenDpi > 0 ? nScreenDpi : kBaseDpi;
}

int ChoosePicture(int nDpi, bool bPalette, const bool abNamed[kPictureScales])
{
    if (bPalette)
        return 0;
    int nLargest = 0;
    for (int i = 0; i < kPictureScales; ++i) {
        if (i > 0 && !abNamed[i])
            continue;
        if (kPictureDpi[i] >= nDpi)
            return i;
        nLargest = i;
    }
    return nLargest;
}
