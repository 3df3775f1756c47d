// Reads a bitmap file into a packed bitmap in movable global memory.
#pragma once
#include <windows.h>

// Returns the unlocked block (the caller owns it and frees it with
// GlobalFree), or none when the file cannot be opened, is refused, or memory
// runs out. Nothing is shown or recorded. The name goes through OpenFile,
// which looks for a bare name in the program's folder, then the current,
// system and Windows folders and the search path, and takes names shorter
// than 128 characters only.
HGLOBAL ReadBitmapFile(LPCSTR pszFileName);
