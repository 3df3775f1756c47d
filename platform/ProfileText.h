// The profile reader's rules for the text of section and key names: the
// blanks it trims and the letters it folds when it compares them.
#pragma once
#include <stddef.h>
#include <string>

// ASCII letters compared without regard to case, other bytes as they are.
bool SameNameNoCase(const char* p1, size_t n1, const char* p2, size_t n2);
// The same for texts ended by a null, as lstrcmpiA takes them.
bool SameTextNoCase(const char* p1, const char* p2);

// The blanks of the profile reader: tab, line feed, vertical tab, form feed,
// carriage return, space, and Ctrl+Z (the old end-of-file mark).
bool IsWideBlank(char16_t c);
// Names are compared with ASCII letters folded and every other character
// as it is, as the platform's reader compares them.
char16_t FoldWide(char16_t c);
std::u16string Folded(const char16_t* p, size_t n);
bool SameFolded(const char16_t* p1, size_t n1, const char16_t* p2, size_t n2);
// The part of p[0, n) between the blanks at either end: [*pb, *pe).
void TrimWide(const char16_t* p, size_t n, size_t* pb, size_t* pe);
