// Building a setup program's command line and finding its program the way
// the system's process start does.
#pragma once
#include <stddef.h>

// The longest command line, in characters without the terminator, that the
// system's process start accepts (32767 with the terminator). Counted in
// bytes here, so a command of double-byte characters is held to it early.
const size_t kMaxProcessCommand = 32766;

// The setup value, one blank and the launcher's own command line, unchanged
// (trailing blanks included), in a new buffer that the caller frees with
// delete[]. Null when memory runs out. There is no length limit here: a
// command too long to start is refused by the caller, never cut short.
char* BuildSetupCommand(const char* pszSetup, const char* pszArgs);

// Tells whether a program name leads to a file, and where: the Windows side
// searches the folders the process start searches, in its order, with ".exe"
// added to a name that has no extension. A full path that does not fit in
// cbPath counts as not found.
using ProgramFinder = bool (*)(void* pContext, const char* pszName, char* pszPath, size_t cbPath);

// The longest ANSI path the file calls take, with its terminator.
const size_t kMaxPathBytes = 260;

struct ProgramSplit
{
    char szProgram[kMaxPathBytes];        // the found path, else the first token as written
    const char* pszParameters;            // points into the command; "" when none
    bool bFound;                          // false: nothing of that name was found
};

// Splits a command into its program and parameters as the process start
// does: a quoted first token is the program; otherwise the blank-separated
// prefixes are tried from the shortest on ("C:\Program Files\a b.exe x"
// tries "C:\Program", then "C:\Program Files\a", ...) and the first one that
// is found is the program. When none is found the program is the first
// token, as the process start then reports. The parameters are the rest of
// the command after the program and the blanks that follow it, unchanged.
// False only when the first token does not fit in szProgram.
bool SplitProgram(const char* pszCommand, ProgramFinder pfnFind, void* pContext, ProgramSplit* pSplit);
