// The CD model over the launcher's plain rules (plain logic).
#include "model/CdModel.h"
#include "launcher/ProductColumn.h"

const CommonDisplay kCommonDisplayTable[kCommonDisplays] = {
    { "true colour", false, 0, 32, -1, "24", "truecolour" },
    { "256 colours", true, 256, 8, 20, "8", "256colours" },
    { "16 colours", false, 0, 4, 16, nullptr, "16colours" },
};

const WindowLook kWindowLookTable[kWindowLooks] = {
    { "new", "winxp", 0x0105, "new look (Windows XP)" },
    { "old", "nt351", 0x3303, "old look (Windows NT 3.51)" },
};

void PlanCdModel(const SettingsSource& settings, const char* pszInfoFile, unsigned nCodePage, CharStepper step,
                 CdModel* pModel)
{
    ReadStartReads(settings, &pModel->reads);
    const StartReads& reads = pModel->reads;
    for (int i = 0; i < kCommonDisplays; ++i) {
        const CommonDisplay& d = kCommonDisplayTable[i];
        DisplayModel& display = pModel->displays[i];
        uint32_t nColors = CountDisplayColors(d.bPalette, d.nSizePalette, d.nBits, 1, d.nNumColors);
        display.action = DecideStartup(true, reads.nCount, reads.bBitmap, nColors);
        if (display.action == StartupAction::ShowBitmapFace) {
            ReadBitmapFace(settings, reads, true, nCodePage, step, &display.face);
            LayoutProductColumn(kLauncherClientWidth, true, &display.face.column);
        } else if (display.action == StartupAction::ShowDialogFace) {
            PlanChooser(settings, reads.nCount, &display.chooser);
        }
    }
    pModel->nClicks = reads.nCount < 0 || reads.nCount > kMaxProducts ? kMaxProducts : reads.nCount;
    for (int n = 1; n <= pModel->nClicks; ++n)
        PlanProductLaunch(n, pszInfoFile, step, settings, &pModel->clicks[n - 1]);
}
