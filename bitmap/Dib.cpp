// CDib: loading, palette, size and drawing of the launcher's bitmap.
#include "bitmap/Dib.h"
#include <stddef.h>
#include "bitmap/DibDrawPlan.h"
#include "bitmap/DibReader.h"
#include "bitmap/DibReaderWin.h"
#include "bitmap/Palette.h"
#include "classlib/DC.h"
#include "classlib/GdiObject.h"
#include "classlib/GlobalBlock.h"

static_assert(sizeof(BITMAPINFOHEADER) == kInfoHeaderBytes, "info header is 40 bytes");
static_assert(offsetof(LOGPALETTE, palPalEntry) == kPaletteHeadBytes, "palette head is 4 bytes");
static_assert(sizeof(PALETTEENTRY) == kPaletteEntryBytes, "palette entries are 4 bytes");
static_assert(kCompressionRgb == BI_RGB && kCompressionRle8 == BI_RLE8 &&
              kCompressionRle4 == BI_RLE4 && kCompressionBitFields == BI_BITFIELDS,
              "compression values");

CDib::CDib() : m_hBlock(nullptr), m_pPalette(nullptr), m_pHeader(nullptr)
{
}

CDib::~CDib()
{
    Free();
}

BOOL CDib::LoadFile(LPCSTR pszFileName)
{
    Free();
    CGlobalBlock block(ReadBitmapFile(pszFileName));
    if (!block)                            // fails silently: no bitmap, no message
        return FALSE;
    CGlobalLock<BITMAPINFOHEADER> header(block);
    if (!header)
        return FALSE;
    m_hBlock = block.Detach();             // ours from here on; freed by Free()
    // The address outlives the lock: a Win32 movable block moves only when it
    // is reallocated, and nothing reallocates it after the load.
    m_pHeader = header;
    BuildPalette(m_pHeader, m_pHeader->biClrUsed);
    return TRUE;
}

void CDib::GetSize(SIZE* pSize) const
{
    DibSize size = DibPlacedSize(reinterpret_cast<const uint8_t*>(m_pHeader));
    pSize->cx = static_cast<LONG>(size.cx);
    pSize->cy = static_cast<LONG>(size.cy);
}

void CDib::Free()
{
    delete m_pPalette;
    m_pPalette = nullptr;
    if (m_hBlock)
        ::GlobalFree(m_hBlock);
    m_hBlock = nullptr;
    m_pHeader = nullptr;
}

void CDib::BuildPalette(const BITMAPINFOHEADER* pHeader, UINT nEntries)
{
    // The reader keeps biClrUsed below 16,384, the entries inside the block.
    if (!pHeader || !DibHasPalette(reinterpret_cast<const uint8_t*>(pHeader)))
        return;
    WORD nCount = static_cast<WORD>(nEntries);
    CGlobalBlock record;
    if (!record.Alloc(GMEM_MOVEABLE | GMEM_ZEROINIT, PaletteRecordBytes(nCount)))
        return;
    CGlobalLock<LOGPALETTE> pRecord(record);
    if (!pRecord)
        return;
    FillPaletteRecord(reinterpret_cast<const uint8_t*>(pHeader) + kInfoHeaderBytes, nCount,
                      reinterpret_cast<uint8_t*>(pRecord.Get()));
    delete m_pPalette;
    m_pPalette = new CPalette;
    if (!m_pPalette)
        return;
    // Should this fail, the object keeps a palette object without a palette,
    // which no context accepts, so Draw draws nothing.
    m_pPalette->CreatePalette(pRecord);
}

void CDib::Draw(CDC* pDC, int x, int y)
{
    // Whatever cannot be drawn is filled, so that the caller, which excludes
    // the image's place from its own fill, never leaves that place unpainted.
    if (!m_pPalette || !DrawWithPalette(pDC, x, y))
        FillWithButtonFace(pDC);
}

BOOL CDib::DrawWithPalette(CDC* pDC, int x, int y)
{
    // The target's own palette comes back, foreground and not realised again,
    // when the guard goes.
    CSelectPalette palette(pDC, m_pPalette, FALSE);
    if (!palette.Selected())
        return FALSE;
    pDC->RealizePalette();
    return DrawBits(pDC, x, y);
}

// Converts the bits into a device bitmap compatible with the target and copies
// that to (x, y). The plan keeps the conversion inside the block whatever the
// header says: for a short stored size only the rows it holds are converted,
// and a top-down bitmap is converted and copied with its height as a positive
// number, so it appears upright. FALSE when nothing was copied.
BOOL CDib::DrawBits(CDC* pDC, int x, int y)
{
    DibDrawPlan plan;
    if (!PlanDibDraw(reinterpret_cast<const uint8_t*>(m_pHeader),
                     static_cast<uint32_t>(::GlobalSize(m_hBlock)), &plan))
        return FALSE;
    // Declared before the guards that select them, so they are put back first.
    CGdiObject bitmap;
    CDC memDC;
    bitmap.Attach(::CreateCompatibleBitmap(pDC->Hdc(), plan.nWidth, plan.nHeight));
    memDC.CreateCompatibleDC(pDC);
    if (!bitmap.Handle() || !memDC.Hdc())
        return FALSE;

    CSelectPalette memPalette(&memDC, m_pPalette, FALSE);
    if (memPalette.Selected())
        memDC.RealizePalette();
    const BYTE* pBits = reinterpret_cast<const BYTE*>(m_pHeader) + plan.nBitsOffset;
    if (!::SetDIBits(pDC->Hdc(), static_cast<HBITMAP>(bitmap.Handle()), 0,
                     plan.nScanLines, pBits, reinterpret_cast<const BITMAPINFO*>(m_pHeader),
                     DIB_RGB_COLORS))
        return FALSE;
    CSelectObject selected(&memDC, bitmap.Handle());
    if (!selected.Selected())
        return FALSE;
    return pDC->BitBlt(x, y, plan.nWidth, plan.nHeight, &memDC, 0, 0, SRCCOPY);
}

void CDib::FillWithButtonFace(CDC* pDC)
{
    CBrush brush(::GetSysColor(COLOR_BTNFACE));
    if (!brush.Handle())
        return;
    RECT rcClip;
    if (pDC->GetClipBox(&rcClip) != ERROR)  // an empty box is filled too, to no effect
        pDC->FillRect(&rcClip, &brush);
}
