// check's findings as GitHub workflow commands (see CiFindings.h).
#include "cdtool/check/CiFindings.h"
#include <filesystem>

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
