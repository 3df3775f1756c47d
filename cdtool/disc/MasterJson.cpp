// master's report for pipelines (see MasterJson.h).
#include "cdtool/disc/MasterJson.h"
#include "cdtool/shell/FindingsJson.h"

nlohmann::json MasterJson(const MasterReport& report)
{
    nlohmann::json out = FindingsJson(report.findings);
    out["images"] = nlohmann::json::array();
    for (const MasterImage& image : report.images)
        out["images"].push_back({ { "file", image.strFile }, { "format", image.strFormat }, { "label", image.strLabel },
                                  { "bytes", image.cb } });
    return out;
}
