// Checks of the commands' arguments (see OptionChecks.h).
#include "cdtool/shell/OptionChecks.h"
#include <sys/stat.h>

bool IsAnsiCodePage(unsigned nCodePage)
{
    static const unsigned kSingle[] = { 874, 932, 936, 949, 950 };
    for (unsigned n : kSingle)
        if (n == nCodePage)
            return true;
    return nCodePage >= 1250 && nCodePage <= 1258;
}

CLI::Validator AnsiCodePageCheck()
{
    return CLI::Validator(
        [](std::string& str) {
            unsigned n = 0;
            bool bNumber = !str.empty() && str.size() <= 5 && str.find_first_not_of("0123456789") == std::string::npos;
            if (bNumber)
                n = static_cast<unsigned>(std::stoul(str));
            if (bNumber && IsAnsiCodePage(n))
                return std::string();
            return str + " is not one of the ANSI code pages the launcher meets: give 874, 932, 936, 949, 950 "
                         "or 1250 to 1258";
        },
        "CODE-PAGE");
}

CLI::Validator ExistingFileCheck()
{
    return CLI::Validator(
        [](std::string& str) {
            struct stat st;
            if (stat(str.c_str(), &st) != 0)
                return str + ": no such file";
            if (S_ISDIR(st.st_mode))
                return str + ": a folder, not a file";
            return std::string();
        },
        "FILE");
}
