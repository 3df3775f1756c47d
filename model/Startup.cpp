// Start-up decisions (plain logic).
#include "model/Startup.h"
#include "res/resource.h"

uint32_t CountDisplayColors(bool bHasPalette, int nSizePalette, int nBitsPixel, int nPlanes,
                            int nNumColors)
{
    if (bHasPalette)
        return static_cast<uint32_t>(nSizePalette);
    uint32_t nShift = static_cast<uint32_t>(nBitsPixel * nPlanes) & 31u;
    uint32_t nColors = 1u << nShift;
    uint32_t nDevice = static_cast<uint32_t>(nNumColors);
    return nDevice > nColors ? nDevice : nColors;
}

bool IsNewLook(uint32_t dwVersion)
{
    uint32_t nMajor = dwVersion & 0xFFu;
    uint32_t nMinor = (dwVersion >> 8) & 0xFFu;
    return nMajor > 3 || nMinor >= 95;
}

StartupAction DecideStartup(bool bFoundInfoFile, int nCount, bool bHasBitmap, uint32_t nColors,
                            bool bHighContrast)
{
    if (!bFoundInfoFile)
        return StartupAction::ReportNoInfoFile;
    if (nCount == 1)
        return StartupAction::ReportOneProduct;
    if (bHasBitmap && nColors > 16u && !bHighContrast)
        return StartupAction::ShowBitmapFace;
    return StartupAction::ShowDialogFace;
}

unsigned StartupMessage(StartupAction action)
{
    switch (action) {
    case StartupAction::ReportNoInfoFile: return IDS_NO_INFO_FILE;
    case StartupAction::ReportOneProduct: return IDS_ONE_PRODUCT;
    default: return 0;
    }
}

WindowSize LauncherWindowSize(bool bNewLook, int cxBorder, int cyBorder, int cyCaption, int nDpi)
{
    int bx = cxBorder;
    int by = cyBorder;
    if (bNewLook) {
        bx += 4;
        by = 2 * by + 8;
    }
    return WindowSize{ 2 * bx + ScaleToDpi(kLauncherClientWidth, nDpi),
                       cyCaption + by + ScaleToDpi(kLauncherClientHeight, nDpi) };
}

int ChooserTemplate(unsigned nCodePage)
{
    return nCodePage == 932 ? IDD_PRODUCTS_JA : IDD_PRODUCTS;
}
