// check's findings in the forms CI systems show: GitHub's workflow commands
// (annotations on the lines of a change) and SARIF 2.1.0 (code scanning).
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include "cdtool/shell/Findings.h"

// The file's path as seen from strWorkFolder (an absolute folder), which is
// where a CI job's paths are taken from: "cd/SETUP.CD" from the repository's
// top, "../other/SETUP.CD" for a CD beside it.
std::string PathFromFolder(const std::string& strFile, const std::string& strWorkFolder);

// Workflow-command escapes: the message's % CR LF, and in a property also
// ':' and ','.
std::string EscapeCommandData(const std::string& str);
std::string EscapeCommandProperty(const std::string& str);

// One "::error file=F,line=L,col=C,title=RULE::MESSAGE" line per finding
// (::warning, ::notice), a line and column only where the finding has them,
// then a notice for each file whose findings were not all kept.
std::string FindingsGithub(const CFindings& findings, const std::string& strWorkFolder);

// A relative path as a URI reference: each byte other than letters, digits,
// "-._~" and "/" percent-encoded, so that no name reads as a scheme.
std::string PathUri(const std::string& strPath);

// What names the tool in the log.
struct SarifTool
{
    std::string strVersion;
    std::string strInformationUri;
};

// The findings as a SARIF 2.1.0 log of one run: the driver with every rule
// of the checker's one list, one result per finding located in its file
// (from strWorkFolder), line 1 when it has none. A finding about the folder
// itself, or a file that is not there, points at strInfoFile (the CD's
// information file, as findings name files) instead, when there is one.
nlohmann::json FindingsSarif(const CFindings& findings, const SarifTool& tool, const std::string& strWorkFolder,
                             const std::string& strInfoFile);
