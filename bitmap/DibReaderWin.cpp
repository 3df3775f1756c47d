// The bitmap reader's Windows binding: the 16-bit-style file calls for the
// file, and a movable global block that the pixel bits are read straight into.
#include "bitmap/DibReaderWin.h"
#include "medium/MediumNames.h"
#include "medium/MediumWin.h"
#include "bitmap/DibReader.h"
#include "classlib/GlobalBlock.h"

static_assert(sizeof(BITMAPFILEHEADER) == kFileHeaderBytes, "file header is 14 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == kInfoHeaderBytes, "info header is 40 bytes");
static_assert(sizeof(BITMAPCOREHEADER) == kCoreHeaderBytes, "core header is 12 bytes");

namespace {

const UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;

class CDibFileIo
{
public:
    explicit CDibFileIo(HFILE hFile) : m_hFile(hFile), m_pLocked(nullptr)
    {
        LONG nPos = ::_llseek(hFile, 0, FILE_CURRENT);
        m_bPosKnown = nPos != HFILE_ERROR;
        m_nPos = m_bPosKnown ? static_cast<uint32_t>(nPos) : 0;
    }
    ~CDibFileIo() { Unlock(); }            // the block, unless detached, goes with m_block
    CDibFileIo(const CDibFileIo&) = delete;
    CDibFileIo& operator=(const CDibFileIo&) = delete;

    uint32_t ReadAt(uint32_t nPos, uint8_t* pDest, uint32_t cb)
    {
        if (!m_bPosKnown || nPos != m_nPos) {
            // _llseek takes a signed distance; positions beyond it have no bytes.
            if (nPos > 0x7FFFFFFFu || ::_llseek(m_hFile, static_cast<LONG>(nPos), FILE_BEGIN) != static_cast<LONG>(nPos)) {
                m_bPosKnown = FALSE;
                return 0;
            }
            m_nPos = nPos;
            m_bPosKnown = TRUE;
        }
        UINT cbGot = ::_lread(m_hFile, pDest, cb);
        if (cbGot == static_cast<UINT>(HFILE_ERROR)) {
            m_bPosKnown = FALSE;
            return 0;
        }
        m_nPos += cbGot;
        return cbGot;
    }

    uint8_t* GrowBlock(uint32_t cb)
    {
        Unlock();                          // a movable block is grown unlocked
        BOOL bOk = m_block ? m_block.ReAlloc(cb, kBlockFlags) : m_block.Alloc(kBlockFlags, cb);
        if (!bOk)
            return nullptr;
        m_pLocked = static_cast<uint8_t*>(::GlobalLock(m_block));
        return m_pLocked;
    }

    // Hands over the block unlocked.
    HGLOBAL Detach()
    {
        Unlock();
        return m_block.Detach();
    }

private:
    void Unlock()
    {
        if (m_pLocked)
            ::GlobalUnlock(m_block);
        m_pLocked = nullptr;
    }

    HFILE m_hFile;                         // not owned
    uint32_t m_nPos;
    BOOL m_bPosKnown;
    CGlobalBlock m_block;
    uint8_t* m_pLocked;                    // the block's address while locked
};

}  // namespace

// OpenFile takes paths of at most 127 characters, its search included. When
// it fails, the file is found on the medium directly, where OpenFile's
// search looks: in the launcher's own folder first, then in the current
// folder (".\" and "..\" only there).
static HFILE OpenBitmapFile(LPCSTR pszFileName)
{
    OFSTRUCT of;
    HFILE hFile = ::OpenFile(pszFileName, &of, OF_READ);
    if (hFile != HFILE_ERROR)
        return hFile;

    NameBase base = SearchedNameBase(pszFileName);
    char szFolder[MAX_PATH];
    char szPath[MAX_PATH];
    LPCSTR pszOpen = szPath;
    // A name from the drive's top opens as it stands, as a full path does.
    if (IsFullPathName(pszFileName) || base == NameBase::DriveTop)
        pszOpen = pszFileName;
    else if (!(base == NameBase::LauncherFolder && GetLauncherFolder(szFolder)
               && FindOnMedium(pszFileName, szFolder, szPath, sizeof szPath))
             && !FindOnMedium(pszFileName, "", szPath, sizeof szPath))
        return HFILE_ERROR;
    HANDLE h = ::CreateFileA(pszOpen, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    // A Win32 file handle serves the 16-bit-style calls as their HFILE.
    return h == INVALID_HANDLE_VALUE ? HFILE_ERROR
                                     : static_cast<HFILE>(reinterpret_cast<INT_PTR>(h));
}

HGLOBAL ReadBitmapFile(LPCSTR pszFileName)
{
    HFILE hFile = OpenBitmapFile(pszFileName);
    if (hFile == HFILE_ERROR)
        return nullptr;
    HGLOBAL hBlock = nullptr;
    {
        CDibFileIo io(hFile);
        uint32_t cbBlock = 0;
        if (ReadBitmapFile(DibIoOf(&io), &cbBlock))
            hBlock = io.Detach();
    }                                      // a failed read's block is freed here
    ::_lclose(hFile);
    return hBlock;
}
