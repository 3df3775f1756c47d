// A 32-bit top-down DIB section selected into a memory context: the surface
// that the in-process tests paint into and the end-to-end screenshots copy the
// screen into, read back pixel by pixel.
#pragma once
#include <windows.h>

class MemorySurface
{
public:
    MemorySurface(int nWidth, int nHeight) : m_nWidth(nWidth), m_nHeight(nHeight)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = nWidth;
        bi.bmiHeader.biHeight = -nHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        m_hDC = CreateCompatibleDC(nullptr);
        void* pBits = nullptr;
        m_hBitmap = m_hDC ? CreateDIBSection(m_hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0) : nullptr;
        if (!m_hBitmap)
            return;
        m_pBits = static_cast<DWORD*>(pBits);
        m_hOld = SelectObject(m_hDC, m_hBitmap);
    }
    ~MemorySurface()
    {
        if (m_hDC) {
            if (m_hOld)
                SelectObject(m_hDC, m_hOld);
            DeleteDC(m_hDC);
        }
        if (m_hBitmap)
            DeleteObject(m_hBitmap);
    }
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;

    bool Ok() const { return m_hOld != nullptr; }
    HDC Dc() const { return m_hDC; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    DWORD* Bits() const { return m_pBits; }      // rows top to bottom, 0x00RRGGBB

    // Sets every pixel to cr; GDI's own drawing must be flushed before.
    void Fill(COLORREF cr)
    {
        for (int i = 0; i < m_nWidth * m_nHeight; ++i)
            m_pBits[i] = (GetRValue(cr) << 16) | (GetGValue(cr) << 8) | GetBValue(cr);
    }

    // The pixel at (x, y); flush GDI after drawing and before reading.
    COLORREF At(int x, int y) const
    {
        DWORD v = m_pBits[y * m_nWidth + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    DWORD* m_pBits = nullptr;
};
