// UTF-8 as the platform converts it (MultiByteToWideChar and
// WideCharToMultiByte with CP_UTF8), for names and texts in UTF-8.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t c);
// Wide text as UTF-8: a lone surrogate becomes U+FFFD.
std::string WideToUtf8(const char16_t* p, size_t n);
// UTF-8 bytes as MultiByteToWideChar(CP_UTF8, 0) reads them: each broken
// sequence becomes U+FFFD, one that runs past the end takes all the rest.
void Utf8ToWide(const char* p, size_t cb, std::u16string& out);
// How many bytes the sequence at p takes as Utf8ToWide steps.
size_t Utf8UnitLength(const char* p, size_t cb, size_t* pnWide);
