// Which language's variants of the information file the launcher reads:
// the first of the user's and the system's locales that the system's ANSI
// code page can show.
#pragma once
#include <stddef.h>
#include "model/Settings.h"

// What the system says of one locale (GetLocaleInfoA); empty texts where it
// cannot say.
struct LocaleFacts
{
    char szLanguage[9];                   // LOCALE_SISO639LANGNAME: "ja"
    char szRegion[9];                     // LOCALE_SISO3166CTRYNAME: "JP"
    char szCodePage[8];                   // LOCALE_IDEFAULTANSICODEPAGE: "932"
};

// The tag "ll-RR" of the first locale, in order, whose default ANSI code page
// is nAnsiCodePage, into a buffer of kMaxLanguageTag + 1; "" when none is, so
// that only the plain sections are read. A text in another code page would
// reach the screen as question marks.
void ChooseLanguage(const LocaleFacts* pLocales, int nLocales, unsigned nAnsiCodePage, char* pszTag);

// Whether the section names the profile read gave (each ended by a zero,
// cbNames bytes of a buffer of cbBuffer) may hold a language variant: a
// name with a dot, or a list cut short by the buffer. Without one the
// launcher reads only the plain sections, one read per key, as a file
// without variants always was.
bool MayHoldVariants(const char* pszNames, size_t cbNames, size_t cbBuffer);
