// check's findings in the forms CI systems show: GitHub's workflow commands
// (annotations on the lines of a change) and SARIF 2.1.0 (code scanning).
#pragma once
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
