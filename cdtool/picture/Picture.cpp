// The picture pipeline and its placement (see Picture.h).
#include "cdtool/picture/Picture.h"
#include <algorithm>
#include <ctype.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include "model/Startup.h"
#include "cdtool/shell/AtomicOutput.h"
#include "cdtool/picture/BmpWrite.h"
#include "cdtool/shell/Diagnostics.h"
#include "cdtool/picture/PictureDecode.h"
#include "cdtool/picture/PictureOrientation.h"
#include "cdtool/picture/Quantise.h"
#include "cdtool/picture/Resample.h"
#include "launcher/ButtonLayout.h"
#include "launcher/ImagePlace.h"

namespace {

// Where the scaled picture lies in its area, and which part of the source
// it shows.
struct Scaling
{
    Rect rcPicture;                           // in the area
    SourceRect rcSource;
};

Scaling ScaleInto(int cxSource, int cySource, int cxArea, int cyArea, PictureFit fit)
{
    double dScaleX = static_cast<double>(cxArea) / cxSource;
    double dScaleY = static_cast<double>(cyArea) / cySource;
    Scaling s;
    if (fit == PictureFit::kFill) {
        double dScale = std::max(dScaleX, dScaleY);
        double cxShown = cxArea / dScale;
        double cyShown = cyArea / dScale;
        s.rcPicture = Rect{ 0, 0, cxArea, cyArea };
        s.rcSource = SourceRect{ (cxSource - cxShown) / 2, (cySource - cyShown) / 2, cxShown, cyShown };
        return s;
    }
    double dScale = std::min(dScaleX, dScaleY);
    int cx = std::clamp(static_cast<int>(std::lround(cxSource * dScale)), 1, cxArea);
    int cy = std::clamp(static_cast<int>(std::lround(cySource * dScale)), 1, cyArea);
    int x = (cxArea - cx) / 2;
    int y = (cyArea - cy) / 2;
    s.rcPicture = Rect{ x, y, x + cx, y + cy };
    s.rcSource = SourceRect{ 0, 0, static_cast<double>(cxSource), static_cast<double>(cySource) };
    return s;
}

bool ParseNumber(const std::string& strText, int nMax, int* pn)
{
    if (strText.empty() || strText.size() > 5
        || !std::all_of(strText.begin(), strText.end(), [](unsigned char c) { return isdigit(c); }))
        return false;
    *pn = atoi(strText.c_str());
    return *pn <= nMax;
}

}  // namespace

Rect ClientArea(int nDpi)
{
    return Rect{ 0, 0, ScaleToDpi(kLauncherClientWidth, nDpi), ScaleToDpi(kLauncherClientHeight, nDpi) };
}

Rect VisibleImageArea(int nDpi)
{
    // The column's left edge is the same in both window looks.
    const Rect kClient = ClientArea(nDpi);
    Rect arc[kMaxProducts];
    LayoutButtons(kClient.right, 2, true, arc, nDpi);
    return Rect{ 0, 0, arc[0].left, kClient.bottom };
}

PicturePlan PlanPicture(int cxArea, int cyArea, int nDpi)
{
    const Rect kClient = ClientArea(nDpi);
    Rect rcVisible = VisibleImageArea(nDpi);
    PicturePlan plan;
    if (cxArea <= rcVisible.Width() && cyArea <= rcVisible.Height()) {
        plan.cxBitmap = kClient.Width();
        plan.cyBitmap = kClient.Height();
        Rect rcBitmap = CenterImage(kClient, plan.cxBitmap, plan.cyBitmap);
        int x = rcVisible.left + (rcVisible.Width() - cxArea) / 2;
        int y = rcVisible.top + (rcVisible.Height() - cyArea) / 2;
        plan.rcArea = Rect{ x - rcBitmap.left, y - rcBitmap.top,
                            x - rcBitmap.left + cxArea, y - rcBitmap.top + cyArea };
        return plan;
    }
    plan.cxBitmap = cxArea;
    plan.cyBitmap = cyArea;
    plan.rcArea = Rect{ 0, 0, cxArea, cyArea };
    return plan;
}

bool ParseSizeText(const std::string& strText, int* pcx, int* pcy)
{
    static const char* const kSeparators[] = { "x", "X", "\xC3\x97" };   // the last is U+00D7
    for (const char* pszSep : kSeparators) {
        size_t nAt = strText.find(pszSep);
        if (nAt == std::string::npos)
            continue;
        int cx = 0;
        int cy = 0;
        if (!ParseNumber(strText.substr(0, nAt), kMaxAreaSide, &cx)
            || !ParseNumber(strText.substr(nAt + std::string(pszSep).size()), kMaxAreaSide, &cy)
            || cx < 1 || cy < 1)
            return false;
        *pcx = cx;
        *pcy = cy;
        return true;
    }
    return false;
}

bool ParseColorText(const std::string& strText, Rgb* pcr)
{
    std::string s;
    for (char c : strText)
        s += static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (s == "black" || s == "white") {
        uint8_t n = s == "black" ? 0 : 255;
        *pcr = Rgb{ n, n, n };
        return true;
    }
    size_t nFirst = s.find(',');
    if (nFirst != std::string::npos) {
        size_t nSecond = s.find(',', nFirst + 1);
        int r = 0, g = 0, b = 0;
        if (nSecond == std::string::npos || !ParseNumber(s.substr(0, nFirst), 255, &r)
            || !ParseNumber(s.substr(nFirst + 1, nSecond - nFirst - 1), 255, &g)
            || !ParseNumber(s.substr(nSecond + 1), 255, &b))
            return false;
        *pcr = Rgb{ static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b) };
        return true;
    }
    if (!s.empty() && s[0] == '#')
        s.erase(0, 1);
    if (s.size() == 3 && strText[0] == '#')                 // #RGB: each digit twice
        s = std::string{ s[0], s[0], s[1], s[1], s[2], s[2] };
    if (s.size() != 6 || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return isxdigit(c); }))
        return false;
    unsigned long n = strtoul(s.c_str(), nullptr, 16);
    *pcr = Rgb{ static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n) };
    return true;
}

namespace {

// The input is never the output, by whatever name or link: a picture that
// is replaced by its own bitmap is lost.
bool SameFile(const std::string& strA, const std::string& strB)
{
    struct stat a, b;
    return stat(strA.c_str(), &a) == 0 && stat(strB.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// The picture is decoded a row at a time into the scaler, which makes the
// part the scaling shows at its size in the stored orientation; the small
// result is then turned as the picture is seen.
bool ScalePicture(const PictureOptions& options, int cxArea, int cyArea, RgbImage* pScaled, Rect* prcPicture,
                  PictureReport* pReport, std::string* pstrError)
{
    std::unique_ptr<PictureReader> pReader = OpenPicture(options.strInput, options.crBackground, pstrError);
    if (!pReader)
        return false;
    int nOrientation = pReader->Orientation();
    bool bSwap = SwapsSides(nOrientation);
    int cxStored = pReader->Width(), cyStored = pReader->Height();
    int cxSeen = bSwap ? cyStored : cxStored, cySeen = bSwap ? cxStored : cyStored;
    Scaling s = ScaleInto(cxSeen, cySeen, cxArea, cyArea, options.fit);
    double dScale = s.rcPicture.Width() / s.rcSource.cx;
    SourceRect rcStored = StoredRect(s.rcSource, nOrientation, cxStored, cyStored);
    PixelSize need = { static_cast<int>(std::ceil(cxStored * dScale)), static_cast<int>(std::ceil(cyStored * dScale)) };
    if (!pReader->Start(need, pstrError))
        return false;
    // The rows may be a reduced scale of the stored pixels: the part shown
    // is the same fraction of them, to the fraction of a row.
    double k = pReader->RowsScale();
    SourceRect rcRows = { rcStored.x * k, rcStored.y * k, rcStored.cx * k, rcStored.cy * k };
    int cxOut = bSwap ? s.rcPicture.Height() : s.rcPicture.Width();
    int cyOut = bSwap ? s.rcPicture.Width() : s.rcPicture.Height();
    RowScaler scaler;
    if (!pReader->RowsAreRgb())
        scaler.TakeRowsAs(pReader->RowBytes(),
                          [pReader = pReader.get()](const uint8_t* pRow, uint8_t* pRgb) { pReader->ToRgb(pRow, pRgb); });
    if (!scaler.Begin(pReader->RowsWidth(), pReader->RowsHeight(), rcRows, cxOut, cyOut, pstrError))
        return false;
    for (int y = 0; y < pReader->RowsHeight(); ++y) {
        if (!pReader->ReadRow(scaler.NextRow(), pstrError))
            return false;
        if (!scaler.RowDone()) {
            *pstrError = "not enough memory to scale the picture";
            return false;
        }
    }
    *pScaled = TurnedImage(scaler.Result(), nOrientation);
    *prcPicture = s.rcPicture;
    pReport->cxSource = cxSeen;
    pReport->cySource = cySeen;
    pReport->nOrientation = nOrientation;
    pReport->dScale = dScale;
    return true;
}

bool MakePicture(const PictureOptions& options, PictureFailure* pFailure, PictureReport* pReport)
{
    if (SameFile(options.strInput, options.strOutput)) {
        pFailure->strFile.clear();
        pFailure->strText = options.strOutput + " is the picture " + options.strInput
            + " itself; name another file for the bitmap";
        return false;
    }
    int cxArea = options.cxArea;
    int cyArea = options.cyArea;
    const Rect kClient = ClientArea(options.nDpi);
    if (cxArea <= 0 || cyArea <= 0) {
        Rect rcVisible = VisibleImageArea(options.nDpi);
        cxArea = rcVisible.Width();
        cyArea = rcVisible.Height();
    }
    PicturePlan plan = PlanPicture(cxArea, cyArea, options.nDpi);

    // The output's folder is checked first: a long decode should not end
    // in an error that was known from the start.
    AtomicOutput output;
    if (!output.Begin(options.strOutput, &pFailure->strText)) {
        pFailure->strFile = options.strOutput;
        return false;
    }

    PictureReport report;
    RgbImage scaled;
    Rect rcPicture;
    if (!ScalePicture(options, cxArea, cyArea, &scaled, &rcPicture, &report, &pFailure->strText)) {
        pFailure->strFile = options.strInput;
        return false;
    }

    RgbImage bitmap;
    bitmap.Reset(plan.cxBitmap, plan.cyBitmap, options.crBackground);
    int x0 = plan.rcArea.left + rcPicture.left;
    int y0 = plan.rcArea.top + rcPicture.top;
    for (int y = 0; y < scaled.nHeight; ++y)
        std::copy(scaled.Row(y), scaled.Row(y) + 3 * scaled.nWidth, bitmap.Row(y0 + y) + 3 * x0);

    IndexedImage indexed;
    if (!QuantiseWithStaticColors(bitmap, &indexed, &pFailure->strText)) {
        pFailure->strFile = options.strInput;
        return false;
    }
    if (!output.Write(Bitmap8FileBytes(indexed), &pFailure->strText)
        || !output.Commit(&pFailure->strText)) {
        pFailure->strFile = options.strOutput;
        return false;
    }
    if (pReport) {
        std::vector<bool> used(256);
        for (uint8_t n : indexed.indices)
            used[n] = true;
        report.cxBitmap = plan.cxBitmap;
        report.cyBitmap = plan.cyBitmap;
        report.nColors = 256;
        report.nColorsUsed = static_cast<int>(std::count(used.begin(), used.end(), true));
        Rect rcBitmap = CenterImage(kClient, plan.cxBitmap, plan.cyBitmap);
        report.rcOnScreen = Rect{ rcBitmap.left + x0, rcBitmap.top + y0, rcBitmap.left + x0 + scaled.nWidth,
                                  rcBitmap.top + y0 + scaled.nHeight };
        *pReport = report;
    }
    return true;
}
