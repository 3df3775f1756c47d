// The rules over Count: how the launcher reads it, and how it fits the
// products the file defines.
#include <algorithm>
#include <ctype.h>
#include "model/LauncherKeys.h"
#include "model/InfoFile.h"
#include "cdtool/check/CheckFacts.h"
#include "cdtool/check/InfoRules.h"
#include "res/Products.h"
#include "res/resource.h"

namespace {

const Rule kNotANumber = { RuleId::CountNotANumber,
                           "Count={text} is not a number: the launcher reads it as 0 and shows no products", "{fix}" };
const Rule kTrailing = { RuleId::CountTrailingText,
                         "Count={text} reads as {count}: only the number it starts with counts",
                         "write Count={count}" };
const Rule kOne = { RuleId::CountOne, "{count}: the launcher shows {report} and nothing else",
                    "offer two products or more, or start the one product's setup program directly" };
const Rule kZero = { RuleId::CountZero,
                     "{count}: no products; the bitmap face shows no buttons, the chooser only its Cancel button",
                     "write Count={defined}" };
const Rule kNegative = { RuleId::CountNegative,
                         "{count}: the bitmap face shows no buttons, and the chooser six rows of \"??\"",
                         "write Count={defined}" };
const Rule kTooManyBitmap = { RuleId::CountTooManyBitmap,
                              "{count}: the launcher window first shows {report}, then six products",
                              "offer six products at most" };
const Rule kTooManyChooser = { RuleId::CountTooManyChooser,
                               "{count}: the chooser shows six products at most", "write Count={defined}" };
const Rule kMissing = {
    RuleId::CountMissing,
    "no Count in [Products]: the launcher counts six products, but only {defined} are defined, so the bitmap face "
    "leaves empty places and the chooser hides rows",
    "add Count={defined} to [Products]" };
const Rule kNoProductKey = {
    RuleId::CountNoProductKey,
    "{count}, but there is no {keys}: {places} in the bitmap face {stay} empty and {rows} in the chooser {are} hidden",
    "{fix}" };
const Rule kPastCount = { RuleId::CountProductPastCount,
                          "Product{n} comes after {count}: it is never shown", "write Count={defined}" };

// A Count without digits reads as 0; with text after its digits, as those digits.
bool CheckCountText(InfoFileCheck& info, uint32_t nLine, uint32_t nColumn, int nDefined)
{
    std::string strText = info.Read(kProductsSection, kKeyCount);
    size_t nStart = strText.find_first_not_of(" \t");
    std::string strDigits = nStart == std::string::npos ? "" : strText.substr(nStart);
    bool bSign = !strDigits.empty() && (strDigits[0] == '-' || strDigits[0] == '+');
    bool bPlain = !strDigits.empty() && strDigits.find_first_not_of("0123456789", bSign) == std::string::npos &&
                  strDigits.size() > (bSign ? 1u : 0u);
    if (bPlain || strText.empty())
        return true;
    bool bNoDigit = info.nCount == 0 && strDigits.find_first_of("0123456789") != 0 &&
                    !(strDigits.size() > 1 && bSign && isdigit(static_cast<unsigned char>(strDigits[1])));
    if (bNoDigit) {
        info.Add(nLine, nColumn, kNotANumber,
                 { { "text", strText },
                   { "fix", nDefined > 1 ? "write Count=" + std::to_string(nDefined)
                                         : "write the number of products in digits" } });
        return false;
    }
    // A comment after the number is reported as such.
    if (strText.find(" ;") == std::string::npos && strText.find("\t;") == std::string::npos)
        info.Add(nLine, nColumn, kTrailing, { { "text", strText }, { "count", std::to_string(info.nCount) } });
    return true;
}

}  // namespace

void CheckCount(InfoFileCheck& info)
{
    const ProfileKey* pKey = info.Key(kProductsSection, kKeyCount);
    int nDefined = 0;
    for (int n = 1; n <= kMaxProducts; ++n)
        if (info.ProductKey(n))
            nDefined = n;
    uint32_t nLine = pKey ? pKey->nLine : 0;
    uint32_t nColumn = pKey ? info.ValueColumn(*pKey) : 0;
    if (pKey && !CheckCountText(info, nLine, nColumn, nDefined))
        return;
    const int nCount = info.nCount;
    std::string strCount = "Count=" + std::to_string(nCount);
    // Another count is offered only when the products defined make one.
    std::string strDefined = nDefined > 1 ? std::to_string(nDefined) : std::string();
    if (nCount == 1) {
        info.Add(nLine, nColumn, kOne, { { "count", strCount }, { "report", Report(IDS_ONE_PRODUCT) } });
        return;
    }
    if (nCount == 0 || nCount < 0) {
        info.Add(nLine, nColumn, nCount == 0 ? kZero : kNegative, { { "count", strCount }, { "defined", strDefined } });
        return;
    }
    if (nCount > kMaxProducts) {
        if (info.bHasBitmap)
            info.Add(nLine, nColumn, kTooManyBitmap, { { "count", strCount }, { "report", Report(IDS_TOO_MANY) } });
        else
            info.Add(nLine, nColumn, kTooManyChooser,
                     { { "count", strCount }, { "defined", std::to_string(nDefined > 1 ? nDefined : 6) } });
    }
    int nShown = std::min(nCount, static_cast<int>(kMaxProducts));
    if (!pKey && nDefined < kMaxProducts && nDefined > 1) {
        info.Add(0, 0, kMissing, { { "defined", std::to_string(nDefined) } });
        nShown = 0;                       // the missing rows are said above
    }
    std::vector<int> missing;
    for (int n = 1; n <= nShown; ++n)
        if (!info.ProductKey(n))
            missing.push_back(n);
    if (!missing.empty()) {
        std::string strKeys;
        for (size_t i = 0; i < missing.size(); ++i)
            strKeys += std::string(i ? (i + 1 == missing.size() ? " or " : ", ") : "") + kKeyProductPrefix +
                       std::to_string(missing[i]);
        bool bOne = missing.size() == 1;
        info.Add(nLine, nColumn, kNoProductKey,
                 { { "count", strCount }, { "keys", strKeys },
                   { "places", bOne ? "its place" : "their places" }, { "stay", bOne ? "stays" : "stay" },
                   { "rows", bOne ? "its row" : "their rows" }, { "are", bOne ? "is" : "are" },
                   { "fix", nDefined < nCount && nDefined > 1 ? "write Count=" + std::to_string(nDefined)
                                                              : "add " + strKeys + " to [Products]" } });
    }
    for (int n = nShown + 1; n <= kMaxProducts && pKey; ++n) {
        const ProfileKey* pProduct = info.ProductKey(n);
        if (pProduct)
            info.Add(pProduct->nLine, info.NameColumn(*pProduct), kPastCount,
                     { { "n", std::to_string(n) }, { "count", strCount }, { "defined", std::to_string(nDefined) } });
    }
}
