// The launcher's language as the system names it (Win32 side of Language.h).
#pragma once
#include <windows.h>

// The tag of the user's language whose variants are read ("ja-JP"), into a
// buffer of kMaxLanguageTag + 1; "" where the system cannot say or no locale
// of the user's or the system's suits the ANSI code page nAnsiCodePage.
void ReadUserLanguage(UINT nAnsiCodePage, LPSTR pszTag);
