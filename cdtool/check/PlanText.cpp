// The plans of portico-cd check as text: what each display shows and what
// each click does.
#include <stdio.h>
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/CheckPlan.h"
#include "cdtool/check/TextChecks.h"
#include "cdtool/shell/Findings.h"
#include "res/resource.h"

namespace {

std::string MessageText(unsigned nId)
{
    return "message " + std::to_string(nId) + " \"" + ReportText(nId) + "\"";
}

std::string BitmapFaceText(const DisplayShown& d, unsigned nCodePage)
{
    const BitmapShown& b = d.bitmap;
    std::string out = ", over " + EscapeControls(d.pModel->face.szBitmap);
    if (b.bPicture)
        out += " (" + std::to_string(b.cx) + " x " + std::to_string(b.cy) + ", " + std::to_string(b.nBits) + " bits)";
    else
        out += " (shown grey)";
    out += ", focus colour " + ColorText(d.crFocusText) + "\n";
    const ProductColumn& column = d.pModel->face.column;
    for (int i = 0; i < column.nProducts; ++i) {
        const ProductPlace& place = column.places[i];
        out += "    product " + std::to_string(i + 1) + " at " + std::to_string(place.rc.left) + "," +
               std::to_string(place.rc.top) + " to " + std::to_string(place.rc.right) + "," +
               std::to_string(place.rc.bottom) + ": ";
        out += place.bButton ? "button " + QuoteIn(place.szCaption, nCodePage) : std::string("empty place");
        out += "\n";
    }
    return out;
}

std::string ChooserText(const DisplayShown& d, unsigned nCodePage)
{
    const ChooserPlan& chooser = d.pModel->chooser;
    std::string out = ", template " + std::to_string(d.nTemplate) + "\n";
    for (int i = 0; i < kMaxProducts; ++i) {
        const ChooserRow& row = chooser.rows[i];
        out += "    product " + std::to_string(i + 1) + ": ";
        if (row.bShown)
            out += "button " + QuoteIn(row.szButton, nCodePage) + ", " + QuoteIn(row.szDescription, nCodePage) + "\n";
        else
            out += "hidden\n";
    }
    out += "    Cancel: " +
           (chooser.bCancel ? QuoteIn(chooser.szCancel, nCodePage) : std::string("the window menu's Close text")) +
           "\n";
    return out;
}

std::string ClickText(const ClickShown& c, unsigned nCodePage)
{
    std::string out = "  a click on product " + std::to_string(c.nProduct) + " ";
    switch (c.pLaunch->action) {
    case LaunchAction::StartSetup:
        if (c.nReport)
            return out + "shows " + MessageText(c.nReport) + "\n";
        return out + "starts " + QuoteIn(c.strCommand, nCodePage) + " " +
               (c.pLaunch->nShow == kShowMinimized ? "minimised" : "normal") + ", in " + EscapeControls(c.strFolder) +
               (c.strCaveat.empty() ? "" : "; " + c.strCaveat) + "\n";
    case LaunchAction::OpenFile:
        return out + "opens " + QuoteIn(c.pLaunch->szValue, nCodePage) + " with its program, in " +
               EscapeControls(c.strFolder) +
               "; the launcher stays\n";
    case LaunchAction::ReportNoStart:
        return out + "shows " + MessageText(IDS_NO_START) + "\n";
    case LaunchAction::Nothing:
        break;
    }
    return out + "does nothing\n";
}

}  // namespace

std::string ColorText(uint32_t cr)
{
    char sz[16];
    snprintf(sz, sizeof sz, "#%02X%02X%02X", cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF);
    return sz;
}

// One plan's displays and clicks, after its heading line, its texts read in the code page.
static std::string FormatPlan(const LauncherPlan& plan, const std::string& strHeading, unsigned nCodePage)
{
    std::string out = strHeading;
    for (const DisplayShown& d : plan.displays) {
        out += "  on " + std::string(d.pDisplay->pszName) + ": ";
        if (!d.ShowsFace()) {
            out += MessageText(d.Report()) + ", nothing else\n";
            continue;
        }
        if (d.Report())
            out += "first " + MessageText(d.Report()) + ", then ";
        bool bBitmap = d.Action() == StartupAction::ShowBitmapFace;
        out += std::string("the ") + (bBitmap ? "bitmap" : "chooser") + " face, titled " +
               QuoteIn(bBitmap ? d.pModel->face.szTitle : d.pModel->chooser.szTitle, nCodePage);
        out += bBitmap ? BitmapFaceText(d, nCodePage) : ChooserText(d, nCodePage);
    }
    for (const ClickShown& c : plan.clicks)
        out += ClickText(c, nCodePage);
    return out;
}

std::string FormatPlans(const std::vector<LauncherPlan>& plans, unsigned nCodePage)
{
    std::string out;
    for (const LauncherPlan& plan : plans) {
        std::string strReads = " reads "
            + (plan.strInfoFile.empty() ? std::string("nothing") : EscapeControls(plan.strInfoFile));
        std::string strLauncher = EscapeControls(plan.strLauncher);
        out += FormatPlan(plan, strLauncher + strReads + "\n", nCodePage);
        // A language's texts are read in its own code page.
        for (const LauncherPlan& language : plan.languages)
            out += FormatPlan(language, strLauncher + " in " + language.strLanguage + " (code page " +
                                            std::to_string(language.nCodePage) + ")" + strReads + ", its variants first\n",
                              language.nCodePage);
    }
    return out;
}
