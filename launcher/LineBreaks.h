// Product captions may ask for a line break with the two characters "\n".
#pragma once
#include "classlib/CharStep.h"

enum { kCaptionSize = 256 };

// Rewrites each backslash followed by a lower-case n as a carriage return
// and line feed, in place, on systems whose ANSI code page is above 950
// (the Western and Central European ones among them). On 950 and below,
// where a backslash may stand for the yen or won sign, the caption is left
// as it is. Characters are walked with step, so a double-byte character
// whose trail byte reads as a backslash is kept whole. The text never grows;
// pszCaption holds kCaptionSize bytes.
void ConvertLineBreaks(char* pszCaption, unsigned nCodePage, CharStepper step);
