// Paths for the file system (see NativePath.h).
#include "cdtool/shell/NativePath.h"
#include <algorithm>
#include <system_error>
#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

#ifdef _WIN32

namespace {

const wchar_t kLongPrefix[] = L"\\\\?\\";
const wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";
// A folder's path must leave room for a name of 8.3 below the limit.
const size_t kShortEnough = 248;

bool StartsWith(const std::wstring& str, const wchar_t* pszStart)
{
    return str.compare(0, wcslen(pszStart), pszStart) == 0;
}

}  // namespace

fs::path NativePath(const std::string& strUtf8)
{
    std::wstring str = fs::u8path(strUtf8).wstring();
    std::replace(str.begin(), str.end(), L'/', L'\\');
    if (StartsWith(str, kLongPrefix) || str.size() < kShortEnough)
        return fs::path(str);
    std::error_code ec;
    std::wstring strFull = fs::absolute(fs::path(str), ec).lexically_normal().wstring();
    if (ec)
        return fs::path(str);
    if (StartsWith(strFull, L"\\\\"))                // \\server\share\...
        return fs::path(kLongUncPrefix + strFull.substr(2));
    return fs::path(kLongPrefix + strFull);
}

bool ListNativeFolder(const std::string& strFolder, std::vector<NativeEntry>* pEntries, std::string* pstrError)
{
    pEntries->clear();
    // The pattern is made long in its own right: it can pass the limit where the folder does not.
    std::wstring strPattern = NativePath(strFolder + "/*").wstring();
    WIN32_FIND_DATAW data;
    HANDLE hFind = FindFirstFileW(strPattern.c_str(), &data);
    if (hFind == INVALID_HANDLE_VALUE) {
        DWORD dwError = GetLastError();
        if (dwError == ERROR_FILE_NOT_FOUND)  // an empty folder: not even "." was found (a drive's root)
            return true;
        if (pstrError)
            *pstrError = std::error_code(static_cast<int>(dwError), std::system_category()).default_error_condition().message();
        return false;
    }
    do {
        if (!wcscmp(data.cFileName, L".") || !wcscmp(data.cFileName, L".."))
            continue;
        pEntries->push_back(NativeEntry{ fs::path(data.cFileName).u8string(),
                                         (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 });
    } while (FindNextFileW(hFind, &data));
    DWORD dwError = GetLastError();
    FindClose(hFind);
    if (dwError != ERROR_NO_MORE_FILES) {
        if (pstrError)
            *pstrError = std::error_code(static_cast<int>(dwError), std::system_category()).default_error_condition().message();
        return false;
    }
    return true;
}

#else

fs::path NativePath(const std::string& strUtf8)
{
    return fs::u8path(strUtf8);
}

bool ListNativeFolder(const std::string& strFolder, std::vector<NativeEntry>* pEntries, std::string* pstrError)
{
    pEntries->clear();
    std::error_code ec;
    fs::directory_iterator it(fs::u8path(strFolder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code ecType;
        pEntries->push_back(NativeEntry{ it->path().filename().u8string(), it->is_directory(ecType) });
    }
    if (ec && pstrError)
        *pstrError = ec.message();
    return !ec;
}

#endif
