// The rules over the products: each ProductN names a section that is there,
// and the focus colour of their buttons is one the author can mean.
#include <algorithm>
#include <math.h>
#include <stdio.h>
#include <unordered_set>
#include "model/LauncherKeys.h"
#include "model/InfoFile.h"
#include "cdtool/check/CdFolder.h"
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/InfoRules.h"
#include "cdtool/check/TextChecks.h"
#include "launcher/ButtonFace.h"
#include "model/Contrast.h"
#include "res/Products.h"
#include "res/resource.h"

namespace {

const Rule kNoSection = {
    RuleId::ProductsNoSection,
    "Product{n} names the section [{section}], which is not in the file: product {n} gets no button over the "
    "bitmap, \"??\" in the chooser, and a click shows {report}",
    "{fix}" };

const Rule kColorValue = {
    RuleId::ProductsColorValue,
    "{key}={value} is no number from 0 to 255: the launcher reads it as {read}, so the caption of the focused "
    "button is {colour}",
    "write {key}= a number from 0 to 255" };

const Rule kLowContrast = {
    RuleId::ProductsFocusContrast,
    "the focused button's caption, {colour}, has a contrast ratio of {ratio}:1 against the black button face, "
    "under the 4.5:1 that text needs to be read well (WCAG 2, level AA)",
    "a lighter colour such as r={r}, g={g}, b={b} passes ({passing}:1)" };

// A ratio as "2.44", cut rather than rounded, so a ratio under 4.5 never reads as 4.50.
std::string RatioText(double dRatio)
{
    char sz[32];
    snprintf(sz, sizeof sz, "%.2f", floor(dRatio * 100) / 100);
    return sz;
}

// A colour value as the author means it: decimal digits, 0 to 255.
bool IsColorValue(const std::string& str)
{
    return !str.empty() && str.size() <= 3 && str.find_first_not_of("0123456789") == std::string::npos &&
           std::stoi(str) <= 255;
}

}  // namespace

void CheckFocusColor(InfoFileCheck& info)
{
    int values[3];
    ReadFocusChannels(info.settings, values);
    uint32_t crText = ChooseCaptionLook(kStateFocus, MakeFocusColor(values[0], values[1], values[2])).crText;
    for (int i = 0; i < 3; ++i) {
        const ProfileKey* pKey = info.Key(kProductsSection, kFocusColorKeys[i]);
        std::string strValue = pKey ? info.Read(kProductsSection, kFocusColorKeys[i]) : std::string();
        if (!pKey || IsColorValue(strValue))
            continue;
        info.Add(pKey->nLine, info.ValueColumn(*pKey), kColorValue,
                 { { "key", kFocusColorKeys[i] }, { "value", Escape(strValue) },
                   { "read", std::to_string(values[i] & 0xFF) }, { "colour", ColorText(crText) } });
    }
    const double kMinimum = 4.5;
    double dRatio = ContrastRatio(crText, 0);
    const ProfileKey* pFirst = nullptr;
    for (int i = 0; i < 3 && !pFirst; ++i)
        pFirst = info.Key(kProductsSection, kFocusColorKeys[i]);
    if (dRatio >= kMinimum || !pFirst)
        return;
    uint32_t crPass = PassingColor(crText, 0, kMinimum);
    info.Add(pFirst->nLine, info.NameColumn(*pFirst), kLowContrast,
             { { "colour", ColorText(crText) }, { "ratio", RatioText(dRatio) },
               { "r", std::to_string(crPass & 0xFF) }, { "g", std::to_string((crPass >> 8) & 0xFF) },
               { "b", std::to_string((crPass >> 16) & 0xFF) }, { "passing", RatioText(ContrastRatio(crPass, 0)) } });
}

void CheckProducts(InfoFileCheck& info)
{
    std::vector<std::string> names;
    bool bNamesMade = false;
    for (int n = 1; n <= std::min(info.nCount, static_cast<int>(kMaxProducts)); ++n) {
        const ProfileKey* pKey = info.ProductKey(n);
        if (!pKey)
            continue;
        std::string strSection = info.ProductSection(n);
        if (strSection.empty() || info.profile.FindSection(strSection.c_str()))
            continue;
        if (!info.Keeps()) {
            info.Add(pKey->nLine, info.ValueColumn(*pKey), kNoSection);
            continue;
        }
        // The file's section names, each once, for the nearest to each missing one.
        if (!bNamesMade) {
            std::unordered_set<std::string> seen;
            for (const ProfileSection& s : info.profile.Sections()) {
                std::string strName = info.SectionName(s);
                if (s.nLine && UpperAscii(strName) != "PRODUCTS" && seen.insert(strName).second)
                    names.push_back(std::move(strName));
            }
            bNamesMade = true;
        }
        std::string strNear = NearestName(strSection, names);
        info.Add(pKey->nLine, info.ValueColumn(*pKey), kNoSection,
                 { { "n", std::to_string(n) }, { "section", strSection }, { "report", Report(IDS_NO_START) },
                   { "fix", strNear.empty() ? "add the section [" + strSection + "]" : "did you mean [" + strNear + "]?" } });
    }
}
