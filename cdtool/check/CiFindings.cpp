// check's findings as GitHub workflow commands and SARIF (see CiFindings.h).
#include "cdtool/check/CiFindings.h"
#include <stdio.h>
#include <filesystem>
#include <system_error>
#include "cdtool/check/CheckRules.h"

namespace fs = std::filesystem;

std::string PathFromFolder(const std::string& strFile, const std::string& strWorkFolder)
{
    const fs::path folder = fs::path(strWorkFolder).lexically_normal();
    const fs::path file = (folder / strFile).lexically_normal();   // an absolute file stays itself
    std::string str = file.lexically_relative(folder).generic_string();
    return str.empty() ? file.generic_string() : str;
}

namespace {

std::string EscapeCommand(const std::string& str, bool bProperty)
{
    std::string out;
    for (char c : str) {
        switch (c) {
        case '%': out += "%25"; break;
        case '\r': out += "%0D"; break;
        case '\n': out += "%0A"; break;
        case ':': out += bProperty ? "%3A" : ":"; break;
        case ',': out += bProperty ? "%2C" : ","; break;
        default: out += c; break;
        }
    }
    return out;
}

const char* CommandName(Severity severity)
{
    switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "notice";
    }
    return "notice";
}

}  // namespace

std::string EscapeCommandData(const std::string& str)
{
    return EscapeCommand(str, false);
}

std::string EscapeCommandProperty(const std::string& str)
{
    return EscapeCommand(str, true);
}

std::string FindingsGithub(const CFindings& findings, const std::string& strWorkFolder)
{
    std::string out;
    for (const Finding& f : findings.Sorted()) {
        out += std::string("::") + CommandName(f.severity) + " file="
               + EscapeCommandProperty(PathFromFolder(f.strFile, strWorkFolder));
        if (f.nLine) {
            out += ",line=" + std::to_string(f.nLine);
            if (f.nColumn)
                out += ",col=" + std::to_string(f.nColumn);
        }
        if (f.pszRule)
            out += ",title=" + EscapeCommandProperty(f.pszRule);
        out += "::" + EscapeCommandData(f.strFix.empty() ? f.strMessage : f.strMessage + "; " + f.strFix) + "\n";
    }
    for (const auto& o : findings.Omitted())
        out += "::notice file=" + EscapeCommandProperty(PathFromFolder(o.first, strWorkFolder)) + "::"
               + std::to_string(o.second) + " more findings in this file are not shown\n";
    return out;
}

std::string PathUri(const std::string& strPath)
{
    std::string out;
    for (unsigned char c : strPath) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            char sz[4];
            snprintf(sz, sizeof sz, "%%%02X", c);
            out += sz;
        }
    }
    return out;
}

namespace {

nlohmann::json SarifText(const char* psz)
{
    return { { "text", psz } };
}

nlohmann::json SarifRules()
{
    nlohmann::json rules = nlohmann::json::array();
    for (size_t i = 0; i < kRuleCount; ++i) {
        const RuleInfo& r = RuleInfoOf(static_cast<RuleId>(i));
        rules.push_back({ { "id", r.pszId },
                          { "shortDescription", SarifText(r.pszShort) },
                          { "fullDescription", SarifText(r.pszFull) },
                          { "help", SarifText(r.pszHelp) },
                          { "defaultConfiguration", { { "level", SeverityName(r.level) } } } });
    }
    return rules;
}

// The rule's place in the driver's list, or -1.
int RuleIndex(const char* pszRule)
{
    for (size_t i = 0; pszRule && i < kRuleCount; ++i)
        if (std::string(RuleInfoOf(static_cast<RuleId>(i)).pszId) == pszRule)
            return static_cast<int>(i);
    return -1;
}

nlohmann::json SarifResult(const std::string& strFile, uint32_t nLine, uint32_t nColumn, Severity severity,
                           const std::string& strText, const char* pszRule, const std::string& strWorkFolder,
                           const std::string& strInfoFile)
{
    std::error_code ec;
    std::string strWhere = strFile;
    if (!strInfoFile.empty() && !fs::is_regular_file(strFile, ec)) {
        strWhere = strInfoFile;
        nLine = 0;
    }
    nlohmann::json region = { { "startLine", nLine ? nLine : 1 } };
    if (nLine && nColumn)
        region["startColumn"] = nColumn;
    nlohmann::json result = {
        { "level", SeverityName(severity) },
        { "message", { { "text", strText } } },
        { "locations", { { { "physicalLocation",
                             { { "artifactLocation", { { "uri", PathUri(PathFromFolder(strWhere, strWorkFolder)) } } },
                               { "region", region } } } } } },
    };
    int nRule = RuleIndex(pszRule);
    if (nRule >= 0) {
        result["ruleId"] = pszRule;
        result["ruleIndex"] = nRule;
    }
    return result;
}

}  // namespace

nlohmann::json FindingsSarif(const CFindings& findings, const SarifTool& tool, const std::string& strWorkFolder,
                             const std::string& strInfoFile)
{
    nlohmann::json results = nlohmann::json::array();
    for (const Finding& f : findings.Sorted())
        results.push_back(SarifResult(f.strFile, f.nLine, f.nColumn, f.severity,
                                      f.strFix.empty() ? f.strMessage : f.strMessage + "; " + f.strFix, f.pszRule,
                                      strWorkFolder, strInfoFile));
    for (const auto& o : findings.Omitted())
        results.push_back(SarifResult(o.first, 0, 0, Severity::Note,
                                      std::to_string(o.second) + " more findings in this file are not shown", nullptr,
                                      strWorkFolder, strInfoFile));
    nlohmann::json driver = { { "name", "portico-cd" },
                              { "version", tool.strVersion },
                              { "informationUri", tool.strInformationUri },
                              { "rules", SarifRules() } };
    return { { "$schema", "https://json.schemastore.org/sarif-2.1.0.json" },
             { "version", "2.1.0" },
             { "runs", { { { "tool", { { "driver", driver } } }, { "results", results } } } } };
}
