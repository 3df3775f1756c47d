// Global memory: CGlobalBlock owns one block and frees it when destroyed
// (Detach hands it on); CGlobalLock<T> keeps one locked for a scope. Both
// answer failures with FALSE or null and never throw.
#pragma once
#include <windows.h>

class CGlobalBlock
{
public:
    CGlobalBlock() : m_hGlobal(nullptr) {}
    explicit CGlobalBlock(HGLOBAL hGlobal) : m_hGlobal(hGlobal) {}
    ~CGlobalBlock() { Free(); }
    CGlobalBlock(const CGlobalBlock&) = delete;
    CGlobalBlock& operator=(const CGlobalBlock&) = delete;

    // Frees what was held first; FALSE leaves the object empty.
    BOOL Alloc(UINT uFlags, SIZE_T cb)
    {
        Free();
        m_hGlobal = ::GlobalAlloc(uFlags, cb);
        return m_hGlobal != nullptr;
    }

    // The block must not be locked. On failure the old block stays, unchanged
    // and still owned. The handle may change.
    BOOL ReAlloc(SIZE_T cb, UINT uFlags)
    {
        if (!m_hGlobal)
            return FALSE;
        HGLOBAL hNew = ::GlobalReAlloc(m_hGlobal, cb, uFlags);
        if (!hNew)
            return FALSE;
        m_hGlobal = hNew;
        return TRUE;
    }

    void Free()
    {
        if (m_hGlobal)
            ::GlobalFree(m_hGlobal);
        m_hGlobal = nullptr;
    }

    HGLOBAL Detach()
    {
        HGLOBAL hGlobal = m_hGlobal;
        m_hGlobal = nullptr;
        return hGlobal;
    }

    operator HGLOBAL() const { return m_hGlobal; }

private:
    HGLOBAL m_hGlobal;
};

template <class T>
class CGlobalLock
{
public:
    explicit CGlobalLock(HGLOBAL hGlobal)
        : m_hGlobal(hGlobal), m_p(hGlobal ? static_cast<T*>(::GlobalLock(hGlobal)) : nullptr) {}
    ~CGlobalLock()
    {
        if (m_p)
            ::GlobalUnlock(m_hGlobal);
    }
    CGlobalLock(const CGlobalLock&) = delete;
    CGlobalLock& operator=(const CGlobalLock&) = delete;

    T* Get() const { return m_p; }     // null when the lock failed
    operator T*() const { return m_p; }
    T* operator->() const { return m_p; }

private:
    HGLOBAL m_hGlobal;                  // not owned
    T* m_p;
};
