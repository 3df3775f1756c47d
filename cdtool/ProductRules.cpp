// The rules over the products' sections: each ProductN names one that is there.
#include <algorithm>
#include "app/InfoFile.h"
#include "cdtool/CdFolder.h"
#include "cdtool/CheckFacts.h"
#include "cdtool/InfoRules.h"
#include "cdtool/TextChecks.h"
#include "res/Products.h"
#include "res/resource.h"

namespace {

// The braces are filled from the name and value pairs handed to info.Add; {fix} is the whole
// advice, worded where the finding is made.
const Rule kNoSection = {
    "products.no-section", Severity::Error,
    "Product{n} names the section [{section}], which is not in the file: product {n} gets no button over the "
    "bitmap, \"??\" in the chooser, and a click shows {report}",
    "{fix}" };

}  // namespace

void CheckProducts(InfoFileCheck& info)
{
    for (int n = 1; n <= std::min(info.nCount, static_cast<int>(kMaxProducts)); ++n) {
        const ProfileKey* pKey = info.ProductKey(n);
        if (!pKey)
            continue;
        std::string strSection = info.ProductSection(n);
        if (strSection.empty() || info.profile.FindSection(strSection.c_str()))
            continue;
        std::vector<std::string> names;
        for (const ProfileSection& s : info.profile.Sections())
            if (s.nLine && UpperAscii(info.SectionName(s)) != "PRODUCTS")
                names.push_back(info.SectionName(s));
        std::string strNear = NearestName(strSection, names);
        info.Add(pKey->nLine, info.ValueColumn(*pKey), kNoSection,
                 { { "n", std::to_string(n) }, { "section", strSection }, { "report", Report(IDS_NO_START) },
                   { "fix", strNear.empty() ? "add the section [" + strSection + "]" : "did you mean [" + strNear + "]?" } });
    }
}
