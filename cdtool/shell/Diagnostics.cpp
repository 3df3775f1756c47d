// portico-cd's messages on standard error (see Diagnostics.h).
#include "cdtool/shell/Diagnostics.h"
#include <stdio.h>

std::string CommandErrorText(const std::string& strCommand, const std::string& strText)
{
    std::string str = "portico-cd";
    if (!strCommand.empty())
        str += " " + strCommand;
    return str + ": error: " + EscapeControls(strText) + "\n";
}

void PrintCommandError(const std::string& strCommand, const std::string& strText)
{
    fputs(CommandErrorText(strCommand, strText).c_str(), stderr);
}

std::string FileMessageText(const std::string& strFile, uint32_t nLine, uint32_t nColumn,
                            Severity severity, const std::string& strText)
{
    return FormatFinding(Finding{ strFile, nLine, nColumn, severity, strText, std::string(), nullptr }) + "\n";
}

void PrintFileError(const std::string& strFile, const std::string& strText)
{
    fputs(FileMessageText(strFile, 0, 0, Severity::Error, strText).c_str(), stderr);
}
