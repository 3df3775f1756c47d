// The autorun.inf of a disc (see DiscAutorun.h).
#include "cdtool/disc/DiscAutorun.h"
#include "cdtool/check/CdFolder.h"

namespace {

std::string BaseName(const std::string& strPath)
{
    size_t nAt = strPath.find_last_of("/\\");
    return nAt == std::string::npos ? strPath : strPath.substr(nAt + 1);
}

}  // namespace

bool ChooseLauncher(const std::vector<LauncherPlan>& plans, std::string* pstrLauncher, std::string* pstrTitle)
{
    const LauncherPlan* pChosen = nullptr;
    if (plans.size() == 1)
        pChosen = &plans[0];
    for (const LauncherPlan& plan : plans)
        if (!pChosen && SameFileName(BaseName(plan.strLauncher), "SETUP.EXE"))
            pChosen = &plan;
    if (!pChosen)
        return false;
    *pstrLauncher = BaseName(pChosen->strLauncher);
    pstrTitle->clear();
    for (const DisplayShown& display : pChosen->displays)
        if (display.ShowsFace()) {
            *pstrTitle = display.Action() == StartupAction::ShowBitmapFace ? display.pModel->face.szTitle
                                                                          : display.pModel->chooser.szTitle;
            break;
        }
    return !pstrLauncher->empty();
}

std::string AutorunText(const std::string& strLauncher, const std::string& strLabel)
{
    return "[autorun]\r\nopen=" + strLauncher + "\r\nicon=" + strLauncher + "\r\nlabel=" + strLabel + "\r\n";
}
