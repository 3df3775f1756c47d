// CString: heap text. A failed allocation leaves the string empty, since the
// launcher runs without exceptions.
#include "classlib/String.h"
#include <stdlib.h>
#include <string.h>

// Keeps a private heap copy of a text, with a null pointer for the empty one; constructors,
// assignment and string-table loading all replace it through Assign.
CString::CString() : m_pszData(nullptr) {}

CString::CString(LPCSTR psz) : m_pszData(nullptr)
{
    Assign(psz);
}

CString::CString(const CString& other) : m_pszData(nullptr)
{
    Assign(other);
}

CString::~CString()
{
    free(m_pszData);
}

CString& CString::operator=(LPCSTR psz)
{
    Assign(psz);
    return *this;
}

CString& CString::operator=(const CString& other)
{
    if (this != &other)
        Assign(other);
    return *this;
}

int CString::GetLength() const
{
    return m_pszData ? static_cast<int>(strlen(m_pszData)) : 0;
}

BOOL CString::Assign(LPCSTR psz)
{
    // The new copy is complete before the old block is freed, so psz may point into the text this
    // object already holds.
    char* pszNew = nullptr;
    if (psz && *psz) {
        size_t cb = strlen(psz) + 1;
        pszNew = static_cast<char*>(malloc(cb));
        if (!pszNew) {
            free(m_pszData);
            m_pszData = nullptr;
            return FALSE;
        }
        memcpy(pszNew, psz, cb);
    }
    free(m_pszData);
    m_pszData = pszNew;
    return TRUE;
}

BOOL CString::LoadString(UINT nId)
{
    char szBuf[255];
    int nLen = ::LoadStringA(::GetModuleHandleA(nullptr), nId, szBuf, sizeof szBuf);
    // An entry that is missing and one that is empty both give 0, so both end as empty text and
    // FALSE.
    if (nLen <= 0)
        szBuf[0] = '\0';
    Assign(szBuf);
    return nLen > 0;
}
