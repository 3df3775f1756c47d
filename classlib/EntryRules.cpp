// The entry's command-line and show-command rules (plain logic).
#include "classlib/EntryRules.h"

// Finds where the arguments begin in a command line, and picks the show command.
const char* StepSingleByte(const char* p)
{
    return *p ? p + 1 : p;
}

const char* SkipProgramName(const char* psz, CharStepper step)
{
    // Unsigned, so that bytes from 128 up don't compare as negative and pass for blanks.
    auto code = [](const char* p) { return static_cast<unsigned char>(*p); };
    if (*psz == '"') {
        psz = step(psz);
        while (*psz && *psz != '"')
            psz = step(psz);
        // An unclosed quote ends at the null, which must not be passed.
        if (*psz == '"')
            ++psz;
    } else {
        while (code(psz) > 32)
            psz = step(psz);
    }
    while (*psz && code(psz) <= 32)
        ++psz;
    return psz;
}

int ChooseShowCommand(bool bUsesShowWindow, int nShowWindow)
{
    const int kShowDefault = 10;   // SW_SHOWDEFAULT
    return bUsesShowWindow ? nShowWindow : kShowDefault;
}
