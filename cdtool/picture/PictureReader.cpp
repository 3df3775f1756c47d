// What every picture reader shares (see PictureReader.h).
#include "cdtool/picture/PictureReader.h"
#include <string.h>

void PictureReader::ToRgb(const uint8_t* pRow, uint8_t* pRgb) const
{
    memcpy(pRgb, pRow, RowBytes());
}

std::string SizeText(long long cx, long long cy)
{
    return std::to_string(cx) + " x " + std::to_string(cy);
}

bool CheckSize(long long cx, long long cy, std::string* pstrError)
{
    if (cx <= 0 || cy <= 0) {
        *pstrError = "the picture's header gives a size of " + SizeText(cx, cy) + " pixels";
        return false;
    }
    if (cx * cy > kMaxPicturePixels) {
        *pstrError = "the picture is " + SizeText(cx, cy) + " pixels, more than the "
            + std::to_string(kMaxPicturePixels / 1000000) + " million that portico-cd takes; "
            "scale it down first";
        return false;
    }
    return true;
}
