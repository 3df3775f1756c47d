// portico-cd check of one information file (see InfoCheck.h): reads it,
// runs the rules of each concern over it, and works out its launcher's plan.
#include "cdtool/InfoCheck.h"
#include <algorithm>
#include <stdio.h>
#include "app/CommandLine.h"
#include "app/FacePlans.h"
#include "app/InfoFile.h"
#include "app/Startup.h"
#include "cdtool/CdFolder.h"
#include "cdtool/CheckFacts.h"
#include "cdtool/InfoRules.h"
#include "dialogs/ChooserLayout.h"
#include "launcher/ButtonFace.h"
#include "launcher/ProductColumn.h"
#include "res/Products.h"
#include "res/resource.h"

using nlohmann::json;

InfoFileCheck::InfoFileCheck(const CCdFolder& folder_, const std::string& strExe_, const std::string& strInfo_,
                             const CheckOptions& options_, CFindings* pFindings)
    : folder(folder_), strExe(strExe_), strInfo(strInfo_), options(options_), findings(*pFindings),
      strShown(folder_.Shown(strInfo_)), strBase(FolderOf(strInfo_))
{
}

const ProfileKey* InfoFileCheck::Key(const char* pszSection, const char* pszKey) const
{
    // A key written without a value counts as absent here, so callers get a pointer only when
    // there is a value to look at.
    const ProfileKey* pKey = profile.FindKey(pszSection, pszKey);
    return pKey && pKey->bHasValue ? pKey : nullptr;
}

std::string InfoFileCheck::Read(const char* pszSection, const char* pszKey) const
{
    // The value passes through a 256-byte buffer, so a longer one cannot come back whole.
    char sz[256];
    profile.ReadString(pszSection, pszKey, sz, 255);
    return sz;
}

const ProfileKey* InfoFileCheck::ProductKey(int nProduct) const
{
    char szKey[20];
    FormatProductKey(szKey, nProduct);
    return Key(kProductsSection, szKey);
}

std::string InfoFileCheck::ProductSection(int nProduct) const
{
    char sz[256];
    ReadProductSection(settings, nProduct, sz);
    return sz;
}

namespace {

const Rule kUnreadable = { "file.unreadable", Severity::Error,
                           "cannot read the information file: {error}; the launcher shows {report}", nullptr };
const Rule kNoProducts = { "file.no-products-section", Severity::Error,
                           "no [Products] section: the launcher finds no products",
                           "add [Products] with Count and Product1 to ProductN" };

// What each of three common displays shows, for a Count other than 1, and what each click does.
void PlanDisplays(InfoFileCheck& info, json* pPlan)
{
    json& plan = *pPlan;
    // What the launcher measures on three common displays.
    struct Display { const char* pszName; bool bPalette; int nSizePalette, nBits, nNumColors; } displays[] = {
        { "true colour", false, 0, 32, -1 },
        { "256 colours", true, 256, 8, 20 },
        { "16 colours", false, 0, 4, 16 },
    };
    json bitmapInfo;
    bool bBitmapChecked = false;
    bool bChooserChecked = false;
    for (const Display& d : displays) {
        json display;
        display["display"] = d.pszName;
        uint32_t nColors = CountDisplayColors(d.bPalette, d.nSizePalette, d.nBits, 1, d.nNumColors);
        switch (DecideStartup(true, info.nCount, info.bHasBitmap, nColors)) {
        case StartupAction::ReportNoInfoFile:
        case StartupAction::ReportOneProduct:
            display["face"] = "message";
            display["report"] = IDS_ONE_PRODUCT;
            display["reportText"] = ReportText(IDS_ONE_PRODUCT);
            break;
        case StartupAction::ShowBitmapFace: {
            display["face"] = "bitmap";
            ProductColumn column;
            PlanProductColumn(info.settings, 639, true, info.options.nCodePage, StepSingleByte, &column);
            char szTitle[256];
            ReadTitle(info.settings, szTitle);
            display["title"] = szTitle;
            if (column.bTooMany) {
                display["reportFirst"] = IDS_TOO_MANY;
                display["reportText"] = ReportText(IDS_TOO_MANY);
            }
            if (!bBitmapChecked) {
                CheckBitmap(info, &bitmapInfo);
                CheckColumnTexts(info, column);
                bBitmapChecked = true;
            }
            display["bitmap"] = bitmapInfo;
            // The caption's colour while its button has the focus, as the button picks it.
            uint32_t crFocus = ChooseCaptionLook(kStateFocus, column.crFocus).crText;
            char szColor[16];
            snprintf(szColor, sizeof szColor, "#%02X%02X%02X", crFocus & 0xFF, (crFocus >> 8) & 0xFF,
                     (crFocus >> 16) & 0xFF);
            display["focusColour"] = szColor;
            json buttons = json::array();
            for (int i = 0; i < column.nProducts; ++i) {
                const ProductPlace& place = column.places[i];
                json button;
                button["product"] = i + 1;
                button["rect"] = { place.rc.left, place.rc.top, place.rc.right, place.rc.bottom };
                if (place.bButton) {
                    button["id"] = place.nId;
                    button["caption"] = place.szCaption;
                } else {
                    button["empty"] = true;
                }
                buttons.push_back(button);
            }
            display["buttons"] = buttons;
            break;
        }
        case StartupAction::ShowDialogFace: {
            display["face"] = "chooser";
            display["template"] = ChooserTemplate(info.options.nCodePage);
            ChooserPlan chooser;
            PlanChooser(info.settings, &chooser);
            display["title"] = chooser.szTitle;
            display["cancel"] = chooser.bCancel ? std::string(chooser.szCancel) : std::string("the window menu's Close text");
            json rows = json::array();
            for (int i = 0; i < kMaxProducts; ++i) {
                const ChooserRow& row = chooser.rows[i];
                json r;
                r["product"] = i + 1;
                r["shown"] = row.bShown;
                if (row.bShown) {
                    r["id"] = ProductButtonId(i + 1);
                    r["button"] = row.szButton;
                    r["description"] = row.szDescription;
                }
                rows.push_back(r);
            }
            display["rows"] = rows;
            if (!bChooserChecked) {
                CheckChooserTexts(info, chooser);
                bChooserChecked = true;
            }
            break;
        }
        }
        plan["displays"].push_back(display);
    }

    json clicks = json::array();
    std::string strWindowsPath = "D:\\" + info.strInfo;
    std::replace(strWindowsPath.begin(), strWindowsPath.end(), '/', '\\');
    int nProducts = info.nCount < 0 ? kMaxProducts : std::min(info.nCount, static_cast<int>(kMaxProducts));
    for (int n = 1; n <= nProducts; ++n) {
        LaunchPlan launch;
        PlanProductLaunch(n, strWindowsPath.c_str(), StepSingleByte, info.settings, &launch);
        json click;
        CheckStart(info, n, launch, &click);
        clicks.push_back(click);
    }
    plan["clicks"] = clicks;
}

bool RunInfoCheck(InfoFileCheck& info, json* pPlan)
{
    std::vector<uint8_t> data;
    std::string strError;
    json& plan = *pPlan;
    plan["launcher"] = info.folder.Shown(info.strExe);
    plan["infoFile"] = info.strShown;
    if (!ReadWholeFile(info.folder.Path(info.strInfo), &data, &strError)) {
        info.Add(0, 0, kUnreadable, { { "error", strError }, { "report", Report(IDS_NO_INFO_FILE) } });
        return false;
    }
    info.profile.Parse(data.data(), data.size(), Utf8MarkRule::AsWindows);
    if (CheckNotText(info, data))
        return false;
    info.settings = ProfileSettings(info.profile);

    for (int n = 1; n <= kMaxProducts; ++n) {
        std::string strSection = info.ProductSection(n);
        if (!strSection.empty())
            info.productSections.insert(UpperAscii(strSection));
    }
    info.bHasBitmap = !info.Read(kProductsSection, "Bitmap").empty();
    info.nCount = ReadProductCount(info.settings);

    CheckEncoding(info);
    // What else follows from a lost [Products] would only repeat the mark's finding.
    if (!info.bMarkBreaksProducts) {
        if (!info.profile.FindSection(kProductsSection))
            info.Add(0, 0, kNoProducts);
        CheckLines(info);
        CheckCount(info);
        CheckProducts(info);
    }
    if (info.nCount != 1)
        PlanDisplays(info, &plan);
    else
        ShowOnEveryDisplay(IDS_ONE_PRODUCT, &plan);
    return true;
}

}  // namespace

bool CheckInfoFile(const CCdFolder& folder, const std::string& strExe, const std::string& strInfo,
                   const CheckOptions& options, CFindings* pFindings, json* pPlan)
{
    InfoFileCheck info(folder, strExe, strInfo, options, pFindings);
    return RunInfoCheck(info, pPlan);
}
