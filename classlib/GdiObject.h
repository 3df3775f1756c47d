// GDI object wrappers: each owns at most one handle and deletes it when
// destroyed; Attach and Detach hand ownership on.
#pragma once
#include <windows.h>

class CGdiObject
{
public:
    CGdiObject() : m_hHandle(nullptr) {}
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    BOOL    Attach(HGDIOBJ hObject);      // FALSE for none; deletes what was held
    HGDIOBJ Detach();
    BOOL    DeleteObject();
    HGDIOBJ Handle() const { return m_hHandle; }

    HGDIOBJ m_hHandle;
};

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF cr) { CreateSolidBrush(cr); }   // empty on failure
    BOOL CreateSolidBrush(COLORREF cr) { return Attach(::CreateSolidBrush(cr)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hHandle); }
};

class CBitmap : public CGdiObject
{
public:
    BOOL CreateCompatibleBitmap(HDC hDC, int cx, int cy) { return Attach(::CreateCompatibleBitmap(hDC, cx, cy)); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hHandle); }
};

class CPalette : public CGdiObject
{
public:
    BOOL CreatePalette(const LOGPALETTE* pLogPalette) { return Attach(::CreatePalette(pLogPalette)); }
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hHandle); }
};

class CFont : public CGdiObject
{
public:
    BOOL CreateFontIndirect(const LOGFONTA* pLogFont) { return Attach(::CreateFontIndirectA(pLogFont)); }
    operator HFONT() const { return static_cast<HFONT>(m_hHandle); }
};
