// A 32-bit top-down DIB section selected into a memory context: a surface
// that in-process tests paint into and read back pixel by pixel.
#pragma once
#include <windows.h>

// Create builds the context and bitmap, callers draw through Dc and read the same pixels through
// Bits, and Release undoes it all on destruction or before another Create.
class MemorySurface
{
public:
    MemorySurface() = default;
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;
    ~MemorySurface() { Release(); }

    bool Create(int nWidth, int nHeight)
    {
        Release();
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = nWidth;
        // A negative height puts the top row first, and 32-bit rows have no padding, so pixel (x,
        // y) is Bits()[y * nWidth + x]: at width 10, (3, 2) is index 23.
        bi.bmiHeader.biHeight = -nHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        m_hDC = CreateCompatibleDC(nullptr);
        void* pBits = nullptr;
        m_hBitmap = m_hDC ? CreateDIBSection(m_hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr;
        // A context made before the bitmap failed stays in m_hDC until Release.
        if (!m_hBitmap)
            return false;
        m_pBits = static_cast<DWORD*>(pBits);
        m_hOld = SelectObject(m_hDC, m_hBitmap);
        return true;
    }

    HDC Dc() const { return m_hDC; }
    DWORD* Bits() const { return m_pBits; }      // rows top to bottom, 0x00RRGGBB

private:
    void Release()
    {
        if (m_hDC) {
            // A bitmap cannot be deleted while selected, so the original goes back in first.
            if (m_hOld)
                SelectObject(m_hDC, m_hOld);
            DeleteDC(m_hDC);
        }
        if (m_hBitmap)
            DeleteObject(m_hBitmap);
        // Cleared handles make a repeated Release do nothing.
        m_hDC = nullptr;
        m_hBitmap = nullptr;
        m_hOld = nullptr;
        m_pBits = nullptr;
    }

    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    DWORD* m_pBits = nullptr;
};
