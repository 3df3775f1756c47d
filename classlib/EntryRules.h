// The entry's rules for taking the launcher's own command line and show
// command from what the process was started with.
#pragma once
#include "classlib/CharStep.h"

// Everything after the program's own name and the blanks that follow it,
// trailing blanks kept. A name that begins with a double quote runs to the
// next double quote (double-byte characters stepped over whole); any other
// name runs to the first character of code 32 or less.
const char* SkipProgramName(const char* pszCmdLine, CharStepper step);

// The show command from the start-up information: its own when the flag
// says it carries one, else the default (10).
int ChooseShowCommand(bool bUsesShowWindow, int nShowWindow);
