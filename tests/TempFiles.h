// Files that tests write for the code under test to read, and read back: in
// the temporary folder, or at any path. Plain C++ file calls, so the native
// tests, the tests under Wine, the end-to-end harness and the benchmarks
// share them.
#pragma once
#include <stdio.h>
#include <stdlib.h>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

// The temporary folder, with its trailing separator.
inline std::string TempFolder()
{
#ifdef _WIN32
    char szDir[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, szDir);
    return n && n < MAX_PATH ? std::string(szDir) : std::string(".\\");
#else
    const char* psz = getenv("TMPDIR");
    return std::string(psz && *psz ? psz : "/tmp") + "/";
#endif
}

inline std::string TempPath(const std::string& strName)
{
    return TempFolder() + strName;
}

inline bool WriteFileBytes(const std::string& strPath, const std::string& strBytes)
{
    FILE* pFile = fopen(strPath.c_str(), "wb");
    if (!pFile)
        return false;
    bool bOk = fwrite(strBytes.data(), 1, strBytes.size(), pFile) == strBytes.size();
    return fclose(pFile) == 0 && bOk;
}

// The whole file; false (and nothing) when it cannot be opened. Others may
// hold it open for writing meanwhile, as a program writing its log does.
inline bool ReadFileBytes(const std::string& strPath, std::string* pBytes)
{
    pBytes->clear();
    FILE* pFile = fopen(strPath.c_str(), "rb");
    if (!pFile)
        return false;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pFile)) > 0)
        pBytes->append(buf, n);
    fclose(pFile);
    return true;
}

inline std::string ReadFileBytes(const std::string& strPath)
{
    std::string s;
    ReadFileBytes(strPath, &s);
    return s;
}

// A file of the test's own in the temporary folder, removed when it goes.
class TempFile
{
public:
    TempFile(const std::string& strName, const std::string& strBytes)
        : m_strPath(TempPath(strName)), m_bWritten(WriteFileBytes(m_strPath, strBytes)) {}
    ~TempFile() { remove(m_strPath.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Written() const { return m_bWritten; }
    const std::string& Path() const { return m_strPath; }
    // False while someone holds the file open: only then can it not go.
    bool RemoveNow() { return remove(m_strPath.c_str()) == 0; }

private:
    std::string m_strPath;
    bool m_bWritten;
};
