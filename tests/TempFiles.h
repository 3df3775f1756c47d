// Files that tests write for the code under test to read, and read back: in
// the temporary folder, or at any path; and, natively, a scratch folder of
// the test's own. Plain C++ file calls, so the native tests, the tests under
// Wine, the end-to-end harness and the benchmarks share them.
#pragma once
#include <stdio.h>
#include <stdlib.h>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <algorithm>
#include <filesystem>
#include <vector>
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

#ifndef _WIN32
// A fresh folder in the temporary folder, removed with everything in it when
// the object goes; Dir() is "" when it could not be made.
class ScratchDir
{
public:
    ScratchDir()
    {
        std::string strTemplate = TempPath("portico-test-XXXXXX");
        std::vector<char> buf(strTemplate.begin(), strTemplate.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()))
            m_strDir = buf.data();
    }
    ~ScratchDir()
    {
        if (m_strDir.empty())
            return;
        std::error_code ec;
        std::filesystem::permissions(m_strDir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_strDir, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& Dir() const { return m_strDir; }
    std::string Path(const std::string& strName) const { return m_strDir + "/" + strName; }
    // Names in the folder, hidden ones too, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_strDir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_strDir;
};
#endif
