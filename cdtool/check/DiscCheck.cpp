// check's findings on what goes on the disc (see DiscCheck.h).
#include "cdtool/check/DiscCheck.h"
#include <algorithm>
#include <set>
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/DiscTree.h"
#include "cdtool/check/JolietNames.h"

namespace {

// The stored path that a path as shown in a plan stands for.
bool StoredOf(const CCdFolder& folder, const std::string& strShown, std::string* pstrStored)
{
    std::string strPrefix = folder.Shown("");
    if (strShown.compare(0, strPrefix.size(), strPrefix) != 0)
        return false;
    std::string strStored = strShown.substr(strPrefix.size());
    std::replace(strStored.begin(), strStored.end(), '\\', '/');
    *pstrStored = strStored;
    return !strStored.empty();
}

// The stored paths of the files and folders the launchers' plans name (the
// launchers, their information files, pictures, programs and documents).
std::vector<std::string> ReferencedPaths(const CCdFolder& folder, const std::vector<LauncherPlan>& plans)
{
    std::vector<std::string> shown;
    for (const LauncherPlan& plan : plans) {
        shown.push_back(plan.strLauncher);
        shown.push_back(plan.strInfoFile);
        for (const DisplayShown& display : plan.displays)
            shown.push_back(display.bitmap.strPath);
        for (const ClickShown& click : plan.clicks)
            shown.push_back(click.strFound);
    }
    std::set<std::string> paths;
    for (const std::string& strShown : shown) {
        std::string strStored;
        if (strShown.empty())
            continue;
        if (!StoredOf(folder, strShown, &strStored))
            continue;
        paths.insert(strStored);
        for (size_t nAt = strStored.find('/'); nAt != std::string::npos; nAt = strStored.find('/', nAt + 1))
            paths.insert(strStored.substr(0, nAt));
    }
    return std::vector<std::string>(paths.begin(), paths.end());
}

void AddDiscFindings(const CCdFolder& folder, const std::vector<DiscProblem>& problems, CFindings* pFindings)
{
    for (const DiscProblem& problem : problems)
        pFindings->Add(Finding{ folder.Shown(problem.strStored), 0, 0, problem.severity, problem.strMessage,
                                problem.strFix, RuleInfoOf(problem.rule).pszId });
}

}  // namespace

void CheckDiscTree(const CCdFolder& folder, const std::vector<LauncherPlan>& plans, CFindings* pFindings)
{
    DiscTree tree;
    std::string strError;
    if (!ScanDiscTree(folder.Path(""), &tree, &strError))
        return;                               // check has said why the folder cannot be read
    CheckDiscNames(tree, ReferencedPaths(folder, plans), &tree.problems);
    AddDiscFindings(folder, tree.problems, pFindings);
}
