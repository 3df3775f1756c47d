// Rules of the CD information file that do not need the platform: where the
// file lies, the product keys, and the focus colour.
#pragma once
#include <stdint.h>
#include "classlib/CharStep.h"

// Ends the path at its last "." (stepping over double-byte characters whole,
// so a trail byte is never taken for one); a path without one is unchanged.
// The whole path is searched, folder names included.
void EndAtLastDot(char* pszPath, CharStepper step);

// Appends pszTail when the result fits in nCapacity characters (terminator
// not counted); otherwise leaves the path as it is and returns false.
bool AppendIfRoom(char* pszPath, int nCapacity, const char* pszTail);

// True when OpenFile cannot take the path at all: it keeps the full path in
// a buffer of 128 bytes, so a path of 128 bytes or more fails there whether
// or not the file exists and can be read.
bool IsBeyondOpenFile(const char* pszPath);

// The section that names the products and holds the launcher's own keys.
extern const char kProductsSection[];

// kKeyProductPrefix ("Product") followed by n in decimal: the key naming product n's section.
// The buffer must hold 20 characters.
void FormatProductKey(char* pszKey, int nProduct);

// The COLORREF of red r, green g, blue b, each cut to its low 8 bits.
uint32_t MakeFocusColor(int r, int g, int b);
