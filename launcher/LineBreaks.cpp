// Caption line breaks (plain logic).
#include "launcher/LineBreaks.h"
#include <string.h>

void ConvertLineBreaks(char* pszCaption, unsigned nCodePage, CharStepper step)
{
    if (nCodePage <= 950)
        return;
    char szCopy[kCaptionSize];
    strncpy(szCopy, pszCaption, kCaptionSize - 1);
    szCopy[kCaptionSize - 1] = '\0';

    char* pOut = pszCaption;
    const char* p = szCopy;
    while (*p) {
        const char* pNext = step(p);
        if (p[0] == '\\' && pNext == p + 1 && p[1] == 'n') {
            *pOut++ = '\r';
            *pOut++ = '\n';
            p += 2;
            continue;
        }
        // A stepper that stops short or runs past the terminator must not
        // take the walk out of the text.
        if (pNext <= p)
            pNext = p + 1;
        while (p < pNext && *p)
            *pOut++ = *p++;
    }
    *pOut = '\0';
}
