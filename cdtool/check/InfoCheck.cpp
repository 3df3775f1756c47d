// portico-cd check of one information file (see InfoCheck.h): reads it,
// runs the rules of each concern over it, and works out its launcher's plan.
#include "model/LauncherKeys.h"
#include "cdtool/check/InfoCheck.h"
#include <algorithm>
#include <memory>
#include <stdio.h>
#include "model/CommandLine.h"
#include "model/CdModel.h"
#include "model/InfoFile.h"
#include "model/Startup.h"
#include "platform/CodePage.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/InfoRules.h"
#include "dialogs/ChooserLayout.h"
#include "launcher/ButtonFace.h"
#include "launcher/ProductColumn.h"
#include "res/Products.h"
#include "res/resource.h"

InfoFileCheck::InfoFileCheck(const CCdFolder& folder_, const std::string& strExe_, const std::string& strInfo_,
                             const CheckOptions& options_, bool bAutorun, CLauncherCopies& copies_,
                             CFindings* pFindings)
    : folder(folder_), strExe(strExe_), strInfo(strInfo_), options(options_), copies(copies_), findings(*pFindings),
      strShown(folder_.Shown(strInfo_)), strBase(FolderOf(strInfo_))
{
    // AutoPlay, and Explorer's AutoPlay entry, start the program that
    // autorun.inf opens from the CD's top; a user who starts the launcher
    // from Explorer runs it in its own folder.
    std::string strOwn = strBase.empty() ? std::string("the CD's top") : folder.Shown(strBase);
    if (bAutorun)
        starts.push_back({ "", "when AutoPlay starts the launcher from the CD's top", "the CD's top" });
    if (!bAutorun || !strBase.empty())
        starts.push_back({ strBase, "when the launcher is started from its own folder, " + strOwn,
                           strBase.empty() ? strOwn : "its own folder, " + strOwn });
}

const ProfileKey* InfoFileCheck::Key(const char* pszSection, const char* pszKey) const
{
    // In a language's plan, the key of the variant the launcher reads it from.
    const char* pszTag = settings.pszLanguage;
    if (pszTag && *pszTag) {
        std::string strTag = pszTag;
        for (size_t nEnd : { strTag.size(), strTag.find('-') }) {
            if (nEnd == std::string::npos)
                continue;
            std::string strVariant = std::string(pszSection) + "." + strTag.substr(0, nEnd);
            const ProfileKey* pKey = profile.FindKey(strVariant.c_str(), pszKey);
            if (pKey && pKey->bHasValue && pKey->value.nLength)
                return pKey;
        }
    }
    const ProfileKey* pKey = profile.FindKey(pszSection, pszKey);
    return pKey && pKey->bHasValue ? pKey : nullptr;
}

std::string InfoFileCheck::Read(const char* pszSection, const char* pszKey) const
{
    char sz[256];
    ReadText(settings, pszSection, pszKey, sz);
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

unsigned DisplayShown::Report() const
{
    if (Action() == StartupAction::ShowBitmapFace)
        return pModel->face.column.bTooMany ? IDS_TOO_MANY : 0;
    return StartupMessage(Action());
}

void ShowNoInfoFile(LauncherPlan* pPlan)
{
    for (const CommonDisplay& d : kCommonDisplayTable) {
        DisplayShown display;
        display.pDisplay = &d;
        pPlan->displays.push_back(std::move(display));
    }
}

namespace {

const Rule kUnreadable = { RuleId::FileUnreadable,
                           "cannot read the information file: {error}; the launcher shows {report}", nullptr };
const Rule kTooLarge = { RuleId::FileTooLarge, "the information file is far too large: {error} and checked",
                         "keep to the settings the launcher reads; an information file is a few KB" };

}  // namespace

// The CD model of the file, which the rules and the plan read.
static std::shared_ptr<const CdModel> PlanModel(const InfoFileCheck& info)
{
    std::string strWindowsPath = "D:\\" + info.strInfo;
    std::replace(strWindowsPath.begin(), strWindowsPath.end(), '/', '\\');
    auto pModel = std::make_shared<CdModel>();
    PlanCdModel(info.settings, strWindowsPath.c_str(), info.options.nCodePage, CodePageStepper(info.options.nCodePage),
                pModel.get());
    return pModel;
}

void ReadInfoFacts(InfoFileCheck& info, LauncherPlan* pPlan)
{
    for (int n = 1; n <= kMaxProducts; ++n) {
        std::string strSection = info.ProductSection(n);
        if (!strSection.empty())
            info.productSections.insert(UpperAscii(strSection));
    }
    // The rules take Count and Bitmap from the model, as the launcher reads them once.
    pPlan->pModel = PlanModel(info);
    info.bHasBitmap = pPlan->pModel->reads.bBitmap;
    info.nCount = pPlan->pModel->reads.nCount;
}

// What each common display shows and what each click does: the CD model,
// each part checked the first time it shows.
void PlanDisplays(InfoFileCheck& info, LauncherPlan* pPlan)
{
    const CdModel& model = *pPlan->pModel;
    BitmapShown bitmap;
    bool bBitmapChecked = false;
    bool bChooserChecked = false;
    for (int i = 0; i < kCommonDisplays; ++i) {
        const DisplayModel& shown = model.displays[i];
        DisplayShown display;
        display.pDisplay = &kCommonDisplayTable[i];
        display.pModel = &shown;
        switch (shown.action) {
        case StartupAction::ReportNoInfoFile:
        case StartupAction::ReportOneProduct:
            break;
        case StartupAction::ShowBitmapFace:
            pPlan->bClicks = true;
            if (!bBitmapChecked) {
                CheckBitmap(info, shown.face, &bitmap);
                CheckColumnTexts(info, shown.face.column);
                bBitmapChecked = true;
            }
            display.bitmap = bitmap;
            display.crFocusText = ChooseCaptionLook(kStateFocus, shown.face.column.crFocus).crText;
            break;
        case StartupAction::ShowDialogFace:
            pPlan->bClicks = true;
            display.nTemplate = ChooserTemplate(info.options.nCodePage);
            if (!bChooserChecked) {
                CheckChooserTexts(info, shown.chooser);
                bChooserChecked = true;
            }
            break;
        }
        pPlan->displays.push_back(std::move(display));
    }
    for (int n = 1; n <= model.nClicks; ++n) {
        ClickShown click;
        click.nProduct = n;
        click.pLaunch = &model.clicks[n - 1];
        CheckStart(info, &click);
        pPlan->clicks.push_back(std::move(click));
    }
}

namespace {

bool RunInfoCheck(InfoFileCheck& info, LauncherPlan* pPlan)
{
    std::vector<uint8_t> data;
    std::string strError;
    pPlan->strLauncher = info.folder.Shown(info.strExe);
    pPlan->strInfoFile = info.strShown;
    bool bCut = false;
    if (!ReadWholeFile(info.folder.Path(info.strInfo), &data, &strError, kMaxTextFileBytes, &bCut)) {
        info.Add(0, 0, kUnreadable, { { "error", strError }, { "report", Report(IDS_NO_INFO_FILE) } });
        return false;
    }
    if (bCut)
        info.Add(0, 0, kTooLarge, { { "error", strError } });
    info.profile.Parse(data.data(), data.size(), Utf8MarkRule::AsWindows, info.options.nCodePage);
    if (CheckNotText(info, data))
        return false;
    info.settings = ProfileSettings(info.profile);
    ReadInfoFacts(info, pPlan);
    FindLanguageVariants(info);

    CheckEncoding(info);
    // What else follows from a lost [Products] would only repeat the mark's finding.
    if (!info.bMarkBreaksProducts) {
        CheckLines(info);
        // Without [Products] the count and the products would only repeat that.
        if (!info.profile.FindSection(kProductsSection)) {
            CheckNoProducts(info);
        } else {
            CheckCount(info);
            CheckProducts(info);
            CheckFocusColor(info);
        }
    }
    PlanDisplays(info, pPlan);
    PlanLanguages(info, data, pPlan);
    return true;
}

}  // namespace

bool CheckInfoFile(const CCdFolder& folder, const std::string& strExe, const std::string& strInfo,
                   const CheckOptions& options, bool bAutorun, CLauncherCopies& copies, CFindings* pFindings,
                   LauncherPlan* pPlan)
{
    InfoFileCheck info(folder, strExe, strInfo, options, bAutorun, copies, pFindings);
    return RunInfoCheck(info, pPlan);
}
