// CDib: the launcher's bitmap. Loads a bitmap file into a packed bitmap, makes
// a palette from its colour table, and draws it with that palette realised.
#pragma once
#include <windows.h>
#include "classlib/GdiObject.h"

class CDC;

class CDib
{
public:
    CDib();
    ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Releases what the object held first; FALSE leaves it empty. A bitmap
    // without a colour table loads without a palette.
    BOOL LoadFile(LPCSTR pszFileName);

    // Width and height in pixels: the low 16 bits of the width and of the
    // height's magnitude (a top-down bitmap has a negative height). Only
    // after a LoadFile that returned TRUE.
    void GetSize(SIZE* pSize) const;

    // The palette, or none; the object keeps it.
    CPalette* GetPalette() { return m_palette.Handle() ? &m_palette : nullptr; }

    // The packed bitmap, or none. It stays unlocked between calls, so it may
    // move; every call that reads it locks it for as long as it reads.
    HGLOBAL Block() const { return m_hBlock; }

    // With a palette, copies the whole bitmap with its top-left corner at
    // (x, y), stretched or shrunk to cx by cy pixels when that is not its
    // own size (cx 0: its own size). Without one, or when the bitmap cannot
    // be drawn (a header the conversion refuses, no device bitmap, a failed
    // conversion), fills the clip box with the button-face colour instead.
    void Draw(CDC* pDC, int x, int y, int cx = 0, int cy = 0);

    void Free();

private:
    void BuildPalette(const BITMAPINFOHEADER* pHeader);
    BOOL DrawWithPalette(CDC* pDC, int x, int y, int cx, int cy);
    BOOL DrawBits(CDC* pDC, int x, int y, int cx, int cy);
    static void FillWithButtonFace(CDC* pDC);

    HGLOBAL  m_hBlock;                     // owned packed bitmap, or none
    CPalette m_palette;                    // none without a colour table
};
