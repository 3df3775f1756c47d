// libFuzzer target: arbitrary bytes as a CD information file, through the
// profile reader under both mark rules, in a single-byte and a double-byte
// code page, and the launcher's plans that read it
// (the launch of each product, the bitmap face's column and the chooser),
// checking what the reads promise: a value's length, its terminator, its cut.
#include <stdint.h>
#include <string.h>
#include "model/FacePlans.h"
#include "model/LaunchFlow.h"
#include "platform/ProfileFile.h"
#include "dialogs/ChooserLayout.h"
#include "launcher/ProductColumn.h"

namespace {

void Require(bool bHolds)
{
    if (!bHolds)
        __builtin_trap();
}

bool ReadSetting(void* p, const char* pszSection, const char* pszKey, char* pszValue)
{
    // Written past the terminator with a marker, so a read past 255 bytes shows.
    memset(pszValue, 0x7F, 256);
    size_t n = static_cast<const CProfileFile*>(p)->ReadString(pszSection, pszKey, pszValue, 255);
    Require(n <= 254 && pszValue[n] == '\0' && strlen(pszValue) == n && pszValue[255] == 0x7F);
    return n > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t cbData)
{
    for (unsigned nCodePage : { 1252u, 932u }) {
        for (Utf8MarkRule rule : { Utf8MarkRule::AsWindows, Utf8MarkRule::AsWine }) {
            CProfileFile file;
            file.Parse(pData, cbData, rule, nCodePage);
            for (const ProfileKey& key : file.Keys()) {
                Require(key.name.nOffset + key.name.nLength <= file.Text().size());
                Require(key.value.nOffset + key.value.nLength <= file.Text().size());
                Require(key.nLineStart <= key.name.nOffset && key.name.nOffset <= key.value.nOffset);
            }
            // The launcher's reads, each text read checked as it comes.
            SettingsSource settings = ProfileSettings(file);
            settings.pfnReadSetting = ReadSetting;
            for (int n = 0; n <= 7; ++n) {
                LaunchPlan plan;
                PlanProductLaunch(n, "D:\\SETUP.CD", StepSingleByte, settings, &plan);
                Require(strlen(plan.szValue) <= 254 && strlen(plan.szFolder) <= 3);
            }
            ProductColumn column;
            PlanProductColumn(settings, ReadProductCount(settings), 639, true, 1252, StepSingleByte, &column);
            Require(column.nProducts <= kMaxProducts);
            ChooserPlan chooser;
            PlanChooser(settings, ReadProductCount(settings), &chooser);
        }
    }
    return 0;
}
