// The one form of portico-cd's messages, as compilers and git print theirs:
// "portico-cd COMMAND: error: text" for misuse and for the tools it runs, and
// "FILE[:LINE[:COLUMN]]: error|warning|note: text" for what is wrong in a file.
#pragma once
#include <stdint.h>
#include <string>
#include "cdtool/shell/Findings.h"

// "portico-cd COMMAND: error: text\n"; with no command "portico-cd: error: text\n".
// The text is escaped as findings are, and so is the file below.
std::string CommandErrorText(const std::string& strCommand, const std::string& strText);
void PrintCommandError(const std::string& strCommand, const std::string& strText);

// "FILE[:LINE[:COLUMN]]: severity: text\n"; a line or column of 0 is left out.
std::string FileMessageText(const std::string& strFile, uint32_t nLine, uint32_t nColumn,
                            Severity severity, const std::string& strText);
void PrintFileError(const std::string& strFile, const std::string& strText);
