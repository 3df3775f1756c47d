// The reader's native binding (see DibStdIo.h).
#include "bitmap/DibStdIo.h"
#include <stdlib.h>
#include <string.h>

// Serves reads from a stdio stream or, when m_pFile is null, from bytes in memory, and keeps one
// heap block that grows on request. m_nFilePos follows the stream, so reads that continue where
// the last one ended need no seek.
DibStdIo::DibStdIo(FILE* pFile, uint64_t nFilePos)
    : m_pFile(pFile), m_pData(nullptr), m_cbData(0), m_nFilePos(nFilePos),
      m_pBlock(nullptr), m_cbBlock(0), m_cbLimit(0xFFFFFFFFu), m_nGrowCalls(0),
      m_bFill(false), m_nFill(0)
{
    // Unbuffered, so each read goes straight into the block as on Windows.
    setvbuf(pFile, nullptr, _IONBF, 0);
}

DibStdIo::DibStdIo(const uint8_t* pData, size_t cbData)
    : m_pFile(nullptr), m_pData(pData), m_cbData(cbData), m_nFilePos(0),
      m_pBlock(nullptr), m_cbBlock(0), m_cbLimit(0xFFFFFFFFu), m_nGrowCalls(0),
      m_bFill(false), m_nFill(0)
{
}

DibStdIo::~DibStdIo()
{
    free(m_pBlock);
}

uint32_t DibStdIo::ReadAt(uint32_t nPos, uint8_t* pDest, uint32_t cb)
{
    if (!m_pFile) {
        if (nPos >= m_cbData)
            return 0;
        // Near the end only the remainder is copied: 10 bytes held, position 8 and cb 4 give 2.
        size_t cbCopy = m_cbData - nPos < cb ? m_cbData - nPos : cb;
        memcpy(pDest, m_pData + nPos, cbCopy);
        return static_cast<uint32_t>(cbCopy);
    }
    if (nPos != m_nFilePos) {
        if (fseek(m_pFile, static_cast<long>(nPos), SEEK_SET) != 0)
            return 0;
        m_nFilePos = nPos;
    }
    size_t cbGot = fread(pDest, 1, cb, m_pFile);
    m_nFilePos += cbGot;
    return static_cast<uint32_t>(cbGot);
}

uint8_t* DibStdIo::GrowBlock(uint32_t cb)
{
    ++m_nGrowCalls;
    if (cb > m_cbLimit || cb < m_cbBlock)
        return nullptr;
    // At least one byte is asked for, since realloc to 0 may free the block and return null. On
    // failure m_pBlock still owns the old block.
    uint8_t* pNew = static_cast<uint8_t*>(realloc(m_pBlock, cb ? cb : 1));
    if (!pNew)
        return nullptr;
    // Growing from 40 to 1064 bytes fills offsets 40 to 1063; the refusal of smaller sizes above
    // keeps this difference from wrapping.
    if (m_bFill)
        memset(pNew + m_cbBlock, m_nFill, cb - m_cbBlock);
    m_pBlock = pNew;
    m_cbBlock = cb;
    return m_pBlock;
}

uint8_t* DibStdIo::Detach()
{
    uint8_t* pBlock = m_pBlock;
    m_pBlock = nullptr;
    m_cbBlock = 0;
    return pBlock;
}
