// What picture says it made (see PictureReport.h).
#include "cdtool/picture/PictureReport.h"
#include <ctype.h>
#include <stdio.h>
#include "cdtool/picture/PictureOrientation.h"
#include "cdtool/picture/PictureReader.h"
#include "cdtool/shell/Diagnostics.h"
#include "launcher/ImagePlace.h"

namespace {

bool EndsInBmp(const std::string& strPath)
{
    if (strPath.size() < 4)
        return false;
    std::string strEnd = strPath.substr(strPath.size() - 4);
    for (char& c : strEnd)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return strEnd == ".bmp";
}

std::string Fixed(double d, int nPlaces)
{
    char sz[32];
    snprintf(sz, sizeof sz, "%.*f", nPlaces, d);
    return sz;
}

}  // namespace

std::string PictureReportText(const PictureOptions& options, const PictureReport& r)
{
    const Rect kClient = ClientArea(options.nDpi);
    std::string strText = "wrote " + options.strOutput + ": " + SizeText(r.cxBitmap, r.cyBitmap)
        + " pixels, 8 bits, " + std::to_string(r.nColors) + " colours (" + std::to_string(r.nColorsUsed)
        + " used, the 20 static ones in place)\n";
    strText += "the picture: " + SizeText(r.rcOnScreen.Width(), r.rcOnScreen.Height()) + " pixels at ("
        + std::to_string(r.rcOnScreen.left) + ", " + std::to_string(r.rcOnScreen.top) + ") in the launcher's "
        + SizeText(kClient.Width(), kClient.Height()) + " window, scaled by " + Fixed(r.dScale, 3) + " from "
        + SizeText(r.cxSource, r.cySource) + "\n";
    if (r.nOrientation != kOrientationAsStored)
        strText += OrientationText(r.nOrientation) + ", as its EXIF orientation (" + std::to_string(r.nOrientation)
            + ") says\n";
    return strText;
}

std::string PictureWarningText(const PictureOptions& options, const PictureReport& r)
{
    const Rect kClient = ClientArea(options.nDpi);
    std::string strText;
    // What the launcher's centring leaves outside its window, as check will say.
    Rect rcBitmap = CenterImage(kClient, r.cxBitmap, r.cyBitmap);
    std::string strCut;
    auto cut = [&strCut](int n, const char* pszUnit, const char* pszWhere) {
        if (n > 0)
            strCut += (strCut.empty() ? "" : ", ") + std::to_string(n) + " " + pszUnit + (n == 1 ? " " : "s ")
                + pszWhere;
    };
    cut(kClient.left - rcBitmap.left, "column", "on the left");
    cut(rcBitmap.right - kClient.right, "column", "on the right");
    cut(kClient.top - rcBitmap.top, "row", "at the top");
    cut(rcBitmap.bottom - kClient.bottom, "row", "at the bottom");
    Rect rcShown = r.rcOnScreen;
    bool bMarginOnly = rcShown.left >= kClient.left && rcShown.top >= kClient.top && rcShown.right <= kClient.right
        && rcShown.bottom <= kClient.bottom;
    if (!strCut.empty())
        strText += FileMessageText(options.strOutput, 0, 0, Severity::Warning,
                                   "the bitmap is " + SizeText(r.cxBitmap, r.cyBitmap) + " pixels, larger than the "
                                   + "launcher's " + SizeText(kClient.Width(), kClient.Height())
                                   + " window, which centres it and cuts " + strCut
                                   + (bMarginOnly ? " (of the margin only)" : "") + "; --size "
                                   + std::to_string(kClient.Width()) + "x" + std::to_string(kClient.Height())
                                   + " at most keeps all of it");
    if (!EndsInBmp(options.strOutput))
        strText += FileMessageText(options.strOutput, 0, 0, Severity::Warning,
                                   "the file is a BMP bitmap, but its name does not end in .bmp");
    if (r.dScale > kMaxSharpScale)
        strText += FileMessageText(options.strInput, 0, 0, Severity::Warning,
                                   "the picture is enlarged " + Fixed(r.dScale, 2) + " times, from "
                                   + SizeText(r.cxSource, r.cySource)
                                   + " pixels, and will look soft; a larger original gives a sharper bitmap");
    return strText;
}
