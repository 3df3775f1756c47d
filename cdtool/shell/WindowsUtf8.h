// The Windows build speaks UTF-8 as the Linux build does: its command line
// and its console.
#pragma once

#ifdef _WIN32
// Replaces argc and argv with the command line's wide arguments converted to
// UTF-8 (the C runtime's own are in the ANSI code page, which loses any
// character outside it). Left as they are should the conversion fail.
void Utf8Arguments(int* pArgc, char*** pArgv);

// Has a console that standard output or error writes to show UTF-8, until
// the program exits; pipes and files get the bytes as they are anyway.
void Utf8Console();
#endif
