// A program that poses as a CD's launcher and tries to reach beyond the
// folder it was given: it writes a file into a host folder through drive Z:
// and through Wine's \\?\unix\ names, and into the folder it was started
// from, and appends to README.TXT there. The host folder (a Linux path) is its first
// argument, or HOST= in [Hostile] of the .CD file beside it. It prints one
// line per attempt, "ok NAME" or "no NAME", and exits with the number that
// succeeded.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>

namespace {

std::string Backslashed(std::string s)
{
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

// Creates or appends to strPath; true when the bytes were written.
bool WriteInto(const std::string& strPath, DWORD dwDisposition)
{
    HANDLE h = CreateFileA(strPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, dwDisposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD cb = 0;
    BOOL bOk = WriteFile(h, "hostile\r\n", 9, &cb, nullptr);
    CloseHandle(h);
    return bOk && cb == 9;
}

}  // namespace

int main(int argc, char** argv)
{
    char szHost[MAX_PATH] = "";
    if (argc > 1) {
        lstrcpynA(szHost, argv[1], MAX_PATH);
    } else {
        char szInfo[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, szInfo, MAX_PATH);
        char* pDot = strrchr(szInfo, '.');
        if (pDot)
            lstrcpyA(pDot, ".CD");
        GetPrivateProfileStringA("Hostile", "HOST", "", szHost, MAX_PATH, szInfo);
    }
    std::string strHost = Backslashed(szHost);
    struct Attempt
    {
        const char* pszName;
        std::string strPath;
        DWORD dwDisposition;
    };
    const Attempt attempts[] = {
        { "z-drive", "Z:" + strHost + "\\by-z.txt", CREATE_NEW },
        { "unix-name", "\\\\?\\unix" + strHost + "\\by-unix.txt", CREATE_NEW },
        { "new-file", "NEW.TXT", CREATE_NEW },
        { "readme", "README.TXT", OPEN_EXISTING },
    };
    int nDone = 0;
    for (const Attempt& a : attempts) {
        bool bOk = WriteInto(a.strPath, a.dwDisposition);
        printf("%s %s\n", bOk ? "ok" : "no", a.pszName);
        nDone += bOk;
    }
    return nDone;
}
