// How plain code walks ANSI text one character at a time: the Windows side
// passes a wrapper of CharNextA, so a double-byte character is stepped over
// whole; tests pass a stepper of their own for a given code page.
#pragma once

// Returns the position of the character after the one at p (p itself at the
// terminating null).
using CharStepper = const char* (*)(const char* p);

// Steps one byte at a time: code pages without lead bytes.
const char* StepSingleByte(const char* p);
