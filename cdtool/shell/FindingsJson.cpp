// Findings for pipelines (see FindingsJson.h).
#include "cdtool/shell/FindingsJson.h"

nlohmann::json FindingsJson(const CFindings& findings)
{
    nlohmann::json out;
    out["findings"] = nlohmann::json::array();
    for (const Finding& f : findings.Sorted()) {
        nlohmann::json j = { { "file", f.strFile }, { "severity", SeverityName(f.severity) }, { "message", f.strMessage } };
        if (f.nLine)
            j["line"] = f.nLine;
        if (f.nColumn)
            j["column"] = f.nColumn;
        if (!f.strFix.empty())
            j["fix"] = f.strFix;
        if (f.pszRule)
            j["rule"] = f.pszRule;
        out["findings"].push_back(j);
    }
    for (const auto& o : findings.Omitted())
        out["omitted"][o.first] = o.second;
    out["errors"] = findings.Errors();
    out["warnings"] = findings.Warnings();
    return out;
}
