// The plans of portico-cd check as JSON, for pipelines.
#include "cdtool/check/PlanJson.h"
#include "platform/CodePage.h"
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/CheckPlan.h"
#include "res/resource.h"

using nlohmann::json;

namespace {

const char kArguments[] = "ARGUMENTS stands for the launcher's own command line, passed on unchanged";

json RectJson(const Rect& rc)
{
    return { rc.left, rc.top, rc.right, rc.bottom };
}

// The information file's texts are in the users' code page; the names found
// on the CD (paths, programs) are UTF-8 already.
class CText
{
public:
    explicit CText(unsigned nCodePage) : m_nCodePage(nCodePage) {}
    std::string operator()(const std::string& strAnsi) const { return AnsiToUtf8(strAnsi, m_nCodePage); }

private:
    unsigned m_nCodePage;
};

json BitmapJson(const DisplayShown& d, const CText& text)
{
    const BitmapShown& b = d.bitmap;
    json bitmap;
    bitmap["file"] = text(d.pModel->face.szBitmap);
    if (!b.strPath.empty())
        bitmap["path"] = b.strPath;
    if (b.bRead) {
        bitmap["width"] = b.cx;
        bitmap["height"] = b.cy;
        bitmap["bitsPerPixel"] = b.nBits;
        bitmap["rect"] = RectJson(b.rc);
    }
    bitmap["shows"] = b.bPicture ? "picture" : "grey";
    return bitmap;
}

json DisplayJson(const DisplayShown& d, const CText& text)
{
    json display;
    display["display"] = d.pDisplay->pszName;
    switch (d.Action()) {
    case StartupAction::ReportNoInfoFile:
    case StartupAction::ReportOneProduct:
        display["face"] = "message";
        display["report"] = d.Report();
        display["reportText"] = ReportText(d.Report());
        break;
    case StartupAction::ShowBitmapFace: {
        const ProductColumn& column = d.pModel->face.column;
        display["face"] = "bitmap";
        display["title"] = text(d.pModel->face.szTitle);
        if (d.Report()) {
            display["reportFirst"] = d.Report();
            display["reportText"] = ReportText(d.Report());
        }
        display["bitmap"] = BitmapJson(d, text);
        display["focusColour"] = ColorText(d.crFocusText);
        json buttons = json::array();
        for (int i = 0; i < column.nProducts; ++i) {
            const ProductPlace& place = column.places[i];
            json button;
            button["product"] = i + 1;
            button["rect"] = RectJson(place.rc);
            if (place.bButton) {
                button["id"] = place.nId;
                button["caption"] = text(place.szCaption);
            } else {
                button["empty"] = true;
            }
            buttons.push_back(button);
        }
        display["buttons"] = buttons;
        break;
    }
    case StartupAction::ShowDialogFace: {
        const ChooserPlan& chooser = d.pModel->chooser;
        display["face"] = "chooser";
        display["template"] = d.nTemplate;
        display["title"] = text(chooser.szTitle);
        display["cancel"] = chooser.bCancel ? text(chooser.szCancel) : std::string("the window menu's Close text");
        json rows = json::array();
        for (int i = 0; i < kMaxProducts; ++i) {
            const ChooserRow& row = chooser.rows[i];
            json r;
            r["product"] = i + 1;
            r["shown"] = row.bShown;
            if (row.bShown) {
                r["id"] = ProductButtonId(i + 1);
                r["button"] = text(row.szButton);
                r["description"] = text(row.szDescription);
            }
            rows.push_back(r);
        }
        display["rows"] = rows;
        break;
    }
    }
    return display;
}

json ClickJson(const ClickShown& c, const CText& text)
{
    json click;
    click["product"] = c.nProduct;
    switch (c.pLaunch->action) {
    case LaunchAction::Nothing:
        click["action"] = "nothing";
        break;
    case LaunchAction::ReportNoStart:
        click["action"] = "report";
        click["report"] = IDS_NO_START;
        click["reportText"] = ReportText(IDS_NO_START);
        break;
    case LaunchAction::StartSetup:
        click["action"] = "setup";
        click["command"] = text(c.strCommand);
        click["arguments"] = kArguments;
        click["show"] = c.pLaunch->nShow == kShowMinimized ? "minimised" : "normal";
        click["folder"] = c.strFolder;
        if (!c.strFound.empty())
            click["program"] = c.strFound;
        if (c.nReport) {
            click["report"] = c.nReport;
            click["reportText"] = ReportText(c.nReport);
        }
        if (!c.strCaveat.empty())
            click["caveat"] = c.strCaveat;
        break;
    case LaunchAction::OpenFile:
        click["action"] = "open";
        click["file"] = text(c.pLaunch->szValue);
        click["folder"] = c.strFolder;
        if (!c.strFound.empty())
            click["opens"] = c.strFound;
        break;
    }
    return click;
}

}  // namespace

// One plan's displays and clicks into p, its texts read in text's code page.
static void PlanJson(const LauncherPlan& plan, const CText& text, json& p)
{
    for (const DisplayShown& d : plan.displays)
        p["displays"].push_back(DisplayJson(d, text));
    if (plan.bClicks) {
        p["clicks"] = json::array();
        for (const ClickShown& c : plan.clicks)
            p["clicks"].push_back(ClickJson(c, text));
    }
}

json PlansJson(const std::vector<LauncherPlan>& plans, unsigned nCodePage)
{
    CText text(nCodePage);
    json out = json::array();
    for (const LauncherPlan& plan : plans) {
        json p;
        p["launcher"] = plan.strLauncher;
        if (!plan.strInfoFile.empty())
            p["infoFile"] = plan.strInfoFile;
        PlanJson(plan, text, p);
        for (const LauncherPlan& language : plan.languages) {
            json l;
            l["language"] = language.strLanguage;
            l["codePage"] = language.nCodePage;
            PlanJson(language, CText(language.nCodePage), l);
            p["languages"].push_back(l);
        }
        out.push_back(p);
    }
    return out;
}
