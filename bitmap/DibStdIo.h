// The reader's native binding, for tests, the fuzzer and the benchmarks: the
// file is a stdio stream or bytes in memory, and the block is malloc'ed exactly
// as long as asked, so that a sanitizer sees any access past its end.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include "bitmap/DibReader.h"

class DibStdIo
{
public:
    // Not owned; made unbuffered. nFilePos is where the stream stands: 0 just
    // after fopen, which spares asking the system.
    explicit DibStdIo(FILE* pFile, uint64_t nFilePos = 0);
    DibStdIo(const uint8_t* pData, size_t cbData);      // not owned
    ~DibStdIo();                                        // frees the block unless detached
    DibStdIo(const DibStdIo&) = delete;
    DibStdIo& operator=(const DibStdIo&) = delete;

    uint32_t ReadAt(uint32_t nPos, uint8_t* pDest, uint32_t cb);
    uint8_t* GrowBlock(uint32_t cb);
    // What the reader is given.
    operator DibIo() { return DibIoOf(this); }

    // GrowBlock fails above this many bytes, as an allocator short of memory would.
    void SetBlockLimit(uint32_t cbLimit) { m_cbLimit = cbLimit; }
    // GrowBlock fills the bytes it adds with n, so tests can tell whether the
    // reader wrote or cleared each of them; by default they are left as they come.
    void SetFillByte(uint8_t n) { m_nFill = n; m_bFill = true; }

    uint8_t* Block() const { return m_pBlock; }
    uint32_t BlockSize() const { return m_cbBlock; }
    int GrowCalls() const { return m_nGrowCalls; }
    uint8_t* Detach();                                  // the caller frees it with free

private:
    FILE* m_pFile;
    const uint8_t* m_pData;
    size_t m_cbData;
    uint64_t m_nFilePos;                                // where the stream stands
    uint8_t* m_pBlock;
    uint32_t m_cbBlock;
    uint32_t m_cbLimit;
    int m_nGrowCalls;
    bool m_bFill;
    uint8_t m_nFill;
};
