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

CDib::CDib() : m_hBlock(nullptr)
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
    {
        CGlobalLock<BITMAPINFOHEADER> header(block);
        if (!header)
            return FALSE;
        BuildPalette(header);
    }
    m_hBlock = block.Detach();             // ours from here on; freed by Free()
    return TRUE;
}

void CDib::GetSize(SIZE* pSize) const
{
    CGlobalLock<uint8_t> pBlock(m_hBlock);
    DibSize size = pBlock ? DibPlacedSize(pBlock) : DibSize{ 0, 0 };
    pSize->cx = static_cast<LONG>(size.cx);
    pSize->cy = static_cast<LONG>(size.cy);
}

void CDib::Free()
{
    m_palette.DeleteObject();
    if (m_hBlock)
        ::GlobalFree(m_hBlock);
    m_hBlock = nullptr;
}

void CDib::BuildPalette(const BITMAPINFOHEADER* pHeader)
{
    // The reader keeps biClrUsed below 16,384, the entries inside the block.
    UINT nEntries = pHeader->biClrUsed;
    if (!DibHasPalette(reinterpret_cast<const uint8_t*>(pHeader)))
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
    // Should this fail, the bitmap counts as one without a colour table.
    m_palette.CreatePalette(pRecord);
}

void CDib::Draw(CDC* pDC, int x, int y, int cx, int cy)
{
    // Whatever cannot be drawn is filled, so that the caller, which excludes
    // the image's place from its own fill, never leaves that place unpainted.
    if (!m_palette.Handle() || !DrawWithPalette(pDC, x, y, cx, cy))
        FillWithButtonFace(pDC);
}

BOOL CDib::DrawWithPalette(CDC* pDC, int x, int y, int cx, int cy)
{
    // The target's own palette comes back, foreground and not realised again,
    // when the guard goes.
    CSelectPalette palette(pDC, &m_palette, FALSE);
    if (!palette.Selected())
        return FALSE;
    pDC->RealizePalette();
    return DrawBits(pDC, x, y, cx, cy);
}

// Converts the bits into a device bitmap compatible with the target and copies
// that to (x, y). The plan keeps the conversion inside the block whatever the
// header says: for a short stored size only the rows it holds are converted,
// and a top-down bitmap is converted and copied with its height as a positive
// number, so it appears upright. FALSE when nothing was copied.
BOOL CDib::DrawBits(CDC* pDC, int x, int y, int cx, int cy)
{
    CGlobalLock<BYTE> pBlock(m_hBlock);
    DibDrawPlan plan;
    if (!pBlock || !PlanDibDraw(pBlock, static_cast<uint32_t>(::GlobalSize(m_hBlock)), &plan))
        return FALSE;
    // Declared before the guards that select them, so they are put back first.
    CBitmap bitmap;
    CMemoryDC memDC(pDC);
    bitmap.CreateCompatibleBitmap(pDC->Hdc(), plan.nWidth, plan.nHeight);
    if (!bitmap.Handle() || !memDC.Hdc())
        return FALSE;

    CSelectPalette memPalette(&memDC, &m_palette, FALSE);
    if (memPalette.Selected())
        memDC.RealizePalette();
    if (!::SetDIBits(pDC->Hdc(), bitmap, 0, plan.nScanLines, pBlock + plan.nBitsOffset,
                     reinterpret_cast<const BITMAPINFO*>(pBlock.Get()), DIB_RGB_COLORS))
        return FALSE;
    CSelectObject selected(&memDC, bitmap);
    if (!selected.Selected())
        return FALSE;
    int cxBits = static_cast<int>(plan.nWidth);
    int cyBits = static_cast<int>(plan.nHeight);
    if (!cx || (cx == cxBits && cy == cyBits))
        return pDC->BitBlt(x, y, cxBits, cyBits, &memDC, 0, 0, SRCCOPY);
    // HALFTONE averages the pixels it merges: NT only, and not on a palette
    // display, where it would draw in its own palette instead of the
    // bitmap's. Windows 95 to Me and palette displays take COLORONCOLOR.
    HDC hDC = pDC->Hdc();
    bool bHalftone = !(::GetVersion() & 0x80000000u) && !(::GetDeviceCaps(hDC, RASTERCAPS) & RC_PALETTE);
    // HALFTONE wants the brush origin at 0, 0, where a painting DC has it.
    ::SetStretchBltMode(hDC, bHalftone ? HALFTONE : COLORONCOLOR);
    return ::StretchBlt(hDC, x, y, cx, cy, memDC.Hdc(), 0, 0, cxBits, cyBits, SRCCOPY);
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
