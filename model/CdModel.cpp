// The CD model over the launcher's plain rules (plain logic).
#include "model/CdModel.h"
#include "launcher/ProductColumn.h"

const CommonDisplay kCommonDisplayTable[kCommonDisplays] = {
    { "true colour", false, 0, 32, -1, "24", "truecolour", false },
    { "256 colours", true, 256, 8, 20, "8", "256colours", false },
    { "16 colours", false, 0, 4, 16, nullptr, "16colours", false },
    // True colour with high contrast on, which Wine cannot turn on.
    { "high contrast", false, 0, 32, -1, nullptr, "highcontrast", true },
};

const WindowLook kWindowLookTable[kWindowLooks] = {
    { "new", "winxp", 0x0105, "new look (Windows XP)" },
    { "old", "nt351", 0x3303, "old look (Windows NT 3.51)" },
};

void PlanDisplay(const SettingsSource& settings, bool bFound, const StartReads& reads, uint32_t nColors,
                 bool bNewLook, unsigned nCodePage, CharStepper step, DisplayModel* pDisplay,
                 bool bHighContrast)
{
    pDisplay->action = DecideStartup(bFound, reads.nCount, reads.bBitmap, nColors, bHighContrast);
    if (pDisplay->action == StartupAction::ShowBitmapFace)
        ReadBitmapFace(settings, reads, bNewLook, nCodePage, step, &pDisplay->face);
    else if (pDisplay->action == StartupAction::ShowDialogFace)
        PlanChooser(settings, reads.nCount, &pDisplay->chooser);
}

void PlanCdModel(const SettingsSource& settings, const char* pszInfoFile, unsigned nCodePage, CharStepper step,
                 CdModel* pModel)
{
    ReadStartReads(settings, &pModel->reads);
    const StartReads& reads = pModel->reads;
    bool bFace = false;
    for (int i = 0; i < kCommonDisplays; ++i) {
        const CommonDisplay& d = kCommonDisplayTable[i];
        DisplayModel& display = pModel->displays[i];
        uint32_t nColors = CountDisplayColors(d.bPalette, d.nSizePalette, d.nBits, 1, d.nNumColors);
        PlanDisplay(settings, true, reads, nColors, true, nCodePage, step, &display, d.bHighContrast);
        if (display.action == StartupAction::ShowBitmapFace)
            LayoutProductColumn(kLauncherClientWidth, true, &display.face.column);
        bFace = bFace || !StartupMessage(display.action);
    }
    // Without a face there is nothing to click.
    pModel->nClicks = !bFace ? 0 : reads.nCount < 0 || reads.nCount > kMaxProducts ? kMaxProducts : reads.nCount;
    for (int n = 1; n <= pModel->nClicks; ++n)
        PlanProductLaunch(n, pszInfoFile, step, settings, &pModel->clicks[n - 1]);
}
