// Checks on the texts of the information file that the launcher has no rule
// for: the nearest known name to a misspelt one, and how non-ASCII bytes
// read in the ANSI code pages.
#pragma once
#include "platform/CodePage.h"
#include <string>
#include <vector>

// The name of the list nearest to strName without regard to case, when it
// is near enough to be a likely misspelling (a letter or two off, two
// letters swapped); empty otherwise.
std::string NearestName(const std::string& strName, const std::vector<std::string>& names);

// True when the text holds a byte above 0x7F.
bool HasNonAscii(const std::string& str);

// True when the bytes are valid UTF-8 with at least one sequence of two or
// more bytes: text saved as UTF-8 rather than in an ANSI code page.
bool LooksLikeUtf8(const std::string& str);

// How an ANSI text reads in each single-byte Windows code page, grouped:
// "1252 (Western European), 1254 (Turkish) show \"Café\"". Non-ASCII
// characters are written as UTF-8.
std::vector<std::string> ReadingsByCodePage(const std::string& str);

// A code page with its name, as the readings give it: "932 (Japanese)".
std::string CodePageLabel(unsigned nCodePage);

// The groups over every ANSI code page the launcher can meet (single- and
// double-byte), leaving out the one of nCodePage: where the text reads
// differently from that code page.
std::vector<std::string> ReadingsOtherThan(const std::string& str, unsigned nCodePage);

// The offset of the first unit (a byte, or a lead byte and its trail) that
// nCodePage does not define, its length in *pcb; npos when it defines them
// all. A lead byte with nothing after it is undefined, and so is every
// non-ASCII byte in a code page the launcher does not know.
size_t UndefinedAt(const std::string& str, unsigned nCodePage, size_t* pcb);

// A text of the information file quoted for a message as users read it on
// nCodePage: its characters as UTF-8; control characters, quotes and units
// the code page does not define written as Quote writes them (\r, \", \xNN);
// cut to about 60 characters.
std::string QuoteIn(const std::string& strAnsi, unsigned nCodePage);

// True when nCodePage is one the launcher knows and defines every unit of
// the text.
bool IsDefinedIn(const std::string& str, unsigned nCodePage);

// The code pages (of the single-byte ones) that have every character of a
// UTF-8 text, as "1250, 1252"; empty when none has them all.
std::string CodePagesWithAll(const std::string& strUtf8);

