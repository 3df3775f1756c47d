// CString: an ANSI text on the heap, with string-table loading.
#pragma once
#include <windows.h>

class CString
{
public:
    CString();
    CString(LPCSTR psz);
    CString(const CString& other);
    ~CString();

    CString& operator=(LPCSTR psz);
    CString& operator=(const CString& other);

    operator LPCSTR() const { return m_pszData ? m_pszData : ""; }
    int  GetLength() const;
    BOOL IsEmpty() const { return GetLength() == 0; }

    // Loads a string-table entry of at most 254 characters; a missing entry
    // gives an empty text and FALSE.
    BOOL LoadString(UINT nId);

private:
    BOOL Assign(LPCSTR psz);

    char* m_pszData;                      // null while empty
};
